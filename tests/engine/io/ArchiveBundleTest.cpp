// Zip archive bundles: the manifest's assets are read out of the archive whole, sprite frames become
// sub-objects, entries that would leave the bundle are refused, and a truncated, lying or damaged archive
// opens as no bundle with an error, never as a half-read one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/AssetBundleObjects.h"
#include "engine/io/Files.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/server/BundleFiles.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using engine::AssetBundle;

std::string Picture(int width, int height) { return PngBytes(width, height); }
// The 800 is the sample count that the loaded clip is checked for.
std::string Sound() { return WavBytes(800); }

// Frame "b" is listed before "a" although it lies further right, so a loader that sorted by name
// or position would fail the order check. "Missing" names a file that GoodEntries leaves out of
// the archive.
const char* kManifest = R"({"name": "page1",
  "assets": [{"name": "Background", "type": "texture", "file": "pictures/bg.png"},
             {"name": "Stars", "type": "sprite", "file": "pictures/stars.png",
              "sprites": [{"name": "b", "x": 64, "y": 0, "width": 64, "height": 64},
                          {"name": "a", "x": 0, "y": 0, "width": 64, "height": 64}]},
             {"name": "Hello", "type": "audio", "file": "sounds/hello.wav"},
             {"name": "Missing", "type": "text", "file": "nowhere.txt"}],
  "scenes": []})";

class ArchiveBundleTest : public EngineFixture {
 protected:
  // The limits are shared by all bundles and outlive a test, so the defaults are put back even
  // when a test stops early on a failed assertion.
  void TearDown() override {
    AssetBundle::SetArchiveLimits({});
    EngineFixture::TearDown();
  }
  std::string Path(const std::string& name) { return DataDir() + "/" + name; }
  // Includes an entry for the folder itself, "pictures/", which has no content and must not be
  // taken for an asset or upset the loader.
  std::vector<ZipEntry> GoodEntries() {
    return {{"manifest.json", kManifest},
            {"pictures/", ""},
            {"pictures/bg.png", Picture(32, 16)},
            {"pictures/stars.png", Picture(128, 64)},
            {"sounds/hello.wav", Sound()}};
  }
};

TEST_F(ArchiveBundleTest, AnArchiveGivesItsAssetsAndTheirSubObjects) {
  WriteZip(Path("page1.zip"), GoodEntries());
  auto bundle = AssetBundle::LoadFromFile(Path("page1.zip"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->Name(), "page1");
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Background", "Stars", "Hello"}));
  // An asset whose file is not in the archive costs one warning and its own place in the list,
  // while the rest of the bundle opens.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "skipping an asset entry"), 1);

  auto textures = engine::LoadAssetWithSubAssets<engine::Texture2D>(*bundle, "Background");
  ASSERT_EQ(textures.size(), 1u);
  EXPECT_EQ(textures[0]->Width(), 32);
  // The frames in the order the asset lists them; a picture without frames is one whole sprite.
  auto frames = engine::LoadAssetWithSubAssets<engine::Sprite>(*bundle, "Stars");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->name, "b");
  // The rectangle comes from the manifest's frame and not from the picture, which is 128 wide and
  // holds both frames side by side.
  EXPECT_EQ(frames[0]->GetRect().x, 64.0f);
  EXPECT_EQ(frames[1]->name, "a");
  auto whole = engine::LoadAssetWithSubAssets<engine::Sprite>(*bundle, "Background");
  ASSERT_EQ(whole.size(), 1u);
  // Without listed frames the sprite takes the asset's name and the full picture width of 32.
  EXPECT_EQ(whole[0]->name, "Background");
  EXPECT_EQ(whole[0]->GetRect().width, 32.0f);
  auto clips = engine::LoadAssetWithSubAssets<engine::AudioClip>(*bundle, "Hello");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->Samples(), 800);
  // Asked for the wrong kind, or for nothing, an asset gives nothing.
  EXPECT_TRUE(engine::LoadAssetWithSubAssets<engine::AudioClip>(*bundle, "Stars").empty());
  EXPECT_TRUE(engine::LoadAssetWithSubAssets<engine::Sprite>(*bundle, "Nothing").empty());
}

TEST_F(ArchiveBundleTest, EntriesThatWouldLeaveTheBundleAreRefused) {
  struct Case {
    const char* what;
    ZipEntry entry;
  };
  // Three ways a name can point outside the folder, and one entry with a harmless name that is a
  // link to a file elsewhere; the third field of the entry marks it as a link.
  const Case cases[] = {
      {"a parent segment", {"pictures/../../evil.png", Picture(4, 4)}},
      {"an absolute name", {"/tmp/evil.png", Picture(4, 4)}},
      {"a backslash name", {"..\\evil.png", Picture(4, 4)}},
      {"a symbolic link", {"evil.png", "/etc/passwd", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLogged();
    // The manifest asks for the bad entry by its own name, so its absence from the list is due to
    // the refusal. A backslash has to be doubled in JSON: the text holds "..\\evil.png", which is
    // read as "..\evil.png".
    const std::string manifest = std::string(R"({"name": "x", "assets": [{"name": "Evil", "type": "texture", "file": ")") +
                                 (c.entry.name.find('\\') != std::string::npos ? "..\\\\evil.png" : c.entry.name) +
                                 R"("}, {"name": "Good", "type": "texture", "file": "good.png"}]})";
    WriteZip(Path("evil.zip"), {{"manifest.json", manifest}, c.entry, {"good.png", Picture(4, 4)}});
    auto bundle = AssetBundle::LoadFromFile(Path("evil.zip"));
    ASSERT_NE(bundle, nullptr);
    // Only the bad entry is dropped. The good picture after it still loads, so one refused entry
    // does not end the reading.
    EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"Good"});
    EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "refusing the archive entry"), 1);
  }
}

TEST_F(ArchiveBundleTest, ANameWithANulByteIsRefused) {
  // "bad\x01.png" is written, then its byte 0x01 becomes NUL in the local and the central header.
  const std::string manifest = R"({"name": "x", "assets": [{"name": "Bad", "type": "texture", "file": "bad"}]})";
  // The placeholder byte is as long as the NUL that replaces it, so the name lengths and offsets
  // in the headers stay right. The checksum covers an entry's content and not its name, so it
  // still holds too.
  WriteZip(Path("nul.zip"), {{"manifest.json", manifest}, {"bad\x01.png", Picture(4, 4)}});
  std::string bytes = engine::Files::ReadText(Path("nul.zip")).value();
  // The byte to change is three places after the match, behind "bad". The loop covers both copies
  // of the name, because readers may take it from either header.
  for (size_t at = bytes.find("bad\x01"); at != std::string::npos; at = bytes.find("bad\x01", at + 1)) bytes[at + 3] = '\0';
  engine::Files::WriteText(Path("nul.zip"), bytes);
  auto bundle = AssetBundle::LoadFromFile(Path("nul.zip"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "refusing the archive entry"), 1);
}

TEST_F(ArchiveBundleTest, DamagedOrLyingArchivesOpenAsNoBundle) {
  WriteZip(Path("good.zip"), GoodEntries());
  const std::string good = engine::Files::ReadText(Path("good.zip")).value();
  const std::string wav = Sound();
  auto damage = [&](const char* what, std::string bytes) { return std::pair<const char*, std::string>{what, bytes}; };
  std::string flipped = good;
  // A byte inside the stored sound: its checksum no longer holds.
  flipped[good.find(wav) + wav.size() / 2] ^= 0x5a;
  // The central directory claims more bytes for the sound than it stores.
  std::string lying = good;
  // The central directory follows the contents, so the last occurrence of the name is the one in
  // it. The fixed part of a central header is 46 bytes long and ends where the name begins.
  const size_t central = lying.rfind("sounds/hello.wav") - 46;
  const uint32_t claimed = static_cast<uint32_t>(wav.size() + 100);
  // The uncompressed size sits at offset 24 of that header as four bytes, lowest first: a size of
  // 0x06F4 would be written as F4 06 00 00.
  for (int i = 0; i < 4; ++i) lying[central + 24 + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
  // Cutting at two thirds loses the directory at the end, while cutting 10 bytes harms only the
  // closing record, which is at least 22 bytes long. The last case keeps the signature, so it is
  // taken for an archive before it fails.
  std::vector<std::pair<const char*, std::string>> cases = {
      damage("a size that the archive does not hold", lying),
      damage("cut short", good.substr(0, good.size() * 2 / 3)),
      damage("cut just before its end", good.substr(0, good.size() - 10)),
      damage("a changed content byte", flipped),
      damage("not an archive after its signature", std::string("PK\x03\x04") + std::string(200, 'x')),
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ClearLogged();
    engine::Files::WriteText(Path("damaged.zip"), bytes);
    EXPECT_EQ(AssetBundle::LoadFromFile(Path("damaged.zip")), nullptr);
    // The error must name the file, so that the log tells which bundle is damaged; more than one
    // line is allowed.
    EXPECT_GE(CountLogged(engine::LogLevel::Error, "damaged.zip"), 1);
  }
}

TEST_F(ArchiveBundleTest, SizesAreCheckedAgainstTheLimitsBeforeInflating) {
  WriteZip(Path("page1.zip"), GoodEntries());
  engine::ArchiveLimits limits;
  limits.maxEntryBytes = 1000;  // the pictures and the sound are larger
  AssetBundle::SetArchiveLimits(limits);
  EXPECT_EQ(AssetBundle::LoadFromFile(Path("page1.zip")), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "impossible size"), 1);

  // Starting again from the defaults lifts the limit per entry, so this refusal can come only from
  // the total.
  limits = {};
  limits.maxTotalBytes = Sound().size();  // each entry fits, all of them do not
  AssetBundle::SetArchiveLimits(limits);
  EXPECT_EQ(AssetBundle::LoadFromFile(Path("page1.zip")), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "larger than allowed"), 1);

  AssetBundle::SetArchiveLimits({});
  // The same archive opens under the defaults, which shows that the limits alone caused both
  // refusals.
  EXPECT_NE(AssetBundle::LoadFromFile(Path("page1.zip")), nullptr);
}

TEST_F(ArchiveBundleTest, SmallArchivesThatInflateToGigabytesAreRefusedBeforeAnythingIsInflated) {
  // The refusals come from the sizes the archive declares, so none of these costs more than its own bytes;
  // an entry that inflates past what it declares is refused as damaged (above).
  const std::string manifest = R"({"name": "bomb", "assets": [)"
                               R"({"name": "a", "type": "file", "file": "a.bin"}, {"name": "b", "type": "file", "file": "b.bin"},)"
                               R"({"name": "c", "type": "file", "file": "c.bin"}, {"name": "d", "type": "file", "file": "d.bin"}]})";
  const uint64_t quarterGigabyte = 250ull << 20;
  const uint64_t hundredMegabytes = 100ull << 20;
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* error;
  };
  // In the large entries the last field gives the unpacked length that the short content is
  // repeated to. Four entries of 104,857,600 bytes make 419,430,400 together, so the total is what
  // fails there and not a single entry.
  const std::vector<Case> cases = {
      {"a manifest of 250 MiB of spaces", {{"manifest.json", " ", false, quarterGigabyte}}, "impossible size"},
      {"a manifest of 8 MiB of spaces", {{"manifest.json", " ", false, 8ull << 20}}, "manifest.json is larger"},
      {"four entries of 100 MB",
       {{"manifest.json", manifest},
        {"a.bin", "x", false, hundredMegabytes},
        {"b.bin", "x", false, hundredMegabytes},
        {"c.bin", "x", false, hundredMegabytes},
        {"d.bin", "x", false, hundredMegabytes}},
       "content is larger than allowed"},
      // Each entry within every limit, but the archive inflates a thousandfold.
      {"60 MB from a few kilobytes", {{"manifest.json", manifest}, {"a.bin", "x", false, 60ull << 20}},
       "content is larger than allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLogged();
    WriteZip(Path("bomb.zip"), c.entries);
    // The file on disk stays below 2,097,152 bytes, so its packed size alone would give no reason
    // to refuse it.
    EXPECT_LT(engine::Files::Size(Path("bomb.zip")), 2 << 20);
    EXPECT_EQ(AssetBundle::LoadFromFile(Path("bomb.zip")), nullptr);
    // Matching the text of each case proves that the intended limit refused the archive, and did
    // so once.
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, c.error), 1);
  }
}

}  // namespace
}  // namespace vta::test

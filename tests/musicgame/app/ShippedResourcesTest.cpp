// The music game's shipped resources bundle, as the host hands it out: every character's card, the faces
// the module art draws, the album's stickers, every song's backing and melody clip lasting as long as its
// chart (the song ends by its clip's clock), and every text and clip the tables name.
//
// The faces and clips are made by this file: `VTA_WRITE_SHIPPED=1 test_musicgame
// --gtest_filter='ShippedResources*'` writes them into data/ again (after a change to the module art or
// the charts), and the test then checks what ships. The cards and stickers are clip-art pictures written
// by scripts/pick-pictures.py.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/manager/BundleAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/media/images/Texture2D.h"
#include "musicgame/app/Tables.h"
#include "musicgame/scan/CardArt.h"
#include "musicgame/ui/ModuleArt.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::Gnombles;

constexpr int kRate = 11025;

std::string BundleFolder() {
  return engine::Application::StreamingAssetsPath() + "/Asset_Bundles/Android/gnombles_resources";
}

// An asset as the host hands it to the module.
template <class T>
std::shared_ptr<T> Asset(const engine::AssetBundle& bundle, const std::string& name) {
  return VTExternal::HostObjectAs<T>(vta::LoadBundleAsset(bundle, name));
}

bool Writing() {
  const char* flag = std::getenv("VTA_WRITE_SHIPPED");
  return flag && std::string(flag) == "1";
}

// A chart's notes as (seconds, colour) and its length in seconds.
struct Chart {
  float duration = 0;
  std::vector<std::pair<float, int>> notes;
  float bps = 1;
};

Chart ReadChart(const std::string& text) {
  const engine::JsonNode root = engine::JsonNode::Parse(text);
  Chart chart;
  chart.duration = static_cast<float>(root["duration"].AsDouble());
  chart.bps = static_cast<float>(root["bpm"].AsDouble()) / 60.0f;
  const engine::JsonNode beats = root["packedtrack"];
  for (size_t i = 0; i < beats.Size(); ++i) {
    const engine::JsonNode beat = beats.At(i);
    const int index = static_cast<int>(beat["beatIndex"].AsDouble());
    for (int k = 0; k < 4; ++k) {
      const int colour = static_cast<int>(beat["note" + std::to_string(k + 1)].AsDouble());
      if (colour != 0) chart.notes.emplace_back((4.0f * static_cast<float>(index) + static_cast<float>(k)) / (4.0f * chart.bps), colour);
    }
  }
  return chart;
}

// A soft plucked tone added into `samples` at `start` seconds.
void Pluck(std::vector<float>& samples, float start, float frequency, float length, float volume) {
  const size_t from = static_cast<size_t>(start * kRate);
  for (size_t i = 0; i < static_cast<size_t>(length * kRate) && from + i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    samples[from + i] += volume * std::exp(-6.0f * t) * std::sin(2.0f * 3.14159265f * frequency * t);
  }
}

float Pitch(int colour) {
  switch (colour) {
    case 1: return 523.25f;  // purple: C5
    case 3: return 659.25f;  // turquoise: E5
    case 4: return 783.99f;  // yellow: G5
    default: return 1046.5f;  // pink: C6
  }
}

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, const std::vector<float>& samples) {
  auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, kRate);
  std::vector<float> clamped(samples);
  for (float& s : clamped) s = std::clamp(s, -1.0f, 1.0f);
  clip->SetData(clamped, 0);
  return clip;
}

// The melody plays the chart's notes; the backing beats the tempo; both last the chart's length.
std::vector<float> Melody(const Chart& chart) {
  std::vector<float> samples(static_cast<size_t>(chart.duration * kRate), 0.0f);
  for (auto [at, colour] : chart.notes) Pluck(samples, at, Pitch(colour), 0.35f, 0.5f);
  return samples;
}

std::vector<float> Backing(const Chart& chart) {
  std::vector<float> samples(static_cast<size_t>(chart.duration * kRate), 0.0f);
  for (float at = 0; at < chart.duration; at += 1.0f / chart.bps) Pluck(samples, at, 110.0f, 0.3f, 0.6f);
  return samples;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  engine::Files::CreateDirectories(path.substr(0, path.rfind('/')));
  engine::Files::WriteBytes(path, bytes);
}

class ShippedResources : public vta::test::EngineFixture {};

TEST_F(ShippedResources, TheHostHandsOutEveryCharactersCardAsTheCameraTestsShowIt) {
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(BundleFolder());
  ASSERT_TRUE(bundle);
  for (int g = 1; g <= 8; ++g) {
    const auto gnomble = static_cast<GnombleType>(g);
    const std::string name = "GN_" + ToString(gnomble);
    std::shared_ptr<engine::Texture2D> shipped = Asset<engine::Texture2D>(*bundle, name);
    ASSERT_TRUE(shipped) << name;
    ASSERT_EQ(shipped->Width(), CardArt::kWidth) << name;
    ASSERT_EQ(shipped->Height(), CardArt::kHeight) << name;
    std::shared_ptr<engine::Texture2D> card = CardArt::Shipped(gnomble);
    ASSERT_TRUE(card) << name;
    EXPECT_TRUE(shipped->GetPixels32() == card->GetPixels32()) << name;
  }
  EXPECT_FALSE(CardArt::Shipped(GnombleType::None));
}

TEST_F(ShippedResources, TheFacesAreTheDrawnFacesAndEveryStickerIsAPictureOfItsOwn) {
  const auto pictures = ModuleArt::All(MusicTables::Authored());
  if (Writing())
    for (const auto& [name, drawn] : pictures) WriteFile(BundleFolder() + "/pictures/" + name + ".png", drawn->EncodeToPNG());
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(BundleFolder());
  ASSERT_TRUE(bundle);
  std::set<std::string> names;
  for (const auto& [name, drawn] : pictures) {
    EXPECT_TRUE(names.insert(name).second) << name << " is named twice";
    std::shared_ptr<engine::Texture2D> shipped = Asset<engine::Texture2D>(*bundle, name);
    ASSERT_TRUE(shipped) << name << " is not shipped";
    EXPECT_TRUE(shipped->GetPixels32() == drawn->GetPixels32()) << name << " differs from the drawn picture";
  }
  // Every sticker the album names is shipped, a round picture of the album's size, and differs from every
  // other page's and its own page's stickers.
  const MusicTables tables = MusicTables::Authored();
  std::vector<std::vector<engine::Color32>> stickers;
  for (const Genre& page : tables.albumTable.genres)
    for (const UnlockableSticker& sticker : page.stickersList) {
      std::shared_ptr<engine::Texture2D> shipped = Asset<engine::Texture2D>(*bundle, sticker.graphics);
      ASSERT_TRUE(shipped) << sticker.graphics << " is not shipped";
      EXPECT_EQ(shipped->Width(), 192) << sticker.graphics;
      EXPECT_EQ(shipped->Height(), 192) << sticker.graphics;
      EXPECT_EQ(shipped->GetPixel(2, 2).a, 0.0f) << sticker.graphics << " is not cut out round";
      EXPECT_EQ(shipped->GetPixel(96, 96).a, 1.0f) << sticker.graphics;
      std::vector<engine::Color32> pixels = shipped->GetPixels32();
      EXPECT_EQ(std::count(stickers.begin(), stickers.end(), pixels), 0) << sticker.graphics << " looks like another";
      stickers.push_back(std::move(pixels));
    }
}

TEST_F(ShippedResources, EverySongsClipsLastAsLongAsItsChart) {
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(BundleFolder());
  ASSERT_TRUE(bundle);
  const MusicTables tables = MusicTables::Authored();
  std::map<std::string, Chart> charts;
  for (const Lineup& lineup : tables.songsTable.lineups)
    for (const UnlockableSong& song : lineup.songsList) {
      std::shared_ptr<std::string> text = Asset<std::string>(*bundle, song.songFilename);
      ASSERT_TRUE(text) << song.songFilename;
      charts[song.songFilename] = ReadChart(*text);
    }
  if (Writing()) {
    int n = 1;
    for (const auto& [name, chart] : charts) {
      WriteFile(BundleFolder() + "/clips/Base_" + std::to_string(n) + ".wav", Clip("Base", Backing(chart))->EncodeToWav());
      WriteFile(BundleFolder() + "/clips/Melody_" + std::to_string(n) + ".wav", Clip("Melody", Melody(chart))->EncodeToWav());
      ++n;
    }
    for (int colour : {1, 3, 4, 5}) {
      std::vector<float> note(static_cast<size_t>(0.4f * kRate), 0.0f);
      Pluck(note, 0, Pitch(colour), 0.4f, 0.6f);
      WriteFile(BundleFolder() + "/clips/Note_" + std::to_string(colour) + ".wav", Clip("Note", note)->EncodeToWav());
    }
    bundle = engine::AssetBundle::LoadFromFile(BundleFolder());
  }
  for (const Lineup& lineup : tables.songsTable.lineups)
    for (const UnlockableSong& song : lineup.songsList) {
      const Chart& chart = charts[song.songFilename];
      for (const std::string& track : {song.baseTrack, song.melodyTrack}) {
        std::shared_ptr<engine::AudioClip> clip = Asset<engine::AudioClip>(*bundle, track);
        ASSERT_TRUE(clip) << track;
        EXPECT_GE(clip->Length() + 0.01f, chart.duration) << track << ": the song would not reach its end";
      }
    }
  for (const InstrumentData& instrument : tables.instrumentsTable.instrumentList)
    for (const std::string& note : instrument.instrumentNotes) EXPECT_TRUE(Asset<engine::AudioClip>(*bundle, note)) << note;
}

}  // namespace

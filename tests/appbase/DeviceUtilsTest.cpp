// The device bridge: calls through the platform-side class, language codes, the kept device id, gallery
// and albums.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <algorithm>
#include <string>

#include "appbase/DeviceUtils.h"
#include "appbase/NativeDeviceUtils.h"
#include "engine/device/services/NativeBridge.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Settings;
using vta::DeviceUtils;

// Sets an environment variable for the scope of one test.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The old value is saved before the change,
  // because nothing could bring it back afterwards.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The text is copied, since the pointer from getenv may no longer be valid once setenv has
    // run.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Runs even when a fatal assertion leaves the test early, so the changed variable does not leak
  // into later tests.
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* m_name;
  // Empty means the variable did not exist before, which is different from existing with an empty
  // value.
  std::optional<std::string> m_old;
};

class DeviceUtilsTest : public vta::test::EngineFixture {};

TEST_F(DeviceUtilsTest, LanguageCodesAreLowerCaseWithTheRetiredCodesMapped) {
  // The mapping has to work whatever the reported case: "IW" and "iw" both end as "he", and "IN"
  // as "id". Codes that are not retired are only lower-cased.
  const std::pair<const char*, const char*> cases[] = {
      {"IW", "he"}, {"iw", "he"}, {"IN", "id"}, {"EN", "en"}, {"pt", "pt"}, {"He", "he"},
  };
  for (const auto& [reported, expected] : cases) {
    Settings::Set("device.language", reported);
    EXPECT_EQ(DeviceUtils::GetLanguageCode(), expected) << reported;
  }
  Settings::Set("device.country", "IL");
  EXPECT_EQ(DeviceUtils::GetCountryCode(), "il");
  EXPECT_EQ(engine::NativeBridge::OpenHandles(), 0);  // every call released its handle
}

TEST_F(DeviceUtilsTest, LanguageAndCountryComeFromTheLocaleWithoutSettings) {
  // An empty setting counts as absent, which lets the environment's locale decide.
  Settings::Set("device.language", "");
  Settings::Set("device.country", "");
  // LC_ALL overrides the other locale variables, so the machine's own locale cannot affect the
  // result. From "iw_IL.UTF-8" the language is "iw", mapped to "he", and the country is "il"; the
  // encoding is dropped.
  ScopedEnv lcAll("LC_ALL", "iw_IL.UTF-8");
  EXPECT_EQ(DeviceUtils::GetLanguageCode(), "he");
  EXPECT_EQ(DeviceUtils::GetCountryCode(), "il");
}

TEST_F(DeviceUtilsTest, PlatformSideFailuresReachTheCaller) {
  // Removing the class first leaves it with just the throwing method registered below, so the
  // country call finds nothing to run.
  engine::NativeBridge::Unregister(DeviceUtils::JavaClassName);
  engine::NativeBridge::RegisterStatic(DeviceUtils::JavaClassName, "NativeGetLanguageCode",
                                       [](const engine::NativeArgs&) -> std::any {
                                         throw engine::NativeError("locale service unavailable");
                                       });
  EXPECT_THROW(DeviceUtils::GetLanguageCode(), engine::NativeError);
  EXPECT_THROW(DeviceUtils::GetCountryCode(), engine::NativeError);  // no such method on this class
  // Handles must be released on the failing paths too, both when the method throws and when it is
  // missing.
  EXPECT_EQ(engine::NativeBridge::OpenHandles(), 0);
}

TEST_F(DeviceUtilsTest, DeviceIdIsMadeOnceAndKeptAcrossARestart) {
  std::string id = DeviceUtils::GetUDID();
  EXPECT_TRUE(id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
              }))
      << id;
  EXPECT_EQ(DeviceUtils::GetUDID(), id);
  EXPECT_EQ(engine::PlayerPrefs::GetString(DeviceUtils::kUdidKey), id);

  // The id can survive this only if GetUDID has written it to the file, not just to memory.
  engine::PlayerPrefs::Reset();  // as after a restart: read the preferences file again
  EXPECT_EQ(DeviceUtils::GetUDID(), id);
  // A newly made id differs from the kept one, so the equal results above come from storage and
  // not from a repeatable generator.
  EXPECT_NE(DeviceUtils::NewDeviceId(), id);
}

TEST_F(DeviceUtilsTest, AnEmptyStoredIdIsReplaced) {
  // A stored empty string must count as no id. The second call below shows that the replacement is
  // stored as well, not made afresh each time.
  engine::PlayerPrefs::SetString(DeviceUtils::kUdidKey, "");
  std::string id = DeviceUtils::GetUDID();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DeviceUtils::GetUDID(), id);
}

TEST_F(DeviceUtilsTest, InternalDataFolderComesFromTheActivity) {
  EXPECT_EQ(DeviceUtils::PersistentInternalDataPath(), DataDir());
  Settings::Set("device.internalDataPath", "/data/user/0/app/files");
  EXPECT_EQ(DeviceUtils::PersistentInternalDataPath(), "/data/user/0/app/files");
}

TEST_F(DeviceUtilsTest, AlbumsLiveInTheGalleryAndNamesCannotLeaveIt) {
  // Asking for the path also creates the folder, which is why it can be checked as a directory
  // right away.
  std::string album = DeviceUtils::GetAlbumStoragePath("Safari");
  EXPECT_EQ(album, engine::Files::Combine(vta::NativeDeviceUtils::GalleryPath(), "Safari"));
  EXPECT_TRUE(engine::Files::IsDirectory(album));
  // An album must be a single folder name. Empty and "." would mean the gallery itself, ".." its
  // parent, and both kinds of slash are refused even where the path would stay inside, as in
  // "a/b".
  for (const char* bad : {"", ".", "..", "../outside", "a/b", "a\\b"}) {
    EXPECT_THROW(DeviceUtils::GetAlbumStoragePath(bad), engine::NativeError) << bad;
  }
  // The refusal has to come before any folder is created.
  EXPECT_FALSE(engine::Files::Exists(engine::Files::Combine(DataDir(), "outside")));
}

TEST_F(DeviceUtilsTest, SavingToTheGalleryCopiesThePicture) {
  // This gallery is a separate temporary folder, so the test deletes it itself at the end.
  std::string gallery = vta::test::MakeTempDir("vta-gallery-");
  Settings::Set("device.galleryPath", gallery);
  std::string picture = engine::Files::Combine(DataDir(), "drawing.jpg");
  engine::Files::WriteText(picture, "jpeg bytes");
  // The copy keeps the file name of the source.
  DeviceUtils::SaveImageToGallery(picture);
  EXPECT_EQ(engine::Files::ReadText(engine::Files::Combine(gallery, "drawing.jpg")), "jpeg bytes");
  // A missing source is reported as an exception, not skipped silently.
  EXPECT_THROW(DeviceUtils::SaveImageToGallery(engine::Files::Combine(DataDir(), "missing.jpg")), engine::NativeError);
  engine::Files::DeleteTree(gallery);
}

TEST_F(DeviceUtilsTest, PushCallsAreInert) {
  DeviceUtils::AskForPushPermissions();
  EXPECT_EQ(DeviceUtils::GetPushToken(), "");
}

}  // namespace

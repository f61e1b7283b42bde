// App facts from the settings and the screen: versions, image addresses, legal pages, memory, store ids,
// asset-bundle folders.

#include <gtest/gtest.h>

#include "appbase/AppConfig.h"
#include "appbase/DeviceUtils.h"
#include "appbase/PlatformUtility.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Settings;
using vta::AppConfig;

// Checks the values that AppConfig and DeviceUtils derive from string settings and the screen
// density. Tests that write settings or the density run on EngineFixture, and each writes its
// value just before the call that reads it. The two suites without the fixture compare fixed
// inputs with fixed results. Some expectations, such as the first legal pages and the store id,
// rest on values no line here sets, so changing those defaults changes the results.
class AppConfigTest : public vta::test::EngineFixture {};

TEST_F(AppConfigTest, MajorMinorVersionKeepsTheFirstTwoParts) {
  const std::pair<const char*, const char*> cases[] = {
      {"4", "4"}, {"4.2", "4.2"}, {"4.2.0", "4.2"}, {"10.11.12.13", "10.11"}, {"", ""},
  };
  for (const auto& [version, expected] : cases) {
    Settings::Set("app.version", version);
    EXPECT_EQ(AppConfig::AppVersion(), version);
    EXPECT_EQ(AppConfig::AppVersionMajorMinor(), expected) << version;
  }
}

// The suffix goes after the file extension. An address already ending in _BLUR or _SMALL stays as
// it is, and that match is case-sensitive, so a_blur still gets _SMALL. The file and jar schemes
// are matched whatever their case. An empty address counts as remote.
TEST(AppConfigImages, TransformImageURLAddsTheSmallSuffixToRemoteImagesOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://cdn.example.com/a.jpg", "https://cdn.example.com/a.jpg_SMALL"},
      {"https://cdn.example.com/a_BLUR", "https://cdn.example.com/a_BLUR"},
      {"https://cdn.example.com/a_SMALL", "https://cdn.example.com/a_SMALL"},
      {"https://cdn.example.com/a_blur", "https://cdn.example.com/a_blur_SMALL"},
      {"FILE:///sdcard/pic.png", "FILE:///sdcard/pic.png"},
      {"file:///sdcard/pic.png", "file:///sdcard/pic.png"},
      {"Jar:File:///app.apk!/pic.png", "Jar:File:///app.apk!/pic.png"},
      {"", "_SMALL"},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(AppConfig::TransformImageURL(url), expected) << url;
}

TEST_F(AppConfigTest, DenseScreensGetTheDoubleSizeImages) {
  engine::Screen::SetDpi(420);
  // Every ".png" in the path gets the @2x mark, not just the last one, so a folder with that
  // ending changes too.
  EXPECT_EQ(AppConfig::ImagePathForCurrentDpi("icons/a.png/b.png"), "icons/a@2x.png/b@2x.png");
  EXPECT_EQ(AppConfig::GetBundledImageFullURL("Images/star.png"),
            engine::Application::StreamingAssetsPath() + "Images/star@2x.png");
  engine::Screen::SetDpi(200);
  EXPECT_EQ(AppConfig::ImagePathForCurrentDpi("icons/a.png"), "icons/a.png");
  EXPECT_EQ(AppConfig::BaseLocalImageUrl(), engine::Application::StreamingAssetsPath());
}

TEST_F(AppConfigTest, LegalPagesUseHttpsBasesFromTheSettings) {
  EXPECT_EQ(AppConfig::GetPrivacyPolicyURL("pt"), "https://www.corvanta.com/legal/pt/privacy-policy");
  EXPECT_EQ(AppConfig::GetTermsOfUseURL("de"), "https://vta.corvanta.com/legal/de/terms-of-use");
  // The base has no trailing slash; the language and the page name are appended, each after its
  // own slash.
  Settings::Set("legal.privacyPolicyBase", "https://legal.example.org/vta");
  EXPECT_EQ(AppConfig::GetPrivacyPolicyURL("us"), "https://legal.example.org/vta/us/privacy-policy");
}

TEST_F(AppConfigTest, MemoryFallsBackTo512WhenUnknown) {
  struct Case {
    const char* reported;
    int available;
    bool moreThan512;
  };
  // Zero and negative readings count as unknown and become 512. The comparison is strict, so an
  // unknown device is treated like one with exactly 512, and 513 is the first to pass.
  const Case cases[] = {{"0", 512, false}, {"-3", 512, false}, {"512", 512, false}, {"513", 513, true}, {"3000", 3000, true}};
  for (const Case& c : cases) {
    Settings::Set("device.systemMemory", c.reported);
    EXPECT_EQ(AppConfig::AvailableMemory(), c.available) << c.reported;
    EXPECT_EQ(vta::DeviceUtils::HasMoreThan512MB(), c.moreThan512) << c.reported;
  }
}

TEST_F(AppConfigTest, FoldersPlatformAndStoreId) {
  EXPECT_EQ(AppConfig::ResourceCachePath(), CacheDir() + "/ResourceCache");
  EXPECT_EQ(AppConfig::AppPlatform(), "ANDROID");
  EXPECT_EQ(AppConfig::AppID(), "com.corvanta.vta");
  // An empty store id counts as unset, and the application identifier takes its place.
  Settings::Set("store.androidAppId", "");
  Settings::Set("app.identifier", "org.example.kids");
  EXPECT_EQ(AppConfig::AppID(), "org.example.kids");
}

TEST(PlatformUtilityTest, AssetBundleFolders) {
  using engine::RuntimePlatform;
  // Platforms without a bundle folder give an empty string, not an error.
  const std::pair<RuntimePlatform, const char*> cases[] = {
      {RuntimePlatform::OSXPlayer, "OSX"},   {RuntimePlatform::WindowsPlayer, "Windows"},
      {RuntimePlatform::IPhonePlayer, "iOS"}, {RuntimePlatform::Android, "Android"},
      {RuntimePlatform::WebGLPlayer, "WebGL"}, {RuntimePlatform::LinuxPlayer, ""},
      {RuntimePlatform::Editor, ""},
  };
  for (const auto& [platform, folder] : cases)
    EXPECT_EQ(vta::PlatformUtility::GetPlatformForAssetBundles(platform), folder) << static_cast<int>(platform);
  // This is the folder spelling, "Android", unlike the upper-case "ANDROID" of
  // AppConfig::AppPlatform.
  EXPECT_EQ(vta::PlatformUtility::GetPlatformName(), "Android");
}

}  // namespace

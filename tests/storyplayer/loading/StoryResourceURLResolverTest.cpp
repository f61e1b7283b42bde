// Resource addresses made absolute against the story's base address.

#include <gtest/gtest.h>

#include "engine/device/system/Application.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/loading/StoryResourceURLResolver.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

class StoryResourceURLResolverTest : public EngineFixture {
 protected:
  // The base set-up runs first, then the logger component is added, because the tests below count
  // the error lines that resolving leaves.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::SceneObject::Create("Logger")->AddComponent<StoryPlayerLogger>();
  }
};

// For a story exported for 1.0.11 or later, "/Bundles/Page_1" loses its slashes and capitals, gets
// the lower-cased GUID in front and goes under "android": "moon7" + "bundlespage_1". Exports for
// 1.0.10, or without a version, get no GUID. Addresses with a scheme of their own and empty ones
// stay as they are, and none of the cases logs an error.
TEST_F(StoryResourceURLResolverTest, RelativeAddressesJoinTheBaseUnderThePlatformFolder) {
  // The expected addresses contain the Android folder, so on another platform the test stops here
  // instead of failing case by case.
  ASSERT_EQ(engine::Application::Platform(), engine::RuntimePlatform::Android);
  struct Case {
    const char* exportedFor;
    const char* url;
    const char* resolved;
  };
  for (const Case& c : {
           Case{"1.0.11", "/Bundles/Page_1", "https://cdn.test/Stories/Moon/android/moon7bundlespage_1"},
           Case{"2.0.0", "/a/b/c", "https://cdn.test/Stories/Moon/android/moon7abc"},
           Case{"1.0.10", "/Bundles/Page_1", "https://cdn.test/Stories/Moon/android/bundlespage_1"},
           Case{"", "/Bundles/Page_1", "https://cdn.test/Stories/Moon/android/bundlespage_1"},
           Case{"1.0.11", "https://other.test/Pic", "https://other.test/Pic"},
           Case{"1.0.11", "file:///sdcard/pic", "file:///sdcard/pic"},
           Case{"1.0.11", "", ""},
       }) {
    // The values are pasted into the JSON unescaped, so a new case must not contain quotes or
    // backslashes.
    Story story = engine::JsonUtility::FromJson<Story>(
        std::string(R"({"GUID":"MOON7","ExportSettings":{"ExportedForStoryPlayerVersion":")") + c.exportedFor +
        R"("},"Pages":[{"BackgroundImage":{"URL":")" + c.url + R"("}}]})");
    StoryResourceURLResolver::ResolveResourceURLs("https://cdn.test/Stories/Moon", story);
    EXPECT_EQ(story.Pages[0].BackgroundImage.URL, c.resolved) << c.url;
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

// Each GUID holds a separator, two dots in a row or a space. The address then comes out as for a
// story without a GUID, and one error is logged.
TEST_F(StoryResourceURLResolverTest, AGuidThatIsNoPlainNameIsLeftOutOfTheAddresses) {
  for (const char* guid : {"../../secrets", "a/b", "..", "x\\..\\y", "moon..7", "a b"}) {
    SCOPED_TRACE(guid);
    // The log is emptied for each GUID, since the count below expects exactly one line.
    ClearLogged();
    Story story;
    story.GUID = guid;
    // The version matters: for an older export the GUID would not be used at all, and its absence
    // from the address would prove nothing.
    story.ExportSettings.ExportedForStoryPlayerVersion = "1.0.11";
    story.Pages.emplace_back();
    story.Pages[0].BackgroundImage.URL = "/Bundles/Page_1";
    StoryResourceURLResolver::ResolveResourceURLs("file:///data/moon", story);
    EXPECT_EQ(story.Pages[0].BackgroundImage.URL, "file:///data/moon/android/bundlespage_1");
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "is not a plain name"), 1);
  }
}

// One resource is placed at each depth: story, page, element and the sound inside an animation.
// The document has neither a GUID nor a version, so the names carry no prefix.
TEST_F(StoryResourceURLResolverTest, EveryResourceOfTheStoryIsResolvedAndBadAddressesAreLogged) {
  Story story = engine::JsonUtility::FromJson<Story>(R"({
      "BackgroundMusic":{"URL":"/Music"},"CloseButton":{"URL":"/UI"},
      "Pages":[{"BackgroundMusic":{"URL":"ftp://old.test/song"},
                "Elements":[{"BackgroundImage":{"URL":"/Pics"},
                             "Animations":[{"Animation":{"Sound":{"URL":"/Fx"}}}]}]}]})");
  StoryResourceURLResolver::ResolveResourceURLs("file:///data/moon", story);
  EXPECT_EQ(story.BackgroundMusic.URL, "file:///data/moon/android/music");
  EXPECT_EQ(story.CloseButton.URL, "file:///data/moon/android/ui");
  EXPECT_EQ(story.Pages[0].Elements[0].BackgroundImage.URL, "file:///data/moon/android/pics");
  EXPECT_EQ(story.Pages[0].Elements[0].Animations[0].Animation.Sound.URL, "file:///data/moon/android/fx");
  // An address with an unsupported scheme is kept unchanged and logged, not cleared. The click
  // sound, which has no address here, adds no such line.
  EXPECT_EQ(story.Pages[0].BackgroundMusic.URL, "ftp://old.test/song");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "StoryPlayer: Found image resource with invalid URL Sound"), 1);
}

}  // namespace
}  // namespace vta::test

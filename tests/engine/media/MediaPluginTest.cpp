/*
 * Checks that the video plugin is loaded on demand and that failed loads explain themselves. The
 * first test looks at the libraries mapped into the process before and after a decoder is asked to
 * open a file; the second passes explicit paths to the loader and then its regular search paths.
 * Mappings belong to the whole process, so the first test needs to run before anything else there
 * opens a video.
 */
#include "engine/media/plugin/MediaPlugin.h"

#include <gtest/gtest.h>
#include <link.h>

#include <memory>
#include <string>

#include "engine/media/plugin/VideoDecoder.h"

namespace engine::mediaplugin {
namespace {

bool Mapped(const std::string& fragment) {
  struct Search {
    std::string fragment;
    bool found = false;
  } search{fragment};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::string(info->dlpi_name).find(s->fragment) != std::string::npos) s->found = true;
        // Zero tells dl_iterate_phdr to go on, so the walk covers all loaded objects even after a
        // match.
        return 0;
      },
      &search);
  return search.found;
}

TEST(MediaPluginTest, TheCodecLibrariesAreMappedOnlyOnceAVideoIsOpened) {
  // Nothing in this program has opened a video yet: FFmpeg and OpenCV are not part of its start-up.
  EXPECT_FALSE(Mapped("libavformat"));
  EXPECT_FALSE(Mapped("libopencv_videoio"));
  VideoDecoder decoder;
  std::string error;
  EXPECT_FALSE(decoder.Open("/nonexistent/clip.mp4", error));
  EXPECT_NE(error.find("Cannot open video /nonexistent/clip.mp4"), std::string::npos) << error;
  EXPECT_TRUE(Mapped("libvta_media"));
  EXPECT_TRUE(Mapped("libavformat"));
}

TEST(MediaPluginTest, PathsThatHoldNoPluginAreReportedOneByOne) {
  std::string error;
  // A missing file, then a program (not a loadable library).
  EXPECT_EQ(LoadFrom({"/nonexistent/libvta_media.so", "/proc/self/exe"}, error), nullptr);
  EXPECT_NE(error.find("video and camera support is not installed"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent/libvta_media.so: not found"), std::string::npos) << error;
  EXPECT_NE(error.find("/proc/self/exe: "), std::string::npos) << error;

  // The string still holds the messages of the failed load, so the empty check below also shows
  // that a successful load clears it.
  const Api* api = LoadFrom(SearchPaths(), error);
  ASSERT_NE(api, nullptr) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(api->version, kVersion);
  std::unique_ptr<Capture> capture(api->newCapture());
  EXPECT_FALSE(capture->Open("/dev/video-none"));
}

}  // namespace
}  // namespace engine::mediaplugin

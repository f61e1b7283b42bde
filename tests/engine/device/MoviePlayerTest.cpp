// The movie player decoding video files written in the test by OpenCV's video writer.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "engine/device/playback/FullScreenMovie.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace engine;

// Ten frames at 10 fps, 32 x 24: frame i is a solid colour whose red channel is i * 25.
std::string WriteRampVideo(const std::string& folder) {
  const std::string path = folder + "/ramp.avi";
  cv::VideoWriter writer(path, cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0,
                         cv::Size(32, 24));
  EXPECT_TRUE(writer.isOpened());
  for (int i = 0; i < 10; ++i) writer.write(cv::Mat(24, 32, CV_8UC3, cv::Scalar(40, 200, i * 25)));  // BGR
  writer.release();
  return path;
}

class MoviePlayerTest : public vta::test::EngineFixture {
 protected:
  MoviePlayer* MakePlayer(const std::string& file) {
    auto* player = SceneObject::Create("Movie")->AddComponent<MoviePlayer>();
    player->FileName = file;
    player->OnReady.Connect([this] { ++ready; });
    player->OnEnd.Connect([this] { ++ended; });
    player->OnError.Connect([this](const std::string& why) { errors.push_back(why); });
    return player;
  }
  // The red channel of the picture's centre.
  static int Red(const MoviePlayer& player) { return player.Texture()->GetPixel32(16, 12).r; }

  int ready = 0;
  int ended = 0;
  std::vector<std::string> errors;
};

TEST_F(MoviePlayerTest, AVideoFileShowsItsFramesAsTheClockAdvancesAndEndsOnce) {
  MoviePlayer* player = MakePlayer(WriteRampVideo(DataDir()));
  player->Play();
  EXPECT_EQ(ready, 0);  // ready is announced from the next frame
  TickFrames(1, 0.01f);
  ASSERT_EQ(ready, 1);
  ASSERT_NE(player->Texture(), nullptr);
  EXPECT_EQ(player->Texture()->Width(), 32);
  EXPECT_EQ(player->Texture()->Height(), 24);
  EXPECT_NEAR(player->Duration(), 1.0f, 0.01f);
  EXPECT_NEAR(Red(*player), 0, 6);
  EXPECT_NEAR(player->Texture()->GetPixel32(16, 12).g, 200, 6);

  std::vector<int> reds;
  for (int step = 0; step < 12 && ended == 0; ++step) {
    TickFrames(1, 0.1f);
    reds.push_back(Red(*player));
  }
  EXPECT_EQ(player->FramesShown(), 10);
  ASSERT_GE(reds.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(reds[i], static_cast<int>(i + 1) * 25, 6) << "step " << i;
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(player->CurrentState(), MoviePlayer::State::Ended);
  TickSeconds(1.0f);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(errors.empty());

  // Playing again starts from the first frame; a seek jumps to its fraction of the video.
  player->Play();
  EXPECT_NEAR(Red(*player), 0, 6);
  player->SeekFraction(0.55f);
  EXPECT_NEAR(Red(*player), 5 * 25, 6);
  TickFrames(1, 0.1f);
  EXPECT_NEAR(Red(*player), 6 * 25, 6);
  EXPECT_EQ(ready, 1);
}

TEST_F(MoviePlayerTest, ALoopingVideoStartsAgainInsteadOfStopping) {
  MoviePlayer* player = MakePlayer(WriteRampVideo(DataDir()));
  player->Loop = true;
  player->Play();
  TickFrames(11, 0.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(Red(*player), 0, 6);
  TickFrames(2, 0.1f);
  EXPECT_NEAR(Red(*player), 2 * 25, 6);
}

TEST_F(MoviePlayerTest, MissingBrokenOrCutFilesRaiseTheErrorNotification) {
  const std::string good = WriteRampVideo(DataDir());
  auto bytes = Files::ReadBytes(good);
  ASSERT_TRUE(bytes);
  Files::WriteText(DataDir() + "/noise.mp4", std::string(4096, 'x'));
  Files::WriteText(DataDir() + "/empty.mp4", "");
  Files::WriteBytes(DataDir() + "/cut.avi", std::vector<uint8_t>(bytes->begin(), bytes->begin() + 200));
  const std::vector<std::string> files = {DataDir() + "/none.mp4", DataDir() + "/noise.mp4",
                                          DataDir() + "/empty.mp4", DataDir() + "/cut.avi", ""};
  for (const std::string& file : files) {
    errors.clear();
    ready = 0;
    MoviePlayer* player = MakePlayer(file);
    player->Play();
    TickFrames(3);
    EXPECT_EQ(errors.size(), 1u) << file;
    EXPECT_TRUE(player->IsError()) << file;
    EXPECT_EQ(ready, 0) << file;
    EXPECT_EQ(player->Texture(), nullptr) << file;
  }
}

TEST_F(MoviePlayerTest, TheFullScreenPlayerShowsTheClipToItsEndAndThenGivesTheScreenBack) {
  int finished = 0;
  FullScreenMovie* movie = FullScreenMovie::Play(WriteRampVideo(DataDir()), [&] { ++finished; });
  ASSERT_EQ(FullScreenMovie::Current(), movie);
  TickFrames(2, 0.05f);
  // The clip's frame, fitted with its 4:3 aspect over the black screen.
  auto* picture = movie->Picture()->GetComponent<RawImage>();
  ASSERT_NE(picture->texture, nullptr);
  EXPECT_EQ(picture->texture.get(), movie->Player()->Texture().get());
  EXPECT_FLOAT_EQ(movie->Picture()->GetComponent<AspectRatioFitter>()->AspectRatio(), 32.0f / 24.0f);

  // A tap on the picture pauses it, another one plays on.
  movie->Picture()->Press();
  EXPECT_EQ(movie->Player()->CurrentState(), MoviePlayer::State::Paused);
  TickFrames(40, 0.05f);
  EXPECT_EQ(finished, 0);
  movie->Picture()->Press();
  TickFrames(40, 0.05f);
  EXPECT_EQ(finished, 1) << "played to its end";
  EXPECT_EQ(FullScreenMovie::Current(), nullptr);
  EXPECT_EQ(Find("FullScreenMovie"), nullptr);

  // Closed early, or a clip that cannot be played: the screen is given back as well.
  FullScreenMovie::Play(WriteRampVideo(DataDir()), [&] { ++finished; })->CloseButton()->Press();
  EXPECT_EQ(finished, 2);
  FullScreenMovie::Play(DataDir() + "/missing.mp4", [&] { ++finished; });
  TickFrames(3, 0.05f);
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(FullScreenMovie::Current(), nullptr);
}

// The back key closes the film as its Close does, and a screen under it that listens for the key itself
// (a story's back) is told the key is taken.
TEST_F(MoviePlayerTest, TheBackKeyClosesTheFullScreenPlayerFirst) {
  vta::test::EnsureEventSystem();
  int finished = 0;
  FullScreenMovie::Play(WriteRampVideo(DataDir()), [&] { ++finished; });
  TickFrames(2, 0.05f);
  EXPECT_TRUE(BackKey::Takes());
  Input::PressKey(KeyCode::Escape);
  TickFrames(1, 0.05f);
  EXPECT_TRUE(BackKey::Takes()) << "in the frame it was taken";
  Input::ReleaseKey(KeyCode::Escape);
  TickFrames(2, 0.05f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(FullScreenMovie::Current(), nullptr);
  EXPECT_FALSE(BackKey::Takes()) << "nothing is left to take it";
}

}  // namespace

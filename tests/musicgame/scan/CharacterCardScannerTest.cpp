// The character card scanner: its votes (table of frame results), and the whole road on the substitute
// host: the card pictures loaded through the host, camera frames from the engine's test feed, matching on
// the worker and the one call to the showing view.

#include <gtest/gtest.h>

#include <chrono>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "engine/device/capture/DeviceCamera.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/scan/CameraFrameSource.h"
#include "musicgame/scan/CardArt.h"
#include "musicgame/scan/CardScanViews.h"
#include "musicgame/scan/CardVotes.h"
#include "musicgame/scan/CharacterCardScanner.h"
#include "musicgame/scan/MatTexture.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using Counts = std::array<int, 8>;

// Indices in load order.
constexpr int kLumiva = 0, kZandel = 1, kTovrin = 2, kParsko = 3, kElgarod = 6, kIsmira = 7;

// Tests card recognition from the vote counters up to the call on the showing view, and at the end
// a video shown on a renderer. Votes and results are arrays of eight indexed in load order, and a
// card must gather votes over several frames before it is reported. The scanner tests draw a card
// into a camera frame, push it and wait for the worker's judgement before the next one, so each
// picture is judged separately. A recording view notes the calls that come out, and its looking
// flag can hold them back.
std::array<int, 8> Best(int index, int value = 40) {
  std::array<int, 8> results;
  // A result of -1 casts no vote, so the chosen index is the only one that can win the frame.
  results.fill(-1);
  results[index] = value;
  return results;
}

// Feeds made-up frame results straight into the counters, without camera or worker, and compares
// the outcome and all eight counters after each frame.
TEST(CardVotesTest, VotesWinsAndWhatAWinDoesToTheCounters) {
  struct Step {
    std::array<int, 8> results;
    CardVotes::Outcome outcome;
    // The counters right after Judge, before any follow-up such as AfterDailyReport.
    Counts after;
  };
  struct Case {
    const char* name;
    // An index in load order, kAnyCharacter for the daily scan, or -1 when no character is wanted.
    int wanted;
    Counts start;
    std::vector<Step> steps;
  };
  using O = CardVotes::Outcome;
  std::array<int, 8> lumivaZandelTie = Best(kLumiva);
  lumivaZandelTie[kZandel] = 40;
  // Together with the tie above, this shows that ties don't simply follow the index: 0 beats 1,
  // yet 7 beats 6.
  std::array<int, 8> ismiraElgarodTie = Best(kElgarod);
  ismiraElgarodTie[kIsmira] = 40;
  std::array<int, 8> nothing;
  nothing.fill(-1);
  // Zero is tried apart from -1 because neither may count as a vote.
  std::array<int, 8> zeros{};
  // A win takes a third vote and more votes than any other character. With Tovrin and Parsko both
  // at 2 and Parsko wanted, a Parsko frame lifts it to 3 and wins, but Tovrin's 2 gets it
  // rejected: Tovrin falls to 0 and Parsko to 1. With Lumiva already at 3, Ismira's third vote
  // only draws level, so there is no win and both stay at 3.
  const Case cases[] = {
      {"three frames of the wanted card report on the third",
       kParsko,
       {},
       {{Best(kParsko), O::None, {0, 0, 0, 1, 0, 0, 0, 0}},
        {Best(kParsko), O::None, {0, 0, 0, 2, 0, 0, 0, 0}},
        {Best(kParsko), O::Report, {0, 0, 0, 3, 0, 0, 0, 0}}}},
      {"a tie goes to Lumiva before Zandel, Ismira before Elgarod",
       CardVotes::kAnyCharacter,
       {},
       {{lumivaZandelTie, O::None, {1, 0, 0, 0, 0, 0, 0, 0}},
        {ismiraElgarodTie, O::None, {1, 0, 0, 0, 0, 0, 0, 1}}}},
      {"the wanted card wins while Tovrin stands at 2: counters fall back",
       kParsko,
       {0, 0, 2, 2, 0, 0, 0, 0},
       {{Best(kParsko), O::Rejected, {0, 0, 0, 1, 0, 0, 0, 0}}}},
      {"another card's win only drops its own counter",
       kParsko,
       {1, 0, 0, 1, 0, 0, 0, 2},
       {{Best(kIsmira), O::Rejected, {1, 0, 0, 1, 0, 0, 0, 0}}}},
      {"the daily scan takes any card and keeps it at 2 after the report",
       CardVotes::kAnyCharacter,
       {0, 0, 0, 0, 0, 0, 0, 2},
       {{Best(kIsmira), O::Report, {0, 0, 0, 0, 0, 0, 0, 3}}}},
      {"a win needs more votes than every other character",
       CardVotes::kAnyCharacter,
       {3, 0, 0, 0, 0, 0, 0, 2},
       {{Best(kIsmira), O::None, {3, 0, 0, 0, 0, 0, 0, 3}}}},
      {"results of -1 or 0 change nothing",
       kTovrin,
       {1, 0, 2, 0, 0, 0, 0, 0},
       {{nothing, O::None, {1, 0, 2, 0, 0, 0, 0, 0}}, {zeros, O::None, {1, 0, 2, 0, 0, 0, 0, 0}}}},
      {"with no character wanted no win counts",
       -1,
       {0, 0, 2, 0, 0, 0, 0, 0},
       {{Best(kTovrin), O::Rejected, {0, 0, 0, 0, 0, 0, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh counters for each case. Within a case they carry over from step to step, which is how
    // three frames add up to a report.
    CardVotes votes;
    votes.Set(c.start);
    for (const Step& step : c.steps) {
      const CardVotes::Verdict verdict = votes.Judge(step.results, c.wanted);
      EXPECT_EQ(verdict.outcome, step.outcome);
      EXPECT_EQ(votes.Counts(), step.after);
    }
  }
  // Judge leaves a reported card at 3, and this separate step does the rest: the winner drops to 2
  // and the others to 0, so {1, 0, 1, 0, 0, 0, 0, 3} becomes {0, 0, 0, 0, 0, 0, 0, 2}.
  CardVotes daily;
  daily.Set({1, 0, 1, 0, 0, 0, 0, 3});
  daily.AfterDailyReport(kIsmira);
  EXPECT_EQ(daily.Counts(), (Counts{0, 0, 0, 0, 0, 0, 0, 2}));
}

// A view of either screen that records the calls it gets.
class RecordingScanView : public Tessant::StudioKit::UIView, public CardScanView, public DailyCardScanView {
 public:
  std::vector<std::string> calls;
  // False plays the time the hint is up. The scanner asks through LooksForCards and must make no
  // call then.
  bool looking = true;
  bool LooksForCards() const override { return looking; }
  // The names without "On" are what the unlock scan calls. The daily scan calls the ones with it,
  // so the recorded string also tells which road was taken.
  void LumivaFound() override { calls.push_back("LumivaFound"); }
  void TovrinFound() override { calls.push_back("TovrinFound"); }
  void ParskoFound() override { calls.push_back("ParskoFound"); }
  void ZandelFound() override { calls.push_back("ZandelFound"); }
  void OrbiskFound() override { calls.push_back("OrbiskFound"); }
  void WenloFound() override { calls.push_back("WenloFound"); }
  void ElgarodFound() override { calls.push_back("ElgarodFound"); }
  void IsmiraFound() override { calls.push_back("IsmiraFound"); }
  void OnLumivaFound() override { calls.push_back("OnLumivaFound"); }
  void OnTovrinFound() override { calls.push_back("OnTovrinFound"); }
  void OnParskoFound() override { calls.push_back("OnParskoFound"); }
  void OnZandelFound() override { calls.push_back("OnZandelFound"); }
  void OnOrbiskFound() override { calls.push_back("OnOrbiskFound"); }
  void OnWenloFound() override { calls.push_back("OnWenloFound"); }
  void OnElgarodFound() override { calls.push_back("OnElgarodFound"); }
  void OnIsmiraFound() override { calls.push_back("OnIsmiraFound"); }
};

// Draws a card, turned by angle degrees, onto a plain 640x480 background, or returns the bare
// background for None.
engine::ImageCodec::Image CameraPicture(GnombleType card, double angle) {
  cv::Mat frame(480, 640, CV_8UC4, cv::Scalar(120, 130, 110, 255));
  if (card != GnombleType::None) {
    const cv::Mat picture = TextureToMat(*CardArt::Shipped(card));
    // Turns the picture about its point (160, 120). The two shifts below then move that point to
    // (320, 240), the middle of the frame. The matrix holds doubles, so it must be accessed as
    // double.
    cv::Mat affine = cv::getRotationMatrix2D(cv::Point2f(160, 120), angle, 1.0);
    affine.at<double>(0, 2) += 160;
    affine.at<double>(1, 2) += 120;
    // The transparent border leaves the background alone wherever the turned card doesn't reach.
    // The frame already has the requested size, so the card is drawn into it.
    cv::warpAffine(picture, frame, affine, frame.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  }
  engine::ImageCodec::Image image;
  image.width = frame.cols;
  image.height = frame.rows;
  // Copies 640 * 480 * 4 = 1,228,800 bytes in one run, which relies on the frame's rows lying in
  // memory without gaps.
  image.rgba.assign(frame.data, frame.data + frame.total() * 4);
  return image;
}

class CharacterCardScannerTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    // Selects the engine's test feed before the module or a scanner starts, so that pushed
    // pictures take the place of a real camera.
    engine::Settings::Set("camera.source", "test");
    // Wenlo is left out on purpose, to show what the scanner does with a character whose picture
    // can't be loaded.
    for (GnombleType g : CardVotes::kLoadOrder)
      if (g != GnombleType::Wenlo) resources["GN_" + ToString(g)] = CardArt::Shipped(g);
    StartModule();
    view = engine::SceneObject::Create("View")->AddComponent<RecordingScanView>();
    TickFrames(2);
  }

  // Builds a scanner with its frame source on the same object and its preview on another. The
  // daily flag and the preview must be set before the tick that starts it.
  CharacterCardScanner* MakeScanner(bool daily) {
    engine::SceneObject* object = engine::SceneObject::Create("Scanner");
    object->AddComponent<CameraFrameSource>();
    auto* scanner = object->AddComponent<CharacterCardScanner>();
    scanner->dailyScan = daily;
    engine::SceneObject* preview = engine::SceneObject::Create("Preview");
    scanner->previewImage = preview->AddComponent<engine::RawImage>();
    scanner->previewFitter = preview->AddComponent<engine::AspectRatioFitter>();
    TickFrames(1);
    return scanner;
  }

  // Shows the camera a picture and waits until the worker has judged it (the bound, about
  // a minute, only catches a hung worker).
  void Show(CharacterCardScanner& scanner, GnombleType card, double angle = 0) {
    // Read before the push: the worker could judge the picture at once, and a count taken later
    // would already include it and wait for another.
    const int before = scanner.JudgedFrames();
    engine::DeviceCamera::PushTestFrame(CameraPicture(card, angle));
    for (int i = 0; i < 30000 && scanner.JudgedFrames() == before; ++i) {
      // Frames must keep ticking while the worker is busy. The second check skips the 2 ms sleep
      // when this very tick brought the result.
      TickFrames(1);
      if (scanner.JudgedFrames() == before) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion here leaves Show but not the calling test, which goes on with its next
    // line.
    ASSERT_GT(scanner.JudgedFrames(), before) << "the worker judged the frame";
    TickFrames(2);  // the hop to the main thread, when there was one
  }

  RecordingScanView* view = nullptr;
};

// Goes through an unlock scan from the first empty frame to the report and beyond it.
TEST_F(CharacterCardScannerTest, UnlockScanReportsTheWantedCardOnceAndIgnoresOthers) {
  app->SetCurrentInstrument(InstrumentType::Keytar);  // Parsko
  CharacterCardScanner* scanner = MakeScanner(false);
  EXPECT_EQ(scanner->Instrument(), InstrumentType::Keytar);
  Show(*scanner, GnombleType::None);  // the first picture readies the camera and trains the matchers
  ASSERT_NE(scanner->Texture(), nullptr);
  EXPECT_EQ(scanner->Texture()->Width(), 640);
  // The fitter takes the camera picture's shape, 640 / 480 or about 1.333.
  EXPECT_NEAR(scanner->previewFitter->AspectRatio(), 640.0f / 480.0f, 1e-5f);
  EXPECT_TRUE(scanner->IsTrained(GnombleType::Parsko));
  EXPECT_FALSE(scanner->IsTrained(GnombleType::Wenlo)) << "no picture: the matcher stays untrained";
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "No card picture for Wenlo"), 1);

  Show(*scanner, GnombleType::Ismira, 10);
  // A card nobody asked for still collects votes. One is too few to get in Parsko's way.
  EXPECT_EQ(scanner->Counts()[kIsmira], 1);
  Show(*scanner, GnombleType::Parsko, 0);
  // Parsko stands at 2 after this frame, so there must be no call yet. The next one makes it 3
  // against Ismira's 1 and reports.
  Show(*scanner, GnombleType::Parsko, 12);
  EXPECT_TRUE(view->calls.empty());
  Show(*scanner, GnombleType::Parsko, -8);
  EXPECT_EQ(view->calls, std::vector<std::string>{"ParskoFound"});
  EXPECT_TRUE(scanner->Found());
  Show(*scanner, GnombleType::Parsko, 5);
  Show(*scanner, GnombleType::Wenlo, 0);  // an unknown card matches nothing
  EXPECT_EQ(view->calls, std::vector<std::string>{"ParskoFound"}) << "one call in a scanner's life";
}

// Holds the card up for longer than a report needs while the view isn't looking, then lets the
// view look again.
TEST_F(CharacterCardScannerTest, ACardHeldUpWhileTheHintIsReadCountsOnlyOnceItIsDismissed) {
  app->SetCurrentInstrument(InstrumentType::Ukulele);  // Lumiva
  CharacterCardScanner* scanner = MakeScanner(false);
  view->looking = false;
  // Four frames, one more than a report takes, so the silence is due to the hint and not to
  // missing votes.
  for (double angle : {0.0, 10.0, -10.0, 5.0}) Show(*scanner, GnombleType::Lumiva, angle);
  EXPECT_TRUE(view->calls.empty()) << "no card counts while the hint is up";
  EXPECT_FALSE(scanner->Found()) << "the scanner keeps looking";
  view->looking = true;
  // One frame is enough because the votes gathered under the hint are kept. Cleared counters would
  // stand at 1 here and report nothing.
  Show(*scanner, GnombleType::Lumiva, 8);
  EXPECT_EQ(view->calls, std::vector<std::string>{"LumivaFound"});
}

// No instrument is selected, and the daily scan accepts whichever card wins first.
TEST_F(CharacterCardScannerTest, DailyScanReportsTheFirstCardFoundToTheDailyView) {
  CharacterCardScanner* scanner = MakeScanner(true);
  EXPECT_EQ(scanner->Instrument(), InstrumentType::None);
  for (double angle : {0.0, 20.0, -15.0}) Show(*scanner, GnombleType::Ismira, angle);
  EXPECT_EQ(view->calls, std::vector<std::string>{"OnIsmiraFound"});
  // The third vote made 3 and triggered the call, after which the counter was set back to 2.
  EXPECT_EQ(scanner->Counts(), (Counts{0, 0, 0, 0, 0, 0, 0, 2}));
  for (int i = 0; i < 3; ++i) Show(*scanner, GnombleType::Zandel, 10.0 * i);
  EXPECT_EQ(view->calls, std::vector<std::string>{"OnIsmiraFound"});
  // The counters still move after the call: Zandel's third vote wins over Ismira's two and is kept at 2.
  EXPECT_EQ(scanner->Counts(), (Counts{0, 2, 0, 0, 0, 0, 0, 0}));
}

// Takes the recording view away, so a winning card finds no screen to report to.
TEST_F(CharacterCardScannerTest, NoCallWhenTheShowingViewIsNotTheScanView) {
  engine::Destroy(&view->Object());
  TickFrames(2);
  CharacterCardScanner* scanner = MakeScanner(true);
  // Three votes would be enough for a report, but without a scan view the scanner must not count
  // the card as found.
  for (int i = 0; i < 3; ++i) Show(*scanner, GnombleType::Lumiva, 5.0 * i);
  EXPECT_FALSE(scanner->Found());
  // A scanner that goes while its worker runs stops cleanly.
  engine::Destroy(&scanner->Object());
  TickFrames(2);
}

}  // namespace

namespace {

// Needs just the engine, so it does without the music module and its resources.
class DisplayVideoTest : public vta::test::EngineFixture {};

// Plays a real video file and then tries a missing one, telling the two apart by texture and
// warnings.
TEST_F(DisplayVideoTest, PlaysItsFileInALoopOnItsRenderer) {
  engine::SceneObject* object = engine::SceneObject::Create("Video");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  auto* player = object->AddComponent<DisplayVideo>();
  player->fileName = std::string(VTA_SOURCE_DATA_DIR) + "/StreamingAssets/Video/intro_en.mp4";
  TickFrames(1);
  ASSERT_NE(player->Texture(), nullptr);
  EXPECT_EQ(renderer->GetMaterial()->mainTexture(), player->Texture());
  const float aspect = static_cast<float>(player->Texture()->Width()) / static_cast<float>(player->Texture()->Height());
  // The object is scaled to the video's shape and mirrored on both axes: a 16:9 video gives x =
  // -1.778 and y = -1.
  EXPECT_NEAR(object->GetTransform().LocalScale().x, -aspect, 1e-5f);
  EXPECT_EQ(object->GetTransform().LocalScale().y, -1.0f);
  // The version goes up when the texture's content changes, so a higher number a second later
  // proves that new frames arrive without comparing pixels.
  const uint64_t first = player->Texture()->Version();
  TickSeconds(1.0f);
  EXPECT_GT(player->Texture()->Version(), first) << "frames follow";
  // No warning up to here, so the single one counted at the end belongs to the missing file.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "DisplayVideo"), 0);

  auto* missing = engine::SceneObject::Create("Missing")->AddComponent<DisplayVideo>();
  missing->fileName = "/nonexistent.mp4";
  // Two frames, yet exactly one warning is expected: the failure is not logged again on the next
  // frame.
  TickFrames(2);
  EXPECT_EQ(missing->Texture(), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "DisplayVideo"), 1);
}

}  // namespace

// The photo safari as a child plays it: opened from the play room's shelf, its menu and encyclopedia, out
// to the room and in again, then each drive of the round of levels (intro, tutorial, objective, the target
// aimed at by dragging the view and photographed, its facts), the quiz to the congratulations, and the
// encyclopedia showing what was photographed and heard, before and after going out and in again; what was
// photographed kept at a restart; and the printed card that opens the safari and, through its camera gate,
// its camera game. Its first scene asks for its menu while the move into it still runs: the menu comes.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "camservice/QRCodec.h"
#include "appbase/model/ContentInfo.h"
#include "framework/App/ContentType.h"
#include "devtools/qa/ScreenCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "safari/animals/Animals.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/roads/studio/StudioRoads.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/Road.h"
#include "tests/support/NamedCases.h"

namespace {

using vta::test::Road;

constexpr const char* kSafariShelf = "BrandedContent3";
const std::string kBoard = "MenuUI/GalleryUI/GalleryBoard/";

class SafariRoad : public vta::test::RoadTest {};

// The menu's buttons once its intro has played.
::testing::AssertionResult AtTheMenu(Road& road) {
  if (auto r = road.UntilScene("PellowMiniSafariMenu", 20); !r) return r;
  road.Seconds(4);
  return road.CheckScreen();
}

// A popup shows its question or news in words, on the screen check's terms (no key, fits, readable).
::testing::AssertionResult ShowsItsMessage(Road& road, const std::string& popup) {
  if (auto r = road.Until(popup + " in sight", [&] {
        const engine::SceneObject* o = engine::Find(popup);
        return o && o->ActiveInHierarchy() && vta::qa::IsSeen(*o);
      }, 5);
      !r)
    return r;
  road.Seconds(0.5f);
  if (road.ShownText(popup + "/Message").empty()) return ::testing::AssertionFailure() << popup << " shows no message";
  return road.CheckScreen();
}

// Out to the room by the close button and the quit question, and in again by the shelf.
::testing::AssertionResult OutAndInAgain(Road& road) {
  if (auto r = road.Tap("MenuUI/ExitButton"); !r) return r;
  if (auto r = ShowsItsMessage(road, "MenuUI/QuitPopup"); !r) return r;
  if (auto r = road.Tap("MenuUI/QuitPopup/Confirm"); !r) return r;
  if (auto r = road.UntilScene("PlayRoomScene", 20); !r) return r;
  road.Seconds(2);
  for (int i = 0; i < 3 && road.ActiveSceneName() == "PlayRoomScene"; ++i) {
    if (const auto at = road.Centre(kSafariShelf))
      if (auto r = road.TapAt(*at); !r) return r;
    road.Seconds(1.5f);
  }
  return ::testing::AssertionSuccess();
}

// The paths of the active objects named `name` in the scene tree, as a child's eye finds them on the screen.
std::vector<std::string> PathsOf(Road& road, const std::string& name) {
  std::vector<std::string> found, stack;
  std::istringstream tree(road.SceneTree());
  for (std::string line; std::getline(tree, line);) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || line.compare(indent, 6, "scene ") == 0) continue;
    const size_t depth = indent / 2 - 1;
    const std::string object = line.substr(indent, line.find(" [", indent) - indent);
    stack.resize(depth);
    stack.push_back(object);
    if (object == name && line.find("[active]") != std::string::npos) {
      std::string path;
      for (const std::string& part : stack) path += (path.empty() ? "" : "/") + part;
      found.push_back(path);
    }
  }
  return found;
}

// The screen centres of the active UI objects named `name`, from the top of the screen down.
std::vector<engine::Vector2> CentresOf(Road& road, const std::string& name) {
  std::vector<engine::Vector2> found;
  std::istringstream tree(road.SceneTree());
  for (std::string line; std::getline(tree, line);) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || line.compare(indent, name.size() + 10, name + " [active] ") != 0) continue;
    const size_t rect = line.find("rect=(");
    if (rect == std::string::npos) continue;
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str() + rect, "rect=(%f,%f %fx%f)", &x, &y, &w, &h) == 4) found.push_back({x + w / 2, y + h / 2});
  }
  std::sort(found.begin(), found.end(), [](engine::Vector2 a, engine::Vector2 b) { return a.y > b.y; });
  return found;
}

// An animal of `species` brought to the middle of the view by dragging it, a drag at a time; when the only
// ones are behind the view, the child looks round. `aimed` names the animal in the middle.
::testing::AssertionResult AimAt(Road& road, const std::string& species, std::string& aimed) {
  const engine::Vector2 middle{960, 540};
  // The target comes after a few tiles of the drive: the child waits for it, then drags.
  for (int step = 0, waits = 0; step < 40 && waits < 120;) {
    std::optional<engine::Vector2> best;
    const std::vector<std::string> animals = PathsOf(road, species);
    for (const std::string& path : animals) {
      const auto at = road.Centre(path);
      if (at && (!best || (*at - middle).Magnitude() < (*best - middle).Magnitude())) best = at, aimed = path;
    }
    if (!best && animals.empty()) {
      road.Seconds(0.5f);
      ++waits;
      continue;
    }
    ++step;
    engine::Vector2 off = best ? *best - middle : engine::Vector2{-1200, 0};
    if (off.Magnitude() < 120) return ::testing::AssertionSuccess();
    // Half the way at a time (the view turns faster than the finger moves over it), within the screen.
    off = off * 0.5f;
    off.x = std::clamp(off.x, -800.0f, 800.0f);
    off.y = std::clamp(off.y, -400.0f, 400.0f);
    if (auto r = road.Drag(middle, middle - off, 6); !r) return r;
    road.Frames(2);
  }
  return ::testing::AssertionFailure() << "no " << species << " came into the middle of the view (kept: "
                                       << road.KeepEvidence("aim") << ")";
}

// What the child looks for in the grass: the tawny cats and the yellow giraffe, the grey giants.
enum class Coat { Warm, Grey };
Coat CoatOf(const std::string& species) {
  return species == "Elephant" || species == "Rhino" ? Coat::Grey : Coat::Warm;
}

bool LooksLike(const engine::Color& c, Coat coat) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  // By hue alone: the side turned from the light is darker, not another colour.
  if (coat == Coat::Grey) return high > 0.1f && high - low < 0.1f * high;
  return high > 0.1f && c.r > c.g && c.g > c.b && c.r - c.b > 0.3f * c.r;
}

// The colour the frame shows at the middle of `path` as the child sees it.
std::optional<engine::Color> ColourAt(Road& road, const std::string& path) {
  const auto at = road.Centre(path);
  const auto frame = road.Picture();
  if (!at || !frame) return std::nullopt;
  return frame->GetPixel(std::clamp(static_cast<int>(at->x), 0, frame->Width() - 1),
                         std::clamp(static_cast<int>(at->y), 0, frame->Height() - 1));
}

bool Dark(const engine::Color& c) { return std::max({c.r, c.g, c.b}) < 0.3f; }

// Whether the frame shows an animal of `species` where the camera sees `path` (its middle, or a little
// round it, since a mane or a spot may lie just there) rather than the grass or the sky behind it.
::testing::AssertionResult DrawnThere(Road& road, const std::string& path, const std::string& species) {
  const auto at = road.Centre(path);
  const auto frame = road.Picture();
  if (!at || !frame) return ::testing::AssertionFailure() << path << " is not in view";
  std::ostringstream seen;
  for (const engine::Vector2 off : {engine::Vector2{0, 0}, {0, 5}, {0, -5}, {5, 0}, {-5, 0}}) {
    const int x = std::clamp(static_cast<int>(at->x + off.x), 0, frame->Width() - 1);
    const int y = std::clamp(static_cast<int>(at->y + off.y), 0, frame->Height() - 1);
    const engine::Color c = frame->GetPixel(x, y);
    if (LooksLike(c, CoatOf(species))) return ::testing::AssertionSuccess();
    seen << " (" << c.r << "," << c.g << "," << c.b << ")";
  }
  return ::testing::AssertionFailure() << "no " << species << " is drawn where " << path << " stands; the frame shows"
                                       << seen.str();
}

// The round's objective read off its card, the target brought to the middle of the view by dragging and
// photographed (the camera button comes when an animal is near enough in view; the child tries again, the
// drive going on, while the photo is turned down), up to the question whether to keep the photo.
// What a child reads in the drive: the species names (with the animals' object names) and the balloon's
// words for a good photo and for an animal looking away.
struct DriveWords {
  const char* language;
  std::vector<std::pair<std::string, std::string>> species;  // shown name -> object name
  std::string greatPhoto, lookingAway;
};
const DriveWords& WordsIn(const std::string& language) {
  static const std::vector<DriveWords> words = {
      {"en",
       {{"lion", "Lion"}, {"elephant", "Elephant"}, {"giraffe", "Giraffe"}, {"rhino", "Rhino"}, {"meerkat", "Meerkat"}},
       "Great photo!",
       "looking away"},
      {"he",
       {{"אריה", "Lion"}, {"פיל", "Elephant"}, {"ג'ירפה", "Giraffe"}, {"קרנף", "Rhino"}, {"סוריקטה", "Meerkat"}},
       "תמונה נהדרת!",
       "לא מסתכל למצלמה"},
  };
  for (const DriveWords& w : words)
    if (language == w.language) return w;
  return words.front();
}

::testing::AssertionResult TakeAGoodPhoto(Road& road, const std::string& language = "en") {
  const DriveWords& words = WordsIn(language);
  if (auto r = road.UntilActive("GameUI/AnimalCards/ObjectiveCard/Name", 10); !r) return r;
  const std::string shown = road.ShownText("GameUI/AnimalCards/ObjectiveCard/Name");
  std::string target;
  for (const auto& [name, object] : words.species)
    if (name == shown) target = object;
  if (target.empty()) return ::testing::AssertionFailure() << "the objective card names no species: \"" << shown << "\"";
  road.Seconds(5);
  if (auto r = road.CheckScreen(); !r) return r;
  std::string reason;
  ::testing::AssertionResult unseen = ::testing::AssertionSuccess();
  for (int look = 0; look < 90 && reason != words.greatPhoto; ++look) {
    std::string aimed;
    if (auto r = AimAt(road, target, aimed); !r) return r << " (look " << look << ")";
    if (!road.IsActive("GameUI/CameraButton")) {
      road.Seconds(0.5f);
      continue;
    }
    // The child sees what it aims at through the viewfinder before taking the photo: an animal whose
    // middle a rise of the ground hides as the drive goes on is waited for, not photographed.
    if (auto r = DrawnThere(road, aimed, target); !r) {
      unseen = r;
      road.Seconds(0.5f);
      continue;
    }
    if (auto r = road.Tap("GameUI/CameraButton"); !r) return r;
    // The shutter, then the balloon with this photo's reason: no earlier photo's words before it.
    if (const std::string early = road.ShownText("GameUI/FeedbackPanel/Reason"); !early.empty())
      return ::testing::AssertionFailure() << "the balloon says \"" << early << "\" before the photo's verdict";
    (void)road.Until("the photo's reason", [&] { return !road.ShownText("GameUI/FeedbackPanel/Reason").empty(); }, 3);
    reason = road.ShownText("GameUI/FeedbackPanel/Reason");
    // An animal that shows the camera its side or its face is not "looking away".
    if (reason.find(words.lookingAway) != std::string::npos) {
      const engine::SceneObject* animal = engine::Find(aimed);
      const auto* judged = animal ? animal->GetComponent<Tessant::PellowMiniSafari::Animal>() : nullptr;
      if (judged && judged->GetAngle() <= 100)
        return ::testing::AssertionFailure() << "the " << target << " turned " << judged->GetAngle()
                                             << " degrees from the camera is refused: " << reason << " (kept: "
                                             << road.KeepEvidence("side-on-refused") << ")";
    }
    if (reason != words.greatPhoto) road.Seconds(3);
  }
  if (reason.empty() && !unseen) return unseen << " (kept: " << road.KeepEvidence("unseen-animal") << ")";
  if (reason != words.greatPhoto) return ::testing::AssertionFailure() << "no good photo of the " << target << ": " << reason;
  if (auto r = road.CheckScreen(); !r) return r;
  return ShowsItsMessage(road, "GameUI/SavePhotoPopup");
}

// A good photo, kept in the pictures, which the popup after it says.
::testing::AssertionResult PhotographTheTarget(Road& road, const std::string& language = "en") {
  if (auto r = TakeAGoodPhoto(road, language); !r) return r;
  if (auto r = road.Tap("GameUI/SavePhotoPopup/Confirm", 6); !r) return r;
  return ShowsItsMessage(road, "GameUI/SavedPhotoPopup");
}

// The photographed species' facts, each read and passed by the next button.
::testing::AssertionResult ReadTheFacts(Road& road) {
  if (auto r = road.UntilScene("PellowMiniSafariEduContent", 10); !r) return r;
  road.Seconds(2);
  if (road.ShownText("EduContentUI/Baloon/Text").empty()) return ::testing::AssertionFailure() << "a fact without words";
  if (auto r = road.CheckScreen(); !r) return r;
  for (int fact = 0; fact < 8 && road.ActiveSceneName() == "PellowMiniSafariEduContent"; ++fact) {
    if (auto r = road.Tap("EduContentUI/NextButton", 6); !r) return r;
    road.Seconds(1.5f);
  }
  return ::testing::AssertionSuccess();
}

// The shown content and whether a move between scenes is under way, as the navigation keeps them.
::testing::AssertionResult Showing(vta::ContentType type) {
  const vta::AppNavigationStore& navigation = vta::AppNavigationStore::Instance();
  if (!navigation.ActiveContent || navigation.ActiveContent->ContentType != type)
    return ::testing::AssertionFailure() << "another content is the active one";
  if (navigation.IsTransitioning) return ::testing::AssertionFailure() << "a move is still under way";
  return ::testing::AssertionSuccess();
}

// The safari's first scene asks for its menu at once, while the move into the safari still runs under the
// curtain: the menu comes once the move has ended, and stays, the safari the active content. Left by its
// close button, the room comes and stays, the room the active content.
TEST_F(SafariRoad, ItsFirstSceneAsksForItsMenuWhileItOpensAndTheMenuComes) {
  Road& road = Start();
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kSafariShelf, "PellowMiniSafariScene"));
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariMenu", 20));
  ASSERT_TRUE(road.UntilGone(vta::test::steps::kCurtain, 10));
  ASSERT_TRUE(road.UntilActive("MenuUI/ExitButton", 10));
  road.Seconds(2);
  EXPECT_EQ(road.ActiveSceneName(), "PellowMiniSafariMenu");
  EXPECT_TRUE(Showing(vta::ContentType::PellowMiniSafari));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("MenuUI/ExitButton"));
  ASSERT_TRUE(road.Tap("MenuUI/QuitPopup/Confirm", 5));
  ASSERT_TRUE(vta::test::steps::UntilTheRoom(road));
  road.Seconds(3);
  EXPECT_EQ(road.ActiveSceneName(), "PlayRoomScene");
  EXPECT_TRUE(Showing(vta::ContentType::PlayRoom));
}

TEST_F(SafariRoad, FromTheRoomThroughEveryDriveAndTheQuizAndWhatWasWonIsKept) {
  // The device lets the safari keep photos in its gallery.
  vta::test::RoadOptions options;
  options.settings = {{"permissions.granted", "android.permission.WRITE_EXTERNAL_STORAGE"}};
  Road& road = Start(options);
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kSafariShelf, "PellowMiniSafariMenu"));
  ASSERT_TRUE(AtTheMenu(road));

  // The encyclopedia: the board of the first species (a silhouette until it is photographed) and its facts.
  ASSERT_TRUE(road.Tap("MenuUI/MainPopup/GalleryButton"));
  road.Seconds(1);
  EXPECT_TRUE(road.IsActive("MenuUI/GalleryUI/GalleryBoard/AnimalImage"));
  EXPECT_TRUE(road.IsActive(kBoard + "Icons/Lion-Icon/Lock"));
  EXPECT_TRUE(road.IsActive(kBoard + "Facts/Lion-Fact-0/Lock"));
  EXPECT_SCREEN_OK(road);
  // The lion's picture as a dark silhouette, and its icon too.
  const auto silhouette = ColourAt(road, kBoard + "AnimalImage");
  EXPECT_TRUE(silhouette && Dark(*silhouette));
  const auto lockedIcon = ColourAt(road, kBoard + "Icons/Lion-Icon/Icon");
  EXPECT_TRUE(lockedIcon && Dark(*lockedIcon)) << "a species not photographed shows its silhouette";
  {
    const auto frame = road.Picture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(vta::test::frame::PictureShown(road, *frame, kBoard + "AnimalImage", "the lion's silhouette"));
    EXPECT_TRUE(vta::test::frame::PictureShown(road, *frame, kBoard + "Icons/Lion-Icon/Icon", "the lion's locked icon"));
  }
  // A locked fact says how to hear it.
  ASSERT_TRUE(road.Tap(kBoard + "Facts/Lion-Fact-0/Button"));
  EXPECT_TRUE(ShowsItsMessage(road, "MenuUI/GalleryUI/LockedFactPopup"));
  ASSERT_TRUE(road.Until("the locked fact's message goes by itself", [&] {
    const engine::SceneObject* popup = engine::Find("MenuUI/GalleryUI/LockedFactPopup");
    return !popup || !vta::qa::IsSeen(*popup);
  }, 5));
  // One close button shows, the encyclopedia's, and the back key closes the encyclopedia, not the safari.
  EXPECT_FALSE(road.IsActive("MenuUI/ExitButton")) << "the menu's close button shows over the encyclopedia";
  ASSERT_TRUE(road.Key("Escape"));
  road.Seconds(1);
  EXPECT_EQ(road.ActiveSceneName(), "PellowMiniSafariMenu");
  EXPECT_FALSE(road.IsActive("MenuUI/QuitPopup")) << "the back key asked to leave before closing the encyclopedia";
  EXPECT_TRUE(road.IsActive("MenuUI/ExitButton"));
  const engine::SceneObject* galleryExit = engine::Find("MenuUI/GalleryUI/GalleryExit");
  EXPECT_FALSE(galleryExit && vta::qa::IsSeen(*galleryExit)) << "the back key left the encyclopedia open";

  // Out to the room by the close button and the quit question, and in again: the safari opens at its menu.
  ASSERT_TRUE(OutAndInAgain(road));
  ASSERT_TRUE(AtTheMenu(road));

  // A drive: its intro popup, then the intro drive.
  ASSERT_TRUE(road.Tap("MenuUI/MainPopup/Play3DButton"));
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariGame", 20));
  road.Seconds(2);
  EXPECT_TRUE(ShowsItsMessage(road, "GameUI/IntroPopup"));
  ASSERT_TRUE(road.Tap("GameUI/IntroPopup/Confirm"));
  road.Seconds(3);
  EXPECT_SCREEN_OK(road);

  // The intro drive skipped, the first drive's tutorial closed, the round's objective shown.
  ASSERT_TRUE(road.Tap("GameUI/SkipButton"));
  EXPECT_TRUE(ShowsItsMessage(road, "GameUI/TutorialPopup"));
  ASSERT_TRUE(road.Tap("GameUI/TutorialPopup/Close", 60));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(PhotographTheTarget(road));

  // The facts of each photographed species, and the next drives of the round of levels, until the quiz.
  for (int drive = 2; drive <= 6 && road.ActiveSceneName() != "PellowMiniSafariQuiz"; ++drive) {
    ASSERT_TRUE(ReadTheFacts(road)) << "after drive " << drive - 1;
    ASSERT_TRUE(road.Until("the next drive or the quiz", [&] {
      return road.ActiveSceneName() == "PellowMiniSafariGame" || road.ActiveSceneName() == "PellowMiniSafariQuiz";
    }));
    if (road.ActiveSceneName() == "PellowMiniSafariQuiz") break;
    road.Seconds(1);
    EXPECT_SCREEN_OK(road);
    if (drive == 2) {
      // The back button is there as the drive opens, with its objective, and asks before ending the
      // drive; the child stays.
      ASSERT_TRUE(road.Tap("GameUI/BackButton", 0.5f));
      EXPECT_TRUE(ShowsItsMessage(road, "GameUI/QuitPopup"));
      ASSERT_TRUE(road.Tap("GameUI/QuitPopup/Close"));
    }
    ASSERT_TRUE(PhotographTheTarget(road)) << "drive " << drive;
  }
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariQuiz", 10));
  EXPECT_TRUE(ShowsItsMessage(road, "QuizUI/IntroPopup"));

  // The quiz: each question's answers tried from the top until the right one moves on, to the
  // congratulations.
  ASSERT_TRUE(road.Tap("QuizUI/IntroPopup/Confirm"));
  ASSERT_TRUE(road.UntilActive("QuizUI/QuizBoard/Answers/Answer", 5));
  road.Seconds(1.5f);
  EXPECT_SCREEN_OK(road);
  for (int question = 0; question < 12 && road.ActiveSceneName() == "PellowMiniSafariQuiz"; ++question) {
    const std::string asked = road.ShownText("QuizUI/QuizBoard/Question");
    ASSERT_FALSE(asked.empty()) << "question " << question;
    const std::vector<engine::Vector2> answers = CentresOf(road, "Answer");
    ASSERT_FALSE(answers.empty()) << asked;
    for (const engine::Vector2& answer : answers) {
      ASSERT_TRUE(road.TapAt(answer));
      road.Seconds(1.5f);
      if (road.ActiveSceneName() != "PellowMiniSafariQuiz" || road.ShownText("QuizUI/QuizBoard/Question") != asked) break;
    }
    road.Seconds(1.5f);
  }
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariCongratulations", 10));
  road.Seconds(1.5f);
  EXPECT_SCREEN_OK(road);
  EXPECT_FALSE(road.ShownText("CongratulationsUI/Title").empty()) << "the congratulations say well done";
  ASSERT_TRUE(road.Tap("CongratulationsUI/NextButton", 6));

  // Back at the menu, the encyclopedia shows each photographed animal and the facts heard; and so it does
  // after going out to the room and in again.
  const std::string lionFact = kBoard + "Facts/Lion-Fact-0/Text";
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(AtTheMenu(road)) << "visit " << visit;
    ASSERT_TRUE(road.Tap("MenuUI/MainPopup/GalleryButton"));
    road.Seconds(1);
    for (const char* species : {"Lion", "Elephant", "Giraffe", "Rhino", "Meerkat"}) {
      EXPECT_TRUE(road.IsActive(kBoard + "Icons/" + species + "-Icon/Icon")) << species;
      EXPECT_FALSE(road.IsActive(kBoard + "Icons/" + species + "-Icon/Lock")) << species << ", visit " << visit;
    }
    EXPECT_EQ(road.ShownText(lionFact), "Lions live in families called prides.") << "visit " << visit;
    // The photographed lion's picture and icon in its colours, and every species' icon its own picture.
    for (const std::string& picture : {kBoard + "AnimalImage", kBoard + "Icons/Lion-Icon/Icon"}) {
      const auto colour = ColourAt(road, picture);
      EXPECT_TRUE(colour && LooksLike(*colour, Coat::Warm)) << picture << ", visit " << visit;
    }
    const auto frame = road.Picture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(vta::test::frame::PictureShown(road, *frame, kBoard + "AnimalImage", "the lion's picture"));
    for (const char* species : {"Lion", "Elephant", "Giraffe", "Rhino", "Meerkat"})
      EXPECT_TRUE(vta::test::frame::PictureShown(road, *frame, kBoard + "Icons/" + species + "-Icon/Icon",
                                                 std::string(species) + "'s icon"));
    EXPECT_TRUE(road.IsActive(kBoard + "Facts/Lion-Fact-1/Lock")) << "a fact not heard yet stays locked";
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.Tap("MenuUI/GalleryUI/GalleryExit"));
    road.Seconds(1);
    if (visit == 0) {
      ASSERT_TRUE(OutAndInAgain(road));
    }
  }
}

// A first start to the first drive's objective: the safari from the room's shelf, its 3D game, the intro
// popup confirmed, the intro drive skipped and the first drive's tutorial closed.
::testing::AssertionResult ToTheFirstDrive(Road& road) {
  if (auto r = vta::test::studio::OpenFromTheRoom(road, kSafariShelf, "PellowMiniSafariMenu"); !r) return r;
  if (auto r = AtTheMenu(road); !r) return r;
  if (auto r = road.Tap("MenuUI/MainPopup/Play3DButton"); !r) return r;
  if (auto r = road.Tap("GameUI/IntroPopup/Confirm", 20); !r) return r;
  if (auto r = road.Tap("GameUI/SkipButton"); !r) return r;
  return road.Tap("GameUI/TutorialPopup/Close", 60);
}

// The pictures written in the data folder (`photosOnly`: the safari's own, in the child's photo folder;
// else also the device gallery's copies).
std::vector<std::string> PicturesWritten(Road& road, bool photosOnly) {
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(road.Folders().data))
    if (entry.path().extension() == ".png" && (!photosOnly || entry.path().parent_path().filename() == "Screens"))
      pictures.push_back(entry.path().string());
  return pictures;
}

// A device that keeps its pictures to itself: the photo is won, the child asks to keep it, the safari says
// why it cannot and writes nothing, and the facts follow when the child goes on without it.
TEST_F(SafariRoad, APhotoTheDeviceWillNotKeepIsExplainedAndNothingIsWritten) {
  Road& road = Start();
  ASSERT_TRUE(ToTheFirstDrive(road));
  ASSERT_TRUE(TakeAGoodPhoto(road));
  ASSERT_TRUE(road.Tap("GameUI/SavePhotoPopup/Confirm", 6));
  ASSERT_TRUE(ShowsItsMessage(road, "GameUI/StoragePermissionPopup"));
  ASSERT_TRUE(road.Tap("GameUI/StoragePermissionPopup/Confirm"));
  // The question stays for another choice; the child goes on without the photo.
  ASSERT_TRUE(road.Tap("GameUI/SavePhotoPopup/Close", 6));
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariEduContent", 10));
  const std::vector<std::string> pictures = PicturesWritten(road, false);
  EXPECT_TRUE(pictures.empty()) << pictures.front();
}

class SafariInTwoLanguages : public vta::test::RoadTest, public ::testing::WithParamInterface<const char*> {};

// A photographed animal, and its photo, are kept when the app is closed at once and opened again: the
// encyclopedia shows the species in its colours, and the photo is in the pictures.
TEST_P(SafariInTwoLanguages, WhatWasPhotographedIsKeptAtARestart) {
  vta::test::RoadOptions options;
  options.language = GetParam();
  options.settings = {{"permissions.granted", "android.permission.WRITE_EXTERNAL_STORAGE"}};
  Road& road = Start(options);
  ASSERT_TRUE(ToTheFirstDrive(road));
  ASSERT_TRUE(PhotographTheTarget(road, GetParam()));
  const std::vector<std::string> photos = PicturesWritten(road, true);
  ASSERT_EQ(photos.size(), 1u) << ::testing::PrintToString(photos);

  // Closed while the drive still shows, and opened again.
  Road& again = Restart(options);
  ASSERT_TRUE(vta::test::steps::UntilTheMenu(again));
  ASSERT_TRUE(again.Tap(vta::test::steps::kMenu + "PlayRoomButton"));
  ASSERT_TRUE(vta::test::steps::OpenFromThePlayRoom(again, kSafariShelf, "PellowMiniSafariMenu", false));
  ASSERT_TRUE(AtTheMenu(again));
  ASSERT_TRUE(again.Tap("MenuUI/MainPopup/GalleryButton"));
  again.Seconds(1);
  EXPECT_FALSE(again.IsActive(kBoard + "Icons/Lion-Icon/Lock")) << "the photographed lion is locked again";
  for (const std::string& picture : {kBoard + "AnimalImage", kBoard + "Icons/Lion-Icon/Icon"}) {
    const auto colour = ColourAt(again, picture);
    EXPECT_TRUE(colour && LooksLike(*colour, Coat::Warm)) << picture << " shows the lion's silhouette";
  }
  EXPECT_TRUE(again.IsActive(kBoard + "Icons/Elephant-Icon/Lock")) << "a species not photographed stays locked";
  EXPECT_SCREEN_OK(again);
  // The photo is still there, as it was written: a picture of the drive, not a blank.
  EXPECT_EQ(PicturesWritten(again, true), photos);
  const auto bytes = engine::Files::ReadBytes(photos.front());
  ASSERT_TRUE(bytes) << photos.front();
  engine::Texture2D photo(2, 2);
  ASSERT_TRUE(photo.LoadImage(*bytes)) << photos.front();
  EXPECT_GT(photo.Width(), 100);
  EXPECT_TRUE(vta::test::frame::NotFlat(again, photo, {0, 0, photo.Width(), photo.Height()}, "the kept photo", 0.8));
}

// The safari's printed card: held to the hub's scanner it opens the safari, and held to the camera gate of
// the safari's camera game it opens that game. The gate shows what the camera sees, at its aspect ratio.
class SafariCardRoad : public SafariInTwoLanguages {
 protected:
  // What the camera sees from now on (a picture bottom row first, as a texture holds it).
  static void CameraSees(const engine::Texture2D& picture) {
    engine::ImageCodec::Image image;
    image.width = picture.Width();
    image.height = picture.Height();
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const engine::Color32 c = picture.GetPixel32(x, image.height - 1 - y);
        uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
    engine::DeviceCamera::PushTestFrame(image);
  }
  static void CameraSeesTheCard() {
    // The card on a grey table, as the camera sees it held out in front of it.
    static const engine::Texture2D card = [] {
      engine::Texture2D picture(640, 480);
      picture.SetPixels32(std::vector<engine::Color32>(640 * 480, engine::Color32(150, 150, 145, 255)));
      const std::vector<engine::Color32> code = vta::QRBarcodeWriter(300, 300).Write("http://qr.corvanta.biz/VTSAFARI");
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) picture.SetPixel32(170 + x, 90 + y, code[static_cast<size_t>(y) * 300 + static_cast<size_t>(x)]);
      return picture;
    }();
    CameraSees(card);
  }
};

TEST_P(SafariCardRoad, OnePrintedCardOpensTheSafariAndItsCameraGame) {
  vta::test::RoadOptions options;
  options.language = GetParam();
  options.cameraSource = "test";
  options.settings = {{"permissions.granted", "android.permission.CAMERA"}};
  Road& road = Start(options);
  CameraSeesTheCard();
  ASSERT_TRUE(vta::test::steps::FirstStartToTheMenu(road));
  ASSERT_TRUE(road.Tap(vta::test::steps::kMenu + "QRButton"));
  ASSERT_TRUE(road.UntilScene("CamServiceScene", 10));
  // The parents' word on the camera, the first time.
  ASSERT_TRUE(road.Until("the scanner or its warning", [&] {
    return road.IsActive("Templates/MessageBox/Root/Content/OkButton") || road.ActiveSceneName() != "CamServiceScene";
  }, 10));
  if (road.IsActive("Templates/MessageBox/Root/Content/OkButton")) {
    ASSERT_TRUE(road.Tap("Templates/MessageBox/Root/Content/OkButton"));
  }
  // The card held still before the scanner: each frame of the camera shows it.
  ASSERT_TRUE(road.Until("the card opens the safari", [&] {
    CameraSeesTheCard();
    return road.ActiveSceneName() == "PellowMiniSafariMenu";
  }, 30));

  // The card put away, the camera sees the table: the test card of known colours.
  CameraSees(*vta::test::frame::TestCard::Picture());
  ASSERT_TRUE(AtTheMenu(road));
  ASSERT_TRUE(road.Tap("MenuUI/MainPopup/PlayARButton"));
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariQR", 20));
  // The first time the gate says by itself what to show the camera.
  EXPECT_TRUE(ShowsItsMessage(road, "QRCodeUI/TutorialPopup"));
  ASSERT_TRUE(road.Tap("QRCodeUI/TutorialPopup/Close"));
  road.Seconds(1);
  // The gate shows the camera's picture over the whole screen at its own shape: the 320 x 240 picture's
  // width fills the 1920 pixels (6 to a picture pixel), its sun round in the middle, red on the left and
  // green on the right.
  using vta::test::frame::TestCard;
  const auto gate = road.Picture();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(vta::test::frame::DrawnRound(road, *gate, {960, 540}, TestCard::SunRadius(240) * 6, TestCard::Sun, "the camera's sun"));
  EXPECT_TRUE(vta::test::frame::DrawnHere(road, *gate, vta::test::frame::Around({300, 540}, 40), TestCard::Left, 0.9, "the picture's left"));
  EXPECT_TRUE(vta::test::frame::DrawnHere(road, *gate, vta::test::frame::Around({1620, 540}, 40), TestCard::Right, 0.9, "the picture's right"));
  EXPECT_SCREEN_OK(road);
  // Its help button says it again.
  ASSERT_TRUE(road.Tap("QRCodeUI/HelpButton"));
  EXPECT_TRUE(ShowsItsMessage(road, "QRCodeUI/TutorialPopup"));
  ASSERT_TRUE(road.Tap("QRCodeUI/TutorialPopup/Close"));

  // The same card held to the gate opens the camera game, after the stars it pays.
  CameraSeesTheCard();
  ASSERT_TRUE(road.UntilActive("QRCodeUI/StarPointsPanel/Stars", 10));
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariGame", 20));
  // The camera game drives over the camera's picture: with the card put away the test card shows behind
  // the drive across the whole screen, red on the left and green on the right (their hues through the
  // intro's dark scrim).
  CameraSees(*TestCard::Picture());
  ASSERT_TRUE(road.UntilActive("GameUI/IntroPopup", 10));
  ASSERT_TRUE(road.Until("the drive's fade from black is over", [] {
    const engine::SceneObject* fade = engine::Find("GameUI/FadePanel");
    const auto* image = fade ? fade->GetComponent<engine::Image>() : nullptr;
    return image && !image->Enabled();
  }, 10));
  const auto drive = road.Picture();
  ASSERT_TRUE(drive);
  EXPECT_TRUE(vta::test::frame::DrawnInHue(road, *drive, vta::test::frame::Around({150, 540}, 40), TestCard::Left, 0.9,
                                           "the camera picture's left behind the drive", 0.2));
  EXPECT_TRUE(vta::test::frame::DrawnInHue(road, *drive, vta::test::frame::Around({1770, 540}, 40), TestCard::Right, 0.9,
                                           "the camera picture's right behind the drive", 0.2));
}

INSTANTIATE_TEST_SUITE_P(Languages, SafariInTwoLanguages, ::testing::Values("en", "he"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Languages, SafariCardRoad, ::testing::Values("en", "he"),
                         [](const auto& info) { return std::string(info.param); });

// The safari speaks the child's language: in each language of the app other than English, the menu's
// buttons, the quit question and the word on a camera the device keeps to itself are in that language's
// words and script, and pass the screen check.
struct Speech {
  const char* language;
  const char* play;     // the Play button's label
  bool (*inScript)(char32_t);
};
VTA_CASE_PRINTS_AS(Speech, language)

bool Latin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c < 0x250); }
bool Hebrew(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }
bool Arabic(char32_t c) { return c >= 0x0621 && c <= 0x064A; }

// Whether the UTF-8 text has a letter of the script.
bool HasLetterOf(const std::string& text, bool (*inScript)(char32_t)) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (inScript(c)) return true;
    i += length;
  }
  return false;
}

class SafariInALanguage : public vta::test::RoadTest, public ::testing::WithParamInterface<Speech> {};

TEST_P(SafariInALanguage, MenuAndItsQuestionsAreInTheChildsLanguage) {
  const Speech speech = GetParam();
  vta::test::RoadOptions options;
  options.language = speech.language;
  Road& road = Start(options);
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kSafariShelf, "PellowMiniSafariMenu"));
  ASSERT_TRUE(AtTheMenu(road));
  EXPECT_EQ(road.ShownText("MenuUI/MainPopup/Play3DButton/Face/Text"), speech.play);
  ASSERT_TRUE(road.Tap("MenuUI/ExitButton"));
  ASSERT_TRUE(ShowsItsMessage(road, "MenuUI/QuitPopup"));
  const std::string question = road.ShownText("MenuUI/QuitPopup/Message");
  EXPECT_NE(question, "Do you want to leave the safari?");
  EXPECT_TRUE(HasLetterOf(question, speech.inScript)) << question;
  // Staying; then the camera game on a device that does not let the app use its camera says why not.
  ASSERT_TRUE(road.Tap("MenuUI/QuitPopup/Close"));
  road.Seconds(1);
  ASSERT_TRUE(road.Tap("MenuUI/MainPopup/PlayARButton"));
  ASSERT_TRUE(ShowsItsMessage(road, "MenuUI/CameraPermissionPopup"));
  EXPECT_TRUE(HasLetterOf(road.ShownText("MenuUI/CameraPermissionPopup/Message"), speech.inScript));
}

INSTANTIATE_TEST_SUITE_P(AppLanguages, SafariInALanguage,
                         ::testing::Values(Speech{"es", "Jugar", Latin}, Speech{"he", "לשחק", Hebrew},
                                           Speech{"ar", "العب", Arabic}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace

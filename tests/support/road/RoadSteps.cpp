/*
 * Walks the app through the longer stretches that road tests share: first start to menu, play room
 * to activity, parent gate and quiz, plus a check of the avatar figure. The steps are built from
 * one another and from the road's own waits and taps, and each returns the first failing result at
 * once, so the caller sees the reason of the inner step that broke. Nothing is remembered between
 * calls: objects are looked up again by path, so a step relies on the app already being on the
 * screen it starts from.
 */
#include "tests/support/road/RoadSteps.h"

#include <cmath>
#include <optional>

#include "appbase/localization/VTLanguageManager.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "tests/support/road/FrameChecks.h"

namespace vta::test::steps {
namespace {

constexpr const char* kGate = "Templates/ParentGate/Root/Gate/";

// The digit a number word stands for in the shown language; -1 for none.
int DigitOf(const std::string& word) {
  // The position in the array is the digit, so the order must stay zero to nine.
  static const char* kKeys[] = {"PARENTAL_GATE_NUMBER_ZERO", "PARENTAL_GATE_NUMBER_ONE", "PARENTAL_GATE_NUMBER_TWO",
                                "PARENTAL_GATE_NUMBER_THREE", "PARENTAL_GATE_NUMBER_FOUR", "PARENTAL_GATE_NUMBER_FIVE",
                                "PARENTAL_GATE_NUMBER_SIX", "PARENTAL_GATE_NUMBER_SEVEN", "PARENTAL_GATE_NUMBER_EIGHT",
                                "PARENTAL_GATE_NUMBER_NINE"};
  // An empty word is turned away first, since it would match any key whose text is empty.
  if (!VTLanguageManager::HasInstance() || word.empty()) return -1;
  for (int digit = 0; digit < 10; ++digit)
    if (VTLanguageManager::Instance()->GetTextValue(kKeys[digit]) == word) return digit;
  return -1;
}

// Where the main camera shows the middle of a room object's mesh; nothing when it is not shown.
std::optional<engine::Vector3> OnScreen(const std::string& path) {
  // A missing object, mesh or main camera gives nothing. A point behind the camera still comes
  // back, so callers must check that z is positive.
  engine::SceneObject* object = engine::Find(path);
  auto* box = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  if (!box || !camera) return std::nullopt;
  return camera->WorldToScreenPoint(box->GetBounds().center);
}

}  // namespace

// The limit applies to each wait separately: with 20 seconds, the scene and then the curtain may
// take 40 together.
Road::Result UntilTheRoom(Road& road, float seconds) {
  if (auto room = road.UntilScene("PlayRoomScene", seconds); !room) return room;
  return road.UntilGone(kCurtain, seconds);
}

Road::Result BringIntoView(Road& road, const std::string& station) {
  constexpr int kTurns = 12;        // more than the room has stations
  constexpr float kNear = 40.0f;    // pixels from the middle
  const float middle = static_cast<float>(engine::Screen::Width()) / 2.0f;
  // Only the horizontal distance counts: on a screen 1280 wide, x must lie between 600 and 680,
  // with the station ahead of the camera.
  auto inFront = [&] {
    const auto p = OnScreen(station);
    return p && p->z > 0 && std::fabs(p->x - middle) < kNear;
  };
  if (!OnScreen(station)) return ::testing::AssertionFailure() << "the play room shows no " << station;
  for (int turn = 0; turn < kTurns && !inFront(); ++turn) {
    if (auto key = road.Key("LeftArrow"); !key) return key;
    // The camera glides to the next station: wait until it rests.
    std::optional<engine::Vector3> last = OnScreen(station);
    // At most 750 frames per key press. Running out is no failure here; the station's position
    // decides afterwards.
    for (int settle = 0; settle < 150; ++settle) {
      road.Frames(5);
      const std::optional<engine::Vector3> now = OnScreen(station);
      // Less than one unit of movement over five frames counts as resting; comparing single frames
      // could mistake a slow glide for a stop.
      if (!now || !last || engine::Vector3::Distance(*now, *last) < 1) break;
      last = now;
    }
  }
  // Tested once more because the loop ends after the twelfth turn without looking at where that
  // turn led.
  if (!inFront()) return ::testing::AssertionFailure() << "the arrow keys never brought " << station << " into view";
  return ::testing::AssertionSuccess();
}

// Does not wait or turn the camera, so the object must already be at rest in view, as
// BringIntoView leaves it.
Road::Result TapRoomObject(Road& road, const std::string& object) {
  const std::optional<engine::Vector3> at = OnScreen(object);
  if (!at || at->z <= 0) return ::testing::AssertionFailure() << "no " << object << " is shown";
  return road.TapAt({at->x, at->y});
}

// Without `firstStart` the app must already be in the play room or on its way there, since nothing
// here taps the menu.
Road::Result OpenFromThePlayRoom(Road& road, const std::string& station, const std::string& scene, bool firstStart) {
  if (firstStart) {
    if (auto tapped = road.Tap(kWarningButton, 20); !tapped) return tapped;
    if (auto tapped = road.Tap(kMenu + "PlayRoomButton", 60); !tapped) return tapped;
  }
  if (auto room = road.UntilScene("PlayRoomScene", 20); !room) return room;
  road.Seconds(1);
  if (auto focused = BringIntoView(road, station); !focused) return focused;
  if (auto tapped = TapRoomObject(road, station); !tapped) return tapped;
  return road.UntilScene(scene, 20);
}

// The parental button alone is not enough: it does not count while the warning or the intro's skip
// button is still active.
Road::Result UntilTheMenu(Road& road, float seconds) {
  return road.Until("the main menu shows", [&] {
    return road.IsActive(kMenu + "ParentalButton") && !road.IsActive(kWarningButton) && !road.IsActive(kIntroSkip);
  }, seconds);
}

Road::Result FirstStartToTheMenu(Road& road) {
  if (auto tapped = road.Tap(kWarningButton, 20); !tapped) return tapped;
  // Either outcome ends the wait, so a start that shows no intro passes too.
  if (auto next = road.Until("the intro or the menu", [&] {
        return road.IsActive(kIntroSkip) || road.IsActive(kMenu + "ParentalButton");
      }, 10);
      !next)
    return next;
  if (road.IsActive(kIntroSkip))
    if (auto skipped = road.Tap(kIntroSkip); !skipped) return skipped;
  return UntilTheMenu(road);
}

// Every kind other than "Pilot" gets the blue suit, a misspelt one included.
engine::Color32 AvatarSuit(const std::string& kind) {
  return kind == "Pilot" ? engine::Color32{140, 89, 46, 255} : engine::Color32{26, 89, 191, 255};
}

Road::Result AvatarFigureShown(Road& road, const std::string& container, const std::string& kind) {
  const frame::Region box = frame::Of(container);
  if (box.height == 0) return ::testing::AssertionFailure() << "no " << container;
  // Samples the middle of the container at 55% of its height. A box at (100, 200), 300 wide and
  // 420 high, gives the point (250, 431) and a size of 30.
  const frame::Region body = frame::Around(
      {static_cast<float>(box.x + box.width / 2), static_cast<float>(box.y) + static_cast<float>(box.height) * 0.55f},
      box.height / 14);
  // One picture serves both checks, so they judge the same frame.
  const std::shared_ptr<engine::Texture2D> picture = road.Picture();
  if (!picture) return ::testing::AssertionFailure() << "no picture";
  const std::string other = kind == "Pilot" ? "Scuba" : "Pilot";
  if (auto shown = frame::DrawnInHue(road, *picture, body, AvatarSuit(kind), 0.6, kind + "'s suit in " + container); !shown)
    return shown;
  return frame::NotDrawnInHue(road, *picture, body, AvatarSuit(other), 0.05, other + "'s suit in " + container);
}

// The button is looked up afresh on each try, so it may appear while the wait is running.
Road::Result UntilQuestionButton(Road& road, float seconds) {
  return road.Until("the question button takes a press", [] {
    engine::SceneObject* o = engine::Find("PlanetCanvas/QuestionButton");
    engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    return b && b->Interactable();
  }, seconds);
}

// On success `right` holds the index of the valid answer and the question is left open for the
// caller to answer.
Road::Result AskAQuestion(Road& road, int& right) {
  if (auto tapped = road.Tap("PlanetCanvas/QuestionButton"); !tapped) return tapped;
  auto* panel = engine::FindObjectOfType<Planet::QuestionRenderer>();
  if (!panel) return ::testing::AssertionFailure() << "no question panel";
  right = -1;
  return road.Until("the answers take a press", [&] {
    // The scan runs to the end, so with several valid answers the last one counts.
    for (size_t i = 0; i < panel->m_Answers.size(); ++i) {
      auto& a = panel->m_Answers[i];
      if (a && a->Object().ActiveInHierarchy() && a->Pressable() && a->CurrentAnswer() && a->CurrentAnswer()->IsValid)
        right = static_cast<int>(i);
    }
    return right >= 0;
  }, 30);
}

Road::Result AnswerAQuestion(Road& road) {
  int right = -1;
  if (auto asked = AskAQuestion(road, right); !asked) return asked;
  // The index doubles as the object's name: `right` of 2 taps "Answer2".
  return road.Tap("PlanetCanvas/QuestionPanel/Content/Answer" + std::to_string(right));
}

namespace {
// Looks once without waiting; a missing object or button counts as not interactable.
bool Interactable(const char* path) {
  engine::SceneObject* o = engine::Find(path);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  return button && button->IsActive() && button->IsInteractable();
}
}  // namespace

// Needs the welcome panel with its three pages still ahead. On success the last question stays
// unanswered behind the opened info.
Road::Result OpenTheQuizInfo(Road& road) {
  for (int page = 0; page < 3; ++page)
    if (auto tapped = road.Tap("PlanetCanvas/WelcomePanel/Root/Next"); !tapped) return tapped;
  // Asks up to four questions, answering the first three correctly to reach the next; the fourth
  // without info fails before it is answered.
  for (int stop = 0;; ++stop) {
    if (auto ready = UntilQuestionButton(road, 120); !ready) return ready;
    int right = -1;
    if (auto asked = AskAQuestion(road, right); !asked) return asked;
    if (Interactable("PlanetCanvas/Info/InfoButton")) break;
    if (stop == 3) return ::testing::AssertionFailure() << "no question with its info in " << stop + 1;
    if (auto tapped = road.Tap("PlanetCanvas/QuestionPanel/Content/Answer" + std::to_string(right)); !tapped)
      return tapped;
  }
  if (auto tapped = road.Tap("PlanetCanvas/Info/InfoButton"); !tapped) return tapped;
  return road.UntilActive("PlanetCanvas/Info/InfoPanel/Window/Card/CloseButton", 3);
}

// Each word is read just before its button is tapped: a word matching the key for seven taps
// "Button7". Word order matters, so the three go from Number0 to Number2.
Road::Result PassTheParentGate(Road& road) {
  const std::string buttons = std::string(kGate) + "Buttons/Button";
  if (auto open = road.UntilActive(buttons + "1"); !open) return open;
  road.Seconds(0.6f);  // the gate fades in before it takes taps
  for (int i = 0; i < 3; ++i) {
    const std::string word = road.ShownText(std::string(kGate) + "Numbers/Number" + std::to_string(i));
    const int digit = DigitOf(word);
    if (digit < 0) return ::testing::AssertionFailure() << "the gate's number word " << i << " (\"" << word << "\") names no digit";
    if (auto tapped = road.Tap(buttons + std::to_string(digit)); !tapped) return tapped;
  }
  // Button1 stands for the whole gate, both when waiting for it to open and here for it to close.
  return road.UntilGone(std::string(kGate) + "Buttons/Button1", 5);
}

}  // namespace vta::test::steps

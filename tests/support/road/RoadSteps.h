#pragma once
// Steps of the shell that many roads walk on their way to their own screens, done by input as a person
// does them (tests/support/road/Road.h).

#include <string>

#include "tests/support/road/Road.h"

namespace vta::test::steps {

// Paths of the shell every road meets.
inline constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
inline constexpr const char* kIntroSkip = "Canvas/IntroVideo/SkipButton";
inline const std::string kMenu = "Templates/VTMainMenu/Canvas/";
inline constexpr const char* kCurtain = "Templates/Transition Handler/DefaultTransition";

// A first start to the main menu: the parents' warning accepted, the intro skipped when it plays.
Road::Result FirstStartToTheMenu(Road& road);
// The main menu shown (its buttons there and the start's pictures gone), waiting at most `seconds`.
Road::Result UntilTheMenu(Road& road, float seconds = 20);
// The play room loaded and shown: its curtain lifted.
Road::Result UntilTheRoom(Road& road, float seconds = 20);
// The play room turned by its arrow key, the camera left to settle after each turn, until the room
// object at `station` stands in the middle of the screen.
Road::Result BringIntoView(Road& road, const std::string& station);
// A tap in the middle of a room object as the camera shows it (the room takes taps on its objects with
// its own ray, not through the UI's event system).
Road::Result TapRoomObject(Road& road, const std::string& object);
// To an activity through the play room: on a first start the parents' warning and the menu's play-room
// button first; then `station` brought into view and tapped, until `scene` is loaded.
Road::Result OpenFromThePlayRoom(Road& road, const std::string& station, const std::string& scene, bool firstStart);

// The avatar's figure standing in a screen rectangle of the menu or the room (it fills the height, feet at
// the bottom) is that avatar's, as the frame shows it: the middle of its body wears its suit (the pilot's
// brown, the diver's blue), not the other's. `kind` is "Pilot" or "Scuba".
Road::Result AvatarFigureShown(Road& road, const std::string& container, const std::string& kind);
// The suit an avatar's figure wears, its largest part ("Pilot" or "Scuba").
engine::Color32 AvatarSuit(const std::string& kind);

// The globe quiz's question button until it takes a press.
Road::Result UntilQuestionButton(Road& road, float seconds);
// The question asked by the question button, until its answers take a press: the right one's index.
Road::Result AskAQuestion(Road& road, int& right);
// The question asked and answered right by a tap on the right answer's button.
Road::Result AnswerAQuestion(Road& road);
// From the globe quiz's welcome panel to its info panel: the welcome pages turned, questions answered
// until one brings its info (not every question has one), the info button tapped, until the panel's close
// button is there.
Road::Result OpenTheQuizInfo(Road& road);

// The parent gate passed as a parent passes it: its three number words read off the screen (in the
// shown language) and their digits tapped. The gate must be open (an adult-only button tapped).
Road::Result PassTheParentGate(Road& road);

}  // namespace vta::test::steps

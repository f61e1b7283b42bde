/*
 * Walks the shell's opening screens and its parent gate by waiting and tapping through a Road.
 * Each step hands back the first failed result at once, so a test sees where the walk stopped and
 * no later tap is tried. The way from a first start ends in the same wait for the menu that tests
 * can call alone.
 */
#include "tests/support/RoadSteps.h"

#include "appbase/localization/VTLanguageManager.h"

namespace vta::test::steps {
namespace {

constexpr const char* kGate = "Templates/ParentGate/Root/Gate/";

// The digit a number word stands for in the shown language; -1 for none.
int DigitOf(const std::string& word) {
  // The place in this array is the digit, so the order must stay zero to nine.
  static const char* kKeys[] = {"PARENTAL_GATE_NUMBER_ZERO", "PARENTAL_GATE_NUMBER_ONE", "PARENTAL_GATE_NUMBER_TWO",
                                "PARENTAL_GATE_NUMBER_THREE", "PARENTAL_GATE_NUMBER_FOUR", "PARENTAL_GATE_NUMBER_FIVE",
                                "PARENTAL_GATE_NUMBER_SIX", "PARENTAL_GATE_NUMBER_SEVEN", "PARENTAL_GATE_NUMBER_EIGHT",
                                "PARENTAL_GATE_NUMBER_NINE"};
  if (!VTLanguageManager::HasInstance() || word.empty()) return -1;
  for (int digit = 0; digit < 10; ++digit)
    if (VTLanguageManager::Instance()->GetTextValue(kKeys[digit]) == word) return digit;
  return -1;
}

}  // namespace

Road::Result UntilTheMenu(Road& road, float seconds) {
  // The menu's button alone is not enough: the warning or the intro may still be active along with
  // it.
  return road.Until("the main menu shows", [&] {
    return road.IsActive(kMenu + "ParentalButton") && !road.IsActive(kWarningButton) && !road.IsActive(kIntroSkip);
  }, seconds);
}

Road::Result FirstStartToTheMenu(Road& road) {
  if (auto tapped = road.Tap(kWarningButton, 20); !tapped) return tapped;
  // The intro need not play, so either screen ends this wait, and the skip button is tapped only
  // if it is there.
  if (auto next = road.Until("the intro or the menu", [&] {
        return road.IsActive(kIntroSkip) || road.IsActive(kMenu + "ParentalButton");
      }, 10);
      !next)
    return next;
  if (road.IsActive(kIntroSkip))
    if (auto skipped = road.Tap(kIntroSkip); !skipped) return skipped;
  return UntilTheMenu(road);
}

Road::Result PassTheParentGate(Road& road) {
  const std::string buttons = std::string(kGate) + "Buttons/Button";
  if (auto open = road.UntilActive(buttons + "1"); !open) return open;
  road.Seconds(0.6f);  // the gate fades in before it takes taps
  for (int i = 0; i < 3; ++i) {
    const std::string word = road.ShownText(std::string(kGate) + "Numbers/Number" + std::to_string(i));
    const int digit = DigitOf(word);
    // Stops here rather than tap a button path built from -1. A word matching the text of
    // PARENTAL_GATE_NUMBER_THREE gives 3 and taps Buttons/Button3.
    if (digit < 0) return ::testing::AssertionFailure() << "the gate's number word " << i << " (\"" << word << "\") names no digit";
    if (auto tapped = road.Tap(buttons + std::to_string(digit)); !tapped) return tapped;
  }
  return road.UntilGone(std::string(kGate) + "Buttons/Button1", 5);
}

}  // namespace vta::test::steps

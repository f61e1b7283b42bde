/*
 * Exercises the host interface from a minimal module. Initialize makes sure a host is present and
 * keeps its context; the star, analytics and scene methods then call the host's function fields
 * directly, so Initialize has to run before them when no app is there.
 */
#include "devtools/SampleClass.h"

#include "devtools/VTInterfaceTester.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace Sample {

using VTExternal::VTExternalInterface;

void SampleClass::Initialize() {
  // An unset GetAppContext marks a run without the app. The substitute has to be installed here
  // because the next line calls that field.
  if (!VTExternalInterface::Instance().GetAppContext) vta::VTInterfaceTester::Instance().Initialize();
  AppContextData = VTExternalInterface::Instance().GetAppContext();
  ChildIdText = std::to_string(AppContextData.ChildID);
}

void SampleClass::SelectLanguage(const std::string&) {}

void SampleClass::UnlockSample(int stars) {
  VTExternalInterface::Instance().UseStars(stars, "Content - unlocked something");
  VTExternalInterface::Instance().TrackAnalyticsEvent("Content name", "Unlocked", "something", std::nullopt);
}

void SampleClass::AwardSample(int stars) {
  VTExternalInterface::Instance().AddStars(stars, "Content - did something");
  VTExternalInterface::Instance().TrackAnalyticsEvent("Content name", "Did something", "", std::nullopt);
}

void SampleClass::NavigateToScene(const std::string&) { StartCoroutine(Navigate()); }

engine::Routine SampleClass::Navigate() {
  VTExternalInterface::Instance().OpenScene("Content_TransitionScene", nullptr, false);
  co_yield engine::WaitForEndOfFrame{};
  VTExternalInterface::Instance().ClearMemory();
}

}  // namespace Sample

/*
 * Records completed hints: an action arriving from the story player's dispatcher selects one flag,
 * the flag is set, and observers are told to read the store again.
 */
#include "storygames/hints/OnBoardingStore.h"

#include <memory>

#include "storygames/hints/OnBoardingActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

Flux::IFluxDispatcher& OnBoardingStore::Dispatcher() { return StoryPlayerDispatcher::Instance(); }

void OnBoardingStore::OnDispatch(Flux::ActionPtr action) {
  // Stays null for an action that is no hint completion. Such an action changes nothing and sends
  // no event.
  bool* flag = nullptr;
  if (Flux::Is<ONBOARDING_JIGSAW_PIECE>(action))
    flag = &m_JigsawPuzzleOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_SLIDE_PIECE>(action))
    flag = &m_SlidePuzzleOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_BRUSH_SELECTED>(action))
    flag = &m_DrawingBrushOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_BRUSH_STROKE>(action))
    flag = &m_DrawingStrokeOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_ARKANOID_START>(action))
    flag = &m_ArkanoidOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_BUCKET_START>(action))
    flag = &m_BucketOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_MEMORY_SEL_FIRST>(action))
    flag = &m_MemoryFirstOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_MEMORY_SEL_SECOND>(action))
    flag = &m_MemorySecondOnBoardCompleted;
  else if (Flux::Is<ONBOARDING_WHAC_WHACKED>(action))
    flag = &m_WhacOnboardingCompleted;
  if (!flag) return;
  *flag = true;
  // Sent after the flag is written, because renderers such as BucketOnBoarding read the flag while
  // handling the event.
  EmitChanges(std::make_shared<OnBordingStateChanged>());
}

}  // namespace vta

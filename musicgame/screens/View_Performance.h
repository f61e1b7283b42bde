#pragma once
// The character's performance after a good play: fifteen seconds of the song on the character's stage,
// or less when skipped.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/flow/ScreenState.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class AudioSource;
}

namespace Tessant::Gnombles {

class ReskinnableStage;
class ReskinnableUnlockableGnomble;

class View_Performance : public StudioKit::Music::UIView {
 public:
  engine::Signal<> OnSkipSelected;

  engine::Ref<engine::AudioSource> audioTapButton, baseSpeaker, melodySpeaker;
  engine::Ref<ReskinnableStage> unlockedStage;
  engine::Ref<ReskinnableUnlockableGnomble> unlockedGnomble;

  void SelectSkip();
  void SetUnlockedStageEnabled(bool enabled);
  void SetUnlockedGnombleEnabled(bool enabled);
};

class State_Game_Performance : public ScreenState {
 public:
  static constexpr float PerformanceTime = 15.0f;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // The performance timer (the device back key is not handled).
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnSkip();

 protected:
  void ExtendExit() override;

 private:
  engine::Ref<View_Performance> viewPerformance;
  float songTime = PerformanceTime;
  float songTimer = 0.0f;
  bool skipped = false;
  engine::Connection m_skip;
};

}  // namespace Tessant::Gnombles

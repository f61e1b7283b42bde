#pragma once
// Opens the activity of a selected room object, turns a navigate-and-open request into a camera placement
// and a selection, and once after the first catalog load of the app run offers the app-rating or the
// reason-to-register prompt.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "playroom/PlayRoomContentInfo.h"
#include "playroom/PlayRoomObjectType.h"
#include "playroom/PlayRoomState.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace vta {

class DownloadRenderer;
class PlayRoomCameraNavigation;

class PlayRoomStore;

class PlayRoomMainRenderer : public Flux::FluxStoreRenderer<PlayRoomStore> {
 public:
  static constexpr int MinRtrSessions = 4;
  static constexpr int MinRateSessions = 2;

  engine::Ref<engine::AudioSource> _AudioSource;
  std::shared_ptr<engine::AudioClip> _OpenClip;
  engine::Ref<DownloadRenderer> _DownloadRenderer;
  engine::Ref<PlayRoomCameraNavigation> _CameraNavigation;

  void OpenContent(PlayRoomObjectType type);
  void OpenRemoteContent(const PlayRoomContentInfo& record);
  engine::Routine ShowExtraPanels();
  // Each prompt is offered once per app run: a true answer uses up its flag.
  bool CanOpenAppRater();
  bool CanOpenRTR();
  // Whether the prompts are due for this start count, answer and account (the flags aside).
  static bool RaterIsDue(int sessions, bool answeredBefore, const std::string& countryCode);
  static bool ReasonToRegisterIsDue(int sessions, bool guest);
  engine::Routine OpenAppRater();
  engine::Routine OpenReasonToRegister();
  // Seeds the random generator from the clock (year, hour, minute, second, day, millisecond).
  static void SetRandomSeed();

  // The prompts are offered once per app run; a new run (and each test) starts with fresh flags.
  static void ResetAppRun() { _RaterFirstTime = _RtrFirstTime = _FirstPlayRoomVisit = true; }

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  engine::Routine WaitUntilIdle();

  static inline bool _RaterFirstTime = true;
  static inline bool _RtrFirstTime = true;
  static inline bool _FirstPlayRoomVisit = true;
  PlayRoomState _PreviousState = PlayRoomState::None;
};

}  // namespace vta

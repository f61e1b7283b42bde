#pragma once
// The instrument objects of the music screens: the stage of one instrument, and the instrument the child
// taps. A tap bounces it and plays a note and an effect; on the song selection it opens the educational
// content, on the unlock screen the TapToContinue-th tap completes the unlock.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"
#include "musicgame/app/Types.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Tessant::Gnombles {

class GnombleStage : public engine::Component {
 public:
  InstrumentType type = InstrumentType::None;
};

class GnomblesInstrument : public engine::Component, public engine::IPointerDownHandler {
 public:
  InstrumentType type = InstrumentType::None;
  int TapToContinue = 5;
  // Default: the animator of the parent object.
  engine::Ref<engine::Animator> m_Animator;
  // Default: the object's own.
  engine::Ref<engine::AudioSource> m_AudioSource;
  std::vector<engine::Ref<engine::ParticleSystem>> touchFXs;
  bool isUnlockScene = false;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  // What a touch does.
  void Touch();
  int TapCount() const { return tapCount; }

 private:
  // The current instrument's note clips, taken when the component starts.
  std::vector<std::shared_ptr<engine::AudioClip>> m_notes;
  int tapCount = 0;
};

}  // namespace Tessant::Gnombles

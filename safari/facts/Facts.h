#pragma once
// After a won round the photographed species talks about one of its facts in a small set of its own, with
// the fact's recorded voice; at the end of a cycle of story levels the fact scene leads to the quiz. The
// congratulations scene celebrates with the animals, and a debug state opens the fact scene directly.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "safari/app/FadingView.h"
#include "safari/app/Types.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class AudioClip;
class Button;
class Camera;
class Image;
class TimelineAsset;
}  // namespace engine

namespace Tessant::StudioKit {
class AnimationManager;
}

namespace Tessant::PellowMiniSafari {

class Animal;
class Baloon;
struct AnimalEduContent;

class EduContentUI : public FadingView {
 public:
  engine::Ref<Baloon> baloon;
  engine::Ref<engine::Button> nextButton;

  Baloon* GetBaloon() const { return baloon.Get(); }
  engine::Button* GetNextButton() const { return nextButton.Get(); }
};

// The set piece of one species in the fact scene.
class EduContentTile : public engine::Component {
 public:
  engine::Ref<Animal> talkingAnimal;
  engine::Ref<engine::Camera> cameraReference;

  Animal* GetTalkingAnimal() const { return talkingAnimal.Get(); }
  engine::Camera* GetCameraReference() const { return cameraReference.Get(); }
};

class FSM_EduContent : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<EduContentUI> ui;
  engine::Ref<Animal> talkingAnimal;
  float eduContentTime = 2.0f;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // The fact shown at the last entry.
  const AnimalEduContent* ChosenFact() const { return m_fact; }
  bool IsQuizTime() const;

 private:
  void Next();
  const AnimalEduContent* m_fact = nullptr;
  int m_nextListener = -1;
  bool m_active = false;
};

class CongratulationsUI : public FadingView {
 public:
  engine::Ref<engine::Button> nextButton;
  std::vector<engine::Ref<Animal>> customAnimals;
  std::vector<engine::Ref<Animal>> talkingAnimals;
  float popupDelay = 10.0f;
  engine::Ref<engine::SceneObject> vfxRoot;

  engine::Button* GetNextButton() const { return nextButton.Get(); }
  const std::vector<engine::Ref<Animal>>& GetCustomAnimals() const { return customAnimals; }
  const std::vector<engine::Ref<Animal>>& GetTalkingAnimals() const { return talkingAnimals; }
  float GetPopupDelay() const { return popupDelay; }
  engine::SceneObject* GetVfxRoot() const { return vfxRoot.Get(); }
};

class FSM_Congratulations : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<StudioKit::AnimationManager> director;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<CongratulationsUI> congratulationsUI;
  // The scene's timeline.
  std::shared_ptr<engine::TimelineAsset> playableAsset;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  int m_nextListener = -1;
  engine::InvokeId m_vfx = 0;
  bool m_active = false;
};

// Opens the fact scene without a drive.
class FSM_EduContent_Test : public StudioKit::Safari::FSM_Base {
 public:
  EAnimalType target = EAnimalType::Rhino;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

}  // namespace Tessant::PellowMiniSafari

/*
 * Runs the scenes that reward a round: the fact scene, the congratulations scene and a debug entry
 * into the fact scene. The two main states take their view from the active ViewHost on entry, hook
 * its next button and start a timed coroutine on ApplicationController; on exit they unhook the
 * button. The fact scene sets the unlocked flag of the fact it picks, the same flag the gallery
 * checks for its fact lines. It also turns the music down on entry and up again on exit.
 */
#include "safari/facts/Facts.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/HostAssets.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/flow/AnimationManager.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::PellowMiniSafari {

namespace {

namespace Clip = StudioKit::Safari;

template <class T>
T* CurrentViewAs() {
  StudioKit::ViewHost* host = StudioKit::ViewHost::Active();
  return host ? dynamic_cast<T*>(host->CurrentView()) : nullptr;
}

void PlayAnimation(const engine::Ref<Animal>& animal, EAnimationType type) {
  if (Animal* a = animal.Get()) a->PlayAnimation(type);
}

}  // namespace

// ---- the fact scene ----

bool FSM_EduContent::IsQuizTime() const {
  // A cycle ends when the current level is a multiple of the number of story levels: with 5
  // levels, 5 and 10 give true and 7 gives false; level 0 counts as a multiple too. An empty table
  // returns false before the modulo could divide by zero.
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return false;
  const int32_t levels = app->GetLevelTable().GetNumLevels();
  return levels > 0 && app->GetPersistentData().GetCurrentLevel() % levels == 0;
}

void FSM_EduContent::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  // Done before the controller check, so the music drops to LOW even when the method returns
  // early; OnStateExit sets it back to HIGH in either case.
  StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance();
  if (audio) audio->PlayMusic(StudioKit::MusicChannelTypeEnum::Music, Clip::MUSIC_BACKGROUND, StudioKit::AudioVolume::LOW);
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return;
  if (IsQuizTime()) app->GetPersistentData().SetQuizToComplete(true);

  m_fact = nullptr;
  AnimalData* species = app->GetAnimalTable().GetAnimalData(app->GetCurrentAnimalType());
  if (species && !species->unlockableContent.eduContents.empty()) {
    // The first locked fact in table order is unlocked and shown, so each visit opens one more. If
    // the first two of four are unlocked, the third is chosen; once none is locked, one is drawn
    // at random. m_fact points into this vector, so the vector must not be resized while the
    // pointer is in use.
    std::vector<AnimalEduContent>& facts = species->unlockableContent.eduContents;
    for (AnimalEduContent& fact : facts)
      if (!fact.unlocked) {
        fact.unlocked = true;
        m_fact = &fact;
        break;
      }
    if (!m_fact) m_fact = &facts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(facts.size())))];
  }

  ui = engine::Ref<EduContentUI>(CurrentViewAs<EduContentUI>());
  EduContentUI* view = ui.Get();
  if (view && view->GetNextButton()) m_nextListener = view->GetNextButton()->onClick.AddListener([this] { Next(); });
  if (view && view->GetBaloon() && m_fact) view->GetBaloon()->SetBaloonContent(m_fact->contentID);

  if (std::shared_ptr<engine::AudioClip> voice = m_fact ? HostAssets::Voice(m_fact->audioPathID) : nullptr) {
    // The next button stays hidden until the voice has finished: with a clip of 4 seconds it
    // returns 1.5 + 4 = 5.5 seconds after entry. Without a clip this block is skipped and the
    // button is left as it was.
    engine::Ref<engine::Button> next(view ? view->GetNextButton() : nullptr);
    if (next) next->Object().SetActive(false);
    // A pointer to the member and not a copy of the Ref, because the animal is set further down,
    // once the set is instantiated; the coroutine reads it after its first wait.
    const engine::Ref<Animal>* animal = &talkingAnimal;
    // Values are passed as parameters instead of captures: a coroutine frame keeps its parameters,
    // while captures would go with the temporary lambda.
    app->StartCoroutine([](FSM_EduContent* state, std::shared_ptr<engine::AudioClip> clip, engine::Ref<engine::Button> button,
                           const engine::Ref<Animal>* speaker) -> engine::Routine {
      co_yield engine::WaitForSeconds{1.5f};
      if (StudioKit::AudioManager* manager = StudioKit::AudioManager::Instance()) manager->PlayAndDestroySFX(clip);
      state->eduContentTime = clip->Length();
      if (button) button->Object().SetActive(false);
      PlayAnimation(*speaker, EAnimationType::Talk);
      co_yield engine::WaitForSeconds{state->eduContentTime};
      if (button) button->Object().SetActive(true);
    }(this, voice, next, animal));
  }

  const std::string set = species ? species->educationalTemplate : std::string();
  if (engine::SceneObject* tileObject = set.empty() ? nullptr : engine::Instantiate(set)) {
    if (EduContentTile* tile = tileObject->GetComponent<EduContentTile>()) {
      // The set's camera only marks a pose. Its position and rotation are copied to the main
      // camera before the marker is destroyed.
      if (engine::Camera* reference = tile->GetCameraReference()) {
        if (engine::Camera* main = engine::Camera::Main()) {
          main->GetTransform().SetPosition(reference->GetTransform().Position());
          main->GetTransform().SetRotation(reference->GetTransform().Rotation());
        }
        engine::Destroy(&reference->Object());
      }
      talkingAnimal = engine::Ref<Animal>(tile->GetTalkingAnimal());
    }
  }
  PlayAnimation(talkingAnimal, EAnimationType::Talk);
}

void FSM_EduContent::Next() {
  // A click that arrives after the state was left must not fire a second transition.
  if (!m_active) return;
  if (IsQuizTime())
    SetTrigger(FSM_Triggers::QUIZ);
  else
    TriggerDefaultTransition();
}

void FSM_EduContent::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  // An id of -1 stands for no listener, which is the case when the view or its button was missing
  // on entry.
  if (EduContentUI* view = ui.Get(); view && view->GetNextButton() && m_nextListener >= 0)
    view->GetNextButton()->onClick.RemoveListener(m_nextListener);
  m_nextListener = -1;
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) {
    audio->StopSFXs();
    audio->PlayMusic(StudioKit::MusicChannelTypeEnum::Music, Clip::MUSIC_BACKGROUND, StudioKit::AudioVolume::HIGH);
  }
}

// ---- congratulations ----

void FSM_Congratulations::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  director = engine::Ref<StudioKit::AnimationManager>(StudioKit::AnimationManager::Instance());
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  congratulationsUI = engine::Ref<CongratulationsUI>(CurrentViewAs<CongratulationsUI>());
  CongratulationsUI* view = congratulationsUI.Get();
  nextButton = engine::Ref<engine::Button>(view ? view->GetNextButton() : nullptr);
  if (nextButton) m_nextListener = nextButton->onClick.AddListener([this] {
    if (m_active) TriggerDefaultTransition();
  });
  ApplicationController* app = ApplicationController::Instance();
  if (view && app) {
    // Copies go to the coroutine, so it needs nothing from this state if the scene is left during
    // the popup delay.
    std::vector<engine::Ref<Animal>> custom = view->GetCustomAnimals(), talking = view->GetTalkingAnimals();
    const float delay = view->GetPopupDelay();
    engine::Ref<StudioKit::AnimationManager> player = director;
    std::shared_ptr<engine::TimelineAsset> timeline = playableAsset;
    app->StartCoroutine([](std::vector<engine::Ref<Animal>> customs, std::vector<engine::Ref<Animal>> talkers, float wait,
                           engine::Ref<StudioKit::AnimationManager> manager,
                           std::shared_ptr<engine::TimelineAsset> asset) -> engine::Routine {
      for (const engine::Ref<Animal>& animal : customs) PlayAnimation(animal, EAnimationType::Custom);
      for (const engine::Ref<Animal>& animal : talkers) PlayAnimation(animal, EAnimationType::Talk);
      co_yield engine::WaitForSeconds{wait};
      if (manager && asset) manager->Play(asset);
    }(custom, talking, delay, player, timeline));
    engine::Ref<engine::SceneObject> vfx(view->GetVfxRoot());
    // The effects start 2 seconds after entry. The id is kept so that OnStateExit can cancel a
    // pending call, and the captured Ref is tested because the object may be gone by then.
    m_vfx = app->Invoke([vfx] {
      if (vfx) vfx->SetActive(true);
    }, 2.0f);
  }
  AnalyticsService::TrackCongratulationSeen();
}

void FSM_Congratulations::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  if (nextButton && m_nextListener >= 0) nextButton->onClick.RemoveListener(m_nextListener);
  m_nextListener = -1;
  if (ApplicationController* app = ApplicationController::Instance()) app->CancelInvoke(m_vfx);
  m_vfx = 0;
}

void FSM_EduContent_Test::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  // Must come before the transition: FSM_EduContent looks up the species by the current animal
  // type as it enters.
  if (ApplicationController* app = ApplicationController::Instance()) app->SetCurrentAnimalType(target);
  TriggerDefaultTransition();
}

}  // namespace Tessant::PellowMiniSafari

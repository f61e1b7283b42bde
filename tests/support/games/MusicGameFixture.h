#pragma once
// The music game running on the substitute host in a test: the host's test operations installed (its star
// balance, the save folder "Gnombles"), the stars moved and the analytics sent recorded, and an application
// controller template whose object carries the loading screen (black overlay, progress bar, characters'
// animation), the black fader and the music fader; the host's LoadResource serves `resources`. StartModule loads a first scene with the initializer.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "framework/VTExternal/HostObject.h"
#include "tests/support/EngineFixture.h"

namespace engine {
class Animator;
class AnimatorController;
class CanvasGroup;
class Image;
class Slider;
}  // namespace engine

namespace Tessant::StudioKit {
class AudioFader;
class ImageFader;
namespace Music {
class UIObject;
}
}  // namespace Tessant::StudioKit

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Tessant::Gnombles {
class ApplicationController;
class GameController;
class GameSongPlayer;
class LoadingScreenUI;
class ScoreVisualizer;
}  // namespace Tessant::Gnombles

namespace vta::test {

class MusicGameFixture : public EngineFixture {
 protected:
  static constexpr const char* kControllerTemplate = "Gnombles/TestController";
  static constexpr const char* kStartScene = "GnomblesTestStart";

  void SetUp() override;

  // Loads the first scene and lets the controller start; the recorded events start empty.
  Tessant::Gnombles::ApplicationController& StartModule();
  // Puts a flow animator on the controller's object (it survives scene loads with it).
  engine::Animator* AddFlow(std::shared_ptr<engine::AnimatorController> controller);
  // A flow of one screen: `stateName` (with a new behaviour of type State, returned) is entered first,
  // and each trigger leads from it to a state "To<trigger>". The flow animator goes to `flow`.
  template <class State>
  State* AddScreenFlow(const std::string& stateName, std::initializer_list<const char*> triggers,
                       engine::Animator*& flow);
  // A new object under `parent` carrying a new T.
  template <class T>
  static T* AddPart(engine::SceneObject& parent, const std::string& name);

  // A note lane: its judge, its player (with the note templates "Gnombles/Note<Colour>", each a note with
  // its graphics, a box collider and a kinematic body), its speakers with ten-second clips, and a star
  // counter. The judge woke with the module's state at the time of MakeLane.
  struct Lane {
    Tessant::Gnombles::GameController* controller = nullptr;
    Tessant::Gnombles::GameSongPlayer* player = nullptr;
    Tessant::Gnombles::ScoreVisualizer* score = nullptr;
    engine::AudioSource* back = nullptr;
    engine::AudioSource* melody = nullptr;
    engine::AudioSource* wrong = nullptr;
  };
  Lane MakeLane(engine::Transform* parent = nullptr);

  // Saves, then leaves a folder where the save file was (a real read error) and loads it, as a start would:
  // no save of the run may replace it. Returns the save file's path.
  std::string MakeSaveUnreadable();

  // The host's balance.
  int Stars() const;
  void SetStars(int stars);

  // The module's resources the host's LoadResource serves, by name (the text catalog is "Catalog", a
  // std::string); set them before StartModule.
  std::map<std::string, VTExternal::HostObject> resources;
  // "action|label|value" ("-" for no value) of every analytics event, in order.
  std::vector<std::string> events;
  // "+n reason" / "-n reason" of every wallet change, in order.
  std::vector<std::string> wallet;

  // The parts of the controller's object, set by StartModule.
  Tessant::Gnombles::ApplicationController* app = nullptr;
  Tessant::Gnombles::LoadingScreenUI* loading = nullptr;
  Tessant::StudioKit::ImageFader* blackFader = nullptr;
  Tessant::StudioKit::AudioFader* musicFader = nullptr;
  Tessant::StudioKit::Music::UIObject* progressUI = nullptr;
  Tessant::StudioKit::Music::UIObject* gnomblesUI = nullptr;
  engine::Slider* loadingBar = nullptr;
  engine::Slider* loadingBarGnombles = nullptr;
  engine::Image* blackOverlay = nullptr;
  engine::Animator* gnomblesAnimator = nullptr;
};

template <class State>
State* MusicGameFixture::AddScreenFlow(const std::string& stateName, std::initializer_list<const char*> triggers,
                                       engine::Animator*& flow) {
  auto controller = std::make_shared<engine::AnimatorController>();
  auto& screen = controller->AddState(stateName, 1.0f, true);
  State* state = screen.template AddStateMachineBehaviour<State>().get();
  for (const char* trigger : triggers) {
    controller->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    controller->AddState(std::string("To") + trigger, 1.0f, true);
    screen.AddTransition(std::string("To") + trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  flow = AddFlow(controller);
  return state;
}

template <class T>
T* MusicGameFixture::AddPart(engine::SceneObject& parent, const std::string& name) {
  return engine::SceneObject::Create(name, &parent.GetTransform())->template AddComponent<T>();
}

}  // namespace vta::test

#pragma once
// Small pieces every paint screen carries: the camera tilt that follows the device a little, the state
// behaviour that reports the end of the intro, the animation-event listener, one pencil of the pencil box,
// the pencil box itself, and the helpers of the top bar and the saved message.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace VTPaintEngine {

// On the scene's camera: the camera turns by about 5 % of the device's rotation away from the base attitude.
class CameraGyroscope : public engine::Component {
 public:
  float InterpolateRate = 0.05f;
  engine::Quaternion BaseGyroAttitude = engine::Quaternion::Identity();
  bool m_WasGyroEnabled = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void SetBaseGyroAttitude();
};

// On the intro camera state: once its normalised time reaches the threshold, `Notify` runs, once.
class IntroAnimNotifier : public engine::StateMachineBehaviour {
 public:
  IntroAnimNotifier(float threshold, std::function<void()> notify)
      : m_Threshold(threshold), m_Notify(std::move(notify)) {}
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  bool Notified() const { return m_Notified; }

 private:
  float m_Threshold;
  std::function<void()> m_Notify;
  bool m_Notified = false;
};

// An activity's intro notifier: once the intro state's normalised time reaches 0.98, `Finished` goes to the
// activity's dispatcher.
template <class Dispatcher, class Finished>
class IntroFinishedNotifier : public IntroAnimNotifier {
 public:
  IntroFinishedNotifier()
      : IntroAnimNotifier(0.98f, [] { Dispatcher::Instance().Dispatch(std::make_shared<Finished>()); }) {}
};

// Callbacks for animation events, by position.
class AnimationEventListener : public engine::Component {
 public:
  std::vector<std::function<void()>> Actions;
  void ExecuteAction(int i);
};

// One pencil of the pencil box: a button tinted with its colour; a press reports the colour.
class PaintPencil : public engine::Component {
 public:
  engine::Color m_Color = engine::Color::White();
  engine::Ref<engine::Button> m_PencilButton;
  engine::Ref<engine::Image> m_TintImage;
  // What a press does (the activity's colour-picked action).
  std::function<void(engine::Color)> OnPicked;

  void Start() override;
  void SetColor(engine::Color c);
};

// The pencil box: one pencil per colour, scrolled sideways in steps of MoveFactor, opened and closed with
// the animator bool "Color_selection" and the box sound played forwards and backwards.
class PencilSetRenderer {
 public:
  static constexpr float MoveFactor = 0.25f;

  engine::Ref<engine::SceneObject> m_Container;
  // Builds one pencil under the given parent (the pencil template).
  std::function<PaintPencil*(engine::Transform& parent)> m_PencilTemplate;
  std::vector<engine::Color> m_ColorSet;
  engine::Ref<engine::RectTransform> m_PencilContainer;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Button> m_NextButton, m_PrevButton, m_CloseButton;
  engine::Ref<engine::ScrollRect> m_ScrollView;
  std::shared_ptr<engine::AudioClip> m_OpenBoxClip;
  engine::Ref<engine::AudioSource> m_AudioSource;
  engine::Tween m_CurrentMoveTween;

  // When the owner starts: the audio source (made if missing, volume 0.6), the pencils and the buttons.
  void Setup(engine::Component& owner, std::function<void(engine::Color)> onPicked, std::function<void()> onClose);
  // The same, a pencil's press sending `Picked` with its colour and the close button `Closed`, on the
  // activity's dispatcher.
  template <class Dispatcher, class Picked, class Closed>
  void Setup(engine::Component& owner) {
    Setup(
        owner, [](engine::Color c) { Dispatcher::Instance().Dispatch(std::make_shared<Picked>(c)); },
        [] { Dispatcher::Instance().Dispatch(std::make_shared<Closed>()); });
  }
  // One pencil from the template per colour of the set, in order, under the pencil container.
  void GeneratePencils(const std::function<void(engine::Color)>& onPicked);
  bool IsShown() const;
  void Show();
  void Hide(engine::Component& owner);
  void MoveScrollerToPosition(float delta);
  std::vector<PaintPencil*> Pencils() const { return m_Pencils; }

 private:
  engine::Routine HideTask();
  std::vector<PaintPencil*> m_Pencils;
};

// The top bar's cells become 140 x 140 on screens wider than 1.35 : 1.
void WidenButtonCells(const std::vector<engine::GridLayoutGroup*>& groups);
// The saved message: faded in over 0.2 s, shown until 1.5 s from the start, faded out over 1.5 s.
engine::Routine SavedMessageTask(engine::Ref<engine::Text> message);
// Plays the clip of a tap sound once.
void PlayTap(engine::AudioSource* source);

}  // namespace VTPaintEngine

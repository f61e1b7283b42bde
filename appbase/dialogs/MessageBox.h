#pragma once
// The app's one modal notice: a localized text, an OK button and an optional cancel button over a darkened
// screen. A component singleton kept across scene loads, built from "Templates/MessageBox". A message asked
// for while another is shown, or while its closing fade still runs, is dropped.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class Canvas;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace vta {

class MessageBox : public ComponentSingleton<MessageBox> {
 public:
  static constexpr TemplateAttribute Template{"Templates/MessageBox"};
  using Callback = std::function<void()>;
  using EventList = std::vector<Callback>;

  // A message is shown (until its closing fade has ended).
  bool Active = false;

  // Set in the template.
  engine::Ref<engine::Canvas> m_Canvas;
  engine::Ref<engine::Text> m_TextMessage;
  engine::Ref<engine::Image> m_BlockPanel;
  engine::Ref<engine::Transform> m_Root;
  engine::Ref<engine::SceneObject> m_CancelButton;
  engine::Ref<engine::Animator> m_BoxAnimator;
  engine::Ref<engine::Animator> m_ContentAnimator;
  float m_AlfaStep = 0.05f;

  static int s_Hidden();

  // The usual entry point; callers pass scale 1.3. The cancel button shows exactly when `cancelCallback`
  // is given.
  void ShowMessage(const std::string& msg, Callback callback = {}, Callback cancelCallback = {}, float scale = 1.3f);
  void Show(const std::string& msg, Callback callback = {}, Callback cancelCallback = {});
  // Bound to the OK button.
  void Apply();
  // Bound to the cancel button.
  void Cancel();

  void Start() override;
  // Keeps the box within the screen: a portrait screen (the scanner, the parents' pages) is narrower
  // than the box at its asked scale.
  void LateUpdate() override;

 private:
  // The asked scale, or less where the box would be wider or taller than the screen.
  void FitTheScreen();
  float m_AskedScale = 1.0f;
  engine::Routine Fade(float step, float start, bool deactivate);
  // Starts a fade in place of the one running: a second OK press (or a quick new message) must not leave
  // an older fade-out behind that would end the next message's Active state and switch its panel off.
  void StartFade(float step, float start, bool deactivate);
  void SetHidden(bool hidden);
  void SetPanelAlpha(float a);

  std::optional<EventList> m_ApplyCallback;
  std::optional<EventList> m_CancelCallback;
  engine::TaskHandle m_FadeTask;
};

}  // namespace vta

#pragma once
// Asks whether the parent wants to rate the app and, after the parent gate, opens the app's page in the app
// store. A component singleton that does not survive scene loads and destroys itself after closing, so the
// next Show() comes from a fresh "Templates/AppRater".
//
// The store page is the setting "store.appDetailsUrl" (default "market://details?id=") followed by the
// app's store id (AppConfig::AppID()).

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace vta {

class AppRaterRenderer : public ComponentSingleton<AppRaterRenderer> {
 public:
  static constexpr TemplateAttribute Template{"Templates/AppRater"};
  bool m_PersistOnLoad() const override { return false; }

  // Seconds the closing animation runs before the box goes away.
  static constexpr float kCloseSeconds = 1.2f;
  static constexpr const char* kDefaultAppDetailsUrl = "market://details?id=";

  // Set in the template.
  engine::Ref<engine::Button> m_YesButton;
  engine::Ref<engine::Button> m_NoButton;
  engine::Ref<engine::Button> m_RemindMeLaterButton;
  engine::Ref<engine::Animator> m_BoxAnimator;
  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Text> m_YesText;
  engine::Ref<engine::Text> m_NoText;
  engine::Ref<engine::Text> m_LaterText;

  // Animator hash of "Hidden".
  static int s_Hidden();
  // The store page of the app.
  static std::string StorePageURL();

  // Shows the box and dispatches VTOpenAppRater.
  void Show();
  // A close has begun; further answers are ignored.
  bool Closing() const { return m_Closing; }

  void Start() override;

 private:
  void OnYes();
  void OnNo();
  void OnLater();
  void Close();
  engine::Routine CloseRoutine();

  bool m_Closing = false;
};

}  // namespace vta

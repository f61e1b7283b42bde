#pragma once
// What every music screen state does around its work: on entry it takes the current view of its kind and
// the controller's faders, fades the black overlay out and the music in; to leave it keeps the trigger it
// wants as the pending action and fades to black, and the pending action runs when the overlay is black.
//
//   void OnStateEnter(...) override {
//     if (!EnterScreen<View_Home>(animator, info, layer)) return;   // another screen's view: nothing more
//     ...
//   }
//   void OnPlay() { Leave([this] { GoMap(); }); }

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::StudioKit {
class AudioFader;
class ImageFader;
}  // namespace Tessant::StudioKit

namespace Tessant::Gnombles {

class ScreenState : public StudioKit::Music::FSM_Base {
 public:
  // What the music does when a screen is entered.
  enum class MusicOnEntry {
    FadeIn,          // the clip starts when it is not playing, and fades in
    FadeInIfSilent,  // only a clip that is not playing starts and fades in
    Stop,            // a playing clip stops
    Keep             // the music is left alone
  };

  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // Keeps `action` as the pending action and fades to black; the action runs when the fade has completed.
  void Leave(std::function<void()> action);
  // The black overlay has faded in: run the pending action.
  virtual void OnFadeInCompleted();

 protected:
  // The current view when it is a `View`, else null (the state then does nothing more). With a view: the
  // faders are taken and the screen fades in.
  template <class View>
  View* EnterScreen(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer,
                    MusicOnEntry music = MusicOnEntry::FadeIn) {
    FSM_Base::OnStateEnter(animator, info, layer);
    View* view = dynamic_cast<View*>(CurrentView());
    if (view) BeginScreen(view, music);
    return view;
  }
  // The common entry for a view found by the state itself: the faders are taken, the overlay fades out and
  // the music does as asked.
  void BeginScreen(StudioKit::UIView* view, MusicOnEntry music);
  // Fades the music out (when there is a music fader).
  void FadeMusicOut();
  // What the state's exit adds before the shared clean-up (unsubscribing the view's events).
  virtual void ExtendExit() {}

  StudioKit::UIView* View() const { return m_view.Get(); }
  StudioKit::ImageFader* BlackFader() const;
  StudioKit::AudioFader* MusicFader() const;

  engine::Ref<StudioKit::ImageFader> blackFader;
  engine::Ref<StudioKit::AudioFader> musicFader;
  std::function<void()> actionFadeIn;

 private:
  static StudioKit::UIView* CurrentView();

  engine::Ref<StudioKit::UIView> m_view;
  engine::Connection m_fadeIn;
};

}  // namespace Tessant::Gnombles

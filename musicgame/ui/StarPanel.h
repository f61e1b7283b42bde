#pragma once
// The panel that flies reward stars into the star counter: each click of its star button (or of its
// automatic run) sends one star flying from the panel to the counter, and each star that lands adds one to
// the host's wallet with the reason "daily_scan", never beyond the balance the panel was set up to reach.
// Stars not yet sent when the panel goes are added at once.

#include <deque>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "studiokit/ui/UIObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tessant::Gnombles {

class ScoreVisualizer;

class StarPanel : public StudioKit::Music::UIObject {
 public:
  // Seconds of one star's flight (the tween library's default).
  static constexpr float FlightTime = 1.0f;

  engine::Ref<ScoreVisualizer> scoreVisualizer;
  engine::Ref<engine::Button> starButton;
  engine::Ref<engine::Text> starText;
  // The template of one flying star.
  std::string starTemplate;
  float scoreScaleFactor = 0.9f;
  bool autoRun = false;  // "auto"
  float autoStart = 2.0f;
  float autoFrequency = 0.5f;

  // Every star has been sent and has landed.
  engine::Signal<> onAllStarsGained;

  // `count` stars to send; the wallet may grow by that much from the host's balance now.
  void SetStarsToAdd(int count);
  int StarsToAdd() const { return starsToAdd; }
  int TargetStars() const { return targetStars; }
  int FlyingStars() const { return static_cast<int>(m_flying.size()); }

  void Start() override;
  void OnDestroy() override;
  // One click: one star less to send, one more flying.
  void OnStarClicked();

 private:
  engine::Routine AutoRun(int clicks);
  void OnStarLanded();
  void ShowCount();

  int starsToAdd = 0;
  int targetStars = 0;
  std::deque<engine::Ref<engine::SceneObject>> m_flying;
};

}  // namespace Tessant::Gnombles

#pragma once
// One bubble of the room overlay's pastime: rises with a sideways wobble and pops when tapped.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Drifting.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
class Button;
}  // namespace engine

namespace vta {

class BubbleSpawner;

class BubbleControl : public engine::Component, public engine::IDrifting {
 public:
  // Rising, it comes into view from below the screen and leaves it at the top.
  bool IsDrifting() const override { return m_Position.y < m_HeightLimit; }
  // Seconds a popping bubble stays before it goes back to the bin.
  static constexpr float PopDuration = 1.0f;
  // Angle added every frame (radians).
  static constexpr float AngleStep = 0.017f;

  // With the trigger "Pop"; may be absent.
  engine::Ref<engine::Animator> BubbleAnimator;
  engine::Ref<engine::Image> SurpriseImage;
  std::shared_ptr<engine::Sprite> DefaultImage;
  // Units per second upwards.
  float Speed = 100.0f;
  // Sideways wobble per frame.
  float Radius = 1.0f;
  engine::Ref<engine::RectTransform> RTransform;
  // Images tinted with a random colour per bubble.
  std::vector<engine::Ref<engine::Image>> BubbleList;
  // The bubble's own tap; it takes taps only while the bubble's centre is on the screen.
  engine::Ref<engine::Button> TapArea;

  // Bound to the bubble's own tap: pops it once.
  void Click();
  // Ready for a new flight from (x, y) up to heightLimit.
  void ResetBubble(BubbleSpawner* owner, float x, float y, float heightLimit);

  void Update() override;

  engine::Vector2 Position() const { return m_Position; }
  bool Clicked() const { return m_Clicked; }

 private:
  void Place();

  float m_HeightLimit = 0.0f;
  engine::Vector2 m_Position;
  float m_Angle = 0.0f;
  engine::Ref<BubbleSpawner> m_Owner;
  bool m_Clicked = false;
};

}  // namespace vta

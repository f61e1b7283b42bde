#pragma once
// One card of the card-pairs game: its pair id, its logical side (face down, matched) apart from the
// animation that shows it, the two-step turn, the six opening effects and the match and miss feedback.

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"
#include "storygames/cardpairs/MemGameParams.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace vta {

class MemBoardRenderer;

class MemCard : public engine::Component, public engine::IPointerClickHandler {
 public:
  enum class CardFlipEffect { ShakeScale = 0, ShakeRotation = 1, PunchRotation = 2, PunchScale = 3, Rotation = 4,
                              WildSpin = 5, Count = 6 };
  static constexpr const char* POOL_EFFECTS = "Effects";

  // Set in the template.
  engine::Ref<engine::Image> m_FrontLayer, m_Picture, m_BackLayer, m_BackImage;
  std::string m_MissEffect, m_MatchEffect;

  int ID = 0;
  bool IsFaceDown = true;
  bool IsMatched = false;

  void Initialize(std::shared_ptr<engine::Sprite> mainSprite, std::shared_ptr<engine::Sprite> frontLayerSprite,
                  std::shared_ptr<engine::Sprite> backLayerSprite, std::shared_ptr<engine::Sprite> backSprite,
                  engine::Vector4 l2Offset, int id, MemBoardRenderer* owner, bool shouldAnimateWhileFacingDown);
  void PlayEffect(CardFlipEffect effect);
  void Flip();
  void Show();
  void Hide();
  void ResetCard();
  void Correct(float duration);
  void Wrong(float duration);
  void AnimateIdle();
  // A new random wait in [4, 50) s at each read.
  static float IdleAnimationWaitTime();

  bool Animating() const { return m_animating; }
  // The side now shown: the back layer's rectangle or the front layer's.
  engine::RectTransform* FocusedRt() const { return m_FocusedRt.Get(); }
  engine::RectTransform* HiddenRt() const { return m_HiddenRt.Get(); }
  bool ShowsFace() const;
  static CardFlipEffect LastEffect();

  void Start() override;
  void Update() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  engine::Tween EffectTween(CardFlipEffect effect);

  engine::Ref<MemBoardRenderer> m_owner;
  bool m_animating = false;
  engine::Ref<engine::RectTransform> m_MainRt, m_FocusedRt, m_HiddenRt, m_startFocused, m_startHidden;
  engine::Sequence m_flipSequence;
  engine::Sequence m_idleSequence;
};

}  // namespace vta

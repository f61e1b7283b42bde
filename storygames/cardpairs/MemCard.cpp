/*
 * Turns a card by narrowing the layer now shown to zero width and then widening the other one. The
 * logical side changes at once and the picture follows: IsFaceDown is set before the tweens start,
 * while the focused and hidden rectangles are swapped when they end. A tap must pass the board's
 * checks, then plays an effect shared by both cards of the turn and reports to the board.
 * Initialize has to run before any turn, since it sets the owner and both rectangles.
 */
#include "storygames/cardpairs/MemCard.h"

#include "engine/core/EngineState.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "storygames/cardpairs/MemBoardRenderer.h"
#include "storygames/cardpairs/MemGameStore.h"
#include "storygames/kit/PooledEffects.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {
namespace {

// The opening effect of the running turn, shared by every card.
struct LastEffectSlot {
  // This value only shows before the first tap, because a tap that opens a turn draws a new one.
  MemCard::CardFlipEffect effect = MemCard::CardFlipEffect::ShakeScale;
};
LastEffectSlot& Last() { return engine::EngineState<LastEffectSlot>(); }

engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
  // Gives null both for a missing image and for a transform of another kind, so callers need a
  // single test.
  return image ? dynamic_cast<engine::RectTransform*>(&image->GetTransform()) : nullptr;
}

// Animates the width alone and keeps y and z as they are at each step. The rectangle must not be
// null, as SetLink dereferences it; the closures test their reference again because they run
// later.
engine::Tween ScaleX(engine::RectTransform* rect, float end, float duration) {
  const engine::Ref<engine::RectTransform> target(rect);
  return engine::Tween::To(
             [target] { return target ? target->LocalScale().x : 0.0f; },
             [target](float x) {
               if (!target) return;
               engine::Vector3 s = target->LocalScale();
               s.x = x;
               target->SetLocalScale(s);
             },
             end, duration)
      .SetLink(*rect);
}

}  // namespace

MemCard::CardFlipEffect MemCard::LastEffect() { return Last().effect; }

// Taking 1e-4 off keeps 50 itself out even if Range includes its upper end. The step is well above
// the float spacing near 50, about 4e-6, so it is not rounded away.
float MemCard::IdleAnimationWaitTime() { return engine::Random::Range(4.0f, 50.0f - 1e-4f); }

void MemCard::Start() {
  if (engine::Image* picture = m_Picture.Get()) picture->SetEnabled(true);
  IsFaceDown = true;
}

void MemCard::Initialize(std::shared_ptr<engine::Sprite> mainSprite, std::shared_ptr<engine::Sprite> frontLayerSprite,
                         std::shared_ptr<engine::Sprite> backLayerSprite, std::shared_ptr<engine::Sprite> backSprite,
                         engine::Vector4 l2Offset, int id, MemBoardRenderer* owner,
                         bool shouldAnimateWhileFacingDown) {
  m_owner = owner;
  ID = id;
  IsFaceDown = true;
  IsMatched = false;
  m_MainRt = dynamic_cast<engine::RectTransform*>(&GetTransform());
  // A card that is set up again may still be turning, and the end of that turn would swap the
  // rectangles assigned below.
  m_flipSequence.Kill();
  m_flipSequence = engine::Tween::NewSequence();
  if (m_BackLayer) m_BackLayer->sprite = backLayerSprite;
  if (m_Picture) m_Picture->sprite = mainSprite;
  if (m_FrontLayer) m_FrontLayer->sprite = frontLayerSprite;
  if (m_BackImage) m_BackImage->sprite = backSprite;
  for (engine::Image* layer : {m_BackLayer.Get(), m_FrontLayer.Get()})
    if (layer) layer->type = engine::Image::Type::Sliced;
  for (engine::RectTransform* inset : {RectOf(m_Picture), RectOf(m_BackImage)}) {
    if (!inset) continue;
    inset->SetOffsetMin({l2Offset.x, l2Offset.y});
    // Right and top are negated because this offset runs outward from the upper right anchor:
    // insets of 10, 8, 10, 8 give a minimum of (10, 8) and a maximum of (-10, -8).
    inset->SetOffsetMax({-l2Offset.z, -l2Offset.w});
  }
  if (m_FrontLayer) m_FrontLayer->SetEnabled(frontLayerSprite != nullptr);
  if (m_BackLayer) m_BackLayer->SetEnabled(backLayerSprite != nullptr);
  m_FocusedRt = RectOf(m_BackLayer);
  m_HiddenRt = RectOf(m_FrontLayer);
  // Flip swaps the two working references, so the starting pair is kept apart for ResetCard.
  m_startFocused = m_FocusedRt;
  m_startHidden = m_HiddenRt;
  if (engine::RectTransform* front = RectOf(m_FrontLayer)) front->SetLocalScale({0, 1, 0});
  if (engine::RectTransform* back = RectOf(m_BackLayer)) back->SetLocalScale({1, 1, 1});
  if (shouldAnimateWhileFacingDown) Invoke([this] { AnimateIdle(); }, IdleAnimationWaitTime());
}

// Follows the picture and not IsFaceDown: after a tap it stays false for about 0.6 s, until Flip
// has swapped the rectangles.
bool MemCard::ShowsFace() const { return m_FocusedRt.Get() == RectOf(m_FrontLayer); }

void MemCard::Update() {
  engine::Transform& t = GetTransform();
  engine::Vector3 p = t.Position();
  p.z = 0;
  t.SetPosition(p);
  // The local z is set last and therefore wins: under an unrotated parent at z 5 the card ends at
  // local 0 and world 5.
  engine::Vector3 local = t.LocalPosition();
  local.z = 0;
  t.SetLocalPosition(local);
}

void MemCard::OnPointerClick(engine::PointerEventData&) {
  MemBoardRenderer* owner = m_owner.Get();
  // IsFaceDown already blocks a second tap during the 0.3 s opening effect, when m_animating is
  // not yet set; m_animating blocks taps while a card turns back.
  if (!owner || !owner->CanProcessCard(this) || !owner->Ready() || !IsFaceDown || m_animating ||
      owner->HasPowerActive())
    return;
  IsFaceDown = false;
  // Has to come before ProcessCard, which takes this card as a pick. The range covers the values 0
  // to 5, with Count as its end.
  if (!owner->HasCardSelected()) Last().effect = static_cast<CardFlipEffect>(engine::Random::Range(0, 6));
  PlayEffect(Last().effect);
  owner->ProcessCard(this);
  if (MemGameStore* store = owner->GStore(); store && store->ShowOnBoarding)
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<MEM_CHOOSE_CARD>());
}

engine::Tween MemCard::EffectTween(CardFlipEffect effect) {
  engine::Transform& t = GetTransform();
  switch (effect) {
    case CardFlipEffect::ShakeScale:
      return engine::Tween::ShakeScale(t, 0.3f, {1, 1, 1}, 10, 90, true);
    case CardFlipEffect::ShakeRotation:
      return engine::Tween::ShakeRotation(t, 0.3f, {90, 90, 90}, 10, 90, true);
    case CardFlipEffect::PunchRotation:
      return engine::Tween::PunchRotation(t, {0, 0, 20}, 0.3f, 10, 1);
    case CardFlipEffect::PunchScale:
      return engine::Tween::PunchScale(t, {-0.25f, -0.25f, -0.25f}, 0.3f, 10, 1);
    case CardFlipEffect::Rotation:
      // 720 degrees is the same pose as 0, so a shortest-way rotation would not move; this mode
      // makes two full turns.
      return engine::Tween::Rotate(t, {0, 0, 720}, 0.3f, engine::RotateMode::FastBeyond360);
    // Both leave the switch for the spin around y below, so every value yields a tween.
    case CardFlipEffect::WildSpin:
    case CardFlipEffect::Count:
      break;
  }
  return engine::Tween::Rotate(t, {0, 720, 0}, 0.3f, engine::RotateMode::FastBeyond360);
}

void MemCard::PlayEffect(CardFlipEffect effect) {
  m_flipSequence.Kill();
  m_flipSequence = engine::Tween::NewSequence();
  // The layers start to turn only when the effect is over. Flip then replaces m_flipSequence, so a
  // later Kill reaches the layer turn.
  m_flipSequence.Append(EffectTween(effect)).AppendCallback([this] { Flip(); });
  m_flipSequence.SetLink(*this);
}

// Works in both directions, as it only exchanges whichever layer is focused with the hidden one,
// in two halves of 0.15 s.
void MemCard::Flip() {
  m_animating = true;
  engine::RectTransform* focused = m_FocusedRt.Get();
  engine::RectTransform* hidden = m_HiddenRt.Get();
  m_flipSequence = engine::Tween::NewSequence();
  if (focused) m_flipSequence.Append(ScaleX(focused, 0, 0.15f));
  if (hidden) m_flipSequence.Append(ScaleX(hidden, 1, 0.15f));
  m_flipSequence.AppendCallback([this] {
    std::swap(m_FocusedRt, m_HiddenRt);
    m_animating = false;
  });
  m_flipSequence.SetLink(*this);
}

// Reveals the card without reporting a pick to the board, and leaves the turn's shared effect
// unchanged.
void MemCard::Show() {
  IsFaceDown = false;
  m_flipSequence.Kill();
  PlayEffect(CardFlipEffect::WildSpin);
}

// Turns back without an opening effect. The card counts as face down at once, but Flip sets
// m_animating, so it takes no tap until the 0.3 s are over.
void MemCard::Hide() {
  IsFaceDown = true;
  m_flipSequence.Kill();
  Flip();
}

void MemCard::ResetCard() {
  // Cleared by hand because a killed flip does not reach the callback that would do it.
  m_animating = false;
  IsFaceDown = true;
  m_flipSequence.Kill();
  m_FocusedRt = m_startFocused;
  m_HiddenRt = m_startHidden;
  // The widths are set directly, with no tween, to match the restored references. IsMatched, ID
  // and the image colours are left alone.
  if (engine::RectTransform* back = m_startFocused.Get()) back->SetLocalScale({1, 1, 1});
  if (engine::RectTransform* face = m_startHidden.Get()) face->SetLocalScale({0, 1, 1});
}

// The pulse grows and shrinks for one duration each, so 0.5 s keeps the card animating for 1 s.
// IsMatched is set at once and does not wait for it.
void MemCard::Correct(float duration) {
  m_animating = true;
  if (engine::RectTransform* picture = RectOf(m_Picture)) {
    engine::Sequence pulse = engine::Tween::NewSequence();
    pulse.Append(engine::Tween::Scale(*picture, 1.4f, duration))
        .Append(engine::Tween::Scale(*picture, 1.0f, duration))
        .AppendCallback([this] { m_animating = false; });
    pulse.SetLink(*this);
  } else {
    m_animating = false;
  }
  SpawnPooledEffect(m_MatchEffect, GetTransform().Position());
  for (engine::Image* image : {m_FrontLayer.Get(), m_Picture.Get(), m_BackLayer.Get(), m_BackImage.Get()})
    if (image) image->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  IsMatched = true;
}

void MemCard::Wrong(float duration) {
  m_animating = true;
  engine::RectTransform* picture = RectOf(m_Picture);
  const engine::Vector2 remembered = picture ? picture->AnchoredPosition() : engine::Vector2{};
  if (engine::RectTransform* front = RectOf(m_FrontLayer)) {
    const engine::Ref<engine::RectTransform> target(front);
    engine::Tween::Shake(
        [target] {
          const engine::Vector2 p = target ? target->AnchoredPosition() : engine::Vector2{};
          return engine::Vector3{p.x, p.y, 0};
        },
        [target](engine::Vector3 p) {
          if (target) target->SetAnchoredPosition({p.x, p.y});
        },
        duration, {10, 10, 0}, 10, 90, true)
        .SetLink(*front)
        .OnComplete([this, target, remembered] {
          m_animating = false;
          if (target) target->SetAnchoredPosition(remembered);
        });
  } else {
    // No shake runs without a front layer, so nothing else would clear the flag and the card would
    // go on refusing taps.
    m_animating = false;
  }
  SpawnPooledEffect(m_MissEffect, GetTransform().Position());
}

void MemCard::AnimateIdle() {
  if (IsFaceDown) {
    engine::Transform& t = GetTransform();
    const float factor = engine::Random::Range(1.05f, 1.2f);
    const float angle = engine::Random::Range(-10.0f, 10.0f);
    m_idleSequence.Kill();
    m_idleSequence = engine::Tween::NewSequence();
    // Each Insert runs beside a scale step: the tilt at 0 with the growth, the return at 0.3 with
    // the shrinking, 0.6 s in all.
    m_idleSequence.Append(engine::Tween::Scale(t, factor, 0.3f))
        .Insert(0, engine::Tween::LocalRotate(t, {0, 0, angle}, 0.3f))
        .Append(engine::Tween::Scale(t, 1.0f, 0.3f))
        .Insert(0.3f, engine::Tween::LocalRotate(t, {0, 0, 0}, 0.3f));
    m_idleSequence.SetLink(*this);
  }
  // Scheduled again even when the card is face up, so the idle motion resumes once it is turned
  // back.
  Invoke([this] { AnimateIdle(); }, IdleAnimationWaitTime());
}

}  // namespace vta

/*
 * Styles a score label, builds its text and animates a change of score. ApplyStyle returns the
 * resting colour, which the caller passes back to Pulse as startColor.
 */
#include "storygames/kit/ScoreLabel.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vta::ScoreLabel {

engine::Color ApplyStyle(engine::Text& text, const GameTextAttributes& style) {
  if (!style.TextFont.empty()) text.font = style.TextFont;
  text.color = style.TextColor;
  text.fontSize = style.FontSize;
  // The score grows ("9/10" to "10/10") in a box of its own size: the label shrinks to stay whole in
  // it rather than lose its numbers to a second line.
  text.resizeTextForBestFit = true;
  // Both bounds derive from FontSize, not from the style's BestFit sizes. Size 31 may shrink to
  // 15, and size 1 stays at 1 instead of reaching 0.
  text.resizeTextMaxSize = style.FontSize;
  text.resizeTextMinSize = std::max(1, style.FontSize / 2);
  return text.color;
}

std::string Format(const GameTextAttributes& style, int score, int target) {
  return style.DefaultText + std::to_string(score) + "/" + std::to_string(target);
}

void Pulse(engine::Text& text, float scale, engine::Color color, engine::Color startColor, float time) {
  if (text.color.a < 0.01f) return;
  engine::Transform& node = text.GetTransform();
  // A pulse cut short leaves the node part-way scaled, so the scale is reset after the kill. The
  // scale sequence is targeted at the node and the tint at the text, which is why each needs its
  // own Kill.
  engine::Tween::Kill(&node);
  node.SetLocalScale({1, 1, 1});
  engine::Sequence grow = engine::Tween::NewSequence();
  grow.Append(engine::Tween::Scale(node, scale, time)).Append(engine::Tween::Scale(node, 1.0f, time));
  grow.SetTarget(&node).SetLink(text.Object());

  engine::Tween::Kill(&text);
  text.color = startColor;
  // The tween callbacks hold a Ref, so a label destroyed mid-pulse is skipped instead of
  // dereferenced.
  const engine::Ref<engine::Text> label(&text);
  auto get = [label] { return label ? label->color : engine::Color::White(); };
  auto set = [label](engine::Color c) {
    if (label) label->color = c;
  };
  engine::Sequence tint = engine::Tween::NewSequence();
  tint.Append(engine::Tween::To(get, set, color, time)).Append(engine::Tween::To(get, set, startColor, time));
  tint.SetTarget(&text).SetLink(text.Object());
}

}  // namespace vta::ScoreLabel

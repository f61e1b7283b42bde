/*
 * Carries a story text and its style over to the text control on the same object. RenderText
 * stores its arguments and calls Render, which sets the direction, then the content, then the
 * style. The stored text lets the content step be repeated later without touching the style.
 */
#include "storyplayer/text/StoryTextRenderer.h"

#include <string>

#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/text/StoryPlayerUIText.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {
void StoryTextRenderer::Awake() { Control(); }

// Looks the control up on first use and keeps the pointer, so the other methods work even before
// Awake has run.
StoryPlayerUIText& StoryTextRenderer::Control() {
  if (!m_TextRenderer) m_TextRenderer = SceneObjectExtensions::EnsureComponent<StoryPlayerUIText>(Object());
  return *m_TextRenderer;
}

void StoryTextRenderer::RenderText(const StoryText& text, StoryElementSize textSize) {
  Text = text;
  TextSize = textSize;
  Render();
}

// Empties the control but leaves Text set, so a later Render or ForceTextContentRefresh brings the
// words back.
void StoryTextRenderer::ClearText() { Control().text.clear(); }

void StoryTextRenderer::ForceTextContentRefresh() {
  if (Text) RenderContent();
}

// Dereferences Text without a test; both callers check it first.
void StoryTextRenderer::RenderContent() {
  std::string content = Text->String();
  if (const auto& delegate = StoryPlayContext::Current().TextRendererDelegate) {
    if (std::optional<std::string> replaced = delegate->WillRenderText(content)) content = std::move(*replaced);
  }
  // A backslash followed by the letter n becomes a real line break. This comes after the delegate
  // so that substituted text is treated alike.
  StringExtensions::ReplaceAll(content, "\\n", "\n");
  Control().text = std::move(content);
}

void StoryTextRenderer::Render() {
  StoryPlayerUIText& control = Control();
  if (!Text) {
    control.IsRTL = false;
    return;
  }
  const StoryLanguage language = StoryPlayContext::Current().Language;
  control.IsRTL = language == StoryLanguage::Arabic || language == StoryLanguage::Hebrew;
  RenderContent();

  const StoryTextAttributes& style = Text->Attributes();
  control.resizeTextMinSize = style.MinSize();
  control.resizeTextMaxSize = style.MaxSize();
  control.fontSize = style.FontSize();
  const StoryFontResource font = style.Font();
  // A style that names no font leaves the control with the font it already has.
  if (!font.FontAsset.empty()) control.font = font.FontAsset;
  control.resizeTextForBestFit = TextSize.WidthType() == StoryElementSizeType::Absolute &&
                                 TextSize.HeightType() == StoryElementSizeType::Absolute;
  control.alignment = engine::TextAnchor::MiddleCenter;
  const StoryColor color = style.Color();
  control.color = color.IsValid() ? color.Color : engine::Color::White();
}

}  // namespace vta

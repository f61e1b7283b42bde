/*
 * Reveals a text by filtering and recolouring the quads of its mesh. PrepareAnimation finds the
 * text and makes the two mesh effects, and has to come before the tween: without the effects
 * Reveal does nothing, and without the text the letter count is 0. The tween then calls Reveal,
 * which updates both effects. When the mesh is built, each effect copies the vertices to shared
 * scratch storage, clears the helper and adds quads back.
 */
#include "storyplayer/effects/StoryTextCharByCharAnimationEffectRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {
namespace {

// Scratch storage shared by every mesh effect: the vertices set aside while a mesh is rebuilt.
std::vector<engine::UIVertex>& Scratch() {
  // Static so the buffer's capacity is reused. Its contents hold only within one ModifyMesh call,
  // since the next one overwrites them.
  static std::vector<engine::UIVertex> vertices;
  return vertices;
}

void AddQuad(engine::VertexHelper& vh, const engine::UIVertex* quad) {
  // Indices count from the vertices already present: with 8 in the helper, the triangles are 8, 9,
  // 10 and 10, 11, 8.
  const int first = vh.CurrentVertCount();
  for (int i = 0; i < 4; ++i) vh.AddVert(quad[i]);
  vh.AddTriangle(first, first + 1, first + 2);
  vh.AddTriangle(first + 2, first + 3, first);
}

// The shown character each quad of the control's mesh draws (a space has no quad).
std::vector<int> QuadLetters(const engine::Component& effect) {
  if (const auto* text = effect.GetComponent<engine::Text>()) return text->QuadCharacters();
  return {};
}
// A quad's letter; past the text's quads (a mesh of no text control), one letter a quad.
int LetterOf(const std::vector<int>& letters, size_t quad) {
  return quad < letters.size() ? letters[quad] : static_cast<int>(quad);
}

}  // namespace

void CharLimiter::SetNumberOfLetters(int count) { m_numberOfLetters = count; }

void CharLimiter::ModifyMesh(engine::VertexHelper& vh) {
  if (!IsActiveAndEnabled() || m_numberOfLetters == -1) return;
  std::vector<engine::UIVertex>& vertices = Scratch();
  // Copied before Clear, which empties the helper that AddQuad then refills.
  vertices = vh.Vertices();
  vh.Clear();
  const std::vector<int> letters = QuadLetters(*this);
  // For "a b" the quads belong to letters 0 and 2, so a limit of 2 keeps just the first quad. The
  // i + 4 bound drops an incomplete last quad.
  for (size_t i = 0; i + 4 <= vertices.size(); i += 4)
    if (LetterOf(letters, i / 4) < m_numberOfLetters) AddQuad(vh, &vertices[i]);
}

void CharAlpha::SetCharAlpha(int charIndex, unsigned char alpha) { m_alpha[charIndex] = alpha; }

void CharAlpha::ModifyMesh(engine::VertexHelper& vh) {
  if (!IsActiveAndEnabled() || m_alpha.empty()) return;
  std::vector<engine::UIVertex>& vertices = Scratch();
  vertices = vh.Vertices();
  vh.Clear();
  const std::vector<int> letters = QuadLetters(*this);
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The four vertices of a quad share i / 4 and so get the same alpha; letters without an entry
    // keep their own.
    if (auto entry = m_alpha.find(LetterOf(letters, i / 4)); entry != m_alpha.end())
      vertices[i].color.a = static_cast<float>(entry->second) / 255.0f;
  }
  for (size_t i = 0; i + 4 <= vertices.size(); i += 4) AddQuad(vh, &vertices[i]);
}

void StoryTextCharByCharAnimationEffectRenderer::PrepareAnimation() {
  textRenderer = GetComponentInChildren<engine::Text>(true);
  if (!textRenderer) {
    engine::Log::Error("Missing required text renderer in component or children");
    return;
  }
  // The effects go on the text's own object because QuadLetters looks for the Text beside the
  // effect.
  engine::SceneObject& control = textRenderer->Object();
  charLimiter = SceneObjectExtensions::EnsureComponent<CharLimiter>(control);
  charAlpha = SceneObjectExtensions::EnsureComponent<CharAlpha>(control);
  charLimiter->SetNumberOfLetters(0);
  numberOfLettersBeingShown = 0;
  lastInterpolateFactor = 0;
}

int StoryTextCharByCharAnimationEffectRenderer::LettersShown() const {
  return textRenderer ? textRenderer->CharacterCount() : 0;
}

engine::Tween StoryTextCharByCharAnimationEffectRenderer::PerformAnimationWithSpeed(float lettersPerSecond) {
  // 20 letters at 10 letters per second take 2 seconds.
  return PerformAnimationWithDuration(static_cast<float>(LettersShown()) / lettersPerSecond);
}

engine::Tween StoryTextCharByCharAnimationEffectRenderer::PerformAnimationWithDuration(float totalDuration) {
  const engine::Ref<StoryTextCharByCharAnimationEffectRenderer> self(this);
  return engine::Tween::Value(0, static_cast<float>(LettersShown()), totalDuration,
                              [self](float t) {
                                if (auto* renderer = self.Get()) renderer->Reveal(t);
                              })
      .SetLink(*this);
}

// At t = 2.5, k is 2: the limit becomes 3 and letter 2 gets alpha 127 (0.5 * 255, cut to a whole
// number).
void StoryTextCharByCharAnimationEffectRenderer::Reveal(float t) {
  if (!charLimiter || !charAlpha) return;
  const int k = static_cast<int>(std::floor(t));
  numberOfLettersBeingShown = k + 1;
  charLimiter->SetNumberOfLetters(numberOfLettersBeingShown);
  charAlpha->SetCharAlpha(k, static_cast<unsigned char>((t - static_cast<float>(k)) * 255.0f));
  const int previous = static_cast<int>(std::floor(lastInterpolateFactor));
  // Completes the letter left behind, which would otherwise stay at its last partial alpha. With 5
  // letters the final t is 5, so k is past the text and this step completes letter 4 if it was the
  // last one fading.
  if (previous < k) charAlpha->SetCharAlpha(previous, 255);
  lastInterpolateFactor = t;
}

}  // namespace vta

#pragma once
// Reveals an element's text letter by letter: a value t runs from 0 to the number of letters shown; the
// letters below floor(t) are shown, the letter at floor(t) fades in with the fraction of t, the rest are
// hidden. Letters are the text's shown characters, spaces among them (a space has no quad, so its turn
// shows nothing new). Two mesh effects on the text control do it: CharLimiter keeps the first letters'
// quads, CharAlpha sets the alpha of single letters; each finds a quad's letter from the text
// (Text::QuadCharacters).

#include <map>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
class Text;
}

namespace vta {

// Keeps only the quads (four vertices each) of the control's first NumberOfLetters letters.
class CharLimiter : public engine::Component, public engine::IMeshModifier {
 public:
  // -1: no limit.
  int NumberOfLetters() const { return m_numberOfLetters; }
  void SetNumberOfLetters(int count);

  void ModifyMesh(engine::VertexHelper& vh) override;
  bool AddMeshKey(engine::MeshKey& key) const override {
    key.Put(m_numberOfLetters);
    return true;
  }

 private:
  int m_numberOfLetters = -1;
};

// Replaces the alpha of the letters it has an entry for (0 to 255).
class CharAlpha : public engine::Component, public engine::IMeshModifier {
 public:
  void SetCharAlpha(int charIndex, unsigned char alpha);
  const std::map<int, unsigned char>& Alphas() const { return m_alpha; }

  void ModifyMesh(engine::VertexHelper& vh) override;
  bool AddMeshKey(engine::MeshKey& key) const override {
    for (const auto& [index, alpha] : m_alpha) key.Put(index), key.Put(alpha);
    return true;
  }

 private:
  std::map<int, unsigned char> m_alpha;
};

class StoryTextCharByCharAnimationEffectRenderer : public engine::Component {
 public:
  engine::Text* textRenderer = nullptr;
  CharLimiter* charLimiter = nullptr;
  CharAlpha* charAlpha = nullptr;
  float lastInterpolateFactor = 0;
  int numberOfLettersBeingShown = 0;

  // Finds the text control on the element or below it and hides the whole text.
  void PrepareAnimation();
  engine::Tween PerformAnimationWithSpeed(float lettersPerSecond);
  engine::Tween PerformAnimationWithDuration(float totalDuration);

 private:
  int LettersShown() const;
  void Reveal(float t);
};

}  // namespace vta

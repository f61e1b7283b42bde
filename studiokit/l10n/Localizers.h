#pragma once
// Localizers: components that put the catalog value of a key onto the element beside them on the same
// object (a UI text, a rich text, an image, an audio source), and apply it again whenever the text service
// announces a language change. The text service must exist before a localizer starts.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Sprite;
}

namespace Tessant::StudioKit::Localization {

enum class TextCase { Normal = 0, Lower = 1, Upper = 2 };

// The text in the case asked for.
std::string ApplyCase(const std::string& text, TextCase textCase);

template <class T>
class AbstractLocalizer : public engine::Component {
 public:
  // The key applied now.
  std::string localizationKey;
  // Apply the key when the component starts.
  bool localizeOnStart = true;

  // The element driven, looked up on the same object (again when it was destroyed).
  T* Component() {
    if (!component) component = engine::Ref<T>(GetComponent<T>());
    return component.Get();
  }

  void Start() override;
  void OnDestroy() override;

  virtual void ExtendStart() {}
  virtual void ExtendOnDestroy() {}
  virtual void UpdateLocalization() = 0;
  virtual void UpdateLocalization(const std::string& newLocalizationKey) { localizationKey = newLocalizationKey; }

 private:
  engine::Ref<T> component;
  // Tied to the service it was made with: a later service never loses a subscriber to it.
  engine::Connection m_subscription;
};

// A plain UI text.
class LocalizerText : public AbstractLocalizer<engine::Text> {
 public:
  TextCase textCase = TextCase::Normal;

  std::string DisplayedText();
  // Applies the case and puts the text on the element.
  virtual void SetText(const std::string& newText, TextCase newTextCase);
  using AbstractLocalizer::UpdateLocalization;
  void UpdateLocalization() override;
  void UpdateLocalization(const std::string& newLocalizationKey) override;
  // In the given case, which is not stored.
  void UpdateLocalization(TextCase newTextCase);
  // The given key in the given case; neither is stored.
  void UpdateLocalization(const std::string& newLocalizationKey, TextCase newTextCase);
  // A literal text.
  void UpdateText(const std::string& newText);
  void UpdateText(const std::string& newText, TextCase newTextCase);
};

// A rich text: as a plain one, with the right-to-left flag of the service's language, and its alignment
// mirrored at start when that language is right to left.
class LocalizerTextPro : public LocalizerText {
 public:
  using LocalizerText::SetText;
  using LocalizerText::UpdateText;
  void SetText(const std::string& newText, TextCase newTextCase) override;
  // Sets the flag, applies the case, then puts the text on the element (PutText).
  void SetText(const std::string& newText, TextCase newTextCase, bool isRightToLeft);
  void UpdateText(const std::string& newText, TextCase newTextCase, bool isRightToLeft);
  void ExtendStart() override;
  // Left and right alignments swap (top, middle and bottom); the others stay.
  void InvertAlignment();

 protected:
  // The photo safari's way: the host's SetLiteralText (its font and direction for its language); the
  // element's own text when the host offers none (a module running alone).
  virtual void PutText(engine::Text& element, const std::string& text);
};

namespace Music {

// The music game's re-skinnable text: re-colours a text for the character in focus (and sets it again).
class ReskinnableText : public engine::Component {
 public:
  virtual void UpdateColor(engine::Text& element, const std::string& text) = 0;
};

// The music game's rich text localizer: the text goes on the element directly, then to its re-skin element.
class LocalizerTextPro : public Localization::LocalizerTextPro {
 public:
  engine::Ref<ReskinnableText> reskinnableText;
  bool LocalizeOnStart() const { return localizeOnStart; }
  void SetLocalizeOnStart(bool value) { localizeOnStart = value; }

 protected:
  void PutText(engine::Text& element, const std::string& text) override;
};

}  // namespace Music

// A UI image whose sprite is a module resource named by the key's text.
class LocalizerImage : public AbstractLocalizer<engine::Image> {
 public:
  // Set while the shown sprite was loaded here: the next replacement destroys it.
  bool unloadRequest = false;

  bool PreserveAspect();
  void SetPreserveAspect(bool preserve);
  using AbstractLocalizer::UpdateLocalization;
  void UpdateLocalization() override;
  void UpdateLocalization(const std::string& newLocalizationKey) override;
  void SetSprite(std::shared_ptr<engine::Sprite> newSprite);
  // A sprite from a caller: it displaces the shown one without destroying it.
  void UpdateSprite(std::shared_ptr<engine::Sprite> newSprite);
};

// An audio source whose clip is a module resource named by the key's text.
class LocalizerAudio : public AbstractLocalizer<engine::AudioSource> {
 public:
  bool unloadRequest = false;

  float AudioClipLength();
  float Volume();
  void SetVolume(float volume);
  bool IsPlaying();
  void PlayAudioClip();
  void StopAudioClip();
  using AbstractLocalizer::UpdateLocalization;
  void UpdateLocalization() override;
  void UpdateLocalization(const std::string& newLocalizationKey) override;
  // Stops the source, destroys an owned clip, and puts the new clip on without starting it.
  void SetAudioClip(std::shared_ptr<engine::AudioClip> newAudioClip);
  void UpdateAudioClip(std::shared_ptr<engine::AudioClip> newAudioClip);
};

}  // namespace Tessant::StudioKit::Localization

/*
 * Moves catalog values onto UI and audio elements. Start subscribes a localizer to the text
 * service and, if asked to, applies the stored key; each language change then applies that key
 * again through the virtual UpdateLocalization(). Text localizers pass every change through
 * SetText, which applies the case. Image and audio localizers treat the key's text as a resource
 * name, load the resource and swap it in. An element that is missing makes the setters do nothing.
 */
#include "studiokit/l10n/Localizers.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/util/TextCase.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "studiokit/app/HostResources.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::StudioKit::Localization {

std::string ApplyCase(const std::string& text, TextCase textCase) {
  switch (textCase) {
    case TextCase::Lower: return engine::TextCase::ToLower(text);
    case TextCase::Upper: return engine::TextCase::ToUpper(text);
    case TextCase::Normal: break;
  }
  return text;
}

namespace {

// No service, an empty key and an unknown key all come back as an empty text, so a text localizer
// then blanks its element.
std::string TextOf(const std::string& key) {
  Service* service = Service::Instance();
  return service ? service->GetText(key).value_or(std::string()) : std::string();
}

bool ServiceRightToLeft() {
  Service* service = Service::Instance();
  return service && service->IsLanguageRightToLeft();
}

}  // namespace

// ---- AbstractLocalizer

template <class T>
void AbstractLocalizer<T>::Start() {
  // The handler calls the overload without a key, so a language change applies whatever
  // localizationKey holds at that time.
  if (Service* service = Service::Instance())
    m_subscription = service->OnLanguageChanged.ConnectScoped([this] { UpdateLocalization(); });
  else
    engine::Log::Error("Localization: " + Object().Name() + " started before the text service exists");
  if (localizeOnStart) UpdateLocalization();
  // Runs after the first text was applied, and also when localizeOnStart is off.
  ExtendStart();
}

template <class T>
void AbstractLocalizer<T>::OnDestroy() {
  // Cut before the hook runs, so a language change raised from inside the hook no longer reaches
  // this localizer.
  m_subscription.Disconnect();
  ExtendOnDestroy();
}

// The template's Start and OnDestroy are defined only in this source file, so each element type in
// use must be instantiated here. A localizer for a new type fails to link without a line of its
// own.
template class AbstractLocalizer<engine::Text>;
template class AbstractLocalizer<engine::Image>;
template class AbstractLocalizer<engine::AudioSource>;

// ---- LocalizerText

std::string LocalizerText::DisplayedText() { return Component() ? Component()->text : std::string(); }

// The text updates of this class all end here. As it is virtual, the rich text localizer adds its
// direction flag by overriding this one method.
void LocalizerText::SetText(const std::string& newText, TextCase newTextCase) {
  if (engine::Text* element = Component()) element->text = ApplyCase(newText, newTextCase);
}

void LocalizerText::UpdateLocalization() { SetText(TextOf(localizationKey), textCase); }

void LocalizerText::UpdateLocalization(const std::string& newLocalizationKey) {
  AbstractLocalizer::UpdateLocalization(newLocalizationKey);
  SetText(TextOf(localizationKey), textCase);
}

void LocalizerText::UpdateLocalization(TextCase newTextCase) { SetText(TextOf(localizationKey), newTextCase); }

// Since nothing is stored, the next language change goes back to localizationKey and textCase.
void LocalizerText::UpdateLocalization(const std::string& newLocalizationKey, TextCase newTextCase) {
  SetText(TextOf(newLocalizationKey), newTextCase);
}

// Shown until the next language change, which puts the stored key's text back.
void LocalizerText::UpdateText(const std::string& newText) { SetText(newText, textCase); }

void LocalizerText::UpdateText(const std::string& newText, TextCase newTextCase) { SetText(newText, newTextCase); }

// ---- LocalizerTextPro

void LocalizerTextPro::SetText(const std::string& newText, TextCase newTextCase) {
  // Asks the service on each call, so the direction follows a language change without any state
  // kept here.
  SetText(newText, newTextCase, ServiceRightToLeft());
}

void LocalizerTextPro::SetText(const std::string& newText, TextCase newTextCase, bool isRightToLeft) {
  engine::Text* element = Component();
  if (!element) return;
  element->rightToLeft = isRightToLeft;
  PutText(*element, ApplyCase(newText, newTextCase));
}

void LocalizerTextPro::PutText(engine::Text& element, const std::string& text) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.SetLiteralText)
    host.SetLiteralText(&element, text);
  else
    element.text = text;
}

// The given direction holds for this text only: a later call without the flag takes the service's
// direction again.
void LocalizerTextPro::UpdateText(const std::string& newText, TextCase newTextCase, bool isRightToLeft) {
  SetText(newText, newTextCase, isRightToLeft);
}

void LocalizerTextPro::ExtendStart() {
  LocalizerText::ExtendStart();
  // The swap is its own inverse, so a second call would undo the first. It must not move into
  // SetText, which runs on every update.
  if (ServiceRightToLeft()) InvertAlignment();
}

void LocalizerTextPro::InvertAlignment() {
  engine::Text* element = Component();
  if (!element) return;
  using A = engine::TextAnchor;
  switch (element->alignment) {
    case A::UpperLeft: element->alignment = A::UpperRight; break;
    case A::UpperRight: element->alignment = A::UpperLeft; break;
    case A::MiddleLeft: element->alignment = A::MiddleRight; break;
    case A::MiddleRight: element->alignment = A::MiddleLeft; break;
    case A::LowerLeft: element->alignment = A::LowerRight; break;
    case A::LowerRight: element->alignment = A::LowerLeft; break;
    default: break;
  }
}

void Music::LocalizerTextPro::PutText(engine::Text& element, const std::string& text) {
  element.text = text;
  // Comes after the assignment, because the re-skin is handed what the element now holds.
  if (ReskinnableText* reskin = reskinnableText.Get()) reskin->UpdateColor(element, element.text);
}

// ---- LocalizerImage

bool LocalizerImage::PreserveAspect() { return Component() && Component()->preserveAspect; }

void LocalizerImage::SetPreserveAspect(bool preserve) {
  if (engine::Image* image = Component()) image->preserveAspect = preserve;
}

// Passes the stored key to the overload below, where storing it again changes nothing.
void LocalizerImage::UpdateLocalization() { UpdateLocalization(localizationKey); }

// The key is stored before the load. If the load fails, the new key stays and the image keeps its
// old sprite and unloadRequest its old value.
void LocalizerImage::UpdateLocalization(const std::string& newLocalizationKey) {
  AbstractLocalizer::UpdateLocalization(newLocalizationKey);
  const std::string name = TextOf(newLocalizationKey);
  std::shared_ptr<engine::Sprite> sprite = LoadHostSprite(name);
  if (!sprite) {
    engine::Log::Error(Message::Format(Message::SpriteNotFound, name));
    return;
  }
  unloadRequest = true;
  SetSprite(std::move(sprite));
}

void LocalizerImage::SetSprite(std::shared_ptr<engine::Sprite> newSprite) {
  engine::Image* image = Component();
  // A null sprite is ignored, so this cannot be used to clear the image.
  if (!newSprite || !image) return;
  // The owned sprite and its texture go with it (nothing else holds what was loaded here).
  if (image->sprite && unloadRequest) image->sprite.reset();
  image->sprite = std::move(newSprite);
}

void LocalizerImage::UpdateSprite(std::shared_ptr<engine::Sprite> newSprite) {
  // Must be cleared before SetSprite, which reads it to decide on the reset.
  unloadRequest = false;
  SetSprite(std::move(newSprite));
}

// ---- LocalizerAudio

float LocalizerAudio::AudioClipLength() {
  // Zero stands for a missing source as well as for a source without a clip.
  engine::AudioSource* source = Component();
  return source && source->clip ? source->clip->Length() : 0.0f;
}

float LocalizerAudio::Volume() { return Component() ? Component()->Volume() : 0.0f; }

void LocalizerAudio::SetVolume(float volume) {
  // Values outside 0 to 1 are cut to the nearer end: 1.5 becomes 1 and -0.2 becomes 0.
  if (engine::AudioSource* source = Component()) source->SetVolume(engine::Mathf::Clamp01(volume));
}

bool LocalizerAudio::IsPlaying() { return Component() && Component()->IsPlaying(); }

void LocalizerAudio::PlayAudioClip() {
  // A source that is already playing is left alone, so a repeated call does not restart the clip.
  if (engine::AudioSource* source = Component(); source && !source->IsPlaying()) source->Play();
}

void LocalizerAudio::StopAudioClip() {
  if (engine::AudioSource* source = Component(); source && source->IsPlaying()) source->Stop();
}

void LocalizerAudio::UpdateLocalization() { UpdateLocalization(localizationKey); }

// Works as for images: a failed load keeps the current clip, and a playing source plays on, since
// it is stopped only in SetAudioClip.
void LocalizerAudio::UpdateLocalization(const std::string& newLocalizationKey) {
  AbstractLocalizer::UpdateLocalization(newLocalizationKey);
  const std::string name = TextOf(newLocalizationKey);
  std::shared_ptr<engine::AudioClip> clip = LoadHost<engine::AudioClip>(name);
  if (!clip) {
    engine::Log::Error(Message::Format(Message::AudioClipNotFound, name));
    return;
  }
  unloadRequest = true;
  SetAudioClip(std::move(clip));
}

void LocalizerAudio::SetAudioClip(std::shared_ptr<engine::AudioClip> newAudioClip) {
  engine::AudioSource* source = Component();
  if (!newAudioClip || !source) return;
  // Stops playback while the old clip is still on the source, before that clip is released.
  if (source->IsPlaying()) source->Stop();
  if (source->clip && unloadRequest) source->clip.reset();
  source->clip = std::move(newAudioClip);
}

void LocalizerAudio::UpdateAudioClip(std::shared_ptr<engine::AudioClip> newAudioClip) {
  // As with sprites, SetAudioClip reads the flag, so it is cleared first.
  unloadRequest = false;
  SetAudioClip(std::move(newAudioClip));
}

}  // namespace Tessant::StudioKit::Localization

/*
 * Loads the localization bundle, switches language and plays voices, either recorded clips or
 * text-to-speech. ChangeLanguage replaces the table, font data and voice clips together and then
 * raises OnChangeLanguage, so listeners read the new state. PlayVoice tries clips first and can
 * fall back to Speak. One set of speech callbacks is held at a time: Speak stores it, and the
 * engine's start and complete signals, connected at the end of the start task, drive it.
 */
#include "appbase/localization/VTLanguageManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "appbase/PlatformUtility.h"
#include "appbase/localization/LanguageStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/TextCase.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace vta {

// ---- LanguageChangedEvent ------------------------------------------------------------------------

LanguageChangedEvent::LanguageChangedEvent() { Add([](VTLanguageManager&) {}); }

// The constructor's empty handler takes id 1, so the first real subscriber gets 2 and Count is one
// higher than the number of subscribers. Keep the returned id, since Remove needs it.
int LanguageChangedEvent::Add(Handler handler) {
  std::lock_guard lock(m_mutex);
  int id = m_nextId++;
  m_handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
  return id;
}

void LanguageChangedEvent::Remove(int id) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
}

void LanguageChangedEvent::Raise(VTLanguageManager& manager) const {
  // Handlers run on a copy and without the lock, because a handler may call Add or Remove, which
  // lock the same non-recursive mutex. The shared pointers keep a handler alive even if it removes
  // itself while running. One added during the raise waits for the next raise.
  std::vector<std::pair<int, std::shared_ptr<Handler>>> snapshot;
  {
    std::lock_guard lock(m_mutex);
    snapshot = m_handlers;
  }
  for (auto& [id, handler] : snapshot) {
    bool still;
    {
      std::lock_guard lock(m_mutex);
      // Checked again before each call, so a handler that an earlier one has just removed is
      // skipped.
      still = std::any_of(m_handlers.begin(), m_handlers.end(), [id = id](const auto& h) { return h.first == id; });
    }
    if (still) (*handler)(manager);
  }
}

size_t LanguageChangedEvent::Count() const {
  std::lock_guard lock(m_mutex);
  return m_handlers.size();
}

// ---- VTLanguageManager ---------------------------------------------------------------------------

std::vector<std::string> VTLanguageManager::GetSupportedLanguages() const {
  return m_Hub ? m_Hub->GetLanguageCodes() : std::vector<std::string>{};
}

void VTLanguageManager::Start() {
  StartCoroutine(StartRoutine());
}

engine::Routine VTLanguageManager::StartRoutine() {
  m_BundlePath = engine::Application::StreamingAssetsPath() + "/Asset_Bundles/" + PlatformUtility::GetPlatformName() +
                 "/" + m_LocalizationBundleName;
  auto request = engine::LoadAssetBundleAsync(m_BundlePath);
  // The task pauses here until the bundle request is done. If the bundle is missing, the exception
  // below ends the start-up and Initialized stays false.
  co_yield request;
  if (!request->assetBundle)
    throw std::runtime_error("[VTLanguageManager] Unable to load localization assetbundle at bundle path " + m_BundlePath);
  // Must be set before the next lines: LoadVoices and the font loading in ChangeLanguage give null
  // without a bundle.
  m_LocalizationBundle = request->assetBundle;
  m_VoiceDataEN = LoadVoices("en");
  // Applies the current code again now that the bundle can supply font and clips. The device's
  // choice follows, so listeners can be told twice during start-up, and the flag is set only after
  // both.
  ChangeLanguage(m_CurrentLanguageCode);
  LanguageStore::Instance().RefreshLanguage();
  s_Initialized = true;
  m_SpeechStartConnection = engine::TextToSpeech::OnSpeakStart().ConnectScoped([this](const engine::TtsSpeech&) { OnSpeechStarted(); });
  m_SpeechCompleteConnection =
      engine::TextToSpeech::OnSpeakComplete().ConnectScoped([this](const engine::TtsSpeech&) { OnSpeechCompleted(); });
}

// The connected lambdas capture this, so they must be cut before the object goes away.
void VTLanguageManager::OnDisable() {
  m_SpeechStartConnection.Disconnect();
  m_SpeechCompleteConnection.Disconnect();
}

void VTLanguageManager::OnDestroy() {
  m_SpeechStartConnection.Disconnect();
  m_SpeechCompleteConnection.Disconnect();
  ComponentSingleton<VTLanguageManager>::OnDestroy();
}

// Callers check AreVoicesReady first.
void VTLanguageManager::PickVoice() {
  m_CurrentVoice = engine::TextToSpeech::GetVoiceForCulture(m_CurrentLanguageCode, /*fuzzy=*/true, "en");
}

std::shared_ptr<VTVoicesData> VTLanguageManager::LoadVoices(const std::string& languageCode) {
  if (!m_VoicesHub || !m_LocalizationBundle) return nullptr;
  auto entry = m_VoicesHub->Voices.find(languageCode);
  if (entry == m_VoicesHub->Voices.end()) return nullptr;
  // The cache is keyed by the voice asset's name, not by the language, so two codes that name the
  // same asset share one loaded object.
  auto cached = m_LoadedVoices.find(entry->second);
  if (cached != m_LoadedVoices.end()) return cached->second;
  auto data = VTVoicesData::Load(*m_LocalizationBundle, entry->second);
  m_LoadedVoices[entry->second] = data;
  return data;
}

// There is no test for an unchanged code: calling it with the current language reloads and raises
// the event again.
void VTLanguageManager::ChangeLanguage(const std::string& languageCode) {
  m_CurrentLanguageCode = languageCode;
  m_CurrentData = m_Hub ? m_Hub->GetLocalization(languageCode) : nullptr;
  // When the engine's voices are not ready yet, Speak picks one later if none is valid by then.
  if (engine::TextToSpeech::AreVoicesReady()) PickVoice();

  std::string fontName;
  if (m_FontHub) {
    auto font = m_FontHub->Fonts.find(languageCode);
    // The font table is searched by the exact code; a code without an entry gets the hub's default
    // font.
    fontName = font != m_FontHub->Fonts.end() ? font->second : m_FontHub->DefaultFont;
  }
  s_CurrentFontData = (m_LocalizationBundle && !fontName.empty()) ? VTFontData::Load(*m_LocalizationBundle, fontName) : nullptr;

  m_CurrentVoiceData = LoadVoices(languageCode);
  OnChangeLanguage.Raise(*this);
}

// A missing key and an empty text look the same to the caller. Lookup and LocalizedSpeak both rely
// on the empty result.
std::string VTLanguageManager::GetTextValue(const std::string& key) const {
  if (!m_CurrentData) return {};
  auto it = m_CurrentData->find(key);
  return it != m_CurrentData->end() ? it->second : std::string();
}

std::string VTLanguageManager::GetTextValue(const std::string& key, const std::string& languageCode) const {
  const VTLocalizationData* table = m_Hub ? m_Hub->GetLocalization(languageCode) : nullptr;
  if (!table) return {};
  auto it = table->find(key);
  return it != table->end() ? it->second : std::string();
}

bool VTLanguageManager::IsLanguageRTL() const {
  const std::string code = engine::TextCase::ToLower(m_CurrentLanguageCode);
  return code == "he" || code == "ar";
}

engine::AudioSource* VTLanguageManager::VoiceSpeaker() const { return m_VoiceSpeaker.Get(); }

// Needs an existing speaker and an entry that Playable has returned; PlayVoice ensures both.
float VTLanguageManager::PlayClip(const VTVoiceInfo& info) {
  m_VoiceSpeaker->SetPitch(info.Pitch);
  m_VoiceSpeaker->PlayOneShot(info.Clip, info.Volume);
  return info.Clip->Length();
}

float VTLanguageManager::PlayVoice(const std::string& audioKey, bool fallbackToTTS) {
  // The speaker is created at the first call and reused afterwards, so VoiceSpeaker is null until
  // then.
  if (!m_VoiceSpeaker) {
    engine::AudioSource* speaker = Object().AddComponent<engine::AudioSource>();
    speaker->loop = false;
    speaker->playOnAwake = false;
    m_VoiceSpeaker = speaker;
  }
  auto usable = [&](const std::shared_ptr<VTVoicesData>& data) -> const VTVoiceInfo* {
    return data ? data->Playable(audioKey) : nullptr;
  };
  if (const VTVoiceInfo* info = usable(m_CurrentVoiceData)) return PlayClip(*info);
  // Only "en-us" borrows the clips loaded for "en". A language such as "fr" without a clip goes
  // straight to text-to-speech, or returns 0 when that is not wanted.
  if (engine::TextCase::ToLower(m_CurrentLanguageCode) == "en-us")
    if (const VTVoiceInfo* info = usable(m_VoiceDataEN)) return PlayClip(*info);
  if (!fallbackToTTS) return 0;
  const std::string text = GetTextValue(audioKey);
  Speak(text);
  float estimate = engine::TextToSpeech::ApproximateSpeechLength(text, 1, 175, 0.9f);
  // An estimate that is not a number or is negative becomes 0, so callers can use the result as a
  // waiting time.
  return (std::isnan(estimate) || estimate < 0) ? 0.0f : estimate;
}

// A new speech always interrupts the running one, whose cancel callback runs before the new
// callbacks are stored. Returning false means that none of the callbacks passed in will be called.
bool VTLanguageManager::Speak(const std::string& text, std::function<void()> onSpeechStart,
                              std::function<void()> onSpeechCompleted, std::function<void()> onSpeechCanceled,
                              bool /*overrideSpeech*/) {
  if (!m_CurrentVoice.Valid()) {
    if (!engine::TextToSpeech::AreVoicesReady()) return false;
    PickVoice();
  }
  if (!engine::TextToSpeech::IsAvailable()) return false;
  if (engine::TextToSpeech::IsSpeaking()) {
    engine::TextToSpeech::Silence();
    m_IsSpeaking = false;
    // The exchange empties the field before the call, so the callback runs at most once.
    if (auto cancel = std::exchange(m_OnSpeechCanceled, nullptr)) cancel();
  }
  // Stored before the engine is asked to speak, so a start signal finds the new callbacks already
  // in place.
  m_OnSpeechStart = std::move(onSpeechStart);
  m_OnSpeechCompleted = std::move(onSpeechCompleted);
  m_OnSpeechCanceled = std::move(onSpeechCanceled);
  // A speech the engine could not start would never report its end; say so to the caller instead.
  if (engine::TextToSpeech::Speak(text, m_CurrentVoice, 1, 1, 1, /*markup=*/true) == 0) {
    m_OnSpeechStart = m_OnSpeechCompleted = m_OnSpeechCanceled = nullptr;
    return false;
  }
  return true;
}

bool VTLanguageManager::LocalizedSpeak(const std::string& textCode, std::function<void()> onSpeechStart,
                                       std::function<void()> onSpeechCompleted,
                                       std::function<void()> onSpeechCanceled, bool overrideSpeech) {
  const std::string text = GetTextValue(textCode);
  // Without a text nothing is interrupted: a speech already running goes on.
  if (text.empty()) return false;
  return Speak(text, std::move(onSpeechStart), std::move(onSpeechCompleted), std::move(onSpeechCanceled),
               overrideSpeech);
}

void VTLanguageManager::CancelSpeech() {
  engine::TextToSpeech::Silence();
  m_IsSpeaking = false;
  // Start and completion are dropped first, so only the cancel callback reports the end of this
  // speech.
  m_OnSpeechStart = m_OnSpeechCompleted = nullptr;
  if (auto cancel = std::exchange(m_OnSpeechCanceled, nullptr)) cancel();
}

// Stops one source per call, with the recorded clip first. Unlike CancelSpeech, it does not run
// the cancel callback.
void VTLanguageManager::StopVoice() {
  if (m_VoiceSpeaker && m_VoiceSpeaker->IsPlaying()) {
    m_VoiceSpeaker->Stop();
  } else if (engine::TextToSpeech::IsSpeaking()) {
    engine::TextToSpeech::Silence();
    m_IsSpeaking = false;
  }
}

void VTLanguageManager::OnSpeechStarted() {
  m_IsSpeaking = true;
  if (m_OnSpeechStart) m_OnSpeechStart();
}

void VTLanguageManager::OnSpeechCompleted() {
  m_IsSpeaking = false;
  // The callbacks are taken out and cleared before done runs, because done may start the next
  // speech. Clearing afterwards would wipe the callbacks that speech has just stored.
  auto done = std::exchange(m_OnSpeechCompleted, nullptr);
  m_OnSpeechStart = m_OnSpeechCanceled = nullptr;
  if (done) done();
}

}  // namespace vta

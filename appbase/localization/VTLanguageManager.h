#pragma once
// The language manager: owns the current language, its text table, font and materials, its recorded voice
// clips and its text-to-speech voice. A component singleton kept across scene loads, built from the
// template "Templates/VT Language Manager" (RegisterShellTemplates). Its start task loads the localization
// asset bundle, applies "en", then lets the language store choose the device's language.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "appbase/localization/VTLocalizationData.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/device/playback/TextToSpeech.h"
#include "framework/Toolkit/ComponentSingleton.h"

#include "engine/core/EngineState.h"

namespace engine {
class AssetBundle;
class AudioSource;
}  // namespace engine

namespace vta {

class VTLanguageManager;

// An event whose subscriptions may be added and removed from any thread. It holds an empty handler from
// construction, so raising it never fails.
class LanguageChangedEvent {
 public:
  using Handler = std::function<void(VTLanguageManager&)>;
  LanguageChangedEvent();
  int Add(Handler handler);
  void Remove(int id);
  void Raise(VTLanguageManager& manager) const;
  size_t Count() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::pair<int, std::shared_ptr<Handler>>> m_handlers;
  int m_nextId = 1;
};

class VTLanguageManager : public ComponentSingleton<VTLanguageManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/VT Language Manager"};

  // Set in the template.
  std::shared_ptr<VTLocalizationHub> m_Hub;
  std::shared_ptr<VTLocalizationVoices> m_VoicesHub;
  std::shared_ptr<VTLocalizationFonts> m_FontHub;
  std::string m_LocalizationBundleName;

  // Start-up of the manager finished (the bundle loaded and the device's language applied).
  static bool Initialized() { return s_Initialized; }
  // Font data of the current language, or null.
  static std::shared_ptr<VTFontData> CurrentFontData() { return s_CurrentFontData; }

  std::vector<std::string> GetSupportedLanguages() const;
  void ChangeLanguage(const std::string& languageCode);
  const std::string& CurrentLanguageCode() const { return m_CurrentLanguageCode; }
  // The key's text in the current table; empty when the key is missing.
  std::string GetTextValue(const std::string& key) const;
  // The key's text in the table of the code (else of "en"); empty when missing.
  std::string GetTextValue(const std::string& key, const std::string& languageCode) const;
  // The current code, lower-cased, is "he" or "ar".
  bool IsLanguageRTL() const;

  // Plays the key's recorded voice, or speaks its text when `fallbackToTTS`; the expected seconds.
  float PlayVoice(const std::string& audioKey, bool fallbackToTTS);
  // Speaks a text with text-to-speech; `overrideSpeech` has no effect.
  bool Speak(const std::string& text, std::function<void()> onSpeechStart = {},
             std::function<void()> onSpeechCompleted = {}, std::function<void()> onSpeechCanceled = {},
             bool overrideSpeech = false);
  // Speaks the text of a key; false when the key has no text.
  bool LocalizedSpeak(const std::string& textCode, std::function<void()> onSpeechStart = {},
                      std::function<void()> onSpeechCompleted = {}, std::function<void()> onSpeechCanceled = {},
                      bool overrideSpeech = false);
  void CancelSpeech();
  void StopVoice();
  bool IsSpeaking() const { return m_IsSpeaking; }

  // Raised after every language change.
  LanguageChangedEvent OnChangeLanguage;

  // Read by tests and tools.
  const std::string& BundlePath() const { return m_BundlePath; }
  const std::shared_ptr<VTVoicesData>& CurrentVoiceData() const { return m_CurrentVoiceData; }
  const engine::TtsVoice& CurrentVoice() const { return m_CurrentVoice; }
  engine::AudioSource* VoiceSpeaker() const;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine StartRoutine();
  void PickVoice();
  std::shared_ptr<VTVoicesData> LoadVoices(const std::string& languageCode);
  float PlayClip(const VTVoiceInfo& info);
  void OnSpeechStarted();
  void OnSpeechCompleted();

  engine::Ref<engine::AudioSource> m_VoiceSpeaker;
  std::string m_CurrentLanguageCode = "en";
  const VTLocalizationData* m_CurrentData = nullptr;
  std::shared_ptr<VTVoicesData> m_CurrentVoiceData;
  std::shared_ptr<VTVoicesData> m_VoiceDataEN;
  engine::TtsVoice m_CurrentVoice;
  bool m_IsSpeaking = false;
  std::function<void()> m_OnSpeechStart, m_OnSpeechCompleted, m_OnSpeechCanceled;
  std::string m_BundlePath;
  std::shared_ptr<engine::AssetBundle> m_LocalizationBundle;
  std::map<std::string, std::shared_ptr<VTVoicesData>> m_LoadedVoices;
  engine::Connection m_SpeechStartConnection, m_SpeechCompleteConnection;

  static inline engine::EngineLocal<std::shared_ptr<VTFontData>> s_CurrentFontData;
  static inline engine::EngineLocal<bool> s_Initialized{false};
};

}  // namespace vta

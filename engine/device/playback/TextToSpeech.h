#pragma once
// Text-to-speech: voices by culture, speech with rate, pitch and volume, silence, speaking state, a speech
// length estimate, and start and completion notifications on the main thread.
//
// Two back ends stand in for the device's speech engine (setting "textToSpeech.engine"):
//   "espeak-ng"  synthesizes each text with the espeak-ng program into a WAV file under the temporary-cache
//                folder; the speech lasts as long as that recording;
//   "timing"     synthesizes nothing; the speech lasts as long as the length estimate says;
//   "none"       no speech engine: IsAvailable() is false;
//   "auto"       (default) espeak-ng when the program is found, else the timing stand-in.
// Either way the speech advances with the engine clock (virtual in tests): OnSpeakStart is raised at the
// first frame after Speak, OnSpeakComplete once its length has passed. Silence() ends it without a
// completion notification.

#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

struct TtsVoice {
  std::string Name;
  // Culture name, "en-US", "he", "es-ES" (language, "-", country when the voice has one).
  std::string Culture;
  bool Valid() const { return !Culture.empty(); }
};

struct TtsSpeech {
  int Id = 0;
  std::string Text;
  TtsVoice Voice;
  float Rate = 1, Pitch = 1, Volume = 1;
  // Seconds the speech lasts.
  float Length = 0;
  // The synthesized recording (espeak-ng back end), or empty.
  std::string WavPath;
};

class TextToSpeech {
 public:
  // A speech engine is present.
  static bool IsAvailable();
  // The voice list has been read (at once for the stand-ins).
  static bool AreVoicesReady();
  static const std::vector<TtsVoice>& Voices();

  // The first voice whose culture equals `culture` (ignoring case); with `fuzzy`, else the first whose
  // language matches culture's language; else the same search for `fallbackCulture`; else an invalid voice.
  static TtsVoice GetVoiceForCulture(const std::string& culture, bool fuzzy = true,
                                     const std::string& fallbackCulture = "en");

  // Speaks `text`, ending any speech in progress first (without its completion notification). Returns the
  // speech id, or 0 when nothing could be spoken (no engine, no engine running, synthesis failed).
  // `markup` lets the engine read speech markup in the text (espeak-ng -m).
  static int Speak(const std::string& text, const TtsVoice& voice, float rate = 1, float pitch = 1,
                   float volume = 1, bool markup = false);
  static void Silence();
  static bool IsSpeaking();
  // The speech in progress (Id 0 when none).
  static const TtsSpeech& Current();

  // Seconds that speaking `text` takes: words ÷ (wordsPerMinute ÷ 60) ÷ rate × timeFactor. Words are runs
  // of characters between white space. 0 for an empty text or a rate or speed of 0 or less.
  static float ApproximateSpeechLength(const std::string& text, float rate = 1, float wordsPerMinute = 175,
                                       float timeFactor = 0.9f);

  static Signal<const TtsSpeech&>& OnSpeakStart();
  static Signal<const TtsSpeech&>& OnSpeakComplete();

  // The back end now in use: "espeak-ng", "timing" or "none".
  static std::string EngineName();
  // Forgets the chosen back end and the voice list (after a settings change; also at engine shutdown).
  static void Reset();
};

}  // namespace engine

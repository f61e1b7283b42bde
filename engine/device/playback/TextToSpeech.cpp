/*
 * Runs one speech at a time, either synthesized by an outside program into a WAV file or only
 * timed by an estimate. The back end is chosen on first use, and its voice list may arrive later
 * from a reader thread through a future; calls that need voices wait for it. Speak fills the
 * shared state and hooks the engine's input phase, where Advance raises the start signal and, once
 * the length has passed, calls Finish. Finish is the one way a speech ends while the engine runs:
 * it clears the state, deletes the recording and, if asked, notifies. Reset undoes the choice.
 */
#include "engine/device/playback/TextToSpeech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <sstream>
#include <thread>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

extern char** environ;

namespace engine {
namespace {

// Unchosen means that Choose has yet to read the settings; Reset returns to it.
enum class Backend { Unchosen, None, Timing, Espeak };

struct State {
  Backend backend = Backend::Unchosen;
  std::string program;
  std::vector<TtsVoice> voices;
  // The speech program's voice list, read on a thread of its own (it means starting a process), which
  // holds it in transit (engine/core/Threads.h) until the list is there.
  std::future<std::vector<TtsVoice>> pendingVoices;
  std::thread voiceReader;
  TtsSpeech current;
  bool speaking = false;
  // Set once onStart has been raised for the current speech.
  bool started = false;
  double startTime = 0;
  int nextId = 1;
  Engine* hookEngine = nullptr;
  // 0 means that no hook is set.
  int hookId = 0;
  Signal<const TtsSpeech&> onStart;
  Signal<const TtsSpeech&> onComplete;

  // A speech cut short by the engine's end leaves no recording behind.
  ~State() {
    if (speaking && !current.WavPath.empty()) Files::Delete(current.WavPath);
    // Destroying a thread that is still joinable would terminate the program.
    if (voiceReader.joinable()) voiceReader.join();
  }
};

State& S() { return EngineState<State>(); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string LanguageOf(const std::string& culture) {
  // Without a separator the whole string is the language: "pt_BR" gives "pt" and "he" stays "he".
  auto dash = culture.find_first_of("-_");
  return Lower(culture.substr(0, dash));
}

// "en-us" -> "en-US"; "he" -> "he"; "en-gb-x-rp" -> "en-GB-x-rp".
std::string CultureName(const std::string& espeakLanguage) {
  std::string out = espeakLanguage;
  auto dash = out.find('-');
  if (dash == std::string::npos) return out;
  auto end = out.find('-', dash + 1);
  if (end == std::string::npos) end = out.size();
  // Only a two-letter second part is taken as a country, so "es-419" stays as it is.
  if (end - dash - 1 == 2)
    for (size_t i = dash + 1; i < end; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
  return out;
}

// Runs a program with an argument vector (never through a shell). Returns its exit status, or -1 when it
// could not be started; its standard output goes to `out` when given, else to /dev/null.
int RunProgram(const std::vector<std::string>& args, std::string* out) {
  // The pointers lead into `args`, which has to outlive the spawn; the list must end with a null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  // Output is appended to `out`, so what it held before stays in front. A result of -1 also stands
  // for a failed pipe or a program ended by a signal.
  if (out && ::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (out) {
    // These actions run in the child in the order they are added: the write end has to be copied
    // onto standard output before the original descriptor is closed.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own write end, or the read loop below would never see the end of
  // the output and would hang.
  if (out) ::close(pipeFds[1]);
  if (rc != 0) {
    if (out) ::close(pipeFds[0]);
    return -1;
  }
  // The output is drained before waiting for the exit, since a child that fills the pipe would
  // block and never finish.
  if (out) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<TtsVoice> TimingVoices() {
  // The order counts, because a search by language takes the first match: "en" finds en-US, "es"
  // finds es-ES and "pt" finds pt-BR.
  static const char* cultures[] = {"en-US", "en-GB", "es-ES", "es-MX", "fr-FR", "de-DE", "it-IT", "pt-BR",
                                   "pt-PT", "he-IL", "ar-SA", "ru-RU", "tr-TR", "pl-PL", "uk-UA", "cs-CZ",
                                   "sk-SK", "ro-RO", "ko-KR", "id-ID", "zh-CN"};
  std::vector<TtsVoice> out;
  for (const char* c : cultures) out.push_back({std::string("Timing ") + c, c});
  return out;
}

// Reads "espeak-ng --voices": a header line, then "Pty Language Age/Gender VoiceName File Other...".
std::vector<TtsVoice> EspeakVoices(const std::string& program) {
  std::string text;
  if (RunProgram({program, "--voices"}, &text) != 0) return {};
  std::vector<TtsVoice> out;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string pty, language, ageGender, name;
    // A line with fewer than four fields is skipped. One that starts "5 en-gb M english" becomes
    // the voice "english" with culture "en-GB".
    if (!(fields >> pty >> language >> ageGender >> name)) continue;
    out.push_back({name, CultureName(language)});
  }
  return out;
}

bool ProgramFound(const std::string& program) {
  // A name with a slash is a path and is checked directly; any other is looked for in the PATH
  // folders, with a fixed pair of folders when PATH is not set.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

void Choose() {
  State& s = S();
  // The choice holds until Reset, so later changes to the settings have no effect before that.
  if (s.backend != Backend::Unchosen) return;
  std::string wanted = Lower(Settings::GetString("textToSpeech.engine", "auto"));
  s.program = Settings::GetString("textToSpeech.program", "espeak-ng");
  if (wanted == "none") {
    s.backend = Backend::None;
  } else if (wanted == "timing") {
    // Any other value, a misspelt one included, is handled like "auto"; only an explicit
    // "espeak-ng" gets a warning when the program is absent.
    s.backend = Backend::Timing;
  } else if (ProgramFound(s.program)) {
    s.backend = Backend::Espeak;
  } else {
    if (wanted == "espeak-ng") Log::Warning("[TextToSpeech] " + s.program + " not found; using the timing stand-in");
    s.backend = Backend::Timing;
  }
  if (s.backend == Backend::Espeak) {
    // The list is work in transit until it is there (a frame that waits for such work finds it ready,
    // whatever the machine's speed): the thread sets it, then lets the token go.
    std::promise<std::vector<TtsVoice>> list;
    s.pendingVoices = list.get_future();
    // Assigning to a thread that is still joinable would terminate the program, so an earlier
    // reader is joined first.
    if (s.voiceReader.joinable()) s.voiceReader.join();
    // The thread gets its own copy of the program name and owns the promise, so it does not touch
    // the shared state. The lambda is mutable because setting the promise changes it.
    s.voiceReader = std::thread([program = s.program, list = std::move(list), transit = InTransit()]() mutable {
      try {
        list.set_value(EspeakVoices(program));
      } catch (...) {
        // An exception that left the thread function would end the program; stored here, it is
        // thrown again by get() in CollectVoices.
        list.set_exception(std::current_exception());
      }
    });
    return;
  }
  if (s.backend == Backend::Timing) s.voices = TimingVoices();
}

// Takes the voice list once it has been read; with `wait`, waits for it.
void CollectVoices(bool wait) {
  State& s = S();
  // get() below leaves the future invalid, so each list is collected once and later calls return
  // here.
  if (!s.pendingVoices.valid()) return;
  if (!wait && s.pendingVoices.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  s.voices = s.pendingVoices.get();
  // A program that fails or lists nothing yields an empty list, and the back end changes to
  // timing. EngineName and Speak therefore call Ready before they look at the back end.
  if (s.voices.empty()) {
    Log::Warning("[TextToSpeech] " + s.program + " lists no voices; using the timing stand-in");
    s.backend = Backend::Timing;
    s.voices = TimingVoices();
  }
}

// Chooses the back end and, for uses that need the voices, waits for their list.
void Ready() {
  Choose();
  CollectVoices(true);
}

// Length of a WAV file in seconds, or a negative value when it cannot be read.
double WavSeconds(const std::string& path) {
  // The library wants this structure zeroed before a file is opened for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return -1;
  sf_close(file);
  if (info.samplerate <= 0) return -1;
  // 44100 frames at a rate of 22050 give 2 seconds.
  return static_cast<double>(info.frames) / info.samplerate;
}

void Finish(bool notify) {
  State& s = S();
  if (!s.speaking) return;
  // The speech is copied out and the state cleared before the signal, so a listener may call Speak
  // at once without its new speech being wiped. The recording is already deleted when listeners
  // run, so WavPath then names a file that is gone.
  TtsSpeech done = s.current;
  s.speaking = false;
  s.started = false;
  s.current = TtsSpeech{};
  if (!done.WavPath.empty()) Files::Delete(done.WavPath);
  if (notify) s.onComplete(done);
}

void Advance() {
  State& s = S();
  if (!s.speaking) return;
  if (!s.started) {
    s.started = true;
    // Listeners get a copy, because one of them may silence or replace the speech. The check on
    // the id then stops this call from timing the new speech, whose own start comes in the next
    // frame.
    TtsSpeech copy = s.current;
    s.onStart(copy);
    if (!s.speaking || s.current.Id != copy.Id) return;
  }
  // Time counts from Speak and not from the start signal, so a speech of length 0 starts and
  // completes in the same frame.
  if (Time::RealtimeSinceStartup() - s.startTime >= s.current.Length) Finish(true);
}

void EnsureHook() {
  State& s = S();
  Engine* engine = &Engine::Current();
  // One hook serves all speeches on an engine; another engine needs its own.
  if (s.hookEngine == engine && s.hookId != 0) return;
  s.hookEngine = engine;
  s.hookId = engine->AddHook(FramePhase::Input, [] { Advance(); });
}

// Synthesizes with espeak-ng; the recording's length, or a negative value on failure.
double SynthesizeEspeak(TtsSpeech& speech, bool markup) {
  State& s = S();
  std::string folder = Files::Combine(Application::TemporaryCachePath(), "tts");
  Files::CreateDirectories(folder);
  // The process id keeps programs that share the cache folder apart, and the speech id keeps
  // speeches apart.
  std::string base = Files::Combine(folder, "speech-" + std::to_string(::getpid()) + "-" + std::to_string(speech.Id));
  std::string textPath = base + ".txt";
  speech.WavPath = base + ".wav";
  try {
    Files::WriteText(textPath, speech.Text);
  } catch (const std::exception& e) {
    Log::Error(std::string("[TextToSpeech] ") + e.what());
    return -1;
  }
  auto clamp = [](double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); };
  // Factors of 1 give speed 175, pitch 50 and volume 100. A rate of 3 would give 525 and is held
  // at 450; a rate of 0.25 would give 43.75 and is raised to 80. The culture goes in lower case,
  // "en-US" as "en-us".
  std::vector<std::string> args = {
      s.program,
      "-w", speech.WavPath,
      "-v", Lower(speech.Voice.Culture),
      "-s", std::to_string(static_cast<int>(clamp(175.0 * speech.Rate, 80, 450))),
      "-p", std::to_string(static_cast<int>(clamp(50.0 * speech.Pitch, 0, 99))),
      "-a", std::to_string(static_cast<int>(clamp(100.0 * speech.Volume, 0, 200))),
  };
  if (markup) args.push_back("-m");
  args.push_back("-f");
  args.push_back(textPath);
  // This waits for the program to exit, so Speak blocks its caller while the text is synthesized.
  int rc = RunProgram(args, nullptr);
  Files::Delete(textPath);
  if (rc != 0) {
    Log::Error("[TextToSpeech] speech synthesis failed with status " + std::to_string(rc));
    Files::Delete(speech.WavPath);
    speech.WavPath.clear();
    return -1;
  }
  double seconds = WavSeconds(speech.WavPath);
  if (seconds < 0) {
    Log::Error("[TextToSpeech] speech synthesis wrote no readable recording");
    Files::Delete(speech.WavPath);
    speech.WavPath.clear();
  }
  return seconds;
}

}  // namespace

bool TextToSpeech::IsAvailable() {
  Choose();
  // This does not wait either, so the answer may be true before the voices are there.
  CollectVoices(false);
  return S().backend != Backend::None;
}

bool TextToSpeech::AreVoicesReady() {
  // Never waits: the list is read off the main thread and is ready a few frames after the first ask.
  Choose();
  CollectVoices(false);
  return S().backend != Backend::None && !S().voices.empty();
}

const std::vector<TtsVoice>& TextToSpeech::Voices() {
  Ready();
  // The reference is to the shared list, which Reset empties.
  return S().voices;
}

TtsVoice TextToSpeech::GetVoiceForCulture(const std::string& culture, bool fuzzy, const std::string& fallbackCulture) {
  Ready();
  auto find = [&](const std::string& wanted) -> TtsVoice {
    if (wanted.empty()) return {};
    std::string lw = Lower(wanted);
    for (auto& v : S().voices)
      if (Lower(v.Culture) == lw) return v;
    if (fuzzy) {
      std::string lang = LanguageOf(wanted);
      for (auto& v : S().voices)
        if (LanguageOf(v.Culture) == lang) return v;
    }
    return {};
  };
  // With the timing voices, "en-AU" finds en-US through its language. "ja-JP" finds nothing, so
  // the fallback "en" is searched and also gives en-US; without `fuzzy` the result would be
  // invalid, as no voice is plain "en".
  TtsVoice v = find(culture);
  if (!v.Valid()) v = find(fallbackCulture);
  return v;
}

int TextToSpeech::Speak(const std::string& text, const TtsVoice& voice, float rate, float pitch, float volume,
                        bool markup) {
  Ready();
  State& s = S();
  // With no back end or engine the call returns before it disturbs a speech in progress. Past this
  // point the old speech has ended, even if the new one then fails.
  if (s.backend == Backend::None || !Engine::Exists()) return 0;
  if (s.speaking) Finish(false);
  EnsureHook();
  TtsSpeech speech;
  // A failed synthesis uses up its id too, so ids keep rising and 0 stays free to mean failure.
  speech.Id = s.nextId++;
  speech.Text = text;
  speech.Voice = voice.Valid() ? voice : GetVoiceForCulture("en");
  speech.Rate = rate;
  speech.Pitch = pitch;
  speech.Volume = volume;
  if (s.backend == Backend::Espeak) {
    double seconds = SynthesizeEspeak(speech, markup);
    if (seconds < 0) return 0;
    speech.Length = static_cast<float>(seconds);
  } else {
    speech.Length = ApproximateSpeechLength(text, rate);
  }
  s.current = speech;
  s.speaking = true;
  s.started = false;
  // The clock is read after the synthesis, so the time that took does not shorten the speech.
  s.startTime = Time::RealtimeSinceStartup();
  return speech.Id;
}

void TextToSpeech::Silence() { Finish(false); }

bool TextToSpeech::IsSpeaking() { return S().speaking; }

// The reference is to the live slot, which Finish blanks, so copy it to keep the speech.
const TtsSpeech& TextToSpeech::Current() { return S().current; }

float TextToSpeech::ApproximateSpeechLength(const std::string& text, float rate, float wordsPerMinute,
                                            float timeFactor) {
  if (rate <= 0 || wordsPerMinute <= 0) return 0;
  int words = 0;
  bool inWord = false;
  // The unsigned type matters: isspace is undefined for negative values, which bytes above 127
  // could be as plain char.
  for (unsigned char c : text) {
    bool space = std::isspace(c) != 0;
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  if (words == 0) return 0;
  // Three words at the defaults take 3 / 2.917 / 1 * 0.9, about 0.93 seconds; a rate of 2 halves
  // that. A rate so small that the result overflows gives 0.
  float seconds = static_cast<float>(words) / (wordsPerMinute / 60.0f) / rate * timeFactor;
  return std::isfinite(seconds) ? seconds : 0.0f;
}

Signal<const TtsSpeech&>& TextToSpeech::OnSpeakStart() { return S().onStart; }
Signal<const TtsSpeech&>& TextToSpeech::OnSpeakComplete() { return S().onComplete; }

std::string TextToSpeech::EngineName() {
  Ready();
  switch (S().backend) {
    case Backend::Espeak: return "espeak-ng";
    case Backend::Timing: return "timing";
    default: return "none";
  }
}

void TextToSpeech::Reset() {
  State& s = S();
  if (s.speaking) Finish(false);
  // The hook is removed only while the engine that holds it is still the current one; otherwise
  // the stored pointer is just dropped.
  if (s.hookEngine && Engine::Exists() && &Engine::Current() == s.hookEngine && s.hookId) s.hookEngine->RemoveHook(s.hookId);
  s.hookEngine = nullptr;
  s.hookId = 0;
  // The reader is waited for and its list thrown away, so the next Choose starts with no thread
  // running. Listeners and the id counter are kept.
  if (s.pendingVoices.valid()) s.pendingVoices.wait();
  s.pendingVoices = {};
  if (s.voiceReader.joinable()) s.voiceReader.join();
  s.backend = Backend::Unchosen;
  s.voices.clear();
}

}  // namespace engine

#pragma once
// The microphone: mono 16-bit samples at a chosen rate, read by a recorder thread that blocks until they
// have been captured. Where they come from, in this order: a buffer a test handed over (SetTestSamples),
// the WAV file named by the setting "microphone.file" (turned mono and resampled to the asked rate), or the
// capture device named by "microphone.device" ("default" for the system's own) through SDL2 on a desktop.
// With none of them Start fails and the rates are 0.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Microphone {
 public:
  // The lowest and highest rate in Hz the current source gives (a file or buffer: its own rate).
  static void GetSupportedSampleRates(int& minRate, int& maxRate);
  // Starts capturing at `sampleRate`; a running capture is released first. False with LastError set when
  // no source can be opened.
  static bool Start(int sampleRate);
  static bool IsRecording();
  // Blocks until `samples` is full, the source has run out or Release was called; returns how many samples
  // were written (0 once nothing more will come). Safe to call from one thread other than the main one.
  static int Read(std::span<int16_t> samples);
  // Ends the capture; a Read waiting on another thread returns with what it has.
  static void Release();
  static std::string LastError();

  // The samples the next Start hands out, at `sampleRate`, then the end of the source; or, with
  // `staysOpen`, a source that (like a live device) keeps the capture running until Release.
  static void SetTestSamples(std::vector<int16_t> samples, int sampleRate, bool staysOpen = false);
  static void ClearTestSamples();
};

}  // namespace engine

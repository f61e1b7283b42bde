#pragma once
// The safari's analytics. Every event goes to the host's TrackAnalyticsEvent under the category
// "PellowMiniSafari", with an empty label when none is given and no value when none is given; a missing
// host operation sends nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "safari/app/Types.h"

namespace Tessant::PellowMiniSafari {

namespace AnalyticsAction {
inline constexpr const char* AppStart = "AppStart";
inline constexpr const char* QRCodeRecognized = "QRCodeRecognized";
inline constexpr const char* EncyclopediaSeen = "EncyclopediaSeen";
inline constexpr const char* PlayButtonPressed = "PlayButtonPressed";
inline constexpr const char* ModeStart = "ModeStart";
inline constexpr const char* PhotoTaken = "PhotoTaken";
inline constexpr const char* PhotoSaved = "PhotoSaved";
inline constexpr const char* CorrectAnswer = "CorrectAnswer";
inline constexpr const char* WrongAnswer = "WrongAnswer";
inline constexpr const char* QuizCompleted = "QuizCompleted";
inline constexpr const char* CongratulationSeen = "CongratulationSeen";
inline constexpr const char* TotalRounds = "TotalRounds";
}  // namespace AnalyticsAction

class AnalyticsService {
 public:
  static constexpr const char* Category = "PellowMiniSafari";

  static void TrackAnalyticsEvent(const std::string& action);
  static void TrackAnalyticsEvent(const std::string& action, const std::string& label);
  static void TrackAnalyticsEvent(const std::string& action, const std::string& label, int32_t value);
  static void TrackAnalyticsEvent(const std::string& action, int32_t value);

  static void TrackAppStart();
  // "First Scan" for the first pass, else "Further Scan" with the count.
  static void TrackQRCodeRecognized(int32_t totalScans);
  static void TrackEncyclopediaSeen();
  static void TrackPlayButtonPressed(RenderingMode mode);
  static void TrackModeStart(RenderingMode mode);
  static void TrackPhotoTaken(PhotoResult result);
  static void TrackPhotoSaved();
  static void TrackCorrectAnswer(const std::string& questionId);
  static void TrackWrongAnswer(const std::string& questionId);
  static void TrackQuizCompleted();
  static void TrackCongratulationSeen();
  static void TrackTotalRounds(int32_t globalCurrentLevel);

 private:
  static void Send(const std::string& action, const std::string& label, std::optional<int> value);
};

}  // namespace Tessant::PellowMiniSafari

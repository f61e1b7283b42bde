/*
 * Declares the action names and one static function per event, so callers need neither an object
 * nor the strings. The functions take typed arguments and leave the choice of label to the
 * implementation.
 */
#pragma once
// The safari's analytics: its events, sent under the category "PellowMiniSafari".

#include <cstdint>
#include <string>

#include "safari/app/Types.h"
#include "studiokit/analytics/Analytics.h"

namespace Tessant::PellowMiniSafari {

namespace AnalyticsAction {
// These strings are the names the events are sent under, so changing one changes the reported
// event and not just a constant.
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

// Passing itself as the template argument lets the base reach this class's static members, such as
// Category, without an object.
class AnalyticsService : public StudioKit::AnalyticsSender<AnalyticsService> {
 public:
  static constexpr const char* Category = "PellowMiniSafari";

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
  // The level goes out as the event's number, without a label.
  static void TrackTotalRounds(int32_t globalCurrentLevel);
};

}  // namespace Tessant::PellowMiniSafari

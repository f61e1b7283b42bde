/*
 * Each function turns one moment of the module into a single Track call: an action name from
 * AnalyticsAction, with a label or a number where the event has more to tell. Enum arguments
 * become fixed words here, so callers pass typed values.
 */
#include "safari/app/AnalyticsService.h"

namespace Tessant::PellowMiniSafari {

namespace {
// A mode other than AR is reported as "3D".
const char* ModeLabel(RenderingMode mode) { return mode == RenderingMode::AR ? "AR" : "3D"; }
}  // namespace

void AnalyticsService::TrackAppStart() { Track(AnalyticsAction::AppStart); }

void AnalyticsService::TrackQRCodeRecognized(int32_t totalScans) {
  // The count travels only with further scans: 1 sends "First Scan" alone, 2 sends "Further Scan"
  // with 2. A 0 would count as further too.
  if (totalScans == 1)
    Track(AnalyticsAction::QRCodeRecognized, "First Scan");
  else
    Track(AnalyticsAction::QRCodeRecognized, "Further Scan", totalScans);
}

void AnalyticsService::TrackEncyclopediaSeen() { Track(AnalyticsAction::EncyclopediaSeen); }
void AnalyticsService::TrackPlayButtonPressed(RenderingMode mode) {
  Track(AnalyticsAction::PlayButtonPressed, ModeLabel(mode));
}
void AnalyticsService::TrackModeStart(RenderingMode mode) { Track(AnalyticsAction::ModeStart, ModeLabel(mode)); }
void AnalyticsService::TrackPhotoTaken(PhotoResult result) {
  // Only Bad is told apart; other results count as "Good".
  Track(AnalyticsAction::PhotoTaken, result == PhotoResult::Bad ? "Bad" : "Good");
}
void AnalyticsService::TrackPhotoSaved() { Track(AnalyticsAction::PhotoSaved); }
void AnalyticsService::TrackCorrectAnswer(const std::string& questionId) {
  Track(AnalyticsAction::CorrectAnswer, questionId);
}
void AnalyticsService::TrackWrongAnswer(const std::string& questionId) {
  Track(AnalyticsAction::WrongAnswer, questionId);
}
void AnalyticsService::TrackQuizCompleted() { Track(AnalyticsAction::QuizCompleted); }
void AnalyticsService::TrackCongratulationSeen() { Track(AnalyticsAction::CongratulationSeen); }
void AnalyticsService::TrackTotalRounds(int32_t globalCurrentLevel) {
  Track(AnalyticsAction::TotalRounds, globalCurrentLevel);
}

}  // namespace Tessant::PellowMiniSafari

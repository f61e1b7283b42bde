#include "safari/app/AnalyticsService.h"

#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::PellowMiniSafari {

namespace {
const char* ModeLabel(RenderingMode mode) { return mode == RenderingMode::AR ? "AR" : "3D"; }
}  // namespace

void AnalyticsService::Send(const std::string& action, const std::string& label, std::optional<int> value) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent(Category, action, label, value);
}

void AnalyticsService::TrackAnalyticsEvent(const std::string& action) { Send(action, std::string(), std::nullopt); }
void AnalyticsService::TrackAnalyticsEvent(const std::string& action, const std::string& label) {
  Send(action, label, std::nullopt);
}
void AnalyticsService::TrackAnalyticsEvent(const std::string& action, const std::string& label, int32_t value) {
  Send(action, label, value);
}
void AnalyticsService::TrackAnalyticsEvent(const std::string& action, int32_t value) {
  Send(action, std::string(), value);
}

void AnalyticsService::TrackAppStart() { TrackAnalyticsEvent(AnalyticsAction::AppStart); }

void AnalyticsService::TrackQRCodeRecognized(int32_t totalScans) {
  if (totalScans == 1)
    TrackAnalyticsEvent(AnalyticsAction::QRCodeRecognized, "First Scan");
  else
    TrackAnalyticsEvent(AnalyticsAction::QRCodeRecognized, "Further Scan", totalScans);
}

void AnalyticsService::TrackEncyclopediaSeen() { TrackAnalyticsEvent(AnalyticsAction::EncyclopediaSeen); }
void AnalyticsService::TrackPlayButtonPressed(RenderingMode mode) {
  TrackAnalyticsEvent(AnalyticsAction::PlayButtonPressed, ModeLabel(mode));
}
void AnalyticsService::TrackModeStart(RenderingMode mode) { TrackAnalyticsEvent(AnalyticsAction::ModeStart, ModeLabel(mode)); }
void AnalyticsService::TrackPhotoTaken(PhotoResult result) {
  TrackAnalyticsEvent(AnalyticsAction::PhotoTaken, result == PhotoResult::Bad ? "Bad" : "Good");
}
void AnalyticsService::TrackPhotoSaved() { TrackAnalyticsEvent(AnalyticsAction::PhotoSaved); }
void AnalyticsService::TrackCorrectAnswer(const std::string& questionId) {
  TrackAnalyticsEvent(AnalyticsAction::CorrectAnswer, questionId);
}
void AnalyticsService::TrackWrongAnswer(const std::string& questionId) {
  TrackAnalyticsEvent(AnalyticsAction::WrongAnswer, questionId);
}
void AnalyticsService::TrackQuizCompleted() { TrackAnalyticsEvent(AnalyticsAction::QuizCompleted); }
void AnalyticsService::TrackCongratulationSeen() { TrackAnalyticsEvent(AnalyticsAction::CongratulationSeen); }
void AnalyticsService::TrackTotalRounds(int32_t globalCurrentLevel) {
  TrackAnalyticsEvent(AnalyticsAction::TotalRounds, globalCurrentLevel);
}

}  // namespace Tessant::PellowMiniSafari

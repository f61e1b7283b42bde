/*
 * Turns game happenings into analytics events, each an action with an optional label and value
 * passed to Track. Labels are built from enum names, from AnalyticsLabel::Song for songs and from
 * AnalyticsLabel::Seconds for durations. The one piece of state is the session start, which
 * TrackSessionStart sets and TrackSessionTime reads, so a session time means something only after
 * a start.
 */
#include "musicgame/app/AnalyticsService.h"

#include <cmath>
#include <cstdio>

#include "engine/core/EngineState.h"
#include "engine/core/Time.h"

namespace Tessant::Gnombles {

namespace {
engine::EngineLocal<int64_t> g_sessionStart{0};
}

std::string AnalyticsLabel::Song(InstrumentType instrument, int32_t level) {
  return "Song_" + ToString(instrument) + "_" + std::to_string(level);
}

std::string AnalyticsLabel::Seconds(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  // Zeros go before the point: 12.5 prints as "12.500" and becomes "12.5", 100 prints as "100.000"
  // and becomes "100". The point stops the zero trim, so zeros of the whole part stay.
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative time such as -0.0002 prints as "-0.000" and would be left as "-0".
  if (text == "-0") text = "0";
  return text + " seconds";
}

void AnalyticsService::TrackAppStart() { Track(AnalyticsAction::AppStart); }

void AnalyticsService::TrackSessionStart() {
  g_sessionStart = engine::Clock::Ticks();
  Track(AnalyticsAction::SessionStart);
}

void AnalyticsService::TrackSessionTime() {
  // Clock ticks are 100 ns long, so 25,000,000 of them give 2.5 seconds.
  const double seconds = static_cast<double>(engine::Clock::Ticks() - g_sessionStart.Get()) / 1e7;
  Track(AnalyticsAction::SessionTime, AnalyticsLabel::Seconds(seconds));
}

int64_t AnalyticsService::SessionStartTicks() { return g_sessionStart.Get(); }

void AnalyticsService::TrackGnombleUnlockWithScan(GnombleType character) {
  Track(AnalyticsAction::UnlockGnombleWithScan, ToString(character));
}
void AnalyticsService::TrackGnombleUnlockWithStar(GnombleType character) {
  Track(AnalyticsAction::UnlockGnombleWithStars, ToString(character));
}
void AnalyticsService::TrackDailyScan(GnombleType character, int32_t dailyCount) {
  Track(AnalyticsAction::GnombleDailyScan, ToString(character), dailyCount);
}
void AnalyticsService::TrackSongStar(InstrumentType instrument, int32_t level, int32_t score) {
  Track(AnalyticsAction::SongStar, AnalyticsLabel::Song(instrument, level + 1), score);
}
void AnalyticsService::TrackSongScore(InstrumentType instrument, int32_t level, float percent) {
  // With the default rounding mode 86.5 is sent as 86 and 87.5 as 88.
  Track(AnalyticsAction::SongScore, AnalyticsLabel::Song(instrument, level + 1),
        static_cast<int32_t>(std::nearbyint(percent)));
}
void AnalyticsService::TrackBestSeries(InstrumentType instrument, int32_t level, int32_t bestSeries) {
  Track(AnalyticsAction::BestCorrectNoteSeries, AnalyticsLabel::Song(instrument, level + 1), bestSeries);
}
void AnalyticsService::TrackSongUnlock(InstrumentType instrument, int32_t level) {
  // Here the 1-based song number is the event's value; the label names the instrument alone.
  Track(AnalyticsAction::UnlockedSong, ToString(instrument), level + 1);
}
void AnalyticsService::TrackUnlockedSongByGenre(GenreType genre, int32_t count) {
  Track(AnalyticsAction::UnlockedSongByGenre, ToString(genre), count);
}
void AnalyticsService::TrackSongRepetition(InstrumentType instrument, int32_t level, int32_t count) {
  Track(AnalyticsAction::SongRepetition, AnalyticsLabel::Song(instrument, level + 1), count);
}
void AnalyticsService::TrackStickerPackUnlockedWithStars(GenreType genre) {
  Track(AnalyticsAction::StickerPackPurchased, ToString(genre));
}
void AnalyticsService::TrackStickerPackUnlocked(GenreType genre) {
  Track(AnalyticsAction::StickerPackUnlocked, ToString(genre));
}
void AnalyticsService::TrackAllSongUnlocked() { Track(AnalyticsAction::AllSongUnlocked); }
void AnalyticsService::TrackAlbumComplete() { Track(AnalyticsAction::AlbumCompleted); }

}  // namespace Tessant::Gnombles

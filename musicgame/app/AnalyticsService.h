#pragma once
// The music game's analytics and star wallet texts. Every event goes to the host's TrackAnalyticsEvent
// under the category "Gnombles"; a missing host operation sends nothing. Song levels are 0-based indexes
// in their lineup and are shown 1-based ("Song_Ukulele_2" is the ukulele's second song).

#include <cstdint>
#include <string>

#include "musicgame/app/Types.h"
#include "studiokit/analytics/Analytics.h"

namespace Tessant::Gnombles {

namespace AnalyticsAction {
inline constexpr const char* AppStart = "AppStart";
inline constexpr const char* SessionStart = "SessionStart";
inline constexpr const char* SessionTime = "SessionTime";
inline constexpr const char* UnlockGnombleWithScan = "UnlockGnombleWithScan";
inline constexpr const char* UnlockGnombleWithStars = "UnlockGnombleWithStars";
inline constexpr const char* GnombleDailyScan = "GnombleDailyScan";
inline constexpr const char* SongStar = "SongStar";
inline constexpr const char* SongScore = "SongScore";
inline constexpr const char* BestCorrectNoteSeries = "BestCorrectNoteSeries";
inline constexpr const char* SongRepetition = "SongRepetition";
inline constexpr const char* UnlockedSong = "UnlockedSong";
inline constexpr const char* UnlockedSongByGenre = "UnlockedSongByGenre";
inline constexpr const char* AllSongUnlocked = "AllSongUnlocked";
inline constexpr const char* StickerPackPurchased = "StickerPackPurchased";
inline constexpr const char* StickerPackUnlocked = "StickerPackUnlocked";
inline constexpr const char* AlbumCompleted = "AlbumCompleted";
}  // namespace AnalyticsAction

namespace AnalyticsLabel {
// "Song_{0}_{1}": instrument name and 1-based song number.
std::string Song(InstrumentType instrument, int32_t level);
// "{0:0.###} seconds": at most three decimals, no trailing zeros.
std::string Seconds(double seconds);
}  // namespace AnalyticsLabel

// The reason texts the module gives the host's wallet.
namespace StarReason {
inline constexpr const char* DailyScan = "daily_scan";
inline constexpr const char* NoteGood = "note good";
inline constexpr const char* NoteOk = "note ok";
inline constexpr const char* GnombleCost = "gnomble cost";
inline constexpr const char* StickerPackCost = "sticker pack cost";
}  // namespace StarReason

class AnalyticsService : public StudioKit::AnalyticsSender<AnalyticsService> {
 public:
  static constexpr const char* Category = "Gnombles";

  static void TrackAppStart();
  // The current local time becomes the session start.
  static void TrackSessionStart();
  // Seconds since the session start (since the earliest date-time when no session started).
  static void TrackSessionTime();
  static void TrackGnombleUnlockWithScan(GnombleType character);
  static void TrackGnombleUnlockWithStar(GnombleType character);
  static void TrackDailyScan(GnombleType character, int32_t dailyCount);
  static void TrackSongStar(InstrumentType instrument, int32_t level, int32_t score);
  // `percent` is sent rounded to the nearest integer, halves to the even one.
  static void TrackSongScore(InstrumentType instrument, int32_t level, float percent);
  static void TrackBestSeries(InstrumentType instrument, int32_t level, int32_t bestSeries);
  static void TrackSongUnlock(InstrumentType instrument, int32_t level);
  static void TrackUnlockedSongByGenre(GenreType genre, int32_t count);
  static void TrackSongRepetition(InstrumentType instrument, int32_t level, int32_t count);
  static void TrackStickerPackUnlockedWithStars(GenreType genre);
  static void TrackStickerPackUnlocked(GenreType genre);
  static void TrackAllSongUnlocked();
  static void TrackAlbumComplete();

  // The stored session start as 100-ns ticks (0 before any session).
  static int64_t SessionStartTicks();
};

}  // namespace Tessant::Gnombles

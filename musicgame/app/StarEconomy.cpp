/*
 * Works out prices, payments and the daily scan count while holding no state itself: stars come
 * from the host, locks, limits and counters from the ApplicationController. A purchase runs in the
 * order price, balance, saved unlock, charge. For scans, RequestDailyScan takes local ticks such
 * as LocalNowTicks gives and opens a new day when one has begun; CountDailyScan raises the stored
 * count that is compared with maxDailyScan.
 */
#include "musicgame/app/StarEconomy.h"

#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"

namespace Tessant::Gnombles {

int32_t StarEconomy::GnombleCost(ApplicationController& app, const InstrumentData& instrument) {
  for (const InstrumentData& any : app.GetInstrumentsTable().instrumentList)
    if (any.lockContent.Unlocked()) return instrument.gnombleCost;
  return app.GetGameParameters().firstGnombleCost;
}

int32_t StarEconomy::Balance() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  return host.GetStars ? host.GetStars() : 0;
}

StarEconomy::Purchase StarEconomy::PayForGnomble(ApplicationController& app, const InstrumentData& instrument) {
  // Read before KeepUnlocked: once this character is unlocked in the table, GnombleCost would give
  // gnombleCost even for the first purchase.
  const int32_t cost = GnombleCost(app, instrument);
  if (Balance() < cost) return Purchase::TooFewStars;
  // The character is unlocked and saved before it is paid for: an unlock the save loses costs nothing.
  if (!app.KeepUnlocked(instrument.type)) {
    engine::Log::Error("Gnombles: the character could not be saved; no stars were spent");
    return Purchase::NotSaved;
  }
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (cost > 0 && host.UseStars) host.UseStars(cost, StarReason::GnombleCost);
  app.SetUnlockWithStars(true);
  return Purchase::Paid;
}

int64_t StarEconomy::LocalNowTicks() {
  const std::time_t now = static_cast<std::time_t>(engine::Clock::UnixSeconds());
  std::tm local{};
  std::tm utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  // The local offset: the local broken-down time read back as if it were UTC.
  const int64_t offsetSeconds = static_cast<int64_t>(timegm(&local)) - static_cast<int64_t>(timegm(&utc));
  // Two hours ahead of UTC gives an offset of 7200 s, so 72,000,000,000 ticks are added.
  return engine::Clock::Ticks() + offsetSeconds * 10000000LL;
}

bool StarEconomy::RequestDailyScan(ApplicationController& app, int64_t nowLocalTicks) {
  PersistentData& data = app.GetPersistentData();
  // The remainder is the time of day: 2.5 days of ticks fall back to 2 days. As midnight is what
  // gets stored, later requests that day compare equal and keep the count.
  const int64_t midnight = nowLocalTicks - nowLocalTicks % TicksPerDay;
  if (data.LastScan() < midnight) {
    data.SetLastScan(midnight);
    data.dailyScans = 0;
    app.Save();
  }
  return data.dailyScans < app.GetGameParameters().maxDailyScan;
}

bool StarEconomy::IsDailyScanLocked(ApplicationController& app) {
  return app.GetPersistentData().dailyScans >= app.GetGameParameters().maxDailyScan;
}

void StarEconomy::CountDailyScan(ApplicationController& app, GnombleType character) {
  PersistentData& data = app.GetPersistentData();
  ++data.dailyScans;
  app.Save();
  AnalyticsService::TrackDailyScan(character, data.dailyScans);
}

}  // namespace Tessant::Gnombles

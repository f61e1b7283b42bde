#pragma once
// The rules the music screens share about the host's stars and the daily scans: what a character costs,
// paying for it, and the daily limit of card scans. The module keeps no balance of its own.

#include <cstdint>

#include "musicgame/app/Types.h"

namespace Tessant::Gnombles {

class ApplicationController;
struct InstrumentData;

class StarEconomy {
 public:
  // 100-ns ticks per day.
  static constexpr int64_t TicksPerDay = 864000000000LL;

  // firstGnombleCost while no character is unlocked, else the character's own gnombleCost.
  static int32_t GnombleCost(ApplicationController& app, const InstrumentData& instrument);
  // The host's balance (0 without a host).
  static int32_t Balance();
  // How a purchase went: paid (and kept), or nothing charged and nothing changed because the balance is
  // below the price or what was bought could not be saved.
  enum class Purchase { Paid, TooFewStars, NotSaved };
  // Unlocks the character and saves it, then charges its cost with "gnomble cost" and marks the unlock as
  // paid with stars.
  static Purchase PayForGnomble(ApplicationController& app, const InstrumentData& instrument);

  // The local date-time now, as ticks since 0001-01-01.
  static int64_t LocalNowTicks();
  // On a daily-scan request: a stored day before today's local midnight starts a new day (counter 0,
  // saved); true when a scan may still be made today.
  static bool RequestDailyScan(ApplicationController& app, int64_t nowLocalTicks);
  // The scan button's lock when the home opens: the stored count alone, before any new-day check.
  static bool IsDailyScanLocked(ApplicationController& app);
  // A character found by a daily scan: counts it, saves and reports the new count.
  static void CountDailyScan(ApplicationController& app, GnombleType character);
};

}  // namespace Tessant::Gnombles

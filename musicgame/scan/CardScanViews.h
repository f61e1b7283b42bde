#pragma once
// What the card scanner tells the screen that shows it: the scan-to-unlock view and the daily-scan view
// each take one callback per character.

#include "musicgame/app/Types.h"

namespace Tessant::Gnombles {

// The scan-to-unlock screen's view.
class CardScanView {
 public:
  virtual ~CardScanView() = default;
  virtual void LumivaFound() = 0;
  virtual void TovrinFound() = 0;
  virtual void ParskoFound() = 0;
  virtual void ZandelFound() = 0;
  virtual void OrbiskFound() = 0;
  virtual void WenloFound() = 0;
  virtual void ElgarodFound() = 0;
  virtual void IsmiraFound() = 0;
  // Whether the screen looks for cards now; while it does not (a hint still being read), the scanner makes
  // no callback and stays free to make one later.
  virtual bool LooksForCards() const { return true; }
  // The callback of that character (nothing for None).
  void Found(GnombleType gnomble);
};

// The daily-scan screen's view.
class DailyCardScanView {
 public:
  virtual ~DailyCardScanView() = default;
  virtual void OnLumivaFound() = 0;
  virtual void OnTovrinFound() = 0;
  virtual void OnParskoFound() = 0;
  virtual void OnZandelFound() = 0;
  virtual void OnOrbiskFound() = 0;
  virtual void OnWenloFound() = 0;
  virtual void OnElgarodFound() = 0;
  virtual void OnIsmiraFound() = 0;
  // As for the scan-to-unlock screen: no callback while the screen does not look for cards.
  virtual bool LooksForCards() const { return true; }
  void Found(GnombleType gnomble);
};

}  // namespace Tessant::Gnombles

/*
 * Turns a character value into the one view callback for that character, so the scanner can hand
 * over a winner without choosing among the methods itself. Neither version asks LooksForCards; the
 * caller has to do that first.
 */
#include "musicgame/scan/CardScanViews.h"

namespace Tessant::Gnombles {

void CardScanView::Found(GnombleType gnomble) {
  switch (gnomble) {
    case GnombleType::Lumiva: LumivaFound(); break;
    case GnombleType::Tovrin: TovrinFound(); break;
    case GnombleType::Parsko: ParskoFound(); break;
    case GnombleType::Zandel: ZandelFound(); break;
    case GnombleType::Orbisk: OrbiskFound(); break;
    case GnombleType::Wenlo: WenloFound(); break;
    case GnombleType::Elgarod: ElgarodFound(); break;
    case GnombleType::Ismira: IsmiraFound(); break;
    // Listed instead of using a default, so a compiler that checks enum switches can point out a
    // character without a case.
    case GnombleType::None: break;
  }
}

void DailyCardScanView::Found(GnombleType gnomble) {
  switch (gnomble) {
    case GnombleType::Lumiva: OnLumivaFound(); break;
    case GnombleType::Tovrin: OnTovrinFound(); break;
    case GnombleType::Parsko: OnParskoFound(); break;
    case GnombleType::Zandel: OnZandelFound(); break;
    case GnombleType::Orbisk: OnOrbiskFound(); break;
    case GnombleType::Wenlo: OnWenloFound(); break;
    case GnombleType::Elgarod: OnElgarodFound(); break;
    case GnombleType::Ismira: OnIsmiraFound(); break;
    case GnombleType::None: break;
  }
}

}  // namespace Tessant::Gnombles

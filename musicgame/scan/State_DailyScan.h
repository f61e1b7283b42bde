#pragma once
// The daily scan screen: the first card found in a visit gives a free sticker pack of the character's
// genre, or the daily stars when that page is full. Tapping the revealed sticker opens the album at it;
// the stars fly into the wallet and the screen goes back, as the back button does.

#include <vector>

#include "engine/core/Signal.h"
#include "musicgame/app/Types.h"
#include "musicgame/flow/ScreenState.h"

namespace Tessant::Gnombles {

class AlbumTable;
class View_DailyScan;

class State_DailyScan : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  void OnGnombleFound(GnombleType gnombleType);
  void OnStickerTap();
  void OnBack();
  void OnFocusTap() {}

  GnombleType GnombleTypeFound() const { return gnombleTypeFound; }

 protected:
  void ExtendExit() override;

 private:
  View_DailyScan* viewDailyScan = nullptr;
  AlbumTable* albumTable = nullptr;
  GnombleType gnombleTypeFound = GnombleType::None;
  std::vector<engine::Connection> m_subscriptions;
};

}  // namespace Tessant::Gnombles

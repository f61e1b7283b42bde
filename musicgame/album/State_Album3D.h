#pragma once
// The album screen's flow state. Entered from home the book is closed and the child browses; entered
// right after a sticker pack was opened elsewhere (song results, daily scan) the book opens at the new
// sticker's page, presents it large, flies it into its slot and, after a song, offers to keep playing.
// A pack of the open page's genre can be bought for stars. Leaving forgets the presented sticker, so it
// shows off exactly once.

#include <vector>

#include "engine/core/Signal.h"
#include "musicgame/flow/ScreenState.h"

namespace Tessant::Gnombles {

class AlbumItem;
class AlbumTable;
class View_Album3D;

class State_Album3D : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  void OnStickerSelected(int index);
  void OnUnlockedStickerConfirm();
  void OnHomeSelected();
  void OnKeepPlayingSelected();
  void OnKeepPlayingAborted();
  void OnAddStickerPanelClick();
  void OnStickerPackBought();
  void OnStickerPackCancel();
  void OnPackExplosion();
  void OnPackStickerSelected();
  void TransitionHome() { GoHome(); }
  void TransitionGame() { GoGame(); }

  int CurrentStickerIndex() const { return currentStickerIndex; }

 protected:
  void ExtendExit() override;

 private:
  engine::Routine EndSequence();

  View_Album3D* viewAlbum = nullptr;
  AlbumItem* albumItem = nullptr;
  AlbumTable* albumTable = nullptr;
  int currentStickerIndex = -1;
  bool continueToPlay = false;
  std::vector<engine::Connection> m_subscriptions;
};

}  // namespace Tessant::Gnombles

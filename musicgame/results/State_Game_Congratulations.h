#pragma once
// The song results screen's flow state. It shows the cleared song, the stars earned and the rating, and
// offers a sticker pack of the instrument's genre: the song's first pack is free, every further one costs
// the album's pack price. It leaves by home, retry, catalog or map, or to the album once a pack is open.

#include <vector>

#include "engine/core/Signal.h"
#include "musicgame/flow/ScreenState.h"

namespace Tessant::Gnombles {

class View_Congratulations;

class State_Game_Congratulations : public ScreenState {
 public:
  // Nothing reads it.
  float keepPlayingDelay = 2.0f;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // The album's pack price once the song's first pack was taken, else 0.
  int GetStickerCost() const;
  // The page of the current instrument's genre has no locked sticker.
  bool IsAlbumPageCompleted() const;
  bool IsStickerPackEnabled() const;
  // Opens a pack: reports, draws a sticker, saves, marks the song's free pack taken.
  // Draws, unlocks and saves a sticker; false (nothing unlocked) when there is none or it could not be saved.
  bool UnlockSticker();

  void OnStickerPackSelected();
  void OnStickerPackBought();
  void OnStickerPackCancel();
  void OnTutorialCompleted();
  void TransitionAlbum() { GoAlbum(); }

 protected:
  void ExtendExit() override;

 private:
  // The error popup with `message`.
  void ShowError(const std::string& message);

  View_Congratulations* viewCongratulations = nullptr;
  std::vector<engine::Connection> m_subscriptions;
};

}  // namespace Tessant::Gnombles

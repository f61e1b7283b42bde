#pragma once
// The colouring game's store (id 2 on the story player's dispatcher): the chosen tool, the current colour
// and the two-colour mixer. The game never ends by itself; tools and colours work in every state, fills
// (the page, DAPageRenderer) only while Playing. DAGameAsset is the root the page hosts.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/colouring/DAGameParams.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioSource;
class Canvas;
class HorizontalLayoutGroup;
class LayoutElement;
class SceneObject;
}  // namespace engine

namespace vta {

class DAStore : public StoryGameStore<DAStore> {
 public:
  static constexpr int StoreID = 2;
  using Tool = DATool;
  using ClipPtr = std::shared_ptr<engine::AudioClip>;
  static constexpr engine::Color32 kWhite{255, 255, 255, 255};

  Tool SelectedTool = Tool::Bucket;
  std::shared_ptr<engine::Sprite> ColoringPage;
  std::vector<engine::Color32> ColorPalette;
  engine::Color32 SelectedButtonColor{0, 0, 0, 0};
  std::shared_ptr<engine::Sprite> RubberIcon, BucketIcon;
  ClipPtr PaintBucketSound, EraseSound, ChooseColorSound, MixColorSound;
  engine::Vector2 BucketToolSize{90, 90};
  engine::Vector2 RubberToolSize{90, 90};
  float ToolsHorizontalSpacing = 30;
  // Set in the template.
  engine::Ref<engine::Canvas> GameCanvas;
  engine::Ref<engine::AudioSource> GameAudioSource;
  engine::Ref<engine::HorizontalLayoutGroup> ToolsGroup;
  engine::Ref<engine::LayoutElement> BucketToolElement, RubberToolElement;
  // Nothing raises OnGameEnded or OnGameLost: the game has no end.
  engine::Signal<> OnGameStarted, OnGameLost, OnGameEnded;
  // The colour the bucket pours and the mixer's halves.
  engine::Color32 CurrentColor = kWhite;
  engine::Color32 ColorMixerLeftColor = kWhite;
  engine::Color32 ColorMixerRightColor = kWhite;

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void LoadAssets(const DAGameParams& params);
  void StartGame();

  void SelectColor(engine::Color32 color, bool applyToMixer);
  void MixColors();
  // A grey (red, green and blue equal) moves its red channel by 5, so no colour is an exact grey.
  static engine::Color32 AdjustColor(engine::Color32 color);
  // Adjusts every palette entry in place, the section's own list too.
  void ProcessColorPalette();
  // Once, on the store's source, unless it is still playing.
  void PlayOneShot(const ClipPtr& clip);

 private:
  std::vector<engine::Color32>* m_documentPalette = nullptr;
};

class DAGameAsset : public StoryGameAsset<DAGameAsset, DAStore, DAGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The colouring game was given no parameters of its own; it plays with the defaults";
  // Not read by the game.
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
};

}  // namespace vta

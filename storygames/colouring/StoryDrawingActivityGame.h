#pragma once
// The colouring game's section of a story page (page key "DrawingActivityGame"): its document fields, the
// resources loaded with the page and the builder of the game's parameters. The game has no goal: it is
// neither won nor lost, and the page stays until the child leaves it.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "storygames/colouring/DAGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

// A page section that the page loader prepares before the page is shown (a marker without operations).
class IStoryPagePreProcessor {
 public:
  virtual ~IStoryPagePreProcessor() = default;
};

class StoryDrawingActivityGame : public IStoryGame, public IStoryPagePreProcessor {
 public:
  StoryImageResource ColoringPage;
  // Handed to the game as this list itself, whose greys the game adjusts when it loads.
  mutable std::vector<engine::Color32> ColorPalette;
  engine::Color32 SelectedButtonColor{0, 0, 0, 0};
  StoryImageResource RubberIcon;
  StoryImageResource BucketIcon;
  StoryAudioResource PaintBucketSound;
  StoryAudioResource EraseSound;
  StoryAudioResource ChooseColorSound;
  StoryAudioResource MixColorSound;
  StoryGameElementSize BucketToolSize{90, 90};
  StoryGameElementSize RubberToolSize{90, 90};
  float ToolsHorizontalSpacing = 30;

  static std::unique_ptr<StoryDrawingActivityGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::DrawingActivity; }
  // Read anew on each call; the palette is handed over as the section's own list.
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<DAGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override;
  std::vector<StoryAudioResource*> AudioResources() override;
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {}; }
  StoryAction OnGameLost() const override { return StoryAction::None(); }

  VTA_FIELDS(ColoringPage, ColorPalette, SelectedButtonColor, RubberIcon, BucketIcon, PaintBucketSound, EraseSound,
             ChooseColorSound, MixColorSound, BucketToolSize, RubberToolSize, ToolsHorizontalSpacing)
};

}  // namespace vta

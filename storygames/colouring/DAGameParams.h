#pragma once
// The colouring game's run-time parameters, its actions and its store's events.

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "framework/Flux/FluxInterfaces.h"
#include "storyplayer/games/IGameParams.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace vta {

// The two tools (DAStore::Tool).
enum class DATool { Rubber = 0, Bucket = 1 };

class DAGameParams : public IGameParams {
 public:
  std::shared_ptr<engine::Sprite> ColoringPage;
  // The section's own list (not a copy; may be null): loading adjusts its greys in place.
  std::vector<engine::Color32>* ColorPalette = nullptr;
  engine::Color32 SelectedButtonColor{0, 0, 0, 0};
  std::shared_ptr<engine::Sprite> RubberIcon, BucketIcon;
  std::shared_ptr<engine::AudioClip> PaintBucketSound, EraseSound, ChooseColorSound, MixColorSound;
  engine::Vector2 BucketToolSize{90, 90};
  engine::Vector2 RubberToolSize{90, 90};
  float ToolsHorizontalSpacing = 30;

  static std::shared_ptr<DAGameParams> GetDefault() { return std::make_shared<DAGameParams>(); }
};

class DA_COLOR_SELECTED : public Flux::IFluxAction {
 public:
  explicit DA_COLOR_SELECTED(engine::Color32 color) : Color(color) {}
  engine::Color32 Color;
};
class DA_COLOR_MIX : public Flux::IFluxAction {};
class DA_RUBBER_SELECTED : public Flux::IFluxAction {};
class DA_BUCKET_SELECTED : public Flux::IFluxAction {};
// Sent by the page after a successful fill; the store passes it on as its event.
class DABucketFill : public Flux::IFluxAction, public Flux::IFluxEvent {
 public:
  explicit DABucketFill(engine::Color fillColor) : FillColor(fillColor) {}
  engine::Color FillColor;
};

class DAAssetsLoaded : public Flux::IFluxEvent {};
class DAGameStarted : public Flux::IFluxEvent {};
class DAToolSelected : public Flux::IFluxEvent {
 public:
  explicit DAToolSelected(DATool tool) : SelectedTool(tool) {}
  DATool SelectedTool;
};

}  // namespace vta

/*
 * Holds the colouring game's state: its settings, the chosen tool and colour, and the two mixer
 * slots. LoadAssets copies the parameters in and ends at Ready, which StartGame requires. From
 * then on actions arrive in OnDispatch, change the state and are announced through EmitChanges, so
 * renderers read the store instead of talking to each other.
 */
#include "storygames/colouring/DAStore.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/Theme/Theme.h"

namespace vta {

void DAStore::Initialize() {
  EmitChanges();
  GameState = MiniGameState::None;
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = engine::Camera::Main();
}

void DAStore::LoadAssets(const DAGameParams& p) {
  GameState = MiniGameState::Initializing;
  ColoringPage = p.ColoringPage;
  m_documentPalette = p.ColorPalette;
  // The store works on its own copy; a null list gives an empty palette. Both this and the
  // document pointer must be set before ProcessColorPalette, which writes the result back.
  ColorPalette = p.ColorPalette ? *p.ColorPalette : std::vector<engine::Color32>{};
  ProcessColorPalette();
  SelectedButtonColor = p.SelectedButtonColor;
  RubberIcon = p.RubberIcon;
  BucketIcon = p.BucketIcon;
  PaintBucketSound = p.PaintBucketSound;
  EraseSound = p.EraseSound;
  ChooseColorSound = p.ChooseColorSound;
  MixColorSound = p.MixColorSound;
  // A tool is tapped by a child's finger: never smaller than the theme's target, whatever the page says.
  BucketToolSize = theme::AtLeastTarget(p.BucketToolSize);
  RubberToolSize = theme::AtLeastTarget(p.RubberToolSize);
  ToolsHorizontalSpacing = p.ToolsHorizontalSpacing;
  if (engine::LayoutElement* rubber = RubberToolElement.Get()) rubber->Object().SetActive(true);
  if (engine::LayoutElement* bucket = BucketToolElement.Get()) {
    // Minimum and preferred size are set alike, so the layout has no smaller size to shrink the
    // tool to.
    bucket->minWidth = bucket->preferredWidth = BucketToolSize.x;
    bucket->minHeight = bucket->preferredHeight = BucketToolSize.y;
  }
  if (engine::LayoutElement* rubber = RubberToolElement.Get()) {
    rubber->minWidth = rubber->preferredWidth = RubberToolSize.x;
    rubber->minHeight = rubber->preferredHeight = RubberToolSize.y;
  }
  if (engine::HorizontalLayoutGroup* group = ToolsGroup.Get()) group->spacing = ToolsHorizontalSpacing;
  // State and tool are set before the event goes out, so listeners that read the store find it
  // ready.
  GameState = MiniGameState::Ready;
  SelectedTool = Tool::Bucket;
  EmitChanges(std::make_shared<DAAssetsLoaded>());
}

void DAStore::StartGame() {
  // A second call while the game is playing is refused here too.
  if (GameState != MiniGameState::Ready) {
    engine::Log::Error("Tried to start game without initializing it");
    return;
  }
  BeginPlaying<DAGameStarted>();
}

// Makes a grey differ in its red channel: (200, 200, 200) becomes (195, 200, 200) and (3, 3, 3)
// becomes (8, 3, 3). Adding for small values keeps the byte from wrapping below 0. Other colours
// and the alpha are untouched.
engine::Color32 DAStore::AdjustColor(engine::Color32 c) {
  if (c.r == c.g && c.r == c.b) c.r = c.r < 7 ? static_cast<uint8_t>(c.r + 5) : static_cast<uint8_t>(c.r - 5);
  return c;
}

void DAStore::ProcessColorPalette() {
  for (engine::Color32& entry : ColorPalette) entry = AdjustColor(entry);
  // The document's palette is changed too; a second pass changes nothing, no entry being grey any more.
  if (m_documentPalette) *m_documentPalette = ColorPalette;
}

void DAStore::OnDispatch(Flux::ActionPtr action) {
  if (auto selected = Flux::As<DA_COLOR_SELECTED>(action)) {
    SelectColor(selected->Color, true);
  } else if (Flux::Is<DA_COLOR_MIX>(action)) {
    MixColors();
  } else if (Flux::Is<DA_RUBBER_SELECTED>(action)) {
    SelectedTool = Tool::Rubber;
    EmitChanges(std::make_shared<DAToolSelected>(Tool::Rubber));
  } else if (Flux::Is<DA_BUCKET_SELECTED>(action)) {
    SelectedTool = Tool::Bucket;
    EmitChanges(std::make_shared<DAToolSelected>(Tool::Bucket));
  } else if (auto fill = Flux::As<DABucketFill>(action)) {
    // The fill is both action and event, so the same object is passed on without a copy.
    EmitChanges(std::static_pointer_cast<Flux::IFluxEvent>(fill));
  }
}

void DAStore::SelectColor(engine::Color32 color, bool applyToMixer) {
  PlayOneShot(ChooseColorSound);
  // The sound has already played, but a repeated colour stops here and so does not push itself
  // into both mixer slots.
  if (color == CurrentColor) return;
  CurrentColor = color;
  if (applyToMixer) {
    // The left slot moves right before it is overwritten: with A and B in the slots, choosing C
    // leaves C and A.
    ColorMixerRightColor = ColorMixerLeftColor;
    ColorMixerLeftColor = color;
  }
  EmitChanges();
}

void DAStore::MixColors() {
  PlayOneShot(MixColorSound);
  auto half = [](uint8_t left, uint8_t right) {
    // The difference is computed as an int and may be negative: 200 and 100 give 150. Fractions
    // are cut off, so 10 and 15 give 12.
    return static_cast<uint8_t>(static_cast<float>(left) + static_cast<float>(right - left) * 0.5f);
  };
  const engine::Color32 l = ColorMixerLeftColor, r = ColorMixerRightColor;
  // A mix can turn out grey: (255, 0, 0) with (0, 255, 255) gives (127, 127, 127), which becomes
  // (122, 127, 127).
  const engine::Color32 mix = AdjustColor({half(l.r, r.r), half(l.g, r.g), half(l.b, r.b), half(l.a, r.a)});
  // Both slots take the result, so mixing again without a new choice gives the same colour.
  CurrentColor = ColorMixerLeftColor = ColorMixerRightColor = mix;
  EmitChanges();
}

void DAStore::PlayOneShot(const ClipPtr& clip) {
  engine::AudioSource* source = GameAudioSource.Get();
  if (!source || !clip || source->IsPlaying()) return;
  source->PlayOneShot(clip);
}

}  // namespace vta

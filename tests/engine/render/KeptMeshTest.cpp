// A canvas keeps each graphic's mesh between frames and makes it again when what it is made from changes:
// after every kind of change, the frame drawn with the kept meshes is the frame drawn with every mesh made
// afresh, to the pixel, and differs from the frame before the change.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

// A modifier that lifts every vertex by its `lift`, and says so in the mesh key.
class Lift : public Component, public IMeshModifier {
 public:
  float lift = 0;
  // Rebuilds the mesh in a second helper and assigns it back at the end, so the vertices and
  // indices being read stay unaltered during the loops. Vertices are added in their old order,
  // which keeps the old indices valid.
  void ModifyMesh(VertexHelper& vh) override {
    VertexHelper moved;
    for (UIVertex v : vh.Vertices()) {
      v.position.y += lift;
      moved.AddVert(v);
    }
    // Testing `i + 2` takes whole triangles only: 7 indices give two triangles and the odd one is
    // dropped, and an empty list gives none.
    for (size_t i = 0; i + 2 < vh.Indices().size(); i += 3)
      moved.AddTriangle(vh.Indices()[i], vh.Indices()[i + 1], vh.Indices()[i + 2]);
    vh = moved;
  }
  // `lift` is the one field ModifyMesh reads, so it is what the key must carry. Without it, going
  // from 3 to 6 would leave the key as it was and the old mesh could be drawn again.
  bool AddMeshKey(MeshKey& key) const override {
    key.Put(lift);
    return true;
  }
};

// An 8 x 8 texture in squares of 4 texels: where x / 4 + y / 4 is odd the texel is `a`, otherwise
// `b`. Texel (5, 2) gives 1 + 0 and so `a`; (5, 5) gives 1 + 1 and so `b`.
std::shared_ptr<Sprite> Checker(Color32 a, Color32 b) {
  auto texture = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel32(x, y, (x / 4 + y / 4) % 2 ? a : b);
  texture->Apply();
  return Sprite::Create(texture);
}

class KeptMeshTest : public vta::test::RenderFixture {
 protected:
  // A canvas with a bit of everything: images (a sprite, a fill, a mask), a text and a raw image, most of
  // them in a faded panel, the fill lifted by a modifier.
  void Build() {
    // The same size as the render texture in Frame(); change the two together.
    Screen::SetResolution(128, 128);
    canvas = ui::CreateCanvas("Canvas");
    Canvas::ForceUpdateCanvases();
    Image* back = ui::CreateImage("Back", &canvas->GetTransform(), {128, 128});
    back->color = Color(0.1f, 0.1f, 0.3f, 1);
    panel = ui::CreateUIObject("Panel", &canvas->GetTransform());
    group = panel->AddComponent<CanvasGroup>();
    image = ui::CreateImage("Image", &panel->GetTransform(), {40, 30}, {-30, 20});
    image->sprite = Checker({255, 200, 0, 255}, {0, 160, 255, 255});
    filled = ui::CreateImage("Filled", &panel->GetTransform(), {40, 20}, {30, 20});
    filled->color = Color::Green();
    filled->type = Image::Type::Filled;
    filled->fillMethod = Image::FillMethod::Horizontal;
    // Short of full, so that the later change to 0.9 has room to show: on a width of 40 the fill
    // goes from 24 to 36.
    filled->SetFillAmount(0.6f);
    text = ui::CreateText("Label", &panel->GetTransform(), "Hello", {100, 30});
    text->GetRectTransform()->SetAnchoredPosition({0, -20});
    text->fontSize = 20;
    text->color = Color::White();
    masker = ui::CreateImage("Mask", &panel->GetTransform(), {30, 20}, {-30, -45});
    mask = masker->Object().AddComponent<Mask>();
    // Taller than the mask (40 against 20) and shifted sideways, so part of it is clipped and
    // turning the mask off changes the picture.
    Image* inside = ui::CreateImage("Inside", &masker->GetTransform(), {20, 40}, {10, 0});
    inside->color = Color::Red();
    lift = filled->Object().AddComponent<Lift>();
    lift->lift = 3;
    raw = ui::CreateUIObject("Raw", &panel->GetTransform())->AddComponent<RawImage>();
    raw->texture = Checker({255, 255, 255, 255}, {90, 0, 90, 255})->GetTexture();
    raw->GetRectTransform()->SetSizeDelta({20, 20});
    raw->GetRectTransform()->SetAnchoredPosition({40, -45});
  }

  // Canvases are updated before drawing, so a change made just before the call is taken in. The
  // pixels are copied out because the render texture ends with the function.
  std::vector<Color32> Frame() {
    Canvas::ForceUpdateCanvases();
    RenderTexture rt(128, 128);
    RenderPipeline::RenderCanvas(*canvas, &rt);
    auto pixels = rt.Pixels();
    return {pixels.begin(), pixels.end()};
  }

  // The frame with every mesh made afresh (nothing kept).
  std::vector<Color32> FreshFrame() {
    // This throws away the kept meshes, so a frame that is to test them has to be taken before
    // FreshFrame() is called.
    for (Graphic* g : FindObjectsOfType<Graphic>(true)) g->KeptMesh().reset();
    return Frame();
  }

  // Plain pointers into the scene of the latest Build(); they are stale after TearDown() until
  // Build() sets them again.
  Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  Image *image = nullptr, *filled = nullptr, *masker = nullptr;
  Text* text = nullptr;
  Mask* mask = nullptr;
  Lift* lift = nullptr;
  RawImage* raw = nullptr;
};

// Counts the positions where the pixels differ, up to the shorter length. A difference in size is
// not counted, which is enough here because Frame() returns 128 x 128 pixels each time.
int Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += !(a[i] == b[i]);
  return n;
}

TEST_F(KeptMeshTest, AKeptMeshFollowsEveryChange) {
  // The lambdas reach the members through `this` when they run, not when the table is made. That
  // matters because the pointers are still null here and are replaced by each Build().
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"the parent moved", [&] { panel->GetTransform().SetLocalPosition({7, -5, 0}); }},
      {"the parent turned", [&] { panel->GetTransform().SetLocalEulerAngles({0, 0, 10}); }},
      {"the parent scaled", [&] { panel->GetTransform().SetLocalScale({0.8f, 1.1f, 1}); }},
      {"the rectangle resized", [&] { image->GetRectTransform()->SetSizeDelta({50, 20}); }},
      {"the text changed", [&] { text->text = "Goodbye"; }},
      {"the font size changed", [&] { text->fontSize = 14; }},
      {"the text aligned", [&] { text->alignment = TextAnchor::MiddleRight; }},
      {"the colour changed", [&] { image->color = Color(1, 0.3f, 0.3f, 1); }},
      {"the text's colour changed", [&] { text->color = Color(1, 1, 0, 1); }},
      {"the renderer colour faded", [&] { filled->CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1), 0, true, true); }},
      {"the group's alpha changed", [&] { group->alpha = 0.4f; }},
      {"the sprite swapped", [&] { image->sprite = Checker({255, 0, 0, 255}, {255, 255, 255, 255}); }},
      {"the pressed sprite set", [&] { image->overrideSprite = Checker({0, 0, 0, 255}, {0, 255, 0, 255}); }},
      {"the fill grew", [&] { filled->SetFillAmount(0.9f); }},
      {"the image tiled", [&] { image->type = Image::Type::Tiled; }},
      {"the raw image's part changed", [&] { raw->uvRect = Rect(0, 0, 0.5f, 0.5f); }},
      {"a modifier changed", [&] { lift->lift = 6; }},
      {"a modifier disabled", [&] { lift->SetEnabled(false); }},
      {"the image disabled", [&] { image->SetEnabled(false); }},
      {"the image enabled again", [&] {
         // The colour changes while the image is disabled, after a frame drawn without it, so a
         // mesh kept from before must not come back on enabling. The new colour also makes the
         // result differ from the first frame; merely enabling it again would restore that
         // picture.
         image->SetEnabled(false);
         Frame();
         image->color = Color(0, 1, 1, 1);
         image->SetEnabled(true);
       }},
      {"the text object hidden", [&] { text->Object().SetActive(false); }},
      {"the mask disabled", [&] { mask->SetEnabled(false); }},
      {"the mask's graphic shown or hidden", [&] { mask->showMaskGraphic = !mask->showMaskGraphic; }},
  };
  // The test framework has already run SetUp() for the first change and will run the last
  // TearDown() itself, so the loop does both by hand only between changes.
  bool first = true;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    if (!first) {  // each change on a fresh engine and canvas
      TearDown();
      RenderFixture::SetUp();
    }
    first = false;
    Build();
    const std::vector<Color32> before = Frame();
    // The second frame has meshes kept from the first to draw with. If it differed, the
    // comparisons below would mean nothing, so the assertion ends the whole test, not just this
    // change.
    ASSERT_EQ(Frame(), before) << "an unchanged frame draws the same";
    change();
    const std::vector<Color32> kept = Frame();
    // Guards against an empty pass: a change with no visible effect would make the kept and fresh
    // frames agree even if the mesh were stale.
    EXPECT_GT(Differing(kept, before), 0) << "the change shows";
    // `kept` was taken first, since FreshFrame() drops the meshes under test.
    EXPECT_EQ(Differing(kept, FreshFrame()), 0) << "the kept meshes draw what fresh ones draw";
  }
}

}  // namespace

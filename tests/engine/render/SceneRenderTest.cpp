// Cameras drawing meshes, sprites, lines and canvases into render textures, checked pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
using vta::test::PixelNear;
namespace ui = engine::DefaultControls;

namespace {

constexpr Color32 kBackground(20, 20, 20, 255);
constexpr Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);

std::shared_ptr<Material> Flat(Color32 c) {
  auto m = std::make_shared<Material>("Unlit/Color");
  m->SetColor("_Color", c);
  return m;
}

class SceneRenderTest : public vta::test::RenderFixture {
 protected:
  // An orthographic camera looking down +z, 10 x 10 world units onto a 64 x 64 target.
  Camera* MakeCamera(const std::string& name = "Camera", float depth = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition({0, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kBackground;
    cam->depth = depth;
    cam->targetTexture = target;
    return cam;
  }

  SceneObject* MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 position,
                        std::shared_ptr<Material> material) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
  }

  // An opaque 8 x 8 texture, its red rising `step` a texel along x and its green along y.
  static std::shared_ptr<Texture2D> Gradient(int step, uint8_t blue) {
    auto texture = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) texture->SetPixel32(x, y, Color32(static_cast<uint8_t>(x * step), static_cast<uint8_t>(y * step), blue, 255));
    texture->Apply();
    return texture;
  }

  // The canvas drawn draw by draw in full into a render texture of the screen's size, cleared black.
  static std::shared_ptr<RenderTexture> DrawnWhole(Canvas& canvas) {
    auto reference = std::make_shared<RenderTexture>(Screen::Width(), Screen::Height());
    reference->Clear(Color32(0, 0, 0, 255));
    RenderPipeline::RenderCanvas(canvas, reference.get());
    return reference;
  }

  // The screen's next frame, with the picture it kept taken away first.
  static std::vector<Color32> Redrawn() {
    RenderDevice::Get().Clear(nullptr, false, true, Color(1, 0, 1, 1), Rect());
    RenderPipeline::RenderFrame(false);
    int w = 0, h = 0;
    return RenderDevice::Get().ReadScreen(w, h);
  }

  // World point to target pixel for the camera above.
  static int Px(float world) { return static_cast<int>((world + 5.0f) / 10.0f * 64.0f); }

  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(64, 64, 24);
};

}  // namespace

TEST_F(SceneRenderTest, NearerMeshHidesTheOneBehindWhateverTheOrder) {
  Camera* cam = MakeCamera();
  // The far quad is created last and is larger; the depth buffer keeps the near one in front.
  MakeMesh("Near", Mesh::Quad(4, 4), {0, 0, 0}, Flat(kGreen));
  MakeMesh("Far", Mesh::Cube({8, 8, 1}), {2, 0, 5}, Flat(kRed));
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, Px(0), Px(0), kGreen));
  EXPECT_TRUE(PixelNear(*target, Px(4.5f), Px(0), kRed));
  EXPECT_TRUE(PixelNear(*target, Px(-4.5f), Px(4.5f), kBackground));

  // Seen in perspective from the other side, the red box is now in front.
  cam->orthographic = false;
  cam->GetTransform().SetPosition({0, 0, 20});
  cam->GetTransform().SetEulerAngles({0, 180, 0});
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 32, 32, kRed));
}

// A solid material writes depth, so what is drawn is what is nearest at each pixel, not what the sort by
// middles puts last: a box standing at the far end of a floor shows on it although the floor's middle is
// nearer the eye (under blended materials the floor, drawn after, painted over it), and a picture that is
// blended in after the solids is hidden where a solid box stands in front of it.
TEST_F(SceneRenderTest, SolidMeshesAreDrawnInDepthOrderWhateverTheirMiddles) {
  Camera* cam = MakeCamera();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  cam->GetTransform().SetPosition({0, 8, -12});
  cam->GetTransform().SetEulerAngles({30, 0, 0});
  MakeMesh("Floor", Mesh::Plane(16, 16), {0, 0, 0}, Material::Solid(kBlue, Material::Shading::Flat));
  MakeMesh("FarBox", Mesh::Cube({2, 2, 2}), {-3, 1, 5}, Material::Solid(kRed));
  MakeMesh("NearBox", Mesh::Cube({2, 4, 2}), {3, 2, -4}, Material::Solid(kGreen, Material::Shading::Flat));
  auto picture = std::make_shared<Material>();
  picture->SetMainColor(kYellow);
  MakeMesh("Picture", Mesh::Quad(4, 3), {5, 1.5f, -2.5f}, picture);
  cam->Render();

  // The target pixel a world point is drawn at.
  auto at = [&](Vector3 world) {
    const Vector3 v = cam->WorldToViewportPoint(world);
    return std::pair{static_cast<int>(v.x * 64), static_cast<int>(v.y * 64)};
  };
  const auto [fx, fy] = at({-3, 1, 4});
  const Color32 farBox = target->GetPixel32(fx, fy);
  EXPECT_GT(farBox.r, 2 * std::max(farBox.g, farBox.b)) << "the far box's front, shaded, not the floor";
  const auto [nx, ny] = at({4.07f, 1.21f, -2.5f});
  EXPECT_TRUE(PixelNear(*target, nx, ny, kGreen)) << "the near box over the picture behind it";
  // Clear of the box's edge and of the target's last column (2.6 and 3.5 pixels), where a rasteriser's
  // last bits decide.
  const auto [px, py] = at({6.0f, 1.5f, -2.5f});
  EXPECT_TRUE(PixelNear(*target, px, py, kYellow)) << "the picture beside the box";
  const auto [gx, gy] = at({0, 0, -6});
  EXPECT_TRUE(PixelNear(*target, gx, gy, kBlue)) << "the floor in front";
}

// Meshes wholly outside a camera's view are not drawn; those that reach into it only a little, or stretch
// from behind the camera into its view, are.
TEST_F(SceneRenderTest, MeshesThatReachIntoTheViewAreDrawnWhereverTheyStart) {
  Camera* cam = MakeCamera();
  MakeMesh("Poking", Mesh::Quad(6, 2), {7.5f, 0, 0}, Flat(kGreen));  // x 4.5..10.5 of a view of -5..5
  MakeMesh("Away", Mesh::Quad(2, 2), {20, 0, 0}, Flat(kRed));
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 63, Px(0), kGreen));
  EXPECT_TRUE(PixelNear(*target, Px(0), Px(0), kBackground));

  // A perspective view over a floor that runs from behind the eye to far ahead.
  cam->orthographic = false;
  cam->fieldOfView = 60;
  cam->GetTransform().SetPosition({0, 1, -10});
  SceneObject* floor = MakeMesh("Floor", Mesh::Plane(10, 40), {0, 0, 0}, Flat(kBlue));
  floor->GetTransform().SetPosition({0, 0, -5});
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 32, 2, kBlue)) << "the floor just below the eye";
  EXPECT_TRUE(PixelNear(*target, 32, 60, kBackground)) << "the sky";
}

TEST_F(SceneRenderTest, AMeshsSecondTextureCoordinatesReachTheShader) {
  Camera* cam = MakeCamera();
  ShaderDesc second;
  second.fragment = "void main() { fragColor = vec4(v_uv2, 0.0, 1.0); }";
  second.blend = false;
  Shader::Register("Test/SecondUV", second);
  // The left half of the quad carries (1, 0), the right half (0, 1); without a second set it is zero.
  auto mesh = Mesh::Quad(8, 8);
  for (const Vector3& v : mesh->vertices) mesh->uv2.push_back(v.x < 0 ? Vector2(1, 0) : Vector2(0, 1));
  MakeMesh("Second", mesh, {0, 0, 0}, std::make_shared<Material>("Test/SecondUV"));
  MakeMesh("None", Mesh::Quad(1, 1), {0, 3.5f, -1}, std::make_shared<Material>("Test/SecondUV"));
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, Px(-3.9f), Px(0), kRed, 12));
  EXPECT_TRUE(PixelNear(*target, Px(3.9f), Px(0), kGreen, 12));
  EXPECT_TRUE(PixelNear(*target, Px(0), Px(3.5f), Color32(0, 0, 0, 255)));
}

// A blend shape moves the drawn vertices by its weight (100 = the whole delta) before the mesh is drawn;
// the mesh asset itself is left as it was, and another renderer of the same mesh draws it unblended.
TEST_F(SceneRenderTest, BlendShapesMoveTheDrawnMeshByTheirWeights) {
  Camera* cam = MakeCamera();
  auto mesh = Mesh::Quad(2, 2);
  std::vector<Vector3> right(mesh->vertices.size(), Vector3(3, 0, 0));
  ASSERT_FALSE(mesh->AddBlendShape("Short", {Vector3(1, 0, 0)})) << "one delta per vertex";
  ASSERT_TRUE(mesh->AddBlendShape("Right", right));
  EXPECT_EQ(mesh->GetBlendShapeIndex("Right"), 0);
  EXPECT_EQ(mesh->GetBlendShapeIndex("Left"), -1);
  auto* moved = MakeMesh("Moved", mesh, {0, 2, 0}, Flat(kGreen))->GetComponent<MeshRenderer>();
  MakeMesh("Plain", mesh, {0, -2, 0}, Flat(kBlue));
  const struct {
    float weight;
    float greenAt;  // x of the moved quad's centre
  } cases[] = {{0, 0}, {100, 3}, {50, 1.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    moved->SetBlendShapeWeight(0, c.weight);
    EXPECT_EQ(moved->HasBlendShapeWeights(), c.weight != 0);
    cam->Render();
    EXPECT_TRUE(PixelNear(*target, Px(c.greenAt), Px(2), kGreen));
    EXPECT_TRUE(PixelNear(*target, Px(c.greenAt - 1.6f), Px(2), kBackground));
    EXPECT_TRUE(PixelNear(*target, Px(0), Px(-2), kBlue)) << "the other renderer of the mesh";
  }
  EXPECT_EQ(mesh->vertices.front(), Mesh::Quad(2, 2)->vertices.front());
  EXPECT_FLOAT_EQ(moved->GetBlendShapeWeight(7), 0);
}

TEST_F(SceneRenderTest, LitMeshIsShadedByItsFaces) {
  Camera* cam = MakeCamera();
  auto lit = std::make_shared<Material>("Standard");
  lit->SetColor("_Color", Color::White());
  SceneObject* cube = MakeMesh("Cube", Mesh::Cube({4, 4, 4}), {0, 0, 0}, lit);
  cube->GetTransform().SetEulerAngles({30, 45, 0});
  cam->Render();
  const Color32 centre = target->GetPixel32(32, 32);
  EXPECT_GT(centre.r, kBackground.r + 30) << "the cube is drawn";
  EXPECT_LT(centre.r, 255) << "and lit, not flat white";
}

// The back of a closed mesh is skipped only where it cannot show: each frame is the one drawn with every
// triangle (lit faces, so a wrong side would show in another shade), whether the meshes are seen from
// outside, through a mirror, from inside the box, or with the box cut open by the near plane. A mesh that
// calls itself closed does lose the triangles turned away from the eye.
TEST_F(SceneRenderTest, AClosedMeshsBackIsSkippedOnlyWhereItCannotShow) {
  Camera* cam = MakeCamera();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  auto lit = std::make_shared<Material>("Standard");
  lit->SetColor("_Color", Color(1, 0.8f, 0.6f, 1));
  auto box = Mesh::Cube({4, 3, 2});
  auto ball = Mesh::Sphere(1.5f, 16, 8);
  SceneObject* boxObject = MakeMesh("Box", box, {-2, 0, 0}, lit);
  boxObject->GetTransform().SetEulerAngles({30, 45, 10});
  MakeMesh("Ball", ball, {2.5f, 0.5f, 1}, lit);
  const struct {
    const char* what;
    Vector3 eye, turn, boxScale;
  } cases[] = {
      {"seen from outside", {0, 0, -10}, {}, {1, 1, 1}},
      {"mirrored", {0, 0, -10}, {}, {-1, 1, 1}},
      {"from inside the box", {-2, 0, 0}, {0, 90, 0}, {1, 1, 1}},
      {"cut by the near plane", {-2, 0, -1.3f}, {}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cam->GetTransform().SetPosition(c.eye);
    cam->GetTransform().SetEulerAngles(c.turn);
    boxObject->GetTransform().SetLocalScale(c.boxScale);
    auto frame = [&](bool closed) {
      box->closed = ball->closed = closed;
      cam->Render();
      const auto pixels = target->Pixels();
      return std::vector<Color32>(pixels.begin(), pixels.end());
    };
    const std::vector<Color32> culled = frame(true);
    EXPECT_EQ(culled, frame(false)) << vta::test::SavePicture(*target, "closed-mesh");
    EXPECT_NE(std::count(culled.begin(), culled.end(), kBackground), static_cast<long>(culled.size())) << "something is drawn";
  }

  box->closed = ball->closed = false;
  boxObject->SetActive(false);
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->GetTransform().SetEulerAngles({});
  auto sheet = Mesh::Quad(20, 20);  // facing the eye; turned round, it shows its back
  sheet->closed = true;
  SceneObject* sheetObject = MakeMesh("Sheet", sheet, {0, 0, 5}, Material::Solid(kGreen, Material::Shading::Flat));
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 2, 2, kGreen));
  sheetObject->GetTransform().SetEulerAngles({0, 180, 0});
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 2, 2, kBackground)) << "its back skipped";
}

// The built-in shaders draw a material without a texture as they draw it with a white one (without
// sampling it), opaque or blended, lit or flat; a texture bound by the renderer's property block is drawn.
TEST_F(SceneRenderTest, BuiltInShadersWithoutATextureDrawAsWithAWhiteOne) {
  Camera* cam = MakeCamera();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  auto white = std::make_shared<Texture2D>(1, 1);
  white->SetPixel32(0, 0, Color32(255, 255, 255, 255));
  white->Apply();
  auto ball = Mesh::Sphere(3, 24, 12);
  for (size_t i = 0; i < ball->vertices.size(); ++i)
    ball->colors.push_back(Color(0.5f + ball->vertices[i].x / 6, 0.8f, 0.5f - ball->vertices[i].y / 6, 0.7f));
  MakeMesh("Behind", Mesh::Quad(20, 20), {0, 0, 6}, Flat(kBlue));
  MeshRenderer* renderer = MakeMesh("Ball", ball, {0, 0, 0}, nullptr)->GetComponent<MeshRenderer>();
  for (const char* shader : {"Standard", "Unlit/Texture", "Default", "UI/Default", "Sprites/Default"}) {
    SCOPED_TRACE(shader);
    auto material = std::make_shared<Material>(shader);
    material->SetColor("_Color", Color(1, 0.9f, 0.7f, 0.8f));
    renderer->SetSharedMaterial(material);
    auto frame = [&] {
      cam->Render();
      const auto pixels = target->Pixels();
      return std::vector<Color32>(pixels.begin(), pixels.end());
    };
    const std::vector<Color32> without = frame();
    material->SetTexture("_MainTex", white);
    EXPECT_EQ(without, frame()) << vta::test::SavePicture(*target, "untextured");
  }

  auto red = std::make_shared<Texture2D>(1, 1);
  red->SetPixel32(0, 0, kRed);
  red->Apply();
  renderer->SetSharedMaterial(std::make_shared<Material>("Unlit/Texture"));
  ball->colors.clear();
  MaterialPropertyBlock block;
  block.SetTexture("_MainTex", red);
  renderer->SetPropertyBlock(block);
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 32, 32, kRed));
}

TEST_F(SceneRenderTest, SpritesDrawTheirTextureRectTintedAndFlipped) {
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->filterMode = FilterMode::Point;
  tex->SetPixel32(0, 0, kBlue);
  tex->SetPixel32(1, 0, kYellow);
  tex->Apply();
  Camera* cam = MakeCamera();
  SceneObject* o = SceneObject::Create("Sprite");
  o->GetTransform().SetLocalScale({200, 200, 1});  // 2 x 1 pixels at 100 per unit: 4 x 2 units
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex);
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, Px(-1), Px(0), kBlue));
  EXPECT_TRUE(PixelNear(*target, Px(1), Px(0), kYellow));
  EXPECT_TRUE(PixelNear(*target, Px(0), Px(1.5f), kBackground));

  sr->flipX = true;
  sr->color = Color(1, 0, 0, 1);  // yellow tinted red stays red, blue tinted red goes black
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, Px(-1), Px(0), kRed));
  EXPECT_TRUE(PixelNear(*target, Px(1), Px(0), Color32(0, 0, 0, 255)));
}

// A textured-tint shader draws the texture bound to the property it names (not "_MainTex"), tinted by the
// material's colour, blended over what is behind it or drawn opaque as asked.
TEST_F(SceneRenderTest, ATexturedTintShaderDrawsItsNamedTextureTintedBlendedOrOpaque) {
  auto halfRed = std::make_shared<Texture2D>(1, 1);
  halfRed->SetPixel32(0, 0, Color32(255, 0, 0, 128));
  halfRed->Apply();
  Shader::Register("Test/PictureBlended", Shader::TexturedTint("_Picture", true));
  Shader::Register("Test/PictureOpaque", Shader::TexturedTint("_Picture", false));
  Camera* cam = MakeCamera();
  struct Case {
    const char* shader;
    Color tint;  // none set: white
    float x;
    Color32 drawn;
  } cases[] = {
      // Half of the red over the background (the alpha blended by the same factors).
      {"Test/PictureBlended", Color::Clear(), -3, Color32(137, 10, 10, 191)},
      // The red, written with its own alpha.
      {"Test/PictureOpaque", Color::Clear(), 0, Color32(255, 0, 0, 128)},
      // Red tinted by a colour without red: black.
      {"Test/PictureOpaque", Color(0, 0.5f, 1, 1), 3, Color32(0, 0, 0, 128)},
  };
  for (const Case& c : cases) {
    auto material = std::make_shared<Material>(c.shader);
    material->SetTexture("_Picture", halfRed);
    if (c.tint.a > 0) material->SetColor("_Color", c.tint);
    MakeMesh(c.shader, Mesh::Quad(2, 2), {c.x, 0, 0}, material);
  }
  cam->Render();
  for (const Case& c : cases) EXPECT_TRUE(PixelNear(*target, Px(c.x), Px(0), c.drawn, 4)) << c.shader << " at " << c.x;
}

TEST_F(SceneRenderTest, LinesCullingMasksAndCamerasInDepthOrder) {
  Camera* cam = MakeCamera();
  SceneObject* o = SceneObject::Create("Line");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->SetWidth(1, 1);
  line->SetColors(Color::Green(), Color::Green());
  SceneObject* hidden = MakeMesh("OtherLayer", Mesh::Quad(10, 10), {0, 0, 1}, Flat(kRed));
  hidden->SetLayer(8);
  cam->cullingMask = ~(1 << 8);
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, Px(0), Px(0), kGreen));
  EXPECT_TRUE(PixelNear(*target, Px(0), Px(2), kBackground)) << "layer 8 is culled";

  // A second camera drawn later over the right half of the same target.
  Camera* right = MakeCamera("Right", 1);
  right->rect = Rect(0.5f, 0, 0.5f, 1);
  right->backgroundColor = kBlue;
  right->cullingMask = 1 << 8;
  RenderPipeline::RenderFrame();
  EXPECT_TRUE(PixelNear(*target, 10, 10, kBackground));
  EXPECT_TRUE(PixelNear(*target, 10, 32, kGreen));
  EXPECT_TRUE(PixelNear(*target, 54, 32, kRed)) << "the right camera sees only layer 8";
}

TEST_F(SceneRenderTest, CanvasImagesFillsMasksAndGroupAlpha) {
  Screen::SetResolution(64, 64);
  Canvas* canvas = ui::CreateCanvas("Canvas");
  Canvas::ForceUpdateCanvases();

  Image* back = ui::CreateImage("Back", &canvas->GetTransform(), {64, 64});
  back->color = Color(0, 0, 1, 1);

  // The left half of a horizontal fill.
  Image* fill = ui::CreateImage("Fill", &canvas->GetTransform(), {32, 16}, {0, 20});
  fill->color = Color::Green();
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.5f);

  // A mask in the lower left; its red child is bigger but shows only inside the mask.
  Image* maskImage = ui::CreateImage("Mask", &canvas->GetTransform(), {16, 16}, {-16, -16});
  maskImage->color = Color::White();
  maskImage->Object().AddComponent<Mask>()->showMaskGraphic = false;
  Image* child = ui::CreateImage("Child", &maskImage->GetTransform(), {40, 40});
  child->color = Color::Red();

  // Half transparent white over the lower right.
  SceneObject* group = ui::CreateUIObject("Group", &canvas->GetTransform());
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* faded = ui::CreateImage("Faded", &group->GetTransform(), {16, 16}, {16, -16});
  faded->color = Color::White();

  RenderTexture rt(64, 64);
  RenderPipeline::RenderCanvas(*canvas, &rt);
  EXPECT_TRUE(PixelNear(rt, 20, 52, kGreen)) << "filled part";
  EXPECT_TRUE(PixelNear(rt, 44, 52, kBlue)) << "unfilled part";
  EXPECT_TRUE(PixelNear(rt, 16, 16, kRed)) << "inside the mask";
  EXPECT_TRUE(PixelNear(rt, 16, 28, kBlue)) << "the child outside the mask is clipped";
  EXPECT_TRUE(PixelNear(rt, 48, 16, Color32(128, 128, 255, 255), 4)) << "group alpha";
}

// Layers that look transparent: a hidden panel or one faded below half a step of 8 bits leaves every pixel
// as it was; a faint one that is still visible, an additive one and a mask whose graphic is transparent do
// their part.
TEST_F(SceneRenderTest, TransparentLayersChangeNoPixelAndTheOthersStillDraw) {
  Screen::SetResolution(64, 64);
  ShaderDesc add;
  add.fragment = "uniform sampler2D _MainTex;\nvoid main() { fragColor = texture(_MainTex, v_uv) * v_color; }\n";
  add.srcColor = BlendFactor::Fixed(BlendMode::One);
  add.dstColor = BlendFactor::Fixed(BlendMode::One);
  add.alphaFollowsVertexColor = true;
  Shader::Register("Test/Additive", add);

  auto draw = [](const std::function<void(Transform&)>& layers) {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    Canvas::ForceUpdateCanvases();
    ui::CreateImage("Back", &canvas->GetTransform(), {64, 64})->color = Color(0, 0, 1, 1);
    ui::CreateImage("Spot", &canvas->GetTransform(), {16, 16}, {-16, 16})->color = Color(0.5f, 0.25f, 0, 1);
    layers(canvas->GetTransform());
    RenderTexture rt(64, 64);
    RenderPipeline::RenderCanvas(*canvas, &rt);
    const auto pixels = rt.Pixels();
    std::vector<Color32> picture(pixels.begin(), pixels.end());
    DestroyImmediate(&canvas->Object());
    return picture;
  };
  auto panel = [](Transform& parent, float alpha, const char* shader = nullptr) {
    Image* image = ui::CreateImage("Panel", &parent, {64, 64});
    image->color = Color(1, 1, 1, alpha);
    if (shader) image->material = std::make_shared<Material>(shader);
    return image;
  };
  const std::vector<Color32> plain = draw([](Transform&) {});
  const auto at = [](const std::vector<Color32>& picture, int x, int y) { return picture[static_cast<size_t>(y * 64 + x)]; };

  EXPECT_EQ(draw([&](Transform& t) { panel(t, 0); }), plain) << "hidden";
  EXPECT_EQ(draw([&](Transform& t) { panel(t, 0.4f / 255); }), plain) << "below half a step";
  EXPECT_EQ(draw([&](Transform& t) {
              SceneObject* group = ui::CreateUIObject("Group", &t);
              group->AddComponent<CanvasGroup>()->alpha = 0;
              panel(group->GetTransform(), 1);
            }),
            plain)
      << "in a group faded out";
  EXPECT_NE(at(draw([&](Transform& t) { panel(t, 3.0f / 255); }), 48, 48), at(plain, 48, 48)) << "faint but visible";
  EXPECT_EQ(at(draw([&](Transform& t) { panel(t, 0, "Test/Additive"); }), 48, 48), Color32(255, 255, 255, 255))
      << "additive adds its colour whatever its alpha";
  const std::vector<Color32> masked = draw([&](Transform& t) {
    Image* mask = ui::CreateImage("Mask", &t, {16, 16}, {16, -16});
    mask->color = Color(1, 1, 1, 0);
    mask->Object().AddComponent<Mask>()->showMaskGraphic = true;
    ui::CreateImage("Child", &mask->GetTransform(), {40, 40})->color = Color::Red();
  });
  EXPECT_EQ(at(masked, 48, 16), Color32(255, 0, 0, 255)) << "inside the transparent mask";
  EXPECT_EQ(at(masked, 48, 30), at(plain, 48, 30)) << "the child outside the mask is clipped";
}

// A mask clips its children to exactly the pixels its own shape covers, whether that shape is a rectangle
// on whole pixels (clipped by a scissor rectangle) or anything else (the stencil): masked children over
// the screen match the shapes drawn alone, for edges on and between pixel centres, turned, nested and side
// by side.
TEST_F(SceneRenderTest, AMaskLetsThroughThePixelsOfItsShapeWhateverItsShape) {
  Screen::SetResolution(64, 64);
  struct Shape {
    Vector2 size, position;
    float angle = 0;
  };
  const struct {
    const char* what;
    std::vector<Shape> nested;  // each inside the one before
    bool rectMask = false;      // a RectMask2D instead of a Mask
    bool sideBySide = false;    // the shapes are siblings instead
  } cases[] = {
      {"whole pixels", {{{20, 12}, {-3, 5}}}},
      {"quarter pixels", {{{20.5f, 12.25f}, {-3.25f, 5.6f}}}},
      {"edges through pixel centres", {{{21, 13}, {0, 0}}}},
      {"a quarter turn", {{{20.5f, 12}, {2.3f, -1.1f}, 90}}},
      {"turned", {{{24, 14}, {0, 0}, 30}}},
      {"a 2D rect mask", {{{17.3f, 9.7f}, {6.1f, -8.4f}}}, true},
      {"a rectangle in a rectangle", {{{30, 30}, {0.25f, 0}}, {{16, 40}, {10.3f, 3.4f}}}},
      {"a turned shape in a rectangle", {{{30, 20}, {-4, 2}}, {{30, 8}, {0, 0}, 45}}},
      {"a rectangle in a turned shape", {{{40, 12}, {0, 0}, 20}, {{9.6f, 30}, {3.3f, 0}}}},
      {"side by side", {{{10.5f, 30}, {-12, 0}}, {{10.25f, 20}, {12, 4}}}, false, true},
  };
  const Color shown(1, 0, 0, 1);
  // The screen with the case's shapes over a blue back: `masked`, each a mask and the last (or each)
  // holding a red image far bigger than itself; otherwise only shape `alone` drawn red.
  auto picture = [&](const auto& c, bool masked, size_t alone) {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    Canvas::ForceUpdateCanvases();
    ui::CreateImage("Back", &canvas->GetTransform(), {64, 64})->color = Color(0, 0, 1, 1);
    Transform* parent = &canvas->GetTransform();
    for (size_t i = 0; i < c.nested.size(); ++i) {
      const Shape& s = c.nested[i];
      Image* level = ui::CreateImage("Level", parent, s.size, s.position);
      level->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, s.angle));
      level->color = masked || i != alone ? Color(1, 1, 1, 0) : shown;
      if (masked && c.rectMask) level->Object().AddComponent<RectMask2D>();
      if (masked && !c.rectMask) level->Object().AddComponent<Mask>()->showMaskGraphic = false;
      if (masked && (c.sideBySide || i + 1 == c.nested.size()))
        ui::CreateImage("Child", &level->GetTransform(), {200, 200})->color = shown;
      if (!c.sideBySide) parent = &level->GetTransform();
    }
    RenderPipeline::RenderFrame(false);
    int w = 0, h = 0;
    std::vector<Color32> pixels = RenderDevice::Get().ReadScreen(w, h);
    DestroyImmediate(&canvas->Object());
    return pixels;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Nested shapes let through what lies in all of them; side by side, what lies in any.
    std::vector<Color32> expected = picture(c, false, 0);
    for (size_t i = 1; i < c.nested.size(); ++i) {
      const std::vector<Color32> other = picture(c, false, i);
      for (size_t p = 0; p < expected.size(); ++p) {
        const bool inThis = expected[p] == Color32(shown), inOther = other[p] == Color32(shown);
        if (c.sideBySide ? inOther && !inThis : inThis && !inOther) expected[p] = other[p];
      }
    }
    const std::vector<Color32> masked = picture(c, true, 0);
    ASSERT_EQ(masked.size(), expected.size());
    EXPECT_GT(std::count(masked.begin(), masked.end(), Color32(shown)), 0) << "something shows";
    size_t wrong = 0;
    for (size_t p = 0; p < masked.size(); ++p) wrong += masked[p] != expected[p] ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "pixels that differ from the shapes drawn alone";
  }
}

// What an opaque rectangle drawn later hides of the screen's earlier draws is left out of them: the screen
// shows the picture the same draws make in a render texture, drawn one by one in full. Opaque pictures
// (an opaque texture, a render texture cleared opaque and drawn over opaquely, a plain colour, the middle
// of a sliced card) cover; half-transparent ones, turned ones, ones clipped by a mask and a card with a
// see-through spot cover only what they truly do.
TEST_F(SceneRenderTest, DrawsHiddenByLaterOpaqueRectanglesLeaveTheScreensPictureAsItWas) {
  Screen::SetResolution(64, 64);
  auto gradient = Gradient(32, 90);
  auto drawnOpaque = std::make_shared<RenderTexture>(16, 16);
  drawnOpaque->Clear(Color32(200, 40, 40, 255));
  // Cleared opaque, then drawn over unblended with a half-transparent colour.
  auto drawnSeeThrough = std::make_shared<RenderTexture>(16, 16);
  drawnSeeThrough->Clear(Color32(200, 200, 200, 255));
  {
    Canvas* paint = ui::CreateCanvas("Paint");
    Canvas::ForceUpdateCanvases();
    Image* coat = ui::CreateImage("Coat", &paint->GetTransform(), {64, 64});
    coat->material = std::make_shared<Material>("Unlit/Texture");
    coat->color = Color(0.15f, 0.8f, 0.15f, 0.47f);
    RenderPipeline::RenderCanvas(*paint, drawnSeeThrough.get());
    DestroyImmediate(&paint->Object());
  }

  Canvas* canvas = ui::CreateCanvas("Canvas");
  Canvas::ForceUpdateCanvases();
  Transform& root = canvas->GetTransform();
  ui::CreateImage("Back", &root, {64, 64})->sprite = Sprite::Create(gradient);
  ui::CreateImage("Glass", &root, {40, 20}, {-6, 10})->color = Color(1, 1, 1, 0.5f);
  auto picture = [&](const char* name, std::shared_ptr<Texture> texture, Vector2 size, Vector2 at) {
    auto* raw = ui::CreateRect(name, &root, size, at)->Object().AddComponent<RawImage>();
    raw->texture = std::move(texture);
    return raw;
  };
  picture("Drawn", drawnOpaque, {20.5f, 18}, {-10.25f, 12.5f});
  picture("SeeThrough", drawnSeeThrough, {24, 24}, {14, 14});
  picture("Texture", gradient, {14, 14}, {20.3f, -20});
  ui::CreateImage("Plain", &root, {30, 9}, {0, -3})->color = Color(0.2f, 0.3f, 0.9f, 1);
  Image* turned = ui::CreateImage("Turned", &root, {16, 16}, {-18, -18});
  turned->color = Color(0.9f, 0.9f, 0.2f, 1);
  turned->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
  Image* window = ui::CreateImage("Window", &root, {20, 20}, {2, -20});
  window->color = Color(1, 1, 1, 0);
  window->Object().AddComponent<Mask>()->showMaskGraphic = false;
  ui::CreateImage("Behind", &window->GetTransform(), {50, 50})->color = Color(0.5f, 0.1f, 0.6f, 1);
  ui::CreateImage("Inside", &window->GetTransform(), {60, 8}, {0, 3})->color = Color(0.1f, 0.8f, 0.8f, 1);
  ui::CreateImage("Over", &root, {50, 4}, {0, 0.5f})->color = Color(1, 0.5f, 0, 0.7f);
  // Cards drawn sliced from a picture with rounded corners, whose middle covers: two that join one draw,
  // the later over the earlier, and one with a see-through spot next to its middle (reached by the
  // middle's bilinear samples).
  auto card = [](bool spotted) {
    auto texture = std::make_shared<Texture2D>(12, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const int dx = std::min(x, 11 - x), dy = std::min(y, 11 - y);
        const bool corner = dx + dy < 2, spot = spotted && x == 8 && y == 5;
        texture->SetPixel32(x, y, Color32(240, 230, 200, corner || spot ? 0 : 255));
      }
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100);
    sprite->border = Vector4(4, 4, 4, 4);
    return sprite;
  };
  const auto plainCard = card(false), spottedCard = card(true);
  auto sliced = [&](const char* name, const std::shared_ptr<Sprite>& sprite, Vector2 size, Vector2 at, Color tint) {
    Image* image = ui::CreateImage(name, &root, size, at);
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    image->color = tint;
  };
  sliced("Under", plainCard, {30, 24}, {-12, -8}, Color(0.4f, 0.4f, 0.4f, 1));
  sliced("Card", plainCard, {30, 24}, {-10, -6}, Color::White());
  sliced("Spotted", spottedCard, {26, 40}, {18, 2}, Color::White());

  // The screen against the same canvas drawn into a render texture, draw by draw in full.
  auto compare = [&](const char* what) {
    SCOPED_TRACE(what);
    const auto reference = DrawnWhole(*canvas);
    const auto expected = reference->Pixels();
    const std::vector<Color32> screen = Redrawn();
    ASSERT_EQ(screen.size(), expected.size());
    size_t wrong = 0;
    for (size_t p = 0; p < screen.size(); ++p) wrong += screen[p] != expected[p] ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "pixels unlike the picture drawn in full, " << vta::test::SavePicture(*reference, "drawn-in-full");
    const Color32 seeThrough = screen[56 * 64 + 56];
    EXPECT_TRUE(seeThrough.a == 255 && seeThrough.r > 60) << "the half-transparent render texture is blended";
  };
  compare("drawn first");
  // The backdrop that covers the whole screen is kept once it stayed the same for a few frames, and
  // copied from then on (in the parts left visible), as long as it stays the same.
  for (int frame = 0; frame < 3; ++frame) compare("drawn again");
  for (int y = 0; y < 8; ++y) gradient->SetPixel32(3, y, Color32(10, 250, 10, 255));
  gradient->Apply();
  compare("its texture changed");
  for (int frame = 0; frame < 3; ++frame) compare("and drawn again");
}

// A frame made of the same draws as the one before keeps the screen's picture; whatever its pixels depend
// on that changes brings a new picture, the one a full redraw gives.
TEST_F(SceneRenderTest, AnUnchangedFrameKeepsItsPictureAndEachChangeShows) {
  Screen::SetResolution(64, 64);
  Canvas* canvas = ui::CreateCanvas("Canvas");
  Canvas::ForceUpdateCanvases();
  Image* back = ui::CreateImage("Back", &canvas->GetTransform(), {64, 64});
  back->color = Color(0, 0, 1, 1);
  Image* tinted = ui::CreateImage("Tinted", &canvas->GetTransform(), {16, 16}, {-16, 16});
  tinted->material = std::make_shared<Material>("UI/Default");
  auto pixels = std::make_shared<Texture2D>(4, 4);
  pixels->Fill(kRed);
  pixels->Apply();
  Image* pictured = ui::CreateImage("Pictured", &canvas->GetTransform(), {16, 16}, {16, 16});
  pictured->sprite = Sprite::Create(pixels);
  auto drawn = std::make_shared<RenderTexture>(8, 8);
  drawn->Clear(kGreen);
  RawImage* shown = ui::CreateRect("Shown", &canvas->GetTransform(), {16, 16}, {16, -16})->Object().AddComponent<RawImage>();
  shown->texture = drawn;

  RenderDevice& device = RenderDevice::Get();
  auto screen = [&](bool redraw) {
    if (redraw) device.Clear(nullptr, false, true, Color(1, 0, 1, 1), Rect());  // the kept picture is gone
    RenderPipeline::RenderFrame(false);
    int w = 0, h = 0;
    return device.ReadScreen(w, h);
  };
  const std::vector<Color32> first = screen(false);
  EXPECT_EQ(screen(false), first);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a graphic's colour", [&] { back->color = Color(0, 1, 1, 1); }},
      {"a material's colour", [&] { tinted->material->SetColor("_Color", Color(1, 1, 0, 1)); }},
      {"a texture's pixels", [&] { pixels->Fill(kYellow), pixels->Apply(); }},
      {"a render texture's pixels", [&] { drawn->Clear(kBlue); }},
      {"a rectangle moved", [&] { tinted->GetRectTransform()->SetAnchoredPosition({-20, 20}); }},
      {"a graphic hidden", [&] { pictured->SetEnabled(false); }},
  };
  std::vector<Color32> before = first;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    const std::vector<Color32> kept = screen(false);
    EXPECT_NE(kept, before) << "the change shows";
    EXPECT_EQ(kept, screen(true)) << "as a redraw shows it";
    before = kept;
  }
}

// A frame's first draws that stay the same (a paper and the canvas painted on it) are kept as a picture
// and copied into the frames after; whatever changes is drawn again over the kept part, and every frame
// is the picture a camera drawing it all in full gives: a stroke painted on the kept canvas shows, the
// paper under a stroke cleared away shows again, and a mesh drawn after the kept paper is still hidden
// behind it (the paper's depth is kept with its colour).
TEST_F(SceneRenderTest, KeptLayersGiveThePictureDrawnInFullWhateverChangesOverThem) {
  Screen::SetResolution(64, 64);
  Camera* cam = MakeCamera();
  cam->targetTexture = nullptr;
  auto grain = Gradient(30, 160);
  auto paperLook = std::make_shared<Material>("Unlit/Texture");
  paperLook->SetMainTexture(grain);
  MakeMesh("Paper", Mesh::Quad(8, 8), {0, 0, 0}, paperLook);
  // Behind the paper, reaching out past its corner: only that corner shows.
  auto behindLook = Flat(kRed);
  MakeMesh("Behind", Mesh::Quad(4, 4), {3.5f, 3.5f, 1}, behindLook);
  auto paint = std::make_shared<RenderTexture>(64, 64);
  paint->Clear(Color32(0, 0, 0, 0));
  auto canvasLook = std::make_shared<Material>("Unlit/Transparent");
  canvasLook->SetMainTexture(paint);
  MakeMesh("Canvas", Mesh::Quad(8, 8), {0, 0, -0.01f}, canvasLook);
  MakeMesh("Sticker", Mesh::Quad(1, 1), {-2, -2, -0.5f}, Flat(kYellow));
  // A second camera over the first clears the depth and leaves a depth of its own on the screen.
  Camera* over = MakeCamera("Over", 1);
  over->targetTexture = nullptr;
  over->clearFlags = CameraClearFlags::Depth;
  constexpr int kOverLayer = 5;
  over->cullingMask = 1 << kOverLayer;
  cam->cullingMask = ~(1 << kOverLayer);
  MakeMesh("Badge", Mesh::Quad(1, 1), {-3, 3, 5}, std::make_shared<Material>("Standard"))->SetLayer(kOverLayer);

  auto compare = [&](const std::string& what) {
    SCOPED_TRACE(what);
    auto reference = std::make_shared<RenderTexture>(64, 64, 24);
    for (Camera* c : {cam, over}) {
      c->targetTexture = reference;
      RenderPipeline::RenderCamera(*c);
      c->targetTexture = nullptr;
    }
    const auto drawn = reference->Pixels();
    const std::vector<Color32> expected(drawn.begin(), drawn.end());
    const std::vector<Color32> screen = Redrawn();
    EXPECT_EQ(screen, expected) << "unlike the picture drawn in full, " << vta::test::SavePicture(*reference, "drawn-in-full");
    return screen;
  };
  auto at = [](const std::vector<Color32>& screen, float x, float y) { return screen[static_cast<size_t>(Px(y) * 64 + Px(x))]; };
  const std::vector<Color32> empty = compare("the first frame");
  for (int frame = 0; frame < 4; ++frame) compare("frame " + std::to_string(frame) + " of the same draws");

  // A stroke on the kept canvas.
  {
    Canvas* brush = ui::CreateCanvas("Brush");
    Canvas::ForceUpdateCanvases();
    ui::CreateImage("Stroke", &brush->GetTransform(), {8, 8}, {0, 0})->color = Color(0, 0, 1, 1);
    RenderPipeline::RenderCanvas(*brush, paint.get());
    DestroyImmediate(&brush->Object());
  }
  for (int frame = 0; frame < 3; ++frame) {
    const auto screen = compare("the stroke, frame " + std::to_string(frame));
    EXPECT_EQ(at(screen, 0, 0), kBlue) << "the stroke shows";
  }
  const Color32 paperThere = at(empty, 0, 0);
  paint->Clear(Color32(0, 0, 0, 0));
  for (int frame = 0; frame < 3; ++frame) {
    const auto screen = compare("the stroke cleared, frame " + std::to_string(frame));
    EXPECT_NE(at(screen, 0, 0), kBlue) << "the stroke is gone";
    EXPECT_EQ(at(screen, 0, 0).a, 255);
    EXPECT_EQ(at(screen, 0, 0), paperThere) << "the paper shows again";
  }

  // The mesh behind changes every frame: the paper alone is kept, and its depth still hides it.
  for (int frame = 0; frame < 5; ++frame) {
    behindLook->SetColor("_Color", Color(1, 0.1f * static_cast<float>(frame), 0, 1));
    const auto screen = compare("the mesh behind changed, frame " + std::to_string(frame));
    EXPECT_GT(at(screen, 4.5f, 4.5f).r, 200) << "its corner past the paper shows";
    EXPECT_EQ(at(screen, 2.5f, 2.5f), at(empty, 2.5f, 2.5f)) << "behind the paper it is hidden";
  }
}

// A picture of a render target (a canvas painted on) is drawn on the screen only where something was
// painted into it, and gives the pixels drawing it whole gives: nothing of it while it is empty, each
// stroke where it lies (the picture stretched, its texels' neighbours included), none once cleared.
TEST_F(SceneRenderTest, ARenderTargetsPictureGivesThePixelsDrawnWholeWhereverItWasPainted) {
  Screen::SetResolution(64, 64);
  auto grain = Gradient(30, 120);
  auto paint = std::make_shared<RenderTexture>(32, 32);
  paint->Clear(Color32(0, 0, 0, 0));
  Canvas* canvas = ui::CreateCanvas("Screen");
  Canvas::ForceUpdateCanvases();
  ui::CreateImage("Back", &canvas->GetTransform(), {64, 64})->sprite = Sprite::Create(grain);
  RawImage* shown = ui::CreateRect("Painted", &canvas->GetTransform(), {50, 42}, {3, -2})->Object().AddComponent<RawImage>();
  shown->texture = paint;
  ui::CreateImage("Over", &canvas->GetTransform(), {10, 10}, {-20, 20})->color = Color(1, 1, 0, 0.5f);

  auto compare = [&](const char* what) {
    SCOPED_TRACE(what);
    const auto reference = DrawnWhole(*canvas);
    const auto drawn = reference->Pixels();
    const std::vector<Color32> expected(drawn.begin(), drawn.end());
    const std::vector<Color32> screen = Redrawn();
    EXPECT_EQ(screen, expected) << "unlike the picture drawn whole, " << vta::test::SavePicture(*reference, "drawn-whole");
    return screen;
  };
  const std::vector<Color32> empty = compare("nothing painted");
  // A stroke in a corner of the picture, then one in the opposite corner (the picture's texels are 32 of
  // the screen's 50 and 42 pixels across).
  auto stroke = [&](Vector2 at, Color colour) {
    Canvas* brush = ui::CreateCanvas("Brush");
    Canvas::ForceUpdateCanvases();
    ui::CreateImage("Stamp", &brush->GetTransform(), {3, 3}, at)->color = colour;
    RenderPipeline::RenderCanvas(*brush, paint.get());
    DestroyImmediate(&brush->Object());
  };
  stroke({-27.5f, -27.5f}, Color(0, 0, 1, 1));
  EXPECT_NE(compare("a stroke in one corner"), empty);
  stroke({-4.5f, -4.5f}, Color(1, 0, 0, 0.6f));
  compare("and one in the other");
  paint->Clear(Color32(0, 0, 0, 0));
  EXPECT_EQ(compare("cleared"), empty);
}

// A 3D figure on a screen: a mesh under a canvas is drawn by the canvas, in its space and nearest faces
// last (the canvas has no depth), and not again by a camera that looks at the same coordinates.
TEST_F(SceneRenderTest, AMeshUnderACanvasIsDrawnByTheCanvasAloneFrontFacesOnTop) {
  Screen::SetResolution(64, 64);
  Canvas* canvas = ui::CreateCanvas("Canvas");
  Canvas::ForceUpdateCanvases();
  ui::CreateImage("Back", &canvas->GetTransform(), {64, 64})->color = Color(0, 0, 1, 1);
  SceneObject* holder = ui::CreateUIObject("Holder", &canvas->GetTransform());
  auto lit = std::make_shared<Material>("Standard");
  lit->SetColor("_Color", Color::White());
  SceneObject* ball = SceneObject::Create("Ball", &holder->GetTransform());
  ball->GetTransform().SetLocalScale(Vector3::One() * 20);
  ball->AddComponent<MeshFilter>()->sharedMesh = Mesh::Sphere(1, 24, 12);
  ball->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);

  RenderTexture rt(64, 64);
  RenderPipeline::RenderCanvas(*canvas, &rt);
  // The face towards the child (normal -z) is lit by the light from the front; the back half would be
  // only the ambient term (about 89 of 255).
  const Color32 centre = rt.GetPixel32(32, 32);
  EXPECT_GT(centre.r, 150) << vta::test::SavePicture(rt, "canvas-mesh");
  EXPECT_TRUE(PixelNear(rt, 4, 4, kBlue)) << "outside the ball";

  // A camera looking at the canvas's coordinates in the world sees nothing of it.
  Camera* cam = MakeCamera();
  cam->GetTransform().SetPosition({32, 32, -50});
  cam->orthographicSize = 40;
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, 32, 32, kBackground));
}

TEST_F(SceneRenderTest, RadialFillShowsItsSweepFromTheOrigin) {
  Screen::SetResolution(64, 64);
  Canvas* canvas = ui::CreateCanvas("Canvas");
  Canvas::ForceUpdateCanvases();
  Image* img = ui::CreateImage("Radial", &canvas->GetTransform(), {64, 64});
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = 2;  // top
  img->fillClockwise = true;
  img->SetFillAmount(0.25f);
  RenderTexture rt(64, 64);
  rt.Clear(Color32(0, 0, 0, 255));
  RenderPipeline::RenderCanvas(*canvas, &rt);
  // A quarter clockwise from the top: the top-right quadrant.
  EXPECT_TRUE(PixelNear(rt, 48, 48, Color32(255, 255, 255, 255)));
  EXPECT_TRUE(PixelNear(rt, 16, 48, Color32(0, 0, 0, 255)));
  EXPECT_TRUE(PixelNear(rt, 48, 16, Color32(0, 0, 0, 255)));
}

// One scene with everything at once, seen by one camera: a mesh partly behind another, a sprite, a text
// mesh, and a canvas on the camera with a coloured quad and a line of English and one of Hebrew.
TEST_F(SceneRenderTest, AKnownSceneDrawsEachOfItsParts) {
  target = std::make_shared<RenderTexture>(200, 200, 24);
  Camera* cam = MakeCamera();
  MakeMesh("Front", Mesh::Quad(2, 2), {-3, 3, 0}, Flat(kGreen));
  MakeMesh("Back", Mesh::Quad(2, 2), {-2, 3, 1}, Flat(kRed));
  auto tex = std::make_shared<Texture2D>(4, 4);
  tex->Fill(kYellow);
  tex->Apply();
  SceneObject* sprite = SceneObject::Create("Sprite");
  sprite->GetTransform().SetPosition({3, 3, 0});
  sprite->GetTransform().SetLocalScale({50, 50, 1});  // 4 pixels at 100 per unit: 2 units
  sprite->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex);
  SceneObject* sign = SceneObject::Create("Sign");
  sign->GetTransform().SetPosition({0, 0.5f, 0});
  auto* words = sign->AddComponent<TextMesh>();
  words->text = "HI";
  words->fontSize = 20;

  SceneObject* canvasObject = ui::CreateUIObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 5;
  Canvas::ForceUpdateCanvases();
  Image* quad = ui::CreateImage("Quad", &canvasObject->GetTransform(), {40, 40}, {-60, -60});
  quad->color = Color::Blue();
  Text* english = ui::CreateText("English", &canvasObject->GetTransform(), "Hello", {200, 30});
  english->GetRectTransform()->SetAnchoredPosition({0, -40});
  english->fontSize = 20;
  english->alignment = TextAnchor::MiddleCenter;
  Text* hebrew = ui::CreateText("Hebrew", &canvasObject->GetTransform(), "שלום", {200, 30});
  hebrew->GetRectTransform()->SetAnchoredPosition({0, -80});
  hebrew->fontSize = 20;
  hebrew->rightToLeft = true;
  hebrew->alignment = TextAnchor::MiddleCenter;
  for (Text* t : {english, hebrew}) t->color = Color::White();
  Screen::SetResolution(200, 200);
  Canvas::ForceUpdateCanvases();

  cam->Render();
  auto px = [](float world) { return static_cast<int>((world + 5.0f) / 10.0f * 200.0f); };
  EXPECT_TRUE(PixelNear(*target, px(-3.5f), px(3), kGreen)) << "front mesh";
  EXPECT_TRUE(PixelNear(*target, px(-2.5f), px(3), kGreen)) << "front mesh over the back one";
  EXPECT_TRUE(PixelNear(*target, px(-1.5f), px(3), kRed)) << "back mesh beside it";
  EXPECT_TRUE(PixelNear(*target, px(3), px(3), kYellow)) << "sprite";
  EXPECT_TRUE(PixelNear(*target, 40, 40, kBlue)) << "canvas quad";
  auto lit = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += target->GetPixel32(x, y).b > 200 && target->GetPixel32(x, y).r > 200;
    return n;
  };
  EXPECT_GT(lit(60, 140, 98, 125), 10) << "text mesh " << vta::test::SavePicture(*target, "KnownScene");
  EXPECT_GT(lit(50, 150, 45, 75), 10) << "English line";
  EXPECT_GT(lit(50, 150, 5, 35), 10) << "Hebrew line";
  EXPECT_EQ(lit(150, 200, 0, 80), 0) << "nothing white elsewhere";
}

// A camera's canvas that sorts below its world (a sky behind a play area) is drawn first, under the lines,
// blended and opaque meshes the camera sees; a canvas of the usual order is drawn over them.
TEST_F(SceneRenderTest, ACamerasCanvasBelowItsWorldIsItsBackdropAndTheOthersCoverIt) {
  target = std::make_shared<RenderTexture>(200, 200, 24);
  Screen::SetResolution(200, 200);
  Camera* cam = MakeCamera();
  auto cameraCanvas = [cam](const std::string& name, int order, Vector2 size, Vector2 at, Color colour) {
    Canvas* canvas = ui::CreateCanvas(name, order);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 50;
    Canvas::ForceUpdateCanvases();
    ui::CreateImage("Image", &canvas->GetTransform(), size, at)->color = colour;
  };
  cameraCanvas("Sky", -100, {400, 400}, {0, 0}, Color::Blue());
  SceneObject* o = SceneObject::Create("Stroke");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->SetWidth(1, 1);
  line->SetColors(Color::Green(), Color::Green());
  MakeMesh("Shape", Mesh::Quad(2, 2), {0, 3, 0}, std::make_shared<Material>("Standard"))
      ->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor("_Color", kRed);
  cameraCanvas("Bar", 10, {40, 40}, {60, 0}, Color(1, 1, 0, 1));
  Canvas::ForceUpdateCanvases();

  RenderPipeline::RenderFrame(false);
  auto px = [](float world) { return static_cast<int>((world + 5.0f) / 10.0f * 200.0f); };
  EXPECT_TRUE(PixelNear(*target, px(-3), px(0), kGreen)) << "the line over the sky " << vta::test::SavePicture(*target, "Backdrop");
  EXPECT_GT(target->GetPixel32(px(0), px(3)).r, 60) << "the opaque mesh over the sky";
  EXPECT_LT(target->GetPixel32(px(0), px(3)).b, 60) << "the opaque mesh over the sky";
  EXPECT_TRUE(PixelNear(*target, px(-3), px(-3), kBlue)) << "the sky elsewhere";
  EXPECT_TRUE(PixelNear(*target, px(3), px(0), kYellow)) << "the bar's canvas over the line";
}

// A line's bend is joined: the outer corner of a right angle is drawn, not left as a notch between two
// segments, and its straight parts keep their width.
TEST_F(SceneRenderTest, ALinesSegmentsJoinAtTheirBends) {
  Camera* cam = MakeCamera();
  SceneObject* o = SceneObject::Create("Bend");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 4, 0}});  // a repeated point makes no segment
  line->SetWidth(1, 1);
  line->SetColors(Color::Green(), Color::Green());
  cam->Render();
  EXPECT_TRUE(PixelNear(*target, Px(0.35f), Px(-0.35f), kGreen)) << "the outer corner " << vta::test::SavePicture(*target, "Bend");
  EXPECT_TRUE(PixelNear(*target, Px(-2), Px(0.4f), kGreen)) << "the first part's width";
  EXPECT_TRUE(PixelNear(*target, Px(-2), Px(0.7f), kBackground));
  EXPECT_TRUE(PixelNear(*target, Px(0.4f), Px(2), kGreen)) << "the second part's width";
  EXPECT_TRUE(PixelNear(*target, Px(0.8f), Px(2), kBackground));
}

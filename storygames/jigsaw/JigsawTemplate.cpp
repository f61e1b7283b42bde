/*
 * Assembles the jigsaw's scene objects in code and computes the edge masks its board uses.
 * RegisterJigsawTemplates has the piece shader registered, then ties three template paths to
 * builder functions. BuildGame makes the root and gives the board the paths of the piece and the
 * whole picture instead of finished objects, along with its recycler, material, masks, audio and
 * effects. The same path constants serve for registration and for the board, so the two cannot
 * drift apart.
 */
#include "storygames/jigsaw/JigsawTemplate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Texture2D.h"
#include "engine/space/Collider.h"
#include "engine/ui/Canvas.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/jigsaw/JigsawPuzzleBoardRenderer.h"
#include "storygames/jigsaw/JigsawPuzzleStore.h"
#include "storygames/kit/Pool.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"

namespace vta {
namespace {

using TemplateParts::Child;

constexpr const char* kPiece = "Templates/StoryGames/JigsawPuzzle/Piece";
constexpr const char* kWholePicture = "Templates/StoryGames/JigsawPuzzle/WholePicture";

// A tab's knob: its centre lies this far beyond the edge (or inside it, for a hole), in the units of
// the 3 x 3 cells, where one cell is a third.
constexpr float kKnobOffset = 0.06f;
// Larger than the offset, so the circle crosses the edge and the tab stays joined to its piece.
// With the edge at 0.333 a tab's circle spans 0.193 to 0.353 in u, overlapping the body by 0.02.
constexpr float kKnobRadius = 0.08f;

void BuildPiece(engine::SceneObject& root) {
  auto* filter = root.AddComponent<engine::MeshFilter>();
  filter->sharedMesh = engine::Mesh::Quad(1, 1);
  auto* renderer = root.AddComponent<engine::MeshRenderer>();
  auto* collider = root.AddComponent<engine::BoxCollider>();
  auto* piece = root.AddComponent<JigsawPuzzlePieceRenderer>();
  // The piece renderer is handed its sibling components here, so all three must be added before
  // this point.
  piece->PieceRenderer = renderer;
  piece->PieceMeshFilter = filter;
  piece->PieceCollider = collider;
}

void BuildWholePicture(engine::SceneObject& root) {
  // Corners in the order the board gives the picture's texture coordinates: bottom-right, top-right,
  // top-left, bottom-left.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}};
  mesh->uv = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  // Both triangles share the diagonal from bottom-left to top-right and wind the same way.
  // Reordering the vertices means changing these indices and the texture coordinates with them.
  mesh->triangles = {3, 2, 1, 3, 1, 0};
  root.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto material = std::make_shared<engine::Material>("Unlit/Transparent");
  material->SetMainColor(engine::Color::White());
  root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();
  Child(root, kEffectsPool)->AddComponent<PoolingSystem::Pool>();

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* canvasObject = Child(*storeObject, "GameCanvas");
  auto* store = storeObject->AddComponent<JigsawPuzzleStore>();
  store->GameCanvas = TemplateParts::AddCanvas(*canvasObject);

  engine::SceneObject* recycler = Child(root, "BoardPool");
  engine::SceneObject* boardObject = Child(root, "Board");
  auto* audio = boardObject->AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  auto* board = boardObject->AddComponent<JigsawPuzzleBoardRenderer>();
  // Only paths are stored; they must be the ones RegisterJigsawTemplates registers.
  board->m_PieceTemplate = kPiece;
  board->m_BackgroundTemplate = kWholePicture;
  board->m_Recycler = &recycler->GetTransform();
  // Made anew for each game built, so two game roots do not share this material object.
  board->m_PieceMaterial = std::make_shared<engine::Material>(JigsawPuzzleBoardRenderer::PIECE_SHADER);
  board->m_Connector = MakeJigsawEdgeMask(JigsawEdge::Tab);
  board->m_InvertedConnector = MakeJigsawEdgeMask(JigsawEdge::Hole);
  board->m_Mask = MakeJigsawEdgeMask(JigsawEdge::Straight);
  board->m_AudioSource = audio;
  board->m_PlacePieceParticleSystem = AddParticleEffect(*Child(root, "PlaceEffect"), 0.5f, false);
  board->m_SmokeParticleSystem = AddParticleEffect(*Child(root, "SmokeEffect"), 1.0f, false);
  board->m_PickPieceParticleSystem = AddParticleEffect(*Child(root, "PickEffect"), 0.3f, false);

  Child(root, "OnBoarding")->AddComponent<JigsawPuzzleOnBoarding>();
  auto* asset = root.AddComponent<JigsawPuzzleGameAsset>();
  asset->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

std::shared_ptr<engine::Texture2D> MakeJigsawEdgeMask(JigsawEdge edge, int size) {
  auto texture = std::make_shared<engine::Texture2D>(size, size);
  const float edgeU = 1.0f / 3;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres. At size 96 the edge falls between columns: x = 31 gives 0.328
      // and is outside, x = 32 gives 0.339 and is inside.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const bool inside = u >= edgeU;
      // Tab and hole mirror each other about the edge, with centres at u 0.273 and 0.393 and the
      // same radius, so their outlines match. A straight edge computes a centre too, but its
      // result does not depend on it.
      const float knobU = edge == JigsawEdge::Tab ? edgeU - kKnobOffset : edgeU + kKnobOffset;
      const bool inKnob = (u - knobU) * (u - knobU) + (v - 0.5f) * (v - 0.5f) < kKnobRadius * kKnobRadius;
      bool keep = inside;
      // The knob is added to the body for a tab and cut out of it for a hole. At size 96, pixel
      // (26, 48) lies left of the edge but is kept for a tab, while (37, 48) lies right of it and
      // is dropped for a hole.
      if (edge == JigsawEdge::Tab) keep = inside || inKnob;
      if (edge == JigsawEdge::Hole) keep = inside && !inKnob;
      // Colour stays white on both sides of the edge; only alpha carries the shape.
      texture->SetPixel32(x, y, keep ? engine::Color32{255, 255, 255, 255} : engine::Color32{255, 255, 255, 0});
    }
  texture->Apply();
  return texture;
}

void RegisterJigsawTemplates(engine::TemplateRegistry& templates) {
  JigsawPuzzleBoardRenderer::RegisterPieceShader();
  templates.Register(kJigsawTemplate, BuildGame);
  templates.Register(kPiece, BuildPiece);
  templates.Register(kWholePicture, BuildWholePicture);
}

}  // namespace vta

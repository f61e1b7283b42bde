/*
 * Registers two builders, one for the whole game and one for a single tile. BuildGame creates the
 * child objects and connects them by reference: the store gets its canvas and audio source, the
 * board its recycler, and the asset its store. It builds no tiles itself; the board only receives
 * the path under which BuildTile is registered.
 */
#include "storygames/tileswap/SlidePuzzleTemplate.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/Sprite.h"
#include "engine/space/Collider.h"
#include "engine/ui/Canvas.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/kit/Pool.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"
#include "storygames/tileswap/SlidePuzzleBoardRenderer.h"
#include "storygames/tileswap/SlidePuzzleStore.h"

namespace vta {
namespace {

using TemplateParts::Child;

constexpr const char* kTile = "Templates/StoryGames/SlidePuzzle/Tile";

void BuildTile(engine::SceneObject& root) {
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  // The material is created on each run of this builder, so two tiles built here do not share one.
  renderer->SetSharedMaterial(std::make_shared<engine::Material>(SlidePuzzleBoardRenderer::TILE_SHADER));
  root.AddComponent<engine::BoxCollider>();
  root.AddComponent<SlidePuzzlePieceRenderer>();
}

void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();
  Child(root, kEffectsPool)->AddComponent<PoolingSystem::Pool>();

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* canvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* canvas = TemplateParts::AddCanvas(*canvasObject);
  auto* audio = storeObject->AddComponent<engine::AudioSource>();
  // Nothing sounds on its own when the object wakes.
  audio->playOnAwake = false;
  auto* store = storeObject->AddComponent<SlidePuzzleStore>();
  store->GameCanvas = canvas;
  store->GameAudioSource = audio;

  engine::SceneObject* recycler = Child(root, "BoardPool");
  engine::SceneObject* boardObject = Child(root, "Board");
  boardObject->AddComponent<SlidePuzzleInputManager>();
  auto* board = boardObject->AddComponent<SlidePuzzleBoardRenderer>();
  board->m_PieceTemplate = kTile;
  board->m_Recycler = &recycler->GetTransform();
  board->m_Fireworks = {kEffectTemplate};

  Child(root, "OnBoarding")->AddComponent<SlidePuzzleOnBoarding>();
  auto* asset = root.AddComponent<SlidePuzzleGameAsset>();
  // The asset's OnGameWon reads its signal through this reference, so it must be set before the
  // signal is asked for.
  asset->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

void RegisterSlidePuzzleTemplates(engine::TemplateRegistry& templates) {
  // BuildTile refers to this shader by name, so it is registered ahead of the templates.
  SlidePuzzleBoardRenderer::RegisterTileShader();
  templates.Register(kSlidePuzzleTemplate, BuildGame);
  templates.Register(kTile, BuildTile);
}

}  // namespace vta

/*
 * Builds the game's scene objects in code and registers each builder under a template path.
 * BuildGame joins the store to its canvas and hands the board its recycler. The board and the item
 * know the pieces they spawn only by path, so the paths set here must be the ones registered at
 * the end.
 */
#include "storygames/whack/WhacTemplate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"
#include "storygames/whack/WhacGameBoardRenderer.h"
#include "storygames/whack/WhacGameStore.h"

namespace vta {
namespace {

using TemplateParts::Child;
using TemplateParts::UiChild;

constexpr const char* kItem = "Templates/StoryGames/Whac/Item";
constexpr const char* kTapEffect = "Templates/StoryGames/Whac/TapEffect";

void BuildItem(engine::SceneObject& root) {
  auto* collider = root.AddComponent<engine::BoxCollider2D>();
  auto* item = root.AddComponent<WhacGamePieceRenderer>();
  auto* back = Child(root, "Back")->AddComponent<engine::SpriteRenderer>();
  // The back layer's order is lower than the main picture's, so it is drawn behind it.
  back->sortingOrder = 3;
  auto* main = Child(root, "Main")->AddComponent<engine::SpriteRenderer>();
  main->sortingOrder = 4;
  item->m_BackLayer = back;
  item->m_MainLayer = main;
  item->m_Collider = collider;
  item->m_WhacEffect = kTapEffect;
}

void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* canvasObject = Child(*storeObject, "GameCanvas");
  auto* store = storeObject->AddComponent<WhacGameStore>();
  store->GameCanvas = TemplateParts::AddCanvas(*canvasObject);

  engine::RectTransform* score = UiChild(*canvasObject, "Score");
  // Anchors and pivot both sit at the top centre, so the 800 by 120 box hangs 20 units below the
  // canvas's top edge whatever the canvas size.
  score->SetAnchors({0.5f, 1}, {0.5f, 1});
  score->SetPivot({0.5f, 1});
  score->SetSizeDelta({800, 120});
  score->SetAnchoredPosition({0, -20});
  auto* scoreText = score->Object().AddComponent<engine::Text>();
  scoreText->alignment = engine::TextAnchor::UpperCenter;
  score->Object().AddComponent<WhacGameScoreRenderer>()->ScoreText = scoreText;

  engine::SceneObject* recycler = Child(root, "Recycler");
  engine::SceneObject* boardObject = Child(root, "Board");
  // Keeps the source silent until code plays something on it.
  boardObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* board = boardObject->AddComponent<WhacGameBoardRenderer>();
  board->m_ItemTemplate = kItem;
  board->m_WhacEffect = kTapEffect;
  // The recycler is a sibling of the board, so objects put under it do not count among the board's
  // children.
  board->m_Recycler = &recycler->GetTransform();

  Child(root, "OnBoarding")->AddComponent<WhacGameOnBoarding>();
  // The asset returns the store's own signals through this pointer, so it must be set before
  // OnGameWon is asked for.
  root.AddComponent<WhacGameAsset>()->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

void RegisterWhacTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kWhacTemplate, BuildGame);
  templates.Register(kItem, BuildItem);
  templates.Register(kTapEffect, [](engine::SceneObject& root) { AddParticleEffect(root, 0.5f, false); });
}

}  // namespace vta

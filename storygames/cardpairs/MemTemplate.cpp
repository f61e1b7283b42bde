/*
 * Builds the scene objects of the card-pairs game by hand and registers the functions that build
 * them under template names. BuildGame creates the root and wires its parts together by pointer:
 * the store gets the canvas, the board renderer gets the grid, containers, blocker and effects,
 * and the asset on the root gets the store. Cards and power-ups are not created here; the board
 * receives only their template names, which lead to BuildCard and BuildPowerUp through the
 * registry.
 */
#include "storygames/cardpairs/MemTemplate.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "storygames/cardpairs/MemBoardRenderer.h"
#include "storygames/cardpairs/MemCard.h"
#include "storygames/cardpairs/MemGameStore.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/Pool.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"

namespace vta {
namespace {

using TemplateParts::Child;
using TemplateParts::UiChild;

// Each of these names is used twice, in the registration and in the fields given to the board
// renderer, so both uses must stay on the same constant.
constexpr const char* kCard = "Templates/StoryGames/Memory/Card";
constexpr const char* kPowerUp = "Templates/StoryGames/Memory/PowerUp";

// Adds a child image that fills its parent. It is no raycast target, so a tap on the visible
// picture still reaches the image on the card's root.
engine::Image* Layer(engine::SceneObject& parent, const char* name) {
  engine::RectTransform* rect = UiChild(parent, name);
  rect->Stretch();
  auto* image = rect->Object().AddComponent<engine::Image>();
  image->raycastTarget = false;
  return image;
}

void BuildCard(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({150, 150});
  // The card's own rectangle takes the taps.
  root.AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
  auto* card = root.AddComponent<MemCard>();
  // Back and front are sibling layers, each the parent of its own picture, so whatever is done to
  // a layer's object also carries its picture along.
  card->m_BackLayer = Layer(root, "BackLayer");
  card->m_BackImage = Layer(card->m_BackLayer->Object(), "Back");
  card->m_FrontLayer = Layer(root, "FrontLayer");
  card->m_Picture = Layer(card->m_FrontLayer->Object(), "Picture");
  card->m_MissEffect = kMissEffectTemplate;
  card->m_MatchEffect = kMatchEffectTemplate;
}

void BuildPowerUp(engine::SceneObject& root) {
  // A kinematic body is not moved by gravity, so the fall has to come from code. The body is still
  // needed for the trigger collider below to report contact with the catcher, which has no body of
  // its own.
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  root.AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* powerUp = root.AddComponent<MemGamePowerUp>();
  powerUp->m_BackLayer = Child(root, "Back")->AddComponent<engine::SpriteRenderer>();
  powerUp->m_Picture = Child(root, "Picture")->AddComponent<engine::SpriteRenderer>();
  powerUp->m_DefaultPicture = MakeSolidSprite({120, 200, 255, 255});
  // Two white frames that differ only in opacity, 150 and 80, so the default back pulses when they
  // are played in turn.
  powerUp->m_DefaultBackFrames = {MakeSolidSprite({255, 255, 255, 150}), MakeSolidSprite({255, 255, 255, 80})};
}

void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();
  Child(root, kEffectsPool)->AddComponent<PoolingSystem::Pool>();

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* canvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* canvas = TemplateParts::AddCanvas(*canvasObject);
  auto* store = storeObject->AddComponent<MemGameStore>();
  store->GameCanvas = canvas;

  engine::RectTransform* boardRect = UiChild(*canvasObject, "Board");
  boardRect->Stretch();
  auto* grid = boardRect->Object().AddComponent<engine::GridLayoutGroup>();
  grid->childAlignment = engine::TextAnchor::MiddleCenter;
  boardRect->Object().AddComponent<engine::CanvasGroup>();  // lets taps through while the cards are dealt
  // Created after the board under the same canvas, so it lies over the cards. Its image is fully
  // transparent yet takes taps, and it blocks nothing until its object is switched on.
  engine::RectTransform* blocker = UiChild(*canvasObject, "InputBlocker");
  blocker->Stretch();
  blocker->Object().AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  blocker->Object().SetActive(false);
  engine::SceneObject* cardContainer = Child(root, "CardPool");
  engine::SceneObject* powerUpContainer = Child(root, "PowerUpPool");

  // Catches the power-ups that fall past the bottom edge.
  float bottom = -5, width = 17.8f;
  // Without a main camera the values above stand. With one, the two lower screen corners give the
  // bottom edge and the visible width in world units.
  if (const engine::Camera* camera = engine::Camera::Main()) {
    const engine::Vector3 a = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 b = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::Width()), 0, 0});
    bottom = a.y;
    width = b.x - a.x;
  }
  engine::SceneObject* catcher = Child(root, "PowerUpCatcher");
  catcher->GetTransform().SetPosition({0, bottom - 2, 0});
  // Two units wider than the view on each side. With the fallback values the box is 21.8 wide and
  // centred at y = -7, so its top edge is at -6.5, well out of sight.
  catcher->AddComponent<engine::BoxCollider2D>()->SetSize({width + 4, 1});

  engine::SceneObject* boardObject = Child(root, "BoardRenderer");
  boardObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* board = boardObject->AddComponent<MemBoardRenderer>();
  board->m_CardTemplate = kCard;
  board->m_PowerUpTemplate = kPowerUp;
  board->m_HintEffect = kHintEffectTemplate;
  board->m_PowerTakenEffect = kPowerEffectTemplate;
  board->m_PairRevealEffect = kRevealEffectTemplate;
  board->m_Root = boardRect;
  board->m_CardContainer = &cardContainer->GetTransform();
  board->m_PowerUpContainer = &powerUpContainer->GetTransform();
  board->m_InputBlocker = &blocker->Object();
  board->m_Grid = grid;
  board->m_VictoryEffect = AddParticleEffect(*Child(root, "Victory"), 2.0f, false);
  engine::SceneObject* trail = Child(root, "Trail");
  board->m_TrailEffect = AddParticleEffect(*trail, 1.0f, true);
  // The trail effect is handed to the board switched off, so nothing shows until its object is
  // activated.
  trail->SetActive(false);

  Child(root, "OnBoarding")->AddComponent<MemoryGameOnBoarding>();
  auto* asset = root.AddComponent<MemGameAsset>();
  asset->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

void RegisterMemoryTemplates(engine::TemplateRegistry& templates) {
  // The board looks up cards and power-ups by name, so all three registrations belong together:
  // the game template is of no use without the other two.
  templates.Register(kMemoryTemplate, BuildGame);
  templates.Register(kCard, BuildCard);
  templates.Register(kPowerUp, BuildPowerUp);
}

}  // namespace vta

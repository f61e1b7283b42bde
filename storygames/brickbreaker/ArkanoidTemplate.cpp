/*
 * Assembles the object trees of the game in code and registers a builder for each under a template
 * path. BuildGame makes the scene once, with the store, its canvases, walls, field, paddle and
 * displays, and wires their references; the small builders make the pieces that are spawned during
 * play. Sprites, sizes and scales that depend on the parameters are mostly left open here and
 * filled in by the components later. Walls and sensor are the exception: they are placed from the
 * camera's view at build time.
 */
#include "storygames/brickbreaker/ArkanoidTemplate.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidHud.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/kit/DragForwardBridge.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/Pool.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/TemplateParts.h"

namespace vta {
namespace {

using TemplateParts::AddCanvas;
using TemplateParts::Child;
using TemplateParts::UiChild;

// The same constants serve for registration and for the references given to the field, paddle and
// lives display, so the two can't drift apart.
constexpr const char* kBall = "Templates/StoryGames/Arkanoid/Ball";
constexpr const char* kBlock = "Templates/StoryGames/Arkanoid/Block";
constexpr const char* kPowerUp = "Templates/StoryGames/Arkanoid/PowerUp";
constexpr const char* kProjectile = "Templates/StoryGames/Arkanoid/Projectile";
constexpr const char* kLifeIcon = "Templates/StoryGames/Arkanoid/LifeIcon";
constexpr const char* kEffect = kEffectTemplate;

// The material is made on the first call and then shared by the balls, the walls and the paddle;
// changing it changes all of them.
std::shared_ptr<engine::PhysicsMaterial2D> Bouncy() {
  static const auto material =
      std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{"Bouncy", 0.0f, 1.0f});
  return material;
}

// The screen's extent in world units through the main camera (a 16:9 view of half-height 5 without one).
engine::Rect ScreenExtent() {
  // This rectangle starts at the bottom left with a positive height, unlike the store's
  // ScreenRect, which starts at the top with a negative one.
  if (const engine::Camera* camera = engine::Camera::Main()) {
    const engine::Vector3 a = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 b = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  // Half-height 5 makes the view 10 high and 10 * 16 / 9 = 17.778 wide, from -8.889 to 8.889.
  return {-8.889f, -5, 17.778f, 10};
}

// Without gravity and with rotation frozen, the ball's path is set by its velocity and its
// bounces. Continuous detection keeps a fast ball from passing through a thin collider between two
// physics steps.
void BuildBall(engine::SceneObject& root) {
  root.AddComponent<engine::SpriteRenderer>();
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetFreezeRotation(true);
  body->SetContinuous(true);
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetSharedMaterial(Bouncy());
  auto* ball = root.AddComponent<ArkanoidBall>();
  ball->m_BallTrailEffect = AddParticleEffect(*Child(root, "Trail"), 1.0f, true);
  ball->m_BallStandartHit = kEffect;
  ball->m_BallLostEffect = kEffect;
}

void BuildBlock(engine::SceneObject& root) {
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  // ArkanoidBlock::Flash animates this shader's _AddColor, so a material without that property
  // would show no flash. Zero means the sprite appears in its own colours.
  auto material = std::make_shared<engine::Material>("Sprites/AddColor");
  material->SetColor("_AddColor", engine::Color(0, 0, 0, 0));
  renderer->SetSharedMaterial(material);
  // Left at its default size here; ArkanoidBlock::Initialize fits it to the sprite.
  root.AddComponent<engine::BoxCollider2D>();
  auto* block = root.AddComponent<ArkanoidBlock>();
  block->FrontLayer = Child(root, "FrontLayer")->AddComponent<engine::SpriteRenderer>();
}

void BuildPowerUp(engine::SceneObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  // Kinematic, because the script moves the piece itself; as a trigger it reports contacts without
  // deflecting the ball.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* collider = root.AddComponent<engine::BoxCollider2D>();
  collider->SetIsTrigger(true);
  auto* powerUp = root.AddComponent<ArkanoidPowerUp>();
  powerUp->m_BackLayer = Child(root, "Back")->AddComponent<engine::SpriteRenderer>();
  powerUp->m_FrontLayer = Child(root, "Front")->AddComponent<engine::SpriteRenderer>();
  powerUp->m_MainSprite = MakeSolidSprite({255, 200, 0, 255});
  powerUp->m_BackSprites.SpriteList = {MakeSolidSprite({255, 255, 255, 160}), MakeSolidSprite({255, 255, 255, 90})};
}

void BuildProjectile(engine::SceneObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* collider = root.AddComponent<engine::BoxCollider2D>();
  collider->SetIsTrigger(true);
  // The same 0.15 by 0.3 as the sprite below, so the shot hits where it is seen.
  collider->SetSize({0.15f, 0.3f});
  auto* shot = root.AddComponent<ArkanoidProjectile>();
  shot->m_MainLayer = root.AddComponent<engine::SpriteRenderer>();
  shot->m_MainSprite = MakeSolidSprite({255, 80, 0, 255}, 0.15f, 0.3f);
  shot->m_ProjectileHitEffect = kEffect;
}

void BuildLifeIcon(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
  // The icons must not catch touches, which are meant for the drag area.
  root.AddComponent<engine::Image>()->raycastTarget = false;
  root.AddComponent<ArkanoidLifeImage>();
}

// Builds the scene from the store outwards, since the parts made later refer to earlier ones: the
// field and paddle to the recycle bin, the drag bridge to the paddle, the asset to the store.
void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();
  // The field adds its block effect to the effects pool when it loads, and skips that step if the
  // pool can't be found.
  Child(root, ArkanoidBall::POOL_EFFECTS)->AddComponent<PoolingSystem::Pool>();
  engine::SceneObject* recycleBin = Child(root, "RecycleBin");

  // The store with its canvases: the score and lives on one, the drag area on the other.
  engine::SceneObject* storeObject = Child(root, "Store");
  // ArkanoidStore::Initialize finds this source on its own object and so adds no second one.
  storeObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
  engine::SceneObject* gameCanvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* gameCanvas = AddCanvas(*gameCanvasObject, 10);
  engine::SceneObject* barCanvasObject = Child(*storeObject, "BarMoverCanvas");
  engine::Canvas* barCanvas = AddCanvas(*barCanvasObject, 5);
  engine::RectTransform* topBar = UiChild(*gameCanvasObject, "TopBar");
  // Anchored along the whole top edge, with a width that follows the canvas. The height stays 0
  // until the store's LoadAssets applies TopBarHeight.
  topBar->SetAnchors({0, 1}, {1, 1});
  topBar->SetSizeDelta({0, 0});
  auto* topBarImage = topBar->Object().AddComponent<engine::Image>();
  topBarImage->raycastTarget = false;
  auto* store = storeObject->AddComponent<ArkanoidStore>();
  store->GameCanvas = gameCanvas;
  store->BarMoverCanvas = barCanvas;
  store->TopBarImg = topBarImage;

  const engine::Rect screen = ScreenExtent();
  const float left = screen.x, right = screen.x + screen.width, bottom = screen.y, top = screen.y + screen.height;

  // Walls on three sides and the sensor below the bottom edge.
  engine::SceneObject* walls = Child(root, "Walls");
  auto* edges = walls->AddComponent<engine::EdgeCollider2D>();
  // An open shape: left side, top and right side. The sides run 2 units below the view, so a ball
  // that has dropped out can't slip away sideways before it meets the sensor.
  edges->SetPoints({{left, bottom - 2}, {left, top}, {right, top}, {right, bottom - 2}});
  edges->SetSharedMaterial(Bouncy());
  engine::SceneObject* sensor = Child(root, "BottomSensor");
  // One unit high and centred 1.2 below the edge, the sensor covers 0.7 to 1.7 below it. With the
  // bottom at -5 that is -5.7 to -6.7, above the ends of the walls at -7.
  sensor->GetTransform().SetPosition({0, bottom - 1.2f, 0});
  auto* sensorBox = sensor->AddComponent<engine::BoxCollider2D>();
  // The extra 4 units reach 2 past each side, closing the corners.
  sensorBox->SetSize({screen.width + 4, 1});
  sensorBox->SetIsTrigger(true);

  engine::SceneObject* field = Child(root, "Field");
  auto* table = field->AddComponent<ArkanoidTableRenderer>();
  table->m_BlockTemplate = kBlock;
  table->m_PowerUpTemplate = kPowerUp;
  table->m_BlockDestroyedEffect = kEffect;
  table->m_PowerCollectedEffect = kPowerEffectTemplate;
  // Field, paddle and lives display share this one bin.
  table->m_RecycleBin = &recycleBin->GetTransform();

  engine::SceneObject* paddleObject = Child(root, "Paddle");
  paddleObject->AddComponent<engine::SpriteRenderer>();
  auto* paddleBody = paddleObject->AddComponent<engine::Rigidbody2D>();
  // A kinematic body is not pushed by the balls that strike it, so the paddle stays where its
  // script puts it.
  paddleBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  paddleObject->AddComponent<engine::BoxCollider2D>()->SetSharedMaterial(Bouncy());
  auto* paddle = paddleObject->AddComponent<ArkanoidPaddleRenderer>();
  paddle->m_BallTemplate = kBall;
  paddle->m_ProjectileTemplate = kProjectile;
  paddle->m_RecycleBin = &recycleBin->GetTransform();
  paddle->m_PaddleHitEffect = AddParticleEffect(*Child(*paddleObject, "HitEffect"), 0.3f, false);
  paddle->m_PaddleTrailEffect = AddParticleEffect(*Child(*paddleObject, "TrailEffect"), 1.0f, true);

  engine::RectTransform* dragArea = UiChild(*barCanvasObject, "DragArea");
  // Covers the whole canvas, so a drag may begin anywhere on it and not just on the paddle.
  dragArea->Stretch();
  auto* dragImage = dragArea->Object().AddComponent<engine::Image>();
  // Invisible through zero alpha, but still a raycast target, unlike the bar and the icons; that
  // is how it receives the drags.
  dragImage->color = engine::Color(1, 1, 1, 0);
  auto* bridge = dragArea->Object().AddComponent<DragForwardBridge>();
  // The handler keeps a checked reference in place of the raw pointer: once the paddle is gone,
  // Get() gives null and the drag is ignored.
  const engine::Ref<ArkanoidPaddleRenderer> paddleRef(paddle);
  bridge->OnDragEvent.Connect([paddleRef](engine::Vector2 delta) {
    if (ArkanoidPaddleRenderer* p = paddleRef.Get()) p->OnDrag(delta);
  });

  engine::RectTransform* lives = UiChild(*gameCanvasObject, "Lives");
  lives->SetAnchors({0, 1}, {0, 1});
  lives->SetPivot({0, 1});
  // Anchor and pivot are both the top left corner, so this puts the row 40 units in from the left
  // and 40 down.
  lives->SetAnchoredPosition({40, -40});
  // Room for the store's maximum of five lives: 5 icons of 80 and 4 gaps of 10 make 440 of the 480
  // units.
  lives->SetSizeDelta({480, 80});
  lives->Object().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 10;
  auto* lifeRenderer = lives->Object().AddComponent<ArkanoidLifeRenderer>();
  lifeRenderer->m_HealthTemplate = kLifeIcon;
  lifeRenderer->m_RecycleBin = &recycleBin->GetTransform();

  engine::RectTransform* score = TemplateParts::TopRightLabel(*gameCanvasObject, "Score", 400, 80);
  auto* scoreText = score->Object().AddComponent<engine::Text>();
  scoreText->alignment = engine::TextAnchor::UpperRight;
  score->Object().AddComponent<ArkanoidScoreRenderer>()->ScoreText = scoreText;

  Child(root, "OnBoarding")->AddComponent<ArkanoidOnBoarding>();

  auto* asset = root.AddComponent<ArkanoidGameAsset>();
  // The asset's signal getters go straight through this reference, so it must be set before anyone
  // asks for them.
  asset->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

// Has to run before the game template is instantiated, because the pools of the running game look
// up the piece templates by these paths.
void RegisterArkanoidTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kArkanoidTemplate, BuildGame);
  templates.Register(kBall, BuildBall);
  templates.Register(kBlock, BuildBlock);
  templates.Register(kPowerUp, BuildPowerUp);
  templates.Register(kProjectile, BuildProjectile);
  templates.Register(kLifeIcon, BuildLifeIcon);
}

}  // namespace vta

/*
 * Builds the catch game's object trees in code and registers the builders under template paths.
 * BuildGame makes the main tree, with the store, spawner, bucket, score label and introduction
 * panel; the spawner and the panel receive just the paths of the items they show, and those same
 * path constants are the registration keys. Each builder adds a component and then fills its
 * public references with the children it has just made, so an object has to exist before the
 * component that points to it is wired. The bucket and its drag area stand in separate subtrees,
 * joined by an event connection.
 */
#include "storygames/catchitems/BucketTemplate.h"

#include <tuple>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "storygames/catchitems/BucketDropItem.h"
#include "storygames/catchitems/BucketGamePaddleRenderer.h"
#include "framework/Theme/Theme.h"
#include "storygames/catchitems/BucketGameScoreRenderer.h"
#include "storygames/catchitems/BucketGameSpawnRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/hints/BucketOnBoarding.h"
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

// Used twice, as the introduction panel's item template and as the registration key; both must
// stay the same string.
constexpr const char* kIntroItem = "Templates/StoryGames/Bucket/IntroItem";

// The introduction's picture does not take pointer hits, so a drag that begins over it is not
// stopped by it.
void BuildIntroItem(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
  root.AddComponent<engine::Image>()->raycastTarget = false;
}

constexpr const char* kItem = "Templates/StoryGames/Bucket/Item";
constexpr const char* kPowerItem = "Templates/StoryGames/Bucket/PowerItem";

// Built-in sounds of the template: short quiet clips, each under its own name.
std::shared_ptr<engine::AudioClip> BuiltInClip(const char* name) {
  // 2205 samples on one channel at 22050 samples a second last 2205 / 22050 = 0.1 s.
  return engine::AudioClip::Create(name, 2205, 1, 22050);
}

// A falling item: a kinematic trigger box, its picture (turning on its own) and the layer over it.
void BuildItem(engine::SceneObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  // Gravity and contacts do not move a kinematic body, so code has to drive the fall; the trigger
  // collider reports overlaps without pushing anything.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  root.AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* item = root.AddComponent<BucketDropItem>();
  // The picture and the layer stand on separate children, so turning the picture leaves the root's
  // collider and the other layer as they are.
  item->m_SpriteRenderer = Child(root, "Picture")->AddComponent<engine::SpriteRenderer>();
  item->m_OptionalLayer = Child(root, "Layer")->AddComponent<engine::SpriteRenderer>();
  item->m_GoodItemEffect = AddParticleEffect(*Child(root, "GoodEffect"), 1.0f, true);
  item->m_BadItemEffect = AddParticleEffect(*Child(root, "BadEffect"), 1.0f, true);
}

// Has the same physics setup as the falling item, but carries a back and a front picture and
// brings its own plain sprites for them.
void BuildPowerItem(engine::SceneObject& root) {
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  root.AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* power = root.AddComponent<BucketPowerItem>();
  power->m_BackLayer = Child(root, "Back")->AddComponent<engine::SpriteRenderer>();
  power->m_FrontLayer = Child(root, "Front")->AddComponent<engine::SpriteRenderer>();
  power->m_DefaultSprite = MakeSolidSprite({255, 200, 0, 255});
  // The two frames share size and colour and differ in alpha alone (160 and 90 of 255), so
  // changing from one to the other alters the strength of the back, not its outline.
  power->m_DefaultBackFrames = {MakeSolidSprite({255, 255, 255, 160}, 1.4f, 1.4f),
                                MakeSolidSprite({255, 255, 255, 90}, 1.4f, 1.4f)};
}

// Puts a trigger collider on a child of its own, so that the shield and the opening each report
// through a separate handler.
BucketColliderHandler* AddHandler(engine::SceneObject& bucket, const char* name, bool circle) {
  engine::SceneObject* object = Child(bucket, name);
  // The cast is needed because the two collider pointers have no common type for the conditional
  // operator; with one branch as the base class, the other converts to it.
  engine::Collider2D* collider = circle ? static_cast<engine::Collider2D*>(object->AddComponent<engine::CircleCollider2D>())
                                        : object->AddComponent<engine::BoxCollider2D>();
  collider->SetIsTrigger(true);
  return object->AddComponent<BucketColliderHandler>();
}

// Places the bucket under the game's root and its drag area under the given canvas, which must
// already exist.
void BuildBucket(engine::SceneObject& root, engine::SceneObject& moverCanvas) {
  engine::SceneObject* bucketObject = Child(root, "Bucket");
  auto* body = bucketObject->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* audio = bucketObject->AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  auto* bucket = bucketObject->AddComponent<BucketGamePaddleRenderer>();
  bucket->m_SpriteRenderer = bucketObject->AddComponent<engine::SpriteRenderer>();
  bucket->m_AudioSource = audio;
  bucket->m_ShieldHandler = AddHandler(*bucketObject, "Shield", true);
  bucket->m_BucketHandler = AddHandler(*bucketObject, "Opening", false);
  // These three effects are set from shared template constants, whereas the trail and the auras
  // below are built as children and so travel with the bucket.
  bucket->m_GoodHitEffect = kMatchEffectTemplate;
  bucket->m_BadHitEffect = kMissEffectTemplate;
  bucket->m_DestroyPuff = kEffectTemplate;
  bucket->m_TrailEffect = AddParticleEffect(*Child(*bucketObject, "Trail"), 1.0f, true);
  bucket->m_MagnetAura = AddParticleEffect(*Child(*bucketObject, "MagnetAura"), 1.0f, true);
  // Both auras start inactive and stay hidden until something activates them; the trail is left
  // active.
  bucket->m_MagnetAura->Object().SetActive(false);
  bucket->m_ShieldAura = AddParticleEffect(*Child(*bucketObject, "ShieldAura"), 1.0f, true);
  bucket->m_ShieldAura->Object().SetActive(false);
  bucket->m_PowerTakenClip = BuiltInClip("PowerTaken");
  bucket->m_MagnetClip = BuiltInClip("Magnet");
  bucket->m_ShieldClip = BuiltInClip("Shield");
  bucket->m_ShieldImpactClip = BuiltInClip("ShieldImpact");

  // The drag area over the whole screen, under the game canvas.
  engine::RectTransform* dragArea = UiChild(moverCanvas, "DragArea");
  dragArea->Stretch();
  // Alpha 0 makes the area invisible, but the image keeps its raycast target, which is what lets
  // it receive the drags.
  dragArea->Object().AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
  auto* bridge = dragArea->Object().AddComponent<DragForwardBridge>();
  // The handler keeps a Ref and looks the bucket up on each drag, so a drag that comes after the
  // bucket is gone is dropped instead of reaching a dead pointer.
  const engine::Ref<BucketGamePaddleRenderer> bucketRef(bucket);
  bridge->OnDragEvent.Connect([bucketRef](engine::Vector2 delta) {
    if (BucketGamePaddleRenderer* b = bucketRef.Get()) b->OnDrag(delta);
  });
}

engine::Image* Caption(engine::SceneObject& parent, const char* name, const char* icon, engine::Color color) {
  engine::RectTransform* rect = UiChild(parent, name);
  rect->SetSizeDelta({80, 80});
  auto* image = rect->Object().AddComponent<engine::Image>();
  image->sprite = theme::Icon(icon);
  image->raycastTarget = false;
  // Takes red, green and blue from the given colour but sets alpha to 0: the mark is in place yet
  // unseen until its alpha is raised.
  image->color = engine::Color(color.r, color.g, color.b, 0);
  return image;
}

// The order matters in places: the canvases come before the store that refers to them, and the
// mover canvas before BuildBucket.
void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();
  // The pool's name comes from the spawner's own constant, so the two cannot drift apart.
  Child(root, BucketGameSpawnRenderer::POOL_EFFECTS)->AddComponent<PoolingSystem::Pool>();
  engine::SceneObject* recycleBin = Child(root, "RecycleBin");

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* gameCanvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* gameCanvas = AddCanvas(*gameCanvasObject, 1);
  engine::SceneObject* moverCanvasObject = Child(*storeObject, "BarMoverCanvas");
  // Order 0 against the game canvas's 1 keeps the drag area behind the score and the introduction.
  engine::Canvas* moverCanvas = AddCanvas(*moverCanvasObject, 0);
  auto* store = storeObject->AddComponent<BucketGameStore>();
  store->GameCanvas = gameCanvas;
  store->BarMoverCanvas = moverCanvas;

  // The spawner's node stands at the world origin; falling things move in its space.
  engine::SceneObject* spawnerObject = Child(root, "Spawner");
  spawnerObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* spawner = spawnerObject->AddComponent<BucketGameSpawnRenderer>();
  spawner->m_ItemTemplate = kItem;
  spawner->m_PowerUpTemplate = kPowerItem;
  spawner->m_PowerTakenEffect = kPowerEffectTemplate;
  spawner->m_PoolContainer = &recycleBin->GetTransform();
  BuildBucket(root, *moverCanvasObject);

  engine::RectTransform* score = TemplateParts::TopRightLabel(*gameCanvasObject, "Score", 400, 80);
  auto* scoreText = score->Object().AddComponent<engine::Text>();
  scoreText->alignment = engine::TextAnchor::UpperRight;
  score->Object().AddComponent<BucketGameScoreRenderer>()->ScoreText = scoreText;

  // The item introduction: good items on the left under a green mark, bad ones on the right under a red one.
  engine::RectTransform* hints = UiChild(*gameCanvasObject, "OnBoarding");
  hints->Stretch();
  auto* intro = hints->Object().AddComponent<BucketOnBoarding>();
  engine::RectTransform* panel = UiChild(hints->Object(), "Items");
  panel->SetSizeDelta({900, 400});
  intro->m_ItemsPanel = &panel->Object();
  intro->m_Correct = Caption(panel->Object(), "Correct", "check", theme::palette::Leaf);
  intro->m_Correct->GetTransform().SetLocalPosition({-250, 120, 0});
  intro->m_Wrong = Caption(panel->Object(), "Wrong", "close", theme::palette::Coral);
  intro->m_Wrong->GetTransform().SetLocalPosition({250, 120, 0});
  // Each entry carries the address of one of the introduction's fields, so a single loop body can
  // fill both. With centred pivots the groups span -430 to -70 and 70 to 430, inside the 900 wide
  // panel's -450 to 450.
  for (auto [name, x, group] : {std::tuple{"Good", -250.0f, &intro->m_GoodGroup},
                                std::tuple{"Bad", 250.0f, &intro->m_BadGroup}}) {
    engine::RectTransform* rect = UiChild(panel->Object(), name);
    rect->SetSizeDelta({360, 120});
    rect->SetAnchoredPosition({x, -40});
    // Introduction items are 100 wide, so three with gaps of 10 take 320 of the group's 360; four
    // would need 430.
    rect->Object().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 10;
    *group = rect;
  }
  intro->m_Recycler = &Child(hints->Object(), "Recycler")->GetTransform();
  intro->m_ItemTemplate = kIntroItem;
  store->m_BucketOnBoarding = intro;

  // Gives code that holds just the root object a direct way to the store.
  auto* asset = root.AddComponent<BucketGameAsset>();
  asset->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

// Has to run before a game is created from these templates, because the spawner and the
// introduction know their items by path alone.
void RegisterBucketTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kBucketTemplate, BuildGame);
  templates.Register(kIntroItem, BuildIntroItem);
  templates.Register(kItem, BuildItem);
  templates.Register(kPowerItem, BuildPowerItem);
}

}  // namespace vta

#include "storygames/catchitems/BucketTemplate.h"

#include <tuple>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "storygames/catchitems/BucketGameScoreRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/hints/BucketOnBoarding.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/TemplateParts.h"

namespace vta {
namespace {

using TemplateParts::Child;
using TemplateParts::UiChild;

constexpr const char* kIntroItem = "Templates/StoryGames/Bucket/IntroItem";

void BuildIntroItem(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
  root.AddComponent<engine::Image>()->raycastTarget = false;
}

engine::Canvas* AddCanvas(engine::SceneObject& object, int sortingOrder) {
  object.AddComponent<engine::RectTransform>();
  auto* canvas = object.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->sortingOrder = sortingOrder;
  object.AddComponent<engine::CanvasScaler>()->referenceResolution = {1920, 1080};
  object.AddComponent<engine::GraphicRaycaster>();
  return canvas;
}

engine::Image* Caption(engine::SceneObject& parent, const char* name, engine::Color color) {
  engine::RectTransform* rect = UiChild(parent, name);
  rect->SetSizeDelta({80, 80});
  auto* image = rect->Object().AddComponent<engine::Image>();
  image->raycastTarget = false;
  image->color = engine::Color(color.r, color.g, color.b, 0);
  return image;
}

void BuildGame(engine::SceneObject& root) {
  root.AddComponent<PoolingSystem::PoolManager>();

  engine::SceneObject* storeObject = Child(root, "Store");
  engine::SceneObject* gameCanvasObject = Child(*storeObject, "GameCanvas");
  engine::Canvas* gameCanvas = AddCanvas(*gameCanvasObject, 1);
  engine::SceneObject* moverCanvasObject = Child(*storeObject, "BarMoverCanvas");
  engine::Canvas* moverCanvas = AddCanvas(*moverCanvasObject, 0);
  auto* store = storeObject->AddComponent<BucketGameStore>();
  store->GameCanvas = gameCanvas;
  store->BarMoverCanvas = moverCanvas;

  engine::RectTransform* score = UiChild(*gameCanvasObject, "Score");
  score->SetAnchors({1, 1}, {1, 1});
  score->SetPivot({1, 1});
  score->SetAnchoredPosition({-40, -40});
  score->SetSizeDelta({400, 80});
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
  intro->m_Correct = Caption(panel->Object(), "Correct", engine::Color(0.1f, 0.7f, 0.2f, 1));
  intro->m_Correct->GetTransform().SetLocalPosition({-250, 120, 0});
  intro->m_Wrong = Caption(panel->Object(), "Wrong", engine::Color(0.85f, 0.1f, 0.1f, 1));
  intro->m_Wrong->GetTransform().SetLocalPosition({250, 120, 0});
  for (auto [name, x, group] : {std::tuple{"Good", -250.0f, &intro->m_GoodGroup},
                                std::tuple{"Bad", 250.0f, &intro->m_BadGroup}}) {
    engine::RectTransform* rect = UiChild(panel->Object(), name);
    rect->SetSizeDelta({360, 120});
    rect->SetAnchoredPosition({x, -40});
    rect->Object().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 10;
    *group = rect;
  }
  intro->m_Recycler = &Child(hints->Object(), "Recycler")->GetTransform();
  intro->m_ItemTemplate = kIntroItem;
  store->m_BucketOnBoarding = intro;

  auto* asset = root.AddComponent<BucketGameAsset>();
  asset->Store = store;
  EnsureOnBoardingControl(root);
}

}  // namespace

void RegisterBucketTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kBucketTemplate, BuildGame);
  templates.Register(kIntroItem, BuildIntroItem);
}

}  // namespace vta

#include "storyplayer/pages/StoryStage.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "storyplayer/audio/StoryAudioResourcePlayer.h"
#include "storyplayer/elements/StoryImageResourceRenderer.h"
#include "storyplayer/pages/StoryPageLoadingRenderer.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "storyplayer/text/StoryTextRenderer.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"

namespace vta {
namespace {

engine::SceneObject* Child(engine::RectTransform& parent, const char* name, bool stretch) {
  engine::RectTransform* child = LayoutRectExtension::AddChild(parent, name);
  if (stretch) LayoutRectExtension::FitParent(*child);
  return &child->Object();
}

engine::RectTransform& RectOf(engine::SceneObject& object) {
  return dynamic_cast<engine::RectTransform&>(object.GetTransform());
}

}  // namespace

StoryStage BuildStoryStage(engine::Transform* parent) {
  StoryStage stage;
  stage.Canvas = engine::SceneObject::Create("StoryCanvas", parent);
  auto& canvasRect = *stage.Canvas->AddComponent<engine::RectTransform>();
  stage.Canvas->AddComponent<engine::Canvas>();
  auto* scaler = stage.Canvas->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;  // wider screens show more beside the page
  stage.Canvas->AddComponent<engine::GraphicRaycaster>();

  engine::SceneObject* container = Child(canvasRect, "PageRendererContainer", false);
  stage.PageContainer = &RectOf(*container);
  stage.PageContainer->SetSizeDelta({1920, 1080});

  engine::SceneObject* loading = Child(canvasRect, "Loading", true);
  stage.Loading = loading->AddComponent<StoryPageLoadingRenderer>();
  engine::SceneObject* screen = Child(RectOf(*loading), "LoadingContainer", true);
  screen->AddComponent<engine::CanvasGroup>()->alpha = 1;
  stage.Loading->LoadingContainer = screen;
  stage.Loading->BackgroundImage = Child(RectOf(*screen), "BackgroundImage", true)->AddComponent<engine::Image>();
  stage.Loading->BackgroundImage->color = engine::Color::White();
  stage.Loading->LoadingBackgroundImageRenderer =
      Child(RectOf(*screen), "LoadingBackgroundImage", true)->AddComponent<StoryImageResourceRenderer>();
  stage.Loading->LoadingActivityImageRenderer =
      Child(RectOf(*screen), "LoadingActivityImage", false)->AddComponent<StoryImageResourceRenderer>();
  engine::SceneObject* text = Child(RectOf(*screen), "LoadingText", false);
  RectOf(*text).SetAnchors({0.5f, 0.1f}, {0.5f, 0.1f});
  stage.Loading->LoadingTextRenderer = text->AddComponent<StoryTextRenderer>();

  engine::SceneObject* music = engine::SceneObject::Create("BackgroundMusic", parent);
  stage.Music = music->AddComponent<StoryAudioResourcePlayer>();
  stage.Music->Loop = true;
  stage.Sounds = engine::SceneObject::Create("PersistentSounds", parent)->AddComponent<StoryPersistentAudioResourcePlayer>();

  engine::SceneObject* renderer = engine::SceneObject::Create("StoryRenderer", parent);
  stage.Renderer = renderer->AddComponent<StoryRenderer>();
  stage.Renderer->LoadingRenderer = stage.Loading;
  stage.Renderer->PageRendererContainer = stage.PageContainer;
  stage.Renderer->BackgroundMusicPlayer = stage.Music;
  return stage;
}

}  // namespace vta

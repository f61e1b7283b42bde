/*
 * Creates the scene objects of a story's display under one parent and returns plain pointers to
 * the parts other code needs. The UI layer number divides the drawing: the page camera draws that
 * layer alone and the main camera draws the rest on top. Within a canvas, creation order decides
 * what covers what. The story renderer is made last, because it is handed pointers to the
 * containers, the loading screen and the music player.
 */
#include "storyplayer/pages/StoryStage.h"

#include "engine/core/LayerMask.h"
#include "engine/media/drawing/Camera.h"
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

// The cast is to a reference, so an object whose transform is not a RectTransform throws
// std::bad_cast instead of giving null.
engine::RectTransform& RectOf(engine::SceneObject& object) {
  return dynamic_cast<engine::RectTransform&>(object.GetTransform());
}

// A root canvas scaled to the 1920 x 1080 design; wider screens show more beside the page.
engine::RectTransform& DesignCanvas(engine::SceneObject& object, engine::RenderMode mode, engine::Camera* camera) {
  auto& rect = *object.AddComponent<engine::RectTransform>();
  auto* canvas = object.AddComponent<engine::Canvas>();
  canvas->renderMode = mode;
  // Null for the overlay canvas, which is drawn straight to the screen without a camera.
  canvas->worldCamera = engine::Ref<engine::Camera>(camera);
  auto* scaler = object.AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // 1 scales by height alone: on a 2400 x 1080 screen the scale is 1080 / 1080 = 1 and the canvas
  // is 2400 units wide, which leaves 240 on each side of a 1920 wide page.
  scaler->matchWidthOrHeight = 1;
  object.AddComponent<engine::GraphicRaycaster>();
  return rect;
}

// Left unstretched on purpose: the size stays 1920 x 1080 design units however wide the canvas
// gets, so positions inside it do not depend on the screen's shape.
engine::RectTransform* PageSizedChild(engine::RectTransform& parent, const char* name) {
  engine::RectTransform& rect = RectOf(*Child(parent, name, false));
  rect.SetSizeDelta({1920, 1080});
  return &rect;
}

}  // namespace

StoryStage BuildStoryStage(engine::Transform* parent) {
  StoryStage stage;
  const int uiLayer = engine::LayerMask::NameToLayer("UI");

  // The page's camera draws only the page canvas, first; the main camera draws the game over it.
  engine::SceneObject* pageCamera = engine::SceneObject::Create("PageCamera", parent);
  pageCamera->GetTransform().SetPosition({0, 0, -1000});
  stage.PageCamera = pageCamera->AddComponent<engine::Camera>();
  stage.PageCamera->orthographic = true;
  // Cameras draw in rising order of depth, so -1 puts this one before the main camera, whose depth
  // keeps its default.
  stage.PageCamera->depth = -1;
  stage.PageCamera->cullingMask = 1 << uiLayer;
  stage.PageCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  stage.PageCamera->backgroundColor = engine::Color::Black();
  stage.PageCamera->farClipPlane = 200;

  engine::SceneObject* mainCamera = engine::SceneObject::Create("Main Camera", parent);
  mainCamera->SetTag("MainCamera");
  mainCamera->GetTransform().SetPosition({0, 0, -10});
  stage.MainCamera = mainCamera->AddComponent<engine::Camera>();
  stage.MainCamera->orthographic = true;
  // A half height of 5 shows 10 world units over the height that the canvases count as 1080, so
  // one world unit covers 108 design units.
  stage.MainCamera->orthographicSize = StoryStage::MainCameraOrthographicSize;
  // Clears depth only, which keeps the page's pixels as the backdrop. A solid colour here would
  // wipe out the page just drawn.
  stage.MainCamera->clearFlags = engine::CameraClearFlags::Depth;
  // The exact complement of the page camera's mask, so no layer is drawn by both. For a layer
  // number of 5 the page camera has 32 and this one has every other bit.
  stage.MainCamera->cullingMask = ~(1 << uiLayer);

  stage.Canvas = engine::SceneObject::Create("StoryCanvas", parent);
  stage.Canvas->SetLayer(uiLayer);
  auto& canvasRect = DesignCanvas(*stage.Canvas, engine::RenderMode::ScreenSpaceCamera, stage.PageCamera);
  // Must stay below the page camera's far plane of 200, or the page is clipped away.
  stage.Canvas->GetComponent<engine::Canvas>()->planeDistance = 100;
  stage.PageContainer = PageSizedChild(canvasRect, "PageRendererContainer");

  stage.OverlayCanvas = engine::SceneObject::Create("StoryOverlayCanvas", parent);
  auto& overlayRect = DesignCanvas(*stage.OverlayCanvas, engine::RenderMode::ScreenSpaceOverlay, nullptr);
  stage.NavigationContainer = PageSizedChild(overlayRect, "NavigationContainer");

  // Added after the navigation container because later siblings draw on top: this is what lets the
  // loading screen cover the buttons.
  engine::SceneObject* loading = Child(overlayRect, "Loading", true);
  stage.Loading = loading->AddComponent<StoryPageLoadingRenderer>();
  engine::SceneObject* screen = Child(RectOf(*loading), "LoadingContainer", true);
  screen->AddComponent<engine::CanvasGroup>()->alpha = 1;
  stage.Loading->LoadingContainer = screen;
  // The children of the loading container follow back to front: the white fill, the background
  // picture, the activity picture and the text. Creating them in another order would hide some
  // behind the fill.
  stage.Loading->BackgroundImage = Child(RectOf(*screen), "BackgroundImage", true)->AddComponent<engine::Image>();
  stage.Loading->BackgroundImage->color = engine::Color::White();
  stage.Loading->LoadingBackgroundImageRenderer =
      Child(RectOf(*screen), "LoadingBackgroundImage", true)->AddComponent<StoryImageResourceRenderer>();
  stage.Loading->LoadingActivityImageRenderer =
      Child(RectOf(*screen), "LoadingActivityImage", false)->AddComponent<StoryImageResourceRenderer>();
  engine::SceneObject* text = Child(RectOf(*screen), "LoadingText", false);
  // Equal anchors pin the text to one point, half the width across and a tenth of the height up:
  // 108 units above the bottom of a 1080 high canvas.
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
  stage.Renderer->NavigationContainer = stage.NavigationContainer;
  stage.Renderer->BackgroundMusicPlayer = stage.Music;
  return stage;
}

}  // namespace vta

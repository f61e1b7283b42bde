#include "video/VideoScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Slider.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "video/player/GyroCameraVideo.h"
#include "video/player/VideoAnalyticsTrackerRenderer.h"
#include "video/ui/VideoBackgroundMusic.h"
#include "video/ui/VideoCategory.h"
#include "video/ui/VideoChannelCellRenderer.h"
#include "video/ui/VideoCloseRenderer.h"
#include "video/ui/VideoControlsRenderer.h"
#include "video/ui/VideoItemCellRenderer.h"
#include "video/player/VideoRenderer.h"
#include "video/ui/VideoScreenButtonRenderer.h"
#include "video/ui/VideoSeekBarRenderer.h"
#include "video/player/VideoStarRewardRenderer.h"
#include "video/model/VideoStore.h"
#include "video/ui/VideoUIRenderer.h"
#include "video/player/VideoWatchedDurationTracker.h"

namespace vta {
namespace {

using engine::DefaultControls::CreateButton;
using engine::DefaultControls::CreateCanvas;
using engine::DefaultControls::CreateText;
using engine::DefaultControls::CreateUIObject;

engine::RawImage* NewRawImage(const char* name, engine::Transform* parent) {
  return CreateUIObject(name, parent)->AddComponent<engine::RawImage>();
}

void BuildCategory(engine::SceneObject& root) {
  auto* view = root.AddComponent<VideoCategory>();
  view->Button = CreateButton("Button", &root.GetTransform(), {300, 300});
  view->RawImage = NewRawImage("Picture", &view->Button->GetTransform());
  view->Text = CreateText("Title", &root.GetTransform(), "", {300, 60});
}

void BuildChannelCell(engine::SceneObject& root) {
  auto* cell = root.AddComponent<VideoChannelCellRenderer>();
  cell->m_Element = root.AddComponent<engine::LayoutElement>();
  cell->Icon = NewRawImage("Icon", &root.GetTransform());
  cell->NewStamp = CreateUIObject("NewStamp", &root.GetTransform());
  cell->NewStamp->SetActive(false);
  cell->Content = CreateUIObject("Content", &root.GetTransform());
}

void BuildVideoCell(engine::SceneObject& root) {
  auto* cell = root.AddComponent<VideoItemCellRenderer>();
  cell->Button = CreateButton("Play", &root.GetTransform(), {200, 200});
  cell->Icon = NewRawImage("Icon", &cell->Button->GetTransform());
  cell->DownloadButton = CreateButton("Download", &root.GetTransform(), {60, 60}, {70, -70});
  cell->DownloadFilledStatus = engine::DefaultControls::CreateImage("DownloadFill", &root.GetTransform(), {60, 60});
  cell->m_ProgressSlider = engine::DefaultControls::CreateImage("Progress", &root.GetTransform(), {200, 10}, {0, -105});
  cell->m_AudioSource = root.AddComponent<engine::AudioSource>();
}

}  // namespace

void BuildVideoScene(engine::Scene&) {
  engine::SceneObject::Create("VideoStore")->AddComponent<VideoStore>();

  engine::SceneObject* screen = engine::SceneObject::Create("Video2DTarget");
  engine::SceneObject* sphere = engine::SceneObject::Create("Video3DTarget");
  sphere->SetActive(false);
  engine::SceneObject* pivot = engine::SceneObject::Create("SpherePivot");

  engine::SceneObject* playerObject = engine::SceneObject::Create("VideoPlayer");
  auto* player = playerObject->AddComponent<VideoRenderer>();
  player->MediaController = playerObject->AddComponent<engine::MoviePlayer>();
  player->VideoTracker = playerObject->AddComponent<VideoWatchedDurationTracker>();
  player->MasterEffects = playerObject->AddComponent<MasterEffectsController>();
  player->Video2DTarget = screen;
  player->Video3DTarget = sphere;
  playerObject->AddComponent<VideoStarRewardRenderer>();
  playerObject->AddComponent<VideoAnalyticsTrackerRenderer>();
  playerObject->AddComponent<GyroCameraVideo>()->Target = pivot;

  engine::Canvas* canvas = CreateCanvas("VideoCanvas", 10);
  engine::Transform* root = &canvas->GetTransform();
  auto* ui = canvas->Object().AddComponent<VideoUIRenderer>();
  ui->MasterBackground = CreateUIObject("MasterBackground", root);
  ui->Video2DTarget = screen;
  ui->Video3DTarget = sphere;
  player->VideoRawImage = NewRawImage("VideoScreen", root);

  ui->MainMenu = CreateUIObject("MainMenu", root);
  ui->MainMenu->SetActive(false);
  ui->CategoriesParent = CreateUIObject("Categories", &ui->MainMenu->GetTransform());
  ui->ChannelContainer = CreateUIObject("Channels", &ui->MainMenu->GetTransform());
  engine::Button* back = CreateButton("BackButton", &ui->MainMenu->GetTransform(), {140, 140}, {-860, 440}, "<");
  ui->MainMenuBackButton = &back->Object();
  engine::Ref<VideoUIRenderer> grid(ui);
  back->onClick.AddListener([grid] {
    if (grid) grid->BackToCategories();
  });
  ui->CategoryTemplate = VideoSceneNames::CategoryTemplate;
  ui->ChannelTemplate = VideoSceneNames::ChannelTemplate;
  ui->VideoCellTemplate = VideoSceneNames::VideoCellTemplate;

  ui->VideoPlayerUI = CreateUIObject("VideoPlayerUI", root);
  ui->VideoPlayerUI->SetActive(false);
  engine::Transform* playerUI = &ui->VideoPlayerUI->GetTransform();
  auto* touch = CreateUIObject("ScreenButton", playerUI)->AddComponent<VideoScreenButtonRenderer>();
  touch->m_RotateTransform = pivot;

  ui->TimelineContainer = CreateUIObject("Timeline", playerUI);
  auto* seek = ui->TimelineContainer->AddComponent<VideoSeekBarRenderer>();
  seek->m_Slider = ui->TimelineContainer->AddComponent<engine::Slider>();
  seek->m_CurrentTime = CreateText("CurrentTime", &ui->TimelineContainer->GetTransform(), "00:00 / 00:00", {300, 40});
  seek->m_VideoRenderer = player;

  ui->ControlsContainer = CreateUIObject("Controls", playerUI);
  engine::Transform* controlsRoot = &ui->ControlsContainer->GetTransform();
  auto* controls = ui->ControlsContainer->AddComponent<VideoControlsRenderer>();
  controls->PlayButton = CreateButton("Play", controlsRoot, {140, 140}, {0, -440}, ">");
  controls->NextButton = CreateButton("Next", controlsRoot, {140, 140}, {200, -440}, ">>");
  controls->PreviousButton = CreateButton("Previous", controlsRoot, {140, 140}, {-200, -440}, "<<");
  controls->CloseButton = CreateButton("CloseVideo", controlsRoot, {140, 140}, {860, 440}, "X");
  controls->VideoRenderer = player;

  auto* close = canvas->Object().AddComponent<VideoCloseRenderer>();
  close->ExitButton = CreateButton("ExitButton", root, {140, 140}, {860, 440}, "X");
  close->CloseButton = controls->CloseButton;
  close->VideoRenderer = player;

  auto* music = canvas->Object().AddComponent<VideoBackgroundMusic>();
  music->AudioSource = canvas->Object().AddComponent<engine::AudioSource>();
}

void RegisterVideoScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  templates.Register(VideoSceneNames::CategoryTemplate, BuildCategory);
  templates.Register(VideoSceneNames::ChannelTemplate, BuildChannelCell);
  templates.Register(VideoSceneNames::VideoCellTemplate, BuildVideoCell);
  scenes.Register(VideoSceneNames::Scene, BuildVideoScene);
}

}  // namespace vta

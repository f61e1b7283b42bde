#include "video/VideoScene.h"

#include <memory>
#include <vector>

#include "appbase/components/VTTouchInputModule.h"

#include "engine/core/Scene.h"
#include "engine/media/images/Texture2D.h"
#include "engine/core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/Theme/Theme.h"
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

engine::RectTransform& RectOf(engine::SceneObject& object) { return static_cast<engine::RectTransform&>(object.GetTransform()); }

// A row or column that lays its children out side by side, centred.
template <class Group>
Group* Lay(engine::SceneObject& object, float spacing) {
  auto* group = object.AddComponent<Group>();
  group->spacing = spacing;
  group->childAlignment = engine::TextAnchor::MiddleCenter;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  return group;
}

// A bar that fills from the left (download, watched position).
engine::Image* Bar(const char* name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 at, engine::Color color) {
  engine::Image* bar = engine::DefaultControls::CreateImage(name, &parent, size, at);
  bar->color = color;
  bar->raycastTarget = false;
  bar->type = engine::Image::Type::Filled;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  return bar;
}

// A category: a card-coloured tile with the video icon, its picture over it when the catalog has one, and
// its title below.
void BuildCategory(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({230, 300});
  auto* view = root.AddComponent<VideoCategory>();
  theme::ThemedButton tile = theme::MakeButton("Button", root.GetTransform(),
                                               {.label = "", .icon = "video", .style = theme::ButtonStyle::Accent, .size = {210, 190}, .position = {0, 40}});
  view->Button = tile.button;
  view->RawImage = NewRawImage("Picture", &tile.button->GetTransform());
  RectOf(view->RawImage->Object()).SetSizeDelta({180, 150});
  view->RawImage->raycastTarget = false;
  view->Text = theme::Label("Title", root.GetTransform(), "", theme::type::Body, {230, 70}, {0, -110});
}

// A channel: its picture at the start of a row, then its clips.
void BuildChannelCell(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({1500, 240});
  auto* cell = root.AddComponent<VideoChannelCellRenderer>();
  cell->m_Element = root.AddComponent<engine::LayoutElement>();
  theme::Panel("Back", root.GetTransform(), {1500, 240});
  cell->Icon = NewRawImage("Icon", &root.GetTransform());
  RectOf(cell->Icon->Object()).SetSizeDelta({200, 200});
  RectOf(cell->Icon->Object()).SetAnchoredPosition({-630, 0});
  cell->Icon->SetEnabled(false);  // until its picture arrives
  cell->NewStamp = CreateUIObject("NewStamp", &root.GetTransform());
  cell->NewStamp->SetActive(false);
  cell->Content = CreateUIObject("Content", &root.GetTransform());
  RectOf(*cell->Content).SetSizeDelta({1200, 220});
  RectOf(*cell->Content).SetAnchoredPosition({120, 0});
  Lay<engine::HorizontalLayoutGroup>(*cell->Content, 30);
}

// A clip: a play tile, its download button, a bar of how far it was watched, and its title below.
void BuildVideoCell(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>()->SetSizeDelta({300, 210});
  auto* cell = root.AddComponent<VideoItemCellRenderer>();
  cell->Button = theme::MakeButton("Play", root.GetTransform(),
                                   {.label = "", .icon = "play", .style = theme::ButtonStyle::Primary, .size = {150, 140}, .position = {-65, 35}})
                     .button;
  cell->Icon = NewRawImage("Icon", &cell->Button->GetTransform());
  RectOf(cell->Icon->Object()).SetSizeDelta({140, 130});
  cell->Icon->raycastTarget = false;
  cell->Icon->SetEnabled(false);  // until its picture arrives
  cell->DownloadButton = theme::MakeButton("Download", root.GetTransform(),
                                           {.label = "", .icon = "check", .style = theme::ButtonStyle::Sun, .size = {128, 128}, .position = {85, 35}})
                             .button;
  cell->DownloadFilledStatus = Bar("DownloadFill", cell->DownloadButton->GetTransform(), {100, 10}, {0, -52}, theme::palette::Leaf);
  cell->m_ProgressSlider = Bar("Progress", root.GetTransform(), {150, 12}, {-65, -48}, theme::palette::Sun);
  cell->Title = theme::Label("Title", root.GetTransform(), "", theme::type::Caption, {300, 44}, {0, -82});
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

  // The grid: the categories in a row along the top, the channels of the chosen one in a column below.
  ui->MainMenu = CreateUIObject("MainMenu", root);
  RectOf(*ui->MainMenu).Stretch();
  theme::Background(ui->MainMenu->GetTransform());
  ui->MainMenu->SetActive(false);
  ui->CategoriesParent = CreateUIObject("Categories", &ui->MainMenu->GetTransform());
  RectOf(*ui->CategoriesParent).SetAnchors({0.5f, 1}, {0.5f, 1});
  // Six categories fit the row between the back and close buttons (a corner button is 140 wide, 30 in).
  RectOf(*ui->CategoriesParent).SetSizeDelta({1500, 300});
  RectOf(*ui->CategoriesParent).SetAnchoredPosition({0, -280});
  Lay<engine::HorizontalLayoutGroup>(*ui->CategoriesParent, 16);
  ui->ChannelContainer = CreateUIObject("Channels", &ui->MainMenu->GetTransform());
  RectOf(*ui->ChannelContainer).SetAnchors({0.5f, 0}, {0.5f, 0});
  RectOf(*ui->ChannelContainer).SetSizeDelta({1500, 560});
  RectOf(*ui->ChannelContainer).SetAnchoredPosition({0, 310});
  Lay<engine::VerticalLayoutGroup>(*ui->ChannelContainer, 20)->childAlignment = engine::TextAnchor::UpperCenter;
  engine::Button* back = theme::MakeButton("BackButton", ui->MainMenu->GetTransform(),
                                           {.label = "", .icon = "back", .style = theme::ButtonStyle::Close, .size = {140, 140}, .position = {-860, 440}})
                             .button;
  ui->MainMenuBackButton = &back->Object();
  engine::Ref<VideoUIRenderer> grid(ui);
  back->onClick.AddListener([grid] {
    if (grid) grid->BackToCategories();
  });
  ui->CategoryTemplate = VideoSceneNames::CategoryTemplate;
  ui->ChannelTemplate = VideoSceneNames::ChannelTemplate;
  ui->VideoCellTemplate = VideoSceneNames::VideoCellTemplate;

  ui->VideoPlayerUI = CreateUIObject("VideoPlayerUI", root);
  RectOf(*ui->VideoPlayerUI).Stretch();
  ui->VideoPlayerUI->SetActive(false);
  engine::Transform* playerUI = &ui->VideoPlayerUI->GetTransform();
  // The clip fills the screen over a black backdrop, in front of the grid and under the player's controls.
  engine::Image* backdrop = engine::DefaultControls::CreateImage("Backdrop", playerUI, {1920, 1080});
  RectOf(backdrop->Object()).Stretch();
  backdrop->color = engine::Color::Black();
  backdrop->raycastTarget = false;
  player->VideoRawImage = NewRawImage("VideoScreen", playerUI);
  // Until a clip's first picture arrives the screen shows black, not a blank white sheet.
  auto black = std::make_shared<engine::Texture2D>(1, 1);
  black->SetPixels32(std::vector<engine::Color32>{engine::Color32(0, 0, 0, 255)});
  black->Apply();
  player->ClearTexture = black;
  player->VideoRawImage->texture = black;
  RectOf(player->VideoRawImage->Object()).Stretch();
  player->VideoRawImage->raycastTarget = false;
  // A touch anywhere on the picture.
  engine::SceneObject* screenTouch = CreateUIObject("ScreenButton", playerUI);
  RectOf(*screenTouch).Stretch();
  screenTouch->AddComponent<engine::Image>()->color = engine::Color::Clear();
  auto* touch = screenTouch->AddComponent<VideoScreenButtonRenderer>();
  touch->m_RotateTransform = pivot;

  // The time line: a wide bar of a full tap's height above the controls, its track, the watched part and a
  // knob drawn along its middle, and the times on a card above it. A press anywhere on it takes the clip to
  // that point; a drag moves it along.
  constexpr float kBarWidth = 1400;
  constexpr float kKnob = 64;
  ui->TimelineContainer = CreateUIObject("Timeline", playerUI);
  RectOf(*ui->TimelineContainer).SetSizeDelta({kBarWidth, theme::kMinTarget});
  RectOf(*ui->TimelineContainer).SetAnchoredPosition({0, -290});
  ui->TimelineContainer->AddComponent<engine::Image>()->color = engine::Color::Clear();  // takes the touches
  auto* seek = ui->TimelineContainer->AddComponent<VideoSeekBarRenderer>();
  auto* slider = ui->TimelineContainer->AddComponent<engine::Slider>();
  seek->m_Slider = slider;
  engine::Transform* timeline = &ui->TimelineContainer->GetTransform();
  // A strip across the bar's middle, inset by half a knob at each end so the knob stays on the bar.
  auto strip = [&](engine::SceneObject& o, float height) {
    RectOf(o).SetAnchors({0, 0.5f}, {1, 0.5f});
    RectOf(o).SetSizeDelta({-kKnob, height});
    RectOf(o).SetAnchoredPosition({0, 0});
  };
  engine::Image* track = engine::DefaultControls::CreateImage("Track", timeline, {});
  strip(track->Object(), 20);
  theme::Rounded(*track, 10);
  track->color = theme::palette::Card;
  track->raycastTarget = false;
  engine::Image* fill = engine::DefaultControls::CreateImage("Fill", &track->GetTransform(), {});
  RectOf(fill->Object()).Stretch();
  theme::Rounded(*fill, 10);
  fill->color = theme::palette::Sun;
  fill->raycastTarget = false;
  slider->fillRect = engine::Ref<engine::RectTransform>(&RectOf(fill->Object()));
  engine::SceneObject* knobArea = CreateUIObject("KnobArea", timeline);
  strip(*knobArea, kKnob);
  engine::Image* knob = engine::DefaultControls::CreateImage("Knob", &knobArea->GetTransform(), {kKnob, kKnob});
  theme::Rounded(*knob, kKnob / 2);
  knob->color = theme::palette::Sun;
  knob->raycastTarget = false;
  slider->handleRect = engine::Ref<engine::RectTransform>(&RectOf(knob->Object()));
  engine::Image* timeCard = theme::Panel("TimeCard", *timeline, {320, 70}, {0, 110});
  timeCard->raycastTarget = false;
  seek->m_CurrentTime = theme::Label("CurrentTime", timeCard->GetTransform(), "00:00 / 00:00", theme::type::Body, {300, 60});
  seek->m_VideoRenderer = player;

  ui->ControlsContainer = CreateUIObject("Controls", playerUI);
  engine::Transform* controlsRoot = &ui->ControlsContainer->GetTransform();
  auto* controls = ui->ControlsContainer->AddComponent<VideoControlsRenderer>();
  auto themed = [&](const char* name, const char* icon, theme::ButtonStyle style, engine::Vector2 at) {
    return theme::MakeButton(name, *controlsRoot, {.label = "", .icon = icon, .style = style, .size = {140, 140}, .position = at});
  };
  auto control = [&](const char* name, const char* icon, theme::ButtonStyle style, engine::Vector2 at) {
    return themed(name, icon, style, at).button;
  };
  const theme::ThemedButton play = themed("Play", "play", theme::ButtonStyle::Go, {0, -440});
  controls->PlayButton = play.button;
  controls->PlayIcon = play.icon;
  controls->NextButton = control("Next", "next", theme::ButtonStyle::Primary, {200, -440});
  controls->PreviousButton = control("Previous", "previous", theme::ButtonStyle::Primary, {-200, -440});
  // The clip's own way back to the grid, in the corner opposite the channel's exit (which stays over the
  // player); back closes the clip before the channel, as this button does.
  controls->CloseButton = control("CloseVideo", "back", theme::ButtonStyle::Close, {-860, 440});
  controls->CloseButton->Object().AddComponent<engine::BackKey>();
  controls->VideoRenderer = player;

  auto* close = canvas->Object().AddComponent<VideoCloseRenderer>();
  close->ExitButton = theme::MakeButton("ExitButton", *root, {.label = "", .icon = "close", .style = theme::ButtonStyle::Close, .size = {140, 140}, .position = {860, 440}})
                          .button;
  close->ExitButton->Object().AddComponent<engine::BackKey>();  // back leaves the channel, as the button does
  close->CloseButton = controls->CloseButton;
  close->VideoRenderer = player;

  // Taps reach the grid and the player's controls.
  if (!engine::EventSystem::Current()) {
    engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<VTTouchInputModule>();
  }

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

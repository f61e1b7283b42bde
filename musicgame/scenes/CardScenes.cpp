#include "musicgame/scenes/CardScenes.h"

#include <memory>
#include <type_traits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "musicgame/album/AlbumItem.h"
#include "musicgame/album/AlbumPage.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/album/View_Album3D.h"
#include "musicgame/game/GameController.h"
#include "musicgame/results/View_Congratulations.h"
#include "musicgame/scan/CameraFrameSource.h"
#include "musicgame/scan/CharacterCardScanner.h"
#include "musicgame/scan/View_DailyScan.h"
#include "musicgame/scan/View_Scanner.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/ui/Popup.h"
#include "musicgame/scenes/SceneParts.h"
#include "musicgame/tutorial/Tutorial.h"

namespace Tessant::Gnombles {

namespace {

namespace DC = engine::DefaultControls;
using engine::Vector2;
using StudioKit::Music::UIObject;
using StudioKit::Music::UIPopup;

using vta::theme::ButtonStyle;

engine::Transform* Canvas(const std::string& name, bool backdrop = true) { return SceneParts::Canvas(name, backdrop); }

// A button of the screens: its catalog label is "button_" + the lower-case name.
engine::Button* Button(engine::Transform* parent, const std::string& name, Vector2 at, std::function<void()> onClick,
                       std::string icon = {}, ButtonStyle style = ButtonStyle::Primary) {
  std::string key = "button_";
  for (char c : name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return SceneParts::Button(parent, name, at, {.key = key, .icon = std::move(icon), .style = style}, std::move(onClick));
}

engine::Button* HomeButton(engine::Transform* parent, const std::string& name, std::function<void()> onClick,
                           const char* icon = "home") {
  return SceneParts::Button(parent, name, {-840, 430},
                            {.key = {}, .icon = icon, .style = ButtonStyle::Close,
                             .size = {vta::theme::kMinTarget, vta::theme::kMinTarget}},
                            std::move(onClick));
}

// A card shown by the screen's state; hidden until then.
engine::SceneObject* Panel(engine::Transform* parent, const std::string& name, bool active) {
  engine::Image* card = vta::theme::Panel(name, *parent, {900, 560});
  card->Object().SetActive(active);
  return &card->Object();
}

// A dim panel behind a popup, shown by the screen's state; hidden until then.
template <class T>
T* PanelWith(engine::Transform* parent, const std::string& name) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, {1920, 1080});
  rect->Object().AddComponent<engine::CanvasGroup>();
  T* panel = rect->Object().template AddComponent<T>();
  if constexpr (std::is_base_of_v<UIObject, T>) panel->SetIsVisible(false);
  rect->Object().SetActive(false);
  return panel;
}

UIPopup* Popup(engine::Transform* parent, const std::string& name, const std::string& messageKey) {
  return SceneParts::Popup(parent, name, messageKey);
}

StickerPack* Pack(engine::Transform* parent) {
  engine::RectTransform* rect = DC::CreateRect("StickerPack", parent, {400, 400});
  auto* pack = rect->Object().AddComponent<StickerPack>();
  auto packAnimation = std::make_shared<engine::AnimatorController>("StickerPack");
  packAnimation->AddParameter("Explode", engine::AnimatorControllerParameterType::Trigger);
  auto& closed = packAnimation->AddState("Closed");
  packAnimation->AddState("Burst", 1.0f, false);
  closed.AddTransition("Burst").When(engine::AnimatorConditionMode::If, "Explode");
  pack->animator = rect->Object().AddComponent<engine::Animator>(packAnimation);
  // The pack itself: a tap opens it and its sticker comes out.
  engine::Button* open = SceneParts::Button(&rect->GetTransform(), "Open", {}, {.key = {}, .icon = "star",
                                            .style = ButtonStyle::Sun, .size = {360, 360}},
                                            [pack] { pack->OnPackPressed(); });
  (void)open;
  engine::Image* sticker = DC::CreateImage("Sticker", &rect->Object().GetTransform(), {300, 300});
  sticker->color = vta::theme::palette::Plum;
  vta::theme::Rounded(*sticker, 60);
  vta::theme::IconImage("Star", sticker->GetTransform(), "star", 160, {}, vta::theme::palette::Sun);
  pack->sticker = sticker;
  pack->stickerButton = sticker->Object().AddComponent<engine::Button>();
  return pack;
}

// ---- the album

void BuildAlbumPage(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::CanvasGroup>();
  auto* page = root.AddComponent<AlbumPage>();
  engine::Transform* t = &root.GetTransform();
  page->genreTitleBackground = DC::CreateImage("TitleBackground", t, {500, 90}, {0, 400});
  page->genreTitleText = DC::CreateText("Title", t, "", {500, 90});
  page->backwardImage = DC::CreateImage("BackwardArrow", t, {90, 90}, {-400, -400});
  page->forwardImage = DC::CreateImage("ForwardArrow", t, {90, 90}, {400, -400});
  page->backwardButton = page->backwardImage->Object().AddComponent<engine::Button>();
  page->forwardButton = page->forwardImage->Object().AddComponent<engine::Button>();
  for (int i = 0; i < 12; ++i) {
    engine::Image* slot = DC::CreateImage("Slot" + std::to_string(i + 1), t, {150, 150},
                                          {-300.0f + 200.0f * static_cast<float>(i % 4), 200.0f - 200.0f * static_cast<float>(i / 4)});
    page->stickerButton.emplace_back(slot->Object().AddComponent<engine::Button>());
    slot->Object().SetActive(false);
  }
  page->addStickerButton = DC::CreateButton("AddSticker", t, {200, 90}, {0, -400}, "+");
  page->stickerCountImage = DC::CreateImage("StickerCount", t, {200, 60}, {300, 400});
  page->unlockedStickersText = DC::CreateText("Unlocked", t, "0");
  page->totalStickersText = DC::CreateText("Total", t, "0");
  page->addStickerText = DC::CreateText("AddStickerText", t, "");
  page->addStickerArrow = DC::CreateImage("AddStickerArrow", t, {60, 60}, {120, -400});
  page->addStickerLock = DC::CreateImage("AddStickerLock", t, {90, 90}, {0, -400});
  page->addStickerLock->Object().SetActive(false);
}

void BuildAlbum(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Album", false);
  auto* view = canvas->Object().AddComponent<View_Album3D>();
  view->albumItem = BuildAlbumBook(canvas);
  engine::Button* home = HomeButton(canvas, "Home", [view] { view->SelectHome(); });
  // While the tour runs the way home is locked: the button shows a lock and takes no tap.
  engine::Image* lock = vta::theme::IconImage("DisableHome", home->GetTransform(), "lock", 56, {56, 56},
                                              vta::theme::palette::Sun);
  lock->Object().AddComponent<TourLock>()->control = engine::Ref<engine::Selectable>(home);
  view->disableHomeButton = &lock->Object();
  view->disableHomeButton->SetActive(false);
  view->scoreVisualizer = SceneParts::StarCounter(canvas);
  view->currentStickerPanel = Panel(canvas, "CurrentSticker", false);
  view->currentStickerImage = DC::CreateImage("Sticker", &view->currentStickerPanel->GetTransform(), {400, 400});
  view->unlockConfirmButton = Button(&view->currentStickerPanel->GetTransform(), "Confirm", {0, -200}, nullptr, "check", ButtonStyle::Go);
  view->keepPlayingPanel = Panel(canvas, "KeepPlaying", false);
  SceneParts::Text(&view->keepPlayingPanel->GetTransform(), "Text", "keep_playing_question", vta::theme::type::Title, {820, 200}, {0, 100});
  Button(&view->keepPlayingPanel->GetTransform(), "KeepPlaying", {-200, -170}, [view] { view->SelectKeepPlaying(); }, "play", ButtonStyle::Go);
  Button(&view->keepPlayingPanel->GetTransform(), "NotNow", {200, -170}, [view] { view->SelectKeepPlayingAbort(); }, "close", ButtonStyle::Close);
  view->addStickerPanel = PanelWith<UIObject>(canvas, "AddStickerPanel");
  view->addStickerPopup = Popup(canvas, "AddStickerPopup", "");
  engine::Transform* addCard = view->addStickerPopup->GetTransform().Find("Card");
  view->addStickerText = vta::theme::Label("AddStickerText", *addCard, "", vta::theme::type::Title, {860, 160}, {0, 140});
  view->starText = vta::theme::Label("StarText", *addCard, "", vta::theme::type::Title, {400, 80}, {0, 20});
  view->stickerPackPanel = Panel(canvas, "StickerPackPanel", false);
  view->stickerPack = Pack(&view->stickerPackPanel->GetTransform());
  view->notEnoughPanel = PanelWith<UIObject>(canvas, "NotEnoughPanel");
  view->notEnoughPopup = SceneParts::MessagePopup(canvas, "NotEnoughPopup", "not_enough_stars_popup");
  view->saveErrorPopup = SceneParts::MessagePopup(canvas, "SaveErrorPopup", "save_error_popup");
}

// ---- the song results

void BuildCongratulations(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Congratulations");
  auto* view = canvas->Object().AddComponent<View_Congratulations>();
  HomeButton(canvas, "Home", [view] { view->SelectHome(); });
  engine::Button* retry = Button(canvas, "Retry", {-420, -400}, [view] { view->SelectRetry(); }, "previous");
  engine::Button* catalog = Button(canvas, "Catalog", {0, -400}, [view] { view->SelectCatalog(); }, "music");
  engine::Button* map = Button(canvas, "Map", {420, -400}, [view] { view->SelectMap(); }, "next");
  view->scoreVisualizer = SceneParts::StarCounter(canvas);
  auto rating = std::make_shared<engine::AnimatorController>("StarEvaluation");
  auto& none = rating->AddState("None");
  for (const char* trigger : {"OneStar", "TwoStars", "ThreeStars"}) {
    rating->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    rating->AddState(trigger);
    none.AddTransition(trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  engine::Image* ratingImage = vta::theme::Panel("Rating", *canvas, {700, 200}, {-300, 250});
  for (int i = 0; i < 3; ++i)
    vta::theme::IconImage("Star" + std::to_string(i + 1), ratingImage->GetTransform(), "star", 140,
                          {-200.0f + 200.0f * static_cast<float>(i), 0}, vta::theme::palette::Sun);
  view->starEvaluation = ratingImage->Object().AddComponent<engine::Animator>(rating);
  view->congratulationText = vta::theme::Label("Cleared", *canvas, "", vta::theme::type::Display, {900, 110}, {-300, 60});
  view->earnedStars = vta::theme::Label("EarnedStars", *canvas, "0", vta::theme::type::Title, {300, 80}, {-300, -80});
  view->highlightStickerPackImage = DC::CreateImage("Highlight", canvas, {440, 300}, {560, 60});
  vta::theme::Rounded(*view->highlightStickerPackImage.Get(), 48);
  view->highlightStickerPackImage->color = vta::theme::palette::Sun;
  view->highlightStickerPackImage->raycastTarget = false;
  engine::Button* packButton = SceneParts::Button(canvas, "StickerPack", {560, 60},
                                                  {.key = "button_stickerpack", .icon = "book", .style = ButtonStyle::Accent,
                                                   .size = {380, 240}, },
                                                  [view] { view->SelectStickerPack(); });
  auto* priceButton = packButton->Object().AddComponent<StickerPackButton>();
  priceButton->button = packButton;
  priceButton->starCost = vta::theme::IconImage("StarCost", packButton->GetTransform(), "star", 48, {-40, -80}, vta::theme::palette::Sun);
  priceButton->textCost = vta::theme::Label("Cost", packButton->GetTransform(), "", vta::theme::type::Button, {100, 60}, {40, -80},
                                            vta::theme::palette::OnFill);
  view->stickerPackButton = priceButton;
  // The tour points at the sticker pack; the other ways on wait until it is taken.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_Congratulations>(), *view, *canvas, {250, 60}, 0,
                        {retry, catalog, map});
  view->packCost.emplace_back(priceButton->textCost.Get());
  auto bounce = std::make_shared<engine::AnimatorController>("PackBounce");
  auto& still = bounce->AddState("Still");
  auto& bouncing = bounce->AddState("Bounce");
  for (const char* trigger : {"Forward", "Backward"}) bounce->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  still.AddTransition("Bounce").When(engine::AnimatorConditionMode::If, "Forward");
  bouncing.AddTransition("Still").When(engine::AnimatorConditionMode::If, "Backward");
  view->stickerPackAnimator = packButton->Object().AddComponent<engine::Animator>(bounce);
  view->stickerPanel = Panel(canvas, "StickerPanel", false);
  view->stickerPack = Pack(&view->stickerPanel->GetTransform());
  view->addStickerPanel = PanelWith<UIObject>(canvas, "AddStickerPanel");
  view->addStickerPopup = Popup(canvas, "AddStickerPopup", "");
  view->addStickerText = vta::theme::Label("AddStickerText", *view->addStickerPopup->GetTransform().Find("Card"), "",
                                           vta::theme::type::Title, {860, 200}, {0, 100});
  view->panelPopup = PanelWith<UIObject>(canvas, "ErrorPanel");
  view->errorPopup = SceneParts::MessagePopup(canvas, "ErrorPopup", "");
  view->errorPopupText = vta::theme::Label("ErrorText", *view->errorPopup->GetTransform().Find("Card"), "",
                                           vta::theme::type::Title, {860, 200}, {0, 100})
                             ->Object()
                             .AddComponent<StudioKit::Localization::Music::LocalizerTextPro>();
  view->keepPlayingCanvas = PanelWith<UIObject>(canvas, "KeepPlayingCanvas");
  view->keepPlayingPopup = Popup(&view->keepPlayingCanvas->Object().GetTransform(), "KeepPlayingPopup", "keep_playing_question");
}

// ---- the scans

// The camera picture with the card scanner over it (not in the fallback scenes).
void CameraScanner(engine::Transform* canvas, bool daily) {
  engine::SceneObject* object = engine::SceneObject::Create("CardScanner");
  object->AddComponent<CameraFrameSource>();
  auto* scanner = object->AddComponent<CharacterCardScanner>();
  scanner->dailyScan = daily;
  engine::RawImage* preview = DC::CreateRect("Preview", canvas, {1920, 1080})->Object().AddComponent<engine::RawImage>();
  preview->Object().GetTransform().SetSiblingIndex(0);
  scanner->previewImage = preview;
  scanner->previewFitter = preview->Object().AddComponent<engine::AspectRatioFitter>();
  engine::SceneObject* cameraObject = engine::SceneObject::Create("ARCamera");
  scanner->ARCamera = cameraObject->AddComponent<engine::Camera>();
}

// A full-screen tap area over the camera picture (it shows nothing itself).
engine::Button* FocusArea(engine::Transform* canvas, std::function<void()> onClick) {
  engine::Image* area = DC::CreateImage("Focus", canvas, {1920, 1080});
  area->color = {1, 1, 1, 0};
  auto* button = area->Object().AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

// The frame the card is held in.
engine::SceneObject* ScanFrame(engine::Transform* canvas) {
  engine::Image* frame = DC::CreateImage("ScanFrame", canvas, {640, 480});
  frame->color = {1, 1, 1, 0.25f};
  vta::theme::Rounded(*frame, 40);
  frame->raycastTarget = false;
  return &frame->Object();
}

// What shows once the card is found and the scanner's view goes: the sky and the good news, under the view.
void FoundBackdrop() {
  engine::Canvas* canvas = DC::CreateCanvas("Found", -10);
  vta::theme::Background(canvas->GetTransform());
  SceneParts::Text(&canvas->GetTransform(), "Text", "card_found", vta::theme::type::Display, {1400, 200});
}

void BuildScanner(bool fallback) {
  SceneParts::MainCamera();
  FoundBackdrop();
  engine::Transform* canvas = Canvas("Scanner", fallback);
  auto* view = canvas->Object().AddComponent<View_Scanner>();
  if (!fallback) CameraScanner(canvas, false);
  FocusArea(canvas, [view] { view->OnFocusTap(); });
  view->tutorialUI.emplace_back(ScanFrame(canvas));
  HomeButton(canvas, "Home", [view] { view->SelectHome(); });
  // The stars the child has, to see what the character's price takes.
  SceneParts::StarCounter(canvas);
  view->tutorialPopup = Panel(canvas, "TutorialPopup", true);
  SceneParts::Text(&view->tutorialPopup->GetTransform(), "Text", "scan_card_hint", vta::theme::type::Title, {820, 260}, {0, 90});
  Button(&view->tutorialPopup->GetTransform(), "Close", {0, -180}, [view] { view->SelectClosePopup(); }, "check", ButtonStyle::Go);
  // The price stands at the button's end, after its label.
  view->unlockWithStarsButton = SceneParts::Button(canvas, "UnlockWithStars", {600, -420},
                                                   {.key = "button_unlockwithstars", .icon = "star", .style = ButtonStyle::Sun,
                                                    .size = {460, vta::theme::kMinTarget}});
  view->unlockWithStarsButton->Object().SetActive(false);
  view->unlockWithStarsText = vta::theme::Label("Price", view->unlockWithStarsButton->GetTransform(), "",
                                                vta::theme::type::Button, {90, 60}, {170, 0}, vta::theme::palette::Ink);
  view->notEnoughPanel = PanelWith<UIObject>(canvas, "NotEnoughPanel");
  view->notEnoughPopup = SceneParts::MessagePopup(canvas, "NotEnoughPopup", "not_enough_stars_popup");
  view->saveErrorPopup = SceneParts::MessagePopup(canvas, "SaveErrorPopup", "save_error_popup");
}

void BuildDailyScan(bool fallback) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("DailyScan", fallback);
  auto* view = canvas->Object().AddComponent<View_DailyScan>();
  if (!fallback) CameraScanner(canvas, true);
  view->focusButton = FocusArea(canvas, nullptr);
  view->markerMask = ScanFrame(canvas);
  view->backButton = HomeButton(canvas, "Back", nullptr, "back");
  auto* counter = SceneParts::StarCounter(canvas);
  view->stickerPanel = Panel(canvas, "StickerPanel", false);
  view->stickerPack = Pack(&view->stickerPanel->GetTransform());
  // The star won by a scan of a complete page: the child taps it (or it flies by itself) into the counter.
  engine::Image* stars = vta::theme::Panel("StarPanel", *canvas, {420, 420});
  auto* panel = stars->Object().AddComponent<StarPanel>();
  panel->scoreVisualizer = counter;
  panel->starButton = SceneParts::Button(&stars->GetTransform(), "Star", {0, 40},
                                         {.key = {}, .icon = "star", .style = ButtonStyle::Sun,
                                          .size = {vta::theme::kMinTarget, vta::theme::kMinTarget}});
  panel->starText = vta::theme::Label("Count", stars->GetTransform(), "0", vta::theme::type::Title, {300, 80}, {0, -130});
  panel->starTemplate = SceneParts::StarTemplate;
  panel->autoRun = true;
  panel->SetIsVisible(false);
  stars->Object().SetActive(false);
  view->starPanel = panel;
}

}  // namespace

AlbumItem* BuildAlbumBook(engine::Transform* parent) {
  auto turns = std::make_shared<engine::AnimatorController>("AlbumBook");
  turns->AddState("Cover", 0.1f, false);
  for (const char* trigger : {"Forward", "Backward", "Pop", "Techno", "Country", "Funk", "Rock"}) {
    turns->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    turns->AddState(std::string("Turn") + trigger, 1.0f, false);
    turns->AddAnyStateTransition(std::string("Turn") + trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  engine::SceneObject* object = engine::SceneObject::Create("Book", parent);
  object->AddComponent<engine::Animator>(turns);
  auto* book = object->AddComponent<AlbumItem>();
  book->pageTemplate = AlbumPageTemplate;
  auto action = [&](const char* name) {
    return engine::SceneObject::Create(name, &object->GetTransform())->AddComponent<MouseAction>();
  };
  book->coverAction = action("Cover");
  book->popAction = action("PopTab");
  book->technoAction = action("TechnoTab");
  book->countryAction = action("CountryTab");
  book->funkAction = action("FunkTab");
  book->rockAction = action("RockTab");
  auto leaf = [&](const char* name) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &object->GetTransform());
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    return canvas;
  };
  book->popPage = leaf("PopLeaf");
  book->technoPage = leaf("TechnoLeaf");
  book->countryPage = leaf("CountryLeaf");
  book->funkPage = leaf("FunkLeaf");
  book->rockPage = leaf("RockLeaf");
  return book;
}

void RegisterMusicCardScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  templates.Register(AlbumPageTemplate, BuildAlbumPage);
  scenes.Register(AlbumScene, BuildAlbum);
  scenes.Register(CongratulationsScene, BuildCongratulations);
  scenes.Register(ScannerScene, [](engine::Scene&) { BuildScanner(false); });
  scenes.Register(ScannerFallbackScene, [](engine::Scene&) { BuildScanner(true); });
  scenes.Register(DailyScanScene, [](engine::Scene&) { BuildDailyScan(false); });
  scenes.Register(DailyScanFallbackScene, [](engine::Scene&) { BuildDailyScan(true); });
}

}  // namespace Tessant::Gnombles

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

namespace Tessant::Gnombles {

namespace {

namespace DC = engine::DefaultControls;
using engine::Vector2;
using StudioKit::Music::UIObject;
using StudioKit::Music::UIPopup;

engine::Transform* Canvas(const std::string& name) { return &DC::CreateCanvas(name)->GetTransform(); }

engine::Button* Button(engine::Transform* parent, const std::string& name, Vector2 at, std::function<void()> onClick) {
  engine::Button* button = DC::CreateButton(name, parent, {220, 90}, at, name);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::SceneObject* Panel(engine::Transform* parent, const std::string& name, bool active) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, {900, 500});
  rect->Object().SetActive(active);
  return &rect->Object();
}

// A panel shown by the screen's state; hidden until then.
template <class T>
T* PanelWith(engine::Transform* parent, const std::string& name) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, {900, 500});
  rect->Object().AddComponent<engine::CanvasGroup>();
  T* panel = rect->Object().template AddComponent<T>();
  if constexpr (std::is_base_of_v<UIObject, T>) panel->SetIsVisible(false);
  rect->Object().SetActive(false);
  return panel;
}

UIPopup* Popup(engine::Transform* parent, const std::string& name) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, {900, 500});
  rect->Object().AddComponent<engine::CanvasGroup>();
  auto* popup = rect->Object().AddComponent<UIPopup>();
  popup->confirmButton = DC::CreateButton("Confirm", &rect->Object().GetTransform(), {220, 90}, {120, -150}, "OK");
  popup->closeButton = DC::CreateButton("Close", &rect->Object().GetTransform(), {90, 90}, {400, 200}, "X");
  // Hidden until its screen shows it; the engine wakes it (and it subscribes its buttons) then.
  popup->SetIsVisible(false);
  rect->Object().SetActive(false);
  return popup;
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
  engine::Image* sticker = DC::CreateImage("Sticker", &rect->Object().GetTransform(), {300, 300});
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
  engine::Transform* canvas = Canvas("Album");
  auto* view = canvas->Object().AddComponent<View_Album3D>();
  view->albumItem = BuildAlbumBook(canvas);
  Button(canvas, "Home", {-850, 450}, [view] { view->SelectHome(); });
  view->disableHomeButton = &DC::CreateImage("DisableHome", canvas, {240, 110}, {-850, 450})->Object();
  view->disableHomeButton->SetActive(false);
  view->scoreVisualizer = DC::CreateText("Stars", canvas, "0")->Object().AddComponent<ScoreVisualizer>();
  view->currentStickerPanel = Panel(canvas, "CurrentSticker", false);
  view->currentStickerImage = DC::CreateImage("Sticker", &view->currentStickerPanel->GetTransform(), {400, 400});
  view->unlockConfirmButton = Button(&view->currentStickerPanel->GetTransform(), "Confirm", {0, -300}, nullptr);
  view->keepPlayingPanel = Panel(canvas, "KeepPlaying", false);
  Button(&view->keepPlayingPanel->GetTransform(), "KeepPlaying", {-150, -150}, [view] { view->SelectKeepPlaying(); });
  Button(&view->keepPlayingPanel->GetTransform(), "NotNow", {150, -150}, [view] { view->SelectKeepPlayingAbort(); });
  view->addStickerPanel = PanelWith<UIObject>(canvas, "AddStickerPanel");
  view->addStickerPopup = Popup(canvas, "AddStickerPopup");
  view->addStickerText = DC::CreateText("AddStickerText", &view->addStickerPopup->Object().GetTransform(), "");
  view->starText = DC::CreateText("StarText", &view->addStickerPopup->Object().GetTransform(), "");
  view->stickerPackPanel = Panel(canvas, "StickerPackPanel", false);
  view->stickerPack = Pack(&view->stickerPackPanel->GetTransform());
  view->notEnoughPanel = PanelWith<UIObject>(canvas, "NotEnoughPanel");
  view->notEnoughPopup = Popup(canvas, "NotEnoughPopup");
}

// ---- the song results

void BuildCongratulations(engine::Scene&) {
  engine::Transform* canvas = Canvas("Congratulations");
  auto* view = canvas->Object().AddComponent<View_Congratulations>();
  Button(canvas, "Home", {-850, 450}, [view] { view->SelectHome(); });
  Button(canvas, "Retry", {-300, -400}, [view] { view->SelectRetry(); });
  Button(canvas, "Catalog", {0, -400}, [view] { view->SelectCatalog(); });
  Button(canvas, "Map", {300, -400}, [view] { view->SelectMap(); });
  view->scoreVisualizer = DC::CreateText("Stars", canvas, "0")->Object().AddComponent<ScoreVisualizer>();
  auto rating = std::make_shared<engine::AnimatorController>("StarEvaluation");
  auto& none = rating->AddState("None");
  for (const char* trigger : {"OneStar", "TwoStars", "ThreeStars"}) {
    rating->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    rating->AddState(trigger);
    none.AddTransition(trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  view->starEvaluation = DC::CreateImage("Rating", canvas, {600, 200}, {0, 250})->Object().AddComponent<engine::Animator>(rating);
  view->congratulationText = DC::CreateText("Cleared", canvas, "", {800, 90});
  view->earnedStars = DC::CreateText("EarnedStars", canvas, "0");
  engine::Button* packButton = Button(canvas, "StickerPack", {600, 0}, [view] { view->SelectStickerPack(); });
  auto* priceButton = packButton->Object().AddComponent<StickerPackButton>();
  priceButton->button = packButton;
  priceButton->starCost = DC::CreateImage("StarCost", &packButton->Object().GetTransform(), {40, 40}, {-60, -60});
  priceButton->textCost = DC::CreateText("Cost", &packButton->Object().GetTransform(), "");
  view->stickerPackButton = priceButton;
  view->packCost.emplace_back(priceButton->textCost.Get());
  view->highlightStickerPackImage = DC::CreateImage("Highlight", canvas, {260, 130}, {600, 0});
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
  view->addStickerPopup = Popup(canvas, "AddStickerPopup");
  view->addStickerText = DC::CreateText("AddStickerText", &view->addStickerPopup->Object().GetTransform(), "");
  view->panelPopup = PanelWith<UIObject>(canvas, "ErrorPanel");
  view->errorPopup = Popup(canvas, "ErrorPopup");
  view->errorPopupText = DC::CreateText("ErrorText", &view->errorPopup->Object().GetTransform(), "")
                             ->Object()
                             .AddComponent<StudioKit::Localization::Music::LocalizerTextPro>();
  view->keepPlayingCanvas = PanelWith<UIObject>(canvas, "KeepPlayingCanvas");
  view->keepPlayingPopup = Popup(&view->keepPlayingCanvas->Object().GetTransform(), "KeepPlayingPopup");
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

void BuildScanner(bool fallback) {
  engine::Transform* canvas = Canvas("Scanner");
  auto* view = canvas->Object().AddComponent<View_Scanner>();
  if (!fallback) CameraScanner(canvas, false);
  Button(canvas, "Home", {-850, 450}, [view] { view->SelectHome(); });
  Button(canvas, "Focus", {0, 0}, [view] { view->OnFocusTap(); })->GetComponent<engine::Image>()->color = {1, 1, 1, 0};
  view->tutorialPopup = Panel(canvas, "TutorialPopup", true);
  Button(&view->tutorialPopup->GetTransform(), "Close", {0, -150}, [view] { view->SelectClosePopup(); });
  view->tutorialUI.emplace_back(&DC::CreateImage("ScanFrame", canvas, {600, 450})->Object());
  view->unlockWithStarsButton = Button(canvas, "UnlockWithStars", {700, -400}, nullptr);
  view->unlockWithStarsButton->Object().SetActive(false);
  view->unlockWithStarsText = DC::CreateText("Price", &view->unlockWithStarsButton->Object().GetTransform(), "");
  view->notEnoughPanel = PanelWith<UIObject>(canvas, "NotEnoughPanel");
  view->notEnoughPopup = Popup(canvas, "NotEnoughPopup");
}

void BuildDailyScan(bool fallback) {
  engine::Transform* canvas = Canvas("DailyScan");
  auto* view = canvas->Object().AddComponent<View_DailyScan>();
  if (!fallback) CameraScanner(canvas, true);
  view->markerMask = &DC::CreateImage("ScanFrame", canvas, {600, 450})->Object();
  view->focusButton = Button(canvas, "Focus", {0, 0}, nullptr);
  view->focusButton->GetComponent<engine::Image>()->color = {1, 1, 1, 0};
  view->backButton = Button(canvas, "Back", {-850, 450}, nullptr);
  view->stickerPanel = Panel(canvas, "StickerPanel", false);
  view->stickerPack = Pack(&view->stickerPanel->GetTransform());
  auto* stars = PanelWith<StarPanel>(canvas, "StarPanel");
  stars->Object().SetActive(false);
  view->starPanel = stars;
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

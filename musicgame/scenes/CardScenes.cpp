/*
 * Builds the object trees of the album, song results, unlock scan and daily scan screens and fills
 * the fields of their views. Each builder makes a canvas, puts the view component on the canvas
 * object itself, then hangs controls under it and stores those the view needs later; taps go to
 * the view through lambdas or through listeners added elsewhere. RegisterMusicCardScenes ties the
 * builders to their scene names, a flag choosing between the camera and the fallback form of a
 * scan. AlbumBookLook is the one part that works on after building: it keeps the book's cover and
 * leaves in step with the open genre.
 */
#include "musicgame/scenes/CardScenes.h"

#include <memory>
#include <type_traits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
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
  // "KeepPlaying" becomes "button_keepplaying". Only A to Z are lowered, and other characters pass
  // unchanged, so renaming a button here also changes the label it looks up.
  std::string key = "button_";
  for (char c : name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return SceneParts::Button(parent, name, at, {.key = key, .icon = std::move(icon), .style = style}, std::move(onClick));
}

engine::Button* HomeButton(engine::Transform* parent, const std::string& name, std::function<void()> onClick,
                           const char* icon = "home") {
  // The same corner and size serve each screen's way out; the daily scan passes "back" as the icon
  // instead of the house.
  return SceneParts::Button(parent, name, {-840, 430},
                            {.key = {}, .icon = icon, .style = ButtonStyle::Close,
                             .size = {vta::theme::kMinTarget, vta::theme::kMinTarget}},
                            std::move(onClick));
}

// A card shown by the screen's state over a scrim that keeps the screen behind it from taps; hidden until
// then. What the card holds goes on the returned object, around its middle.
engine::SceneObject* Panel(engine::Transform* parent, const std::string& name, bool active) {
  // The scrim spans the full 1920 by 1080 layout and is the object returned, so switching it on or
  // off takes the card and everything put on it along.
  engine::Image* scrim = DC::CreateImage(name, parent, {1920, 1080});
  scrim->color = vta::theme::palette::Scrim;
  SceneParts::Card(&scrim->GetTransform(), "Card", {900, 560});
  scrim->Object().SetActive(active);
  return &scrim->Object();
}

// A dim panel behind a popup, shown by the screen's state; hidden until then.
template <class T>
T* PanelWith(engine::Transform* parent, const std::string& name) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, {1920, 1080});
  rect->Object().AddComponent<engine::CanvasGroup>();
  T* panel = rect->Object().template AddComponent<T>();
  // The test is made at compile time, so a component type without SetIsVisible can be used here as
  // well.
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
  // The trigger's name stands both in the parameter and in the condition and must be the same in
  // the two places. The reference to the Closed state is used after Burst has been added, so
  // AddState has to keep earlier references valid.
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
  // The sticker inside, its picture given when the pack is filled.
  engine::Image* sticker = DC::CreateImage("Sticker", &rect->Object().GetTransform(), {300, 300});
  // The sticker gets a button of its own beside the pack's Open button, so a tap on the picture
  // can be told from a tap on the pack.
  pack->sticker = sticker;
  pack->stickerButton = sticker->Object().AddComponent<engine::Button>();
  return pack;
}

// ---- the album

// The page of one genre, on the open book: its title, the sticker slots, the album's count, the arrows to
// the next and the previous page and the button that buys a pack for the page.
void BuildAlbumPage(engine::SceneObject& root) {
  // The object comes from the caller, since this builds a template and not a scene; everything is
  // laid out around the middle of that root.
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::CanvasGroup>();
  auto* page = root.AddComponent<AlbumPage>();
  engine::Transform* t = &root.GetTransform();
  SceneParts::Card(t, "Paper", {1040, 740});
  page->genreTitleBackground = DC::CreateImage("TitleBackground", t, {440, 96}, {-200, 290});
  vta::theme::Rounded(*page->genreTitleBackground.Get(), 40);
  page->genreTitleBackground->raycastTarget = false;
  page->genreTitleText = vta::theme::Label("Title", *t, "", vta::theme::type::Title, {420, 90}, {-200, 290},
                                           vta::theme::palette::OnFill);
  // Half the size as corner radius makes the square a circle. The image is returned rather than a
  // button because the page keeps both, and the button is added to the same object below.
  auto arrow = [&](const char* name, float x, const char* icon) {
    engine::Image* image = DC::CreateImage(name, t, {vta::theme::kMinTarget, vta::theme::kMinTarget}, {x, -300});
    vta::theme::Rounded(*image, vta::theme::kMinTarget / 2);
    image->color = vta::theme::palette::Ocean;
    vta::theme::IconImage("Icon", image->GetTransform(), icon, 70, {}, vta::theme::palette::OnFill);
    return image;
  };
  page->backwardImage = arrow("BackwardArrow", -420, "previous");
  page->forwardImage = arrow("ForwardArrow", 420, "next");
  page->backwardButton = page->backwardImage->Object().AddComponent<engine::Button>();
  page->forwardButton = page->forwardImage->Object().AddComponent<engine::Button>();
  // Four slots in a row and three rows, from the top left. Slot 1 (i = 0) stands at (-330, 130),
  // slot 6 (i = 5) is column 1 of row 1 at (-110, -40), and slot 12 (i = 11) ends at (330, -210).
  // The buttons are stored in the same order, so index i in stickerButton is the object named Slot
  // i + 1. All start hidden.
  for (int i = 0; i < 12; ++i) {
    engine::Image* slot = DC::CreateImage("Slot" + std::to_string(i + 1), t, {150, 150},
                                          {-330.0f + 220.0f * static_cast<float>(i % 4), 130.0f - 170.0f * static_cast<float>(i / 4)});
    page->stickerButton.emplace_back(slot->Object().AddComponent<engine::Button>());
    slot->Object().SetActive(false);
  }
  engine::Button* add = SceneParts::Button(t, "AddSticker", {0, -300},
                                           {.key = "button_addsticker", .icon = "star", .style = ButtonStyle::Sun,
                                            .size = {380, vta::theme::kMinTarget}});
  page->addStickerButton = add;
  // The count is three labels over one plate centred on x = 330: the unlocked number at 280, the
  // slash at 330 and the total at 380. Keeping them apart lets each number be set without
  // rebuilding the text.
  page->stickerCountImage = DC::CreateImage("StickerCount", t, {240, 96}, {330, 290});
  vta::theme::Rounded(*page->stickerCountImage.Get(), 40);
  page->stickerCountImage->raycastTarget = false;
  page->unlockedStickersText = vta::theme::Label("Unlocked", *t, "0", vta::theme::type::Title, {90, 80}, {280, 290},
                                                 vta::theme::palette::OnFill);
  vta::theme::Label("Of", *t, "/", vta::theme::type::Title, {40, 80}, {330, 290}, vta::theme::palette::OnFill);
  page->totalStickersText = vta::theme::Label("Total", *t, "0", vta::theme::type::Title, {90, 80}, {380, 290},
                                              vta::theme::palette::OnFill);
  page->addStickerText = vta::theme::Label("AddStickerText", *t, "", vta::theme::type::Button, {300, 60}, {0, -380});
  // The button is 380 wide, so its left edge is at -190; the 60 wide arrow centred on -240 ends at
  // -210 and leaves a gap of 20. It takes no taps, being a pointer only.
  page->addStickerArrow = vta::theme::IconImage("AddStickerArrow", *t, "next", 60, {-240, -300});
  page->addStickerArrow->raycastTarget = false;
  // A full page: a lock over the button, which then takes no tap.
  page->addStickerLock = vta::theme::IconImage("AddStickerLock", add->GetTransform(), "lock", 72, {150, 40},
                                               vta::theme::palette::Ink);
  // The lock is a child of the button it belongs to, so it moves and hides with it; it also has to
  // be told which control it stands for.
  page->addStickerLock->Object().AddComponent<TourLock>()->control = engine::Ref<engine::Selectable>(add);
  page->addStickerLock->Object().SetActive(false);
}

void BuildAlbum(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Album", false);
  auto* view = canvas->Object().AddComponent<View_Album3D>();
  // The book is made before the buttons and panels, which puts it ahead of them among the canvas's
  // children.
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
  view->currentStickerImage = DC::CreateImage("Sticker", &view->currentStickerPanel->GetTransform(), {280, 280});
  // No handler is given here; the button is stored in the view so that one can be attached later.
  view->unlockConfirmButton = Button(&view->currentStickerPanel->GetTransform(), "Confirm", {0, -210}, nullptr, "check", ButtonStyle::Go);
  view->keepPlayingPanel = Panel(canvas, "KeepPlaying", false);
  SceneParts::Text(&view->keepPlayingPanel->GetTransform(), "Text", "keep_playing_question", vta::theme::type::Title, {820, 200}, {0, 100});
  Button(&view->keepPlayingPanel->GetTransform(), "KeepPlaying", {-200, -170}, [view] { view->SelectKeepPlaying(); }, "play", ButtonStyle::Go);
  Button(&view->keepPlayingPanel->GetTransform(), "NotNow", {200, -170}, [view] { view->SelectKeepPlayingAbort(); }, "close", ButtonStyle::Close);
  // The dim panel is made before its popup, so that it comes earlier among the canvas's children
  // and lies behind it. The same order holds for the not-enough-stars pair below.
  view->addStickerPanel = PanelWith<UIObject>(canvas, "AddStickerPanel");
  view->addStickerPopup = Popup(canvas, "AddStickerPopup", "");
  // The labels hang on the popup's card and not on the popup itself. This relies on
  // SceneParts::Popup naming that child "Card"; another name there would leave these labels
  // without a parent.
  engine::Transform* addCard = view->addStickerPopup->GetTransform().Find("Card");
  view->addStickerText = vta::theme::Label("AddStickerText", *addCard, "", vta::theme::type::Title, {860, 160}, {0, 140});
  view->starText = vta::theme::Label("StarText", *addCard, "", vta::theme::type::Title, {400, 80}, {0, 20});
  view->stickerPackPanel = Panel(canvas, "StickerPackPanel", false);
  view->stickerPack = Pack(&view->stickerPackPanel->GetTransform());
  view->notEnoughPanel = PanelWith<UIObject>(canvas, "NotEnoughPanel");
  view->notEnoughPopup = SceneParts::MessagePopup(canvas, "NotEnoughPopup", "not_enough_stars_popup");
  view->saveErrorPopup = SceneParts::MessagePopup(canvas, "SaveErrorPopup", "save_error_popup");
  // The tour's arrow points at the OK that puts the new sticker in its place.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_Album>(), *view, *canvas, {-280, -210}, 0, {});
}

// ---- the song results

void BuildCongratulations(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Congratulations");
  auto* view = canvas->Object().AddComponent<View_Congratulations>();
  HomeButton(canvas, "Home", [view] { view->SelectHome(); });
  // These three are kept in variables because the tour further down needs them; the home button is
  // not among them and is not handed to the tour.
  engine::Button* retry = Button(canvas, "Retry", {-420, -400}, [view] { view->SelectRetry(); }, "previous");
  engine::Button* catalog = Button(canvas, "Catalog", {0, -400}, [view] { view->SelectCatalog(); }, "music");
  engine::Button* map = Button(canvas, "Map", {420, -400}, [view] { view->SelectMap(); }, "next");
  view->scoreVisualizer = SceneParts::StarCounter(canvas);
  SceneParts::CharacterFace(canvas, {-760, 250});
  auto rating = std::make_shared<engine::AnimatorController>("StarEvaluation");
  // One trigger, one state and one transition per rating, all under the same name. The transitions
  // leave from None only, so a second rating cannot follow the first without the animator being
  // back in None. The reference is held while more states are added, so AddState must not
  // invalidate it.
  auto& none = rating->AddState("None");
  for (const char* trigger : {"OneStar", "TwoStars", "ThreeStars"}) {
    rating->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    rating->AddState(trigger);
    none.AddTransition(trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  engine::Image* ratingImage = vta::theme::Panel("Rating", *canvas, {700, 200}, {-300, 250});
  // The three stars stand at x = -200, 0 and 200 inside the 700 wide plate.
  for (int i = 0; i < 3; ++i)
    vta::theme::IconImage("Star" + std::to_string(i + 1), ratingImage->GetTransform(), "star", 140,
                          {-200.0f + 200.0f * static_cast<float>(i), 0}, vta::theme::palette::Sun);
  view->starEvaluation = ratingImage->Object().AddComponent<engine::Animator>(rating);
  view->congratulationText = vta::theme::Label("Cleared", *canvas, "", vta::theme::type::Display, {900, 110}, {-300, 60});
  view->earnedStars = vta::theme::Label("EarnedStars", *canvas, "0", vta::theme::type::Title, {300, 80}, {-300, -80});
  // Made before the pack button and at the same centre, so it lies behind it as a frame: 440 by
  // 300 against 380 by 240 leaves 30 showing on each side. It takes no taps, so the frame does not
  // act as part of the button.
  view->highlightStickerPackImage = DC::CreateImage("Highlight", canvas, {440, 300}, {560, 60});
  vta::theme::Rounded(*view->highlightStickerPackImage.Get(), 48);
  view->highlightStickerPackImage->color = vta::theme::palette::Sun;
  view->highlightStickerPackImage->raycastTarget = false;
  engine::Button* packButton = SceneParts::Button(canvas, "StickerPack", {560, 60},
                                                  {.key = "button_stickerpack", .icon = "book", .style = ButtonStyle::Accent,
                                                   .size = {380, 240}, },
                                                  [view] { view->SelectStickerPack(); });
  // The price component sits on the button's own object and gets the button, the star and the
  // number, so the three can be treated as one priced control.
  auto* priceButton = packButton->Object().AddComponent<StickerPackButton>();
  priceButton->button = packButton;
  priceButton->starCost = vta::theme::IconImage("StarCost", packButton->GetTransform(), "star", 48, {-40, -80}, vta::theme::palette::Sun);
  priceButton->textCost = vta::theme::Label("Cost", packButton->GetTransform(), "", vta::theme::type::Button, {100, 60}, {40, -80},
                                            vta::theme::palette::OnFill);
  view->stickerPackButton = priceButton;
  // The tour points at the sticker pack; the other ways on wait until it is taken.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_Congratulations>(), *view, *canvas, {250, 60}, 0,
                        {retry, catalog, map});
  // The same label is both the priced button's text and an entry of packCost, so a write through
  // either shows in the one place.
  view->packCost.emplace_back(priceButton->textCost.Get());
  auto bounce = std::make_shared<engine::AnimatorController>("PackBounce");
  // The two states form a switch: Forward leads out of Still only, and Backward out of Bounce
  // only.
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
  // What the view keeps is the localizer added to the label's object, not the label, so the
  // message can be set through the localizer. The label hangs on the popup's "Card" child, which
  // must exist under that name.
  view->errorPopupText = vta::theme::Label("ErrorText", *view->errorPopup->GetTransform().Find("Card"), "",
                                           vta::theme::type::Title, {860, 200}, {0, 100})
                             ->Object()
                             .AddComponent<StudioKit::Localization::Music::LocalizerTextPro>();
  view->keepPlayingCanvas = PanelWith<UIObject>(canvas, "KeepPlayingCanvas");
  // Unlike the popups above, this one is a child of its panel and not its neighbour. The panel
  // starts inactive, so it has to be switched on before the popup can be seen, and switching it
  // off hides the popup too.
  view->keepPlayingPopup = Popup(&view->keepPlayingCanvas->Object().GetTransform(), "KeepPlayingPopup", "keep_playing_question");
}

// ---- the scans

// The camera picture with the card scanner over it (not in the fallback scenes).
engine::RawImage* CameraScanner(engine::Transform* canvas, bool daily) {
  // The scanner and its camera are objects of their own and not children of the canvas, so
  // switching the screen's view off does not switch them off. Only the picture lies on the canvas.
  engine::SceneObject* object = engine::SceneObject::Create("CardScanner");
  object->AddComponent<CameraFrameSource>();
  auto* scanner = object->AddComponent<CharacterCardScanner>();
  scanner->dailyScan = daily;
  engine::RawImage* preview = DC::CreateRect("Preview", canvas, {1920, 1080})->Object().AddComponent<engine::RawImage>();
  // First among the canvas's children, so that the frame, buttons and popups come after the
  // picture and are not covered by it.
  preview->Object().GetTransform().SetSiblingIndex(0);
  scanner->previewImage = preview;
  // Sits on the picture's own object, where it can hold the camera's proportions instead of
  // stretching the picture to 1920 by 1080.
  scanner->previewFitter = preview->Object().AddComponent<engine::AspectRatioFitter>();
  engine::SceneObject* cameraObject = engine::SceneObject::Create("ARCamera");
  scanner->ARCamera = cameraObject->AddComponent<engine::Camera>();
  return preview;
}

// A tap on the camera picture asks the camera to focus; without a camera picture (the fallback scenes)
// there is nothing to tap.
engine::Button* FocusArea(engine::RawImage* preview, std::function<void()> onClick) {
  // Callers pass on a null preview without a test of their own and get a null button back. The
  // daily view copes with that, because its ExtendStart checks focusButton before listening.
  if (!preview) return nullptr;
  auto* button = preview->Object().AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

// The frame the card is held in.
engine::SceneObject* ScanFrame(engine::Transform* canvas) {
  engine::Image* frame = DC::CreateImage("ScanFrame", canvas, {640, 480});
  frame->color = {1, 1, 1, 0.25f};
  vta::theme::Rounded(*frame, 40);
  // The frame lies over the middle of the camera picture; as it takes no taps, a tap inside it
  // still reaches the picture's focus button.
  frame->raycastTarget = false;
  return &frame->Object();
}

// What shows once the card is found and the scanner's view goes: the sky and the good news, under the view.
void FoundBackdrop() {
  // This needs a canvas of its own: GnombleFound switches off the object that holds the scanner's
  // view, which is the whole Scanner canvas, and anything placed there would vanish with it. The
  // order -10 keeps it underneath until then.
  engine::Canvas* canvas = DC::CreateCanvas("Found", -10);
  vta::theme::Background(canvas->GetTransform());
  SceneParts::Text(&canvas->GetTransform(), "Text", "card_found", vta::theme::type::Display, {1400, 200});
}

// With fallback set there is no camera picture, no scanner object and no focus area; the canvas
// gets a painted backdrop in their place. Nothing then calls the card callbacks from a picture,
// and the find has to come from the view's timed fake scan.
void BuildScanner(bool fallback) {
  SceneParts::MainCamera();
  FoundBackdrop();
  engine::Transform* canvas = Canvas("Scanner", fallback);
  // The view goes on the canvas object itself, so when it switches its own object off the buttons,
  // frame and popups all go too.
  auto* view = canvas->Object().AddComponent<View_Scanner>();
  engine::RawImage* preview = fallback ? nullptr : CameraScanner(canvas, false);
  FocusArea(preview, [view] { view->OnFocusTap(); });
  // The frame is the only entry, so SetTutorialUIEnabled shows and hides just that.
  view->tutorialUI.emplace_back(ScanFrame(canvas));
  HomeButton(canvas, "Home", [view] { view->SelectHome(); });
  // The stars the child has, to see what the character's price takes.
  SceneParts::StarCounter(canvas);
  // This is the one panel that starts shown. As long as it is up, LooksForCards answers false, so
  // a card already in front of the camera does not count before the hint is closed.
  view->tutorialPopup = Panel(canvas, "TutorialPopup", true);
  SceneParts::Text(&view->tutorialPopup->GetTransform(), "Text", "scan_card_hint", vta::theme::type::Title, {820, 260}, {0, 90});
  Button(&view->tutorialPopup->GetTransform(), "Close", {0, -180}, [view] { view->SelectClosePopup(); }, "check", ButtonStyle::Go);
  // The price stands at the button's end, after its label.
  view->unlockWithStarsButton = SceneParts::Button(canvas, "UnlockWithStars", {600, -420},
                                                   {.key = "button_unlockwithstars", .icon = "star", .style = ButtonStyle::Sun,
                                                    .size = {460, vta::theme::kMinTarget}});
  // Hidden while the hint is up; SelectClosePopup is what switches it on.
  view->unlockWithStarsButton->Object().SetActive(false);
  // The button reaches 230 to the right of its middle, and the 90 wide price centred on 170 ends
  // at 215, just inside the edge. A wider number would need a wider label and button.
  view->unlockWithStarsText = vta::theme::Label("Price", view->unlockWithStarsButton->GetTransform(), "",
                                                vta::theme::type::Button, {90, 60}, {170, 0}, vta::theme::palette::Ink);
  view->notEnoughPanel = PanelWith<UIObject>(canvas, "NotEnoughPanel");
  view->notEnoughPopup = SceneParts::MessagePopup(canvas, "NotEnoughPopup", "not_enough_stars_popup");
  view->saveErrorPopup = SceneParts::MessagePopup(canvas, "SaveErrorPopup", "save_error_popup");
  // The tour's arrow points at the hint's OK; the card comes next.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_Scanner>(), *view, *canvas, {-280, -180}, 0, {});
}

void BuildDailyScan(bool fallback) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("DailyScan", fallback);
  auto* view = canvas->Object().AddComponent<View_DailyScan>();
  engine::RawImage* preview = fallback ? nullptr : CameraScanner(canvas, true);
  // Neither this button nor the back button gets a handler here, because the view's ExtendStart
  // hooks them to onFocusTap and onBackTap. Both fields must therefore be set before it runs: an
  // empty one is passed over without a word, as the focus button is in the fallback scene.
  view->focusButton = FocusArea(preview, nullptr);
  view->markerMask = ScanFrame(canvas);
  view->backButton = HomeButton(canvas, "Back", nullptr, "back");
  auto* counter = SceneParts::StarCounter(canvas);
  view->stickerPanel = Panel(canvas, "StickerPanel", false);
  view->stickerPack = Pack(&view->stickerPanel->GetTransform());
  // The star won by a scan of a complete page: the child taps it (or it flies by itself) into the counter.
  engine::Image* stars = vta::theme::Panel("StarPanel", *canvas, {420, 420}, {620, -60});
  // The panel's parts are all assigned before it is hidden and its object switched off, so it is
  // complete whenever it is first shown.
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
  view->saveErrorPopup = SceneParts::MessagePopup(canvas, "SaveErrorPopup", "save_error_popup");
  // The tour's arrow points at the frame the card is held in.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_DailyScan>(), *view, *canvas, {-420, 0}, 0, {});
}

}  // namespace

namespace {

// What the child sees of the book: the closed cover until the book is opened, then the open page alone.
class AlbumBookLook : public engine::Component {
 public:
  // Set by the builder just after the component is added; while it is empty, LateUpdate does
  // nothing.
  engine::Ref<AlbumItem> book;
  engine::Ref<engine::SceneObject> cover;
  // Each leaf is stored with its genre, so the order of the list does not matter to LateUpdate.
  std::vector<std::pair<GenreType, engine::Ref<engine::SceneObject>>> leaves;

  // Reads the book's genre each frame instead of being told of a change, and does so late so that
  // a page turned in this frame's updates shows at once. With None open the cover is on and every
  // leaf off; with Pop open the cover goes and only the Pop leaf is on. Comparing with ActiveSelf
  // first means SetActive is called only on a real change.
  void LateUpdate() override {
    AlbumItem* item = book.Get();
    if (!item) return;
    const GenreType open = item->GetGenreType();
    if (engine::SceneObject* c = cover.Get(); c && c->ActiveSelf() != (open == GenreType::None))
      c->SetActive(open == GenreType::None);
    for (auto& [genre, leaf] : leaves)
      if (engine::SceneObject* l = leaf.Get(); l && l->ActiveSelf() != (genre == open)) l->SetActive(genre == open);
  }
};

}  // namespace

AlbumItem* BuildAlbumBook(engine::Transform* parent) {
  auto turns = std::make_shared<engine::AnimatorController>("AlbumBook");
  turns->AddState("Cover", 0.1f, false);
  // Each trigger gets a state named after it, "Pop" leading to "TurnPop". The transitions start
  // from any state, so a new turn can begin while another is still playing. No transition leads
  // back to Cover.
  for (const char* trigger : {"Forward", "Backward", "Pop", "Techno", "Country", "Funk", "Rock"}) {
    turns->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    turns->AddState(std::string("Turn") + trigger, 1.0f, false);
    turns->AddAnyStateTransition(std::string("Turn") + trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  engine::SceneObject* object = &DC::CreateRect("Book", parent, {1320, 820}, {-40, -40})->Object();
  object->AddComponent<engine::Animator>(turns);
  auto* book = object->AddComponent<AlbumItem>();
  // Only the name is stored here; the page behind it is the one RegisterMusicCardScenes registers,
  // so that has to happen before the book makes a page.
  book->pageTemplate = AlbumPageTemplate;
  auto* look = object->AddComponent<AlbumBookLook>();
  look->book = engine::Ref<AlbumItem>(book);
  // The closed book: its cover, pressed to open it.
  engine::Image* cover = DC::CreateImage("Cover", &object->GetTransform(), {1040, 740});
  vta::theme::Rounded(*cover, 48);
  cover->color = vta::theme::palette::Plum;
  // The icon takes no taps, so a press on it goes to the cover, which carries the action that
  // opens the book.
  vta::theme::IconImage("Icon", cover->GetTransform(), "book", 220, {0, 90}, vta::theme::palette::Sun)->raycastTarget = false;
  SceneParts::Text(&cover->GetTransform(), "Title", "album_title", vta::theme::type::Display, {900, 140}, {0, -120})->color =
      vta::theme::palette::OnFill;
  book->coverAction = cover->Object().AddComponent<MouseAction>();
  look->cover = engine::Ref<engine::SceneObject>(&cover->Object());
  // The leaves, one per genre, each with its tab on the book's edge.
  const MusicTables tables = MusicTables::Authored();
  // This table, the list of pages below it and AlbumItem::kPageOrder are read with one shared
  // index and must name the genres in the same order: Pop, Techno, Country, Funk, Rock. Changing
  // the order in one alone would give a tab the colour and leaf of another genre. A new genre
  // needs an entry in all three, plus its trigger above.
  const std::pair<const char*, engine::Ref<MouseAction> AlbumItem::*> tabs[] = {
      {"Pop", &AlbumItem::popAction}, {"Techno", &AlbumItem::technoAction}, {"Country", &AlbumItem::countryAction},
      {"Funk", &AlbumItem::funkAction}, {"Rock", &AlbumItem::rockAction}};
  engine::Ref<engine::Canvas> AlbumItem::*pages[] = {&AlbumItem::popPage, &AlbumItem::technoPage, &AlbumItem::countryPage,
                                                           &AlbumItem::funkPage, &AlbumItem::rockPage};
  for (size_t i = 0; i < std::size(tabs); ++i) {
    const GenreType genre = AlbumItem::kPageOrder[i];
    engine::SceneObject* leaf = &DC::CreateRect(std::string(tabs[i].first) + "Leaf", &object->GetTransform(), {1040, 740})->Object();
    auto* canvas = leaf->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    leaf->SetActive(false);
    // The index binds tighter than the member access, so this first picks the i-th member pointer
    // and then sets that field of the book.
    book->*pages[i] = engine::Ref<engine::Canvas>(canvas);
    look->leaves.emplace_back(genre, engine::Ref<engine::SceneObject>(leaf));
    // The tabs run down the right side in steps of 145, at y = 290, 145, 0, -145 and -290. Each
    // spans x = 500 to 700 while a leaf ends at 520, so 20 of the tab overlaps the page's edge.
    // The name is shifted 10 to the right to sit nearer the middle of the part that sticks out.
    engine::Image* tab = DC::CreateImage(std::string(tabs[i].first) + "Tab", &object->GetTransform(), {200, vta::theme::kMinTarget},
                                         {600, 290.0f - 145.0f * static_cast<float>(i)});
    vta::theme::Rounded(*tab, 36);
    // A genre missing from the table is no error here: its tab just keeps the image's own colour.
    if (const Genre* page = tables.albumTable.GetGenre(genre)) tab->color = page->mainColor;
    // The tab's text key is the bare genre name in lower case, "Pop" giving "pop", without the
    // "button_" prefix used for the screens' buttons.
    std::string key = tabs[i].first;
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    SceneParts::Text(&tab->GetTransform(), "Name", key, vta::theme::type::Button, {180, 100}, {10, 0})->color =
        vta::theme::palette::OnFill;
    book->*tabs[i].second = tab->Object().AddComponent<MouseAction>();
  }
  return book;
}

// Nothing is built here; the builders are only handed over under their names. The scan builders
// take a flag that the registry does not pass, so small lambdas fix it: false for the camera
// scene, true for its fallback. Both forms thus share one builder, and a change to it reaches the
// two scenes.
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

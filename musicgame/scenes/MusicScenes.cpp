/*
 * Builds the music game's screens in code and the state machine that moves between them.
 * RegisterMusicGameScenes files each builder under its scene or template name; the persistent
 * controller template carries the faders, the loading screen and the animator that runs Flow. A
 * loader state in Flow names a scene, its builder creates the canvas, the view and any world
 * objects, and the view's handlers react to the taps. Builders hand the views their parts through
 * public fields, so a part must exist before it is assigned. Notes, stars and scenes are found by
 * name, which makes the shared name constants and helpers the link between registration and use.
 */
#include "musicgame/scenes/MusicScenes.h"

#include "musicgame/album/State_Album3D.h"
#include "musicgame/results/State_Game_Congratulations.h"
#include "musicgame/scan/State_DailyScan.h"
#include "musicgame/scan/State_Scanner.h"
#include "musicgame/scenes/CardScenes.h"

#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Slider.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/flow/FSM_SceneLoader.h"
#include "musicgame/flow/LoadingScreenUI.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameNote.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/reskin/GnomblesInstrument.h"
#include "musicgame/reskin/Reskinnable.h"
#include "musicgame/reskin/UnlockableGnomble.h"
#include "musicgame/screens/View_Game.h"
#include "musicgame/screens/View_Home.h"
#include "musicgame/screens/View_Performance.h"
#include "musicgame/screens/View_SongSelection.h"
#include "musicgame/tutorial/Tutorial.h"
#include "musicgame/tutorial/View_GameTutorial.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/l10n/Localizers.h"
#include "studiokit/ui/Popup.h"
#include "framework/App/DeveloperTools.h"
#include "musicgame/scenes/SceneParts.h"

namespace Tessant::Gnombles {

namespace {

namespace DC = engine::DefaultControls;
using engine::Vector2;
using StudioKit::Music::UIObject;
using StudioKit::Music::UIPopup;

// The same name is registered as a template at the end and given to the home's star panel, so both
// sides must keep using this constant.
constexpr const char* kStarTemplate = SceneParts::StarTemplate;
// The order is the lanes from top to bottom: BuildLaneView walks this array and lowers y by one
// for each colour. Reordering it would part the keys and strings from the lane heights set on
// GameSongPlayer.
constexpr NoteType kColours[] = {NoteType::Purple, NoteType::Turquoise, NoteType::Yellow, NoteType::Pink};

// Both the registration of the note templates and the lane's four note fields build the name here,
// so a change of the prefix cannot leave one side looking for a template that the other registered
// differently.
std::string NoteTemplate(NoteType colour) { return "Gnombles/Note" + ToString(colour); }

using SceneParts::ButtonLook;
using vta::theme::ButtonStyle;

// A button of the screens: its catalog label is "button_" + the lower-case name.
engine::Button* Button(engine::Transform* parent, const std::string& name, Vector2 at, std::function<void()> onClick,
                       std::string icon = {}, ButtonStyle style = ButtonStyle::Primary) {
  // Capitals are lowered without a separator, so "TapToContinue" asks the catalog for
  // "button_taptocontinue". Popup keys differ: they get an underscore between words. Only A to Z
  // are changed; digits and other characters pass through, and the result does not depend on the
  // locale.
  std::string key = "button_";
  for (char c : name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return SceneParts::Button(parent, name, at, {.key = key, .icon = std::move(icon), .style = style}, std::move(onClick));
}

// A round icon button (home, close, back, pause) in a corner.
engine::Button* IconButton(engine::Transform* parent, const std::string& name, Vector2 at, std::function<void()> onClick,
                           const std::string& icon, ButtonStyle style = ButtonStyle::Close) {
  // The empty key means no catalog label, so the icon alone has to tell what the button does.
  // Width and height are both the theme's minimum target size, which keeps these corner buttons
  // square and no smaller than the theme wants for a tap.
  return SceneParts::Button(parent, name, at,
                            {.key = {}, .icon = icon, .style = style, .size = {vta::theme::kMinTarget, vta::theme::kMinTarget}},
                            std::move(onClick));
}

// The name must end in the five letters "Popup": that many characters are cut before the catalog
// key is made, whatever they are. A name with another ending would lose part of its own words and
// look up a wrong key.
template <class Popup>
Popup* MakePopup(engine::Transform* parent, const std::string& name) {
  // An underscore goes before each capital except the first, because the key is still empty there.
  // "ScanErrorPopup" is cut to "ScanError", becomes "scan_error" and ends as "scan_error_popup".
  std::string key;
  for (char c : name.substr(0, name.size() - 5)) {  // "VolumePopup" -> "volume_popup"
    if (c >= 'A' && c <= 'Z' && !key.empty()) key += '_';
    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return SceneParts::Popup(parent, name, key + "_popup");
}

// Home and Map keep the default backdrop. The builders that also place world-space objects, such
// as instruments, figures or the note lane, pass false.
engine::Transform* Canvas(const std::string& name, bool backdrop = true) { return SceneParts::Canvas(name, backdrop); }

// ---- the controller and the flow

std::shared_ptr<engine::AnimatorController> Flow() {
  // One trigger name serves many states, and its meaning depends on the state that is current.
  // "Forward" alone leads from Map to LoadSongs, from there to SongSelection once loaded, and from
  // SongSelection to LoadGame. Screens are entered through their loader states, so that the scene
  // exists before its state begins; Reset is the exception and has no scene of its own.
  auto c = std::make_shared<engine::AnimatorController>("GnomblesFlow");
  for (const char* trigger : {"Forward", "Backward", "Game", "Home", "Map", "Album", "Scan", "Unlock", "Reset",
                              "Tutorial"})
    c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  // Returns a reference, not a copy, because the callers add transitions to the state that the
  // controller holds. The behaviour is attached before the reference is handed back, so no state
  // made through this helper is without one.
  auto state = [&](const std::string& name, std::shared_ptr<engine::StateMachineBehaviour> behaviour) -> auto& {
    auto& s = c->AddState(name);
    s.behaviours.push_back(std::move(behaviour));
    return s;
  };
  // A loader state knows its scene, the look of the loading screen and the one state that follows.
  // Its only way out is "Forward", so a load that does not end in that trigger leaves the flow
  // standing here.
  auto loader = [&](const std::string& name, const char* scene, LoadingScreenUI::LoadingScreenType type,
                    const std::string& next) {
    auto behaviour = std::make_shared<State_Loader>();
    behaviour->sceneToLoad = StudioKit::SceneField(scene);
    behaviour->loadingType = type;
    state(name, behaviour).AddTransition(next).When(engine::AnimatorConditionMode::If, "Forward");
  };
  auto on = [](engine::AnimatorState& from, const char* trigger, const std::string& to) {
    from.AddTransition(to).When(engine::AnimatorConditionMode::If, trigger);
  };
  using Look = LoadingScreenUI::LoadingScreenType;

  // The flow begins here, and its single exit is "Home". The target states of the transitions are
  // given by name and are mostly added further down, so a misspelt name is not caught by the
  // compiler.
  auto& splash = state("Splash", std::make_shared<State_Splash>());
  c->SetDefaultState("Splash");
  on(splash, "Home", "LoadHome");
  loader("LoadHome", HomeScene, Look::Gnombles, "Home");
  loader("LoadMap", MapScene, Look::FastGnombles, "Map");
  loader("LoadUnlock", UnlockScene, Look::BlackOverlay, "Unlock");
  loader("LoadSongs", SongSelectionScene, Look::FastGnombles, "SongSelection");
  loader("LoadGame", GameScene, Look::ProgressBar, "Gameplay");
  loader("LoadTutorial", GameTutorialScene, Look::ProgressBar, "GameplayTutorial");
  loader("LoadPerformance", PerformanceScene, Look::BlackOverlay, "Performance");
  loader("LoadResults", CongratulationsScene, Look::BlackOverlay, "Results");
  loader("LoadAlbum", AlbumScene, Look::FastGnombles, "Album");
  // The camera scenes of the scan-to-unlock and daily scans, or on old devices their fallbacks.
  auto cameraLoader = [&](const std::string& name, const char* real, const char* fake, const std::string& next) {
    auto behaviour = std::make_shared<State_ScannerLoader>();
    behaviour->realArScene = StudioKit::SceneField(real);
    behaviour->fakeArScene = StudioKit::SceneField(fake);
    behaviour->loadingType = Look::BlackOverlay;
    state(name, behaviour).AddTransition(next).When(engine::AnimatorConditionMode::If, "Forward");
  };
  cameraLoader("LoadScanner", ScannerScene, ScannerFallbackScene, "Scanner");
  cameraLoader("LoadDailyScan", DailyScanScene, DailyScanFallbackScene, "DailyScan");

  // Map, daily scan and album go through a loader, while "Reset" enters its state directly and
  // comes back through LoadHome, which loads the home scene again.
  auto& home = state("Home", std::make_shared<State_Home>());
  on(home, "Map", "LoadMap");
  on(home, "Reset", "Reset");
  on(home, "Album", "LoadAlbum");
  on(home, "Scan", "LoadDailyScan");
  auto& reset = state("Reset", std::make_shared<State_Reset>());
  on(reset, "Home", "LoadHome");

  // "Forward" is for going straight on to the songs, "Unlock" for passing through the unlock
  // screen first; that screen's own "Forward" then joins the same LoadSongs state. "Scan" leads to
  // the unlocking scanner here, but to the daily scan when it is set in Home.
  auto& map = state("Map", std::make_shared<State_Map>());
  on(map, "Home", "LoadHome");
  on(map, "Forward", "LoadSongs");
  on(map, "Unlock", "LoadUnlock");
  on(map, "Scan", "LoadScanner");
  auto& unlock = state("Unlock", std::make_shared<State_Unlock>());
  on(unlock, "Forward", "LoadSongs");
  on(unlock, "Map", "LoadMap");

  auto& songs = state("SongSelection", std::make_shared<State_Game_SongSelection>());
  on(songs, "Forward", "LoadGame");
  on(songs, "Tutorial", "LoadTutorial");
  on(songs, "Home", "LoadHome");
  on(songs, "Map", "LoadMap");
  auto& tutorial = state("GameplayTutorial", std::make_shared<State_GameplayTutorial>());
  on(tutorial, "Forward", "LoadGame");
  on(tutorial, "Backward", "LoadSongs");
  // "Game" goes back through LoadGame instead of to Gameplay itself, so a replay loads the scene
  // anew and does not have to undo the state of the lane, the score or the panels.
  auto& game = state("Gameplay", std::make_shared<State_Game_Gameplay>());
  on(game, "Forward", "LoadPerformance");
  on(game, "Game", "LoadGame");
  on(game, "Backward", "LoadSongs");
  auto& performance = state("Performance", std::make_shared<State_Game_Performance>());
  on(performance, "Forward", "LoadResults");

  // The trigger names do not match those of Gameplay: here "Backward" replays the song and "Game"
  // returns to the song list, while in Gameplay "Game" replays and "Backward" returns to the list.
  // Check the current state before reusing a trigger.
  auto& results = state("Results", std::make_shared<State_Game_Congratulations>());
  on(results, "Home", "LoadHome");
  on(results, "Backward", "LoadGame");  // play the song again
  on(results, "Game", "LoadSongs");
  on(results, "Map", "LoadMap");
  on(results, "Album", "LoadAlbum");
  auto& album = state("Album", std::make_shared<State_Album3D>());
  on(album, "Home", "LoadHome");
  on(album, "Game", "LoadSongs");
  auto& daily = state("DailyScan", std::make_shared<State_DailyScan>());
  on(daily, "Album", "LoadAlbum");
  on(daily, "Backward", "LoadHome");
  auto& scanner = state("Scanner", std::make_shared<State_Scanner>());
  on(scanner, "Home", "LoadHome");
  // A recognised card or paid stars: the unlock screen celebrates the character first.
  on(scanner, "Forward", "LoadUnlock");
  return c;
}

// Fills the root of the controller template: the black fader, the music source with its fader, the
// loading screen and last the flow's animator. The flow comes last so that it starts on a
// controller whose fields are already set.
void BuildController(engine::SceneObject& root) {
  auto* controller = root.AddComponent<ApplicationController>();
  engine::Transform* canvas = &root.AddComponent<engine::Canvas>()->GetTransform();
  // A canvas with a higher order draws over those with a lower one, so the fader and the loading
  // screen cover any scene canvas whose order is below 100.
  root.GetComponent<engine::Canvas>()->sortingOrder = 100;

  engine::Image* black = DC::CreateImage("BlackFader", canvas, {1920, 1080});
  black->color = engine::Color{0, 0, 0, 1};
  // The image spans the whole 1920 by 1080 canvas. As a raycast target it would catch the taps
  // meant for the screen beneath, even while it is faded out.
  black->raycastTarget = false;
  auto* blackFade = black->Object().AddComponent<StudioKit::ImageFader>();
  blackFade->m_TargetComponent = black;
  controller->blackFader = blackFade;

  engine::SceneObject* music = engine::SceneObject::Create("Music", &root.GetTransform());
  auto* source = music->AddComponent<engine::AudioSource>();
  source->loop = true;
  auto* musicFade = music->AddComponent<StudioKit::AudioFader>();
  musicFade->m_TargetComponent = source;
  controller->musicFader = musicFade;

  engine::RectTransform* screen = DC::CreateRect("LoadingScreen", canvas, {1920, 1080});
  auto* loading = screen->Object().AddComponent<LoadingScreenUI>();
  screen->Object().AddComponent<engine::CanvasGroup>();
  engine::Image* overlay = DC::CreateImage("BlackOverlay", &screen->Object().GetTransform(), {1920, 1080});
  overlay->color = engine::Color{0, 0, 0, 1};
  overlay->Object().SetActive(false);
  loading->blackOverlay = overlay;
  // Builds the two looks with the same curtain and bar: first the plain progress look, then the
  // one with the characters. Each goes into its own pair of fields on the loading screen, and only
  // the second gets an animator. Both start with alpha zero, so neither shows until the loading
  // screen raises it.
  for (bool characters : {false, true}) {
    engine::RectTransform* look = DC::CreateRect(characters ? "Gnombles" : "Progress", &screen->Object().GetTransform(),
                                                 {1920, 1080});
    look->Object().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    auto* ui = look->Object().AddComponent<UIObject>();
    // The curtain with the game's name and a bar that fills while the next screen loads.
    engine::Image* curtain = DC::CreateImage("Curtain", &look->Object().GetTransform(), {1920, 1080});
    vta::theme::StyleCurtain(*curtain);
    curtain->raycastTarget = false;
    vta::theme::Label("Title", look->Object().GetTransform(), "Gnombles", vta::theme::type::Display, {900, 120}, {0, 80},
                      vta::theme::palette::OnFill);
    engine::Image* track = DC::CreateImage("Bar", &look->Object().GetTransform(), {800, 40}, {0, -400});
    vta::theme::Rounded(*track, 20);
    track->color = vta::theme::palette::Card;
    track->raycastTarget = false;
    // The fill has no size of its own. Anchored from corner to corner it spans the track, and the
    // slider, which gets it as fillRect, can then set how much of the track it covers.
    engine::Image* fill = DC::CreateImage("Fill", &track->GetTransform(), {0, 0});
    engine::RectTransform* fillRect = fill->GetComponent<engine::RectTransform>();
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({1, 1});
    vta::theme::Rounded(*fill, 20);
    fill->color = vta::theme::palette::Sun;
    fill->raycastTarget = false;
    auto* bar = track->Object().AddComponent<engine::Slider>();
    bar->fillRect = engine::Ref<engine::RectTransform>(fill->GetComponent<engine::RectTransform>());
    (characters ? loading->gnomblesUI : loading->progressUI) = ui;
    (characters ? loading->loadingBarGnombles : loading->loadingBar) = bar;
    if (characters) {
      auto animation = std::make_shared<engine::AnimatorController>("GnomblesLoading");
      for (const char* trigger : {"Show", "Hide", "QuickShow"})
        animation->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
      auto& idle = animation->AddState("Idle");
      // The intro lasts one second and does not loop. It returns to Idle by itself at its end,
      // since that transition has no trigger.
      auto& intro = animation->AddState("Intro", 1.0f, false);
      idle.AddTransition("Intro").When(engine::AnimatorConditionMode::If, "Show");
      // The intro's end starts the load.
      engine::Ref<LoadingScreenUI> ref(loading);
      // The event lies at 0.95 of the one-second clip, just before the transition at the end, so
      // the state is still playing when it is due. The handler holds a Ref and not a bare pointer:
      // the controller keeps the clip and its handler, and Get is tested in case the loading
      // screen has gone.
      intro.motion->AddEvent(0.95f, [ref] {
        if (LoadingScreenUI* l = ref.Get()) l->OnIntroAnimationCompleted();
      });
      intro.AddTransition("Idle", true);
      loading->gnomblesAnimator = look->Object().AddComponent<engine::Animator>(animation);
    }
  }
  controller->loadingScreen = loading;
  root.AddComponent<engine::Animator>(Flow());
}

// ---- screens

ScoreVisualizer* Counter(engine::Transform* canvas) { return SceneParts::StarCounter(canvas); }

// Creates the view first, because the buttons' handlers capture its pointer. The view sits on the
// canvas that is also the parent of those buttons. Popups and panels are handed to the view, which
// decides when they show.
void BuildHome(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Home");
  auto* view = canvas->Object().AddComponent<View_Home>();
  view->scoreVisualizer = Counter(canvas);
  vta::theme::Label("Title", *canvas, "Gnombles", vta::theme::type::Display, {900, 120}, {0, 330});
  // Made before the button, so that the button lies on top of it. At 440 by 200 behind 400 by 160
  // it leaves a rim of 20 units on each side; if the button's size changes, this one must change
  // with it.
  view->highlightPlayImage = DC::CreateImage("PlayHighlight", canvas, {440, 200}, {0, 60});
  vta::theme::Rounded(*view->highlightPlayImage.Get(), 48);
  view->highlightPlayImage->color = vta::theme::palette::Sun;
  view->highlightPlayImage->raycastTarget = false;
  view->playButtonImage = SceneParts::Button(canvas, "Play", {0, 60}, {.key = "button_play", .icon = "play",
                                                                       .style = ButtonStyle::Go, .size = {400, 160}},
                                             [view] { view->SelectPlay(); })
                              ->GetComponent<engine::Image>();
  engine::Button* scan = Button(canvas, "Scan", {-400, -300}, [view] { view->SelectScan(); }, "scan");
  engine::Button* album = Button(canvas, "Album", {400, -300}, [view] { view->SelectAlbum(); }, "book");
  view->scanButtonImage = scan->GetComponent<engine::Image>();
  view->albumButtonImage = album->GetComponent<engine::Image>();
  // The tour points at Play; the daily scan and the album wait until it is over.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_Home>(), *view, *canvas, {-310, 60}, 0, {scan, album});
  IconButton(canvas, "Close", {-840, 430}, [view] { view->SelectClose(); }, "close");
  // The lock is a child of the canvas and not of the scan button, placed by hand at the button's
  // upper right. Moving the button from {-400, -300} means moving the lock by the same amount.
  view->scanLock = vta::theme::IconImage("ScanLock", *canvas, "lock", 96, {-260, -250}, vta::theme::palette::Ink);
  view->scanLock->Object().SetActive(false);
  view->popupPanel = DC::CreateRect("PopupPanel", canvas, {1920, 1080})->Object().AddComponent<UIObject>();
  view->popupPanel->Object().SetActive(false);
  // The volume hint has a parent of its own, which the home switches off once the hint is confirmed.
  engine::Transform* hint = &DC::CreateRect("VolumeHint", canvas, {1920, 1080})->GetTransform();
  view->volumePopup = MakePopup<UIPopup>(hint, "VolumePopup");
  view->quitPopup = MakePopup<UIPopup>(canvas, "QuitPopup");
  view->scanErrorPopup = MakePopup<UIPopup>(canvas, "ScanErrorPopup");
  view->cameraErrorPopup = MakePopup<UIPopup>(canvas, "CameraErrorPopup");
  // The welcome stars: a card over the screen whose star the child taps; it flies the stars in.
  engine::Image* stars = vta::theme::Panel("StarPanel", *canvas, {420, 420}, {640, 60});
  auto* panel = stars->Object().AddComponent<StarPanel>();
  panel->scoreVisualizer = view->scoreVisualizer;
  // No handler is passed; the panel gets the button through starButton and has to connect to it
  // itself. The same holds for the Skip and Resume buttons that other builders create with a null
  // handler.
  panel->starButton = IconButton(&stars->GetTransform(), "Star", {0, 40}, nullptr, "star", ButtonStyle::Sun);
  panel->starText = vta::theme::Label("Count", stars->GetTransform(), "0", vta::theme::type::Title, {300, 80}, {0, -130});
  panel->starTemplate = kStarTemplate;
  panel->autoRun = true;
  // Switched off only after its fields are filled, so the panel is complete when the home shows
  // it.
  stars->Object().SetActive(false);
  view->starPanel = panel;
  // The developer panel exists only with the developer tools on; ten taps on its spot and the parent gate
  // open it.
  if (vta::DeveloperToolsOn()) {
    IconButton(canvas, "DevTools", {840, -430}, [view] { view->SelectDevTools(); }, "parents", ButtonStyle::Parents);
    engine::Image* dev = vta::theme::Panel("DevToolsPanel", *canvas, {1100, 260}, {0, 330});
    Button(&dev->GetTransform(), "Reset", {-360, 0}, [view] { view->SelectReset(); });
    Button(&dev->GetTransform(), "Tutorial", {0, 0}, [view] { view->SelectTutorial(); });
    Button(&dev->GetTransform(), "Unlock", {360, 0}, [view] { view->SelectUnlock(); });
    dev->Object().SetActive(false);
    view->devToolsPanel = &dev->Object();
  }
}

// Lays out one button per character from a table of names and member functions. Each button
// carries a LockableButton that knows the character's instrument and its own lock icon, so the
// lock can be shown or hidden for each character separately.
void BuildMap(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Map");
  auto* view = canvas->Object().AddComponent<View_Map>();
  IconButton(canvas, "Home", {-840, 430}, [view] { view->SelectHome(); }, "home");
  // The order must follow the values of GnombleType from 1 to 8, since the loop turns index i into
  // the type i + 1. A swapped pair would still open the right character, but its button would show
  // the lock of the other one.
  const std::pair<const char*, void (View_Map::*)()> characters[] = {
      {"Tovrin", &View_Map::SelectTovrin}, {"Parsko", &View_Map::SelectParsko}, {"Zandel", &View_Map::SelectZandel},
      {"Orbisk", &View_Map::SelectOrbisk}, {"Wenlo", &View_Map::SelectWenlo},   {"Elgarod", &View_Map::SelectElgarod},
      {"Lumiva", &View_Map::SelectLumiva}, {"Ismira", &View_Map::SelectIsmira}};
  // Two rows of four characters, a lock on the locked ones.
  constexpr ButtonStyle kStyles[] = {ButtonStyle::Primary, ButtonStyle::Go, ButtonStyle::Parents, ButtonStyle::Accent};
  for (size_t i = 0; i < std::size(characters); ++i) {
    // Copied out of the table because the handler captures it by value: the array is local and is
    // gone by the time the button is tapped.
    auto select = characters[i].second;
    // The index gives the column by i % 4 and the row by i < 4. For i = 5 the column is 1, so x =
    // -630 + 420 = -210, and y = -110 in the second row. Columns stand 420 apart and buttons are
    // 360 wide, which leaves a gap of 60.
    const Vector2 at{-630.0f + 420.0f * static_cast<float>(i % 4), i < 4 ? 170.0f : -110.0f};
    std::string name = characters[i].first;
    std::string key = "gnomble_";
    for (char c : name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Adding i / 4 shifts the styles by one in the second row, so the two buttons in a column
    // differ. Index 0 takes style 0, index 4 below it takes (4 + 1) % 4 = 1, and index 7 wraps
    // round to 0.
    engine::Button* button =
        SceneParts::Button(canvas, name, at, {.key = key, .icon = "music", .style = kStyles[(i + i / 4) % 4], .size = {360, 200}},
                           [view, select] { (view->*select)(); });
    const InstrumentType instrument = Utils::FromGnombleToInstrument(static_cast<GnombleType>(i + 1));
    auto* lock = button->Object().AddComponent<LockableButton>();
    lock->type = instrument;
    lock->lockGraphic = &vta::theme::IconImage("Lock", button->GetTransform(), "lock", 64, {140, 60})->Object();
  }
  Button(canvas, "Scan", {0, -380}, [view] { view->SelectScan(); }, "scan");
  // The map offers no star unlock of its own: stars are paid in the scanner.
  engine::RectTransform* unlock = DC::CreateRect("UnlockCanvas", canvas, {900, 500});
  Button(&unlock->Object().GetTransform(), "Stars", {0, 0}, [view] { view->SelectStar(); }, "star");
  IconButton(&unlock->Object().GetTransform(), "ClosePopup", {360, 180}, [view] { view->SelectClosePopup(); }, "close");
  // Starts hidden; the view holds the object and can switch it on. The close button inside it
  // reports to the view like the others.
  unlock->Object().SetActive(false);
  view->unlockCanvas = &unlock->Object();
  view->popupPanel = DC::CreateRect("PopupPanel", canvas, {1920, 1080})->Object().AddComponent<UIObject>();
  view->popupPanel->Object().SetActive(false);
  view->cameraErrorPopup = MakePopup<UIPopup>(canvas, "CameraErrorPopup");
}

// The instruments of every character on their stands, for the screens that show the one in focus.
// The instruments stand where the camera looks, at `at`; the one of the character in focus shows.
ReskinnableUnlockableInstrument* Instruments(bool unlockScene, engine::Vector3 at = {3.0f, -0.5f, 0.0f}) {
  // Each character gets a stand with the animator and, under it, the object with the instrument,
  // its sound and its collider. Animating the stand leaves the instrument's own transform alone.
  // The stands start inactive and the returned component gets the whole list, so it can show the
  // one in focus.
  engine::SceneObject* root = engine::SceneObject::Create("Instruments");
  root->GetTransform().SetPosition(at);
  const MusicTables tables = MusicTables::Authored();
  auto* reskin = root->AddComponent<ReskinnableUnlockableInstrument>();
  auto bounce = std::make_shared<engine::AnimatorController>("Bounce");
  bounce->AddParameter("Bounce", engine::AnimatorControllerParameterType::Trigger);
  bounce->AddState("Idle");
  for (int g = 1; g <= 8; ++g) {
    const InstrumentType type = Utils::FromGnombleToInstrument(static_cast<GnombleType>(g));
    engine::SceneObject* stand = engine::SceneObject::Create("Stand" + ToString(type), &root->GetTransform());
    // The eight stands share one controller asset; each has an animator of its own.
    stand->AddComponent<engine::Animator>(bounce);
    engine::SceneObject* object = engine::SceneObject::Create(ToString(type), &stand->GetTransform());
    object->AddComponent<engine::AudioSource>();
    // A body in the character's colour with a neck, to see and to tap.
    const engine::Vector3 body{2.2f, 1.6f, 0.6f};
    // The colours come from the authored table by instrument type. A type without an entry would
    // get no body and no neck, yet still its collider and component, so it could be tapped but not
    // seen.
    for (const InstrumentData& d : tables.instrumentsTable.instrumentList)
      if (d.type == type) {
        SceneParts::Shape(*object, engine::Mesh::Cube(body), d.mainColor);
        engine::SceneObject* neck = engine::SceneObject::Create("Neck", &object->GetTransform());
        neck->GetTransform().SetLocalPosition({0, 1.8f, 0});
        SceneParts::Shape(*neck, engine::Mesh::Cube({0.4f, 2.2f, 0.3f}), d.secondaryColor);
      }
    object->AddComponent<engine::BoxCollider>()->size = {2.2f, 3.6f, 0.6f};
    auto* instrument = object->AddComponent<GnomblesInstrument>();
    instrument->type = type;
    instrument->isUnlockScene = unlockScene;
    // Added in the order of GnombleType, 1 to 8. BuildSongSelection walks this list to fill its
    // own lists of colliders and sounds, which therefore share its indices.
    reskin->instruments.emplace_back(instrument);
    stand->SetActive(false);
  }
  return reskin;
}

// Prepares both ways of reaching an unlock, by scan and by stars, each under a root that starts
// switched off so that the view can show the fitting one. The instrument and the figure are built
// for all eight characters, also switched off, and shown by their reskin components.
void BuildUnlock(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Unlock", false);
  auto* view = canvas->Object().AddComponent<View_Unlock>();
  view->skipButton = Button(canvas, "Skip", {760, -440}, nullptr, "next");
  view->footerPopup = &SceneParts::Card(canvas, "Footer", {1200, 130}, {0, -440})->Object();
  view->playInstrumentText =
      vta::theme::Label("PlayText", view->footerPopup->GetTransform(), "", vta::theme::type::Title, {1140, 110});
  view->gnombleBanner = &SceneParts::Card(canvas, "Banner", {1000, 180}, {0, 380})->Object();
  view->gnombleText = vta::theme::Label("Name", view->gnombleBanner->GetTransform(), "", vta::theme::type::Display, {960, 160});
  view->unlockWithScanRoot = &DC::CreateRect("WithScan", canvas, {10, 10})->Object();
  // Paid with stars: the character's face among stars, and who came for them.
  engine::Image* paid = SceneParts::Card(canvas, "WithStars", {1300, 220}, {0, 390});
  view->unlockWithStarsRoot = &paid->Object();
  SceneParts::CharacterFace(&paid->GetTransform(), {-520, 0}, 170);
  // The three stars form a column at x = -370, right of the face, at y = 66, 0 and -66. They take
  // no taps, so a tap on one reaches whatever lies behind it.
  for (int i = 0; i < 3; ++i)
    vta::theme::IconImage("Star" + std::to_string(i + 1), paid->GetTransform(), "star", 56,
                          {-370.0f, 66.0f - 66.0f * static_cast<float>(i)}, vta::theme::palette::Sun)
        ->raycastTarget = false;
  engine::Text* who = vta::theme::Label("Text", paid->GetTransform(), "", vta::theme::type::Title, {900, 200}, {130, 0});
  auto* whoText = who->Object().AddComponent<StudioKit::Localization::Music::LocalizerTextPro>();
  // The text depends on the character, so it must not be localized at start by the localizer
  // alone. The ReskinnableTextPro below is given this localizer together with the key to use.
  whoText->SetLocalizeOnStart(false);
  auto* whoReskin = who->Object().AddComponent<ReskinnableTextPro>();
  whoReskin->localizer = whoText;
  whoReskin->localizationKey = LocalizationKeyType::GnombleUnlockedWithStars;
  view->unlockWithScanRoot->SetActive(false);
  view->unlockWithStarsRoot->SetActive(false);
  Button(canvas, "TapToContinue", {-600, -300}, [view] { view->TapToContinue(); }, "check", ButtonStyle::Go);
  // The character's show ends when the child has seen it: "Next" stands for the animation's end.
  Button(canvas, "AnimationEnd", {600, -300}, [view] { view->UnlockAnimationEnd(); }, "next");
  view->unlockedInstrument = Instruments(true);
  engine::SceneObject* figures = engine::SceneObject::Create("Figures");
  figures->GetTransform().SetPosition({3.0f, -2.0f, 0.0f});
  auto* reskin = figures->AddComponent<ReskinnableUnlockableGnomble>();
  const MusicTables tables = MusicTables::Authored();
  // The inner loop only picks the body colour. A character whose instrument is missing from the
  // table keeps the default colour of FigureSpec and is still built.
  for (int g = 1; g <= 8; ++g) {
    auto* figure = engine::SceneObject::Create(ToString(static_cast<GnombleType>(g)), &figures->GetTransform())
                       ->AddComponent<UnlockableGnomble>();
    vta::theme::FigureSpec look;
    look.height = 3.5f;
    for (const InstrumentData& d : tables.instrumentsTable.instrumentList)
      if (d.type == Utils::FromGnombleToInstrument(static_cast<GnombleType>(g))) look.body = d.mainColor;
    vta::theme::Figure("Figure", &figure->GetTransform(), look);
    figure->instrument = Utils::FromGnombleToInstrument(static_cast<GnombleType>(g));
    // Marked as locked and switched off at the start; the unlock screen's figures differ in this
    // flag from those of the performance, where it is left as it is.
    figure->isLocked = true;
    figure->Object().SetActive(false);
    reskin->gnombles.emplace_back(figure);
  }
  view->unlockedGnomble = reskin;
  view->saveErrorPopup = SceneParts::MessagePopup(canvas, "SaveErrorPopup", "save_error_popup");
}

// Puts the education card, the song list and the character's instrument on one screen. The view
// gets parallel lists, one entry per song or per instrument, so entries must be added to each of
// them in the same order.
void BuildSongSelection(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("SongSelection", false);
  auto* view = canvas->Object().AddComponent<View_SongSelection>();
  IconButton(canvas, "Home", {-840, 430}, [view] { view->SelectHome(); }, "home");
  IconButton(canvas, "Map", {-680, 430}, [view] { view->SelectMap(); }, "back", ButtonStyle::Primary);
  SceneParts::CharacterFace(canvas, {-500, 430}, 140);
  // The instrument's card, shown once per run before the songs.
  engine::Image* edu = vta::theme::Panel("EducationalContent", *canvas, {900, 640}, {-200, -40});
  SceneParts::Text(&edu->GetTransform(), "Title", "edu_card", vta::theme::type::Display, {820, 300}, {0, 100});
  Button(&edu->GetTransform(), "Continue", {0, -230}, [view] { view->SelectEducationalContent(); }, "next", ButtonStyle::Go);
  view->educationalContent = &edu->Object();
  engine::RectTransform* list = DC::CreateRect("SongsList", canvas, {700, 800}, {-500, -40});
  view->songsList = &list->Object();
  auto rating = std::make_shared<engine::AnimatorController>("SongButton");
  auto& idle = rating->AddState("Idle");
  // The name serves three times, as the trigger, as the state and as the transition between them,
  // so setting "TwoStars" takes a button from Idle to the state "TwoStars". The reference to Idle
  // is kept while more states are added, so AddState must not move the states it has returned.
  for (const char* trigger : {"OneStar", "TwoStars", "ThreeStars", "Forward", "Backward"}) {
    rating->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    rating->AddState(trigger);
    idle.AddTransition(trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  // Each song has an open and a locked button at the same place, y = 150 for the first and -100
  // for the second. Both are built active here, and the two lists share the song's index, so the
  // view can choose one of each pair. The handler gets the index from zero, while names and
  // catalog keys count from one.
  for (int i = 0; i < 2; ++i) {
    const float y = 150.0f - 250.0f * static_cast<float>(i);
    engine::Button* song = SceneParts::Button(&list->Object().GetTransform(), "Song" + std::to_string(i + 1), {0, y},
                                              {.key = "button_song" + std::to_string(i + 1), .icon = "play",
                                               .style = ButtonStyle::Go, .size = {520, 170}},
                                              [view, i] { view->SelectSong(i); });
    song->Object().AddComponent<engine::Animator>(rating);
    view->unlockedSongButtons.emplace_back(song);
    engine::Button* locked = SceneParts::Button(&list->Object().GetTransform(), "Locked" + std::to_string(i + 1), {0, y},
                                                {.key = "button_song" + std::to_string(i + 1), .icon = "lock",
                                                 .style = ButtonStyle::Card, .size = {520, 170}},
                                                [view] { view->SelectLockedSong(); });
    view->lockedSongs.emplace_back(&locked->Object());
  }
  // The tour points at the first song.
  SceneParts::PlaceTour(*canvas->Object().AddComponent<Tutorial_SongSelection>(), *view, *canvas, {-860, 110}, 0, {});
  // The view's field holds the object and not the popup, so the component is fetched again to
  // connect its confirm button.
  view->lockedSongPanel = &MakePopup<UIPopup>(canvas, "LockedSongPopup")->Object();
  view->lockedSongPanel->GetComponent<UIPopup>()->onConfirmButtonPressed.Connect(
      [view] { view->SelectLockedPopupConfirm(); });
  view->instrumentFX = engine::SceneObject::Create("InstrumentFX");
  view->unlockedInstrument = Instruments(false, {9.0f, -0.5f, 0.0f});
  // Fetches the collider and the sound from the instrument's own object, where Instruments puts
  // them. Moving either of them to the stand would leave empty entries in these lists.
  for (const engine::Ref<GnomblesInstrument>& instrument : view->unlockedInstrument->instruments) {
    view->instrumentColliders.emplace_back(instrument->GetComponent<engine::BoxCollider>());
    view->instrumentsAudioSources.emplace_back(instrument->GetComponent<engine::AudioSource>());
  }
}

// The lane: four keys, the hit zones along it, the note templates' lane heights.
template <class View>
View* BuildLaneView(const char* name) {
  // Shared by the game and its tutorial, which differ in the view type and in the zones. The lane
  // moves the notes, the zones tell the controller where a note is, and the keys tell it which
  // colour was tapped, so zones and keys need the same controller. The view type must offer the
  // fields that are set below.
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas(name, false);
  auto* view = canvas->Object().AddComponent<View>();
  engine::SceneObject* laneObject = engine::SceneObject::Create("Lane");
  auto* controller = laneObject->AddComponent<GameController>();
  auto* lane = laneObject->AddComponent<GameSongPlayer>();
  lane->notesRoot = engine::SceneObject::Create("Notes");
  lane->purpleNote = NoteTemplate(NoteType::Purple);
  lane->turquoiseNote = NoteTemplate(NoteType::Turquoise);
  lane->yellowNote = NoteTemplate(NoteType::Yellow);
  lane->pinkNote = NoteTemplate(NoteType::Pink);
  // These heights must agree with the keys and strings below, which start at 1.5 and go down by 1
  // per colour, and with the tutorial's arrows.
  lane->purpleY = 1.5f, lane->turquoiseY = 0.5f, lane->yellowY = -0.5f, lane->pinkY = -1.5f;
  lane->startPoint = 1.0f;
  // Each pass makes a separate speaker object, so the backing and the melody can be controlled
  // apart. The controller is then given the same two sources, not copies, and a change made
  // through either component is heard in the other.
  for (engine::Ref<engine::AudioSource>* source : {&lane->backAudioSource, &lane->melodyAudioSource}) {
    *source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  }
  controller->backSpeaker = lane->backAudioSource;
  controller->melodySpeaker = lane->melodyAudioSource;
  controller->outOfToneSpeaker = engine::SceneObject::Create("WrongNote")->AddComponent<engine::AudioSource>();
  // Zones across the lane, a note crossing them in this order on its way to x = -2.886.
  const std::pair<InteractionAreaType, float> zones[] = {
      {InteractionAreaType::Miss, -1.9f},  {InteractionAreaType::Good, -2.5f},  {InteractionAreaType::Perfect, -2.886f},
      {InteractionAreaType::Good2, -3.3f}, {InteractionAreaType::Miss2, -3.9f}, {InteractionAreaType::TooFar, -4.8f}};
  // The tutorial's own zones: the arrow shows before the hit zones and goes after them, and a note that
  // went by unhit comes again. It comes at the metronome's next window, up to a beat later, and scrolls on
  // meanwhile by a beat's length (one world unit at any tempo): the tutorial's too-far zone lies beyond
  // that, or it would switch the note off before it comes again.
  constexpr float kRepeatX = -4.3f;
  const std::pair<InteractionAreaType, float> tutorialZones[] = {{InteractionAreaType::TutorialShowArrow, -1.2f},
                                                                 {InteractionAreaType::TutorialHideArrow, -3.6f},
                                                                 {InteractionAreaType::TutorialRepeat, kRepeatX}};
  // Copied into a vector because the tutorial adds zones and moves one; the game uses the six as
  // they stand.
  std::vector<std::pair<InteractionAreaType, float>> all(std::begin(zones), std::end(zones));
  if constexpr (std::is_same_v<View, View_GameTutorial>) {
    all.insert(all.end(), std::begin(tutorialZones), std::end(tutorialZones));
    constexpr float kBeatLength = 1.0f, kZoneAndNoteWidths = 0.5f + 0.2f, kMargin = 0.5f;
    // Gives -4.3 - 1.0 - 0.7 - 0.5 = -6.5 in place of -4.8. A note meets the repeat zone when its
    // centre is at about -3.95 and is at -4.95 one beat later, still well short of the -6.15 where
    // it would meet the moved zone. The widths repeat the zones' 0.5 and the note template's 0.2,
    // so a change there belongs here too.
    for (auto& [type, x] : all)
      if (type == InteractionAreaType::TooFar) x = kRepeatX - kBeatLength - kZoneAndNoteWidths - kMargin;
  }
  for (auto [type, x] : all) {
    engine::SceneObject* zone = engine::SceneObject::Create("Zone" + std::to_string(static_cast<int>(type)));
    zone->GetTransform().SetPosition({x, 0, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    // Triggers report a note that passes through and do not stop it.
    box->isTrigger = true;
    // The perfect zone is narrower than the rest, 0.2 against 0.5. It spans x from -2.786 to
    // -2.986 and Good ends at -2.75, a gap of 0.036 that the note's 0.2 wide box bridges. The
    // height of 4 covers the four lanes: the top note's box reaches 1.5 + 0.4 = 1.9, below the
    // edge at 2.
    box->size = {type == InteractionAreaType::Perfect ? 0.2f : 0.5f, 4, 1};
    auto* area = zone->AddComponent<InteractiveArea>();
    area->areaType = type;
    area->gameController = controller;
  }
  // The lanes' strings and the keys at their ends, a little in front of the zones so that taps reach them.
  float y = 1.5f;
  for (NoteType colour : kColours) {
    engine::SceneObject* string = engine::SceneObject::Create("String" + ToString(colour));
    string->GetTransform().SetPosition({4.0f, y, 0.2f});
    SceneParts::Shape(*string, engine::Mesh::Cube({16.0f, 0.06f, 0.06f}), SceneParts::NoteColour(colour));
    engine::SceneObject* key = engine::SceneObject::Create("Key" + ToString(colour));
    // The key's centre is the x of the perfect zone, so a note is due exactly when it lies over
    // the key. With a depth of 0.3 the key's front is at z = -0.75, before the zones' front at
    // -0.5.
    key->GetTransform().SetPosition({-2.886f, y, -0.6f});
    SceneParts::Shape(*key, engine::Mesh::Cube({0.96f, 0.96f, 0.3f}), SceneParts::NoteColour(colour));
    key->AddComponent<engine::BoxCollider>()->size = {0.96f, 0.96f, 0.3f};
    auto* button = key->AddComponent<GameButton>();
    button->gameController = controller;
    button->type = colour;
    y -= 1.0f;
  }
  view->gameController = controller;
  view->songPlayer = lane;
  view->scoreVisualizer = Counter(canvas);
  controller->scoreVisualizer = view->scoreVisualizer;
  // The character's small face that reacts to each judged note.
  controller->feedbackImage = DC::CreateImage("Feedback", canvas, {140, 140}, {-660, 430});
  controller->feedbackImage->raycastTarget = false;
  // Shown once it has a face: a game opened without a character shows none (not a white square).
  controller->feedbackImage->SetEnabled(false);
  // The word "template" is needed because the type of view depends on the template parameter;
  // without it the compiler would read the angle bracket as a comparison. The game-over panel
  // below needs it for the same reason.
  lane->score = view->scoreVisualizer->template GetComponent<engine::RectTransform>();
  view->backButton = &IconButton(canvas, "Back", {-840, 430}, [view] { view->SelectBack(); }, "back")->Object();
  view->pauseButton = &IconButton(canvas, "Pause", {600, 450}, [view] { view->SelectPause(); }, "pause", ButtonStyle::Primary)->Object();
  engine::Image* pause = vta::theme::Panel("PausePanel", *canvas, {900, 500});
  view->pausePanel = pause->Object().AddComponent<UIObject>();
  view->resumeButton = Button(&pause->GetTransform(), "Resume", {}, nullptr, "play", ButtonStyle::Go);
  // The pause, song-completed and game-over panels all start switched off, so a fresh scene begins
  // with the lane uncovered.
  pause->Object().SetActive(false);
  view->songCompletedPanel = &SceneParts::Card(canvas, "SongCompleted", {900, 300})->Object();
  SceneParts::Text(&view->songCompletedPanel->GetTransform(), "Text", "song_completed", vta::theme::type::Display, {860, 260});
  view->songCompletedPanel->SetActive(false);
  view->gameOverPanel = DC::CreateRect("GameOverPanel", canvas, {1920, 1080})->Object().template AddComponent<UIObject>();
  view->gameOverPanel->Object().SetActive(false);
  view->gameOverPopup = MakePopup<UIPopup>(canvas, "GameOverPopup");
  view->unlockedInstrument = Instruments(false, {9.0f, -0.5f, 2.0f});
  return view;
}

void BuildGame(engine::Scene&) { BuildLaneView<View_Game>("Game"); }

// Extends the finished lane with the tutorial's panels, metronome and arrows. It must run after
// BuildLaneView, because it works on the song player and the canvas which that call created.
void BuildGameTutorial(engine::Scene&) {
  auto* view = BuildLaneView<View_GameTutorial>("GameTutorial");
  engine::Transform* canvas = &view->GetTransform();
  view->skipButton = Button(canvas, "Skip", {760, -440}, nullptr, "next");
  // Stays active, unlike the completed panel, so it is there when the scene opens.
  view->tutorialStartPanel = &SceneParts::Card(canvas, "TutorialStart", {900, 300})->Object();
  view->tutorialCompletedPanel = &SceneParts::Card(canvas, "TutorialCompleted", {900, 300})->Object();
  SceneParts::Text(&view->tutorialCompletedPanel->GetTransform(), "Text", "tutorial_completed", vta::theme::type::Display,
                   {860, 260});
  view->tutorialCompletedPanel->SetActive(false);
  GameSongPlayer& lane = *view->songPlayer;
  // The view and the lane share one source, so both refer to the same ticking.
  view->metronome = lane.metronome = engine::SceneObject::Create("Metronome")->AddComponent<engine::AudioSource>();
  // Each step's arrow points at its key from the left: shown, it nudges towards the key; hidden, it is gone.
  constexpr float kArrowX = -4.05f;
  auto still = [](float value) { return engine::AnimationCurve::Constant(0, 1, value); };
  auto hiddenLook = std::make_shared<engine::AnimationClip>("ArrowHidden", 0.1f);
  auto shownLook = std::make_shared<engine::AnimationClip>("ArrowShown", 0.8f, true);
  engine::AnimationCurve nudge;
  // The arrow swings 0.12 to each side of its resting x and ends the 0.8 seconds where it began,
  // so the cycle repeats without a jump. At its furthest right the tip is at -4.05 + 0.12 + 0.38 =
  // -3.55, still left of the key's edge at about -3.37.
  for (auto [t, x] : {std::pair{0.0f, kArrowX - 0.12f}, {0.4f, kArrowX + 0.12f}, {0.8f, kArrowX - 0.12f}}) nudge.AddKey(t, x);
  // The curve sets the x position itself, not an offset. This works because the arrows have no
  // parent, so local and world x agree. Only x is animated, so one clip serves the four arrows at
  // their different heights.
  shownLook->SetCurve("", engine::AnimatedProperty::LocalPositionX, nudge);
  // Hiding is done by scale, so the object stays active and its animator can still take the next
  // "Show". Both clips set all three axes; otherwise a scale of zero could remain when the arrow
  // is shown.
  for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY, engine::AnimatedProperty::LocalScaleZ}) {
    hiddenLook->SetCurve("", axis, still(0));
    shownLook->SetCurve("", axis, still(1));
  }
  auto arrow = std::make_shared<engine::AnimatorController>("Arrow");
  arrow->AddParameter("Show", engine::AnimatorControllerParameterType::Trigger);
  arrow->AddParameter("Hide", engine::AnimatorControllerParameterType::Trigger);
  auto& hidden = arrow->AddState("Hidden", hiddenLook);
  auto& shown = arrow->AddState("Shown", shownLook);
  arrow->SetDefaultState("Hidden");
  // Each state takes its own trigger too, the hidden one first: a "Hide" told to an arrow already hidden
  // (every arrow is told at each repeat, the next step's before it is ever shown) must not stay pending
  // and hide the arrow again as soon as it is shown.
  hidden.AddTransition("Hidden").When(engine::AnimatorConditionMode::If, "Hide");
  hidden.AddTransition("Shown").When(engine::AnimatorConditionMode::If, "Show");
  shown.AddTransition("Hidden").When(engine::AnimatorConditionMode::If, "Hide");
  shown.AddTransition("Shown").When(engine::AnimatorConditionMode::If, "Show");
  // A flat arrow facing the camera, pointing right: its shaft and its head.
  auto arrowMesh = std::make_shared<engine::Mesh>();
  // The first four points are the shaft's rectangle, the last three the head with its tip at x =
  // 0.38. The three triangles run in the same turning sense, clockwise seen from the side the
  // normals point to; a new one must do likewise.
  arrowMesh->vertices = {{-0.35f, -0.09f, 0}, {-0.35f, 0.09f, 0}, {0.05f, 0.09f, 0}, {0.05f, -0.09f, 0},
                         {0.05f, -0.26f, 0},  {0.05f, 0.26f, 0},  {0.38f, 0, 0}};
  arrowMesh->normals.assign(arrowMesh->vertices.size(), {0, 0, -1});
  arrowMesh->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  // The keys in tutorial step order: pink, yellow, turquoise, purple.
  for (const char* colour : {"Pink", "Yellow", "Turquoise", "Purple"}) {
    engine::SceneObject* hint = engine::SceneObject::Create(std::string("Arrow") + colour);
    // The heights are those of the lanes: pink lowest at -1.5, purple highest at 1.5. The
    // comparison is made with std::string because comparing two char pointers would compare
    // addresses and not text.
    const float at = colour == std::string("Pink") ? -1.5f : colour == std::string("Yellow") ? -0.5f
                                                       : colour == std::string("Turquoise") ? 0.5f : 1.5f;
    hint->GetTransform().SetPosition({kArrowX, at, -0.6f});
    SceneParts::Shape(*hint, arrowMesh, vta::theme::palette::Sun);
    hint->SetActive(false);
    // Arrow and key sound are added in the same pass, so one index gives both for a step. Changing
    // the order of the colours changes which key belongs to which step.
    lane.arrowsAC.emplace_back(hint->AddComponent<engine::Animator>(arrow));
    lane.buttonsAudioSource.emplace_back(engine::SceneObject::Create(std::string("KeySound") + colour)->AddComponent<engine::AudioSource>());
  }
}

// Builds a stage and a figure for each of the eight characters, all switched off, and leaves it to
// the two reskin components to show the one in focus. Speakers for the backing and the melody go
// to the view.
void BuildPerformance(engine::Scene&) {
  SceneParts::MainCamera();
  engine::Transform* canvas = Canvas("Performance", false);
  auto* view = canvas->Object().AddComponent<View_Performance>();
  Button(canvas, "Skip", {760, -440}, [view] { view->SelectSkip(); }, "next");
  view->baseSpeaker = engine::SceneObject::Create("Base")->AddComponent<engine::AudioSource>();
  view->melodySpeaker = engine::SceneObject::Create("Melody")->AddComponent<engine::AudioSource>();
  engine::SceneObject* stages = engine::SceneObject::Create("Stages");
  stages->GetTransform().SetPosition({3.0f, -3.0f, 0.0f});
  auto* stage = stages->AddComponent<ReskinnableStage>();
  engine::SceneObject* figures = engine::SceneObject::Create("Figures");
  // The stage blocks are 0.4 high around y = -3.0, so their top is at -3.0 + 0.2 = -2.8, the
  // height of the figures' root. A change of the block's height has to move this too.
  figures->GetTransform().SetPosition({3.0f, -2.8f, 0.0f});
  auto* gnombles = figures->AddComponent<ReskinnableUnlockableGnomble>();
  const MusicTables tables = MusicTables::Authored();
  for (int g = 1; g <= 8; ++g) {
    const InstrumentType type = Utils::FromGnombleToInstrument(static_cast<GnombleType>(g));
    vta::theme::FigureSpec look;
    look.height = 4.0f;
    for (const InstrumentData& d : tables.instrumentsTable.instrumentList)
      if (d.type == type) look.body = d.mainColor;
    auto* s = engine::SceneObject::Create("Stage" + ToString(type), &stages->GetTransform())->AddComponent<GnombleStage>();
    // The stage takes the same body colour as the figure standing on it, or the default of
    // FigureSpec when the table has no entry for the instrument.
    SceneParts::Shape(s->Object(), engine::Mesh::Cube({8.0f, 0.4f, 3.0f}), look.body);
    s->type = type;
    s->Object().SetActive(false);
    stage->stages.emplace_back(s);
    auto* figure = engine::SceneObject::Create("Figure" + ToString(type), &figures->GetTransform())
                       ->AddComponent<UnlockableGnomble>();
    vta::theme::Figure("Figure", &figure->GetTransform(), look);
    figure->instrument = type;
    figure->Object().SetActive(false);
    gnombles->gnombles.emplace_back(figure);
  }
  view->unlockedStage = stage;
  view->unlockedGnomble = gnombles;
}

}  // namespace

// Registration stores only the builders under their names. It has to be done before the entry
// scene is loaded, since the initializer there asks for the controller template by name and the
// flow in it then asks for the scenes.
void RegisterMusicGameScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  // The flow leads to the album, results and scan screens too.
  RegisterMusicCardScenes(scenes, templates);
  templates.Register(ControllerTemplate, BuildController);
  templates.Register(kStarTemplate, [](engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
    vta::theme::IconImage("Star", root.GetTransform(), "star", 80, {}, vta::theme::palette::Sun);
  });
  for (NoteType colour : kColours)
    templates.Register(NoteTemplate(colour), [colour](engine::SceneObject& root) {
      auto* note = root.AddComponent<GameNote>();
      // The colour is captured by value, so each of the four templates keeps its own although they
      // share this code.
      note->noteType = colour;
      note->noteGraphics = engine::SceneObject::Create("Graphics", &root.GetTransform());
      SceneParts::Shape(*note->noteGraphics, engine::Mesh::Sphere(0.38f), SceneParts::NoteColour(colour));
      auto* box = root.AddComponent<engine::BoxCollider>();
      // The width of 0.2 along the direction of travel is part of the zone arithmetic in
      // BuildLaneView, both for bridging the gaps between zones and for the place of the
      // tutorial's last zone.
      box->size = {0.2f, 0.8f, 0.8f};
      note->collider = box;
      // Kinematic, so the note is moved by code and not by gravity or collisions, while it can
      // still take part in the zones' trigger contacts.
      root.AddComponent<engine::Rigidbody>()->isKinematic = true;
    });
  // The entry scene holds nothing but the initializer, which is given the name of the controller
  // template; screens come later through the flow.
  scenes.Register(EntrySceneName, [](engine::Scene&) {
    engine::SceneObject::Create("ApplicationInitializer")->AddComponent<ApplicationInitializer>()
        ->applicationControllerTemplate = ControllerTemplate;
  });
  // These names are the same constants that Flow gives to its loaders. A new screen needs both a
  // registration and a loader state, or it cannot be reached or cannot be built.
  scenes.Register(HomeScene, BuildHome);
  scenes.Register(MapScene, BuildMap);
  scenes.Register(UnlockScene, BuildUnlock);
  scenes.Register(SongSelectionScene, BuildSongSelection);
  scenes.Register(GameScene, BuildGame);
  scenes.Register(GameTutorialScene, BuildGameTutorial);
  scenes.Register(PerformanceScene, BuildPerformance);
}

}  // namespace Tessant::Gnombles

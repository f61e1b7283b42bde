#include "musicgame/scenes/MusicScenes.h"

#include "musicgame/album/State_Album3D.h"
#include "musicgame/results/State_Game_Congratulations.h"
#include "musicgame/scan/State_DailyScan.h"
#include "musicgame/scan/State_Scanner.h"
#include "musicgame/scenes/CardScenes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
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
#include "musicgame/tutorial/View_GameTutorial.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/Popup.h"

namespace Tessant::Gnombles {

namespace {

namespace DC = engine::DefaultControls;
using engine::Vector2;
using StudioKit::Music::UIObject;
using StudioKit::Music::UIPopup;

constexpr const char* kStarTemplate = "Gnombles/Star";
constexpr NoteType kColours[] = {NoteType::Purple, NoteType::Turquoise, NoteType::Yellow, NoteType::Pink};

std::string NoteTemplate(NoteType colour) { return "Gnombles/Note" + ToString(colour); }

engine::Button* Button(engine::Transform* parent, const std::string& name, Vector2 at, std::function<void()> onClick) {
  engine::Button* button = DC::CreateButton(name, parent, {220, 90}, at, name);
  button->onClick.AddListener(std::move(onClick));
  return button;
}

template <class Popup>
Popup* MakePopup(engine::Transform* parent, const std::string& name) {
  engine::RectTransform* rect = DC::CreateRect(name, parent, {900, 500});
  auto* popup = rect->Object().AddComponent<Popup>();
  popup->confirmButton = DC::CreateButton("Confirm", &rect->Object().GetTransform(), {220, 90}, {120, -150}, "OK");
  popup->closeButton = DC::CreateButton("Close", &rect->Object().GetTransform(), {90, 90}, {400, 200}, "X");
  // Hidden until its screen shows it; the engine wakes it (and it subscribes its buttons) then.
  popup->SetIsVisible(false);
  rect->Object().SetActive(false);
  return popup;
}

engine::Transform* Canvas(const std::string& name) { return &DC::CreateCanvas(name)->GetTransform(); }

// ---- the controller and the flow

std::shared_ptr<engine::AnimatorController> Flow() {
  auto c = std::make_shared<engine::AnimatorController>("GnomblesFlow");
  for (const char* trigger : {"Forward", "Backward", "Game", "Home", "Map", "Album", "Scan", "Unlock", "Reset",
                              "Tutorial"})
    c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  auto state = [&](const std::string& name, std::shared_ptr<engine::StateMachineBehaviour> behaviour) -> auto& {
    auto& s = c->AddState(name);
    s.behaviours.push_back(std::move(behaviour));
    return s;
  };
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

  auto& home = state("Home", std::make_shared<State_Home>());
  on(home, "Map", "LoadMap");
  on(home, "Reset", "Reset");
  on(home, "Album", "LoadAlbum");
  on(home, "Scan", "LoadDailyScan");
  auto& reset = state("Reset", std::make_shared<State_Reset>());
  on(reset, "Home", "LoadHome");

  auto& map = state("Map", std::make_shared<State_Map>());
  on(map, "Home", "LoadHome");
  on(map, "Forward", "LoadSongs");
  on(map, "Unlock", "LoadUnlock");
  on(map, "Scan", "LoadScanner");
  auto& unlock = state("Unlock", std::make_shared<State_Unlock>());
  on(unlock, "Forward", "LoadSongs");

  auto& songs = state("SongSelection", std::make_shared<State_Game_SongSelection>());
  on(songs, "Forward", "LoadGame");
  on(songs, "Tutorial", "LoadTutorial");
  on(songs, "Home", "LoadHome");
  on(songs, "Map", "LoadMap");
  auto& tutorial = state("GameplayTutorial", std::make_shared<State_GameplayTutorial>());
  on(tutorial, "Forward", "LoadGame");
  on(tutorial, "Backward", "LoadSongs");
  auto& game = state("Gameplay", std::make_shared<State_Game_Gameplay>());
  on(game, "Forward", "LoadPerformance");
  on(game, "Game", "LoadGame");
  on(game, "Backward", "LoadSongs");
  auto& performance = state("Performance", std::make_shared<State_Game_Performance>());
  on(performance, "Forward", "LoadResults");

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

void BuildController(engine::SceneObject& root) {
  auto* controller = root.AddComponent<ApplicationController>();
  engine::Transform* canvas = &root.AddComponent<engine::Canvas>()->GetTransform();
  root.GetComponent<engine::Canvas>()->sortingOrder = 100;

  engine::Image* black = DC::CreateImage("BlackFader", canvas, {1920, 1080});
  black->color = engine::Color{0, 0, 0, 1};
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
  for (bool characters : {false, true}) {
    engine::RectTransform* look = DC::CreateRect(characters ? "Gnombles" : "Progress", &screen->Object().GetTransform(),
                                                 {1920, 1080});
    look->Object().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    auto* ui = look->Object().AddComponent<UIObject>();
    auto* bar = DC::CreateRect("Bar", &look->Object().GetTransform(), {800, 40}, {0, -400})
                    ->Object()
                    .AddComponent<engine::Slider>();
    (characters ? loading->gnomblesUI : loading->progressUI) = ui;
    (characters ? loading->loadingBarGnombles : loading->loadingBar) = bar;
    if (characters) {
      auto animation = std::make_shared<engine::AnimatorController>("GnomblesLoading");
      for (const char* trigger : {"Show", "Hide", "QuickShow"})
        animation->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
      auto& idle = animation->AddState("Idle");
      auto& intro = animation->AddState("Intro", 1.0f, false);
      idle.AddTransition("Intro").When(engine::AnimatorConditionMode::If, "Show");
      // The intro's end starts the load.
      engine::Ref<LoadingScreenUI> ref(loading);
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

ScoreVisualizer* Counter(engine::Transform* canvas) {
  engine::Text* text = DC::CreateText("Stars", canvas, "0", {200, 80});
  text->GetTransform().SetLocalPosition({800, 480, 0});
  auto* counter = text->Object().AddComponent<ScoreVisualizer>();
  counter->scoreText = text;
  return counter;
}

void BuildHome(engine::Scene&) {
  engine::Transform* canvas = Canvas("Home");
  auto* view = canvas->Object().AddComponent<View_Home>();
  view->scoreVisualizer = Counter(canvas);
  view->playButtonImage = Button(canvas, "Play", {0, 0}, [view] { view->SelectPlay(); })->GetComponent<engine::Image>();
  view->scanButtonImage = Button(canvas, "Scan", {-400, -300}, [view] { view->SelectScan(); })->GetComponent<engine::Image>();
  view->albumButtonImage = Button(canvas, "Album", {400, -300}, [view] { view->SelectAlbum(); })->GetComponent<engine::Image>();
  Button(canvas, "Close", {-850, 450}, [view] { view->SelectClose(); });
  Button(canvas, "Secret", {850, -480}, [view] { view->SelectDevTools(); })->GetComponent<engine::Image>()->color.a = 0;
  view->highlightPlayImage = DC::CreateImage("PlayHighlight", canvas, {260, 130});
  view->highlightPlayImage->raycastTarget = false;
  view->scanLock = DC::CreateImage("ScanLock", canvas, {220, 90}, {-400, -300});
  view->scanLock->Object().SetActive(false);
  view->popupPanel = DC::CreateRect("PopupPanel", canvas, {1920, 1080})->Object().AddComponent<UIObject>();
  view->popupPanel->Object().SetActive(false);
  view->volumePopup = MakePopup<UIPopup>(canvas, "VolumePopup");
  view->quitPopup = MakePopup<UIPopup>(canvas, "QuitPopup");
  view->scanErrorPopup = MakePopup<UIPopup>(canvas, "ScanErrorPopup");
  view->cameraErrorPopup = MakePopup<UIPopup>(canvas, "CameraErrorPopup");
  engine::RectTransform* stars = DC::CreateRect("StarPanel", canvas, {600, 400});
  auto* panel = stars->Object().AddComponent<StarPanel>();
  panel->scoreVisualizer = view->scoreVisualizer;
  panel->starButton = DC::CreateButton("Star", &stars->Object().GetTransform(), {160, 160}, {}, "*");
  panel->starText = DC::CreateText("Count", &stars->Object().GetTransform(), "0");
  panel->starTemplate = kStarTemplate;
  panel->autoRun = true;
  view->starPanel = panel;
  engine::RectTransform* dev = DC::CreateRect("DevTools", canvas, {800, 300}, {0, 300});
  Button(&dev->Object().GetTransform(), "Reset", {-250, 0}, [view] { view->SelectReset(); });
  Button(&dev->Object().GetTransform(), "Tutorial", {0, 0}, [view] { view->SelectTutorial(); });
  Button(&dev->Object().GetTransform(), "Unlock", {250, 0}, [view] { view->SelectUnlock(); });
  dev->Object().SetActive(false);
  view->devToolsPanel = &dev->Object();
}

void BuildMap(engine::Scene&) {
  engine::Transform* canvas = Canvas("Map");
  auto* view = canvas->Object().AddComponent<View_Map>();
  Button(canvas, "Home", {-850, 450}, [view] { view->SelectHome(); });
  const std::pair<const char*, void (View_Map::*)()> characters[] = {
      {"Tovrin", &View_Map::SelectTovrin}, {"Parsko", &View_Map::SelectParsko}, {"Zandel", &View_Map::SelectZandel},
      {"Orbisk", &View_Map::SelectOrbisk}, {"Wenlo", &View_Map::SelectWenlo},   {"Elgarod", &View_Map::SelectElgarod},
      {"Lumiva", &View_Map::SelectLumiva}, {"Ismira", &View_Map::SelectIsmira}};
  for (size_t i = 0; i < std::size(characters); ++i) {
    auto select = characters[i].second;
    engine::Button* button = Button(canvas, characters[i].first, {-700.0f + 200.0f * static_cast<float>(i), 0},
                                    [view, select] { (view->*select)(); });
    auto* lock = button->Object().AddComponent<LockableButton>();
    lock->type = Utils::FromGnombleToInstrument(static_cast<GnombleType>(i + 1));
    lock->lockGraphic = &DC::CreateImage("Lock", &button->GetTransform(), {60, 60}, {80, 30})->Object();
  }
  Button(canvas, "Scan", {-300, -350}, [view] { view->SelectScan(); });
  engine::RectTransform* unlock = DC::CreateRect("UnlockCanvas", canvas, {900, 500});
  Button(&unlock->Object().GetTransform(), "Stars", {0, 0}, [view] { view->SelectStar(); });
  Button(&unlock->Object().GetTransform(), "ClosePopup", {300, 180}, [view] { view->SelectClosePopup(); });
  unlock->Object().SetActive(false);
  view->unlockCanvas = &unlock->Object();
  view->popupPanel = DC::CreateRect("PopupPanel", canvas, {1920, 1080})->Object().AddComponent<UIObject>();
  view->popupPanel->Object().SetActive(false);
  view->cameraErrorPopup = MakePopup<UIPopup>(canvas, "CameraErrorPopup");
}

// The instruments of every character on their stands, for the screens that show the one in focus.
ReskinnableUnlockableInstrument* Instruments(bool unlockScene) {
  engine::SceneObject* root = engine::SceneObject::Create("Instruments");
  auto* reskin = root->AddComponent<ReskinnableUnlockableInstrument>();
  auto bounce = std::make_shared<engine::AnimatorController>("Bounce");
  bounce->AddParameter("Bounce", engine::AnimatorControllerParameterType::Trigger);
  bounce->AddState("Idle");
  for (int g = 1; g <= 8; ++g) {
    const InstrumentType type = Utils::FromGnombleToInstrument(static_cast<GnombleType>(g));
    engine::SceneObject* stand = engine::SceneObject::Create("Stand" + ToString(type), &root->GetTransform());
    stand->AddComponent<engine::Animator>(bounce);
    engine::SceneObject* object = engine::SceneObject::Create(ToString(type), &stand->GetTransform());
    object->AddComponent<engine::AudioSource>();
    object->AddComponent<engine::BoxCollider>();
    auto* instrument = object->AddComponent<GnomblesInstrument>();
    instrument->type = type;
    instrument->isUnlockScene = unlockScene;
    reskin->instruments.emplace_back(instrument);
    stand->SetActive(false);
  }
  return reskin;
}

void BuildUnlock(engine::Scene&) {
  engine::Transform* canvas = Canvas("Unlock");
  auto* view = canvas->Object().AddComponent<View_Unlock>();
  view->skipButton = Button(canvas, "Skip", {850, -450}, [] {});
  view->footerPopup = &DC::CreateRect("Footer", canvas, {1200, 120}, {0, -450})->Object();
  view->playInstrumentText = DC::CreateText("PlayText", &view->footerPopup->GetTransform(), "", {1200, 120});
  view->gnombleBanner = &DC::CreateRect("Banner", canvas, {1000, 200}, {0, 350})->Object();
  view->gnombleText = DC::CreateText("Name", &view->gnombleBanner->GetTransform(), "", {1000, 200});
  view->unlockWithScanRoot = &DC::CreateRect("WithScan", canvas, {10, 10})->Object();
  view->unlockWithStarsRoot = &DC::CreateRect("WithStars", canvas, {10, 10})->Object();
  view->unlockWithScanRoot->SetActive(false);
  view->unlockWithStarsRoot->SetActive(false);
  Button(canvas, "TapToContinue", {0, -300}, [view] { view->TapToContinue(); });
  Button(canvas, "AnimationEnd", {-850, -450}, [view] { view->UnlockAnimationEnd(); });
  view->unlockedInstrument = Instruments(true);
  engine::SceneObject* figures = engine::SceneObject::Create("Figures");
  auto* reskin = figures->AddComponent<ReskinnableUnlockableGnomble>();
  for (int g = 1; g <= 8; ++g) {
    auto* figure = engine::SceneObject::Create(ToString(static_cast<GnombleType>(g)), &figures->GetTransform())
                       ->AddComponent<UnlockableGnomble>();
    figure->instrument = Utils::FromGnombleToInstrument(static_cast<GnombleType>(g));
    figure->isLocked = true;
    figure->Object().SetActive(false);
    reskin->gnombles.emplace_back(figure);
  }
  view->unlockedGnomble = reskin;
}

void BuildSongSelection(engine::Scene&) {
  engine::Transform* canvas = Canvas("SongSelection");
  auto* view = canvas->Object().AddComponent<View_SongSelection>();
  Button(canvas, "Home", {-850, 450}, [view] { view->SelectHome(); });
  Button(canvas, "Map", {-600, 450}, [view] { view->SelectMap(); });
  engine::RectTransform* edu = DC::CreateRect("EducationalContent", canvas, {1000, 600});
  Button(&edu->Object().GetTransform(), "Continue", {0, -220}, [view] { view->SelectEducationalContent(); });
  view->educationalContent = &edu->Object();
  engine::RectTransform* list = DC::CreateRect("SongsList", canvas, {1000, 800});
  view->songsList = &list->Object();
  auto rating = std::make_shared<engine::AnimatorController>("SongButton");
  auto& idle = rating->AddState("Idle");
  for (const char* trigger : {"OneStar", "TwoStars", "ThreeStars", "Forward", "Backward"}) {
    rating->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    rating->AddState(trigger);
    idle.AddTransition(trigger).When(engine::AnimatorConditionMode::If, trigger);
  }
  for (int i = 0; i < 2; ++i) {
    const float y = 200.0f - 250.0f * static_cast<float>(i);
    engine::Button* song =
        Button(&list->Object().GetTransform(), "Song" + std::to_string(i + 1), {0, y}, [view, i] { view->SelectSong(i); });
    song->Object().AddComponent<engine::Animator>(rating);
    view->unlockedSongButtons.emplace_back(song);
    engine::Button* locked = Button(&list->Object().GetTransform(), "Locked" + std::to_string(i + 1), {0, y},
                                    [view] { view->SelectLockedSong(); });
    view->lockedSongs.emplace_back(&locked->Object());
  }
  view->lockedSongPanel = &MakePopup<UIPopup>(canvas, "LockedSongPopup")->Object();
  view->lockedSongPanel->GetComponent<UIPopup>()->onConfirmButtonPressed.Connect(
      [view] { view->SelectLockedPopupConfirm(); });
  view->instrumentFX = engine::SceneObject::Create("InstrumentFX");
  view->unlockedInstrument = Instruments(false);
  for (const engine::Ref<GnomblesInstrument>& instrument : view->unlockedInstrument->instruments) {
    view->instrumentColliders.emplace_back(instrument->GetComponent<engine::BoxCollider>());
    view->instrumentsAudioSources.emplace_back(instrument->GetComponent<engine::AudioSource>());
  }
}

// The lane: four keys, the hit zones along it, the note templates' lane heights.
template <class View>
View* BuildLaneView(const char* name) {
  engine::Transform* canvas = Canvas(name);
  auto* view = canvas->Object().AddComponent<View>();
  engine::SceneObject* laneObject = engine::SceneObject::Create("Lane");
  auto* controller = laneObject->AddComponent<GameController>();
  auto* lane = laneObject->AddComponent<GameSongPlayer>();
  lane->notesRoot = engine::SceneObject::Create("Notes");
  lane->purpleNote = NoteTemplate(NoteType::Purple);
  lane->turquoiseNote = NoteTemplate(NoteType::Turquoise);
  lane->yellowNote = NoteTemplate(NoteType::Yellow);
  lane->pinkNote = NoteTemplate(NoteType::Pink);
  lane->purpleY = 1.5f, lane->turquoiseY = 0.5f, lane->yellowY = -0.5f, lane->pinkY = -1.5f;
  lane->startPoint = 1.0f;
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
  for (auto [type, x] : zones) {
    engine::SceneObject* zone = engine::SceneObject::Create("Zone" + std::to_string(static_cast<int>(type)));
    zone->GetTransform().SetPosition({x, 0, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {type == InteractionAreaType::Perfect ? 0.2f : 0.5f, 4, 1};
    auto* area = zone->AddComponent<InteractiveArea>();
    area->areaType = type;
    area->gameController = controller;
  }
  float y = 1.5f;
  for (NoteType colour : kColours) {
    engine::SceneObject* key = engine::SceneObject::Create("Key" + ToString(colour));
    key->GetTransform().SetPosition({-2.886f, y, 0});
    key->AddComponent<engine::BoxCollider>();
    auto* button = key->AddComponent<GameButton>();
    button->gameController = controller;
    button->type = colour;
    y -= 1.0f;
  }
  view->gameController = controller;
  view->songPlayer = lane;
  view->scoreVisualizer = Counter(canvas);
  controller->scoreVisualizer = view->scoreVisualizer;
  lane->score = view->scoreVisualizer->template GetComponent<engine::RectTransform>();
  view->backButton = &Button(canvas, "Back", {-850, 450}, [view] { view->SelectBack(); })->Object();
  view->pauseButton = &Button(canvas, "Pause", {850, 450}, [view] { view->SelectPause(); })->Object();
  engine::RectTransform* pause = DC::CreateRect("PausePanel", canvas, {900, 500});
  view->pausePanel = pause->Object().AddComponent<UIObject>();
  view->resumeButton = DC::CreateButton("Resume", &pause->Object().GetTransform(), {220, 90}, {}, "Resume");
  pause->Object().SetActive(false);
  view->songCompletedPanel = &DC::CreateRect("SongCompleted", canvas, {900, 300})->Object();
  view->songCompletedPanel->SetActive(false);
  view->gameOverPanel = DC::CreateRect("GameOverPanel", canvas, {1920, 1080})->Object().template AddComponent<UIObject>();
  view->gameOverPanel->Object().SetActive(false);
  view->gameOverPopup = MakePopup<UIPopup>(canvas, "GameOverPopup");
  view->unlockedInstrument = Instruments(false);
  return view;
}

void BuildGame(engine::Scene&) { BuildLaneView<View_Game>("Game"); }

void BuildGameTutorial(engine::Scene&) {
  auto* view = BuildLaneView<View_GameTutorial>("GameTutorial");
  engine::Transform* canvas = &view->GetTransform();
  view->skipButton = DC::CreateButton("Skip", canvas, {220, 90}, {850, -450}, "Skip");
  view->tutorialStartPanel = &DC::CreateRect("TutorialStart", canvas, {900, 300})->Object();
  view->tutorialCompletedPanel = &DC::CreateRect("TutorialCompleted", canvas, {900, 300})->Object();
  view->tutorialCompletedPanel->SetActive(false);
  GameSongPlayer& lane = *view->songPlayer;
  view->metronome = lane.metronome = engine::SceneObject::Create("Metronome")->AddComponent<engine::AudioSource>();
  auto arrow = std::make_shared<engine::AnimatorController>("Arrow");
  arrow->AddParameter("Show", engine::AnimatorControllerParameterType::Trigger);
  arrow->AddParameter("Hide", engine::AnimatorControllerParameterType::Trigger);
  auto& hidden = arrow->AddState("Hidden");
  auto& shown = arrow->AddState("Shown");
  hidden.AddTransition("Shown").When(engine::AnimatorConditionMode::If, "Show");
  shown.AddTransition("Hidden").When(engine::AnimatorConditionMode::If, "Hide");
  // The keys in tutorial step order: pink, yellow, turquoise, purple.
  for (const char* colour : {"Pink", "Yellow", "Turquoise", "Purple"}) {
    lane.arrowsAC.emplace_back(engine::SceneObject::Create(std::string("Arrow") + colour)->AddComponent<engine::Animator>(arrow));
    lane.buttonsAudioSource.emplace_back(engine::SceneObject::Create(std::string("KeySound") + colour)->AddComponent<engine::AudioSource>());
  }
}

void BuildPerformance(engine::Scene&) {
  engine::Transform* canvas = Canvas("Performance");
  auto* view = canvas->Object().AddComponent<View_Performance>();
  Button(canvas, "Skip", {850, -450}, [view] { view->SelectSkip(); });
  view->baseSpeaker = engine::SceneObject::Create("Base")->AddComponent<engine::AudioSource>();
  view->melodySpeaker = engine::SceneObject::Create("Melody")->AddComponent<engine::AudioSource>();
  engine::SceneObject* stages = engine::SceneObject::Create("Stages");
  auto* stage = stages->AddComponent<ReskinnableStage>();
  engine::SceneObject* figures = engine::SceneObject::Create("Figures");
  auto* gnombles = figures->AddComponent<ReskinnableUnlockableGnomble>();
  for (int g = 1; g <= 8; ++g) {
    const InstrumentType type = Utils::FromGnombleToInstrument(static_cast<GnombleType>(g));
    auto* s = engine::SceneObject::Create("Stage" + ToString(type), &stages->GetTransform())->AddComponent<GnombleStage>();
    s->type = type;
    s->Object().SetActive(false);
    stage->stages.emplace_back(s);
    auto* figure = engine::SceneObject::Create("Figure" + ToString(type), &figures->GetTransform())
                       ->AddComponent<UnlockableGnomble>();
    figure->instrument = type;
    figure->Object().SetActive(false);
    gnombles->gnombles.emplace_back(figure);
  }
  view->unlockedStage = stage;
  view->unlockedGnomble = gnombles;
}

}  // namespace

void RegisterMusicGameScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  // The flow leads to the album, results and scan screens too.
  RegisterMusicCardScenes(scenes, templates);
  templates.Register(ControllerTemplate, BuildController);
  templates.Register(kStarTemplate, [](engine::SceneObject& root) { DC::CreateImage("Star", &root.GetTransform(), {80, 80}); });
  for (NoteType colour : kColours)
    templates.Register(NoteTemplate(colour), [colour](engine::SceneObject& root) {
      auto* note = root.AddComponent<GameNote>();
      note->noteType = colour;
      note->noteGraphics = engine::SceneObject::Create("Graphics", &root.GetTransform());
      auto* box = root.AddComponent<engine::BoxCollider>();
      box->size = {0.2f, 0.8f, 0.8f};
      note->collider = box;
      root.AddComponent<engine::Rigidbody>()->isKinematic = true;
    });
  scenes.Register(EntrySceneName, [](engine::Scene&) {
    engine::SceneObject::Create("ApplicationInitializer")->AddComponent<ApplicationInitializer>()
        ->applicationControllerTemplate = ControllerTemplate;
  });
  scenes.Register(HomeScene, BuildHome);
  scenes.Register(MapScene, BuildMap);
  scenes.Register(UnlockScene, BuildUnlock);
  scenes.Register(SongSelectionScene, BuildSongSelection);
  scenes.Register(GameScene, BuildGame);
  scenes.Register(GameTutorialScene, BuildGameTutorial);
  scenes.Register(PerformanceScene, BuildPerformance);
}

}  // namespace Tessant::Gnombles

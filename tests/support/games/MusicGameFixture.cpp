/*
 * Builds a small music game in code and drives it on the substitute host. SetUp routes the host's
 * calls into the fixture's own records and registers the templates and the start scene, but starts
 * nothing. StartModule then loads that scene, whose initializer is given the controller template,
 * and keeps pointers to the parts of the controller it finds. AddFlow and MakeSaveUnreadable work
 * through the pointer StartModule sets, so they come after it. MakeLane puts together a playable
 * lane whose notes come from the templates registered in SetUp.
 */
#include "tests/support/games/MusicGameFixture.h"

#include <filesystem>
#include <memory>

#include "devtools/VTInterfaceTester.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/ApplicationController.h"
#include "engine/space/Collider.h"
#include "engine/space/Rigidbody.h"
#include "musicgame/flow/LoadingScreenUI.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameNote.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/save/SaveLoadManager.h"
#include "studiokit/ui/UIObject.h"

namespace vta::test {

using namespace Tessant;

namespace {

engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
  return engine::SceneObject::Create(name, &parent.GetTransform());
}

}  // namespace

// The base engine has to be up first, since the templates and the scene are registered with it.
// The host handlers installed here capture the fixture itself, so they hold good only while it
// lives.
void MusicGameFixture::SetUp() {
  EngineFixture::SetUp();
  VTInterfaceTester::Initialize();
  VTInterfaceTester::SaveFolder = std::string("Gnombles");
  auto& host = VTExternal::VTExternalInterface::Instance();
  // An event without a value ends in "-", so it stays distinct from one that sends 0:
  // "start|level|-" against "start|level|0".
  host.TrackAnalyticsEvent = [this](const std::string&, const std::string& action, const std::string& label,
                                    std::optional<int> value) {
    events.push_back(action + "|" + label + "|" + (value ? std::to_string(*value) : "-"));
  };
  // The map is searched at the time of the call, so a resource added after SetUp is still served.
  // A name that is not there gives an empty HostObject and no failure.
  host.LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
    auto found = resources.find(name);
    return found == resources.end() ? VTExternal::HostObject{} : found->second;
  };
  // The tester is told first and the change is noted after it. The amount is written as it came,
  // with the sign added in front: 5 stars for "win" read "+5 win".
  host.AddStars = [this](int amount, const std::string& reason) {
    VTInterfaceTester::AddStars(amount, reason);
    wallet.push_back("+" + std::to_string(amount) + " " + reason);
  };
  host.UseStars = [this](int amount, const std::string& reason) {
    VTInterfaceTester::UseStars(amount, reason);
    wallet.push_back("-" + std::to_string(amount) + " " + reason);
  };

  // Runs on the root of each new instance of the template. Parts are built from the root down, and
  // each is handed to the component that refers to it, as a saved prefab would have its references
  // filled in.
  Eng().Templates().Register(kControllerTemplate, [](engine::SceneObject& root) {
    auto* controller = root.AddComponent<Gnombles::ApplicationController>();

    engine::SceneObject* screen = Child(root, "LoadingScreen");
    auto* ui = screen->AddComponent<Gnombles::LoadingScreenUI>();
    screen->AddComponent<engine::CanvasGroup>();
    engine::SceneObject* overlay = Child(*screen, "BlackOverlay");
    ui->blackOverlay = overlay->AddComponent<engine::Image>();
    // The overlay starts switched off, so it covers nothing until something activates it.
    overlay->SetActive(false);
    engine::SceneObject* progress = Child(*screen, "Progress");
    progress->AddComponent<engine::CanvasGroup>();
    ui->progressUI = progress->AddComponent<StudioKit::Music::UIObject>();
    ui->loadingBar = Child(*progress, "Bar")->AddComponent<engine::Slider>();
    engine::SceneObject* characters = Child(*screen, "Gnombles");
    characters->AddComponent<engine::CanvasGroup>();
    ui->gnomblesUI = characters->AddComponent<StudioKit::Music::UIObject>();
    ui->loadingBarGnombles = Child(*characters, "Bar")->AddComponent<engine::Slider>();
    auto animation = std::make_shared<engine::AnimatorController>();
    // The triggers are declared so that they can be set by name. With the single state "Idle" and
    // no transitions, setting one leads nowhere and the animator stays where it is.
    for (const char* trigger : {"Show", "Hide", "QuickShow"})
      animation->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
    animation->AddState("Idle");
    ui->gnomblesAnimator = Child(*characters, "Animation")->AddComponent<engine::Animator>(animation);
    controller->loadingScreen = ui;

    engine::SceneObject* black = Child(root, "BlackFader");
    auto* blackImage = black->AddComponent<engine::Image>();
    auto* blackFade = black->AddComponent<StudioKit::ImageFader>();
    blackFade->m_TargetComponent = blackImage;
    controller->blackFader = blackFade;

    engine::SceneObject* music = Child(root, "Music");
    auto* source = music->AddComponent<engine::AudioSource>();
    // 44100 samples on one channel at 44100 Hz make one second of sound, which the loop repeats
    // for as long as the source plays.
    source->clip = engine::AudioClip::Create("Theme", 44100, 1, 44100);
    source->loop = true;
    auto* musicFade = music->AddComponent<StudioKit::AudioFader>();
    musicFade->m_TargetComponent = source;
    controller->musicFader = musicFade;
  });
  // The template names are put together here, "Gnombles/Note" and "Purple" giving
  // "Gnombles/NotePurple". MakeLane spells the same four names out, so a change to one place needs
  // the other.
  for (auto [name, type] : {std::pair{"Purple", NoteType::Purple}, {"Turquoise", NoteType::Turquoise},
                            {"Yellow", NoteType::Yellow}, {"Pink", NoteType::Pink}}) {
    // A lambda could not capture a structured binding before C++20, so the colour is copied to a
    // plain variable first. Each template keeps its own copy.
    const NoteType colour = type;
    Eng().Templates().Register(std::string("Gnombles/Note") + name, [colour](engine::SceneObject& root) {
      auto* note = root.AddComponent<Gnombles::GameNote>();
      note->noteType = colour;
      note->noteGraphics = engine::SceneObject::Create("Graphics", &root.GetTransform());
      note->collider = root.AddComponent<engine::BoxCollider>();
      // A kinematic body is not moved by forces or gravity, so a note stays where the game's code
      // puts it.
      root.AddComponent<engine::Rigidbody>()->isKinematic = true;
    });
  }
  Eng().Scenes().Register(kStartScene, [](engine::Scene&) {
    engine::SceneObject::Create("Initializer")->AddComponent<Gnombles::ApplicationInitializer>()
        ->applicationControllerTemplate = kControllerTemplate;
  });
}

// Loads the start scene, gives it two frames, then fetches the controller and its parts. The plain
// pointers kept here stand for this controller's objects and have to be fetched again if another
// one takes its place. The wallet record is not cleared, unlike the events.
Gnombles::ApplicationController& MusicGameFixture::StartModule() {
  Eng().SceneLoader().LoadScene(kStartScene);
  TickFrames(2);
  app = Gnombles::ApplicationController::Instance();
  // A throw and not an ASSERT, because gtest's fatal assertions work only in functions that return
  // void, and this one has to return a reference.
  if (!app) throw std::runtime_error("the music game did not start");
  loading = app->GetLoadingScreen();
  blackFader = app->blackFader.Get();
  musicFader = app->musicFader.Get();
  progressUI = loading->progressUI.Get();
  gnomblesUI = loading->gnomblesUI.Get();
  loadingBar = loading->loadingBar.Get();
  loadingBarGnombles = loading->loadingBarGnombles.Get();
  blackOverlay = loading->blackOverlay.Get();
  gnomblesAnimator = loading->gnomblesAnimator.Get();
  // The module switches the log off when it starts; the tests read it.
  engine::Log::SetEnabled(true);
  events.clear();
  return *app;
}

// The animator lands on the controller's own object, so `app` must already be set by StartModule.
engine::Animator* MusicGameFixture::AddFlow(std::shared_ptr<engine::AnimatorController> controller) {
  return app->Object().AddComponent<engine::Animator>(std::move(controller));
}

// The judge and the player share one object, while the counter, the notes' root and the speakers
// are separate objects under the same parent. With a null parent they are created without one.
MusicGameFixture::Lane MusicGameFixture::MakeLane(engine::Transform* parent) {
  Lane lane;
  engine::SceneObject* object = engine::SceneObject::Create("Lane", parent);
  lane.score = engine::SceneObject::Create("Counter", parent)->AddComponent<Gnombles::ScoreVisualizer>();
  lane.controller = object->AddComponent<Gnombles::GameController>();
  lane.player = object->AddComponent<Gnombles::GameSongPlayer>();
  lane.controller->Awake();  // again, now that the lane is there
  lane.controller->scoreVisualizer = lane.score;
  Gnombles::GameSongPlayer& player = *lane.player;
  player.notesRoot = engine::SceneObject::Create("Notes", parent);
  player.purpleNote = "Gnombles/NotePurple";
  player.turquoiseNote = "Gnombles/NoteTurquoise";
  player.yellowNote = "Gnombles/NoteYellow";
  player.pinkNote = "Gnombles/NotePink";
  // Goes through the addresses of the lane's three speaker fields, so that each gets its own
  // object and source in one loop.
  for (engine::AudioSource** source : {&lane.back, &lane.melody, &lane.wrong})
    *source = engine::SceneObject::Create("Speaker", parent)->AddComponent<engine::AudioSource>();
  // The back track and the melody have 441000 samples at 44100 Hz, which is ten seconds. The
  // wrong-note sound has 4410, a tenth of a second.
  lane.back->clip = engine::AudioClip::Create("Back", 44100 * 10, 1, 44100);
  lane.melody->clip = engine::AudioClip::Create("Melody", 44100 * 10, 1, 44100);
  lane.wrong->clip = engine::AudioClip::Create("Wrong", 4410, 1, 44100);
  // The player and the judge are given the same two sources, so what one does to a speaker the
  // other hears and sees. The third speaker goes to the judge alone.
  player.backAudioSource = lane.back;
  player.melodyAudioSource = lane.melody;
  lane.controller->backSpeaker = lane.back;
  lane.controller->melodySpeaker = lane.melody;
  lane.controller->outOfToneSpeaker = lane.wrong;
  return lane;
}

// The first save proves that the path can be written before it is spoilt. EXPECT records a failure
// and lets the function go on, so the path is returned either way.
std::string MusicGameFixture::MakeSaveUnreadable() {
  EXPECT_TRUE(app->Save());
  const std::string save = app->GetSaveLoadManager()->ComputeFilePath(
      Tessant::Gnombles::ApplicationController::SaveFileName,
      VTExternal::VTExternalInterface::Instance().GetAppContext().ContentSavePath);
  std::filesystem::remove(save);
  // Makes the save path a folder that has something in it. Reading it as a file fails, and neither
  // a plain remove nor a rename over it can clear it away, as they could with an empty folder on
  // some systems.
  std::filesystem::create_directories(save + "/unreadable");
  app->Load();
  EXPECT_FALSE(app->SaveWasRead());
  return save;
}

int MusicGameFixture::Stars() const { return VTInterfaceTester::GetStars(); }
// Sets the tester's count directly and so leaves no entry in `wallet`.
void MusicGameFixture::SetStars(int stars) { VTInterfaceTester::StarCount = stars; }

}  // namespace vta::test

#include "app/AppRegistration.h"

#include "appbase/components/MovieControls.h"
#include "camservice/CamServiceScene.h"
#include "engine/device/playback/FullScreenMovie.h"
#include "content/manager/ContentTemplates.h"
#include "devtools/VTInterfaceTester.h"
#include "devtools/console/DiagnosticHub.h"
#include "framework/Toolkit/RoutineRunner.h"
#include "geoquiz/PlanetScene.h"
#include "musicgame/scenes/MusicScenes.h"
#include "painting/PaintingScenes.h"
#include "playroom/PlayRoomScene.h"
#include "safari/scenes/SafariScenes.h"
#include "services/ServicesScenes.h"
#include "services/ServicesTemplates.h"
#include "services/parental/ParentGate.h"
#include "studiokit/app/HostHooks.h"
#include "shapedrawing/animated/AnimatedDrawingsScene.h"
#include "shapedrawing/physics/PhysicsDrawingsScene.h"
#include "shell/BootstrapScene.h"
#include "shell/Bootstraper.h"
#include "shell/ShellScenes.h"
#include "shell/ShellTemplates.h"
#include "storygames/StoryGamesRegistration.h"
#include "surpriseland/SurpriselandScene.h"
#include "video/VideoScene.h"

namespace vta {

void RegisterAll(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  RegisterToolkitTemplates(templates);
  RegisterShellTemplates(templates);
  RegisterShellScenes(scenes);
  RegisterServicesTemplates(templates);
  RegisterServicesScenes(scenes);
  RegisterContentTemplates(templates);
  RegisterContentScenes(scenes);
  RegisterPlayRoomScenes(scenes, templates);
  RegisterSurpriseLandScenes(scenes, templates);
  RegisterCamServiceScenes(scenes, templates);
  RegisterVideoScenes(scenes, templates);
  Planet::RegisterGeoQuizScenes(scenes);
  VTPaintEngine::RegisterPaintingScenes(scenes, templates);
  VTPhysicsDrawings::RegisterShapeDrawingScenes(scenes, templates);
  VTAnimatedDrawings::RegisterAnimatedDrawingsScenes(scenes, templates);
  RegisterStoryGames(scenes, templates);
  Tessant::PellowMiniSafari::RegisterSafariScenes(scenes, templates);
  Pallomir::Diagnostics::RegisterDiagnosticsTemplates(templates);
  Tessant::Gnombles::RegisterMusicGameScenes(scenes, templates);
  // A room, quiz, painting or studio game opened without the app finds the substitute host.
  VTInterfaceTester::InstallForPlayRoom();
  VTInterfaceTester::InstallForPainting();
  VTInterfaceTester::InstallForPlanet();
  VTInterfaceTester::InstallForPhysicsDrawings();
  VTInterfaceTester::InstallForStudioGames();
  // The studio games' adult-only panels ask the app's parent gate.
  Tessant::StudioKit::ParentGate = [](std::function<void()> onPassed) {
    if (ParentGate* gate = ParentGate::Instance()) gate->ShowGate(std::move(onPassed));
  };
  // The platform's movie player in the app's look and the child's language.
  engine::FullScreenMovie::SetControlsLook(DressMovieControls);
  // Switched off before the first scene loads.
  Bootstraper::DisableEngineAnalytics();
  // The first scene. Start-up fills it as the shell grows.
  // With the developer tools on, the diagnostics console comes with it and stays for the run (a
  // three-finger swipe opens it).
  scenes.Register("BootstrapScene", [](engine::Scene& scene) {
    BuildBootstrapScene(scene);
    Pallomir::Diagnostics::AddDiagnosticHub();
  });
}

}  // namespace vta

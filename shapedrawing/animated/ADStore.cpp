/*
 * Passes the activity's actions on to the store's observers as events, touching the sheet holder,
 * the analytics and the music volume on the way. The volume the music starts with is kept at
 * start-up, lowered for a completed drawing and restored once a drawing has loaded.
 */
#include "shapedrawing/animated/ADStore.h"

#include "engine/audio/AudioSource.h"
#include "shapedrawing/animated/ADEngine.h"
#include "shapedrawing/animated/ADSheets.h"
#include "shapedrawing/physics/PDHost.h"

namespace VTAnimatedDrawings {

void ADStore::Initialize() {
  AppContextData = VTPhysicsDrawings::ReadHostContext(StandAloneSaveFolder);
  ChildID = std::to_string(AppContextData.ChildID);
}

void ADStore::Start() { StartCoroutine(StartUp()); }

engine::Routine ADStore::StartUp() {
  // Read before the wait; read after it, a drawing completed meanwhile would leave the lowered
  // volume as the one to restore.
  if (auto* music = _BackgroundMusic.Get()) _OriginalVolume = music->Volume();
  co_yield engine::WaitForSeconds{BackgroundAnimDelay};
  EmitChanges(std::make_shared<ADBackgroundAnimFinished>());
}

void ADStore::SetMusicVolume(float volume) {
  if (auto* music = _BackgroundMusic.Get()) music->SetVolume(volume);
}

void ADStore::OnDispatch(Flux::ActionPtr action) {
  // The cast gives null for an action that is not also an event.
  auto asEvent = [&] { return std::dynamic_pointer_cast<Flux::IFluxEvent>(action); };
  if (Flux::Is<ADPlayAudioShot>(action) || Flux::Is<ADStopAudioShot>(action)) {
    EmitChanges(asEvent());
  } else if (Flux::Is<ADReset>(action)) {
    // The holder's Reset is called before the observers hear of the reset.
    if (ADSheetHolder* holder = SheetHolder()) holder->Reset();
    EmitChanges(asEvent());
  } else if (Flux::Is<ADChangeDrawing>(action)) {
    EmitChanges(asEvent());
  } else if (auto complete = Flux::As<ADDrawingComplete>(action)) {
    VTPhysicsDrawings::TrackAnalyticsEvent(AnalyticsCategory, "Drawing Completed", complete->DrawingName);
    SetMusicVolume(CompletedMusicVolume);
    EmitChanges(asEvent());
  } else if (Flux::Is<ADDrawingLoaded>(action)) {
    SetMusicVolume(_OriginalVolume);
    EmitChanges(asEvent());
  }
}

void ADStore::AddCustomShape(std::shared_ptr<ADCustomShapeDefinition> definition) {
  if (ADShapeEvaluator* evaluator = _ShapeEvaluator.Get()) evaluator->AddCustomShape(std::move(definition));
}

}  // namespace VTAnimatedDrawings

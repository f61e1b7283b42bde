#pragma once
// The one store of the animated drawings: it reads the host context when the scene opens, passes the
// activity's actions on to its observers, resets the current sheet, reports completed drawings and lowers
// the music while a finished drawing plays. It saves nothing.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "shapedrawing/animated/ADActions.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace VTAnimatedDrawings {

class ADDrawingManager;
class ADSheetHolder;
class ADPrintCamera;
class ADShapeEvaluator;
class ADCustomShapeDefinition;

class ADStore : public Flux::FluxBaseComponentStore<ADStore> {
 public:
  static constexpr const char* AnalyticsCategory = "Animated Drawings";
  static constexpr const char* StandAloneSaveFolder = "AnimatedDrawings";
  // The music's volume while a finished drawing plays.
  static constexpr float CompletedMusicVolume = 0.025f;
  static constexpr float BackgroundAnimDelay = 2.0f;

  int FluxStoreID() const override { return static_cast<int>(StoreType::ADStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return ADDispatcher::Instance(); }
  void Initialize() override;
  void Start() override;
  void OnDispatch(Flux::ActionPtr action) override;

  engine::Ref<ADShapeEvaluator> _ShapeEvaluator;
  engine::Ref<ADDrawingManager> _DrawingManager;
  engine::Ref<ADSheetHolder> _SheetHolder;
  engine::Ref<ADPrintCamera> _PrintCamera;
  std::string _ExplosionTemplate;
  std::string _UnlitShader = "Unlit/Color";
  std::string _PreMultiplyShader = "Sprites/Default";
  engine::Ref<engine::AudioSource> _BackgroundMusic;
  bool _UseStepEvaluation = false;

  VTExternal::VTAppContextData AppContextData;
  std::string ChildID;

  ADDrawingManager* DrawingManager() const { return _DrawingManager.Get(); }
  ADSheetHolder* SheetHolder() const { return _SheetHolder.Get(); }
  ADPrintCamera* PrintCamera() const { return _PrintCamera.Get(); }
  const std::string& ExplosionTemplate() const { return _ExplosionTemplate; }
  const std::string& UnlitShader() const { return _UnlitShader; }
  const std::string& PreMultiplyShader() const { return _PreMultiplyShader; }
  bool UseStepEvaluation() const { return _UseStepEvaluation; }
  float OriginalVolume() const { return _OriginalVolume; }

  void AddCustomShape(std::shared_ptr<ADCustomShapeDefinition> definition);

 private:
  engine::Routine StartUp();
  void SetMusicVolume(float volume);
  float _OriginalVolume = 1.0f;
};

// An observer of the store: registers at start and unregisters once when destroyed, while the store exists.
using ADStoreObserver = Flux::FluxStoreRenderer<ADStore>;

}  // namespace VTAnimatedDrawings

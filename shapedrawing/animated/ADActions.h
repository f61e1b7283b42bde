#pragma once
// The animated drawings' dispatcher, store ids and actions. Every action doubles as the event the store
// passes on to its observers.

#include <memory>
#include <string>

#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace VTAnimatedDrawings {

class ADDispatcher : public Flux::FluxDispatcher<ADDispatcher> {};

enum class StoreType { ADStore = 0 };

enum class ADAudioType { Draw = 0, Transformation = 1, Explosion = 2 };

struct ADAction : Flux::IFluxAction, Flux::IFluxEvent {};

struct ADPlayAudioShot : ADAction {
  ADAudioType Type = ADAudioType::Draw;
  bool Loop = false;
  ADPlayAudioShot(ADAudioType type = ADAudioType::Draw, bool loop = false) : Type(type), Loop(loop) {}
};
struct ADStopAudioShot : ADAction {
  ADAudioType Type = ADAudioType::Draw;
  explicit ADStopAudioShot(ADAudioType type = ADAudioType::Draw) : Type(type) {}
};
// The current sheet's drawing goes.
struct ADReset : ADAction {};
// The page arrows turn to another sheet.
struct ADChangeDrawing : ADAction {};
struct ADDrawingComplete : ADAction {
  std::string DrawingName;
  explicit ADDrawingComplete(std::string name = {}) : DrawingName(std::move(name)) {}
};
// A sheet was loaded; Template is the picture of its finished drawing.
struct ADDrawingLoaded : ADAction {
  std::shared_ptr<engine::Sprite> Template;
  explicit ADDrawingLoaded(std::shared_ptr<engine::Sprite> sprite = nullptr) : Template(std::move(sprite)) {}
};
// Emitted by the store itself two seconds after it starts.
struct ADBackgroundAnimFinished : ADAction {};

template <class A, class... Args>
void Dispatch(Args&&... args) {
  ADDispatcher::Instance().Dispatch(std::make_shared<A>(std::forward<Args>(args)...));
}

}  // namespace VTAnimatedDrawings

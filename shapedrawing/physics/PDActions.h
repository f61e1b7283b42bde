#pragma once
// The physics drawings' dispatcher, store ids and actions. Every action doubles as the event the store
// passes on to its observers.

#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"

namespace VTPhysicsDrawings {

class PDDispatcher : public Flux::FluxDispatcher<PDDispatcher> {};

// Store ids of the activity.
enum class StoreType { PDStore = 0 };

enum class PDAudioType { Draw = 0, Transformation = 1, Explosion = 2 };

struct PDAction : Flux::IFluxAction, Flux::IFluxEvent {};

// The intro animation is far enough along for drawing to start.
struct PDBackgroundAnimFinished : PDAction {};
struct PDPlayAudioShot : PDAction {
  PDAudioType Type = PDAudioType::Draw;
  bool Loop = false;
  PDPlayAudioShot(PDAudioType type = PDAudioType::Draw, bool loop = false) : Type(type), Loop(loop) {}
};
struct PDStopAudioShot : PDAction {
  PDAudioType Type = PDAudioType::Draw;
  explicit PDStopAudioShot(PDAudioType type = PDAudioType::Draw) : Type(type) {}
};
// Every drawing goes.
struct PDReset : PDAction {};
// A stroke was finished (also when it was too short to keep).
struct PDShapeCreated : PDAction {};

}  // namespace VTPhysicsDrawings

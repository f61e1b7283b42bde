#pragma once
// Hangs the child's last saved free and photo paintings on the room's picture slots at every catalog load.

#include <vector>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "playroom/PlayRoomDrawingRenderer.h"

namespace vta {

class PlayRoomStore;

class PlayRoomDrawingsLoader : public Flux::FluxStoreRenderer<PlayRoomStore> {
 public:
  // The picture slots, in order; set in the scene.
  std::vector<engine::Ref<PlayRoomDrawingRenderer>> m_FreeDrawings;
  std::vector<engine::Ref<PlayRoomDrawingRenderer>> m_PhotoDrawings;

  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta

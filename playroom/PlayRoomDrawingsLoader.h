#pragma once
// Hangs the child's last saved free and photo paintings on the room's picture slots at every catalog load.

#include <vector>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "playroom/PlayRoomDrawingRenderer.h"

namespace vta {

class PlayRoomDrawingsLoader : public Flux::FluxBaseRenderer {
 public:
  // The picture slots, in order; set in the scene.
  std::vector<engine::Ref<PlayRoomDrawingRenderer>> m_FreeDrawings;
  std::vector<engine::Ref<PlayRoomDrawingRenderer>> m_PhotoDrawings;

  void Start() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  bool m_Unregistered = false;
  bool m_registered = false;
};

}  // namespace vta

#include "playroom/PlayRoomDrawingsLoader.h"

#include "playroom/PlayRoomActions.h"
#include "playroom/PlayRoomStore.h"

namespace vta {

namespace {

// Slot i is hidden, then filled from entry i; the pass ends at the first slot without an entry.
void Hang(const std::vector<engine::Ref<PlayRoomDrawingRenderer>>& slots, const std::vector<std::string>& drawings,
          PlayRoomObjectType type) {
  for (size_t i = 0; i < slots.size(); ++i) {
    PlayRoomDrawingRenderer* slot = slots[i].Get();
    if (!slot) continue;
    slot->Object().SetActive(false);
    if (i >= drawings.size()) break;
    slot->Load(type, drawings[i]);
  }
}

}  // namespace

void PlayRoomDrawingsLoader::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<PlayRoomCatalogLoaded>(refreshEvent)) return;
  PlayRoomStore* store = PlayRoomStore::Instance();
  Hang(m_FreeDrawings, store->FreeDrawings().Drawings, PlayRoomObjectType::FreeDraw);
  Hang(m_PhotoDrawings, store->PhotoDrawings().Drawings, PlayRoomObjectType::CameraDraw);
}

}  // namespace vta

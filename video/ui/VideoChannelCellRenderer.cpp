/*
 * Fills a channel's cell and loads its picture in two steps: SetData only marks the picture as
 * wanted, and Update starts the load once the cell wins the slot shared by the channel cells, so a
 * full grid does not start its downloads all at once.
 */
#include "video/ui/VideoChannelCellRenderer.h"

#include "content/cache/ImageHelper.h"
#include "content/manager/VTContentCatalog.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/App/VTDispatcher.h"
#include "video/model/VideoActions.h"
#include "video/ui/VideoCellPicture.h"

namespace vta {
namespace {

int64_t s_slotFrame = -1;

}  // namespace

void VideoChannelCellRenderer::SetData(std::shared_ptr<CatalogContainer> channel) {
  Item = std::move(channel);
  if (!Item) return;
  if (NewStamp) NewStamp->SetActive(Item->IsNew());
  WaitingToLoadImage = !Item->ImageURL().empty();
}

void VideoChannelCellRenderer::SetSize(float size) {
  if (!m_Element) return;
  m_Element->minWidth = size;
  m_Element->minHeight = size;
}

void VideoChannelCellRenderer::SetSelected(bool selected) {
  SetSize(selected ? SIZE_SELECTED : SIZE);
  auto open = std::make_shared<OpenSelectedVideoChannelAction>();
  open->SelectedItem = Item;
  open->DataIndex = Index;
  VTDispatcher::Instance().Dispatch(open);
  if (selected && NewStamp) NewStamp->SetActive(false);
}

void VideoChannelCellRenderer::Clear() { SetSize(SIZE); }

void VideoChannelCellRenderer::Update() {
  // The order of the tests matters: TakeSlot claims the frame, so a cell with nothing to load must
  // stop before it or it would use up another cell's turn.
  if (!WaitingToLoadImage || !VideoCellPicture::TakeSlot(s_slotFrame)) return;
  WaitingToLoadImage = false;
  VideoCellPicture::Load(&Object(), Item->ImageURL(), Icon);
}

void VideoChannelCellRenderer::OnDisable() { ImageHelper::CancelLoadImage(&Object()); }

}  // namespace vta

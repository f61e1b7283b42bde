/*
 * Decodes a saved painting into a texture for one slot, and later hands the same path to the host
 * to reopen it. Load records the path and type that Open uses, and m_Loaded links the two: Open
 * does nothing until a decode has succeeded.
 */
#include "playroom/PlayRoomDrawingRenderer.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "playroom/PlayRoomObject.h"

namespace vta {

void PlayRoomDrawingRenderer::Load(PlayRoomObjectType type, const std::string& path) {
  if (path.empty() || !engine::Files::Exists(path)) return;
  m_DrawingName = path;
  m_ObjectType = type;
  // Cleared before the read, so a slot reused for an unreadable file cannot be opened on the
  // strength of its earlier picture.
  m_Loaded = false;
  Object().SetActive(true);
  auto bytes = engine::Files::ReadBytes(path);
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  if (!bytes || !texture->LoadImage(*bytes)) {
    engine::Log::Error("[PlayRoomDrawingRenderer] The drawing " + path + " could not be read");
    return;
  }
  texture->Apply();
  if (m_Renderer)
    if (auto material = m_Renderer->GetMaterial()) material->SetTexture(PlayRoomObject::TextureProperty, texture);
  m_Loaded = true;
}

void PlayRoomDrawingRenderer::Open() {
  if (!m_Loaded || m_DrawingName.empty()) return;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.OpenDrawingMode) return;
  // The type picks the host's category; a type other than these two opens nothing.
  if (m_ObjectType == PlayRoomObjectType::CameraDraw)
    host.OpenDrawingMode(VTExternal::DrawingCategory::Photography, m_DrawingName);
  else if (m_ObjectType == PlayRoomObjectType::FreeDraw)
    host.OpenDrawingMode(VTExternal::DrawingCategory::Free, m_DrawingName);
}

}  // namespace vta

/*
 * Switches a room object's tap area on and off and fills its picture from a download. Switching on
 * and downloading both finish later in callbacks, which hold a Ref to the object and check it
 * before touching anything. The pending switch-on is kept in m_enableTask so that switching off
 * can cancel it.
 */
#include "playroom/PlayRoomObject.h"

#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/space/Collider.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta {

bool PlayRoomObject::ColliderEnabled() const { return Collider ? Collider->Enabled() : m_colliderEnabled; }

void PlayRoomObject::SetColliderEnabled(bool enabled) {
  // The flag is kept in step even with a collider, though ColliderEnabled then asks the collider.
  m_colliderEnabled = enabled;
  if (Collider) Collider->SetEnabled(enabled);
}

void PlayRoomObject::SetInteractable(bool on) {
  // Switching off also cancels a switch-on still pending, or the tap area would come back in a state that
  // takes no taps.
  if (!on) StopCoroutine(m_enableTask);
  if (ColliderEnabled() == on || !Object().ActiveSelf()) return;
  if (!on) {
    SetColliderEnabled(false);
    return;
  }
  // During the delay the tap area still reads as off, so a repeated switch-on gets this far;
  // starting another task would overwrite the handle needed to cancel the first.
  if (m_enableTask.IsRunning()) return;
  engine::Ref<PlayRoomObject> self(this);
  m_enableTask = BehaviourExt::DelayedInvoke(
      this,
      [self] {
        if (self) self->SetColliderEnabled(true);
      },
      InteractableDelay);
}

void PlayRoomObject::DownloadImage(const std::string& url) {
  if (url.empty() || !ImagePlaceholder) return;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.DownloadResource) return;
  engine::Ref<PlayRoomObject> self(this);
  host.DownloadResource(
      url, VTExternal::ResourceType::TEXTURE,
      [self](uint64_t, VTExternal::HostObject resource) {
        if (!self || !self->ImagePlaceholder) return;
        auto texture = VTExternal::HostObjectAs<engine::Texture2D>(resource);
        if (!texture) return;
        if (auto material = self->ImagePlaceholder->GetMaterial()) material->SetTexture(TextureProperty, texture);
      },
      [](uint64_t) {}, [](uint64_t, float) {});
}

}  // namespace vta

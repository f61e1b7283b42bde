/*
 * Drives one of two device cameras and fits its picture to the image that shows it. Init picks the
 * devices and activates the back one, StartCamera runs it, and Update waits for a usable size
 * before it sets texture, rotation, aspect ratio, mirroring and pixel buffer. m_CameraPixels
 * doubles as the ready flag: Update allocates it, StopCamera drops it, and the frame and size
 * getters give null or 0 without it. SwitchCamera stops the old camera through SetActiveCamera, so
 * StartCamera has to be called again afterwards.
 */
#include "studiokit/camera/DeviceCameraController.h"
#include "studiokit/app/ModuleLog.h"

#include "engine/core/Log.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Tessant::StudioKit {

namespace {
// Name and facing together identify a camera; two entries that agree in both count as one device.
bool SameCamera(const engine::CameraDeviceInfo& a, const engine::CameraDeviceInfo& b) {
  return a.name == b.name && a.isFrontFacing == b.isFrontFacing;
}
}  // namespace

void DeviceCameraController::Init() {
  m_Image = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
  engine::Transform* parent = GetTransform().Parent();
  m_ParentRect = engine::Ref<engine::RectTransform>(parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr);
  m_AspectRatioFitter = engine::Ref<engine::AspectRatioFitter>(GetComponent<engine::AspectRatioFitter>());
  m_VectorRotation = 0.0f;
  m_RectDefault = {0, 0, 1, 1};
  // Starting at y = 1 with height -1 makes v run from 1 down to 0, which turns a vertically
  // mirrored picture the right way up.
  m_RectFixed = {0, 1, 1, -1};
  m_ScaleDefault = {1, 1, 1};
  m_ScaleFixed = {-1, 1, 1};

  m_CameraDevices = engine::DeviceCamera::Devices();
  if (m_CameraDevices.empty()) {
    StudioKit::ModuleLog::Info("No devices cameras found");
    return;
  }
  // With a single device, back() and front() are the same entry, so both roles name it and
  // SwitchCamera returns early.
  m_CameraDeviceFront = m_CameraDevices.back();
  m_CameraDeviceBack = m_CameraDevices.front();
  m_CameraTextureBack = std::make_shared<engine::DeviceCamera>(m_CameraDeviceBack.name);
  m_CameraTextureFront = SameCamera(m_CameraDeviceFront, m_CameraDeviceBack)
                             ? m_CameraTextureBack
                             : std::make_shared<engine::DeviceCamera>(m_CameraDeviceFront.name);
  SetActiveCamera(m_CameraTextureBack, m_CameraDeviceBack);
}

void DeviceCameraController::SetActiveCamera(std::shared_ptr<engine::DeviceCamera> cameraTextureToUse,
                                             const engine::CameraDeviceInfo& cameraDeviceToUse) {
  // This keeps picture and device info in step: Update takes the size and rotation from the one
  // and the front-facing flag from the other.
  if (!cameraTextureToUse || cameraTextureToUse->DeviceName() != cameraDeviceToUse.name) return;
  // Has to come before the swap, because StopCamera acts on m_CameraTextureActive. It also drops
  // the old camera's pixels, so GetCameraFrame gives null until Update has seen the new camera's
  // size.
  StopCamera();
  m_CameraTextureActive = std::move(cameraTextureToUse);
  m_CameraDeviceActive = cameraDeviceToUse;
  // Set only once m_CameraTextureActive is known to be non-null, so testing this flag is enough
  // before dereferencing it.
  m_hasActive = true;
  if (engine::RawImage* image = m_Image.Get()) {
    image->texture = m_CameraTextureActive->Texture();
    if (image->material) image->material->SetTexture("_MainTex", image->texture);
    // Until the camera delivers a picture there is nothing to show (not a white sheet).
    image->SetEnabled(image->texture != nullptr);
  }
}

void DeviceCameraController::StartCamera() {
  if (m_hasActive && !m_CameraTextureActive->IsPlaying()) m_CameraTextureActive->Play();
}

void DeviceCameraController::StopCamera() {
  if (!m_hasActive) return;
  m_CameraTextureActive->Stop();
  m_CameraPixels.reset();
}

void DeviceCameraController::SwitchCamera() {
  if (SameCamera(m_CameraDeviceFront, m_CameraDeviceBack) || !m_hasActive) return;
  if (SameCamera(m_CameraDeviceActive, m_CameraDeviceFront))
    SetActiveCamera(m_CameraTextureBack, m_CameraDeviceBack);
  else
    SetActiveCamera(m_CameraTextureFront, m_CameraDeviceFront);
}

const std::vector<engine::Color32>* DeviceCameraController::GetCameraFrame() {
  // The buffer is made only in Update, behind its m_hasActive test, so this check also covers the
  // dereference below.
  if (!m_CameraPixels) return nullptr;
  const std::vector<engine::Color32> picture = m_CameraTextureActive->GetPixels32();
  // The buffer's size dates from the last Update and the picture may differ by now, so the smaller
  // size limits the copy. Callers must not keep the returned pointer: StopCamera or a new
  // resolution frees the buffer.
  std::copy_n(picture.begin(), std::min(picture.size(), m_CameraPixels->size()), m_CameraPixels->begin());
  return m_CameraPixels.get();
}

int DeviceCameraController::GetCameraWidth() const {
  return m_hasActive && m_CameraPixels ? m_CameraTextureActive->Width() : 0;
}

int DeviceCameraController::GetCameraHeight() const {
  return m_hasActive && m_CameraPixels ? m_CameraTextureActive->Height() : 0;
}

void DeviceCameraController::Update() {
  if (!m_hasActive || !m_CameraTextureActive->IsPlaying()) return;
  engine::DeviceCamera& camera = *m_CameraTextureActive;
  // A width under 100 counts as not ready. Returning here keeps the aspect ratio and the buffer
  // from being derived from it, so the getters go on reporting no picture.
  if (camera.Width() < 100) {
    StudioKit::ModuleLog::Info("Still waiting another frame for correct info...");
    return;
  }
  if (engine::RawImage* image = m_Image.Get()) {
    // The picture texture exists from the first frame on.
    if (image->texture != camera.Texture()) {
      image->texture = camera.Texture();
      if (auto* texture = dynamic_cast<engine::Texture2D*>(image->texture.get()))
        texture->filterMode = engine::FilterMode::Trilinear;
      if (image->material) image->material->SetTexture("_MainTex", image->texture);
      image->SetEnabled(image->texture != nullptr);
    }
    // The negative angle turns the picture back: a reported 90 becomes a z rotation of -90.
    m_VectorRotation = -static_cast<float>(camera.VideoRotationAngle());
    image->GetTransform().SetLocalEulerAngles({0, 0, m_VectorRotation});
    image->uvRect = camera.VideoVerticallyMirrored() ? m_RectFixed : m_RectDefault;
  }
  if (engine::AspectRatioFitter* fitter = m_AspectRatioFitter.Get())
    fitter->SetAspectRatio(static_cast<float>(camera.Width()) / static_cast<float>(camera.Height()));
  // The flip sits on the parent so that it applies after the image's own rotation. On an image
  // turned by 90 degrees, an x scale of -1 would flip the picture top to bottom instead of left to
  // right.
  if (engine::RectTransform* parent = m_ParentRect.Get())
    parent->SetLocalScale(m_CameraDeviceActive.isFrontFacing ? m_ScaleFixed : m_ScaleDefault);
  // One buffer of the picture's size; a camera that changes its resolution gets a new one.
  const size_t pixels = static_cast<size_t>(camera.Width()) * static_cast<size_t>(camera.Height());
  // Only the pixel count is compared: 640 by 480 and 480 by 640 both need 307200 entries and share
  // one buffer.
  if (!m_CameraPixels || m_CameraPixels->size() != pixels)
    m_CameraPixels = std::make_unique<std::vector<engine::Color32>>(pixels);
}

}  // namespace Tessant::StudioKit

/*
 * Opens a device camera and turns its pictures into upright OpenCV matrices. Initialize picks and
 * starts a camera and begins a wait, which Update ends in one of three ways: a first picture, a
 * camera error or the timeout. Only the picture makes the source initialized, which IsPlaying and
 * DidUpdateThisFrame require and which decides whether Dispose raises onDisposed.
 */
#include "musicgame/scan/CameraFrameSource.h"

#include <opencv2/core.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/capture/DeviceCamera.h"
#include "musicgame/scan/MatTexture.h"

namespace Tessant::Gnombles {

void CameraFrameSource::Initialize() {
  // Closes a camera opened earlier, so Initialize can also be used to switch cameras.
  Dispose();
  const std::vector<engine::CameraDeviceInfo> devices = engine::DeviceCamera::Devices();
  if (devices.empty()) {
    engine::Log::Warning("[CameraFrameSource] No camera found");
    onErrorOccurred(CAMERA_DEVICE_NOT_EXIST);
    return;
  }
  // The first camera is the fallback, so m_frontFacing can end up different from what was
  // requested.
  const engine::CameraDeviceInfo* chosen = &devices.front();
  for (const engine::CameraDeviceInfo& device : devices)
    if (device.isFrontFacing == requestedIsFrontFacing) {
      chosen = &device;
      break;
    }
  m_deviceName = chosen->name;
  m_frontFacing = chosen->isFrontFacing;
  m_camera = std::make_shared<engine::DeviceCamera>(m_deviceName);
  m_camera->Play();
  m_waiting = true;
  m_waited = 0.0f;
}

void CameraFrameSource::Play() {
  if (m_camera) m_camera->Play();
}

void CameraFrameSource::Pause() {
  if (m_camera) m_camera->Stop();
}

void CameraFrameSource::Stop() {
  if (m_camera) m_camera->Stop();
}

void CameraFrameSource::Dispose() {
  if (!m_camera) return;
  m_camera->Stop();
  m_camera.reset();
  m_frame.release();
  m_waiting = false;
  // Kept before the flag is cleared: onDisposed comes last, and only for a camera that had
  // delivered a picture.
  const bool wasInitialized = m_initialized;
  m_initialized = false;
  if (wasInitialized) onDisposed();
}

bool CameraFrameSource::IsPlaying() const { return m_initialized && m_camera && m_camera->IsPlaying(); }

bool CameraFrameSource::DidUpdateThisFrame() const { return m_initialized && m_camera && m_camera->DidUpdateThisFrame(); }

cv::Mat CameraFrameSource::GetMat() {
  if (!m_camera) return {};
  const std::vector<engine::Color32> pixels = m_camera->GetPixels32();
  cv::Mat upright = PixelsToMat(pixels, m_camera->Width(), m_camera->Height());
  if (upright.empty()) return {};
  // The camera's picture is turned and mirrored as its sensor is mounted: put it upright.
  if (m_camera->VideoVerticallyMirrored()) cv::flip(upright, upright, 0);
  // The vertical flip has to come before the turn: a turn by 90 or 270 degrees swaps rows and
  // columns (640 by 480 becomes 480 by 640), and a flip after it would mirror the other axis.
  switch (m_camera->VideoRotationAngle()) {
    case 90: cv::rotate(upright, upright, cv::ROTATE_90_CLOCKWISE); break;
    case 180: cv::rotate(upright, upright, cv::ROTATE_180); break;
    case 270: cv::rotate(upright, upright, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    default: break;
  }
  if (flipHorizontal) cv::flip(upright, upright, 1);
  m_frame = upright;
  return m_frame;
}

void CameraFrameSource::Update() {
  if (!m_waiting || !m_camera) return;
  // The pixels must be there too, because a listener may read the frame from within onInitialized.
  if (m_camera->DidUpdateThisFrame() && !m_camera->GetPixels32().empty()) {
    m_waiting = false;
    m_initialized = true;
    onInitialized();
    return;
  }
  if (!m_camera->LastError().empty()) {
    m_waiting = false;
    engine::Log::Warning("[CameraFrameSource] " + m_camera->LastError());
    onErrorOccurred(CAMERA_DEVICE_NOT_EXIST);
    return;
  }
  m_waited += engine::Time::DeltaTime();
  if (m_waited >= timeoutSeconds) {
    m_waiting = false;
    onErrorOccurred(TIMEOUT);
  }
}

void CameraFrameSource::OnDestroy() { Dispose(); }

}  // namespace Tessant::Gnombles

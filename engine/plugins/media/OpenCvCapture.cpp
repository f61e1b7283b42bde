// The capture half of the media plug-in: a V4L2 device read through OpenCV's video I/O.
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "engine/media/plugin/MediaPlugin.h"

namespace engine::mediaplugin {
namespace {

class OpenCvCapture final : public Capture {
 public:
  bool Open(const std::string& device) override {
    return m_capture.open(device, cv::CAP_V4L2) && m_capture.isOpened();
  }

  bool Read(ImageCodec::Image& picture) override {
    if (!m_capture.read(m_frame) || m_frame.empty()) return false;
    // A one-channel frame is grey; others are taken to be in OpenCV's usual BGR order.
    cv::cvtColor(m_frame, m_rgba, m_frame.channels() == 1 ? cv::COLOR_GRAY2RGBA : cv::COLOR_BGR2RGBA);
    picture.width = m_rgba.cols;
    picture.height = m_rgba.rows;
    picture.hasAlpha = false;
    picture.rgba.resize(static_cast<size_t>(m_rgba.cols) * m_rgba.rows * 4);
    // Rows are copied one by one because a Mat may pad its rows while `rgba` is packed: at 640
    // pixels wide, row 2 starts at byte 5120.
    for (int y = 0; y < m_rgba.rows; ++y)
      std::copy_n(m_rgba.ptr<uint8_t>(y), static_cast<size_t>(m_rgba.cols) * 4,
                  &picture.rgba[static_cast<size_t>(y) * m_rgba.cols * 4]);
    return true;
  }

 private:
  cv::VideoCapture m_capture;
  // Kept between reads so that frames of the same size reuse their buffers.
  cv::Mat m_frame, m_rgba;
};

}  // namespace

Capture* NewOpenCvCapture() { return new OpenCvCapture(); }

}  // namespace engine::mediaplugin

#include "engine/render/RenderDevice.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/media/RenderTexture.h"
#include "engine/render/GLDevice.h"

namespace engine {
namespace {

class NullDevice final : public RenderDevice {
 public:
  explicit NullDevice(std::string reason) : m_reason(std::move(reason)) {}
  bool IsReal() const override { return false; }
  std::string Description() const override { return m_reason; }
  void Clear(RenderTexture* target, bool, bool clearColor, Color color, Rect) override {
    if (target && clearColor) {
      auto px = target->Pixels();
      std::fill(px.begin(), px.end(), Color32(color));
    }
  }
  void Draw(RenderTexture*, const DrawCall&) override {}
  void Download(const RenderTexture& texture) override { texture.MarkFetched(); }
  std::vector<Color32> ReadScreen(int& width, int& height) override {
    width = height = 0;
    return {};
  }

 private:
  std::string m_reason;
};

// Made once and kept to the end of the process: the textures of every engine free their device objects
// into it, and the headless context stays current on the main thread.
RenderDevice*& Current() {
  static RenderDevice* device = nullptr;
  return device;
}

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::MakeNull(std::string reason) {
  return std::make_unique<NullDevice>(std::move(reason));
}

RenderDevice& RenderDevice::Get() {
  std::lock_guard g(Lock());
  RenderDevice*& device = Current();
  if (device) return *device;
  std::string whyNot;
  const char* choice = std::getenv("VTA_RENDERER");
  std::unique_ptr<RenderDevice> made;
  if (choice && std::string(choice) == "none")
    whyNot = "VTA_RENDERER is none";
  else
    made = MakeHeadlessGLDevice(whyNot);
  if (made) {
    Log::Info("Rendering with " + made->Description());
  } else {
    made = MakeNull("no renderer: " + whyNot);
    Log::Warning("Rendering is off (pictures stay empty and pixel read-back reports failure): " + whyNot);
  }
  device = made.release();
  return *device;
}

std::unique_ptr<RenderDevice> RenderDevice::Install(std::unique_ptr<RenderDevice> replacement) {
  std::lock_guard g(Lock());
  RenderDevice*& device = Current();
  std::unique_ptr<RenderDevice> previous(device);
  device = replacement.release();
  return previous;
}

}  // namespace engine

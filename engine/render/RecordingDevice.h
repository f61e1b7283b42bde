#pragma once
// A device that passes everything on to another and keeps a copy of each clear and draw as it was asked
// for: what a frame's pipeline issues, in order, for a replay or a look at it. The materials, property
// blocks and textures of the kept draws are pointed to, not copied: they must outlive the record.
//
//   auto recorder = std::make_unique<RecordingDevice>(RenderDevice::Get());
//   RecordingDevice* record = recorder.get();
//   auto real = RenderDevice::Install(std::move(recorder));
//   RenderPipeline::RenderFrame(false);
//   recorder = RenderDevice::Install(std::move(real));  // record->Commands() holds the frame

#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

struct RecordedCommand {
  RenderTexture* target = nullptr;  // nullptr: the screen
  bool clear = false;
  // A clear's parts (its viewport is call.viewport).
  bool clearDepth = false, clearColor = false;
  Color color;
  // A draw, its spans pointing into the vertices and indices below.
  DrawCall call;
  std::vector<RenderVertex> vertices;
  std::vector<uint32_t> indices;
};

class RecordingDevice final : public RenderDevice {
 public:
  // `inner` draws; it must outlive this device.
  explicit RecordingDevice(RenderDevice& inner) : m_inner(inner) {}

  const std::vector<std::unique_ptr<RecordedCommand>>& Commands() const { return m_commands; }

  bool IsReal() const override { return m_inner.IsReal(); }
  std::string Description() const override { return m_inner.Description(); }
  GraphicsFacts Facts() const override { return m_inner.Facts(); }
  void Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color, Rect viewport) override;
  void Draw(RenderTexture* target, const DrawCall& call) override;
  void Download(const RenderTexture& texture) override { m_inner.Download(texture); }
  std::vector<Color32> ReadScreen(int& width, int& height) override { return m_inner.ReadScreen(width, height); }
  void Present() override { m_inner.Present(); }
  void BeginFrame() override { m_inner.BeginFrame(); }
  void EndFrame() override { m_inner.EndFrame(); }
  void StateChangedOutside() override { m_inner.StateChangedOutside(); }

 private:
  RenderDevice& m_inner;
  std::vector<std::unique_ptr<RecordedCommand>> m_commands;
};

}  // namespace engine

/*
 * Builds a self-contained command for a clear or draw, appends it, then forwards the original
 * arguments to the inner device.
 */
#include "engine/render/RecordingDevice.h"

namespace engine {

void RecordingDevice::Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color, Rect viewport) {
  auto command = std::make_unique<RecordedCommand>();
  command->target = target;
  // Draw leaves this false, so a reader of the record can tell the two kinds apart.
  command->clear = true;
  command->clearDepth = clearDepth;
  command->clearColor = clearColor;
  command->color = color;
  command->call.viewport = viewport;
  m_commands.push_back(std::move(command));
  m_inner.Clear(target, clearDepth, clearColor, color, viewport);
}

void RecordingDevice::Draw(RenderTexture* target, const DrawCall& call) {
  auto command = std::make_unique<RecordedCommand>();
  command->target = target;
  command->call = call;
  command->vertices.assign(call.vertices.begin(), call.vertices.end());
  command->indices.assign(call.indices.begin(), call.indices.end());
  // The copied call still views the caller's arrays, so its spans must move to the command's own
  // vectors, once those are filled.
  command->call.vertices = command->vertices;
  command->call.indices = command->indices;
  m_commands.push_back(std::move(command));
  m_inner.Draw(target, call);
}

}  // namespace engine

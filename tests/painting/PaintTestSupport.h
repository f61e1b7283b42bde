#pragma once
// A Free paint sheet for tests: a recording host in the host interface, the store, and a painter on a unit
// canvas quad at the origin whose render texture is small (192 x 108, the canvas size too), with a hard
// square brush, so pixels can be checked one by one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/ui/events/EventData.h"
#include "painting/freepaint/FPPaintingRenderer.h"
#include "painting/freepaint/FPStore.h"
#include "tests/support/RenderFixture.h"

namespace vta::test {

struct RecordingHost {
  struct Event {
    std::string category, action, label;
    std::optional<int> value;
  };
  std::vector<Event> events;
  std::vector<std::string> closed;  // game data of each close
  std::string savePath;
  int childID = 7;
  std::string gameData;
  std::any payload;

  // Fills the host interface with this host's operations.
  void Install();
  int Count(const std::string& action) const;
};

class PaintFixture : public RenderFixture {
 protected:
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 108;

  void SetUp() override;

  // Makes the store and lets its start task run.
  VTFreePaint::FPStore& MakeStore();
  // Makes a painter over the store (initialised, as at the end of the intro).
  VTFreePaint::FPPaintingRenderer& MakePainter();

  // Pointer events at a world point, on the canvas or (outside) on another object.
  void Down(float x, float y, int pointer = 0);
  void Drag(float x, float y, int pointer = 0);
  void DragOutside(int pointer = 0);
  void Up(int pointer = 0);
  // A stroke through the points.
  void Stroke(const std::vector<engine::Vector2>& points);

  std::vector<engine::Color32> CanvasPixels() const;
  engine::Color32 CanvasAt(float x, float y) const;

  RecordingHost m_host;
  VTFreePaint::FPStore* m_store = nullptr;
  VTFreePaint::FPPaintingRenderer* m_painter = nullptr;
  std::shared_ptr<engine::RenderTexture> m_canvas;
  engine::SceneObject* m_elsewhere = nullptr;
};

}  // namespace vta::test

/*
 * Gives scenery a pair of calls for the start and end of hiding something, and answers each by
 * writing a fixed value to its materials at once, with no blend over time.
 */
#pragma once
// Scenery that can fade out while it hides the avatar.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class MeshRenderer;
}

namespace vta {

class IOccludable {
 public:
  virtual ~IOccludable() = default;
  virtual void OnEnterOcclusion() = 0;
  virtual void OnExitOcclusion() = 0;
};

class SLTerrainProp : public engine::Component, public IOccludable {
 public:
  static constexpr float m_AlphaValue = 0.25f;
  // Runs opposite to its name: 1 is the normal look and 0.25 the faded one.
  static constexpr const char* TransparencyProperty = "_Transparency";
  std::vector<engine::Ref<engine::MeshRenderer>> m_Composites;

  void OnEnterOcclusion() override { SetTransparency(m_AlphaValue); }
  void OnExitOcclusion() override { SetTransparency(1.0f); }

 private:
  void SetTransparency(float value);
};

}  // namespace vta

#pragma once
// A scene picked in a flow's set-up, kept by name.

#include <string>

namespace Tessant::StudioKit {

struct SceneField {
  std::string m_SceneName;

  SceneField() = default;
  SceneField(std::string sceneName) : m_SceneName(std::move(sceneName)) {}
  const std::string& SceneName() const { return m_SceneName; }
  operator const std::string&() const { return m_SceneName; }
};

}  // namespace Tessant::StudioKit

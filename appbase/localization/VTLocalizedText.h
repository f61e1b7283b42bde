#pragma once
// Keeps one localization key on a UI text element of the same object, refreshed on every language change.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace vta {

class VTLocalizedText : public engine::Component {
 public:
  std::string LocalizedKey = "INSERT_KEY_HERE";

  void Start() override;
  void OnDestroy() override;

 private:
  void Show();

  engine::Ref<engine::Text> m_TextObject;
  int m_Subscription = 0;
};

}  // namespace vta

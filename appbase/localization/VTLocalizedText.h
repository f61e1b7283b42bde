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
  static constexpr const char* kUnset = "INSERT_KEY_HERE";
  std::string LocalizedKey = kUnset;

  // Shows the key's text as soon as the object comes on, so no frame is drawn with the bare key.
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Show();

  engine::Ref<engine::Text> m_TextObject;
  int m_Subscription = 0;
};

}  // namespace vta

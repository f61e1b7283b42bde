#include "appbase/components/BackKey.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"

namespace vta {

std::vector<BackKey*>& BackKey::Enabled() {
  static std::vector<BackKey*> enabled;
  return enabled;
}

namespace {
// The frame whose back key has pressed a button; forgotten when no back key is left (a new engine's frames
// count from the start again).
int64_t& HandledFrame() {
  static int64_t frame = -1;
  return frame;
}
}  // namespace

void BackKey::OnEnable() { Enabled().push_back(this); }

void BackKey::OnDisable() {
  auto& enabled = Enabled();
  enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
  if (enabled.empty()) HandledFrame() = -1;
}

bool BackKey::Usable() const {
  const auto* button = GetComponent<engine::Button>();
  // Pressable, and seen and tappable (not on a dialog that is faded out or lets taps through).
  return button && button->IsInteractable() && engine::CanvasGroup::AllowsRaycasts(Object()) &&
         engine::CanvasGroup::EffectiveAlpha(Object()) > 0;
}

int BackKey::Layer() const {
  auto* canvas = Object().GetComponentInParent<engine::Canvas>();
  return canvas ? canvas->EffectiveSortingOrder() : 0;
}

void BackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // One press for one button a frame: the topmost usable one.
  if (HandledFrame() == engine::Time::FrameCount()) return;
  const auto& enabled = Enabled();
  // The topmost: on the highest canvas, and of those the one enabled last.
  const BackKey* top = nullptr;
  int topLayer = 0;
  for (const BackKey* key : enabled) {
    if (!key->Usable()) continue;
    const int layer = key->Layer();
    if (!top || layer >= topLayer) {
      top = key;
      topLayer = layer;
    }
  }
  if (top != this) return;
  HandledFrame() = engine::Time::FrameCount();
  GetComponent<engine::Button>()->Press();
}

}  // namespace vta

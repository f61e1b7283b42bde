#pragma once
// The star counter of SurpriseLand's overlay: the number, and a rise or a drop played by its animator
// (a small or a large one, from a change of 10 up).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace vta {

class SLStarView : public engine::Component {
 public:
  // A change of this many stars or more plays the large animation.
  static constexpr int LargeChange = 10;

  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Text> m_StarCountText;

  // Shows `stars` without animation.
  void Init(int stars);
  void UpdateStars(int stars);
  int Stars() const { return m_Stars; }

 private:
  void Show();
  int m_Stars = 0;
};

}  // namespace vta

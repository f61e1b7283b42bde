#pragma once
// Animator helpers.

#include <string_view>

namespace engine {
class Animator;
}

namespace vta {

struct AnimatorExtensions {
  // True when the animator has a parameter of exactly that name (case counts).
  static bool ContainsParam(const engine::Animator& animator, std::string_view name);
};

}  // namespace vta

#pragma once
// One-argument events for wiring the components of a game template; listeners run in connection order.

#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
class Component;
}  // namespace engine

namespace vta {

using MyBoolEvent = engine::Signal<bool>;
using MyCollider2DEvent = engine::Signal<engine::Collider2D*>;
using MyComponentEvent = engine::Signal<engine::Component*>;
using MyVvector2Event = engine::Signal<engine::Vector2>;

}  // namespace vta

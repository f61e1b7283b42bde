/*
 * Delays a callback with a coroutine that yields one wait and then makes the call, so stopping the
 * coroutine during the wait drops the call.
 */
#include "framework/Toolkit/extensions/BehaviourExt.h"

namespace vta {
namespace {

engine::Routine DelayedCall(std::function<void()> callback, float delay) {
  if (delay <= 0) {
    co_yield engine::WaitForEndOfFrame{};
  } else {
    co_yield engine::WaitForSeconds{delay};
  }
  if (callback) callback();
}

}  // namespace

engine::TaskHandle BehaviourExt::DelayedInvoke(engine::Component* owner, std::function<void()> callback, float delay) {
  return owner->StartCoroutine(DelayedCall(std::move(callback), delay));
}

}  // namespace vta

#pragma once
// A frame task that produces a typed result, or the exception that ended it.
//
//   auto task = vta::BehaviourExt::StartTaskWithResult<int>(this, CountSheep());
//   co_yield task->Handle;          // wait until it has ended
//   int sheep = task->Value();      // rethrows what the routine threw
//
// The wrapped routine reports its result by yielding it (engine::Yield(value) or co_yield value): the
// first yielded value of type T ends the task and the routine is not advanced further. Every other yield
// (null, a wait, a handle, a value of another type) is passed on to the engine as a wait. An exception
// thrown by the routine is kept in `e` (and written to the engine log), never reaching the engine.

#include <any>
#include <exception>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace vta {

namespace detail {
template <class T> struct IsSharedPtr : std::false_type {};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
}  // namespace detail

template <class T>
class TaskWithResult {
  template <class U> using IsSharedPtr = detail::IsSharedPtr<U>;

 public:
  // The result; the default of T until a result arrives.
  T returnVal{};
  // The exception that ended the routine, or null.
  std::exception_ptr e;
  // The engine's handle of the running task; yield it to wait until the task has ended.
  engine::TaskHandle Handle;

  // Throws e when set; otherwise returns returnVal (also before the task has ended).
  const T& Value() const {
    if (e) std::rethrow_exception(e);
    return returnVal;
  }

  // The routine the engine actually runs over `routine`. It holds the task weakly (the task holds the
  // running routine through Handle); a task nobody keeps any more still runs, its result unread.
  static engine::Routine InternalRoutine(std::weak_ptr<TaskWithResult> self, engine::Routine routine);

 private:
  static bool IsResult(const std::any& value) {
    if (!value.has_value() || value.type() != typeid(T)) return false;
    if constexpr (std::is_pointer_v<T> || IsSharedPtr<T>::value) {
      return std::any_cast<const T&>(value) != nullptr;  // a null pointer is not a result
    }
    return true;
  }
};

template <class T>
engine::Routine TaskWithResult<T>::InternalRoutine(std::weak_ptr<TaskWithResult> self, engine::Routine routine) {
  while (true) {
    bool more = false;
    try {
      more = routine.MoveNext();
    } catch (...) {
      std::exception_ptr error = std::current_exception();
      engine::Log::Exception(error);
      if (auto task = self.lock()) task->e = error;
      co_return;
    }
    if (!more) co_return;
    const engine::YieldValue& yielded = routine.CurrentYield();
    if (IsResult(yielded.value)) {
      if (auto task = self.lock()) task->returnVal = std::any_cast<const T&>(yielded.value);
      co_return;
    }
    engine::YieldValue passOn = yielded;  // a named copy: see RoutineRunner::RunRoutine
    co_yield passOn;
  }
}

}  // namespace vta

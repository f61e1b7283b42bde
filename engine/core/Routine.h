#pragma once
// Routines: C++20 coroutines that the frame loop resumes a step at a time.
//
//   engine::Routine Blink(Image* img) {
//     co_yield nullptr;                          // next frame
//     co_yield engine::WaitForSeconds{0.5f};     // scaled time
//     co_yield engine::WaitUntil{[&] { return ready; }};
//     co_yield OtherRoutine();                   // run it and wait until it ends
//     co_yield engine::Yield(42);                // any other value (a TaskWithResult takes it as result)
//   }
//
// A Routine can also be stepped by hand (MoveNext/Current), the way a wrapping routine drives another.

#include <any>
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

// Something that finishes later (a scene load, a web request); a routine that yields one waits for it.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

// Wraps an arbitrary value for co_yield, kept as std::any.
template <class T>
std::any Yield(T&& value) {
  return std::any(std::forward<T>(value));
}

// What a routine yielded: the value itself and, for an asynchronous operation, the operation.
struct YieldValue {
  std::any value;
  std::shared_ptr<AsyncOperation> async;
};

class Routine {
 public:
  struct promise_type {
    YieldValue current;
    std::exception_ptr error;
    bool yieldedNull = false;  // the last step ended on a yield of nullptr (the scheduler's common case)

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      yieldedNull = false;
      return {};
    }
    void return_void() {}
    void unhandled_exception() {
      error = std::current_exception();
      yieldedNull = false;
    }

    std::suspend_always yield_value(std::nullptr_t) {
      // After a yield of nullptr nothing is held: a routine that yields a frame again touches nothing.
      if (!yieldedNull) [[unlikely]] {
        current.value.reset();
        current.async.reset();
        yieldedNull = true;
      }
      return {};
    }
    std::suspend_always yield_value(YieldValue v) {
      current = std::move(v);
      yieldedNull = false;
      return {};
    }
    std::suspend_always yield_value(std::any v) {
      current.value = std::move(v);
      current.async.reset();
      yieldedNull = false;
      return {};
    }
    template <class T>
      requires std::derived_from<T, AsyncOperation>
    std::suspend_always yield_value(std::shared_ptr<T> op) {
      current.async = op;
      current.value = std::move(op);
      yieldedNull = false;
      return {};
    }
    template <class T>
    std::suspend_always yield_value(T&& v) {
      current.value = std::any(std::forward<T>(v));
      current.async.reset();
      yieldedNull = false;
      return {};
    }
  };

  Routine() = default;

  // Advances one step. Returns false once the routine has finished; rethrows what the routine threw.
  bool MoveNext();
  bool Done() const;
  bool Valid() const { return static_cast<bool>(m_frame); }
  // The value of the last yield (empty for a yield of nullptr).
  const std::any& Current() const;
  const YieldValue& CurrentYield() const;

 private:
  friend class Scheduler;  // resumes the coroutine directly
  std::coroutine_handle<promise_type> Handle() const { return m_frame ? m_frame->handle : nullptr; }

  struct Frame {
    std::coroutine_handle<promise_type> handle;
    explicit Frame(std::coroutine_handle<promise_type> h) : handle(h) {}
    Frame(const Frame&) = delete;
    ~Frame() {
      if (handle) handle.destroy();
    }
  };
  explicit Routine(std::coroutine_handle<promise_type> h) : m_frame(std::make_shared<Frame>(h)) {}

  std::shared_ptr<Frame> m_frame;
};

// Inline: the scheduler steps every running routine each frame.
inline bool Routine::MoveNext() {
  if (!m_frame || !m_frame->handle || m_frame->handle.done()) return false;
  m_frame->handle.resume();
  auto& promise = m_frame->handle.promise();
  if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
  return !m_frame->handle.done();
}

inline const YieldValue& Routine::CurrentYield() const {
  static const YieldValue empty;
  if (!m_frame || !m_frame->handle) return empty;
  return m_frame->handle.promise().current;
}

// A running frame task. Yielding a handle waits until that task has ended.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool IsRunning() const;
  bool Valid() const { return static_cast<bool>(m_task); }
  // Stops the task at its current step; what waits on it goes on.
  void Stop();
  bool operator==(const TaskHandle& o) const { return m_task == o.m_task; }

 private:
  friend class Scheduler;
  struct Task;
  explicit TaskHandle(std::shared_ptr<Task> t) : m_task(std::move(t)) {}
  std::shared_ptr<Task> m_task;
};

}  // namespace engine

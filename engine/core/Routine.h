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
  struct Held;

 public:
  // The promise itself holds only trivially destroyed state: what a step yields and what it threw are kept
  // in the routine's shared frame, and a yield of nullptr writes nothing at all, so a coroutine whose locals
  // are trivial resumes as lightly as a bare one.
  struct promise_type {
    Held* held = nullptr;  // the routine's frame: set before the body runs, outlives the coroutine
    // Set by whatever ends a step other than a yield of nullptr (a value, the end, a throw) and by a stop.
    // Whoever reads a step's outcome clears it, so a step that leaves it clear waits for the next frame.
    bool eventful = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      eventful = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always yield_value(std::nullptr_t) noexcept { return {}; }
    std::suspend_always yield_value(YieldValue v);
    std::suspend_always yield_value(std::any v);
    template <class T>
      requires std::derived_from<T, AsyncOperation>
    std::suspend_always yield_value(std::shared_ptr<T> op) {
      return yield_value(YieldValue{std::any(op), std::move(op)});
    }
    template <class T>
    std::suspend_always yield_value(T&& v) {
      return yield_value(std::any(std::forward<T>(v)));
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

  struct Held {
    YieldValue current;
    std::exception_ptr error;
  };
  struct Frame {
    std::coroutine_handle<promise_type> handle;
    Held held;
    explicit Frame(std::coroutine_handle<promise_type> h) : handle(h) {}
    Frame(const Frame&) = delete;
    ~Frame() {
      if (handle) handle.destroy();  // before `held`, which the coroutine's promise points at
    }
  };
  explicit Routine(std::coroutine_handle<promise_type> h) : m_frame(std::make_shared<Frame>(h)) {}
  // What the last step yielded, for the scheduler to take (and clear) once it has read it.
  Held* HeldState() const { return m_frame ? &m_frame->held : nullptr; }

  std::shared_ptr<Frame> m_frame;
};

inline Routine Routine::promise_type::get_return_object() {
  Routine routine(std::coroutine_handle<promise_type>::from_promise(*this));
  held = &routine.m_frame->held;
  return routine;
}

inline void Routine::promise_type::unhandled_exception() {
  held->error = std::current_exception();
  eventful = true;
}

inline std::suspend_always Routine::promise_type::yield_value(YieldValue v) {
  held->current = std::move(v);
  eventful = true;
  return {};
}

inline std::suspend_always Routine::promise_type::yield_value(std::any v) {
  held->current.value = std::move(v);
  held->current.async.reset();
  eventful = true;
  return {};
}

// Inline: a routine that drives another steps it every frame.
inline bool Routine::MoveNext() {
  if (!m_frame || !m_frame->handle || m_frame->handle.done()) return false;
  auto& promise = m_frame->handle.promise();
  promise.eventful = false;
  m_frame->handle.resume();
  Held& held = m_frame->held;
  if (held.error) std::rethrow_exception(std::exchange(held.error, nullptr));
  // A yield of nullptr lets go of what was yielded before.
  if (!promise.eventful && (held.current.value.has_value() || held.current.async)) held.current = YieldValue{};
  return !m_frame->handle.done();
}

inline const YieldValue& Routine::CurrentYield() const {
  static const YieldValue empty;
  if (!m_frame || !m_frame->handle || !m_frame->handle.promise().eventful) return empty;
  return m_frame->held.current;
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

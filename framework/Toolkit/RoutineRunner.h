#pragma once
// Runs frame tasks on a manager that survives scene loads, so that a task started through it lives on when
// its caller's scene is unloaded and plain objects without a component can run tasks. It also hands work
// to a worker thread and delivers the result back on the main thread.
//
//   vta::RoutineRunner::RunIgnoreResult(FetchCatalog());
//   co_yield vta::RoutineRunner::Run(Download(url));                 // run under the runner and wait
//   vta::RoutineRunner::Run<int>(CountSheep(), [](int n) { ... });   // result to a callback
//   vta::RoutineRunner::RunAsync<Image>([] { return Decode(bytes); }, [](Image img) { ... });
//
// The manager comes from the template "Templates/Routine Runner" (RegisterToolkitTemplates). When it is
// not available the operations throw std::runtime_error after the singleton has logged why.

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Threads.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"

namespace vta {

class RoutineRunner : public ComponentSingleton<RoutineRunner> {
 public:
  static constexpr TemplateAttribute Template{"Templates/Routine Runner"};

  // Starts the routine as a task owned by the runner.
  static engine::TaskHandle RunIgnoreResult(engine::Routine routine);
  // A routine that, when run, starts `routine` on the runner and waits until it has ended.
  static engine::Routine Run(engine::Routine routine);
  // Starts on the runner a task that runs `routine` as a TaskWithResult<T> and then calls onFinished with
  // its Value. When the routine threw, reading Value rethrows: onFinished is not called, the runner's task
  // ends and the engine logs the exception.
  template <class T>
  static engine::TaskHandle Run(engine::Routine routine, std::function<void(T)> onFinished) {
    return Runner()->StartCoroutine(RunRoutine<T>(std::move(routine), std::move(onFinished)));
  }

  // The building blocks of Run and RunAsync.
  template <class T>
  static engine::Routine RunRoutine(engine::Routine routine, std::function<void(T)> onFinished);
  // Calls fn on a worker thread, then onFinished(result) on the main thread. When fn throws, the exception
  // is rethrown on the main thread instead: onFinished is not called and the engine logs it.
  template <class T>
  static engine::Routine RunRoutine(std::function<T()> fn, std::function<void(T)> onFinished);
  template <class A, class T>
  static engine::Routine RunRoutine(std::function<T(A)> fn, A arg, std::function<void(T)> onFinished) {
    return RunRoutine<T>(std::function<T()>([fn = std::move(fn), arg = std::move(arg)]() mutable { return fn(arg); }),
                         std::move(onFinished));
  }

  // Runs fn on a worker thread and delivers its result to onFinished on the main thread. fn must not touch
  // scene objects, stores or the dispatcher; onFinished may.
  template <class T>
  static engine::TaskHandle RunAsync(std::function<T()> fn, std::function<void(T)> onFinished) {
    return Runner()->StartCoroutine(RunRoutine<T>(std::move(fn), std::move(onFinished)));
  }
  template <class A, class T>
  static engine::TaskHandle RunAsync(std::function<T(A)> fn, A obj, std::function<void(T)> onFinished) {
    return Runner()->StartCoroutine(RunRoutine<A, T>(std::move(fn), std::move(obj), std::move(onFinished)));
  }

 private:
  static RoutineRunner* Runner();

  // What a worker leaves for the main thread.
  template <class T>
  struct Handoff {
    std::mutex mutex;
    bool done = false;
    std::optional<T> result;
    std::exception_ptr error;
  };
};

// Registers the toolkit's object templates ("Templates/Routine Runner").
void RegisterToolkitTemplates(engine::TemplateRegistry& templates);

// ---- implementation -------------------------------------------------------------------------------

template <class T>
engine::Routine RoutineRunner::RunRoutine(engine::Routine routine, std::function<void(T)> onFinished) {
  auto task = BehaviourExt::StartTaskWithResult<T>(Runner(), std::move(routine));
  co_yield task->Handle;
  const T& value = task->Value();
  if (onFinished) onFinished(value);
}

template <class T>
engine::Routine RoutineRunner::RunRoutine(std::function<T()> fn, std::function<void(T)> onFinished) {
  auto handoff = std::make_shared<Handoff<T>>();
  engine::ThreadPool::Shared().Enqueue([fn = std::move(fn), handoff] {
    std::optional<T> result;
    std::exception_ptr error;
    try {
      result.emplace(fn());
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(handoff->mutex);
    handoff->result = std::move(result);
    handoff->error = error;
    handoff->done = true;
  });
  // Named rather than a temporary of the co_yield expression: the compiler mishandles non-trivial
  // temporaries there.
  engine::WaitUntil finished{[handoff] {
    std::lock_guard lock(handoff->mutex);
    return handoff->done;
  }};
  co_yield finished;
  std::optional<T> result;
  std::exception_ptr error;
  {
    std::lock_guard lock(handoff->mutex);
    result = std::move(handoff->result);
    error = handoff->error;
  }
  if (error) std::rethrow_exception(error);
  if (onFinished) onFinished(std::move(*result));
}

}  // namespace vta

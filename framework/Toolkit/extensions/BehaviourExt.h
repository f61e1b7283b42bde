#pragma once
// Frame tasks with a result and delayed calls, started on any component (the owner: the task stops when the
// owner is disabled or destroyed).

#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/Toolkit/TaskWithResult.h"

namespace vta {

struct BehaviourExt {
  // Starts `routine` as a TaskWithResult owned by `obj`; its Handle is set when this returns.
  template <class T>
  static std::shared_ptr<TaskWithResult<T>> StartTaskWithResult(engine::Component* obj, engine::Routine routine) {
    auto task = std::make_shared<TaskWithResult<T>>();
    task->Handle = obj->StartCoroutine(TaskWithResult<T>::InternalRoutine(task, std::move(routine)));
    return task;
  }

  // Calls `callback` (when not null) after `delay` seconds of scaled time, or at the end of the current
  // frame when `delay` is 0 or less. The call is owned by `owner`.
  static engine::TaskHandle DelayedInvoke(engine::Component* owner, std::function<void()> callback, float delay);
};

}  // namespace vta

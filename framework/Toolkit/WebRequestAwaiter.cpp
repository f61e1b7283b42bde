#include "framework/Toolkit/WebRequestAwaiter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace vta {
namespace {

// Polls the request once a frame and hands the continuation over when it is done.
void WatchOnMainThread(std::shared_ptr<engine::WebRequest> operation, std::function<void()> continuation) {
  if (!engine::Engine::Exists()) return;
  if (!operation || operation->IsDone()) {
    if (continuation) engine::Guarded(continuation);
    return;
  }
  struct Watch {
    std::shared_ptr<engine::WebRequest> operation;
    std::function<void()> continuation;
    int hook = 0;
  };
  auto watch = std::make_shared<Watch>(Watch{std::move(operation), std::move(continuation), 0});
  engine::Engine& eng = engine::Engine::Current();
  watch->hook = eng.AddHook(engine::FramePhase::Input, [watch, &eng] {
    if (!watch->operation || !watch->operation->IsDone()) return;
    eng.RemoveHook(watch->hook);
    // Taken out first: the hook (and with it `watch`) may go away while the continuation runs.
    std::function<void()> continuation = std::move(watch->continuation);
    watch->continuation = nullptr;
    watch->operation.reset();
    if (continuation) continuation();
  });
}

}  // namespace

void WebRequestAwaiter::OnCompleted(std::function<void()> continuation) const {
  if (engine::MainThread::IsMainThread()) {
    WatchOnMainThread(m_operation, std::move(continuation));
    return;
  }
  engine::MainThreadQueue::Post(
      [operation = m_operation, continuation = std::move(continuation)]() mutable {
        WatchOnMainThread(std::move(operation), std::move(continuation));
      });
}

}  // namespace vta

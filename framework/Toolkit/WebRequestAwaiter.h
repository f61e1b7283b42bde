#pragma once
// Awaiting an engine web request from asynchronous code that is not a frame task: the awaiter tells whether
// the request is done and runs a continuation on the main thread once it is.
//
//   auto request = engine::WebRequest::Get(url);
//   request->Send();
//   vta::ExtensionMethods::GetAwaiter(request).OnCompleted([request] { Use(request->Text()); });
//
// A frame task needs none of this: it yields the request itself and the engine resumes it when done.
// Everything but OnCompleted belongs to the main thread; OnCompleted may be called from any thread.

#include <functional>
#include <memory>

#include "engine/net/WebRequest.h"

namespace vta {

class WebRequestAwaiter {
 public:
  explicit WebRequestAwaiter(std::shared_ptr<engine::WebRequest> operation) : m_operation(std::move(operation)) {}

  // True once the request is done (a missing request counts as done).
  bool IsCompleted() const { return !m_operation || m_operation->IsDone(); }
  // Runs `continuation` on the main thread when the request is done: at once when it already is and this is
  // called on the main thread, otherwise in the frame loop (the input phase) of the first frame that finds
  // it done. A continuation that throws is logged. Nothing runs once the engine has shut down.
  void OnCompleted(std::function<void()> continuation) const;
  // The awaited request.
  const std::shared_ptr<engine::WebRequest>& GetResult() const { return m_operation; }

 private:
  std::shared_ptr<engine::WebRequest> m_operation;
};

struct ExtensionMethods {
  // A new awaiter over the request.
  static WebRequestAwaiter GetAwaiter(std::shared_ptr<engine::WebRequest> asyncOp) {
    return WebRequestAwaiter(std::move(asyncOp));
  }
};

}  // namespace vta

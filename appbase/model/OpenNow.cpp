/*
 * Answers what is open by calling one registered function, held in an atomic pointer so it can be
 * set and read from different threads.
 */
#include "appbase/model/OpenNow.h"

#include <atomic>

#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/ContentInfo.h"

namespace vta {

namespace {
std::atomic<OpenNowSource> g_Source{nullptr};
}  // namespace

OpenNow WhatIsOpen() {
  // Loaded once, so the null check and the call see the same pointer.
  OpenNowSource source = g_Source.load(std::memory_order_acquire);
  return source ? source() : OpenNow{};
}

std::any OpenContentPayload() {
  std::shared_ptr<ContentInfo> content = WhatIsOpen().Content;
  return content ? content->Payload : std::any{};
}

void SetOpenNowSource(OpenNowSource source) { g_Source.store(source, std::memory_order_release); }

}  // namespace vta

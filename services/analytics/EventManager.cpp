#include "services/analytics/EventManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "services/analytics/NetworkManager.h"
#include "services/analytics/Utility.h"

namespace Ordrix {
namespace {

// The first `maxChars` characters of UTF-8 text. A byte that does not start a well-formed character is
// taken as U+FFFD, so the stored text always stays valid UTF-8 (and the file writable).
std::string Cut(const std::string& text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  size_t i = 0;
  while (i < text.size() && chars < maxChars) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (ok) {
      out.append(text, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      i += 1;
    }
    ++chars;
  }
  return out;
}

engine::Routine UpdateLoop(std::shared_ptr<EventManager> manager) {
  engine::WaitForSecondsRealtime first{EventManager::m_UpdateDelay / 1000.0f};
  co_yield first;
  while (manager->IsActive()) {
    manager->Update();
    engine::WaitForSecondsRealtime next{EventManager::m_UpdateDelay / 1000.0f};
    co_yield next;
  }
}

}  // namespace

void EventManager::Initialize(const std::string& country, const std::string& appID, AppEnvironment environment,
                              AppOS appOS, const std::string& serverURL, int dispatchPeriod, int sessionTimeout,
                              int dispatchMinEvents, bool dryRun) {
  m_ActiveHeader = Header{engine::DeviceIdentifier::UniqueIdentifier(), country, appID, engine::Application::Version(),
                          appOS, environment};
  m_FilePath = engine::Application::PersistentDataPath() + "/" + m_FileName;
  m_DispatchMinEvents = dispatchMinEvents;
  m_DryRun = dryRun;
  m_NetworkManager = NetworkManager::Create(serverURL);

  m_WindowList = LoadData(m_FilePath);
  if (m_WindowList.empty()) {
    EventWindow window(m_ActiveHeader, sessionTimeout);
    window.BeginNewSession();
    m_WindowList.push_back(std::move(window));
  } else if (m_WindowList.back().m_Header == m_ActiveHeader) {
    EventWindow& window = m_WindowList.back();
    window.BeginNewSession();
    window.m_SessionPauseInterval = sessionTimeout;
  } else {
    m_WindowList.back().Close();
    EventWindow window(m_ActiveHeader, sessionTimeout);
    window.BeginNewSession();
    m_WindowList.push_back(std::move(window));
  }

  m_NetworkInterval = dispatchPeriod;
  m_Active = true;
  m_LastSave = engine::Time::Elapsed();
  engine::Engine::Current().Tasks().Start(nullptr, UpdateLoop(shared_from_this()));
}

void EventManager::RegisterEvent(const std::string& category, const std::string& action, const std::string& label,
                                 const std::string& value) {
  m_Changed = true;
  Event event;
  event.m_Category = Cut(category, 50);
  event.m_Action = Cut(action, 150);
  event.m_Label = Cut(label, 150);
  event.m_Value = Cut(value, 150);
  event.m_Timestamp = Utility::Now();
  engine::Log::Info("[Session] Registering event: " + event.m_Category + "/" + event.m_Action + "/" + event.m_Label +
                    "/" + event.m_Value);
  ActiveWindow().RegisterEvent(std::move(event));
  // While the server cannot be reached the file would grow without end.
  const int total = Count();
  if (total > m_MaxStoredEvents) DropOldest(total - m_MaxStoredEvents + m_MaxStoredEvents / 10);
}

void EventManager::DropOldest(int count) {
  int dropped = 0;
  for (EventWindow& window : m_WindowList) {
    for (Session& session : window.m_SessionList) {
      const int take = std::min(count - dropped, session.Count());
      session.SubmissionClear(take);
      dropped += take;
      if (dropped >= count) break;
    }
    if (dropped >= count) break;
  }
  if (dropped == 0) return;
  m_Changed = true;
  if (m_CurrentDispatch) m_CurrentDispatch->m_Overtaken = true;
  engine::Log::Warning("Ordrix: the event store is full; the " + std::to_string(dropped) +
                       " oldest undelivered event(s) were dropped");
}

void EventManager::OnApplicationStateChanged(bool paused) {
  if (m_WindowList.empty()) return;
  ActiveWindow().RegisterPause(paused);
  if (paused) Save();
}

void EventManager::Destroy() {
  m_Active = false;
  if (!m_WindowList.empty()) ActiveWindow().CloseWindow();
  if (m_NetworkManager) m_NetworkManager->Stop();
  Save();
}

bool EventManager::CanDispatch() const {
  if (m_WindowList.size() > 1) return true;
  if (m_WindowList.empty()) return false;
  const EventWindow& window = m_WindowList.back();
  if (window.m_SessionList.size() > 1) return true;
  const Session* session = window.ActiveSession();
  return session && session->Count() >= m_DispatchMinEvents;
}

std::shared_ptr<DataDispatch> EventManager::BeginDispatch() {
  auto dispatch = std::make_shared<DataDispatch>();
  EventWindowList batch;
  if (Count() <= m_MaxEvents) {
    batch.EventWindows = m_WindowList;
    dispatch->m_WindowIndex = m_WindowList.size() - 1;
  } else {
    int count = 0;
    for (size_t i = 0; i < m_WindowList.size() && count < m_MaxEvents; ++i) {
      batch.EventWindows.push_back(m_WindowList[i].CloneWindow(count, m_MaxEvents));
      dispatch->m_WindowIndex = i;
    }
  }
  const EventWindow& last = batch.EventWindows.back();
  dispatch->m_ActiveSessionIndex = static_cast<int>(last.m_SessionList.size()) - 1;
  const Session* active = last.ActiveSession();
  dispatch->m_EventCount = active ? active->Count() : 0;

  if (m_DryRun) {
    dispatch->State = DispatchState::Success;
    return dispatch;
  }
  std::weak_ptr<DataDispatch> weak = dispatch;
  m_NetworkManager->Dispatch(
      engine::JsonUtility::ToJson(batch),
      [weak] {
        if (auto d = weak.lock()) d->State = DispatchState::Success;
      },
      [weak] {
        if (auto d = weak.lock()) d->State = DispatchState::Failed;
      });
  return dispatch;
}

void EventManager::OnDispatchSuccess(const DataDispatch& dispatch) {
  m_Changed = true;
  if (dispatch.m_Overtaken) return;
  if (dispatch.m_WindowIndex >= m_WindowList.size()) return;
  m_WindowList.erase(m_WindowList.begin(), m_WindowList.begin() + static_cast<std::ptrdiff_t>(dispatch.m_WindowIndex));
  m_WindowList.front().ClearSubmission(dispatch.m_ActiveSessionIndex, dispatch.m_EventCount);
}

void EventManager::Save() {
  m_Changed = false;
  m_LastSave = engine::Time::Elapsed();
  EventWindowList list;
  list.EventWindows = m_WindowList;
  try {
    engine::Files::WriteAtomic(m_FilePath, engine::JsonUtility::ToJson(list));
  } catch (const std::exception& e) {
    // The events stay in memory and are written with the next save.
    m_Changed = true;
    engine::Log::Error(std::string("Ordrix: could not save the events: ") + e.what());
  }
}

std::vector<EventWindow> EventManager::LoadData(const std::string& path) {
  std::optional<std::string> text = engine::Files::ReadText(path);
  if (!text) return {};
  try {
    return engine::JsonUtility::FromJson<EventWindowList>(*text).EventWindows;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Ordrix: unreadable event file kept aside: ") + e.what());
    engine::Files::Move(path, path + ".bad");
    return {};
  }
}

int EventManager::Count() const {
  int total = 0;
  for (const EventWindow& window : m_WindowList) total += window.Count();
  return total;
}

void EventManager::Update() {
  if (m_CurrentDispatch && m_CurrentDispatch->State != DispatchState::Sending) {
    if (m_CurrentDispatch->State == DispatchState::Success) OnDispatchSuccess(*m_CurrentDispatch);
    m_CurrentDispatch.reset();
  }
  const float now = engine::Time::Elapsed();
  if (m_Changed && now - m_LastSave > m_SaveInterval) Save();
  if (now - m_LastSubmission > static_cast<float>(m_NetworkInterval)) {
    m_LastSubmission = now;
    // One batch at a time: while a send hangs, a copy of the same events must not queue up behind it.
    if (!m_CurrentDispatch && CanDispatch()) m_CurrentDispatch = BeginDispatch();
  }
}

}  // namespace Ordrix

/*
 * Collects events in a list of windows, mirrors that list to a file and sends it to the server in
 * batches. RegisterEvent adds to the last window, and a once-per-second Update then decides when
 * to save and when to send. A batch is a copy, so its events stay in the list until an Update sees
 * the send succeed and trims them. Initialize has to run before RegisterEvent, because the active
 * window is simply the back of the list.
 */
#include "services/analytics/EventManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/util/Utf8.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/DeviceIdentifier.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "services/analytics/NetworkManager.h"
#include "services/analytics/Utility.h"

namespace Ordrix {
namespace {

// The coroutine holds its own shared_ptr, so the manager outlives its owner's reference until the
// loop wakes, finds IsActive() false and ends.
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

  // The last window must end up belonging to the current header, since ActiveWindow() returns the
  // back of the list. A stored window with an equal header is continued; otherwise a new one is
  // appended and the older windows wait ahead of it for delivery.
  m_WindowList = LoadData(m_FilePath);
  if (m_WindowList.empty()) {
    EventWindow window(m_ActiveHeader, sessionTimeout);
    window.BeginNewSession();
    m_WindowList.push_back(std::move(window));
  } else if (m_WindowList.back().m_Header == m_ActiveHeader) {
    EventWindow& window = m_WindowList.back();
    window.BeginNewSession();
    // The pause interval is not among the stored fields, so a loaded window would otherwise keep
    // 0.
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
  // shared_from_this() requires that the manager is already owned by a shared_ptr.
  engine::Engine::Current().Tasks().Start(nullptr, UpdateLoop(shared_from_this()));
}

void EventManager::RegisterEvent(const std::string& category, const std::string& action, const std::string& label,
                                 const std::string& value) {
  m_Changed = true;
  Event event;
  event.m_Category = engine::Utf8::Prefix(category, 50);
  event.m_Action = engine::Utf8::Prefix(action, 150);
  event.m_Label = engine::Utf8::Prefix(label, 150);
  event.m_Value = engine::Utf8::Prefix(value, 150);
  event.m_Timestamp = Utility::Now();
  engine::Log::Info("[Session] Registering event: " + event.m_Category + "/" + event.m_Action + "/" + event.m_Label +
                    "/" + event.m_Value);
  ActiveWindow().RegisterEvent(std::move(event));
  // While the server cannot be reached the file would grow without end.
  const int total = Count();
  // Dropping a tenth more than the excess keeps this from running again on the next event: at
  // 10001 events, 1 + 1000 are dropped and 9000 remain.
  if (total > m_MaxStoredEvents) DropOldest(total - m_MaxStoredEvents + m_MaxStoredEvents / 10);
}

// Walks from the oldest window and session forward, taking what each can give. Dropping 1001 from
// sessions of 600 and 700 events empties the first and takes 401 from the second.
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
  // A paused app may be ended by the system without further notice, so the list is written now
  // instead of at the next interval.
  if (paused) Save();
}

// The session end is set before Save so that it reaches the file. A batch still under way is no
// longer trimmed, so its events stay stored and may be sent again after the next start.
void EventManager::Destroy() {
  m_Active = false;
  if (!m_WindowList.empty()) ActiveWindow().CloseWindow();
  if (m_NetworkManager) m_NetworkManager->Stop();
  Save();
}

// The minimum applies just while there is a single window with a single session. Older sessions
// and windows receive no more events, so they are sent without waiting for it.
bool EventManager::CanDispatch() const {
  if (m_WindowList.size() > 1) return true;
  if (m_WindowList.empty()) return false;
  const EventWindow& window = m_WindowList.back();
  if (window.m_SessionList.size() > 1) return true;
  const Session* session = window.ActiveSession();
  return session && session->Count() >= m_DispatchMinEvents;
}

// Needs a non-empty list, which CanDispatch ensures. Above 200 events the batch is cut: with
// windows of 150 and 120 events it takes 150 and then 50, giving m_WindowIndex 1 and m_EventCount
// 50.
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
    // A dry run posts nothing, yet the next Update trims these events as if they had been
    // delivered.
    dispatch->State = DispatchState::Success;
    return dispatch;
  }
  // The callbacks wait in the sender's queue and may outlive the batch, hence the weak pointer.
  // They just set State; the list itself is changed later, in Update.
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
  // Windows before the batch's last one were sent whole. That last one becomes the front and
  // stays, even if emptied, so the list keeps an active window; events recorded during the send
  // lie behind the counted ones and survive.
  m_WindowList.erase(m_WindowList.begin(), m_WindowList.begin() + static_cast<std::ptrdiff_t>(dispatch.m_WindowIndex));
  m_WindowList.front().ClearSubmission(dispatch.m_ActiveSessionIndex, dispatch.m_EventCount);
}

void EventManager::Save() {
  m_Changed = false;
  // Set even if the write fails, so a retry waits for the save interval instead of running each
  // second.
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
  std::string readError;
  std::optional<std::string> text = engine::Files::ReadText(path, &readError);
  if (!text) {
    if (!readError.empty()) engine::Log::Error("Ordrix: the event file " + path + " could not be read: " + readError);
    return {};
  }
  try {
    return engine::JsonUtility::FromJson<EventWindowList>(*text).EventWindows;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Ordrix: unreadable event file kept aside: ") + e.what());
    // Moved away so that the next save does not overwrite it.
    engine::Files::Move(path, path + ".bad");
    return {};
  }
}

int EventManager::Count() const {
  int total = 0;
  for (const EventWindow& window : m_WindowList) total += window.Count();
  return total;
}

// A finished batch is settled first, so the save below writes the trimmed list and a new batch can
// start in the same pass. A failed batch is merely forgotten: its events are still in the list and
// go out with a later one.
void EventManager::Update() {
  if (m_CurrentDispatch && m_CurrentDispatch->State != DispatchState::Sending) {
    if (m_CurrentDispatch->State == DispatchState::Success) OnDispatchSuccess(*m_CurrentDispatch);
    m_CurrentDispatch.reset();
  }
  const float now = engine::Time::Elapsed();
  if (m_Changed && now - m_LastSave > m_SaveInterval) Save();
  if (now - m_LastSubmission > static_cast<float>(m_NetworkInterval)) {
    // Advanced even when nothing is sent, so the next attempt is a full interval away. The initial
    // -1000 lets the first pass try at once with a 30 second interval.
    m_LastSubmission = now;
    // One batch at a time: while a send hangs, a copy of the same events must not queue up behind it.
    if (!m_CurrentDispatch && CanDispatch()) m_CurrentDispatch = BeginDispatch();
  }
}

}  // namespace Ordrix

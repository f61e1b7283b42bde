/*
 * Keeps the session bookkeeping inside a window and the arithmetic that matches a delivered batch
 * to the stored events. New events go to the end of the active session, while delivered ones are
 * removed from the front, so the two do not disturb each other. CloneWindow cuts the copy that is
 * sent, and ClearSubmission later removes the same amount using the session index and event count
 * noted for it.
 */
#include "services/analytics/EventWindow.h"

#include <algorithm>

#include "services/analytics/Utility.h"

namespace Ordrix {

void Session::SubmissionClear(int count) {
  if (count <= 0) return;
  // Erasing past the end would be undefined, so larger counts take this path.
  if (count >= Count()) {
    m_EventList.clear();
    return;
  }
  m_EventList.erase(m_EventList.begin(), m_EventList.begin() + count);
}

// The active session is held as an index because growing or trimming the vector moves its
// elements. For the same reason the returned pointer must not be kept across a change to the list.
Session* EventWindow::ActiveSession() {
  if (!m_ActiveSession || *m_ActiveSession >= m_SessionList.size()) return nullptr;
  return &m_SessionList[*m_ActiveSession];
}

const Session* EventWindow::ActiveSession() const {
  if (!m_ActiveSession || *m_ActiveSession >= m_SessionList.size()) return nullptr;
  return &m_SessionList[*m_ActiveSession];
}

void EventWindow::BeginNewSession() {
  Session* current = ActiveSession();
  if (!current && !m_SessionList.empty()) current = &m_SessionList.back();
  // Must come before m_LastEventTime is overwritten below, or the old session would end at the new
  // one's start.
  if (current) current->m_SessionEnd = m_LastEventTime;

  Session session;
  session.m_SessionStart = Utility::Now();
  m_LastEventTime = session.m_SessionStart;
  m_SessionList.push_back(std::move(session));
  m_ActiveSession = m_SessionList.size() - 1;
}

void EventWindow::RegisterEvent(Event event) {
  if (!ActiveSession()) BeginNewSession();
  m_LastEventTime = event.m_Timestamp;
  ActiveSession()->RegisterEvent(std::move(event));
}

void EventWindow::RegisterPause(bool paused) {
  if (paused) {
    m_LastEventTime = Utility::Now();
    return;
  }
  // With an interval of 1800 seconds, resuming after 2000 opens a new session, and the old one
  // ends at the moment of the pause.
  if (!Utility::IsWithinInterval(m_LastEventTime, m_SessionPauseInterval)) BeginNewSession();
}

void EventWindow::Close() {
  if (!m_SessionList.empty()) m_SessionList.back().m_SessionEnd = m_LastEventTime;
  m_ActiveSession.reset();
}

void EventWindow::CloseWindow() {
  if (Session* session = ActiveSession()) session->m_SessionEnd = Utility::Now();
}

// With 150 of 200 events taken, sessions of 30 and 40 are copied as 30 and the first 20, and
// `count` reaches 200.
EventWindow EventWindow::CloneWindow(int& count, int maxCount) const {
  EventWindow clone(m_Header, m_SessionPauseInterval);
  clone.m_LastEventTime = m_LastEventTime;
  for (const Session& session : m_SessionList) {
    if (count >= maxCount) break;
    if (count + session.Count() <= maxCount) {
      clone.m_SessionList.push_back(session);
      count += session.Count();
      continue;
    }
    Session part;
    part.m_SessionStart = session.m_SessionStart;
    part.m_SessionEnd = session.m_SessionEnd;
    const int take = maxCount - count;
    part.m_EventList.assign(session.m_EventList.begin(), session.m_EventList.begin() + take);
    clone.m_SessionList.push_back(std::move(part));
    count += take;
    break;
  }
  // The last copied session is marked active so that BeginDispatch can read its event count.
  if (!clone.m_SessionList.empty()) clone.m_ActiveSession = clone.m_SessionList.size() - 1;
  return clone;
}

void EventWindow::ClearSubmission(int sessionIndex, int eventCount) {
  if (sessionIndex < 0 || static_cast<size_t>(sessionIndex) >= m_SessionList.size()) return;
  const size_t index = static_cast<size_t>(sessionIndex);
  Session& session = m_SessionList[index];
  size_t removed = 0;
  // The last session is kept even when emptied, as new events still go to it. For sessions of 30
  // and 40 with index 1 and count 20, session 0 is removed and 20 events remain.
  if (index + 1 == m_SessionList.size() || session.Count() > eventCount) {
    session.SubmissionClear(eventCount);
    removed = index;
  } else {
    removed = index + 1;
  }
  m_SessionList.erase(m_SessionList.begin(), m_SessionList.begin() + static_cast<std::ptrdiff_t>(removed));
  // Erasing from the front shifts the indices, so the active one moves down by the same number.
  if (m_ActiveSession) {
    if (*m_ActiveSession < removed)
      m_ActiveSession.reset();
    else
      *m_ActiveSession -= removed;
  }
}

int EventWindow::Count() const {
  int total = 0;
  for (const Session& session : m_SessionList) total += session.Count();
  return total;
}

}  // namespace Ordrix

#pragma once
// The stored records of the analytics SDK. Events are grouped into sessions and sessions into event
// windows, one window per header (country, app version, operating system and environment). The file and
// every batch hold an EventWindowList in the engine's JSON form of declared fields.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/Constants.h"

namespace Ordrix {

class Event {
 public:
  std::string m_Category;
  std::string m_Action;
  std::string m_Label;
  std::string m_Value;
  int64_t m_Timestamp = 0;

  template <class V>
  void Fields(V& v) {
    v("_Category", m_Category);
    v("_Action", m_Action);
    v("_Label", m_Label);
    v("_Value", m_Value);
    v("_Timestamp", m_Timestamp);
  }
};

class Session {
 public:
  int64_t m_SessionStart = 0;
  // 0 while the session is open.
  int64_t m_SessionEnd = 0;
  std::vector<Event> m_EventList;

  void RegisterEvent(Event event) { m_EventList.push_back(std::move(event)); }
  // Removes the first `count` events (all of them when there are no more).
  void SubmissionClear(int count);
  int Count() const { return static_cast<int>(m_EventList.size()); }

  template <class V>
  void Fields(V& v) {
    v("_SessionStart", m_SessionStart);
    v("_SessionEnd", m_SessionEnd);
    v("_EventList", m_EventList);
  }
};

class Header {
 public:
  std::string m_DeviceID;
  std::string m_CountryID;
  std::string m_AppID;
  std::string m_AppVersion;
  AppOS m_AppOS = AppOS::Editor;
  AppEnvironment m_AppEnvironment = AppEnvironment::Beta;

  // Country, app version, OS and environment; the device id and app id are not compared.
  bool operator==(const Header& other) const {
    return m_CountryID == other.m_CountryID && m_AppVersion == other.m_AppVersion && m_AppOS == other.m_AppOS &&
           m_AppEnvironment == other.m_AppEnvironment;
  }

  template <class V>
  void Fields(V& v) {
    v("_DeviceID", m_DeviceID);
    v("_CountryID", m_CountryID);
    v("_AppID", m_AppID);
    v("_AppVersion", m_AppVersion);
    v("_AppOS", m_AppOS);
    v("_AppEnvironment", m_AppEnvironment);
  }
};

class EventWindow {
 public:
  EventWindow() = default;
  EventWindow(Header header, int sessionPauseInterval)
      : m_Header(std::move(header)), m_SessionPauseInterval(sessionPauseInterval) {}

  Header m_Header;
  std::vector<Session> m_SessionList;
  int64_t m_LastEventTime = 0;
  // In memory only: the index of the session events go to (none for a window just loaded), and how long a
  // pause may last before the next resume opens a new session.
  std::optional<size_t> m_ActiveSession;
  int m_SessionPauseInterval = 0;

  // Ends the current session (after loading: the last stored one) at the last event time and opens a new
  // session starting now, which becomes the active one.
  void BeginNewSession();
  // Adds the event to the active session (opening one when there is none) and moves the last event time
  // to the event's time.
  void RegisterEvent(Event event);
  // Pause: the last event time becomes now. Resume: a pause longer than the pause interval opens a new
  // session.
  void RegisterPause(bool paused);
  // The window is left behind: its last session ends at the last event time.
  void Close();
  // Shutdown: the active session ends now.
  void CloseWindow();
  // A copy of this window for a batch that may hold at most `maxCount` events, `count` of which are taken
  // already: the sessions are copied in order while they fit; the one that would pass the limit is copied
  // with its first events only. `count` is advanced by the events copied.
  EventWindow CloneWindow(int& count, int maxCount) const;
  // Drops what a delivered batch carried of this window: `eventCount` events of the session at
  // `sessionIndex` and every session before it (the whole session too when it is not the last one and
  // was sent whole).
  void ClearSubmission(int sessionIndex, int eventCount);
  int Count() const;

  Session* ActiveSession();
  const Session* ActiveSession() const;

  template <class V>
  void Fields(V& v) {
    v("_Header", m_Header);
    v("_SessionList", m_SessionList);
    v("_LastEventTime", m_LastEventTime);
  }
};

class EventWindowList {
 public:
  std::vector<EventWindow> EventWindows;

  template <class V>
  void Fields(V& v) {
    v("EventWindows", EventWindows);
  }
};

}  // namespace Ordrix

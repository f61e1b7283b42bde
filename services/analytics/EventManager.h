#pragma once
// The analytics SDK's event store: records events into the active window's active session, keeps the
// undelivered ones in "fa.txt" in the persistent-data folder, and sends them in batches of at most 200
// events. A once-per-second loop on the main thread saves and starts batches.

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/Constants.h"
#include "services/analytics/EventWindow.h"

namespace Ordrix {

class NetworkManager;

// One batch in flight.
class DataDispatch {
 public:
  DispatchState State = DispatchState::Sending;
  // The last window of the batch: its session count minus 1, and the events of its active session.
  int m_ActiveSessionIndex = 0;
  int m_EventCount = 0;
  // The stored window that the batch's last window was taken from.
  size_t m_WindowIndex = 0;
  // Oldest events were dropped while the batch was under way: its counts no longer address what it
  // carried, so a delivered batch clears nothing (its events may go out once more, none is lost).
  bool m_Overtaken = false;
};

class EventManager : public std::enable_shared_from_this<EventManager> {
 public:
  static constexpr const char* m_FileName = "fa.txt";
  // Milliseconds between passes of the update loop.
  static constexpr int m_UpdateDelay = 1000;
  // Seconds of engine time between saves of a changed list.
  static constexpr float m_SaveInterval = 5.0f;
  static constexpr int m_MaxEvents = 200;
  // Undelivered events kept at most (in memory and in the file); beyond it the oldest tenth is dropped.
  static constexpr int m_MaxStoredEvents = 10000;

  void Initialize(const std::string& country, const std::string& appID, AppEnvironment environment, AppOS appOS,
                  const std::string& serverURL, int dispatchPeriod, int sessionTimeout, int dispatchMinEvents,
                  bool dryRun);
  // Category cut to 50 characters, the others to 150; logged.
  void RegisterEvent(const std::string& category, const std::string& action, const std::string& label,
                     const std::string& value);
  void OnApplicationStateChanged(bool paused);
  // Stops the loops, ends the active session now and saves.
  void Destroy();

  bool CanDispatch() const;
  std::shared_ptr<DataDispatch> BeginDispatch();
  void OnDispatchSuccess(const DataDispatch& dispatch);
  void Save();
  // The windows stored in the file; an empty list when it is missing or unreadable (an unreadable file is
  // kept aside as "fa.txt.bad").
  static std::vector<EventWindow> LoadData(const std::string& path);
  // All events of all windows.
  int Count() const;

  // One pass of the update loop (exposed for tests; the loop calls it every second).
  void Update();

  const std::vector<EventWindow>& Windows() const { return m_WindowList; }
  const Header& ActiveHeader() const { return m_ActiveHeader; }
  EventWindow& ActiveWindow() { return m_WindowList.back(); }
  const std::shared_ptr<DataDispatch>& CurrentDispatch() const { return m_CurrentDispatch; }
  const std::shared_ptr<NetworkManager>& Network() const { return m_NetworkManager; }
  const std::string& FilePath() const { return m_FilePath; }
  bool IsActive() const { return m_Active; }
  bool IsChanged() const { return m_Changed; }

 private:
  // Removes the `count` oldest events (sessions and windows stay); logged.
  void DropOldest(int count);

  std::vector<EventWindow> m_WindowList;
  Header m_ActiveHeader;
  std::shared_ptr<DataDispatch> m_CurrentDispatch;
  std::shared_ptr<NetworkManager> m_NetworkManager;
  std::string m_FilePath;
  int m_NetworkInterval = 30;
  bool m_Active = false;
  float m_LastSubmission = -1000.0f;
  float m_LastSave = 0.0f;
  bool m_Changed = false;
  int m_DispatchMinEvents = 1;
  bool m_DryRun = false;
};

}  // namespace Ordrix

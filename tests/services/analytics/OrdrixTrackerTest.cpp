// The in-house analytics SDK: recording, sessions and windows, the event file, and batches posted to a
// local collection server.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/DeviceIdentifier.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "services/analytics/EventManager.h"
#include "services/analytics/NetworkManager.h"
#include "services/analytics/OrdrixTracker.h"
#include "services/analytics/Utility.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/server/TestTransports.h"

namespace {

using namespace Ordrix;

// A collection server on 127.0.0.1 that keeps every posted body and answers with a settable status.
class CollectionServer {
 public:
  // The handler runs on the server's own threads while the test thread reads and sets the same
  // members, so it holds the mutex throughout. The constructor returns only once the server is
  // running, so a test can post to Url() at once.
  CollectionServer() {
    m_server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bodies.push_back(req.body);
      m_contentTypes.push_back(req.get_header_value("Content-Type"));
      res.status = m_status;
      res.set_content("{}", "application/json");
    });
    // Each connection serves one request and is then closed, so none is left waiting for another
    // when the server stops.
    m_server.set_keep_alive_max_count(1);
    // The system picks a free port. Binding comes before the thread starts, so m_port is already
    // set when Url() is first called.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CollectionServer() {
    // stop() makes listen_after_bind return, which lets the join finish. Without the join,
    // destroying a thread that is still joinable would end the process.
    m_server.stop();
    m_thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/collect"; }
  void SetStatus(int status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
  }
  // Returns a copy made under the lock, since a post may append to the vector while the test looks
  // at the result.
  std::vector<std::string> Bodies() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bodies;
  }
  std::vector<std::string> ContentTypes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contentTypes;
  }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_bodies;
  std::vector<std::string> m_contentTypes;
  int m_status = 200;
};

EventWindowList Parse(const std::string& json) { return engine::JsonUtility::FromJson<EventWindowList>(json); }

// Counts events, not sessions or windows, so a window whose sessions are empty adds 0.
int Total(const EventWindowList& list) {
  int n = 0;
  for (const auto& w : list.EventWindows) n += w.Count();
  return n;
}

// Drives the tracker through real HTTP exchanges while the engine's time is virtual. A test adds
// the component, sets its fields, calls Start and then lets time pass with Run.
class OrdrixTrackerTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // This version and the device id below are the ones WindowOf writes into its header, so a
    // stored window can match the one the tracker builds at start.
    engine::Settings::Set("app.version", "3.1.0");
    engine::DeviceIdentifier::SetUniqueIdentifier("device-1");
    m_transport = std::make_shared<vta::test::SettlingTransport>(engine::WebTransport::Curl(), nullptr);
    engine::WebTransport::SetCurrent(m_transport);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Settings::ClearOverrides();
  }

  // Only creates and configures the component. Start is separate so that a test can still change
  // fields that initialisation reads. Without a URL the tracker points at a port where the test
  // runs no server, so its batches fail.
  OrdrixTracker* AddTracker(const std::string& url = {}) {
    auto* tracker = engine::SceneObject::Create("Ordrix")->AddComponent<OrdrixTracker>();
    tracker->ApplicationID = "app-7";
    tracker->ServerURL = url.empty() ? "http://127.0.0.1:9/none" : url;
    return tracker;
  }
  // Environment and system are the same as in WindowOf, which leaves the country and the app
  // version to decide whether a stored window is continued.
  void Start(const std::string& country = "de") {
    OrdrixTracker::InitializeTracker(country, AppEnvironment::Live, AppOS::Android);
  }
  // Lets virtual time pass in steps of 0.25 s, each after every exchange in transit has finished.
  void Run(float seconds) {
    // Run(31) makes 124 frames of 0.25 s. Settling before each tick keeps real network time out of
    // the count: a reply is in before virtual time moves on.
    for (float t = 0; t < seconds; t += 0.25f) {
      m_transport->Settle();
      TickFrames(1, 0.25f);
    }
  }
  // An app restart: the tracker goes (saving the file) and the engine's process state is reset.
  void Restart() {
    // Needs a living tracker. The data directory stays, so the next AddTracker and Start find the
    // file this one saved.
    engine::DestroyImmediate(&OrdrixTracker::Instance()->Object());
  }
  // A file that does not exist reads as an empty list, so Total(File()) is then 0.
  EventWindowList File() const {
    auto text = engine::Files::ReadText(DataDir() + "/fa.txt");
    return text ? Parse(*text) : EventWindowList{};
  }
  // Has to be called before Start, because the tracker takes up the stored windows when it is
  // initialised.
  void WriteFile(const EventWindowList& list) {
    engine::Files::WriteText(DataDir() + "/fa.txt", engine::JsonUtility::ToJson(list));
  }
  // Builds a window with one session from 100 to 200. The labels count up from "0", so a test can
  // tell from a label where a batch was cut.
  static EventWindow WindowOf(const std::string& country, int events) {
    EventWindow w;
    w.m_Header = Header{"device-1", country, "app-7", "3.1.0", AppOS::Android, AppEnvironment::Live};
    Session s;
    s.m_SessionStart = 100;
    s.m_SessionEnd = 200;
    for (int i = 0; i < events; ++i) s.m_EventList.push_back(Event{"c", "a", std::to_string(i), "", 150});
    w.m_SessionList.push_back(s);
    w.m_LastEventTime = 200;
    return w;
  }

  std::shared_ptr<vta::test::SettlingTransport> m_transport;
};

TEST_F(OrdrixTrackerTest, RecordingNeedsTheComponentAndInitialisation) {
  // No component exists yet, so initialisation itself throws, and the recording below still finds
  // the tracker uninitialised.
  EXPECT_THROW(Start(), std::logic_error);
  try {
    OrdrixTracker::TrackEvent("a", "b", "c", "d");
    FAIL() << "recording before initialisation must throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Tracker has not been initialized, use InitializeTracker first.");
  }
  AddTracker();
  Start();
  EXPECT_TRUE(OrdrixTracker::Initialized());
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Initializing Ordrix SDK: 0.0.2"), 1);
  EXPECT_NO_THROW(OrdrixTracker::TrackEvent("a", "b", "c", "d"));
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "[Session] Registering event: a/b/c/d"), 1);
}

TEST_F(OrdrixTrackerTest, SettingsAreRaisedToTheirLowerBounds) {
  struct Case {
    int period, minEvents, timeout;
    int wantPeriod, wantMin, wantTimeout;
  };
  // The second row lies one below the bounds of 30 and 60 and has a negative minimum, which
  // becomes 1. The third row is above all three bounds and must pass unchanged.
  const Case cases[] = {{5, 0, 10, 30, 1, 60}, {29, -3, 59, 30, 1, 60}, {45, 3, 600, 45, 3, 600}};
  for (const Case& c : cases) {
    OrdrixTracker* tracker = AddTracker();
    // Set before Start, since it is initialisation that raises the values, writing them back into
    // the same fields.
    tracker->DispatchPeriod = c.period;
    tracker->DispatchMinEvents = c.minEvents;
    tracker->SessionTimeout = c.timeout;
    Start();
    EXPECT_EQ(tracker->DispatchPeriod, c.wantPeriod);
    EXPECT_EQ(tracker->DispatchMinEvents, c.wantMin);
    EXPECT_EQ(tracker->SessionTimeout, c.wantTimeout);
    // The active window must get the raised timeout, not the configured one: 10 arrives here as
    // 60.
    EXPECT_EQ(OrdrixTracker::Manager()->ActiveWindow().m_SessionPauseInterval, c.wantTimeout);
    // The first tracker has to go before the next row adds its own, because a second one beside it
    // would destroy itself.
    Restart();
  }
}

TEST_F(OrdrixTrackerTest, FieldsAreCutToTheirLengthsWithoutBreakingCharacters) {
  AddTracker();
  Start();
  const std::string umlauts(60, 'x');
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\xC3\xA4";  // "ä"
  // The category has 60 characters against a limit of 50, the action 200 against 150. The label
  // holds 200 characters in 400 bytes and keeps 150 of them, which is 300 bytes. The value, with
  // 149, stays whole.
  OrdrixTracker::TrackEvent(umlauts, std::string(200, 'a'), wide, std::string(149, 'v'));
  OrdrixTracker::TrackEvent("cat", "act", std::string("bad\xFF", 4), "");
  OrdrixTracker::TrackQRCode(EventQRType::QRAlreadyUsed, "CODE-1");
  // Malformed forms that look like characters: overlong, a surrogate, above U+10FFFF; the cut counts
  // whole characters.
  const std::string R = "\xEF\xBF\xBD";
  // The value has 151 characters in 153 bytes. The 150th is the three-byte euro sign, which must
  // survive whole, while the "!" after it is dropped.
  OrdrixTracker::TrackEvent("\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", std::string(149, 'v') + "\xE2\x82\xAC!");

  const auto& events = OrdrixTracker::Manager()->ActiveWindow().ActiveSession()->m_EventList;
  ASSERT_EQ(events.size(), 4u);
  // Every byte of a malformed form gets its own replacement character: two bytes give two here,
  // and the three and four bytes of the next fields give three and four.
  EXPECT_EQ(events[3].m_Category, R + R);
  EXPECT_EQ(events[3].m_Action, R + R + R);
  EXPECT_EQ(events[3].m_Label, R + R + R + R);
  EXPECT_EQ(events[3].m_Value, std::string(149, 'v') + "\xE2\x82\xAC");
  EXPECT_EQ(events[0].m_Category, std::string(50, 'x'));
  EXPECT_EQ(events[0].m_Action, std::string(150, 'a'));
  EXPECT_EQ(events[0].m_Label.size(), 300u);  // 150 two-byte characters
  EXPECT_EQ(events[0].m_Value, std::string(149, 'v'));
  EXPECT_EQ(events[1].m_Label, "bad\xEF\xBF\xBD");
  EXPECT_EQ(events[2].m_Category, "QR Scan");
  EXPECT_EQ(events[2].m_Action, "QRAlreadyUsed");
  EXPECT_EQ(events[2].m_Label, "CODE-1");
  // No frame has run since the recording, so the clock still shows the same time.
  EXPECT_EQ(events[2].m_Timestamp, Utility::Now());
  // Whatever was recorded can be saved and read back.
  OrdrixTracker::Manager()->Save();
  // All four come back, so the replaced bytes left nothing in the text that the JSON reader
  // refuses.
  EXPECT_EQ(Total(File()), 4);
}

TEST_F(OrdrixTrackerTest, FreshInstallSendsTheFirstEventAndKeepsOnlyWhatCameLater) {
  CollectionServer server;
  AddTracker(server.Url());
  Start();
  Run(40);
  EXPECT_TRUE(server.Bodies().empty()) << "nothing to send before the first event";

  OrdrixTracker::TrackEvent("Button Click", "Main Menu", "QR", "");
  // Long enough to span a whole dispatch period, wherever the timer stood when the event was
  // recorded.
  Run(31);
  ASSERT_EQ(server.Bodies().size(), 1u);
  EXPECT_EQ(server.ContentTypes()[0], "application/json");
  const EventWindowList sent = Parse(server.Bodies()[0]);
  ASSERT_EQ(sent.EventWindows.size(), 1u);
  EXPECT_EQ(sent.EventWindows[0].m_Header.m_DeviceID, "device-1");
  EXPECT_EQ(sent.EventWindows[0].m_Header.m_AppVersion, "3.1.0");
  EXPECT_EQ(sent.EventWindows[0].m_Header.m_AppID, "app-7");
  EXPECT_EQ(sent.EventWindows[0].m_Header.m_AppOS, AppOS::Android);
  EXPECT_EQ(Total(sent), 1);
  EXPECT_EQ(sent.EventWindows[0].m_SessionList[0].m_EventList[0].m_Label, "QR");

  // Recorded after the batch was posted. The success may remove only what the batch contained, so
  // this event has to stay.
  OrdrixTracker::TrackEvent("later", "b", "c", "");
  Run(2);  // the success is applied and the file saved
  // Longer than the five seconds after which changes are saved.
  Run(6);
  EventWindowList stored = File();
  ASSERT_EQ(stored.EventWindows.size(), 1u);
  ASSERT_EQ(Total(stored), 1);
  EXPECT_EQ(stored.EventWindows[0].m_SessionList.back().m_EventList[0].m_Category, "later");
}

TEST_F(OrdrixTrackerTest, FailedBatchKeepsEverythingForTheNextPeriod) {
  CollectionServer server;
  server.SetStatus(500);
  AddTracker(server.Url());
  Start();
  OrdrixTracker::TrackEvent("a", "b", "c", "");
  OrdrixTracker::TrackEvent("a", "b", "d", "");
  // Covers the first batch, which goes out soon after the start, and the handling of its failure.
  Run(3);
  ASSERT_EQ(server.Bodies().size(), 1u);
  EXPECT_EQ(OrdrixTracker::Manager()->Count(), 2);
  server.SetStatus(200);
  // Brings the time since the start to 28 s, still inside the 30 s that a dispatch period lasts at
  // least. The 8 s that follow bring it to 36 s and past the next dispatch.
  Run(25);
  EXPECT_EQ(server.Bodies().size(), 1u) << "the next batch waits for the dispatch period";
  Run(8);
  ASSERT_EQ(server.Bodies().size(), 2u);
  // Equal bodies show that the failure changed nothing in the stored events, their order or their
  // session.
  EXPECT_EQ(server.Bodies()[1], server.Bodies()[0]);
  // The body reaches the server before the tracker has handled the reply, so the events need a
  // little longer to be removed.
  Run(2);
  EXPECT_EQ(OrdrixTracker::Manager()->Count(), 0);
}

TEST_F(OrdrixTrackerTest, AnUnreachableServerCountsAsAFailedBatch) {
  // Here the connection itself fails, so there is no HTTP status to judge the batch by.
  AddTracker("http://127.0.0.1:1/collect");
  Start();
  OrdrixTracker::TrackEvent("a", "b", "c", "");
  Run(4);
  EXPECT_EQ(OrdrixTracker::Manager()->Count(), 1);
  // The failed dispatch is let go, otherwise it would block the batch of the next period.
  EXPECT_EQ(OrdrixTracker::Manager()->CurrentDispatch(), nullptr);
}

TEST_F(OrdrixTrackerTest, OneBatchAtATimeWhileASendHangs) {
  // A port that takes the connection and never answers.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed structure leaves the port at 0, so the system chooses a free one, and getsockname
  // reads it back below.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  // Listening is enough for the system to complete the connection. Without an accept nobody reads
  // the request or answers it.
  ASSERT_EQ(::listen(fd, 8), 0);
  socklen_t len = sizeof(a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  AddTracker("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/collect");
  Start();
  OrdrixTracker::TrackEvent("a", "b", "c", "");
  // Run would not do here: it waits for exchanges in transit to finish, and this one does not
  // finish. TickSeconds only moves virtual time.
  TickSeconds(100, 0.25f);  // three dispatch periods and more
  ASSERT_TRUE(OrdrixTracker::Manager()->CurrentDispatch());
  EXPECT_EQ(OrdrixTracker::Manager()->CurrentDispatch()->State, DispatchState::Sending);
  // The periods that passed meanwhile must not have queued further batches behind the hanging one.
  EXPECT_EQ(OrdrixTracker::Manager()->Network()->QueuedCount(), 0u);
  ::close(fd);
}

TEST_F(OrdrixTrackerTest, WhileUndeliveredTheStoreKeepsOnlyTheNewestEventsUpToItsCap) {
  AddTracker("http://127.0.0.1:1/collect");
  Start();
  // Goes past the cap by 50, so the oldest events have to be dropped while recording.
  const int recorded = EventManager::m_MaxStoredEvents + 50;
  for (int i = 0; i < recorded; ++i) OrdrixTracker::TrackEvent("c", "a", std::to_string(i), "");
  const int kept = OrdrixTracker::Manager()->Count();
  EXPECT_LE(kept, EventManager::m_MaxStoredEvents);
  // Dropping may take more than the surplus, so the test fixes only a range: above half the cap
  // and not over it.
  EXPECT_GT(kept, EventManager::m_MaxStoredEvents / 2);
  EXPECT_GE(CountLogged(engine::LogLevel::Warning, "oldest"), 1);
  // Time for the send to fail and for the delayed save to write the file.
  Run(8);
  const EventWindowList file = File();
  EXPECT_EQ(Total(file), OrdrixTracker::Manager()->Count());
  // The newest events are the ones kept, in order.
  const auto& events = file.EventWindows.back().m_SessionList.back().m_EventList;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().m_Label, std::to_string(recorded - 1));
  // Labels are recording numbers, so both ends together show that the loss was at the front. With
  // 1050 recorded and 900 kept, the first label would be "150" and the last "1049".
  EXPECT_EQ(events.front().m_Label, std::to_string(recorded - kept));
}

TEST_F(OrdrixTrackerTest, BatchAbove200EventsIsCutAcrossWindows) {
  EventWindowList stored;
  stored.EventWindows.push_back(WindowOf("fr", 150));
  // Together 250 events against a batch limit of 200: the older window goes whole with 150, and
  // the remaining 50 come out of this one.
  stored.EventWindows.push_back(WindowOf("de", 100));
  WriteFile(stored);

  CollectionServer server;
  AddTracker(server.Url());
  Start("de");
  ASSERT_EQ(OrdrixTracker::Manager()->Windows().size(), 2u) << "same header: the last window goes on";
  Run(3);
  ASSERT_EQ(server.Bodies().size(), 1u);
  const EventWindowList sent = Parse(server.Bodies()[0]);
  ASSERT_EQ(sent.EventWindows.size(), 2u);
  EXPECT_EQ(sent.EventWindows[0].Count(), 150);
  // The cut falls inside the old session, so the session opened by this start is not part of the
  // batch.
  ASSERT_EQ(sent.EventWindows[1].m_SessionList.size(), 1u);
  EXPECT_EQ(sent.EventWindows[1].Count(), 50);
  // The part that is sent keeps the times of the whole session, although only half of its events
  // are in it.
  EXPECT_EQ(sent.EventWindows[1].m_SessionList[0].m_SessionStart, 100);
  EXPECT_EQ(sent.EventWindows[1].m_SessionList[0].m_SessionEnd, 200);

  Run(2);
  const auto& windows = OrdrixTracker::Manager()->Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].m_Header.m_CountryID, "de");
  ASSERT_EQ(windows[0].m_SessionList.size(), 2u) << "the rest of the old session and the new one";
  EXPECT_EQ(windows[0].m_SessionList[0].Count(), 50);
  // Events "0" to "49" were delivered, so the remainder begins at "50".
  EXPECT_EQ(windows[0].m_SessionList[0].m_EventList.front().m_Label, "50");
}

TEST_F(OrdrixTrackerTest, DryRunDropsBatchesWithoutSending) {
  CollectionServer server;
  OrdrixTracker* tracker = AddTracker(server.Url());
  tracker->DryRun = true;
  Start();
  OrdrixTracker::TrackEvent("a", "b", "c", "");
  Run(3);
  EXPECT_TRUE(server.Bodies().empty());
  // A dry run treats the batch as delivered, so its events leave the store although nothing was
  // posted.
  EXPECT_EQ(OrdrixTracker::Manager()->Count(), 0);
}

TEST_F(OrdrixTrackerTest, LaterStartsOpenASessionThatCanBeSentWithoutEvents) {
  AddTracker();
  Start();
  OrdrixTracker::TrackEvent("a", "b", "c", "");
  const int64_t lastEvent = Utility::Now();
  // Puts ten seconds between the last event and the shutdown, so that the two possible session
  // ends can be told apart below.
  TickSeconds(10, 0.5f);
  Restart();
  EventWindowList saved = File();
  ASSERT_EQ(saved.EventWindows.size(), 1u);
  EXPECT_EQ(saved.EventWindows[0].m_SessionList[0].m_SessionEnd, Utility::Now()) << "shutdown ends the session now";

  CollectionServer server;
  AddTracker(server.Url());
  Start();
  const auto& window = OrdrixTracker::Manager()->Windows().back();
  ASSERT_EQ(window.m_SessionList.size(), 2u);
  EXPECT_EQ(window.m_SessionList[0].m_SessionEnd, lastEvent) << "the next start ends it at its last event";
  Run(3);
  ASSERT_EQ(server.Bodies().size(), 1u) << "two sessions make a batch even without new events";
  Run(2);
  // The finished session was delivered and removed. The active one stays, as it can still take
  // events.
  EXPECT_EQ(OrdrixTracker::Manager()->Windows().back().m_SessionList.size(), 1u);
}

TEST_F(OrdrixTrackerTest, AChangedHeaderStartsANewWindow) {
  struct Case {
    std::string country, version;
    size_t windows;
  };
  // The first row repeats the header and continues the window. Each of the others changes a single
  // field, which alone must be enough for a new window.
  const Case cases[] = {{"de", "3.1.0", 1}, {"at", "3.1.0", 2}, {"de", "3.2.0", 2}};
  for (const Case& c : cases) {
    // Removes what the previous row saved, so that its windows are not counted here.
    engine::Files::Delete(DataDir() + "/fa.txt");
    AddTracker();
    Start("de");
    OrdrixTracker::TrackEvent("a", "b", "c", "");
    Restart();
    const int64_t lastEvent = File().EventWindows[0].m_LastEventTime;
    TickSeconds(5, 0.5f);

    engine::Settings::Set("app.version", c.version);
    AddTracker();
    Start(c.country);
    const auto& windows = OrdrixTracker::Manager()->Windows();
    ASSERT_EQ(windows.size(), c.windows) << c.country << " " << c.version;
    EXPECT_EQ(windows.back().m_Header.m_CountryID, c.country);
    EXPECT_EQ(windows.back().m_Header.m_AppVersion, c.version);
    if (c.windows == 2) {
      // The old window's session ends at its last event, not at the restart five seconds later.
      EXPECT_EQ(windows[0].m_SessionList.back().m_SessionEnd, lastEvent);
    }
    Restart();
    engine::Settings::Set("app.version", "3.1.0");
  }
}

TEST_F(OrdrixTrackerTest, ResumeAfterTheSessionTimeOutOpensANewSession) {
  struct Case {
    int pauseSeconds;
    size_t sessions;
  };
  // The timeout is 1800 s: a pause of exactly that length still continues the session, and one
  // second more opens a new one.
  const Case cases[] = {{1799, 1}, {1800, 1}, {1801, 2}};
  for (const Case& c : cases) {
    engine::Files::Delete(DataDir() + "/fa.txt");
    OrdrixTracker* tracker = AddTracker();
    Start();
    tracker->OnApplicationPause(true);
    const int64_t pausedAt = Utility::Now();
    EXPECT_TRUE(engine::Files::Exists(DataDir() + "/fa.txt")) << "a pause saves at once";
    // Moves the clock directly instead of running frames, so the pause has exactly the length of
    // the case.
    engine::Clock::SetFixed(engine::Clock::UnixMilliseconds() + c.pauseSeconds * 1000LL);
    tracker->OnApplicationPause(false);
    const auto& sessions = OrdrixTracker::Manager()->ActiveWindow().m_SessionList;
    ASSERT_EQ(sessions.size(), c.sessions) << c.pauseSeconds;
    if (c.sessions == 2) {
      // The time spent in the background does not count: the old session ends when the pause
      // began.
      EXPECT_EQ(sessions[0].m_SessionEnd, pausedAt);
    }
    Restart();
  }
}

TEST_F(OrdrixTrackerTest, AnUnreadableFileIsKeptAsideAndAnEmptyListStarts) {
  // JSON broken off in the middle, as a half-written file would leave it.
  engine::Files::WriteText(DataDir() + "/fa.txt", "{\"EventWindows\": [");
  AddTracker();
  Start();
  EXPECT_EQ(OrdrixTracker::Manager()->Windows().size(), 1u);
  EXPECT_EQ(OrdrixTracker::Manager()->Count(), 0);
  // The text must be kept unchanged under the second name, because a later save writes fa.txt
  // anew.
  EXPECT_EQ(engine::Files::ReadText(DataDir() + "/fa.txt.bad").value_or(""), "{\"EventWindows\": [");
}

TEST_F(OrdrixTrackerTest, ASecondTrackerDestroysItselfAndKeepsTheFirst) {
  OrdrixTracker* first = AddTracker();
  engine::SceneObject* second = engine::SceneObject::Create("Second");
  second->AddComponent<OrdrixTracker>();
  // Gives the second tracker a frame for its destruction to take effect before the lookup.
  TickFrames(1);
  EXPECT_EQ(OrdrixTracker::Instance(), first);
  EXPECT_TRUE(engine::Find("Second") == nullptr);
}

TEST_F(OrdrixTrackerTest, ChangedEventsAreSavedAfterFiveSeconds) {
  AddTracker();
  Start();
  Run(2);
  OrdrixTracker::TrackEvent("a", "b", "c", "");
  // Not sent: there is no server, so the batch fails and the event stays.
  Run(7);
  EXPECT_EQ(Total(File()), 1);
  // The save clears the changed mark even though the event is still undelivered.
  EXPECT_FALSE(OrdrixTracker::Manager()->IsChanged());
}

}  // namespace

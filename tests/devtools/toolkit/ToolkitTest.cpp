/*
 * Checks the toolkit's logger, serializers, gesture and key input, singletons, timer and small
 * helpers by calling them as a program would and comparing exact texts, files and states. Most
 * cases step the frames themselves, because components wake up and read input during a frame. The
 * upload cases use a fixture with a server double that answers on its own thread, so they wait for
 * a condition and not for a fixed number of frames. Several parts keep static state, such as the
 * current logger, the texture type and the shared dictionary, so the order of the calls inside a
 * test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "devtools/toolkit/InputManager.h"
#include "devtools/toolkit/Log.h"
#include "devtools/toolkit/Serializer.h"
#include "devtools/toolkit/Singleton.h"
#include "devtools/toolkit/Timer.h"
#include "devtools/toolkit/Utils.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using namespace Lorvane;
using engine::Input;
using engine::KeyCode;

class ToolkitTest : public vta::test::EngineFixture {};

// ---- logger ---------------------------------------------------------------------------------------

TEST_F(ToolkitTest, MessagesCarryTheTimeStampAndTheirTextsOnOneOrSeveralLines) {
  // The fixture's wall clock starts at 2026-01-01 00:00:00 UTC.
  EXPECT_EQ(Log::TimeStamp(), "[01/01/2026 00:00:00]");
  // One text stays on the line of the stamp. From two texts on, each gets a line of its own behind
  // a tab and the stamp stands alone.
  EXPECT_EQ(Log::Format({"a"}), "[01/01/2026 00:00:00] a");
  EXPECT_EQ(Log::Format({"a", "b"}), "[01/01/2026 00:00:00]\n\ta\n\tb");
}

TEST_F(ToolkitTest, EachSinkTakesOnlyMessagesFromItsOwnPriorityUp) {
  auto* object = engine::SceneObject::Create("Logger");
  Log* log = object->AddComponent<Log>();
  log->useConsole = false;
  log->useFile = true;
  // With the file at WARNING, the file gets "loud" and "louder" from the three messages below but
  // not "quiet".
  log->logPriorityFile = LOG_PRIORITY::WARNING;
  log->useUI = true;
  log->logPriorityUI = LOG_PRIORITY::NONE;
  TickFrames(1);
  ASSERT_EQ(Log::instance(), log);

  Log::Info({"quiet"});
  Log::Warning({"loud"});
  Log::Fatal({"louder"});
  // A failed read turns into an empty text, so a missing file shows as a mismatch in the next
  // check.
  const std::string file = engine::Files::ReadText(log->LogFilePath()).value_or("");
  EXPECT_EQ(file, "[01/01/2026 00:00:00] loud\n[01/01/2026 00:00:00] louder\n");
  EXPECT_TRUE(log->UIText().empty());  // NONE takes nothing

  // The priority is changed on the running logger and applies from the next message on. The three
  // earlier messages are not brought back.
  log->logPriorityUI = LOG_PRIORITY::INFO;
  Log::Info({"first"});
  Log::Info({"second"});
  EXPECT_EQ(log->UIText(), "[01/01/2026 00:00:00] second\n[01/01/2026 00:00:00] first\n");  // newest on top
}

TEST_F(ToolkitTest, CustomTagsSkipEmptyPartsAndMatchInAnyCase) {
  auto* object = engine::SceneObject::Create("Logger");
  // The object is off while the component is added, so the raw tags are in place before the logger
  // wakes up. The list is then filled by SetActive itself, with no frame in between.
  object->SetActive(false);
  Log* log = object->AddComponent<Log>();
  log->customTagsRaw = "net;;ui";
  object->SetActive(true);
  EXPECT_EQ(log->customTags, (std::vector<std::string>{"net", "ui"}));
  EXPECT_TRUE(Log::ContainsTag("UI"));
  EXPECT_FALSE(Log::ContainsTag("db"));
  // The logged heading quotes the raw text with its empty part, while the lines under it show the
  // two tags that were kept.
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Custom Tags [net;;ui]\n - net\n - ui\n"), 1);
}

class ToolkitUploadTest : public vta::test::ServerFixture {};

// The bodies of the log uploads the server has received, in their order.
std::vector<std::string> LogBodies(const vta::test::AppServerDouble& server) {
  std::vector<std::string> bodies;
  for (const vta::test::LoggedRequest& request : server.RequestsTo("log")) bodies.push_back(request.body);
  return bodies;
}

TEST_F(ToolkitUploadTest, FailedUploadsGoInOrderToThePendingFileAndSentOnesAreDeleted) {
  // The handler runs on the server's thread: the bodies are read from the server's own (locked) log.
  std::atomic<int> status = 500;
  // The status is atomic because the test sets it to 200 while the server's thread may be reading
  // it.
  Server().Route("POST", "log", vta::test::Credential::None, [&](const vta::test::LoggedRequest& request) {
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    return vta::test::Reply{status.load(), "", {}};
  });
  const auto bodies = [&] { return LogBodies(Server()); };
  auto* object = engine::SceneObject::Create("Logger");
  // Kept off until the sink and its address are set, so the logger wakes up with both in place.
  object->SetActive(false);
  Log* log = object->AddComponent<Log>();
  log->useConsole = false;
  log->useServer = true;
  log->request_url = Server().BaseUrl() + vta::test::AppServerDouble::ApiRoot + "log";
  object->SetActive(true);
  Frames(1);
  for (const char* text : {"one", "two", "three"}) Log::Warning({text});
  Log::Error({"four", "lines"});
  Log::Info({"below the server's priority"});
  // Counted before another frame runs, while each message still waits in a file of its own. The
  // info message adds none, or there would be six entries.
  ASSERT_EQ(engine::Files::List(log->LogFileDirectory()).size(), 5u);  // four messages and the Pending folder

  ASSERT_TRUE(RunUntil([&] { return bodies().size() == 4; }, 30));
  // The server lists a request before the client has dealt with the reply. These frames let the
  // logger move the failed messages and delete their single files.
  Frames(2);
  // Line breaks travel encoded: each break with its tab becomes &&&, and ### closes the message.
  EXPECT_EQ(bodies()[3], "{\"logMessage\":\"[01/01/2026 00:00:00]&&&four&&&lines###\"}");
  // The pending file keeps the &&& but ends each message with a real newline, so a message of
  // several texts still takes one line.
  EXPECT_EQ(engine::Files::ReadText(log->PendingFilePath()).value_or(""),
            "[01/01/2026 00:00:00] one\n[01/01/2026 00:00:00] two\n[01/01/2026 00:00:00] three\n"
            "[01/01/2026 00:00:00]&&&four&&&lines\n");
  // A message that went to the pending file must not stay behind as a single file too, or it would
  // be sent twice.
  EXPECT_EQ(engine::Files::List(log->LogFileDirectory()), (std::vector<std::string>{"Pending"}));

  // The pending file is retried on the next pending scan; once it goes through it is deleted.
  status = 200;
  ASSERT_TRUE(RunUntil([&] { return !engine::Files::Exists(log->PendingFilePath()); }, 30));
  // Four failed single uploads and one more request make five: the whole pending file went out in
  // one body, not message by message.
  EXPECT_EQ(bodies().size(), 5u);
}

// Messages written within one clock tick differ only by their counter: more than ten of them still
// upload in the order they were written.
TEST_F(ToolkitUploadTest, ManyMessagesOfOneTickUploadInTheirOrder) {
  Server().Route("POST", "log", vta::test::Credential::None, [](const vta::test::LoggedRequest&) {
    return vta::test::Reply{200, "", {}};
  });
  const auto bodies = [&] { return LogBodies(Server()); };
  auto* object = engine::SceneObject::Create("Logger");
  object->SetActive(false);
  Log* log = object->AddComponent<Log>();
  log->useConsole = false;
  log->useServer = true;
  log->request_url = Server().BaseUrl() + vta::test::AppServerDouble::ApiRoot + "log";
  object->SetActive(true);
  Frames(1);
  std::vector<std::string> expected;
  // Twelve messages take the counter to two digits, where names compared as plain text would put
  // 10 before 2 and break the order.
  for (int i = 0; i < 12; ++i) {
    Log::Warning({"message " + std::to_string(i)});
    expected.push_back("{\"logMessage\":\"[01/01/2026 00:00:00] message " + std::to_string(i) + "###\"}");
  }
  ASSERT_TRUE(RunUntil([&] { return bodies().size() == expected.size(); }, 30));
  // Comparing the whole lists checks the order as well as the content; the wait above looked at
  // the number alone.
  EXPECT_EQ(bodies(), expected);
}

// ---- serializers --------------------------------------------------------------------------------------

TEST_F(ToolkitTest, AGraphOfEveryKindReadsBackAsWritten) {
  auto texture = std::make_shared<engine::Texture2D>(3, 2);
  // The texture is not square and the marked pixels sit in opposite corners, one half transparent,
  // so swapped sides, a flipped row or a lost alpha would show.
  texture->SetPixel32(0, 0, {255, 0, 0, 255});
  texture->SetPixel32(2, 1, {0, 0, 255, 128});
  // 2^53 does not fit in 32 bits, so a count stored as a plain int would not come back equal. The
  // fractions are exact in binary and need no tolerance.
  const Object graph(ObjectMap{{"flag", true},
                               {"count", 1LL << 53},
                               {"ratio", 0.25},
                               {"name", "Ünïcode \"q\""},
                               {"pos", engine::Vector3{1, 2, 3}},
                               {"uv", engine::Vector2{4, 5}},
                               {"v4", engine::Vector4{1, 2, 3, 4}},
                               {"turn", engine::Quaternion{0, 0, 0, 1}},
                               {"tint", engine::Color{0.5f, 0.25f, 1, 1}},
                               {"tint32", engine::Color32{1, 2, 3, 4}},
                               {"picture", texture},
                               {"nothing", Object()},
                               {"list", ObjectList{1, "two", ObjectList{3.5}}}});
  const std::string path = DataDir() + "/graph.bin";
  for (auto type : {TEXTURE2D_COMPRESSION_TYPE::PNG, TEXTURE2D_COMPRESSION_TYPE::RAW}) {
    // The type is a static that has to be set before the save; ss().texture then shows which one
    // is in use.
    Serializer::Texture2DCompressionType = type;
    Serializer serializer;
    serializer.Save(graph, path);
    EXPECT_EQ(Serializer::ss().texture, type);
    EXPECT_EQ(serializer.Load(path), graph);
  }
  // The loop ends on RAW and the static outlives this test, so it is left at PNG.
  Serializer::Texture2DCompressionType = TEXTURE2D_COMPRESSION_TYPE::PNG;
  EXPECT_TRUE(Serializer().Load(DataDir() + "/missing.bin").IsNull());
}

TEST_F(ToolkitTest, DictionariesSaveOnlyWithEntriesAndDamagedFilesReadAsNothing) {
  const std::string path = DataDir() + "/dict.bin";
  Serializer serializer;
  // An empty dictionary is refused and writes no file, which is why the load that follows has
  // nothing to read.
  EXPECT_FALSE(serializer.SaveDictionary(path));
  EXPECT_FALSE(engine::Files::Exists(path));
  EXPECT_FALSE(serializer.LoadDictionary(path));

  EXPECT_TRUE(serializer.AddToDictionary("a", 1));
  // A taken key is refused and keeps its first value: "a" reads back as 1 further down, not 2.
  EXPECT_FALSE(serializer.AddToDictionary("a", 2));
  EXPECT_TRUE(serializer.AddToDictionary("b", "x"));
  EXPECT_TRUE(serializer.SaveDictionary(path));

  // Cleared first, so the keys found afterwards can come from nowhere but the file.
  StaticSerializer::ClearDictionary();
  EXPECT_TRUE(StaticSerializer::LoadDictionary(path));
  EXPECT_EQ(StaticSerializer::GetAllKeys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(StaticSerializer::GetFromDictionary("a"), Object(1));
  EXPECT_TRUE(StaticSerializer::GetFromDictionary("zz").IsNull());

  // Cut short, or not a graph at all.
  auto bytes = *engine::Files::ReadBytes(path);
  for (std::vector<uint8_t> damaged : {std::vector<uint8_t>(bytes.begin(), bytes.end() - 3),
                                      std::vector<uint8_t>{'P', 'K', 3, 4, 0}}) {
    engine::Files::WriteBytes(path, damaged);
    // Emptied on each pass, so the count of one belongs to this load and not to the one before.
    ClearLogged();
    EXPECT_FALSE(serializer.LoadDictionary(path));
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Cannot read " + path), 1);
  }
  EXPECT_EQ(serializer.GetAllKeys().size(), 2u);  // a failed load keeps the dictionary
}

// ---- gestures and key combinations ----------------------------------------------------------------------

class ToolkitInputTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The manager needs a frame to wake up before the tests feed it input.
    engine::SceneObject::Create("Input")->AddComponent<InputManager>();
    TickFrames(1);
  }
  // The position is set before the button, so the press starts at the given point. Like the other
  // two helpers it ends with a frame, after which the static getters show the new step.
  void Press(engine::Vector2 at) {
    Input::SetMousePosition(at);
    Input::PressMouseButton(0);
    TickFrames(1);
  }
  void MoveTo(engine::Vector2 at) {
    Input::SetMousePosition(at);
    TickFrames(1);
  }
  void Release() {
    Input::ReleaseMouseButton(0);
    TickFrames(1);
  }
};

TEST_F(ToolkitInputTest, ClicksLongClicksDragsAndSwipesFollowTheirThresholds) {
  Press({100, 100});
  TickSeconds(0.35f);
  Release();
  EXPECT_TRUE(InputManager::click());
  EXPECT_FALSE(InputManager::click());  // read once

  Press({100, 100});
  TickSeconds(1.2f);
  // The long click is reported while the button is still down, and the release that follows no
  // longer counts as a click.
  EXPECT_TRUE(InputManager::longClick());
  Release();
  EXPECT_FALSE(InputManager::click());

  struct Case {
    engine::Vector2 to;
    bool horizontal, vertical;
    InputManager::SWIPES swipe;
  };
  // Seen from (100, 100) the moves are (6, 2), (6, 5), (60, 10) and (-10, -60). The vertical flag
  // wins in the second and third although x moved further, so the flags do not name the longer
  // axis. The swipe does: 60 is far enough for RIGHT or DOWN, 6 is not.
  for (const Case& c : {Case{{106, 102}, true, false, InputManager::SWIPES::NONE},
                        Case{{106, 105}, false, true, InputManager::SWIPES::NONE},
                        Case{{160, 110}, false, true, InputManager::SWIPES::RIGHT},
                        Case{{90, 40}, false, true, InputManager::SWIPES::DOWN}}) {
    Press({100, 100});
    MoveTo(c.to);
    EXPECT_TRUE(InputManager::drag());
    EXPECT_EQ(InputManager::dragHorizontal(), c.horizontal) << c.to.x << "," << c.to.y;
    EXPECT_EQ(InputManager::dragVertical(), c.vertical) << c.to.x << "," << c.to.y;
    EXPECT_EQ(InputManager::swipe(), c.swipe) << c.to.x << "," << c.to.y;
    Release();
    EXPECT_FALSE(InputManager::click());  // a press that moved is no click
    EXPECT_FALSE(InputManager::drag());
  }
}

TEST_F(ToolkitInputTest, ACombinationFiresWhenItsLastKeyGoesDownWhileTheOthersAreHeld) {
  int fired = 0;
  InputManager::AddKeyCombination("Combo", {KeyCode::LeftControl, KeyCode::F2}, [&] { ++fired; });
  // F2 goes down first and Control second. Both are held then, but the last key of the list was
  // not the last to go down, so nothing fires.
  Input::PressKey(KeyCode::F2);
  TickFrames(1);
  Input::PressKey(KeyCode::LeftControl);
  TickFrames(1);
  EXPECT_EQ(fired, 0);
  Input::ReleaseKey(KeyCode::F2);
  TickFrames(1);
  // Control was held all along, so pressing F2 again completes the combination, once.
  Input::PressKey(KeyCode::F2);
  TickFrames(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Combination: Combo"), 1);
}

// ---- singleton, timer, utilities -----------------------------------------------------------------------

class Plain : public Lorvane::Singleton<Plain> {};
// The Template member makes instance() look for a template where Plain gets an empty object;
// nothing exists under this path, so the call throws.
class FromTemplate : public Lorvane::Singleton<FromTemplate> {
 public:
  static constexpr Lorvane::TemplateAttribute Template{"Templates/NotThere"};
};

TEST_F(ToolkitTest, SingletonsAreMadeOnAnEmptyObjectOrFailLoudlyForAMissingTemplate) {
  Plain* made = Plain::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "Plain");
  EXPECT_TRUE(Plain::instantiated());
  EXPECT_EQ(Plain::instance(), made);
  // A second one destroys itself as it wakes up.
  auto* second = engine::SceneObject::Create("Second");
  second->AddComponent<Plain>();
  // The frame lets the second component remove itself before the survivors are counted.
  TickFrames(1);
  EXPECT_EQ(Plain::instance(), made);
  EXPECT_EQ(engine::FindObjectsOfType<Plain>().size(), 1u);

  engine::Destroy(&made->Object());
  TickFrames(1);
  EXPECT_TRUE(Plain::destroyed());
  EXPECT_NE(Plain::instance(), nullptr);  // made again

  EXPECT_THROW(FromTemplate::instance(), std::runtime_error);
}

TEST_F(ToolkitTest, ATimerCountsDownWithoutItsPauses) {
  Timer timer;
  EXPECT_FLOAT_EQ(timer.CheckTime(), 45);
  timer.Run();
  TickSeconds(10, 0.5f);
  timer.Pause();
  TickSeconds(5, 0.5f);
  // 45 - 10 = 35: the 5 seconds spent in the pause are not taken off.
  EXPECT_NEAR(timer.CheckTime(), 35, 1e-3);
  timer.Run();
  TickSeconds(10, 0.5f);
  // Run after a pause goes on from 35, so 10 more seconds leave 25. The tolerance allows for the
  // rounding of many half-second steps.
  EXPECT_NEAR(timer.CheckTime(), 25, 1e-3);
  EXPECT_EQ(timer.Status(), Timer::STATUS::RUNNING);
  // Stop gives back the full 45, unlike Pause, which keeps the rest.
  timer.Stop();
  EXPECT_FLOAT_EQ(timer.CheckTime(), 45);
}

TEST_F(ToolkitTest, UtilitiesDrawDistinctNumbersShuffleAndCleanTexts) {
  std::vector<int> drawn = Utils::GenerateRandomList(0, 5, 5);
  // The draw comes in random order, so it is sorted to compare. The upper bound 5 is not part of
  // the range.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4}));
  // Nine numbers are asked for but the range from 3 up to 4 holds one, so the list comes back
  // short and without repeats.
  EXPECT_EQ(Utils::GenerateRandomList(3, 4, 9), (std::vector<int>{3}));

  std::vector<int> list{1, 2, 3, 4};
  std::vector<int> shuffled = Utils::Randomize(list);
  // Randomize empties the list it is given, so callers must go on with the returned one.
  EXPECT_TRUE(list.empty());
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4}));
  Utils::Swap(shuffled, 0, 3);
  EXPECT_EQ(shuffled, (std::vector<int>{4, 2, 3, 1}));
  EXPECT_TRUE(Utils::ExistsInList(shuffled, 3));

  // Letters, digits, the dot and the underscore stay. The é goes as a whole and leaves no stray
  // byte of its encoding.
  EXPECT_EQ(Utils::RemoveSpecialCharacters("a-b c.d_é9!"), "abc.d_9");
}

}  // namespace

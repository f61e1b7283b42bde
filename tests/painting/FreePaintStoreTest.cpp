// Free paint's store over a real painter: the stroke history (undo, redo, play), saving the picture and
// the recording on close, the list of the newest three drawings, reopening a drawing, and damaged or
// failing files.

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/media/images/Texture2D.h"
#include "painting/engine/DrawingPathList.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using namespace VTFreePaint;

// Records which replay events the store emits.
class ReplayWatcher : public Flux::IFluxStoreObserver {
 public:
  std::vector<std::pair<bool, bool>> replays;  // (Instant, Clear)
  int saves = 0;
  // Events of other types are ignored. As yields nothing for a different type, so the two checks
  // are independent.
  void Refresh(Flux::EventPtr event) override {
    if (auto r = Flux::As<FPReplayDrawing>(event)) replays.emplace_back(r->Instant, r->Clear);
    if (Flux::Is<FPSavePaint>(event)) ++saves;
  }
};

// Runs the store and a real painter without the canvas screen. An action goes through the
// dispatcher to the store, which updates its history and emits events; the canvas driver passes
// replay and save events to the painter, while the watcher records them. The host keeps the game
// data returned on each close, and feeding it back in reopens the activity.
class FreePaintStoreTest : public PaintFixture {
 protected:
  void Open() {
    MakeStore();
    MakePainter();
    // Both observers are registered before the intro is reported as finished, because a reopened
    // drawing is replayed from then on and the painter would otherwise miss the event.
    m_store->RegisterObserver(&m_watcher);
    m_store->RegisterObserver(&m_canvasDriver);
    Dispatch<FPCameraAnimFinished>();
    TickFrames(2);
  }
  void TearDown() override {
    // After a close the store has left its dispatcher and no instance is registered any more, so a
    // set pointer alone is not enough to unregister. The observers are members of the fixture and
    // must not stay registered beyond it.
    if (m_store && FPStore::InstanceExists()) {
      m_store->UnregisterObserver(&m_watcher);
      m_store->UnregisterObserver(&m_canvasDriver);
    }
    PaintFixture::TearDown();
  }
  // Builds the action from the arguments and sends it. The tests read the results on the next
  // line, so the store has to act before this returns.
  template <class A, class... Args>
  void Dispatch(Args... args) {
    FPDispatcher::Instance().Dispatch(std::make_shared<A>(args...));
  }
  // Paints a stroke and closes, as the child would; returns the game data handed back.
  std::string PaintAndClose(float y) {
    // The stroke runs level at height y from x = -0.3 to 0.3. The host collects one entry per
    // close, so the last one belongs to this call.
    Stroke({{-0.3f, y}, {0.3f, y}});
    Dispatch<FPCloseContent>();
    return m_host.closed.empty() ? std::string() : m_host.closed.back();
  }
  // Text that cannot be parsed gives an empty list. Callers that take the first entry rely on a
  // drawing having been saved.
  std::vector<std::string> ListOf(const std::string& gameData) {
    auto list = VTPaintEngine::DrawingPathList::FromGameData(gameData);
    return list ? list->Drawings : std::vector<std::string>{};
  }
  // A fresh activity over the same host, as the host opens it again.
  void Reopen(std::string gameData, std::any payload = {}) {
    // Closing leaves the old objects standing. They are destroyed, and a frame passes, before a
    // new store is made, so that two stores never exist side by side.
    engine::Destroy(&m_store->Object());
    engine::Destroy(&m_painter->Object());
    TickFrames(1);
    // The host's data must be in place before Open, since the new store starts from it. An empty
    // payload begins a new drawing; a picture path asks for that drawing.
    m_host.gameData = std::move(gameData);
    m_host.payload = std::move(payload);
    Open();
  }

  // Does what the canvas screen does with the store's replay and save events.
  struct CanvasDriver : Flux::IFluxStoreObserver {
    explicit CanvasDriver(FreePaintStoreTest* t) : test(t) {}
    FreePaintStoreTest* test;
    void Refresh(Flux::EventPtr event) override {
      // The painter may not exist yet when an event arrives, and then there is nothing to replay
      // or save.
      if (!test->m_painter) return;
      if (auto r = Flux::As<FPReplayDrawing>(event)) test->m_painter->ReplayDrawing(r->Instant, r->Clear);
      if (Flux::Is<FPSavePaint>(event)) test->m_painter->SavePaint();
    }
  };
  ReplayWatcher m_watcher;
  // Only the pointer is kept at this point, so it does no harm that the fixture is still being
  // constructed.
  CanvasDriver m_canvasDriver{this};
};

TEST_F(FreePaintStoreTest, UndoRedoAndPlayMoveByWholeStrokes) {
  Open();
  Stroke({{-0.4f, 0.2f}, {-0.2f, 0.2f}});
  // The canvas is copied after each stroke, and the copies are what undo and redo must reproduce
  // exactly.
  const auto one = CanvasPixels();
  Stroke({{-0.1f, 0.2f}, {0.1f, 0.2f}});
  const auto two = CanvasPixels();
  Stroke({{0.2f, 0.2f}, {0.4f, 0.2f}});
  const auto three = CanvasPixels();
  EXPECT_TRUE(m_store->CanUndoStep());
  EXPECT_FALSE(m_store->CanRedoStep());

  struct Move {
    bool undo;
    std::pair<bool, bool> event;
    const std::vector<engine::Color32>* canvas;
    int index;
  };
  const std::vector<engine::Color32> empty(static_cast<size_t>(kWidth * kHeight), engine::Color32(0, 0, 0, 0));
  // The walk starts at stroke 2. Undo to 1 and to 0 repaints at once without the clear flag; undo
  // from 0 to -1 sends a clear instead and leaves a transparent canvas; redo brings back stroke 0.
  for (const Move& m : std::vector<Move>{{true, {true, false}, &two, 1},
                                         {true, {true, false}, &one, 0},
                                         {true, {false, true}, &empty, -1},
                                         {false, {true, false}, &one, 0}}) {
    // The record is emptied before each move, so the size check proves that one move emits exactly
    // one event.
    m_watcher.replays.clear();
    if (m.undo) Dispatch<FPPreviousReplayStep>(); else Dispatch<FPNextReplayStep>();
    ASSERT_EQ(m_watcher.replays.size(), 1u);
    EXPECT_EQ(m_watcher.replays[0], m.event);
    EXPECT_EQ(m_store->CurrentStartingStepIdx(), m.index);
    EXPECT_TRUE(CanvasPixels() == *m.canvas) << "after moving to stroke " << m.index;
  }
  // Nothing to undo below -1: no event.
  Dispatch<FPPreviousReplayStep>();
  // The undo above still moved from 0 to -1. Its event is dropped here, so whatever is recorded
  // afterwards comes from the undo at -1.
  m_watcher.replays.clear();
  Dispatch<FPPreviousReplayStep>();
  EXPECT_TRUE(m_watcher.replays.empty());

  // Play shows every recorded stroke again, slowly.
  Dispatch<FPReplayDrawing>();
  ASSERT_EQ(m_watcher.replays.size(), 1u);
  EXPECT_EQ(m_watcher.replays[0], std::make_pair(false, false));
  // The index jumps from -1 to the last stroke as soon as play starts, while the slow replay is
  // still running.
  EXPECT_EQ(m_store->CurrentStartingStepIdx(), 2);
  TickSeconds(3);
  EXPECT_FALSE(m_store->IsReplaying);
  EXPECT_TRUE(CanvasPixels() == three);
}

TEST_F(FreePaintStoreTest, ANewStrokeAfterUndoDropsTheUndoneStroke) {
  Open();
  for (float y : {-0.2f, 0.0f, 0.2f}) Stroke({{-0.2f, y}, {0.2f, y}});
  Dispatch<FPPreviousReplayStep>();
  Stroke({{-0.2f, 0.4f}, {0.2f, 0.4f}});
  const auto* rec = m_store->PaintRecorder();
  // A stroke through two points makes three steps: press, move and release. Three strokes start at
  // 0, 3 and 6; the undone third is cut off and the new one takes its place at 6, which its height
  // of 0.4 confirms.
  EXPECT_EQ(rec->StartingSteps(), (std::vector<int>{0, 3, 6}));
  EXPECT_EQ(rec->Steps().size(), 9u);
  EXPECT_FLOAT_EQ(rec->Steps()[6].StartPoint.y, 0.4f);
  EXPECT_FALSE(m_store->CanRedoStep());

  // Undoing everything, then drawing, leaves only the new stroke.
  for (int i = 0; i < 3; ++i) Dispatch<FPPreviousReplayStep>();
  Down(0, 0);
  Up();
  EXPECT_EQ(rec->StartingSteps(), (std::vector<int>{0}));
  EXPECT_EQ(rec->Steps().size(), 2u);
}

TEST_F(FreePaintStoreTest, ClosingSavesTheJpegAndTheRecordingAndHandsBackTheList) {
  Open();
  const std::string gameData = PaintAndClose(0);
  const auto list = ListOf(gameData);
  ASSERT_EQ(list.size(), 1u);
  // The picture lies in a folder for the child, here 7, below the host's save path, and is named
  // after the drawing.
  const std::string expected = m_host.savePath + "7/" + m_store->CurrentDrawingName + ".jpg";
  EXPECT_EQ(list[0], expected);
  EXPECT_EQ(m_watcher.saves, 1);
  EXPECT_EQ(m_host.Count("Saved Drawing"), 1);

  engine::Texture2D picture;
  auto bytes = engine::Files::ReadBytes(expected);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(picture.LoadImage(*bytes));
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 360);
  // The stroke over white paper: blue in the middle, paper at the corner.
  const auto middle = picture.GetPixel32(320, 180);
  // The limits are loose because JPEG compression shifts colours slightly.
  EXPECT_LT(middle.r, 40);
  EXPECT_GT(middle.b, 200);
  EXPECT_GT(picture.GetPixel32(10, 10).r, 240);
  // The recording has the picture's path with another extension, which is how a reopened picture
  // finds its strokes.
  auto recording = VTPaintEngine::RecordingData::Load(VTPaintEngine::ReplaceJpg(expected, "json"));
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->Steps().size(), m_store->PaintRecorder()->Steps().size());

  // A second close does nothing more; the store has left its dispatcher.
  Dispatch<FPCloseContent>();
  EXPECT_EQ(m_host.closed.size(), 1u);
  EXPECT_FALSE(FPStore::InstanceExists());
}

TEST_F(FreePaintStoreTest, TheFourthSaveDeletesTheOldestDrawingsFiles) {
  Open();
  std::string gameData = PaintAndClose(-0.3f);
  const std::string oldest = ListOf(gameData)[0];
  // This file is written by hand so that the deletion can be checked for each of the three files a
  // drawing may have.
  engine::Files::WriteText(VTPaintEngine::ReplaceJpg(oldest, "data"), "photo");
  for (int i = 0; i < 3; ++i) {
    TickSeconds(1.5f);  // a new name each time
    // The list travels only in the game data, so each round has to pass on what the previous close
    // returned.
    Reopen(gameData);
    gameData = PaintAndClose(0.1f * static_cast<float>(i));
  }
  const auto list = ListOf(gameData);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(std::find(list.begin(), list.end(), oldest), list.end());
  for (const char* ext : {"jpg", "json", "data"})
    EXPECT_FALSE(engine::Files::Exists(VTPaintEngine::ReplaceJpg(oldest, ext))) << ext;
  for (const auto& path : list) EXPECT_TRUE(engine::Files::Exists(path));

  // Reopening the second-newest and closing moves it to the front; nothing is deleted.
  const std::string second = list[1];
  Reopen(gameData, std::string(second));
  EXPECT_EQ(m_store->CurrentDrawingName + ".jpg", engine::Files::FileName(second));
  gameData = PaintAndClose(0.4f);
  // The reopened drawing keeps its name and replaces its own entry, so the list still holds three
  // and none falls off the end.
  EXPECT_EQ(ListOf(gameData), (std::vector<std::string>{second, list[0], list[2]}));
  for (const auto& path : list) EXPECT_TRUE(engine::Files::Exists(path));
}

TEST_F(FreePaintStoreTest, AReopenedDrawingIsReplayedAsItWasPainted) {
  Open();
  Stroke({{-0.3f, -0.1f}, {0.0f, 0.2f}, {0.3f, -0.1f}});
  // The second stroke erases, so the replay has to restore the tool of each stroke as well as its
  // points.
  m_store->IsRubberSelected = true;
  Stroke({{-0.1f, 0.1f}, {0.1f, 0.0f}});
  const auto painted = CanvasPixels();
  Dispatch<FPCloseContent>();
  const std::string picture = ListOf(m_host.closed.back())[0];
  Reopen(m_host.closed.back(), std::string(picture));
  EXPECT_TRUE(m_store->Initialized());
  EXPECT_EQ(m_store->CurrentStartingStepIdx(), 1);
  // No extra time passes after Reopen: the replay on opening has to be complete within the two
  // frames of Open. Two strokes leave the index at 1.
  EXPECT_TRUE(CanvasPixels() == painted);
}

TEST_F(FreePaintStoreTest, ADamagedRecordingReopensAsANewDrawingAndKeepsTheFile) {
  Open();
  const std::string gameData = PaintAndClose(0);
  const std::string picture = ListOf(gameData)[0];
  const std::string recording = VTPaintEngine::ReplaceJpg(picture, "json");
  // The first text breaks off in the middle of the JSON. The second is well formed, but its stroke
  // would start at step 4 of an empty list.
  for (const std::string& damaged : {std::string("{\"_Steps\":[{\"Event\":"),
                                    std::string("{\"_Steps\":[],\"_StartingSteps\":[4]}")}) {
    engine::Files::WriteText(recording, damaged);
    // The log is emptied in each round, so the warning counted below belongs to this damaged text.
    ClearLogged();
    TickSeconds(1.5f);
    Reopen(gameData, std::string(picture));
    // The new drawing needs a name of its own, or its save would overwrite the damaged file, which
    // must stay as it is.
    EXPECT_NE(m_store->CurrentDrawingName + ".jpg", engine::Files::FileName(picture));
    EXPECT_EQ(m_store->PaintRecorder()->Steps().size(), 0u);
    EXPECT_GE(CountLogged(engine::LogLevel::Warning, "cannot be reopened"), 1);
    EXPECT_EQ(engine::Files::ReadText(recording), damaged);
    Stroke({{-0.1f, 0}, {0.1f, 0}});
    EXPECT_TRUE(m_store->Initialized());
  }
}

// Names and paths from stored data (the game data's picture path, the recording's drawing name) never
// take a save out of the child's folder.
TEST_F(FreePaintStoreTest, AReopenedDrawingSavesOnlyInsideTheChildsFolder) {
  Open();
  const std::string gameData = PaintAndClose(0);
  const std::string picture = ListOf(gameData)[0];
  const std::string child = engine::Files::Directory(picture);
  const std::string outside = m_host.savePath + "outside";
  engine::Files::CreateDirectories(outside);
  engine::Files::WriteText(outside + "/x.jpg", "picture");
  // The outside picture gets a valid recording too, so a refusal to reopen it is due to its place
  // and not to a missing file.
  engine::Files::Copy(VTPaintEngine::ReplaceJpg(picture, "json"), outside + "/x.json");
  struct Case {
    std::string storedName;  // written into the recording; empty keeps it
    std::string payload;
    // Whether the recorded strokes are expected to load; if not, the store starts with an empty
    // recording.
    bool reopens;
  };
  // The first two cases change the name inside the recording while the picture's path is good, so
  // the drawing opens. The last two name a picture outside the child's folder, one of them by way
  // of "..", and must start a new drawing.
  const Case cases[] = {
      {"../../escape", picture, true},
      {"..", picture, true},
      {"", outside + "/x.jpg", false},
      {"", child + "/../outside/x.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedName + " " + c.payload);
    if (!c.storedName.empty()) {
      std::string text = *engine::Files::ReadText(VTPaintEngine::ReplaceJpg(picture, "json"));
      const std::string key = "\"_CurrentDrawingName\":\"";
      // This is the first character of the stored name, just after its opening quote; the text up
      // to the next quote is replaced. The key must be present in the file.
      const size_t at = text.find(key) + key.size();
      text.replace(at, text.find('"', at) - at, c.storedName);
      engine::Files::WriteText(VTPaintEngine::ReplaceJpg(picture, "json"), text);
    }
    const auto before = engine::Files::List(outside);
    TickSeconds(1.5f);
    Reopen(gameData, c.payload);
    EXPECT_EQ(m_store->PaintRecorder()->Steps().empty(), !c.reopens);
    const std::string saved = ListOf(PaintAndClose(0.2f))[0];
    EXPECT_TRUE(engine::Files::ResolvesInside(child, saved)) << saved;
    EXPECT_EQ(engine::Files::Directory(saved), child);
    EXPECT_TRUE(engine::Files::Exists(VTPaintEngine::ReplaceJpg(saved, "json")));
    EXPECT_EQ(engine::Files::List(outside), before);
    // From the child's folder, "../../escape" leads to the parent of the save path. The next check
    // covers one level less.
    EXPECT_FALSE(engine::Files::Exists(m_host.savePath + "../escape.jpg"));
    EXPECT_FALSE(engine::Files::Exists(m_host.savePath + "escape.jpg"));
  }
}

TEST(DrawingPathListTest, OnlyTheExtensionJpgIsReplaced) {
  // Only the ending counts: "jpg" in a folder or in the name itself stays, and a path that does
  // not end in .jpg gets the new extension added.
  const std::pair<std::string, std::string> cases[] = {
      {"/data/7/FP_1.jpg", "/data/7/FP_1.json"},
      {"/jpg/7/FP_jpg.jpg", "/jpg/7/FP_jpg.json"},
      {"/data/7/FP_1.jpg.png", "/data/7/FP_1.jpg.png.json"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(VTPaintEngine::ReplaceJpg(in, "json"), out) << in;
}

TEST_F(FreePaintStoreTest, ASaveThatFailsKeepsThePreviousFilesAndTheList) {
  Open();
  std::string gameData = PaintAndClose(0);
  const std::string picture = ListOf(gameData)[0];
  const auto before = engine::Files::ReadBytes(picture);
  const auto recordingBefore = engine::Files::ReadText(VTPaintEngine::ReplaceJpg(picture, "json"));
  // Reopening the same picture makes the next save aim at files that already exist, which is the
  // case where a failure could lose them.
  Reopen(gameData, std::string(picture));
  Stroke({{-0.3f, 0.3f}, {0.3f, 0.3f}});
  // The failure comes at the rename, the step that would put the new content in place of the old.
  // The setting is shared, so it is taken back right after the close.
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  const std::string after = PaintAndClose(-0.3f);
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_EQ(ListOf(after), ListOf(gameData));
  EXPECT_EQ(engine::Files::ReadBytes(picture), before);
  EXPECT_EQ(engine::Files::ReadText(VTPaintEngine::ReplaceJpg(picture, "json")), recordingBefore);
  // The one count comes from the first close; the failed save must not be reported as a saved
  // drawing.
  EXPECT_EQ(m_host.Count("Saved Drawing"), 1);
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "could not be saved"), 1);
}

TEST_F(FreePaintStoreTest, ClosingBeforeTheIntroEndsSavesNothingAndHandsBackTheListAsItCame) {
  m_host.gameData = "{\"Drawings\":[\"a.jpg\"]}";
  // Open is not used here because it would report the intro as finished, and this test needs the
  // state before that.
  MakeStore();
  MakePainter();
  Dispatch<FPCloseContent>();
  ASSERT_EQ(m_host.closed.size(), 1u);
  EXPECT_EQ(m_host.closed[0], m_host.gameData);
  EXPECT_TRUE(engine::Files::List(m_host.savePath + "7").empty());
}

TEST(DrawingPathListTest, FilesOutsideTheChildsFolderAreNeverDeleted) {
  const std::string root = MakeTempDir("paint-list");
  engine::Files::CreateDirectories(root + "/child");
  engine::Files::WriteText(root + "/outside.jpg", "keep");
  VTPaintEngine::DrawingPathList list;
  list.Drawings = {root + "/child/a.jpg", root + "/outside.jpg"};
  // With room for two entries, c.jpg goes to the front and outside.jpg drops off the end. Its file
  // lies outside the given folder, so it loses its entry but stays on disk.
  list.PushFront(root + "/child/c.jpg", 2, root + "/child");
  EXPECT_EQ(list.Drawings, (std::vector<std::string>{root + "/child/c.jpg", root + "/child/a.jpg"}));
  EXPECT_TRUE(engine::Files::Exists(root + "/outside.jpg"));
  engine::Files::DeleteTree(root);
}

}  // namespace
}  // namespace vta::test

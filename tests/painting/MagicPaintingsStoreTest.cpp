// Magic paintings' records and store: the per-child unlock file, locked pages, page loading and leafing
// through the gallery, the history of strokes and fills, the cache of painted pages, UI states and close.

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/media/images/RenderTexture.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/magicpaintings/MPStore.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;

// The default index of 99 matches no position in these small galleries, so a page that still shows
// it was never renumbered by the store. The template name is the page name plus "Template", which
// is what the fixture's LoadResource compares: "Cat" asks for "CatTemplate".
std::shared_ptr<MPDrawing> Page(const std::string& name, int cost = 0, int editorIndex = 99) {
  auto page = std::make_shared<MPDrawing>();
  page->Name = name;
  page->TemplateName = name + "Template";
  page->StarsCost = cost;
  page->Index = editorIndex;
  return page;
}

// Names of the events the store emits, in order.
struct EventLog : Flux::IFluxStoreObserver {
  std::vector<std::string> names;
  // One entry per MPDrawingLoaded, in order. A load the store ignores leaves no entry, so
  // comparing the whole vector also proves that nothing extra was loaded.
  std::vector<MPSheetNavigation> navigations;
  // Each pair is (Instant, Clear) as carried by the event the store sends out, which can differ
  // from the flags it was dispatched with.
  std::vector<std::pair<bool, bool>> replays;
  int refreshes = 0;
  void Refresh(Flux::EventPtr e) override {
    // A null event is the store's plain "something changed" signal. It is counted apart and never
    // reaches names, so the event order can be compared without the refreshes in between.
    if (!e) {
      ++refreshes;
      return;
    }
    if (auto loaded = Flux::As<MPDrawingLoaded>(e)) navigations.push_back(loaded->Navigation);
    if (auto r = Flux::As<MPReplayDrawing>(e)) replays.emplace_back(r->Instant, r->Clear);
    names.push_back(Flux::Is<MPStoreReady>(e)         ? "ready"
                    : Flux::Is<MPDrawingLoaded>(e)    ? "loaded"
                    : Flux::Is<MPLoadedEmptySheet>(e) ? "empty"
                    : Flux::Is<MPToolChanged>(e)      ? "tool"
                    : Flux::Is<MPUIStateChanged>(e)   ? "ui"
                    : Flux::Is<MPUnlockDrawing>(e)    ? "unlock"
                    : Flux::Is<MPCloseContent>(e)     ? "close"
                    : Flux::Is<MPColorPicked>(e)      ? "color"
                    : Flux::Is<MPReplayDrawing>(e)    ? "replay"
                                                      : "other");
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

// Puts a recording host and a log around one MPStore. Tests of the unlock file can work on
// MPPersistentData alone; the others call Open and then drive the store through the dispatcher,
// checking its state right after each Dispatch, without a frame in between.
class MagicPaintingsStoreTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    m_host.savePath = DataDir() + "/ContentManager/MagicPaintings/";
    // Several tests write the unlock file by hand before any store or MPPersistentData exists, so
    // the folder must be there already.
    engine::Files::CreateDirectories(m_host.savePath);
    m_host.Install();
    // Three answers a host can give: a real template for Cat, an object of another type for Dog,
    // and null for every other name. The store has to tell the first from the other two.
    VTExternal::VTExternalInterface::Instance().LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
      ++m_resourceLoads;
      if (name == "CatTemplate") return std::make_shared<MPObjectTemplate>([](engine::SceneObject&) {});
      if (name == "DogTemplate") return std::make_shared<std::string>("not a template");
      return {};
    };
  }
  void TearDown() override {
    // The store holds a pointer to m_log, a member of this fixture, so it is taken out before the
    // fixture goes. m_store is null in tests that never open a store, and it dangles once a test
    // has destroyed the store's object, hence the second check through InstanceExists.
    if (m_store && MPStore::InstanceExists()) m_store->UnregisterObserver(&m_log);
    RenderFixture::TearDown();
  }
  // The 7 is the child's id. It has to agree with the id passed to MPPersistentData::Create and
  // with the one the store gets from the host.
  std::string UnlockFile() const { return m_host.savePath + "PersistentData7.json"; }

  // Opens the activity on a gallery of five pages (the fourth priced) and shows page 0.
  MPStore& Open() {
    // The order matters: the store reads its settings during its first frames, so pages, free page
    // and colour are set between AddComponent and TickFrames. The observer is registered before
    // the frames too, or "ready" would be missed. The final load puts one "loaded" event with
    // navigation None in the log, which later counts include.
    auto* object = engine::SceneObject::Create("MPStore");
    m_store = object->AddComponent<MPStore>();
    m_store->Settings->Gallery->Drawings = {Page("Cat"), Page("Dog"), Page("Owl"), Page("Fox", 12), Page("Elk")};
    // Index 2 is kept for the free page, as it is no member of the gallery and is not renumbered.
    // The leafing test relies on it.
    m_store->Settings->EmptyDrawing = Page("Free", 0, 2);
    m_store->Settings->EmptyDrawing->IsFreeDrawing = true;
    m_store->Settings->EmptyDrawing->TemplateName.clear();
    m_store->Settings->StartColor = engine::Color(1, 0, 0, 1);
    m_store->RegisterObserver(&m_log);
    TickFrames(2);
    Dispatch<MPLoadDrawing>(0);
    return *m_store;
  }
  // The event type is named by the caller and the arguments are deduced, taken by value and passed
  // on to the event's constructor.
  template <class A, class... Args>
  void Dispatch(Args... args) {
    MPDispatcher::Instance().Dispatch(std::make_shared<A>(args...));
  }
  void Step(PaintEvent kind, engine::Vector3 at = {}, engine::Color color = engine::Color(1, 0, 0, 1)) {
    MPRecordedStep step;
    step.Event = kind;
    step.StartPoint = at;
    step.Color = color;
    Dispatch<MPTexturePaint>(step);
  }
  // One stroke is three steps: down, drag and up. Two calls therefore give six steps, the first
  // stroke at indices 0 to 2 and the second at 3 to 5.
  void Line(float x) {
    Step(PaintEvent::PointerDown, {x, 0, 0});
    Step(PaintEvent::Drag, {x, 0.1f, 0});
    Step(PaintEvent::PointerUp, {x, 0.1f, 0});
  }
  size_t StepCount() const { return m_store->PaintRecorder()->Steps().size(); }
  // Needs a page to be shown: CurrentDrawing is null until the first valid MPLoadDrawing.
  int CurrentIndex() const { return m_store->CurrentDrawing->Index; }

  RecordingHost m_host;
  MPStore* m_store = nullptr;
  EventLog m_log;
  int m_resourceLoads = 0;
};

// Create itself writes the file, even when there is nothing to change: a missing file and a file
// without the list both end up with an empty list, and an intact one comes back with its names in
// the same order.
TEST_F(MagicPaintingsStoreTest, UnlockFileIsWrittenAtEveryStartAndKeepsUnlocksInOrder) {
  struct Case {
    const char* existing;  // nullptr: no file
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, R"({"_UnlockedDrawings":[],"ChildId":"7"})"},
      {R"({"_UnlockedDrawings":["Fox","Elk"],"ChildId":"7"})", R"({"_UnlockedDrawings":["Fox","Elk"],"ChildId":"7"})"},
      {R"({"ChildId":"7"})", R"({"_UnlockedDrawings":[],"ChildId":"7"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing ? c.existing : "(no file)");
    // Clears what the case before left behind; without it the no-file case would depend on its
    // place in the table.
    engine::Files::Delete(UnlockFile());
    if (c.existing) engine::Files::WriteText(UnlockFile(), c.existing);
    MPPersistentData data = MPPersistentData::Create("7", m_host.savePath);
    EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), c.expected);
    EXPECT_EQ(data.FilePath, UnlockFile());
  }

  engine::Files::WriteText(UnlockFile(), R"({"_UnlockedDrawings":["Fox","Elk"],"ChildId":"7"})");
  MPPersistentData data = MPPersistentData::Create("7", m_host.savePath);
  // Owl is new and goes to the end, after Fox and Elk. Fox is in the list already, so unlocking it
  // again neither repeats nor moves it. Names are compared with case, as the check for "owl"
  // shows.
  data.UnlockDrawing("Owl");
  data.UnlockDrawing("Fox");
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), R"({"_UnlockedDrawings":["Fox","Elk","Owl"],"ChildId":"7"})");
  EXPECT_TRUE(data.IsDrawingUnlocked("Owl"));
  EXPECT_FALSE(data.IsDrawingUnlocked("owl"));
}

TEST_F(MagicPaintingsStoreTest, DamagedUnlockFileIsKeptAsideAndItsLegiblePagesStayUnlocked) {
  // The text breaks off inside the second name. Fox has its closing quote and is recovered; "El"
  // has none and is dropped rather than unlocked as a shortened name.
  engine::Files::WriteText(UnlockFile(), "{\"_UnlockedDrawings\":[\"Fox\",\"El");
  MPPersistentData data = MPPersistentData::Create("7", m_host.savePath);
  EXPECT_EQ(data.UnlockedDrawings(), std::vector<std::string>{"Fox"});
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), R"({"_UnlockedDrawings":["Fox"],"ChildId":"7"})");
  std::vector<std::string> kept;
  // The copy's name goes on after ".damaged", so it is searched for by part of its name. List
  // gives names without the folder, which is why savePath is put in front when the copy is read.
  for (const std::string& name : engine::Files::List(m_host.savePath))
    if (name.find("PersistentData7.json.damaged") != std::string::npos) kept.push_back(name);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(engine::Files::ReadText(m_host.savePath + kept[0]).value_or(""), "{\"_UnlockedDrawings\":[\"Fox\",\"El");
}

// A damaged file's junk may be quoted too: of the names read out of it only the shipped pages stay.
TEST_F(MagicPaintingsStoreTest, OfADamagedUnlockFileOnlyTheNamesOfShippedPagesStayUnlocked) {
  // Zebra is perfectly legible but is no page of the gallery, and "Ow" lacks its closing quote.
  // Fox and Elk are the two names that are both complete and known.
  engine::Files::WriteText(UnlockFile(), "{\"_UnlockedDrawings\":[\"Fox\",\"\x01q\x9c\",\"Elk\"x\"Zebra\",\"Ow");
  // The names can be checked against the gallery once a store is open; MPPersistentData::Create
  // gets no list of pages to compare with.
  Open();
  EXPECT_EQ(m_store->PersistentData.UnlockedDrawings(), (std::vector<std::string>{"Fox", "Elk"}));
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), R"({"_UnlockedDrawings":["Fox","Elk"],"ChildId":"7"})");
}

TEST_F(MagicPaintingsStoreTest, AnUnlockFileThatCannotBeReadKeepsWhatWasBought) {
  const std::string bought = R"({"_UnlockedDrawings":["Fox","Elk"],"ChildId":"7"})";
  engine::Files::WriteText(UnlockFile(), bought);
  // Makes reads of this path fail while the file on disk stays intact, which is a different case
  // from damaged contents: here nothing may be rewritten or moved aside.
  engine::Files::FailReadsOf(UnlockFile());
  MPPersistentData data = MPPersistentData::Create("7", m_host.savePath);
  EXPECT_TRUE(data.UnlockedDrawings().empty());
  // Must be lifted before the file is compared, since the test reads it through the same Files
  // functions. It also means the refusal of UnlockDrawing below comes from what data remembers of
  // its failed start, not from a read failing at that moment.
  engine::Files::FailReadsOf(std::nullopt);
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), bought) << "opening alone writes nothing";

  // A page bought in this run cannot be kept, so it is not bought: the file stays as it is.
  EXPECT_FALSE(data.UnlockDrawing("Owl"));
  // The refused page is not kept in memory either, so it cannot look bought until the app closes
  // and then be locked again.
  EXPECT_FALSE(data.IsDrawingUnlocked("Owl"));
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), bought);

  // The next start reads it whole.
  MPPersistentData next = MPPersistentData::Create("7", m_host.savePath);
  EXPECT_EQ(next.UnlockedDrawings(), (std::vector<std::string>{"Fox", "Elk"}));
}

// Earlier versions moved a file they could not read aside before saving a fresh one: what such a copy
// unlocked is unlocked still.
TEST_F(MagicPaintingsStoreTest, ACopyKeptAsideByAnEarlierVersionKeepsWhatItUnlocked) {
  // The copy is recognised by its suffix after the unlock file's name. Its names are appended to
  // those of the current file, so Owl comes first and then Fox and Elk, and Create saves the
  // merged list at once.
  engine::Files::WriteText(UnlockFile() + ".unreadable-1700000000", R"({"_UnlockedDrawings":["Fox","Elk"],"ChildId":"7"})");
  engine::Files::WriteText(UnlockFile(), R"({"_UnlockedDrawings":["Owl"],"ChildId":"7"})");
  MPPersistentData next = MPPersistentData::Create("7", m_host.savePath);
  EXPECT_EQ(next.UnlockedDrawings(), (std::vector<std::string>{"Owl", "Fox", "Elk"}));
  EXPECT_EQ(engine::Files::List(m_host.savePath).size(), 1u) << "merged into the file, the copy goes";
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), R"({"_UnlockedDrawings":["Owl","Fox","Elk"],"ChildId":"7"})");
}

TEST_F(MagicPaintingsStoreTest, OnlyPricedGalleryPagesOutsideTheUnlockFileAreLocked) {
  Open();
  auto free = m_store->Settings->EmptyDrawing;
  // A price alone does not lock a page: the free page costs 5 here and still stays open because it
  // is not in the gallery.
  free->StarsCost = 5;
  auto& pages = m_store->Settings->Gallery->Drawings;
  EXPECT_FALSE(pages[0]->IsLocked());
  EXPECT_FALSE(free->IsLocked());
  EXPECT_TRUE(pages[3]->IsLocked());

  // Sent twice on purpose. The second finds Fox unlocked and must neither emit another event nor
  // write the name again.
  Dispatch<MPUnlockDrawing>(pages[3]);
  Dispatch<MPUnlockDrawing>(pages[3]);
  EXPECT_FALSE(pages[3]->IsLocked());
  EXPECT_EQ(m_log.Count("unlock"), 1);
  EXPECT_EQ(engine::Files::ReadText(UnlockFile()).value_or(""), R"({"_UnlockedDrawings":["Fox"],"ChildId":"7"})");
}

TEST_F(MagicPaintingsStoreTest, OpensOnTheFirstPageWithTheSettingsToolAndColour) {
  // Open is not used here because this test looks at the time before the first frame and at
  // settings Open would overwrite, such as the start colour.
  auto* object = engine::SceneObject::Create("MPStore");
  m_store = object->AddComponent<MPStore>();
  // Both pages carry index 5, so the store has to replace it with the position in the gallery: Dog
  // ends up with 1.
  m_store->Settings->Gallery->Drawings = {Page("Cat", 0, 5), Page("Dog", 0, 5)};
  m_store->Settings->DefaultPaintTool = MPTool::Bucket;
  m_store->RegisterObserver(&m_log);
  // Creating the component emits nothing; "ready" comes with the first frames. CanPlay must
  // already be callable by then, with no page loaded.
  EXPECT_TRUE(m_log.names.empty());
  EXPECT_FALSE(m_store->CanPlay());
  TickFrames(2);
  EXPECT_EQ(m_log.names, std::vector<std::string>{"ready"});
  EXPECT_EQ(m_store->SelectedPaintTool, MPTool::Bucket);
  EXPECT_EQ(m_store->CurrentColor, engine::Color(0, 0, 1, 1));
  EXPECT_EQ(m_store->Settings->Gallery->Drawings[1]->Index, 1);

  // With two pages the valid indices are 0 and 1. Both 2 and -1 are ignored without an event, so
  // the navigations checked below hold a single None, from page 0.
  Dispatch<MPLoadDrawing>(2);
  Dispatch<MPLoadDrawing>(-1);
  EXPECT_EQ(m_store->CurrentDrawing, nullptr);
  Dispatch<MPLoadDrawing>(0);
  ASSERT_NE(m_store->CurrentDrawing, nullptr);
  EXPECT_EQ(m_store->CurrentDrawing->Name, "Cat");
  EXPECT_TRUE(m_store->CurrentDrawing->Loaded);
  EXPECT_NE(m_store->CurrentDrawing->Template, nullptr);
  EXPECT_EQ(m_log.navigations, std::vector<MPSheetNavigation>{MPSheetNavigation::None});
  EXPECT_EQ(m_store->PaintRecorder()->FilePath,
            m_host.savePath + "7/" + m_store->CurrentDrawingName + ".json");
  EXPECT_EQ(m_store->CurrentDrawingName.rfind("FP_", 0), 0u);

  // A template the host cannot supply, or something that is no template, leaves the page without one.
  Dispatch<MPLoadDrawing>(1);
  // Loaded says the attempt is over, not that it succeeded. Code that uses Template has to test it
  // for null as well.
  EXPECT_TRUE(m_store->CurrentDrawing->Loaded);
  EXPECT_EQ(m_store->CurrentDrawing->Template, nullptr);
  // Showing page 1 lets go of page 0: its Loaded flag is cleared together with its template, so
  // coming back means loading it again.
  EXPECT_FALSE(m_store->Settings->Gallery->Drawings[0]->Loaded);
  EXPECT_EQ(m_store->Settings->Gallery->Drawings[0]->Template, nullptr);
}

TEST_F(MagicPaintingsStoreTest, PreviousAndNextWrapAroundTheGalleryOnlyWhileAllowed) {
  Open();
  struct Move {
    bool next;
    bool allowed;
    int expectedIndex;
  };
  // Starting from page 0 of five: back wraps to 4, forward wraps to 0, forward gives 1, two
  // forbidden moves stay at 1, and back gives 0.
  const Move moves[] = {{false, true, 4}, {true, true, 0}, {true, true, 1}, {true, false, 1}, {false, false, 1}, {false, true, 0}};
  std::vector<MPSheetNavigation> expected{MPSheetNavigation::None};
  for (const Move& m : moves) {
    // Each round starts from the forbidden state, so a move never inherits permission from the
    // round before.
    Dispatch<MPPreventChangeDrawing>();
    if (m.allowed) Dispatch<MPAllowChangeDrawing>();
    if (m.next) {
      Dispatch<MPGallerySelectNextDrawing>();
    } else {
      Dispatch<MPGallerySelectPrevDrawing>();
    }
    if (m.allowed) expected.push_back(m.next ? MPSheetNavigation::Forward : MPSheetNavigation::Backward);
    EXPECT_EQ(CurrentIndex(), m.expectedIndex);
  }
  EXPECT_EQ(m_log.navigations, expected);

  // From the free page, leafing goes on from the free page's own index.
  Dispatch<MPAllowChangeDrawing>();
  Dispatch<MPLoadNewSheet>();
  EXPECT_EQ(m_log.names.back(), "empty");
  EXPECT_EQ(m_store->CurrentDrawing->Name, "Free");
  Dispatch<MPGallerySelectNextDrawing>();
  // The free page has index 2, so next leads to 3. Had the store gone on from the last gallery
  // page, index 0, this would be 1. Page 3 is the priced Fox: leafing does not skip locked pages.
  EXPECT_EQ(CurrentIndex(), 3);
}

TEST_F(MagicPaintingsStoreTest, StrokesAndFillsFormOneHistoryWithUndoRedoAndPlay) {
  Open();
  // Taken after Open, so refreshes from starting up are left out. The 15 expected at the end are 6
  // for the first two strokes, 3 for the third, 5 for the fill taps, including the one that
  // records nothing, and 1 for the last fill.
  const int refreshesBefore = m_log.refreshes;
  Line(0.1f);
  Line(0.2f);
  EXPECT_EQ(StepCount(), 6u);
  EXPECT_TRUE(m_store->CanUndoStep());
  EXPECT_FALSE(m_store->CanRedoStep());

  // The first undo leaves one stroke, so the canvas is redrawn at once: (true, false). The second
  // leaves none and asks for clearing: (false, true). The third has nothing to undo and emits
  // nothing. The redo brings the first stroke back, ending at step 2.
  Dispatch<MPPreviousReplayStep>();
  Dispatch<MPPreviousReplayStep>();
  Dispatch<MPPreviousReplayStep>();
  Dispatch<MPNextReplayStep>();
  EXPECT_EQ(m_log.replays, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
  EXPECT_EQ(m_store->CurrentStepLastIdxLine(), 2);
  // A new stroke after an undo drops the undone stroke.
  Line(0.3f);
  EXPECT_EQ(StepCount(), 6u);
  // Three steps survived the undo and three were added, so the total is six as before; the start
  // point at index 3 is what shows that the old second stroke was replaced.
  EXPECT_EQ(m_store->PaintRecorder()->Steps()[3].StartPoint.x, 0.3f);
  Dispatch<MPReplayDrawing>(true, true);
  // Playing the drawing goes out as (false, false) although both flags were sent as true: the
  // store decides them itself.
  EXPECT_EQ(m_log.replays.back(), std::make_pair(false, false));

  // Changing the tool empties the history; choosing it again only turns the rubber off.
  Dispatch<MPSelectRubber>();
  Dispatch<MPSelectTool>(MPTool::Bucket);
  EXPECT_FALSE(m_store->IsRubberSelected);
  EXPECT_EQ(m_log.Count("tool"), 1);
  EXPECT_FALSE(m_store->CanUndoStep() || m_store->CanRedoStep() || m_store->CanPlay());
  // This time the bucket is already the tool, so the rubber goes off but the tool event count
  // stays at 1.
  Dispatch<MPSelectRubber>();
  Dispatch<MPSelectTool>(MPTool::Bucket);
  EXPECT_FALSE(m_store->IsRubberSelected);
  EXPECT_EQ(m_log.Count("tool"), 1);

  const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  const engine::Vector3 a(0.1f, 0.1f, 0), b(0.3f, 0.1f, 0);
  // A fill is compared with the step before it, not with the whole history. That is why the last
  // red at b is recorded although a red fill at b exists further back: blue lies between them.
  struct Fill {
    engine::Vector3 at;
    engine::Color color;
    size_t stepsAfter;
  };
  const Fill fills[] = {
      {a, red, 1},                                 // recorded
      {a + engine::Vector3(0.00005f, 0, 0), red, 1},  // the same tap again changes nothing
      {b, red, 2},                                 // another area
      {b, blue, 3},                                // the same area in another colour
      {b, red, 4},                                 // back to red: recorded, so a replay ends red
  };
  for (const Fill& f : fills) {
    Step(PaintEvent::PointerClick, f.at, f.color);
    EXPECT_EQ(StepCount(), f.stepsAfter);
  }
  // A fill is a single step, so every index starts an entry. Strokes would start at 0, 3 and so
  // on.
  EXPECT_EQ(m_store->PaintRecorder()->StartingSteps(), (std::vector<int>{0, 1, 2, 3}));
  // A fill that was undone and is tapped again is recorded again, over the redo history.
  Dispatch<MPPreviousReplayStep>();
  EXPECT_EQ(m_store->CurrentStepLastIdxLine(), 2);
  // After the undo the latest step is the blue fill at index 2, so red counts as a change again.
  // It takes index 3 from the undone fill, which keeps the total at 4 and leaves nothing to redo.
  Step(PaintEvent::PointerClick, b, red);
  EXPECT_EQ(StepCount(), 4u);
  EXPECT_FALSE(m_store->CanRedoStep());
  // Every step was answered by a refresh without event.
  EXPECT_EQ(m_log.refreshes - refreshesBefore, 6 + 3 + 5 + 1);
}

TEST_F(MagicPaintingsStoreTest, PageCacheKeepsTheLeftPageAndItsNeighboursOnly) {
  Open();
  struct Leave {
    int index;
    std::vector<int> cached;
  };
  // Neighbours wrap around the five pages. Leaving 2 drops 0, leaving 4 drops 1 and 2, and leaving
  // 0 keeps 4, because the last page is next to the first.
  const Leave leaves[] = {{0, {0}}, {1, {0, 1}}, {2, {1, 2}}, {4, {4}}, {0, {0, 4}}};
  std::vector<std::shared_ptr<engine::RenderTexture>> canvases;
  // All canvases are taken before the pool is counted, so from there on taking one cannot lower
  // the count. The vector holds its references to the end, so the pool grows through the store
  // giving canvases back, not through a last reference going away.
  for (size_t i = 0; i < std::size(leaves); ++i) canvases.push_back(engine::RenderTexture::GetTemporary(16, 9));
  const size_t pooled = engine::RenderTexture::PooledCount();
  size_t released = 0;
  size_t made = 0;
  for (const Leave& l : leaves) {
    m_store->SaveDrawingCache(canvases[made], l.index);
    ++made;
    std::vector<int> cached;
    for (const auto& [index, texture] : m_store->CachedTextures()) cached.push_back(index);
    EXPECT_EQ(cached, l.cached) << "after leaving page " << l.index;
    // Each canvas is either cached or back in the pool. After leaving page 4, four were handed
    // over and one is cached, so three must have been returned; a canvas returned twice or
    // forgotten would break the sum.
    released = made - cached.size();
    EXPECT_EQ(engine::RenderTexture::PooledCount(), pooled + released);
  }
  // The page shown gets its own cached canvas back; the free page has none.
  EXPECT_NE(m_store->CurrentCachedTexture(), nullptr);
  Dispatch<MPLoadNewSheet>();
  EXPECT_EQ(m_store->CurrentCachedTexture(), nullptr);

  // Closing returns the canvases still cached as well, so all five are in the pool at the end.
  Dispatch<MPCloseContent>();
  EXPECT_TRUE(m_store->CachedTextures().empty());
  EXPECT_EQ(engine::RenderTexture::PooledCount(), pooled + made);
}

TEST_F(MagicPaintingsStoreTest, UIStatesMoveOnlyAlongTheirPairs) {
  Open();
  struct Case {
    std::function<void()> dispatch;
    MPUIState expected;
    bool emitted;
  };
  // The cases run on one store, each from the state the case before left, so their order is part
  // of the test. The 3D mode is refused while the pencil box is open and accepted from Main, and
  // the pencil box opens from Main and from Model3D. Picking a colour returns to Main without a UI
  // event.
  const Case cases[] = {
      {[this] { Dispatch<MPClosePencilSet>(); }, MPUIState::Main, false},
      {[this] { Dispatch<MPShowPencilSet>(); }, MPUIState::ColorPencilSet, true},
      {[this] { Dispatch<MPShowPencilSet>(); }, MPUIState::ColorPencilSet, false},
      {[this] { Dispatch<MPLoad3DModel>(); }, MPUIState::ColorPencilSet, false},
      {[this] { Dispatch<MPColorPicked>(engine::Color(0, 1, 0, 1)); }, MPUIState::Main, false},
      {[this] { Dispatch<MPLoad3DModel>(); }, MPUIState::Model3D, true},
      {[this] { Dispatch<MPShowPencilSet>(); }, MPUIState::ColorPencilSet, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int before = m_log.Count("ui");
    cases[i].dispatch();
    EXPECT_EQ(m_store->CurrentUIState, cases[i].expected) << "case " << i;
    EXPECT_EQ(m_log.Count("ui") - before, cases[i].emitted ? 1 : 0) << "case " << i;
  }
  EXPECT_EQ(m_store->CurrentColor, engine::Color(0, 1, 0, 1));
}

TEST_F(MagicPaintingsStoreTest, CloseHandsBackTheGameDataOnceAndLeavesTheDispatcher) {
  const std::string given = R"({"Drawings":["/kids/7/FP_1.jpg"]})";
  struct Case {
    std::string gameData;
    std::string handedBack;
  };
  const Case cases[] = {{given, given}, {"", ""}};
  for (const Case& c : cases) {
    m_host.gameData = c.gameData;
    m_host.closed.clear();
    // The counts below are per round. Open adds the one "loaded" event that is still the only one
    // after the last dispatch.
    m_log = EventLog{};
    Open();
    Dispatch<MPCloseContent>();
    // The second close finds a store that has left the dispatcher, so the host is called once. The
    // MPLoadDrawing sent later goes unanswered for the same reason.
    Dispatch<MPCloseContent>();
    EXPECT_EQ(m_host.closed, std::vector<std::string>{c.handedBack});
    EXPECT_EQ(m_log.Count("close"), 1);
    EXPECT_FALSE(MPStore::InstanceExists());
    Dispatch<MPLoadDrawing>(1);
    EXPECT_EQ(m_log.Count("loaded"), 1);
    // The next round's Open creates a new MPStore, so this one is removed first. m_store dangles
    // after the last round and must not be used until Open sets it again.
    engine::Destroy(&m_store->Object());
    TickFrames(1);
  }
}

}  // namespace
}  // namespace vta::test

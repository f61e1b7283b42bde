// The physics drawings' shell: the store on the host and alone, the intro that lets drawing begin, the
// reset and close buttons with their analytics, the pages and the sound player.

#include <gtest/gtest.h>

#include <stdexcept>

#include "devtools/VTInterfaceTester.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "shapedrawing/physics/PDHost.h"
#include "shapedrawing/physics/PDScreen.h"
#include "shapedrawing/physics/PDSheets.h"
#include "tests/shapedrawing/PhysicsDrawingsFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using namespace VTPhysicsDrawings;

// Works the activity from outside, by taps and dispatched actions, and reads the effect from the
// store, the event log, the analytics list and the scene's components. Actions go through the
// dispatcher to the store, which passes the activity's own ones on to its observers, the log among
// them. Tests on the scene call Open first, since it sets the store they use. The page tests
// further down load no scene: they build a holder, its pages and a manager by hand.
class PhysicsDrawingsStoreTest : public PhysicsDrawingsFixture {
 protected:
  engine::SceneObject* AddDrawing(const std::string& name) {
    // An object under the shapes holder counts as a drawing on screen, so the tests can have
    // drawings without making strokes.
    return engine::SceneObject::Create(name, Manager().ShapesHolder.Get());
  }
  engine::SceneObject* ResetButton() const {
    // Taken from the renderer's own field, so the button can be read while it is inactive.
    return &engine::FindObjectOfType<PDTopLayerRenderer>()->_ResetBtn->Object();
  }
};

TEST_F(PhysicsDrawingsStoreTest, ReadsTheHostContextAndStartsDrawingOnlyAfterTheIntro) {
  Open();
  EXPECT_EQ(store->ChildID, "12");
  EXPECT_EQ(store->AppContextData.ContentSavePath, context.ContentSavePath);
  // Half a second is too early and the further 1.2 seconds are enough, so the intro ends between
  // 0.5 and 1.7 seconds after Open.
  TickSeconds(0.5f);
  EXPECT_FALSE(Manager().IsReady());
  EXPECT_EQ(log.EventCount<PDBackgroundAnimFinished>(), 0);
  FinishIntro();
  EXPECT_TRUE(Manager().IsReady());
  EXPECT_EQ(log.EventCount<PDBackgroundAnimFinished>(), 1);
  TickSeconds(2.0f);
  EXPECT_EQ(log.EventCount<PDBackgroundAnimFinished>(), 1) << "the intro notifies once";
}

TEST_F(PhysicsDrawingsStoreTest, RunAloneTheSubstituteHostSuppliesTheContext) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host must be changed before Open, because the store comes into being during Open and takes
  // its context from whichever host is there.
  host.GetAppContext = nullptr;
  VTInterfaceTester::InstallForPhysicsDrawings();
  Open();
  EXPECT_EQ(store->ChildID, "1");
  EXPECT_EQ(VTInterfaceTester::SaveFolder.Get(), "PhysicsDrawings");
  EXPECT_EQ(store->AppContextData.ContentSavePath,
            engine::Application::PersistentDataPath() + "/ContentManager/PhysicsDrawings/");
  // Takes the substitute host out again, so that it does not carry over into a later test.
  StandAloneHost = nullptr;
}

TEST_F(PhysicsDrawingsStoreTest, ResetButtonFollowsTheDrawingsOnScreen) {
  Open();
  FinishIntro();
  EXPECT_FALSE(ResetButton()->ActiveSelf());
  // The action alone is not enough: the button depends on the drawings found under the holder, and
  // there are none yet.
  Dispatch<PDShapeCreated>();
  EXPECT_FALSE(ResetButton()->ActiveSelf()) << "no drawing yet";
  AddDrawing("Drawing0");
  AddDrawing("Drawing1");
  Dispatch<PDShapeCreated>();
  EXPECT_TRUE(ResetButton()->ActiveSelf());
  EXPECT_EQ(store->CurrentActiveShapes(), 2);

  Tap("PhysicsDrawingsCanvas/ResetButton");
  EXPECT_FALSE(ResetButton()->ActiveSelf());
  EXPECT_EQ(store->CurrentActiveShapes(), 0);
  EXPECT_EQ(analytics, std::vector<std::string>{"Physics Drawings/Reset Shapes/"});

  // An explosion refreshes the button before the drawings go, so it stays shown.
  AddDrawing("Drawing2");
  // Drawing2 was added without a PDShapeCreated, so the button is still hidden from the reset. It
  // is this action that makes the store count again and show it.
  Dispatch<PDPlayAudioShot>(PDAudioType::Explosion, false);
  EXPECT_TRUE(ResetButton()->ActiveSelf());
  Dispatch<PDPlayAudioShot>(PDAudioType::Draw, true);
  EXPECT_TRUE(ResetButton()->ActiveSelf()) << "only the explosion sound refreshes it";
}

TEST_F(PhysicsDrawingsStoreTest, CloseResetsReportsTheCountAndHandsBackNoGameData) {
  Open();
  FinishIntro();
  AddDrawing("Drawing0");
  Tap("PhysicsDrawingsCanvas/CloseButton");
  // The order is part of the check: closing resets first and reports the total second. The total
  // is 0 with only the hand-made Drawing0 in the scene.
  EXPECT_EQ(analytics, (std::vector<std::string>{"Physics Drawings/Reset Shapes/",
                                                 "Physics Drawings/Total Created Shapes/0"}));
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], "");
  EXPECT_FALSE(PDStore::InstanceExists());
  // The disposed store is out of the dispatcher: a later reset reaches nobody.
  const size_t seen = log.events.size();
  Dispatch<PDReset>();
  EXPECT_EQ(log.events.size(), seen);
  // The store is gone, so the pointer must not be used again. TearDown tests it before it
  // unregisters the log.
  store = nullptr;
}

TEST_F(PhysicsDrawingsStoreTest, OnlyTheActivityActionsArePassedOn) {
  Open();
  const size_t before = log.events.size();
  // It implements both interfaces, so the dispatcher takes it like any other action; only its type
  // keeps it from being passed on.
  struct Other : Flux::IFluxAction, Flux::IFluxEvent {};
  Dispatch<Other>();
  EXPECT_EQ(log.events.size(), before);
  Dispatch<PDStopAudioShot>(PDAudioType::Draw);
  // Must hold before the next line, since back() on an empty list is undefined.
  ASSERT_EQ(log.events.size(), before + 1);
  EXPECT_TRUE(Flux::Is<PDStopAudioShot>(log.events.back()));
}

TEST_F(PhysicsDrawingsStoreTest, AudioPlayerLoopsAndStopsOnlyTheLoopingType) {
  Open();
  auto* player = engine::FindObjectOfType<PDAudioPlayer>();
  ASSERT_TRUE(player);
  engine::AudioSource* loop = player->_AudioSourceLoop.Get();
  // The second argument asks for looping, which puts the clip on the loop source. Sounds sent with
  // false play on the other source, so an explosion leaves the loop source alone.
  Dispatch<PDPlayAudioShot>(PDAudioType::Draw, true);
  EXPECT_EQ(loop->clip, player->_Draw);
  EXPECT_TRUE(loop->IsPlaying());
  // The type is compared with the one that is looping, so a stop meant for another sound leaves
  // the loop running.
  Dispatch<PDStopAudioShot>(PDAudioType::Transformation);
  EXPECT_TRUE(loop->IsPlaying());
  Dispatch<PDStopAudioShot>(PDAudioType::Draw);
  EXPECT_FALSE(loop->IsPlaying());
  Dispatch<PDPlayAudioShot>(PDAudioType::Explosion, false);
  EXPECT_TRUE(player->_AudioSource->IsPlaying());
  EXPECT_FALSE(loop->IsPlaying());
}

// ---- pages ----

class PDSheetsTest : public EngineFixture {
 protected:
  // A holder over `pages` plain pages and a drawing manager; started.
  PDSheetHolder& MakeHolder(int pages) {
    auto* root = engine::SceneObject::Create("Sheets");
    manager = engine::SceneObject::Create("DrawingManager")->AddComponent<PDDrawingManager>();
    holder = root->AddComponent<PDSheetHolder>();
    holder->_PdDrawingManager = manager;
    for (int i = 0; i < pages; ++i) {
      auto* page = engine::SceneObject::Create("Sheet" + std::to_string(i), &root->GetTransform())->AddComponent<PDSheet>();
      // Each page gets its own values, 0.1 and Template0, then 0.2 and Template1, so the manager's
      // settings show which page is loaded.
      page->LineWidth = 0.1f * static_cast<float>(i + 1);
      page->DrawObjectTemplate = "Template" + std::to_string(i);
      holder->_PdSheets.emplace_back(page);
    }
    // The fields are filled before this first frame, in which the holder starts and loads page 0.
    TickFrames(1);
    return *holder;
  }
  engine::SceneObject* Joining(engine::Ref<PDSheet> target = {}) {
    auto* o = engine::SceneObject::Create("Joining");
    auto* member = o->AddComponent<PDSheetSceneObject>();
    if (target) {
      // With a target the object joins that page at once. Without one it joins the current page by
      // itself on the next frame, so callers must tick before they look for it.
      member->Target = target;
      member->AddToSheet(target.Get());
    }
    return o;
  }
  PDSheetHolder* holder = nullptr;
  PDDrawingManager* manager = nullptr;
};

TEST_F(PDSheetsTest, PagesConfigureTheManagerAndOwnTheirObjects) {
  MakeHolder(2);
  EXPECT_EQ(PDSheetHolder::Instance(), holder);
  EXPECT_FLOAT_EQ(manager->WidthStart, 0.1f);
  EXPECT_EQ(manager->Path, "Template0");
  engine::SceneObject* first = Joining();
  TickFrames(1);
  ASSERT_EQ(holder->CurrentPdSheet()->SheetSceneObjects.size(), 1u);

  holder->Next();
  EXPECT_EQ(holder->CurrentSheetIndex(), 1);
  EXPECT_FLOAT_EQ(manager->WidthEnd, 0.2f);
  EXPECT_EQ(manager->Path, "Template1");
  EXPECT_FALSE(first->ActiveSelf()) << "the old page's objects are hidden";
  holder->Next();  // wraps around
  EXPECT_EQ(holder->CurrentSheetIndex(), 0);
  EXPECT_TRUE(first->ActiveSelf());
  // Stepping back from page 0 wraps round to the last page, here 1.
  holder->Previous();
  EXPECT_EQ(holder->CurrentSheetIndex(), 1);

  // Back to page 0 first, because Reset acts on the current page and that is the one that owns the
  // object.
  holder->LoadSheet(0, false);
  holder->Reset();
  // Destroyed objects go away with the frame, so the search has to wait for it.
  TickFrames(1);
  EXPECT_TRUE(holder->CurrentPdSheet()->SheetSceneObjects.empty());
  EXPECT_EQ(engine::FindObjectOfType<PDSheetSceneObject>(true), nullptr) << "a page reset destroys its objects";
}

TEST_F(PDSheetsTest, FailuresOfThePages) {
  MakeHolder(1);
  holder->Next();
  holder->Previous();
  EXPECT_EQ(holder->CurrentSheetIndex(), 0) << "one page: nothing to switch to";
  // With one page only index 0 is valid, so 1 and -1 are the nearest wrong values on either side.
  // LoadSheet throws for them, while Next and Previous quietly stay where they are.
  EXPECT_THROW(holder->LoadSheet(1, false), std::out_of_range);
  EXPECT_THROW(holder->LoadSheet(-1, true), std::out_of_range);
  EXPECT_THROW(holder->ProcessDraw(nullptr), std::logic_error);
  // No enumerator is expected at 7, so this stands for a corrupt setting. It is put back to None
  // before more frames run.
  holder->CurrentPdSheet()->HelperPosition = static_cast<HelperPositions>(7);
  EXPECT_THROW(holder->UpdateHelpers(false), std::out_of_range);
  holder->CurrentPdSheet()->HelperPosition = HelperPositions::None;

  auto* second = engine::SceneObject::Create("Sheets2")->AddComponent<PDSheetHolder>();
  TickFrames(1);
  EXPECT_EQ(PDSheetHolder::Instance(), holder) << "a second holder does not take over";
  EXPECT_GE(CountLogged(engine::LogLevel::Exception, "Duplicated Sheet Holder!"), 1);
  engine::Destroy(&second->Object());
  engine::Destroy(&holder->Object());
  // After this frame the instance must be null; otherwise Instance() would still hand out a
  // destroyed holder.
  TickFrames(1);
  EXPECT_EQ(PDSheetHolder::Instance(), nullptr);
}

TEST_F(PDSheetsTest, AnObjectWithATargetMadeBeforeTheHolderNeverJoins) {
  auto* early = engine::SceneObject::Create("Early")->AddComponent<PDSheet>();
  auto* member = engine::SceneObject::Create("Early member")->AddComponent<PDSheetSceneObject>();
  member->Target = early;
  // The order is the point: the page and its member exist before the holder does. Even after two
  // frames the holder has not picked the member up, although its target is set.
  MakeHolder(1);
  TickFrames(1);
  EXPECT_EQ(member->Sheet(), nullptr);
  EXPECT_TRUE(early->SheetSceneObjects.empty());
}

}  // namespace
}  // namespace vta::test

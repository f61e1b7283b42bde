// The navigation store on its own: breadcrumb, transition flag, app services, QR codes and opening by type.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/shell/navigation/NavigationFixture.h"
#include "tests/support/NamedCases.h"

namespace vta::test {
namespace {

using StoreTest = NavigationFixture;

// With nothing active yet, the play room goes on the breadcrumb in place of a previous content, so
// going back from the first content has somewhere to lead. The last check compares pointers:
// listeners get the very action that was dispatched, with its callbacks and flags, and not a
// rebuilt one.
TEST_F(StoreTest, FirstOpenPutsThePlayRoomOnTheBreadcrumbAndEmitsTheActionItself) {
  EXPECT_EQ(store->ActiveContent, nullptr);
  EXPECT_FALSE(store->TransitionPayload().has_value());
  auto open = Open(planet);
  Dispatch(open);
  EXPECT_TRUE(store->IsTransitioning);
  EXPECT_EQ(store->ActiveContent, planet);
  EXPECT_EQ(BreadcrumbFromTop(), (std::vector<std::shared_ptr<ContentInfo>>{playRoom}));
  ASSERT_EQ(recorder.Events<VTOpenContent>().size(), 1u);
  EXPECT_EQ(recorder.Events<VTOpenContent>()[0], open);
}

// Four kinds of request are sent during the move and none may change the store or reach its
// listeners. The recorder keeps dispatched actions and the store's events apart. A refused action
// is still dispatched, so it is the events that have to stay empty.
TEST_F(StoreTest, WhileTransitioningOnlyTheEndOfTheSceneChangeIsTaken) {
  Dispatch(Open(planet));
  recorder.Clear();
  Dispatch(Open(surpriseland));
  Dispatch(std::make_shared<VTOpenPlayRoom>());
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  Dispatch(std::make_shared<VTOpenAppService>(camera));
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(store->ActiveContent, planet);
  EXPECT_EQ(store->ActiveService, nullptr);
  Finish();
  EXPECT_FALSE(store->IsTransitioning);
  Dispatch(Open(surpriseland));
  EXPECT_EQ(store->ActiveContent, surpriseland);
  // The refused requests left no trace: the breadcrumb holds what the two accepted moves pushed,
  // newest first.
  EXPECT_EQ(BreadcrumbFromTop(), (std::vector<std::shared_ptr<ContentInfo>>{planet, playRoom}));
}

// A scene asked for during a move is kept for the move's end only when the content being opened asks
// (its first scene's start-up); one from the content being left, from another, or from nobody known is
// dropped.
TEST_F(StoreTest, ASceneAskedForDuringAMoveIsKeptOnlyFromTheContentBeingOpened) {
  struct Case {
    const char* name;
    bool leaving;  // the move goes back to the room; else it opens the planet
    bool fromPlanet;  // the planet asks; else the story
    bool kept;
  };
  const std::vector<Case> cases = {
      {"the module opened asks", false, true, true},
      {"another content asks", false, false, false},
      {"the module being left asks", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the play room with no move running, whatever the case before left
    // behind.
    Dispatch(std::make_shared<VTOpenPlayRoom>());
    Finish();
    if (c.leaving) {
      Dispatch(Open(planet));
      Finish();
      // Planet was opened over the room, so this move leaves planet and makes the room active. A
      // request from planet now comes from the content being left.
      Dispatch(std::make_shared<VTOpenPreviousContent>());
    } else {
      Dispatch(Open(planet));
    }
    recorder.Clear();
    ASSERT_TRUE(store->IsTransitioning);
    Dispatch(std::make_shared<VTOpenContentScene>("PlanetMap", nullptr, false, c.fromPlanet ? planet : story));
    // The same scene without a sender. It is sent in every case, so a count of 1 at the end of the
    // move means the planet's request was kept and this one was not.
    Dispatch(std::make_shared<VTOpenContentScene>("PlanetMap", nullptr, false));
    // Even a request that is kept stays silent until the running move has ended.
    EXPECT_TRUE(recorder.Events<VTOpenContentScene>().empty());
    Finish();
    EXPECT_EQ(recorder.Events<VTOpenContentScene>().size(), c.kept ? 1u : 0u);
    // A kept scene starts a move of its own as soon as the first one ends, so the store is busy
    // again right after Finish. With nothing kept it is free.
    EXPECT_EQ(store->IsTransitioning, c.kept);
    EXPECT_EQ(store->ActiveContent, c.leaving ? playRoom : planet);
    // Ends that second move, or the next case's first request would be refused.
    if (c.kept) Finish();
  }
}

// The second open goes through and is emitted, but the breadcrumb keeps just the play room from
// the first one. If planet were pushed onto itself, going back would reopen planet instead of
// leaving it.
TEST_F(StoreTest, OpeningTheActiveContentAgainPushesNothing) {
  Dispatch(Open(planet));
  Finish();
  Dispatch(std::make_shared<VTOpenContent>(planet, "PlanetMap"));
  EXPECT_TRUE(store->IsTransitioning);
  EXPECT_EQ(BreadcrumbFromTop().size(), 1u);
  EXPECT_EQ(recorder.Events<VTOpenContent>().size(), 2u);
}

TEST_F(StoreTest, NullContentAndNullServiceAreNotAccepted) {
  Dispatch(std::make_shared<VTOpenContent>(nullptr, "PlanetScene"));
  Dispatch(std::make_shared<VTOpenAppService>(nullptr));
  // Nothing would end such a move: the store must stay free for the next one.
  EXPECT_FALSE(store->IsTransitioning);
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(StoreTest, GoingBackPopsTheBreadcrumbAndClearsThePayloadOfTheReopenedContent) {
  Dispatch(Open(planet));
  Finish();
  // Set while planet is open, so it is still there when story covers it. Going back has to clear
  // it, or planet would start again with the old drawing.
  planet->Payload = std::string("drawing-7");
  Dispatch(Open(story));
  Finish();
  // The front is the top of the breadcrumb, the place the next step back leads to.
  EXPECT_EQ(BreadcrumbFromTop().front(), planet);
  recorder.Clear();

  Dispatch(std::make_shared<VTOpenPreviousContent>());
  EXPECT_TRUE(store->IsTransitioning);
  EXPECT_EQ(store->ActiveContent, planet);
  EXPECT_FALSE(planet->Payload.has_value());
  auto reopen = recorder.Events<VTOpenContent>();
  ASSERT_EQ(reopen.size(), 1u);
  EXPECT_EQ(reopen[0]->Content, planet);
  // The reopened content starts at its entry scene; the breadcrumb holds contents and not the
  // scenes they were in.
  EXPECT_EQ(reopen[0]->SceneName, "PlanetScene");
  EXPECT_EQ(BreadcrumbFromTop(), (std::vector<std::shared_ptr<ContentInfo>>{playRoom}));
}

// An empty breadcrumb is not an error: the room is the last stop. It is announced as
// VTOpenPlayRoom and not as VTOpenContent, so a listener has to handle both to follow every move.
TEST_F(StoreTest, GoingBackWithAnEmptyBreadcrumbOpensThePlayRoomWithoutPayload) {
  playRoom->Payload = planet;
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  EXPECT_TRUE(store->IsTransitioning);
  EXPECT_EQ(store->ActiveContent, playRoom);
  EXPECT_FALSE(playRoom->Payload.has_value());
  EXPECT_EQ(recorder.Events<VTOpenPlayRoom>().size(), 1u);
  EXPECT_TRUE(recorder.Events<VTOpenContent>().empty());
}

// The payload is read through the active content, so it has to be set before the open is
// dispatched. It is a std::any, and a cast from an empty one throws, which is why the value is
// checked first.
TEST_F(StoreTest, TransitionPayloadIsThePayloadOfTheActiveContent) {
  story->Payload = std::string("https://stories.example/7.json");
  Dispatch(Open(story));
  ASSERT_TRUE(store->TransitionPayload().has_value());
  EXPECT_EQ(std::any_cast<std::string>(store->TransitionPayload()), "https://stories.example/7.json");
}

// A service lies over the content and does not replace it: ActiveContent stays planet throughout,
// and nothing is pushed on the breadcrumb for the way back. Closing is a move of its own, so the
// store is busy again until it ends.
TEST_F(StoreTest, AppServiceOpensOverTheContentAndClosesBackToIt) {
  Dispatch(Open(planet));
  Finish();
  Dispatch(std::make_shared<VTOpenAppService>(camera));
  EXPECT_TRUE(store->IsTransitioning);
  EXPECT_EQ(store->ActiveService, camera);
  EXPECT_EQ(store->ActiveContent, planet);
  Finish();
  recorder.Clear();

  auto close = std::make_shared<VTCloseAppService>();
  Dispatch(close);
  EXPECT_TRUE(store->IsTransitioning);
  EXPECT_EQ(store->ActiveService, nullptr);
  EXPECT_EQ(store->ActiveContent, planet);
  // The close action is the single event. The content below is not opened a second time.
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0], close);
}

TEST_F(StoreTest, ClosingWithoutAnOpenServiceDoesNothing) {
  Dispatch(std::make_shared<VTCloseAppService>());
  EXPECT_FALSE(store->IsTransitioning);
  EXPECT_TRUE(recorder.events.empty());
}

// There is no content to fall back to, so the store turns the close into an opening of the play
// room. Listeners see VTOpenPlayRoom and no VTCloseAppService at all.
TEST_F(StoreTest, ClosingAServiceOpenedBeforeAnyContentGoesToThePlayRoom) {
  Dispatch(std::make_shared<VTOpenAppService>(camera));
  Finish();
  recorder.Clear();
  Dispatch(std::make_shared<VTCloseAppService>());
  EXPECT_EQ(store->ActiveContent, playRoom);
  EXPECT_EQ(store->ActiveService, nullptr);
  EXPECT_EQ(recorder.Events<VTOpenPlayRoom>().size(), 1u);
  EXPECT_TRUE(recorder.Events<VTCloseAppService>().empty());
}

// Both ways out of a service are tried, a bare scene and a whole content. If the service stayed
// set, a later VTCloseAppService would be accepted for something that is no longer on the screen.
TEST_F(StoreTest, OpeningAContentOrAContentSceneDropsTheOpenService) {
  Dispatch(std::make_shared<VTOpenAppService>(camera));
  Finish();
  Dispatch(std::make_shared<VTOpenContentScene>("PlanetMap", nullptr, false));
  EXPECT_EQ(store->ActiveService, nullptr);
  EXPECT_TRUE(store->IsTransitioning);
  Finish();
  Dispatch(std::make_shared<VTOpenAppService>(video));
  Finish();
  Dispatch(Open(story));
  EXPECT_EQ(store->ActiveService, nullptr);
}

// Where a scanned code is taken: in the start-up scene always, elsewhere only in SurpriseLand or over the
// camera service.
struct QRCase {
  const char* name;
  // The active scene when the code arrives. BootstrapScene is the one the fixture starts in.
  const char* scene;
  bool surpriselandActive;
  bool cameraOpen;
  bool videoOpen;
  bool opens;
};
VTA_CASE_PRINTS_AS(QRCase, name)

class StoreQRTest : public NavigationFixture, public ::testing::WithParamInterface<QRCase> {};

// Every case has a content open and its moves finished before the code is sent, so a refusal comes
// from the place and not from a running transition.
TEST_P(StoreQRTest, CodeOpensItsContentOnlyWhereCodesAreTaken) {
  const QRCase& c = GetParam();
  // The start-up scene is already active in the fixture, so only the other scenes are loaded.
  if (std::string(c.scene) != "BootstrapScene") Eng().SceneLoader().LoadScene(c.scene);
  Dispatch(Open(c.surpriselandActive ? surpriseland : playRoom));
  Finish();
  if (c.cameraOpen || c.videoOpen) {
    Dispatch(std::make_shared<VTOpenAppService>(c.cameraOpen ? camera : video));
    Finish();
  }
  // From here on, what is recorded belongs to the code and not to the set-up moves.
  recorder.Clear();

  Dispatch(std::make_shared<VTOpenQRContent>("PLANET-CODE"));
  if (c.opens) {
    EXPECT_EQ(store->ActiveContent, planet);
    EXPECT_EQ(planet->ActivatedQR, "PLANET-CODE");
    EXPECT_EQ(store->ActiveService, nullptr);
    EXPECT_TRUE(store->IsTransitioning);
    // The breadcrumb was emptied, then holds the play room and what was active.
    auto crumbs = BreadcrumbFromTop();
    ASSERT_FALSE(crumbs.empty());
    // The back is the bottom of the breadcrumb. The entries above it depend on what was active, so
    // just the play room is checked by position.
    EXPECT_EQ(crumbs.back(), playRoom);
    EXPECT_EQ(recorder.Events<VTOpenContent>().size(), 1u);
  } else {
    EXPECT_NE(store->ActiveContent, planet);
    EXPECT_FALSE(store->IsTransitioning);
    EXPECT_TRUE(recorder.events.empty());
  }
}

// The two refusals mark the borders of the rule. The play room fails every condition, and the
// video channel shows that an open service is not enough: it has to be the camera.
INSTANTIATE_TEST_SUITE_P(
    Places, StoreQRTest,
    ::testing::Values(QRCase{"StartUpScene", "BootstrapScene", false, false, false, true},
                      QRCase{"PlayRoomWithoutService", "PlayRoomScene", false, false, false, false},
                      QRCase{"SurpriseLand", "SurpriseLandScene", true, false, false, true},
                      QRCase{"OverTheCamera", "CamServiceScene", false, true, false, true},
                      QRCase{"OverTheVideoChannel", "VideoScene", false, false, true, false}),
    vta::test::CaseName());

// No content or service is open here, so the scene name alone can allow the code. With a
// comparison that minds case, ActiveContent would stay null.
TEST_F(StoreTest, StartUpSceneNameIsComparedIgnoringCase) {
  Eng().Scenes().Register("bootstrapscene", [](engine::Scene&) {});
  Eng().SceneLoader().LoadScene("bootstrapscene");
  Dispatch(std::make_shared<VTOpenQRContent>("STORY-CODE"));
  EXPECT_EQ(store->ActiveContent, story);
}

// The start-up scene takes codes, so each refusal here comes from the content. No Finish is needed
// between the codes because none of them starts a move.
TEST_F(StoreTest, CodesThatOpenNothing) {
  // No content for the code; a content of another country; a download-only content with no version table.
  for (const char* code : {"UNKNOWN", "GNOMBLES-CODE", "SAFARI-CODE"}) {
    Dispatch(std::make_shared<VTOpenQRContent>(code));
    EXPECT_EQ(store->ActiveContent, nullptr) << code;
    EXPECT_FALSE(store->IsTransitioning) << code;
  }
  EXPECT_TRUE(recorder.events.empty());
  // Being asked for does not make these contents available: their state is still Unavailable after
  // the refused codes.
  EXPECT_EQ(manager->GetState(ContentType::Gnombles), ContentState::Unavailable);
  EXPECT_EQ(manager->GetState(ContentType::PellowMiniSafari), ContentState::Unavailable);
}

// Before the request the breadcrumb is story over the play room, with surpriseland active. It is
// emptied and then gets the play room and surpriseland, so story is gone. Without the emptying
// there would be three entries and not two.
TEST_F(StoreTest, BrandedButtonOpensAReadyContentWithTheBreadcrumbStartedAnew) {
  Dispatch(Open(story));
  Finish();
  Dispatch(Open(surpriseland));
  Finish();
  ASSERT_EQ(BreadcrumbFromTop().size(), 2u);
  Dispatch(std::make_shared<VTUpdateAndOpenContent>(ContentType::Planet));
  EXPECT_EQ(store->ActiveContent, planet);
  EXPECT_EQ(planet->ActivatedQR, "");
  EXPECT_EQ(planet->State, ContentState::Ready);
  EXPECT_EQ(BreadcrumbFromTop(), (std::vector<std::shared_ptr<ContentInfo>>{surpriseland, playRoom}));
}

// An unregistered type is ignored quietly on this road, while ContentManager::OpenContent throws
// for one.
TEST_F(StoreTest, BrandedButtonForAnUnavailableContentDoesNothing) {
  Dispatch(std::make_shared<VTUpdateAndOpenContent>(ContentType::Gnombles));
  Dispatch(std::make_shared<VTUpdateAndOpenContent>(ContentType::AvatarGallery));  // not registered
  EXPECT_EQ(store->ActiveContent, nullptr);
  EXPECT_FALSE(store->IsTransitioning);
}

TEST_F(StoreTest, ContentManagerOpensByTypeWithTheEntrySceneAndTheCode) {
  // The empty scene name selects the content's entry scene. The code and the parameters end up on
  // the content itself, where the store's payload is read from.
  ContentManager::OpenContent(ContentType::StoryPlayer, {}, "label", "STORY-CODE", std::string("params"));
  auto sent = recorder.Of<VTOpenContent>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Content, story);
  EXPECT_EQ(sent[0]->SceneName, "StoryScene");
  EXPECT_EQ(story->ActivatedQR, "STORY-CODE");
  EXPECT_EQ(std::any_cast<std::string>(store->TransitionPayload()), "params");
  Finish();
  ContentManager::OpenContent(ContentType::StoryPlayer, "PlanetMap", {}, {}, {});
  // A scene name that is given wins over the entry scene, here while the same content is already
  // active.
  EXPECT_EQ(recorder.Of<VTOpenContent>().back()->SceneName, "PlanetMap");

  // An unavailable content does not open; an unregistered type is a programming error.
  recorder.Clear();
  ContentManager::OpenContent(ContentType::Gnombles, {}, {}, {}, {});
  EXPECT_TRUE(recorder.Events<VTOpenContent>().empty());
  // Written out as a try block because the message is checked too, not just the type. FAIL is
  // reached only when nothing was thrown.
  try {
    ContentManager::OpenContent(ContentType::DrawingsFree, {}, {}, {}, {});
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[ContentManager] Tried to access non initialized content!");
  }
}

TEST_F(StoreTest, ClosingTheContentClearsItsPayloadAndCodeAndHandsBackItsGameData) {
  // This flag on the content is what comes back as RemoteSync in the game data action below.
  story->IsDataSynced = true;
  ContentManager::OpenContent(ContentType::StoryPlayer, {}, {}, "STORY-CODE", std::string("params"));
  Finish();
  recorder.Clear();
  // One call does three things: it clears what the opening left on the content, hands the game
  // data on in an action and asks the store to go back.
  ContentManager::CloseExternalContent(R"({"page":3})");
  EXPECT_FALSE(story->Payload.has_value());
  EXPECT_EQ(story->ActivatedQR, "");
  auto data = recorder.Of<VTUpdateContentGameData>();
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0]->ContentType, ContentType::StoryPlayer);
  EXPECT_EQ(data[0]->GameData, R"({"page":3})");
  EXPECT_TRUE(data[0]->RemoteSync);
  // Back along the breadcrumb: the play room.
  EXPECT_EQ(store->ActiveContent, playRoom);
  EXPECT_EQ(recorder.Of<VTOpenPreviousContent>().size(), 1u);

  // The step back has to end first, or the store would still be busy when the next close asks for
  // one.
  Finish();
  recorder.Clear();
  // With no game data there is nothing to hand on, so that action is left out, but the step back
  // is still asked for.
  ContentManager::CloseExternalContent({});
  EXPECT_TRUE(recorder.Of<VTUpdateContentGameData>().empty());
  EXPECT_EQ(recorder.Of<VTOpenPreviousContent>().size(), 1u);
}

}  // namespace
}  // namespace vta::test

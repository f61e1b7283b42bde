// The back key (Escape) leads out of every activity the play room opens, as the on-screen way back does: a
// child goes in by taps, through the activity's screens and panels, and then presses back, each time once
// the screen has settled, at most as many times as screens were passed on the way in, and arrives in the
// room (from the islands, in the menu over their map). A press that changes nothing on the screen is a
// fault of its own. Every screen on the way in and on the way back passes the screen check.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/controls/BackKey.h"
#include "shell/navigation/AppNavigationStore.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/roads/hub/HubSurprise.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

using namespace hub;
using Ready = std::function<bool(Road&)>;

Ready Shown(const std::string& path) {
  return [path](Road& road) { return road.IsActive(path); };
}

// The story's page `index` on screen: loaded, built and its loading screen gone.
Ready Page(int index) {
  return [index](Road& road) {
    const StoryNavigationStore* store = StoryNavigationStore::InstanceExists() ? StoryNavigationStore::Instance() : nullptr;
    const StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
    return store && store->CurrentState == StoryNavigationStore::State::Page && store->CurrentPageIndex == index &&
           page && page->Page && page->Page->Index == index &&
           !road.IsActive("StoryPlayerScene/NonCustomizableStoryRoot/StoryOverlayCanvas/Loading/LoadingContainer");
  };
}

// A tap on the shown page's Next.
Road::Result NextPage(Road& road) {
  const StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
  if (!page) return ::testing::AssertionFailure() << "no page is shown";
  for (const StoryElementRenderer* button : page->NavigationRenderers())
    if (button->Element.OnTapAction.Type == StoryActionType::GoToNextPage) return road.Tap(button->GetTransform().Path());
  return ::testing::AssertionFailure() << "the page has no Next";
}

// The way in: each screen or panel reached by a tap is counted, and checked once it has settled. The
// first step that fails keeps its failure; the steps after it do nothing.
class Walk {
 public:
  explicit Walk(Road& road) : m_road(road) {}

  // The room object brought into view and tapped: its activity's scene, there once `ready` holds.
  Walk& Station(const std::string& station, const std::string& scene, const Ready& ready) {
    return Opens([station](Road& road) {
      if (auto shown = steps::BringIntoView(road, station); !shown) return shown;
      return steps::TapRoomObject(road, station);
    }, station + " opens " + scene, [scene, ready](Road& road) { return road.ActiveSceneName() == scene && ready(road); });
  }
  // A tap on `button` opens a screen or a panel, there once `ready` holds.
  Walk& Opens(const std::string& button, const Ready& ready) {
    return Opens([button](Road& road) { return road.Tap(button, 15); }, button, ready);
  }
  // The steps of `go` open a screen or a panel, there once `ready` holds.
  Walk& Opens(const std::function<Road::Result(Road&)>& go, const std::string& what, const Ready& ready) {
    if (!m_result) return *this;
    if (auto went = go(m_road); !went) return Failed(went);
    m_screens.push_back({what, ready});
    if (auto there = m_road.Until(what, [&] { return ready(m_road); }, 30); !there) return Failed(there);
    if (auto lifted = m_road.UntilGone(kCurtain, 20); !lifted) return Failed(lifted);
    m_road.Seconds(0.6f);  // its panels fade in
    EXPECT_TRUE(m_road.CheckScreen()) << "on the way in: " << what;
    return *this;
  }
  // A screen the app shows by itself on the way (a notice), when it shows: counted like one opened.
  Walk& MaybeShows(const std::string& path) {
    if (!m_result || !m_road.IsActive(path)) return *this;
    return Opens([](Road&) { return ::testing::AssertionSuccess(); }, path, Shown(path));
  }

  struct Screen {
    std::string what;
    Ready shown;
  };
  // The screens passed, in order.
  const std::vector<Screen>& Screens() const { return m_screens; }
  Road::Result Result() const { return m_result; }

 private:
  Walk& Failed(Road::Result why) {
    m_result = why;
    return *this;
  }
  Road& m_road;
  std::vector<Screen> m_screens;
  Road::Result m_result = ::testing::AssertionSuccess();
};

struct Activity {
  const char* name;
  std::function<void(Walk&)> in;  // from the room
  bool toTheMenu = false;         // it arrives in the menu over the islands' map
  // The start's options, given the road's data folder.
  RoadOptions (*options)(const std::string& data) = [](const std::string&) { return RoadOptions{}; };
  void (*serve)(AppServerDouble&) = nullptr;  // what the app server's double knows beside its defaults
};

// The parent gate is open once its number buttons are there.
constexpr const char* kGateButton = "Templates/ParentGate/Root/Gate/Buttons/Button1";
constexpr const char* kLockButton = "MagicPaintingsCanvas/LockRoot/LockCard/LockButton";
constexpr const char* kIslandsClose = "Templates/VTMainMenu/Canvas/Islands/Card/CloseIslandsButton";

// A camera that sees the test card, granted.
RoadOptions WithTheCamera(const std::string& data) {
  RoadOptions options;
  options.cameraSource = frame::TestCard::Folder(data);
  options.settings = {{"permissions.granted", "android.permission.CAMERA"}};
  return options;
}

// A camera that sees the lion's code, granted.
RoadOptions WithTheLionsCode(const std::string& data) {
  RoadOptions options;
  options.cameraSource = LionCodeFolder(data + "/code");
  options.settings = {{"permissions.granted", "android.permission.CAMERA"}};
  return options;
}

constexpr const char* kShownSurprise = "ARFallbackModule/Canvas/Play";

const Activity kActivities[] = {
    {"FreePaintWithItsPencilBox", [](Walk& w) {
       w.Station("FreeDraw", "DrawingsFreeScene", Shown("FreePaintCanvas/CloseButton"))
           .Opens("FreePaintCanvas/LeftGroup/ColorPickerButton", Shown("FreePaintCanvas/PencilBox/CloseButton"));
     }},
    {"MagicPaintingsInTheir3DView", [](Walk& w) {
       // The page is back once its page buttons are and the animal has gone.
       w.Station("MagicDraw", "DrawingsMagicScene", [](Road& road) {
          return road.IsActive("MagicPaintingsCanvas/TopSection/RightGroup/3DButton") &&
                 road.IsActive("MagicPaintingsCanvas/MiddleLayerRoot/NextDrawingButton") && !road.IsActive("Model3D");
        }).Opens("MagicPaintingsCanvas/TopSection/RightGroup/3DButton",
                  Shown("MagicPaintingsCanvas/Model3DButtons/BackHolder/Content/BackButton"));
     }},
    {"MagicPaintingsOnAPricedPage", [](Walk& w) {
       w.Station("MagicDraw", "DrawingsMagicScene", Shown("MagicPaintingsCanvas/CloseButton"))
           .Opens([](Road& road) {
             // The gallery's pages turned one by one to the priced one.
             return road.Until("the priced page", [&] {
               if (road.IsActive(kLockButton)) return true;
               (void)road.Tap("MagicPaintingsCanvas/MiddleLayerRoot/NextDrawingButton", 5);
               road.Seconds(1);
               return false;
             }, 30);
           }, "the priced page", Shown(kLockButton));
     }},
    {"AnimatedDrawings", [](Walk& w) {
       w.Station("AnimatedDraw", "DrawingsAnimatedScene", Shown("AnimatedDrawingsCanvas/CloseButton"));
     }},
    {"PhysicsDrawings", [](Walk& w) {
       w.Station("PhysicsDraw", "DrawingsPhysicsScene", Shown("PhysicsDrawingsCanvas/CloseButton"));
     }},
    {"PhotoPaintOnItsPhoto", [](Walk& w) {
       w.Station("CameraDraw", "DrawingsPhotoScene",
                 Shown("PhotographyPaintCanvas/LeftGroup/ScreenshotButtonHolder/ScreenshotButton"))
           .Opens("PhotographyPaintCanvas/LeftGroup/ScreenshotButtonHolder/ScreenshotButton",
                  Shown("PhotographyPaintCanvas/MiddleGroup/PencilButtonHolder"));
     }, false, WithTheCamera},
    {"TheStoryAndItsGame", [](Walk& w) {
       // The shelf's story: its first pages, then the first game's.
       w.Station("BrandedContent1", "StoryPlayerScene", Page(0)).Opens(NextPage, "the second page", Page(1))
           .Opens(NextPage, "the game's page", Page(2));
     }},
    {"TheGlobeQuizWithItsInfoPanel", [](Walk& w) {
       w.Station("Planet", "PlanetScene", Shown("PlanetCanvas/Exit"))
           .Opens(steps::OpenTheQuizInfo, "the quiz's info panel", Shown("PlanetCanvas/Info/InfoPanel/Window/Card/CloseButton"));
     }},
    {"TheTelevisionPlayingAClip", [](Walk& w) {
       // The shipped channel's category, named in the child's language.
       const std::string space = std::string("VideoCanvas/MainMenu/Categories/") +
                                 (engine::Settings::GetString("device.language") == "he" ? "חלל" : "Space");
       w.Station("Videos", "VideoScene", Shown(space))
           .Opens(space + "/Button",
                  Shown("VideoCanvas/MainMenu/Channels/ChannelCell/Content/VideoCell/Play"))
           .Opens("VideoCanvas/MainMenu/Channels/ChannelCell/Content/VideoCell/Play",
                  Shown("VideoCanvas/VideoPlayerUI/Controls/CloseVideo"));
     }},
    {"TheScanner", [](Walk& w) {
       w.Opens(kRoomScan, [](Road& road) {
          return road.ActiveSceneName() == "CamServiceScene" && (road.IsActive(kMessageOk) || road.IsActive("QRFallbackModule/Canvas/MessageBox"));
        }).MaybeShows(kMessageBlock);
     }, false, WithTheCamera},
    {"ASurpriseFoundByTheScannerAndItsGame", [](Walk& w) {
       // The parents' camera notice first, when it shows; then the code is seen and the surprise shown.
       w.Opens(kRoomScan, [](Road& road) {
          return road.ActiveSceneName() == "CamServiceScene" && (road.IsActive(kMessageBlock) || road.IsActive(kShownSurprise));
        }).Opens([](Road& road) { return road.IsActive(kMessageBlock) ? road.Tap(kMessageOk) : ::testing::AssertionSuccess(); },
                 "the surprise shown", Shown(kShownSurprise))
           .Opens(kShownSurprise, Shown("ARFallbackModule/GamePlaceholder/Letters/Root/LettersCanvas/WordBox"));
     }, false, WithTheLionsCode, ServeTheLion},
    {"TheAvatarsAndAPrice", [](Walk& w) {
       w.Opens("PlayRoomCanvas/Buttons/AvatarButton", Shown("AvatarGallery/Scroll/Content/Pilot/Button"))
           .Opens("AvatarGallery/Scroll/Content/Warrior/Button", Shown("AvatarGallery/PurchasePanel/Window/BuyButton"));
     }},
    {"TheSurpriseIslands", [](Walk& w) {
       // They open on their map, the menu over them; its islands panel leads to an island.
       w.Station("Surpriseland", "SurpriselandScene", Shown(kMenuIslands))
           .Opens(kMenuIslands, Shown(kIslandsClose))
           .Opens("Templates/VTMainMenu/Canvas/Islands/Card/Phone/NatureButton", Shown("SurpriseLandCanvas/IslandUI/MapButton"));
     }, true},
    {"TheParentGate", [](Walk& w) { w.Opens("PlayRoomCanvas/Buttons/ParentsButton", Shown(kGateButton)); }},
    {"TheParentsArea", [](Walk& w) {
       w.Opens("PlayRoomCanvas/Buttons/ParentsButton", Shown(kGateButton))
           .Opens(steps::PassTheParentGate, "the parents' area", Shown("Dashboard/Register/Step1Panel/TermsToggle"))
           .Opens("Dashboard/AccessTab", Shown("Dashboard/Access/LoginPanel/EmailField"));
     }},
};

// What back would act on: the screen, and the button the back key would press there.
std::string BackTarget(Road& road) {
  const engine::BackKey* next = engine::BackKey::Next();
  return road.ActiveSceneName() + " / " + (next ? next->GetTransform().Path() : std::string("-"));
}

bool Moving() {
  return engine::Find(kCurtain) || AppNavigationStore::Instance().IsTransitioning;
}

class ActivitiesBackRoad : public RoadTest, public ::testing::WithParamInterface<std::tuple<int, std::string>> {
 protected:
  static const Activity& Row() { return kActivities[std::get<0>(GetParam())]; }

  // Back pressed at most once for each screen passed, each time once the screen has settled (one of the
  // screens passed is back), until the room (or the menu) is there.
  static Road::Result BackHome(Road& road, const Walk& walk, bool toTheMenu) {
    auto arrived = [&] { return InTheRoom(road) || (toTheMenu && MenuShown(road)); };
    const auto& screens = walk.Screens();
    for (size_t press = 1; press <= screens.size(); ++press) {
      const std::string before = BackTarget(road);
      if (auto key = road.Key("Escape"); !key) return key;
      if (auto acted = road.Until("back acts on " + before, [&] {
            return arrived() || Moving() || BackTarget(road) != before;
          }, 5);
          !acted)
        return acted;
      std::string where;
      if (auto settled = road.Until("a screen passed on the way in, or the room", [&] {
            if (Moving()) return false;
            if (arrived()) return true;
            for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen)
              if (screen->shown(road)) return where = screen->what, true;
            return false;
          }, 30);
          !settled)
        return settled;
      road.Seconds(0.6f);  // its panels fade in
      if (arrived()) return ::testing::AssertionSuccess();
      EXPECT_TRUE(road.CheckScreen()) << "back " << press << " times: " << where;
    }
    return ::testing::AssertionFailure() << screens.size() << " presses of back did not reach the room from "
                                         << Row().name << "\n" << road.KeepEvidence("back-not-home");
  }
};

TEST_P(ActivitiesBackRoad, BackLeadsToTheRoomWithinTheScreensPassed) {
  RoadOptions options = Row().options(Folders().data);
  if (Row().serve) Row().serve(Server());
  options.language = std::get<1>(GetParam());
  Road& road = Start(options);
  ASSERT_TRUE(steps::FirstStartToTheMenu(road));
  ASSERT_TRUE(road.Tap(kMenuPlayRoom));
  ASSERT_TRUE(steps::UntilTheRoom(road));
  Walk walk(road);
  Row().in(walk);
  ASSERT_TRUE(walk.Result());
  ASSERT_TRUE(BackHome(road, walk, Row().toTheMenu));
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivitiesBackRoad,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kActivities))),
                                            ::testing::Values("en", "he")),
                         [](const auto& info) {
                           return std::string(kActivities[std::get<0>(info.param)].name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace vta::test

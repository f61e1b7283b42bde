// A surprise found with the camera, as a child meets it from the main menu: its code held to the scanner
// is validated by the app server, the surprise is unlocked and shown over the camera picture, then on its
// island's board, and its Letters game is played to a win by tapping the answer's cubes (each letter seen
// from the camera); the game ends on the surprise's island.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "camservice/argames/letters/ARBaseCube.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "framework/Theme/Theme.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/media/images/Texture2D.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLStore.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/roads/hub/HubSurprise.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Credential;
using vta::test::LoggedRequest;
using vta::test::Reply;
using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;

constexpr const char* kScannerPrompt = "QRFallbackModule/Canvas/MessageBox";
constexpr const char* kFallback = "ARFallbackModule";
constexpr const char* kPlay = "ARFallbackModule/Canvas/Play";
constexpr const char* kShownSurprise = "ARFallbackModule/Canvas/SurpriseShow/SurpriseToken";
constexpr const char* kAnswer = kLionAnswer;
constexpr const char* kARModule = "ARModule";
constexpr const char* kARSurprise = "ARModule/GamePlaceholder/Nature/SurpriseSide/SurpriseToken";

// The colour most of the picture's solid pixels have (the lion's coat).
engine::Color32 MostOfThePicture(const std::string& png) {
  engine::Texture2D picture(1, 1);
  if (!picture.LoadImage(std::vector<uint8_t>(png.begin(), png.end()))) return {};
  std::map<uint32_t, int> counts;
  for (const engine::Color32& c : picture.GetPixels32())
    if (c.a == 255) ++counts[(uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b];
  if (counts.empty()) return {};
  const auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  return engine::Color32(static_cast<uint8_t>(most->first >> 16), static_cast<uint8_t>(most->first >> 8),
                         static_cast<uint8_t>(most->first), 255);
}

// Whether the frame shows the picture's main colour round the middle of the surprise's flat picture.
::testing::AssertionResult ShowsThePicture(Road& road, const std::string& token, engine::Color32 colour) {
  const auto middle = road.Centre(token + "/Picture");
  const auto frame = road.Picture();
  if (!middle || !frame) return ::testing::AssertionFailure() << token << " is not in view";
  for (int dx = -40; dx <= 40; dx += 5)
    for (int dy = -40; dy <= 40; dy += 5) {
      const int x = static_cast<int>(middle->x) + dx, y = static_cast<int>(middle->y) + dy;
      if (x < 0 || y < 0 || x >= frame->Width() || y >= frame->Height()) continue;
      const engine::Color32 c = frame->GetPixel32(x, y);
      if (std::abs(c.r - colour.r) < 12 && std::abs(c.g - colour.g) < 12 && std::abs(c.b - colour.b) < 12)
        return ::testing::AssertionSuccess();
    }
  return ::testing::AssertionFailure() << "the surprise's picture is not drawn on " << token
                                       << " (kept: " << road.KeepEvidence("surprise-picture") << ")";
}

// Whether the camera sees the letter on the front of each cube, down to its foot: nothing stands between.
::testing::AssertionResult EveryLetterIsSeen(Road& road, const std::string& cubes) {
  const engine::SceneObject* container = engine::Find(cubes);
  const engine::Camera* camera = engine::Camera::Main();
  if (!container || !camera) return ::testing::AssertionFailure() << cubes << " is not in view";
  const engine::Vector3 eye = camera->GetTransform().Position();
  for (const engine::Transform* cube : container->GetTransform().Children()) {
    const engine::SceneObject* front = engine::Find(cubes + "/" + cube->Object().Name() + "/Faces/Face");
    if (!front || !cube->Object().ActiveInHierarchy()) continue;
    for (const float below : {0.0f, 0.12f}) {
      const engine::Vector3 point = front->GetTransform().TransformPoint({0, -below, 0});
      engine::RaycastHit hit;
      const engine::Vector3 way = point - eye;
      if (engine::Physics::Raycast(eye, way.Normalized(), hit, way.Magnitude() + 0.1f) && hit.collider &&
          &hit.collider->Object() != &cube->Object())
        return ::testing::AssertionFailure() << hit.collider->Object().Name() << " hides the letter of "
                                             << cube->Object().Name() << " (kept: " << road.KeepEvidence("hidden-letter") << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether every cube stands whole inside the screen, as the main camera sees its box.
::testing::AssertionResult EveryCubeIsWhole(Road& road, const std::string& cubes) {
  const engine::SceneObject* container = engine::Find(cubes);
  const engine::Camera* camera = engine::Camera::Main();
  if (!container || !camera) return ::testing::AssertionFailure() << cubes << " is not in view";
  for (const engine::Transform* cube : container->GetTransform().Children()) {
    const auto* box = cube->Object().GetComponent<engine::Collider>();
    if (!box || !cube->Object().ActiveInHierarchy()) continue;
    const engine::Bounds b = box->GetBounds();
    for (int i = 0; i < 8; ++i) {
      const engine::Vector3 corner = b.center + engine::Vector3(i & 1 ? b.extents.x : -b.extents.x,
                                                                i & 2 ? b.extents.y : -b.extents.y,
                                                                i & 4 ? b.extents.z : -b.extents.z);
      const engine::Vector3 v = camera->WorldToViewportPoint(corner);
      if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || v.z <= 0)
        return ::testing::AssertionFailure() << cube->Object().Name() << " is cut by the screen's edge (kept: "
                                             << road.KeepEvidence("cut-cube") << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether the frame shows each cube in its own colour where it stands.
::testing::AssertionResult EveryCubeIsDrawn(Road& road, const std::string& cubes) {
  const engine::SceneObject* container = engine::Find(cubes);
  const auto frame = road.Picture();
  if (!container || !frame) return ::testing::AssertionFailure() << cubes << " is not in view";
  int drawn = 0;
  for (const engine::Transform* cube : container->GetTransform().Children()) {
    if (!cube->Object().ActiveInHierarchy()) continue;
    const std::string body = cubes + "/" + cube->Object().Name() + "/Body";
    if (auto shown = vta::test::frame::PartShown(road, *frame, body, "the cube " + cube->Object().Name(), 0.3); !shown)
      return shown;
    ++drawn;
  }
  if (drawn == 0) return ::testing::AssertionFailure() << "no cube stands in " << cubes;
  return ::testing::AssertionSuccess();
}

class ARGameRoad : public vta::test::RoadTest {
 protected:
  void TearDown() override {
    RoadTest::TearDown();
    for (const vta::test::RoadFolders& folders : m_folders) folders.Remove();
    if (!m_pictures.empty()) engine::Files::DeleteTree(m_pictures);
  }

  // The server knows one picture surprise of the nature island with a Letters game, unlocked by its code.
  void ServeTheSurprise() {
    ASSERT_FALSE(LionPicture().empty()) << "the shipped lion picture";
    ServeTheLion(Server());
  }

  // The server knows a bear of the nature island with a Letters game: its model, its picture and its
  // game's assets download from it (`modelAnswer` is the model's HTTP status).
  void ServeTheBear(int modelAnswer = 200) {
    const std::string files = Server().BaseUrl() + vta::test::AppServerDouble::ApiRoot + "files/";
    const std::string catalog =
        R"({"Timestamp":"100","SurpriseList":[{"SurpriseID":5,"Name":"Bear","AssetName":"Bear","IslandType":1,)"
        R"("IslandPositionID":101,"Is2D":false,"DownloadLink":")" + files + R"(bear-model","AssetVersion":1,)"
        R"("ThumbnailLink":")" + files + R"(bear-picture","RemoteThumbVersion":1,"GameType":1,"QRCodes":["LION-1"]}]})";
    Server().Route("GET", "v3/surprisery", Credential::None, [catalog](const LoggedRequest&) {
      return Reply{200, catalog, {}};
    });
    // A model bundle names the model this build shows; the game's bundle holds the same model.
    const auto bundle = [](const std::string& name) {
      return R"({"name":")" + name + R"(","assets":[{"name":"Bear","type":"template","data":")" +
             engine::Base64::Encode(std::string_view("Surprises/Bear")) + R"("}]})";
    };
    Server().Route("GET", "files/bear-model", Credential::None, [bundle, modelAnswer](const LoggedRequest&) {
      return Reply{modelAnswer, modelAnswer == 200 ? bundle("Surprise5") : std::string(), {}};
    });
    Server().Route("GET", "files/bear-game", Credential::None, [bundle](const LoggedRequest&) {
      return Reply{200, bundle("letters_bear"), {}};
    });
    const std::string picture = LionPicture();
    Server().Route("GET", "files/bear-picture", Credential::None, [picture](const LoggedRequest&) {
      return Reply{200, picture, {}};
    });
    const Reply unlocked{200,
                         R"({"Timestamp":900,"SurpriseID":5,"State":1,"GameType":1,"GameParams":)"
                         R"("{\"Question_1\":\"Which animal sleeps all winter?\",\"Question_1_answer\":\"BEAR\"}",)"
                         R"("SurpriseGameAssets":[{"AssetID":31,"Name":"LettersBear","DownloadLink":")" + files +
                             R"(bear-game","AssetName":"Bear","BundleName":"letters_bear","AssetVersion":1}]})",
                         {}};
    for (const char* path : {"v3/validateqr", "v3/unlocksurprise"})
      Server().Route("GET", path, Credential::None, [unlocked](const LoggedRequest&) { return unlocked; });
  }

  // A camera that sees the surprise's code.
  RoadOptions WithCodeCamera(const std::string& language, bool ar = false) {
    if (m_pictures.empty()) m_pictures = LionCodeFolder(vta::test::MakeTempDir("vta-argame-road-"));
    RoadOptions options;
    options.language = language;
    options.cameraSource = m_pictures;
    options.settings = {{"permissions.granted", "android.permission.CAMERA"}};
    if (ar) {
      // A phone that runs AR, lying flat, its camera turned down to a floor 1.2 m below.
      for (const auto& setting : std::vector<std::pair<std::string, std::string>>{
               {"ar.availability", "ready"}, {"device.systemMemory", "3000"}, {"ar.floorBelow", "1.2"},
               {"ar.cameraPitch", "40"}})
        options.settings.push_back(setting);
    }
    return options;
  }

  // A first start on fresh folders, the server knowing the surprise, the camera seeing its code.
  Road& StartWithTheCode(const std::string& language, bool ar = false) {
    m_folders.push_back(vta::test::RoadFolders::Fresh());
    ServeTheSurprise();
    return StartOn(m_folders.back(), WithCodeCamera(language, ar));
  }

  // From the menu to the scanner, which sees the code at once.
  void Scan(Road& road) {
    ASSERT_TRUE(road.Tap(kWarningButton, 20));
    ASSERT_TRUE(road.Tap(kMenuScan, 60));
    ASSERT_TRUE(road.UntilScene("CamServiceScene", 10));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
    if (road.IsActive(kMessageOk)) {
      ASSERT_TRUE(road.Tap(kMessageOk));
      ASSERT_TRUE(road.UntilGone(kMessageBlock, 5));
    }
  }

  // The letters of the answer, tapped on their cubes in order.
  void SpellTheAnswer(Road& road, const std::string& cubes, const std::string& answer = kAnswer) {
    for (char letter : answer) {
      const std::string cube = cubes + "/Letter_" + letter;
      ASSERT_TRUE(road.UntilActive(cube, 5));
      const auto point = road.Centre(cube);
      ASSERT_TRUE(point.has_value()) << cube;
      ASSERT_TRUE(road.TapAt(*point));
      road.Seconds(0.5f);
    }
  }

  // From the game's start on the board to its end on the surprise's island: the fact and the question
  // told, the answer spelt on the cubes, the celebration.
  void PlayToTheIsland(Road& road, const std::string& module) {
    const std::string letters = module + "/GamePlaceholder/Letters/Root/LettersCanvas";
    const std::string cubes = module + "/GamePlaceholder/Nature/Cubes";
    // The board, the surprise out of its bubble, the fact and the question.
    ASSERT_TRUE(road.UntilActive(letters, 20));
    const std::string told = letters + "/TopBox/Text";
    ASSERT_TRUE(road.Until("the fact is told", [&] { return road.ShownText(told) == "It lives in a pride."; }, 30));
    road.Seconds(0.5f);
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.Until("the question is asked", [&] { return road.ShownText(told) == "Which big cat has a mane?"; }, 10));
    road.Seconds(0.5f);
    EXPECT_SCREEN_OK(road);
    {
      // The close button stands clear of the card that tells the question, not over its corner.
      const engine::SceneObject* card = engine::Find(letters + "/TopBox");
      const engine::SceneObject* close = engine::Find("CloseCanvas/CloseButton");
      ASSERT_TRUE(card && close);
      EXPECT_FALSE(engine::RectTransformUtility::ScreenRectOf(*card).Overlaps(engine::RectTransformUtility::ScreenRectOf(*close)))
          << road.KeepEvidence("close-over-question");
    }
    ASSERT_TRUE(road.UntilActive(letters + "/Selection", 20));
    ASSERT_TRUE(road.UntilActive(letters + "/WordBox", 20));
    EXPECT_SCREEN_OK(road);
    EXPECT_TRUE(EveryLetterIsSeen(road, cubes));
    EXPECT_TRUE(EveryCubeIsWhole(road, cubes));
    EXPECT_TRUE(EveryCubeIsDrawn(road, cubes));
    EXPECT_TRUE(ShowsThePicture(road, module + "/GamePlaceholder/Nature/SurpriseSide/SurpriseToken", m_coat));

    SpellTheAnswer(road, cubes);
    ASSERT_TRUE(road.UntilGone(letters + "/Selection", 5));
    road.Seconds(1.5f);
    EXPECT_SCREEN_OK(road);

    // The celebration ends the game on the surprise's island.
    ASSERT_TRUE(road.UntilScene("SurpriselandScene", 30));
    ASSERT_FALSE(road.IsActive(kFallback));
    ASSERT_TRUE(road.UntilGone(kCurtain, 20));
    EXPECT_SCREEN_OK(road);
    // The won surprise has its place on the island (the catalog's position 101 of the nature island; the
    // bear's road judges it in the frame).
    EXPECT_TRUE(road.UntilActive("GridManager/SurprisePoint_101_0/Surprise2DToken", 10));
  }

  std::string m_pictures;
  engine::Color32 m_coat = MostOfThePicture(LionPicture());
  std::vector<vta::test::RoadFolders> m_folders;
};

TEST_F(ARGameRoad, ASurpriseCodeUnlocksTheSurpriseAndItsLettersGameIsWonByTaps) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    Road& road = StartWithTheCode(language);
    Scan(road);

    // Unlocked and shown over the camera picture until the child plays.
    ASSERT_TRUE(road.UntilActive(kShownSurprise, 30));
    ASSERT_TRUE(road.UntilActive(kPlay, 5));
    road.Seconds(0.5f);
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.Tap(kPlay));

    PlayToTheIsland(road, kFallback);
  }
}

// On a phone that runs AR the surprise comes out of its bubble on the board placed on the floor, over
// what the camera sees; the phone lies flat, so AR gives up once the game has begun and the game goes on in the fallback view,
// the surprise at the board's side.
TEST_F(ARGameRoad, OnAPhoneWithARTheSurpriseIsShownOnTheFloorAndTheGameGoesOnInTheFallbackView) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    Road& road = StartWithTheCode(language, true);
    Scan(road);

    ASSERT_TRUE(road.UntilActive(std::string(kARModule) + "/GamePlaceholder/Nature", 30));
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.UntilActive(kARSurprise, 20));
    EXPECT_SCREEN_OK(road);
    // Behind the board the camera's picture (the code's black and white squares), not a coloured sky.
    const auto frame = road.Picture();
    ASSERT_TRUE(frame);
    int black = 0, white = 0, coloured = 0;
    for (int x = 0; x < frame->Width(); x += 7) {
      const engine::Color32 c = frame->GetPixel32(x, frame->Height() / 4);
      if (std::abs(c.r - c.g) > 12 || std::abs(c.g - c.b) > 12) ++coloured;
      else if (c.r < 40) ++black;
      else if (c.r > 215) ++white;
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(coloured, 0) << "a row under the board that is not the camera's picture";
    // Over the camera's picture the board stands in its own colour and the surprise shows its picture.
    EXPECT_TRUE(vta::test::frame::PartShown(road, *frame, std::string(kARModule) + "/GamePlaceholder/Nature/Ground",
                                            "the board over the camera's picture", 0.5));
    EXPECT_TRUE(ShowsThePicture(road, kARSurprise, m_coat));

    ASSERT_TRUE(road.UntilActive(std::string(kFallback) + "/GamePlaceholder/Nature/SurpriseSide/SurpriseToken", 20));
    EXPECT_FALSE(road.IsActive(kARModule));
    EXPECT_FALSE(road.IsActive(kPlay));
    // The game goes on there (its end is the other road's).
    const std::string told = std::string(kFallback) + "/GamePlaceholder/Letters/Root/LettersCanvas/TopBox/Text";
    ASSERT_TRUE(road.Until("the fact is told", [&] { return road.ShownText(told) == "It lives in a pride."; }, 30));
    road.Seconds(0.5f);
    EXPECT_SCREEN_OK(road);
  }
}

// A wrong cube protests where the child looks: the face turned to the camera shows the red sign and the
// cube shakes, then it rests again and stays in play; left alone, the cube the answer needs next shows the
// hint's yellow sign and hops or turns. No cube's animation complains in the log.
TEST_F(ARGameRoad, AWrongCubeShowsItsSignAndTheNeededCubeItsHint) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    Road& road = StartWithTheCode(language);
    Scan(road);
    ASSERT_TRUE(road.Tap(kPlay, 30));
    const std::string letters = std::string(kFallback) + "/GamePlaceholder/Letters/Root/LettersCanvas";
    const std::string cubes = std::string(kFallback) + "/GamePlaceholder/Nature/Cubes";
    ASSERT_TRUE(road.UntilActive(letters + "/Selection", 60));
    ASSERT_TRUE(road.UntilActive(letters + "/WordBox", 20));

    // L is wanted first: N is wrong.
    const std::string wrong = cubes + "/Letter_N";
    const auto point = road.Centre(wrong);
    ASSERT_TRUE(point.has_value());
    const auto before = road.Picture();
    ASSERT_TRUE(before);
    ASSERT_TRUE(road.TapAt(*point));
    road.Seconds(0.9f);  // past the shake, the sign still up
    const auto signed_ = road.Picture();
    ASSERT_TRUE(signed_);
    const engine::Color32 red(vta::theme::palette::Coral);
    const auto face = vta::test::frame::Around(*point, 18);
    EXPECT_TRUE(vta::test::frame::NotDrawnHere(road, *before, face, red, 0.05, "the wrong cube before the tap", 60));
    EXPECT_TRUE(vta::test::frame::DrawnHere(road, *signed_, face, red, 0.3, "the wrong cube's sign", 60));
    EXPECT_SCREEN_OK(road);
    road.Seconds(1.5f);
    EXPECT_TRUE(vta::test::frame::NotDrawnHere(road, *road.Picture(), face, red, 0.05, "the sign once it has gone", 60));
    EXPECT_TRUE(road.IsActive(wrong)) << "a wrong cube stays in play";

    // The hint comes by itself within ten seconds of play, on the cube wanted.
    const engine::SceneObject* needed = engine::Find(cubes + "/Letter_L");
    ASSERT_TRUE(needed);
    const vta::ARBaseCube* cube = needed->GetComponent<vta::ARBaseCube>();
    ASSERT_TRUE(cube && cube->FaceAnimator);
    ASSERT_TRUE(road.Until("the hint plays", [&] {
      const auto state = cube->FaceAnimator->GetCurrentAnimatorStateInfo(0);
      return state.IsName("Jump") || state.IsName("Spin");
    }, 15));
    road.Seconds(1.1f);  // the hop or the turn done, the sign up
    const auto hinted = road.Centre(cubes + "/Letter_L");
    ASSERT_TRUE(hinted.has_value());
    EXPECT_TRUE(vta::test::frame::DrawnHere(road, *road.Picture(), vta::test::frame::Around(*hinted, 18),
                                            engine::Color32(vta::theme::palette::Sun), 0.3, "the hint's sign", 60));
    EXPECT_SCREEN_OK(road);
    EXPECT_EQ(road.CountLogged(engine::LogLevel::Error, "Cannot parent"), 0);
  }
}

// A won surprise comes home: the bear's model, picture and game download from the server, the game is
// won by spelling BEAR, and SurpriseLand opens on the nature island with the bear coming down from the sky
// onto its place in front of the child's avatar; out of the app and in again, it still stands there.
TEST_F(ARGameRoad, AWonSurpriseComesDownOntoItsIslandAndStaysThereAfterARestart) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    m_folders.push_back(vta::test::RoadFolders::Fresh());
    ServeTheBear();
    Road& road = StartOn(m_folders.back(), WithCodeCamera(language));
    Scan(road);
    ASSERT_TRUE(road.Tap(kPlay, 30));
    const std::string letters = std::string(kFallback) + "/GamePlaceholder/Letters/Root/LettersCanvas";
    ASSERT_TRUE(road.UntilActive(letters + "/Selection", 60));
    SpellTheAnswer(road, std::string(kFallback) + "/GamePlaceholder/Nature/Cubes", "BEAR");
    ASSERT_TRUE(road.UntilScene("SurpriselandScene", 40));
    ASSERT_TRUE(road.UntilGone(kCurtain, 20));

    // It comes down onto its place, and the view is on it.
    const std::string point = "GridManager/SurprisePoint_101_0";
    const engine::SceneObject* model = nullptr;
    ASSERT_TRUE(road.Until("the bear is placed", [&] {
      const engine::SceneObject* at = engine::Find(point);
      model = at && at->GetTransform().ChildCount() > 0 ? &at->GetTransform().GetChild(0)->Object() : nullptr;
      return model && model->ActiveInHierarchy();
    }, 15));
    ASSERT_TRUE(road.Until("the bear comes down", [&] { return model->GetTransform().LocalPosition().y > 0.5f; }, 5));
    const auto coming = road.Picture();
    ASSERT_TRUE(road.Until("the bear has landed", [&] { return model->GetTransform().LocalPosition().y < 0.01f; }, 10));
    road.Seconds(0.5f);
    const auto landed = road.Picture();
    ASSERT_TRUE(coming && landed);
    const auto where = vta::test::frame::Of(point);
    ASSERT_GT(where.width * where.height, 0) << "the bear is in view";
    EXPECT_TRUE(vta::test::frame::ChangedHere(road, *coming, *landed, where, 0.2, "the bear coming down"));
    EXPECT_TRUE(vta::test::frame::DrawnHere(road, *landed, where, engine::Color32(140, 92, 56, 255), 0.1, "the bear", 90));
    const float middle = static_cast<float>(where.x + where.width / 2) / static_cast<float>(landed->Width());
    EXPECT_GT(middle, 0.2f);
    EXPECT_LT(middle, 0.8f) << "the view is on the bear";
    EXPECT_SCREEN_OK(road);

    // Kept: in again, the island shows it standing on its place.
    Road& again = Restart();
    ASSERT_TRUE(again.UntilActive(kMenuIslands, 30));
    ASSERT_TRUE(again.Tap(kMenuIslands));
    ASSERT_TRUE(again.Tap("Templates/VTMainMenu/Canvas/Islands/Card/Phone/NatureButton"));
    ASSERT_TRUE(again.UntilScene("SurpriselandScene", 15));
    ASSERT_TRUE(again.UntilGone(kCurtain, 15));
    // The island opens at its landing place; the child walks over to the bear's place (a tap on the
    // ground there), and the island brings it in as the child comes near.
    const vta::SLIsland* island = vta::SLStore::InstanceExists() ? vta::SLStore::Instance()->CurrentIsland() : nullptr;
    ASSERT_TRUE(island);
    const auto place = island->SurpriseLocationData().find(101);
    ASSERT_NE(place, island->SurpriseLocationData().end());
    const engine::Vector3 ground = engine::Camera::Main()->WorldToScreenPoint(place->second.m_Position);
    ASSERT_TRUE(again.TapAt({ground.x, ground.y}));
    ASSERT_TRUE(again.Until("the bear stands on its place", [&] {
      const engine::SceneObject* at = engine::Find(point);
      model = at && at->GetTransform().ChildCount() > 0 ? &at->GetTransform().GetChild(0)->Object() : nullptr;
      return model && model->ActiveInHierarchy() && model->GetTransform().LocalPosition().y < 0.01f;
    }, 20));
    again.Seconds(4);  // the walk ends at the place, the bear before the avatar
    EXPECT_TRUE(vta::test::frame::DrawnHere(again, *again.Picture(), vta::test::frame::Of(point),
                                            engine::Color32(140, 92, 56, 255), 0.1, "the bear after the restart", 90));
    EXPECT_SCREEN_OK(again);
  }
}

// A surprise whose model does not download says so in the log.
TEST_F(ARGameRoad, ASurpriseWhoseModelDoesNotDownloadSaysSoInTheLog) {
  m_folders.push_back(vta::test::RoadFolders::Fresh());
  ServeTheBear(404);
  Road& road = StartOn(m_folders.back(), WithCodeCamera("en"));
  Scan(road);
  ASSERT_TRUE(road.Until("the failure is logged", [&] {
    return road.CountLogged(engine::LogLevel::Error, "Surprise 5 could not be downloaded") > 0;
  }, 30));
  road.Seconds(1.0f);
  EXPECT_SCREEN_OK(road);
}

}  // namespace

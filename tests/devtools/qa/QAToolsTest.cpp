// The surprise-asset checker against the local app-server double, and the small test components.

#include <gtest/gtest.h>

#include "devtools/qa/CMSSurpriseAssetChecker.h"
#include "devtools/qa/QAComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "tests/services/ServiceClientFixture.h"

namespace vta::test {
namespace {

// Runs the surprise checker against canned routes on the local server double, then ticks small
// components frame by frame and compares their state with worked values. SetUp registers one
// catalog route, one good bundle and one missing file. A test fills the catalog text before it
// creates the checker, since the catalog route serves whatever that member holds when the request
// arrives. The test then runs until the checker is done and compares its reports, the log and the
// saved record.
class SurpriseAssetCheckerTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    Server().Route("GET", "v3/surprisery", Credential::None,
                   [this](const LoggedRequest&) { return Reply{200, catalog, {}}; });
    Server().Route("GET", "files/owl", Credential::None, [](const LoggedRequest&) {
      // The asset name in the bundle must equal the catalog's AssetName, "Owl", for surprise 5 to
      // get its model. The raw string stops inside the data value, so the appended piece closes
      // that quote and the brackets.
      const std::string bundle = R"({"name":"b","assets":[{"name":"Owl","type":"file","data":")" +
                                 engine::Base64::Encode(std::string_view("owl-model")) + "\"}]}";
      return Reply{200, bundle, {}};
    });
    Server().Route("GET", "files/gone", Credential::None, [](const LoggedRequest&) { return Reply{404, "", {}}; });
  }

  std::string File(const std::string& name) { return Server().BaseUrl() + AppServerDouble::ApiRoot + "files/" + name; }

  std::string catalog;
};

TEST_F(SurpriseAssetCheckerTest, EverySurpriseIsDownloadedWhenItHasALinkAndLoadedAndReported) {
  // Four outcomes in one catalog: 5 has a link that works, 6 is flat and names no asset, 7 has a
  // link answered with 404, and 8 names an asset but has no link.
  catalog = R"({"Timestamp":"7","SurpriseList":[
    {"SurpriseID":5,"Name":"Owl","DownloadLink":")" + File("owl") + R"(","AssetName":"Owl","IslandType":1,"AssetVersion":1},
    {"SurpriseID":6,"Name":"Flat","Is2D":true,"IslandType":2},
    {"SurpriseID":7,"Name":"Gone","DownloadLink":")" + File("gone") + R"(","AssetName":"Fox","IslandType":1},
    {"SurpriseID":8,"Name":"NoLink","AssetName":"Cat","IslandType":3}]})";
  auto* checker = engine::SceneObject::Create("Checker")->AddComponent<CMSSurpriseAssetChecker>();
  ASSERT_TRUE(RunUntil([&] { return checker->Done(); }, 120));

  // One request each for owl and gone, so this also fails if the 404 is retried.
  EXPECT_EQ(Server().RequestsTo("files/").size(), 2u);  // the surprise without a link is not asked for
  ASSERT_EQ(checker->Reports().size(), 4u);
  struct Expect {
    int id;
    bool loaded, model;
  };
  // Reports are matched by id, so their order is free. With exactly four reports, finding all four
  // ids also rules out duplicates. Surprise 6 counts as loaded although it has no model.
  for (const Expect& e : {Expect{5, true, true}, Expect{6, true, false}, Expect{7, false, false}, Expect{8, false, false}}) {
    bool found = false;
    for (const auto& report : checker->Reports()) {
      if (report.SurpriseID != e.id) continue;
      found = true;
      EXPECT_EQ(report.Loaded, e.loaded) << e.id;
      EXPECT_EQ(report.HasModel, e.model) << e.id;
    }
    EXPECT_TRUE(found) << e.id;
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Successfully downloaded " + File("owl")), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Failed to load surprise 7"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Failed to load surprise 8"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Loaded surprise 6 of island 2, model: False"), 1);
  // The catalog was saved as the surprise store's own record.
  EXPECT_TRUE(engine::Files::Exists(engine::Application::PersistentDataPath() + "/SurpriseStore/SurpriseData_Guest.vta"));
}

class QAComponentsTest : public EngineFixture {};

TEST_F(QAComponentsTest, TheFrameMeterSettlesOnTheFrameTimeAndSizesItsLabelToTheScreen) {
  engine::Screen::SetResolution(1920, 1080);
  auto* meter = engine::SceneObject::Create("Meter")->AddComponent<FPSDisplay>();
  // 300 frames of 1/60 s are five seconds, enough for the reading to settle at 16.67 ms, shown as
  // 16.7.
  TickFrames(300, 1.0f / 60.0f);
  const FPSDisplay::Label label = meter->OnGUI();
  EXPECT_EQ(label.text, "16.7 ms (60 fps)");
  // 0.08 of the 1080 pixel height is 86.4; the font size drops the fraction, while the label's
  // height keeps it.
  EXPECT_EQ(label.fontSize, 86);
  EXPECT_FLOAT_EQ(label.rect.height, 86.4f);
  EXPECT_FLOAT_EQ(label.rect.width, 1920);
}

TEST_F(QAComponentsTest, TintKeysRaiseTheirChannelsByATenthWithoutLimit) {
  auto* cube = engine::SceneObject::Create("Cube");
  auto* renderer = cube->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  auto* tint = cube->AddComponent<Change_color>();
  TickFrames(1);
  // Each press and each release gets its own frame, so the loop makes four separate presses: 4 x
  // 0.1 = 0.4.
  for (int i = 0; i < 4; ++i) {
    engine::Input::PressKey(engine::KeyCode::A);
    TickFrames(1);
    engine::Input::ReleaseKey(engine::KeyCode::A);
    TickFrames(1);
  }
  EXPECT_NEAR(tint->altColor.a, 0.4f, 1e-5);
  EXPECT_NEAR(renderer->GetMaterial()->GetColor("_TintColor").a, 0.4f, 1e-5);
  // The A key changes alpha alone, so red stays at zero.
  EXPECT_EQ(tint->altColor.r, 0);
}

TEST_F(QAComponentsTest, GameDataConvertsToEngineJsonAndTheNavigatorLoadsByBuildIndex) {
  ContentClass record;
  record.SomeInt = 3;
  record.SomeDict["k"] = "v";
  // A dictionary becomes two parallel arrays, where a key and its value share the same position.
  EXPECT_EQ(GameDataTest::Convert(record), R"({"SomeInt":3,"SomeDict":{"keys":["k"],"values":["v"]}})");

  Eng().Scenes().Register("First", [](engine::Scene&) {});
  Eng().Scenes().Register("Second", [](engine::Scene&) {});
  auto* navigator = engine::SceneObject::Create("Nav")->AddComponent<Navigator>();
  navigator->NavigateTo(9);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "No scene has build index 9"), 1);
  // The pointer must not be used after the next frame.
  navigator->NavigateTo(1);  // the navigator goes with the scene it replaces
  TickFrames(1);
  ASSERT_NE(Eng().SceneLoader().GetActiveScene(), nullptr);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), Eng().Scenes().NameAt(1));
}

}  // namespace
}  // namespace vta::test

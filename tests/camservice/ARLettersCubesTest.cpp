// The Letters game's cubes: the answer's cubes and decoys by level, found and wrong cubes, a fresh set
// after a retry, the colour of colour cubes, and selection by gaze in AR and by tap in the fallback view.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARBaseCube.h"
#include "camservice/argames/letters/ARCubesRenderer.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "camservice/argames/letters/ARLettersCubeRaycaster.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/space/Collider.h"
#include "engine/ui/events/EventData.h"
#include "tests/camservice/CamServiceFixture.h"

namespace vta::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

// Exercises the renderer that lays out an answer's cubes together with the real store that judges
// clicks on them, on cube templates cut down to one face and a box collider. The fixture's Cubes()
// puts the child's level in place, loads a store, wires a renderer to the test templates and
// registers a board, which sets the spawning off. From then on a click on a cube, a gaze or a tap
// goes through the dispatcher to the store, and the tests read CubeList, the store's state and the
// recorded actions. The fixture keeps one store and one board at a time, so tests that build
// several games destroy each before the next.
template <class Cube>
void CubeTemplate(SceneObject& root) {
  auto* cube = root.AddComponent<Cube>();
  root.AddComponent<engine::BoxCollider>();
  SceneObject* face = SceneObject::Create("Face", &root.GetTransform());
  auto* letterFace = face->AddComponent<ARCubeLetterFace>();
  letterFace->Text = face->AddComponent<engine::TextMesh>();
  cube->FaceList = {letterFace};
  // The branch is discarded for the letter and number cubes, so those types need no Renderer
  // member to compile.
  if constexpr (std::is_same_v<Cube, ARCubeColor>) {
    cube->Renderer = root.AddComponent<engine::MeshRenderer>();
    // The material is put in as a shared one so that the colour test can tell whether SetColor
    // swapped it for another.
    cube->Renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  }
}

// Each test gets its templates registered anew in SetUp, and calls Cubes() to fill `store` and
// `board`; both are unset before that.
class ARLettersCubesTest : public CamServiceFixture {
 protected:
  void SetUp() override {
    CamServiceFixture::SetUp();
    Eng().Templates().Register("Test/LetterCube", CubeTemplate<ARCubeLetter>);
    Eng().Templates().Register("Test/NumberCube", CubeTemplate<ARCubeNumber>);
    Eng().Templates().Register("Test/ColorCube", CubeTemplate<ARCubeColor>);
  }

  // A Letters game with one question (answer `answer`) for a child at `level`, its board and cubes.
  ARCubesRenderer& Cubes(const std::string& answer, int level, std::vector<std::string> colors = {}) {
    // The level has to be dispatched before the store loads, because it decides which question the
    // store picks: 1 takes Question_2, 2 takes Question_3 and 0 takes Question_1. The key below
    // must follow the same mapping or the answer would go unread.
    auto record = std::make_shared<ChildSurpriseData>();
    record->Level = level;
    Dispatch(std::make_shared<SPUpdateSurpriseData>(kSurprise, record));
    const std::string key = level == 1 ? "Question_2_answer" : level == 2 ? "Question_3_answer" : "Question_1_answer";
    store = SceneObject::Create("Letters")->AddComponent<ARLettersStore>();
    auto data = std::make_shared<SurpriseLoadResult>();
    data->SurpriseID = kSurprise;
    // The answer is pasted into the JSON unescaped, so it must hold no quote or backslash. A fact
    // is given for Question_1 alone, which is why a level 0 game stops at the fact and the higher
    // ones go on to the question.
    data->GameParams = "{\"" + key + "\":\"" + answer + "\",\"Question_1_info\":\"A fact.\"}";
    store->Load(true, data, nullptr, nullptr);
    auto* renderer = SceneObject::Create("Cubes")->AddComponent<ARCubesRenderer>();
    renderer->CubeLetterTemplate = "Test/LetterCube";
    renderer->CubeNumberTemplate = "Test/NumberCube";
    renderer->CubeColorTemplate = "Test/ColorCube";
    renderer->CubeColors = std::move(colors);
    // The store and the renderer get a few frames to start before the board is announced to them.
    Frames(3);
    board = SceneObject::Create("Board")->AddComponent<ARGameEnvironment>();
    board->CubesContainer = &SceneObject::Create("Container", &board->GetTransform())->GetTransform();
    // Twelve places 2 units apart, x = 0 to 22 at z = 5. The largest set in these tests is 9
    // cubes, so there is a place for each.
    for (int i = 0; i < 12; ++i) board->SpawnPoints.emplace_back(static_cast<float>(i) * 2.0f, 0.0f, 5.0f);
    Dispatch(std::make_shared<ARLettersRegisterEnvProperties>(board));
    // Spawning is spread over time; after 2.6 s the set is complete and ARLettersCubesSpawned has
    // gone out.
    RunFor(2.6f);
    return *renderer;
  }
  // Lists the values in CubeList's own order, which the tests take to be by id with the answer's
  // cubes ahead of the decoys.
  static std::vector<std::string> Values(const ARCubesRenderer& cubes) {
    std::vector<std::string> values;
    for (const auto& [id, cube] : cubes.CubeList) values.push_back(cube->CubeValue);
    return values;
  }

  ARLettersStore* store = nullptr;
  ARGameEnvironment* board = nullptr;
};

TEST_F(ARLettersCubesTest, AWordGetsOneCubePerLetterAndDecoysOutsideTheWordByLevel) {
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    // The count of ARLettersCubesSpawned below is for this pass alone, so the earlier level's
    // actions are dropped.
    recorder.Clear();
    ARCubesRenderer& cubes = Cubes("Ball", level);
    const std::vector<std::string> values = Values(cubes);
    const size_t decoys = level == 0 ? 0 : level == 1 ? 2 : 4;
    ASSERT_EQ(values.size(), 4 + decoys);
    // The answer is put in capitals, and its double L gets two cubes rather than a shared one.
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 4), (std::vector<std::string>{"B", "A", "L", "L"}));
    // The store judges a click by the cube's value and not by its id, so a decoy with a letter of
    // the word could be taken for a right cube.
    for (size_t i = 4; i < values.size(); ++i) EXPECT_EQ(std::string("BAL").find(values[i]), std::string::npos) << values[i];
    EXPECT_EQ(cubes.CubeList.at(1)->Object().Name(), "Letter_B");
    // Ids start at 1 and spawn points at 0, so cube 2 stands on point 1.
    EXPECT_EQ(cubes.CubeList.at(2)->GetTransform().Position(), board->SpawnPoints[1]);
    EXPECT_EQ(recorder.Count<ARLettersCubesSpawned>(), 1);
    EXPECT_EQ(store->GameState, level == 0 ? LettersGameState::FactExplanation : LettersGameState::Question);
    // The old store, renderer and board must be gone before the next pass, or they would react to
    // its actions too.
    engine::Destroy(&store->Object());
    engine::Destroy(&cubes.Object());
    engine::Destroy(&board->Object());
    Frames(2);
  }
}

// A number or colour answer is one cube, not one per character: "30" is a single cube. The decoys
// come to 4, 6 and 8 for levels 0, 1 and 2, giving 5, 7 and 9 cubes in all.
TEST_F(ARLettersCubesTest, NumberAndColourDecoysNeverRepeatTheAnswer) {
  struct Case {
    const char* answer;
    int level;
    std::vector<std::string> colors;
    size_t cubes;
  };
  const std::vector<std::string> palette{"#FF0000", "#00FF00", "#0000FF"};
  // Six decoys from a palette with two colours left besides the answer mean that decoys may repeat
  // one another, though not the answer. "#123456" is not in the palette and still gets its own
  // cube.
  for (const Case& c : {Case{"30", 0, {}, 5}, Case{"7", 2, {}, 9}, Case{"#FF0000", 1, palette, 7},
                        Case{"#123456", 0, palette, 5}}) {
    SCOPED_TRACE(c.answer);
    ARCubesRenderer& cubes = Cubes(c.answer, c.level, c.colors);
    const std::vector<std::string> values = Values(cubes);
    ASSERT_EQ(values.size(), c.cubes);
    EXPECT_EQ(values[0], c.answer);
    for (size_t i = 1; i < values.size(); ++i) {
      EXPECT_NE(values[i], c.answer);
      // An empty palette marks the number cases, whose decoys lie between 0 and 30 inclusive.
      if (c.colors.empty()) {
        const int n = std::stoi(values[i]);
        EXPECT_TRUE(n >= 0 && n <= 30) << n;
      } else {
        EXPECT_NE(std::find(c.colors.begin(), c.colors.end(), values[i]), c.colors.end());
      }
    }
    engine::Destroy(&store->Object());
    engine::Destroy(&cubes.Object());
    engine::Destroy(&board->Object());
    Frames(2);
  }
}

TEST_F(ARLettersCubesTest, AFoundCubeShrinksAwayAWrongOneStaysAndARetryMakesAFreshSet) {
  ARCubesRenderer& cubes = Cubes("CAT", 1);
  // A Ref turns false once its object is destroyed, so it can outlive both the cube and its entry
  // in CubeList. Ids 1 to 3 are C, A and T; 4 and 5 are the decoys.
  engine::Ref<ARBaseCube> c = cubes.CubeList.at(1);
  engine::Ref<ARBaseCube> decoy = cubes.CubeList.at(4);
  Dispatch(std::make_shared<ARLettersFactsShown>());
  Dispatch(std::make_shared<ARLettersQuestionShown>());
  Dispatch(std::make_shared<ARLettersOnboardingComplete>());
  c->Click();
  decoy->Click();
  // The found cube leaves the list at once, while its object stays until the animation is over;
  // the wrong one keeps its entry.
  EXPECT_EQ(cubes.CubeList.count(1), 0u);
  EXPECT_EQ(cubes.CubeList.count(4), 1u);
  // The found cube is still whole 0.9 s after the click, shrinking at 1.4 s and inactive at 1.7 s.
  RunFor(0.9f);
  EXPECT_TRUE(c->Object().ActiveSelf());
  EXPECT_FALSE(c->Removing);
  RunFor(0.5f);
  EXPECT_TRUE(c->Removing);
  RunFor(0.3f);
  EXPECT_FALSE(c->Object().ActiveSelf());
  EXPECT_TRUE(decoy->Object().ActiveSelf());
  c->Click();  // a cube on its way out is not selected again
  EXPECT_EQ(store->CurrentValue, "A");

  RunFor(60.0f);  // the time runs out
  ASSERT_EQ(store->GameState, LettersGameState::Retry);
  Dispatch(std::make_shared<ARLettersGameRetry>());
  Frames(2);
  EXPECT_FALSE(decoy);  // destroyed
  RunFor(2.6f);
  // Three letters and the two decoys of level 1 again, with the C that was found in the first
  // round back under id 1.
  EXPECT_EQ(cubes.CubeList.size(), 5u);
  EXPECT_EQ(cubes.CubeList.at(1)->CubeValue, "C");
}

TEST_F(ARLettersCubesTest, AColourCubeTakesItsColourOnItsOwnMaterials) {
  struct Case {
    const char* text;
    bool parses;
    engine::Color color;
  };
  // The short form doubles each digit, so "#f00" is FF0000. Eight digits carry alpha last: 0x80 is
  // 128 / 255, about 0.502. Five digits or an unknown name do not parse.
  for (const Case& c : {Case{"#3FA9F5", true, {0x3F / 255.0f, 0xA9 / 255.0f, 0xF5 / 255.0f, 1}},
                        Case{"#f00", true, {1, 0, 0, 1}}, Case{"#00FF0080", true, {0, 1, 0, 0x80 / 255.0f}},
                        Case{"blue", true, {0, 0, 1, 1}}, Case{"#12345", false, {}}, Case{"teal-ish", false, {}}}) {
    SCOPED_TRACE(c.text);
    SceneObject* object = engine::Instantiate("Test/ColorCube");
    auto* cube = object->GetComponent<ARCubeColor>();
    const auto shared = cube->Renderer->SharedMaterial();
    cube->SetColor(c.text);
    const auto material = cube->Renderer->SharedMaterial();
    if (c.parses) {
      // A parsed colour goes onto a material of the cube's own, so cubes that share the original
      // are not tinted with it.
      EXPECT_NE(material, shared);
      const engine::Color got = material->GetColor(ARCubeColor::ColorProperty);
      // The tolerance is under one step of an 8-bit channel (1 / 255 is about 0.0039), so a
      // channel off by one fails.
      EXPECT_NEAR(got.r, c.color.r, 1e-3f);
      EXPECT_NEAR(got.g, c.color.g, 1e-3f);
      EXPECT_NEAR(got.b, c.color.b, 1e-3f);
      EXPECT_NEAR(got.a, c.color.a, 1e-3f);
    } else {
      EXPECT_EQ(material, shared);
    }
  }
}

TEST_F(ARLettersCubesTest, InARACubeHeldInTheAimForTwoSecondsIsSelectedAndInTheFallbackViewATapSelects) {
  ARCubesRenderer& cubes = Cubes("CAT", 0);
  auto* eye = SceneObject::Create("Eye")->AddComponent<engine::Camera>();
  eye->Object().SetTag("MainCamera");
  eye->GetTransform().SetPosition(Vector3(0, 0, 0));  // looks along +z at cube 1 (spawn point 0)
  SceneObject* aim = SceneObject::Create("Selection");
  // The raycaster is added while its object is inactive, so it first comes to life with the tagged
  // camera already in place.
  aim->SetActive(false);
  auto* selection = aim->AddComponent<ARLettersCubeRaycaster>();
  aim->SetActive(true);
  recorder.Clear();
  RunFor(1.5f);
  EXPECT_EQ(recorder.Count<ARLettersCubeClicked>(), 0);
  eye->GetTransform().SetPosition(Vector3(2, 0, 0));  // looking at cube 2 restarts the gaze
  // The camera has now looked at cubes for 3 s in all, but at neither for 2 s. A timer carried
  // over from cube 1 would have clicked by now.
  RunFor(1.5f);
  EXPECT_EQ(recorder.Count<ARLettersCubeClicked>(), 0);
  // 1.5 s and 0.8 s on cube 2 make 2.3 s, past the two seconds needed.
  RunFor(0.8f);
  ASSERT_EQ(recorder.Count<ARLettersCubeClicked>(), 1);
  EXPECT_EQ(recorder.Of<ARLettersCubeClicked>()[0]->CubeID, 2);
  eye->GetTransform().SetPosition(Vector3(1, 0, 0));  // between the cubes: nothing aimed at
  RunFor(3.0f);
  EXPECT_EQ(recorder.Count<ARLettersCubeClicked>(), 1);
  EXPECT_EQ(selection->CurrentCube, nullptr);

  // A tap finds the cube under the finger.
  aim->SetActive(false);
  // The gaze object is switched off, so the second click recorded can come only from the tap,
  // which needs no holding time.
  engine::PointerEventData tap(nullptr);
  const Vector3 screen = eye->WorldToScreenPoint(cubes.CubeList.at(3)->GetTransform().Position());
  tap.position = engine::Vector2(screen.x, screen.y);
  selection->OnPointerClick(tap);
  ASSERT_EQ(recorder.Count<ARLettersCubeClicked>(), 2);
  EXPECT_EQ(recorder.Of<ARLettersCubeClicked>()[1]->CubeValue, "T");
}

}  // namespace
}  // namespace vta::test

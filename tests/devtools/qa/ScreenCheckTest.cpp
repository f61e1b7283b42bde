// The screen check on small screens built here and drawn by the real renderer: a screen that keeps every
// rule passes, and each change that breaks one rule is caught by that rule alone, with the object's path.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "appbase/dialogs/Guide.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/localization/VTLocalizedText.h"
#include "devtools/qa/ScreenCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/TapTarget.h"
#include "engine/space/PhysicsRaycaster.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventHandlers.h"
#include "tests/support/RenderFixture.h"

namespace {

namespace ui = engine::DefaultControls;
using engine::Color;

const Color kPaper{0.98f, 0.92f, 0.78f, 1};  // a warm background
const Color kInk{0.12f, 0.10f, 0.20f, 1};
const Color kButton{0.20f, 0.45f, 0.85f, 1};

// A landscape screen at 160 dpi, so 48 dp are 48 pixels: a background, a heading, a "Play" button.
class ScreenCheckTest : public vta::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    engine::Screen::SetResolution(640, 360);
    engine::Screen::SetDpi(160);
    canvas = ui::CreateCanvas("Canvas");
    background = ui::CreateImage("Background", &canvas->GetTransform(), {640, 360});
    background->color = kPaper;
    engine::Image* grass = ui::CreateImage("Grass", &canvas->GetTransform(), {640, 60}, {0, -150});
    grass->color = Color{0.55f, 0.80f, 0.45f, 1};
    grass->raycastTarget = false;
    heading = ui::CreateText("Heading", &canvas->GetTransform(), "Hello there", {320, 50});
    heading->GetRectTransform()->SetAnchoredPosition({0, 110});
    heading->fontSize = 28;
    heading->color = kInk;
    play = ui::CreateButton("Play", &canvas->GetTransform(), {180, 80}, {0, -60}, "Play");
    play->GetComponent<engine::Image>()->color = kButton;
    label = play->GetComponentInChildren<engine::Text>();
    label->fontSize = 28;
    label->color = Color::White();
    label->alignment = engine::TextAnchor::MiddleCenter;
  }

  std::vector<vta::qa::Violation> Check() {
    TickFrames(1);
    engine::RenderPipeline::RenderFrame(false);
    auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
    if (!frame) {
      ADD_FAILURE() << "no frame";
      return {};
    }
    return vta::qa::CheckScreen(*frame);
  }

 public:
  engine::Canvas* canvas = nullptr;
  engine::Image* background = nullptr;
  engine::Text* heading = nullptr;
  engine::Button* play = nullptr;
  engine::Text* label = nullptr;
};

// No violation when `problem` is null; else one, of the control rule, on `path`, naming the problem.
void ExpectControlProblem(const std::vector<vta::qa::Violation>& found, const std::string& path, const char* problem) {
  if (!problem) {
    EXPECT_TRUE(found.empty()) << vta::qa::Describe(found);
    return;
  }
  ASSERT_EQ(found.size(), 1u) << vta::qa::Describe(found);
  EXPECT_EQ(found[0].rule, "control");
  EXPECT_EQ(found[0].path, path);
  EXPECT_NE(found[0].detail.find(problem), std::string::npos) << found[0].detail;
}

TEST_F(ScreenCheckTest, AScreenThatKeepsTheRulesPasses) {
  const auto found = Check();
  EXPECT_TRUE(found.empty()) << vta::qa::Describe(found);
}

// Large light letters on a background that shades from dark to lighter behind them (a sky, a gradient
// page) keep the rule: the background is what surrounds the letters, even where the letters' one colour
// covers more of their box than any single shade of the background does.
TEST_F(ScreenCheckTest, LargeLettersOnAShadedBackgroundPass) {
  auto shades = std::make_shared<engine::Texture2D>(2, 64);
  std::vector<engine::Color32> pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 2; ++x) {
      const float t = static_cast<float>(y) / 63.0f;
      pixels.push_back(engine::Color32(Color{0.05f + 0.4f * t, 0.05f + 0.25f * t, 0.2f + 0.4f * t, 1}));
    }
  shades->SetPixels32(pixels);
  shades->Apply();
  engine::Image* sky = ui::CreateImage("Sky", &canvas->GetTransform(), {320, 60}, {0, 110});
  sky->sprite = engine::Sprite::Create(shades);
  sky->raycastTarget = false;
  heading->GetTransform().SetAsLastSibling();
  heading->text = "0";
  heading->fontSize = 48;
  heading->alignment = engine::TextAnchor::MiddleCenter;
  heading->color = Color::White();
  const auto found = Check();
  EXPECT_TRUE(found.empty()) << vta::qa::Describe(found);
}

TEST_F(ScreenCheckTest, EachBrokenRuleIsFoundOnTheObjectThatBreaksIt) {
  struct Case {
    const char* what;
    std::function<void(ScreenCheckTest&)> change;
    std::set<std::string> rules;
    const char* path;  // where the first rule is broken; "" for the frame as a whole
  };
  const std::vector<Case> cases = {
      {"a key instead of its text", [](ScreenCheckTest& t) { t.heading->text = "MAIN_MENU_TITLE"; }, {"key"},
       "Canvas/Heading"},
      {"a text taller than its box",
       [](ScreenCheckTest& t) { t.heading->text = "Hello there, this text needs three lines in its box"; }, {"fit"},
       "Canvas/Heading"},
      {"a word wider than its box",
       [](ScreenCheckTest& t) {
         t.heading->GetRectTransform()->SetSizeDelta({90, 50});
         t.heading->text = "Loading";
       },
       {"fit"}, "Canvas/Heading"},
      {"a letter past the box's edge",
       [](ScreenCheckTest& t) {
         t.heading->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
         t.heading->text = "Hello there, everyone in the room";
       },
       {"fit"}, "Canvas/Heading"},
      {"ink close to the background",
       [](ScreenCheckTest& t) { t.heading->color = Color{0.85f, 0.80f, 0.68f, 1}; }, {"contrast"}, "Canvas/Heading"},
      {"dark grey on black",
       [](ScreenCheckTest& t) {
         t.background->color = Color::Black();
         t.heading->color = Color{0.13f, 0.13f, 0.13f, 1};
       },
       {"contrast"}, "Canvas/Heading"},
      {"a text covered by a panel drawn over it",
       [](ScreenCheckTest& t) {
         engine::Image* panel = ui::CreateImage("Panel", &t.canvas->GetTransform(), {400, 70}, {0, 110});
         panel->color = kPaper;
         panel->raycastTarget = false;
       },
       {"contrast"}, "Canvas/Heading"},
      {"a button smaller than 48 dp",
       [](ScreenCheckTest& t) {
         t.play->GetComponent<engine::RectTransform>()->SetSizeDelta({180, 40});
         t.label->fontSize = 20;
       },
       {"control"}, "Canvas/Play"},
      {"a button off the screen",
       [](ScreenCheckTest& t) { t.play->GetComponent<engine::RectTransform>()->SetAnchoredPosition({400, -60}); },
       // Half of it shows, cut by the edge.
       {"control", "edge"}, "Canvas/Play"},
      {"a button under a picture that takes the tap",
       [](ScreenCheckTest& t) {
         engine::Image* hand = ui::CreateImage("Hand", &t.canvas->GetTransform(), {24, 24}, {0, -60});
         hand->color = Color{0.25f, 0.50f, 0.90f, 1};
       },
       {"control"}, "Canvas/Play"},
      {"an invisible button that takes taps",
       [](ScreenCheckTest& t) {
         t.play->GetComponent<engine::Image>()->color = Color{0.20f, 0.45f, 0.85f, 0};
         t.label->color = Color{1, 1, 1, 0};
       },
       {"control"}, "Canvas/Play"},
      {"a panel wider than the screen",
       [](ScreenCheckTest& t) {
         engine::Image* panel = ui::CreateImage("Panel", &t.canvas->GetTransform(), {700, 60}, {0, 40});
         panel->type = engine::Image::Type::Sliced;
         panel->color = Color{0.95f, 0.95f, 0.95f, 1};
         panel->raycastTarget = false;
       },
       {"edge"}, "Canvas/Panel"},
      {"a picture cut by the screen's edge",
       [](ScreenCheckTest& t) {
         engine::Image* badge = ui::CreateImage("Badge", &t.canvas->GetTransform(), {100, 60}, {290, 40});
         badge->color = Color{0.85f, 0.30f, 0.30f, 1};
         badge->raycastTarget = false;
       },
       {"edge"}, "Canvas/Badge"},
      {"a text past the screen's edge",
       [](ScreenCheckTest& t) {
         t.heading->GetRectTransform()->SetAnchoredPosition({200, 110});
         t.heading->alignment = engine::TextAnchor::MiddleRight;
         t.heading->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
         t.heading->text = "Hello there, everyone";
       },
       {"edge"}, "Canvas/Heading"},
      {"a blank frame",
       [](ScreenCheckTest&) {
         for (const char* path : {"Canvas/Heading", "Canvas/Play", "Canvas/Grass"}) engine::Find(path)->SetActive(false);
       },
       {"blank"}, ""},
      {"an opaque picture over the whole screen",
       [](ScreenCheckTest& t) {
         engine::Image* cover = ui::CreateImage("Cover", &t.canvas->GetTransform(), {640, 360});
         cover->color = Color{0.3f, 0.6f, 0.4f, 1};
         cover->raycastTarget = false;
       },
       // What it covers cannot be read.
       {"blank", "contrast"}, "Canvas/Cover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.change(*this);
    const auto found = Check();
    std::set<std::string> rules;
    bool onPath = false;
    for (const auto& v : found) {
      rules.insert(v.rule);
      onPath = onPath || (v.rule == *c.rules.begin() && v.path == c.path);
    }
    EXPECT_EQ(rules, c.rules) << vta::qa::Describe(found);
    EXPECT_TRUE(onPath) << vta::qa::Describe(found);
  }
}

// A full-screen picture over the scene passes while something shows over it (a dialog's button, its
// words and pictures); bare, it hides the scene.
TEST_F(ScreenCheckTest, AFullScreenPicturePassesOnlyAsTheBackdropOfWhatShowsOverIt) {
  engine::Image* dialog = ui::CreateImage("Dialog", &canvas->GetTransform(), {640, 360});
  dialog->color = Color{0.95f, 0.88f, 0.70f, 1};
  engine::Text* words = ui::CreateText("Words", &dialog->GetTransform(), "Ask a grown-up", {400, 50});
  words->fontSize = 28;
  words->color = kInk;
  words->GetRectTransform()->SetAnchoredPosition({0, 80});
  engine::Image* sun = ui::CreateImage("Sun", &dialog->GetTransform(), {120, 120}, {-220, 60});
  sun->color = Color{0.98f, 0.75f, 0.20f, 1};
  engine::Button* ok = ui::CreateButton("Ok", &dialog->GetTransform(), {160, 80}, {0, -60}, "OK");
  ok->GetComponent<engine::Image>()->color = kButton;
  auto* okLabel = ok->GetComponentInChildren<engine::Text>();
  okLabel->fontSize = 28;
  okLabel->color = Color::White();
  okLabel->alignment = engine::TextAnchor::MiddleCenter;
  auto found = Check();
  EXPECT_TRUE(found.empty()) << vta::qa::Describe(found);

  ok->Object().SetActive(false);
  found = Check();
  EXPECT_TRUE(found.empty()) << vta::qa::Describe(found);

  // Bare, it is a picture over the scene, and what it hides is judged as covered.
  words->Object().SetActive(false);
  sun->Object().SetActive(false);
  found = Check();
  bool picture = false;
  for (const auto& v : found) picture = picture || (v.rule == "blank" && v.path == "Canvas/Dialog");
  EXPECT_TRUE(picture) << vta::qa::Describe(found);
}

// With the app's language tables loaded: a text that shows a key of the table, and a text whose key has
// no text in the shown language.
TEST_F(ScreenCheckTest, KeysAreJudgedAgainstTheShownLanguagesTable) {
  engine::Settings::Set("device.language", "en");
  vta::RegisterAll(Eng().Scenes(), Eng().Templates());
  ASSERT_NE(vta::VTLanguageManager::Instance(), nullptr);
  for (int i = 0; i < 120 && !vta::VTLanguageManager::Initialized(); ++i) TickFrames(1);
  ASSERT_TRUE(vta::VTLanguageManager::Initialized());
  auto found = Check();
  EXPECT_TRUE(found.empty()) << vta::qa::Describe(found);

  heading->text = "app_rater_title";  // a key of the table, shown as it is
  found = Check();
  ASSERT_EQ(found.size(), 1u) << vta::qa::Describe(found);
  EXPECT_EQ(found[0].rule, "key");
  EXPECT_NE(found[0].detail.find("shows the key"), std::string::npos) << found[0].detail;

  heading->text = "Hello there";
  label->Object().AddComponent<vta::VTLocalizedText>()->LocalizedKey = "Play now";  // no such key
  found = Check();
  ASSERT_EQ(found.size(), 1u) << vta::qa::Describe(found);
  EXPECT_EQ(found[0].rule, "key");
  EXPECT_EQ(found[0].path, "Canvas/Play/Text");
  EXPECT_NE(found[0].detail.find("no text in \"en\""), std::string::npos) << found[0].detail;
}

// A list in a masked view as wide as the screen: a control scrolled out of the view is not judged, nor
// one half out with its centre on the view's edge, whichever side of that edge (the screen's too) its
// centre's last bits put it; one inside the view still is.
TEST_F(ScreenCheckTest, ControlsScrolledOutOfTheirViewAreNotJudgedWhereverTheirCentreFalls) {
  engine::Image* list = ui::CreateImage("List", &canvas->GetTransform(), {640, 60}, {0, 30});
  list->color = kPaper;
  list->Object().AddComponent<engine::Mask>();
  struct Case {
    const char* what;
    float centreX;  // on the screen, whose left edge and the view's are at 0
    float size;
    const char* problem;  // in the violation's detail; nullptr: none
  };
  const Case cases[] = {
      {"wholly out at the left", -60, 50, nullptr},
      {"half out, its centre a little past the edge", -0.25f, 50, nullptr},
      {"half out, its centre on the edge", 0, 50, nullptr},
      {"half out, its centre just inside the edge", 0.5f, 50, nullptr},
      {"half out at the right, its centre a little past the edge", 640.25f, 50, nullptr},
      {"in the view and too small to hit", 320, 30, "touch target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Button* item = ui::CreateButton("Item", &list->GetTransform(), {c.size, c.size}, {c.centreX - 320, 0}, "");
    item->GetComponent<engine::Image>()->color = kButton;
    ExpectControlProblem(Check(), "Canvas/List/Item", c.problem);
    engine::DestroyImmediate(&item->Object());
  }
}

class Tappable : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override {}
};

class Pressable : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override {}
};

class Draggable : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData&) override {}
};

class OwnRayTarget : public engine::Component, public engine::ITapTarget {};

// Whatever makes a UI object take a touch (a click, a press or a drag handler, as a story element waiting
// for a tap, a board's card or a dragged tool have), it is judged as a button is: large enough and what a
// tap at its centre reaches. One whose picture the rays do not land on waits for no touch; a clear
// surface over what it takes touches for is not judged on being seen.
TEST_F(ScreenCheckTest, EveryUIObjectThatTakesATouchIsJudgedAsAControl) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject&)> make;  // on a 60x60 picture at the upper left
    float size;
    const char* problem;  // in the violation's detail; nullptr: none
  };
  const Case cases[] = {
      {"a picture waiting for a tap", [](engine::SceneObject& o) { o.AddComponent<Tappable>(); }, 60, nullptr},
      {"a small picture waiting for a tap", [](engine::SceneObject& o) { o.AddComponent<Tappable>(); }, 30,
       "touch target"},
      {"a small picture waiting for a press", [](engine::SceneObject& o) { o.AddComponent<Pressable>(); }, 30,
       "touch target"},
      {"a small tool that is dragged", [](engine::SceneObject& o) { o.AddComponent<Draggable>(); }, 30,
       "touch target"},
      {"a small picture waiting for no touch",
       [](engine::SceneObject& o) {
         o.AddComponent<Tappable>();
         o.GetComponent<engine::Image>()->raycastTarget = false;
       },
       30, nullptr},
      {"a small picture in a group that lets taps through",
       [](engine::SceneObject& o) {
         o.AddComponent<Tappable>();
         o.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
       },
       30, nullptr},
      {"a small picture whose handler is off", [](engine::SceneObject& o) { o.AddComponent<Tappable>()->SetEnabled(false); },
       30, nullptr},
      {"a picture under another that takes the tap",
       [](engine::SceneObject& o) {
         o.AddComponent<Pressable>();
         ui::CreateImage("Cover", o.GetTransform().Parent(), {40, 40}, {-220, 90})->color = kButton;
       },
       60, "reaches Canvas/Cover instead"},
      {"a card whose neighbour's box reaches over its centre",
       [](engine::SceneObject& o) {
         o.AddComponent<Tappable>();
         ui::CreateImage("Neighbour", o.GetTransform().Parent(), {60, 60}, {-200, 90})->color = kButton;
         engine::Find("Canvas/Neighbour")->AddComponent<Tappable>();
       },
       60, "reaches Canvas/Neighbour instead"},
      {"a clear surface that is dragged",
       [](engine::SceneObject& o) {
         o.AddComponent<Draggable>();
         o.GetComponent<engine::Image>()->color = Color{1, 1, 1, 0};
       },
       60, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Image* element = ui::CreateImage("Element", &canvas->GetTransform(), {c.size, c.size}, {-220, 90});
    element->color = Color{0.85f, 0.30f, 0.30f, 1};
    c.make(element->Object());
    ExpectControlProblem(Check(), "Canvas/Element", c.problem);
    for (const char* path : {"Canvas/Element", "Canvas/Cover", "Canvas/Neighbour"})
      if (engine::SceneObject* o = engine::Find(path)) engine::DestroyImmediate(o);
  }
}

class Guide : public engine::Component, public vta::IGuide {
 public:
  bool IsGuiding() const override { return true; }
};

// 3D objects that take taps (a collider and a pointer handler, seen through the main camera) are
// controls too: big enough and in front of the camera. Texts in the 3D scene show no keys either.
TEST_F(ScreenCheckTest, ThreeDimensionalObjectsThatTakeTapsAreControls) {
  background->Object().SetActive(false);
  engine::SceneObject* eye = engine::SceneObject::Create("Eye");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = kPaper;
  eye->AddComponent<engine::PhysicsRaycaster>();
  eye->GetTransform().SetPosition({0, 0, -10});
  struct Case {
    const char* what;
    engine::Vector3 position;
    float size;
    const char* problem;  // in the violation's detail; nullptr: none
    bool dragged = false;  // takes drags, not taps
  };
  const Case cases[] = {
      {"a ball in front of the camera", {-3, 0, 0}, 2.0f, nullptr},
      {"a pebble too small to hit", {-3, 0, 0}, 0.05f, "touch target"},
      {"a pebble too small to drag", {-3, 0, 0}, 0.05f, "touch target", true},
      {"a ball behind the camera", {0, 0, -20}, 2.0f, "behind the camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* ball = engine::SceneObject::Create("Ball");
    ball->GetTransform().SetPosition(c.position);
    ball->AddComponent<engine::BoxCollider>()->size = {c.size, c.size, c.size};
    if (c.dragged) ball->AddComponent<Draggable>();
    else ball->AddComponent<Tappable>();
    ExpectControlProblem(Check(), "Ball", c.problem);
    engine::DestroyImmediate(ball);
  }

  // A box that takes taps, drawn half out of the view: the child cannot see it whole; one larger than the
  // view (seen from close by) is not judged so.
  for (const float size : {2.0f, 30.0f}) {
    SCOPED_TRACE(size);
    engine::SceneObject* box = engine::SceneObject::Create("Box");
    box->GetTransform().SetPosition({size < 10 ? 10.0f : 0.0f, 0, 0});
    box->AddComponent<engine::BoxCollider>()->size = {size, size, size};
    box->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cube({size, size, size});
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
    box->AddComponent<Tappable>();
    const auto found = Check();
    std::set<std::string> rules;
    for (const auto& v : found) rules.insert(v.rule);
    EXPECT_EQ(rules.count("edge"), size < 10 ? 1u : 0u) << vta::qa::Describe(found);
    engine::DestroyImmediate(box);
  }

  // A picture its owner's own ray takes taps on: a tap at its middle must meet it, not what stands
  // before it.
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "in the open");
    engine::SceneObject* picture = engine::SceneObject::Create("Picture");
    picture->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.1f};
    picture->AddComponent<OwnRayTarget>();
    engine::SceneObject* screen = hidden ? engine::SceneObject::Create("Screen") : nullptr;
    if (screen) {
      screen->GetTransform().SetPosition({0, 0, -2});
      screen->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.1f};
    }
    ExpectControlProblem(Check(), "Picture", hidden ? "does not meet it" : nullptr);
    engine::DestroyImmediate(picture);
    if (screen) engine::DestroyImmediate(screen);
  }

  // A sign in the room that shows a key.
  engine::SceneObject* sign = engine::SceneObject::Create("Sign");
  sign->AddComponent<engine::TextMesh>()->text = "ISLAND_HOME_TITLE";
  const auto found = Check();
  ASSERT_EQ(found.size(), 1u) << vta::qa::Describe(found);
  EXPECT_EQ(found[0].rule, "key");
  EXPECT_EQ(found[0].path, "Sign");
}

// The first-run guides point one at a time: a second hand shown with the first is a violation.
TEST_F(ScreenCheckTest, TwoGuidesShownTogetherAreOneTooMany) {
  engine::SceneObject::Create("MenuTip")->AddComponent<Guide>();
  EXPECT_TRUE(Check().empty());
  engine::SceneObject::Create("IslandTip")->AddComponent<Guide>();
  const auto found = Check();
  ASSERT_EQ(found.size(), 1u) << vta::qa::Describe(found);
  EXPECT_EQ(found[0].rule, "guide");
}

}  // namespace

// Room objects (tap area, branded picture), the hung drawings and the overlay's bubbles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devtools/VTInterfaceTester.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "playroom/BubbleControl.h"
#include "playroom/BubbleSpawner.h"
#include "playroom/PlayRoomDrawingRenderer.h"
#include "playroom/PlayRoomDrawingsLoader.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/PlayRoomStore.h"
#include "services/accounts/Child.h"
#include "tests/services/accounts/AccountTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using VTExternal::VTExternalInterface;

// Each call makes a new material, so a picture put on one object's renderer does not show up on
// another's and the tests can check them one by one.
engine::Renderer* AddRenderer(engine::SceneObject& object) {
  auto* renderer = object.AddComponent<engine::Renderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  return renderer;
}
// Reads the same texture property the room code writes to; the result is null as long as no
// picture has been set, and the tests count on that.
std::shared_ptr<engine::Texture> MainTexture(engine::Renderer& renderer) {
  return renderer.GetMaterial()->GetTexture(PlayRoomObject::TextureProperty);
}

class RoomObjectTest : public EngineFixture {};

TEST_F(RoomObjectTest, TapAreaGoesOffAtOnceAndComesBackAfterAShortDelay) {
  auto* object = engine::SceneObject::Create("Planet")->AddComponent<PlayRoomObject>();
  object->SetInteractable(false);
  EXPECT_FALSE(object->ColliderEnabled());
  object->SetInteractable(true);
  EXPECT_FALSE(object->ColliderEnabled());  // a tap right now is not received
  object->SetInteractable(false);            // and switching off again cancels the pending switch-on
  // Much longer than the switch-on needs, since a single frame is enough for it further down, so a
  // tap area still off here proves that the pending switch-on was dropped.
  TickSeconds(0.1f);
  EXPECT_FALSE(object->ColliderEnabled());
  object->SetInteractable(true);
  TickFrames(1);
  EXPECT_TRUE(object->ColliderEnabled());

  // A hidden object keeps its tap area as it is.
  object->Object().SetActive(false);
  // The tap area was left on by the step before. It staying on shows that the call is ignored for
  // an inactive object, not merely delayed.
  object->SetInteractable(false);
  EXPECT_TRUE(object->ColliderEnabled());
}

TEST_F(RoomObjectTest, BrandedPictureGoesOntoThePlaceholderOnlyWhenATextureArrives) {
  std::vector<std::string> asked;
  // The fake download hands out whatever this holds at the moment of the call, so changing it
  // between calls changes what the "server" delivers.
  VTExternal::HostObject answer = std::make_shared<engine::Texture2D>(4, 4);
  VTExternalInterface::Instance().DownloadResource = [&](const std::string& url, VTExternal::ResourceType type,
                                                         VTExternal::ResourceCallback done, VTExternal::FailureCallback,
                                                         VTExternal::ProgressCallback) {
    EXPECT_EQ(type, VTExternal::ResourceType::TEXTURE);
    asked.push_back(url);
    // The callback runs inside the request, so the result of each DownloadImage call can be
    // checked on the next line without ticking frames.
    done(1, answer);
  };
  auto* object = engine::SceneObject::Create("Branded")->AddComponent<PlayRoomObject>();
  object->DownloadImage("http://127.0.0.1:1/a.png");  // no placeholder
  EXPECT_TRUE(asked.empty());

  engine::Renderer* placeholder = AddRenderer(*engine::SceneObject::Create("Picture"));
  object->ImagePlaceholder = placeholder;
  // With a placeholder in place, an empty address alone must be enough to stop the request.
  object->DownloadImage("");
  EXPECT_TRUE(asked.empty());
  // The answer now carries a string where a texture is expected. The request is still made (a.png
  // is in the list below), but the material must stay without a picture.
  answer = std::string("not a texture");
  object->DownloadImage("http://127.0.0.1:1/a.png");
  EXPECT_FALSE(MainTexture(*placeholder));
  answer = std::make_shared<engine::Texture2D>(4, 4);
  object->DownloadImage("http://127.0.0.1:1/b.png");
  EXPECT_EQ(asked, (std::vector<std::string>{"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png"}));
  // Compares pointers: the material holds the very texture that was delivered, not a copy. The
  // cast needs the exact stored type, a shared pointer to Texture2D, and would throw for any
  // other.
  EXPECT_EQ(MainTexture(*placeholder), std::any_cast<std::shared_ptr<engine::Texture2D>>(answer));
}

class DrawingsTest : public EngineFixture {
 protected:
  // Writes a real PNG and returns its full path, which is what the saved lists contain. The width
  // serves as the picture's identity: the test later tells the pictures apart by 5, 7 and 2
  // pixels.
  std::string Picture(const std::string& name, int width) {
    engine::Texture2D texture(width, 3);
    const std::string path = engine::Application::PersistentDataPath() + "/" + name;
    const auto bytes = texture.EncodeToPNG();
    engine::Files::WriteBytes(path, bytes);
    return path;
  }
  PlayRoomDrawingRenderer* Slot(const std::string& name) {
    auto* object = engine::SceneObject::Create(name);
    auto* slot = object->AddComponent<PlayRoomDrawingRenderer>();
    slot->m_Renderer = AddRenderer(*object);
    return slot;
  }
};

// Entry n of a list goes to slot n. The free list is a, deleted, b, so slots 0 and 2 show pictures
// 5 and 7 wide and slot 1 is hidden; the photo list is broken, photo, so only the second photo
// slot loads.
TEST_F(DrawingsTest, SavedPaintingsAreHungInOrderAndReopenInTheirActivity) {
  const std::string a = Picture("a.png", 5), b = Picture("b.png", 7), photo = Picture("p.png", 2);
  // This path is never written, so it stands for a deleted file. The broken file below exists but
  // cannot be decoded, and the two end differently: the slot of a deleted file is hidden, that of
  // a broken one stays visible without a picture.
  const std::string gone = engine::Application::PersistentDataPath() + "/deleted.png";
  const std::string broken = engine::Application::PersistentDataPath() + "/broken.png";
  engine::Files::WriteText(broken, "not an image");

  UserStoreTestDouble editor;
  auto child = Child::CreateGuest();
  child->SetContentData(&editor, ContentType::DrawingsFree,
                        R"({"Drawings":[")" + a + R"(",")" + gone + R"(",")" + b + R"("]})", false);
  child->SetContentData(&editor, ContentType::DrawingsPhoto, R"({"Drawings":[")" + broken + R"(",")" + photo + R"("]})",
                        false);
  // Set before the store gets its first frame, because the store reads the drawing lists of the
  // current child while it starts.
  Child::SetCurrent(child);

  VTInterfaceTester::InstallForPlayRoom();
  engine::SceneObject::Create("PlayRoom")->AddComponent<PlayRoomStore>();
  auto* loader = engine::SceneObject::Create("Drawings")->AddComponent<PlayRoomDrawingsLoader>();
  std::vector<PlayRoomDrawingRenderer*> free{Slot("f0"), Slot("f1"), Slot("f2"), Slot("f3"), Slot("f4")};
  std::vector<PlayRoomDrawingRenderer*> photos{Slot("p0"), Slot("p1")};
  // The order in these vectors decides which list entry a slot gets, so it must match the order of
  // the expectations below.
  for (auto* s : free) loader->m_FreeDrawings.emplace_back(s);
  for (auto* s : photos) loader->m_PhotoDrawings.emplace_back(s);
  TickFrames(5);

  struct Expect {
    PlayRoomDrawingRenderer* slot;
    bool shown, loaded;
    int width;  // of the picture on the material, 0 for none
  };
  const std::vector<Expect> expected{
      {free[0], true, true, 5},   {free[1], false, false, 0}, {free[2], true, true, 7},
      {free[3], false, false, 0},  // the first slot without an entry is hidden
      {free[4], true, false, 0},   // and later ones keep their scene state (shown here)
      {photos[0], true, false, 0}, {photos[1], true, true, 2},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.slot->Object().Name());
    EXPECT_EQ(e.slot->Object().ActiveSelf(), e.shown);
    EXPECT_EQ(e.slot->Loaded(), e.loaded);
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(MainTexture(*e.slot->m_Renderer));
    // Width 0 stands for a material without a picture, which keeps a null texture from being
    // dereferenced.
    EXPECT_EQ(texture ? texture->Width() : 0, e.width);
  }

  std::vector<std::pair<VTExternal::DrawingCategory, std::string>> opened;
  VTExternalInterface::Instance().OpenDrawingMode = [&](VTExternal::DrawingCategory c, const std::string& name) {
    opened.emplace_back(c, name);
  };
  // The photo is tapped before the free drawing, so the expected list also proves that calls
  // arrive in tap order and carry the category of the slot's own list.
  photos[1]->Open();
  free[0]->Open();
  photos[0]->Open();  // failed to load: ignores taps
  // The slot of the deleted file never loaded either, so it adds nothing to the list.
  free[1]->Open();
  EXPECT_EQ(opened, (std::vector<std::pair<VTExternal::DrawingCategory, std::string>>{
                        {VTExternal::DrawingCategory::Photography, photo}, {VTExternal::DrawingCategory::Free, a}}));

  // The current child is static and would otherwise still be set when the next test starts.
  Child::SetCurrent(nullptr);
}

class BubblesTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The builder runs when a bubble is made and reads the fixture's speed and radius then, so a
    // test must set them before the first bubble appears, about one second in.
    Eng().Templates().Register("Templates/TestBubble", [this](engine::SceneObject& root) {
      auto* bubble = root.AddComponent<BubbleControl>();
      bubble->Speed = speed;
      bubble->Radius = radius;
      bubble->SurpriseImage = engine::DefaultControls::CreateImage("Surprise", &root.GetTransform(), {10, 10});
      bubble->BubbleList.emplace_back(engine::DefaultControls::CreateImage("Tint", &root.GetTransform(), {10, 10}));
      // A tint of half opacity lets a test see that recolouring a bubble keeps its alpha.
      bubble->BubbleList[0]->color.a = 0.5f;
    });
    container = engine::DefaultControls::CreateRect("Overlay", nullptr, {800, 600});
    bin = engine::SceneObject::Create("Bin");
    bin->SetActive(false);
    spawner = engine::SceneObject::Create("Bubbles")->AddComponent<BubbleSpawner>();
    spawner->RTContainer = container;
    spawner->RecycleBin = bin;
    spawner->BubbleTemplate = "Templates/TestBubble";
  }
  float speed = 0.0f;
  float radius = 1.0f;
  engine::RectTransform* container = nullptr;
  engine::SceneObject* bin = nullptr;
  BubbleSpawner* spawner = nullptr;
};

TEST_F(BubblesTest, AtMostTenFlyOneASecondBesideThePanelAndPoppedOnesAreReused) {
  radius = 0.0f;  // held still where they start
  TickFrames(1);
  // The container is 800 wide and the panel is centred: 400 - 115 = 285 and 400 + 115 = 515.
  EXPECT_FLOAT_EQ(spawner->PanelLeft(), 285.0f);
  EXPECT_FLOAT_EQ(spawner->PanelRight(), 515.0f);
  // Just under one second in total, so the first bubble is not due yet; the 0.2 s that follow
  // carry the clock past it.
  TickSeconds(0.9f);
  EXPECT_TRUE(spawner->BubbleList().empty());
  TickSeconds(0.2f);
  ASSERT_EQ(spawner->BubbleList().size(), 1u);

  // Thirty seconds at one bubble a second would give about thirty, so exactly ten shows the cap.
  TickSeconds(30.0f);
  ASSERT_EQ(spawner->BubbleList().size(), 10u);
  for (const auto& ref : spawner->BubbleList()) {
    BubbleControl& bubble = *ref;
    const float x = bubble.Position().x;
    // Bubbles start left or right of the panel and keep 50 from the container's sides: 50 to 285,
    // or 515 to 800 - 50 = 750.
    EXPECT_TRUE((x >= 50 && x <= 285) || (x >= 515 && x <= 750)) << x;
    EXPECT_FLOAT_EQ(bubble.Position().y, -55.0f);
    EXPECT_EQ(&bubble.Object().GetTransform().Parent()->Object(), &container->Object());
    const engine::Color tint = bubble.BubbleList[0]->color;
    EXPECT_GE(tint.r, 0.3f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
  }

  // Without an animator a tapped bubble goes straight back to the bin, and a second tap does nothing.
  BubbleControl* popped = spawner->BubbleList()[3].Get();
  popped->Click();
  popped->Click();
  EXPECT_EQ(spawner->BubbleList().size(), 9u);
  EXPECT_EQ(spawner->RecycledCount(), 1u);
  EXPECT_EQ(&popped->Object().GetTransform().Parent()->Object(), bin);
  // Long enough for one more spawn. The list is back at ten with an empty bin, so the popped
  // bubble was taken from there instead of a new one being built.
  TickSeconds(1.5f);
  EXPECT_EQ(spawner->BubbleList().size(), 10u);
  EXPECT_EQ(spawner->RecycledCount(), 0u);
  EXPECT_EQ(spawner->BubbleList().back().Get(), popped);
  // Reuse must clear the clicked mark, or the bubble would ignore its next tap just as it ignored
  // the second one above.
  EXPECT_FALSE(popped->Clicked());

  // Disabling the spawner pops everything in flight.
  spawner->Object().SetActive(false);
  EXPECT_TRUE(spawner->BubbleList().empty());
  // All ten go to the bin within the SetActive call; no frame is ticked before the check.
  EXPECT_EQ(spawner->RecycledCount(), 10u);
}

TEST_F(BubblesTest, ABubbleRisesWithAWobbleAndIsRecycledAtTheTop) {
  speed = 3000.0f;
  TickFrames(1);
  TickSeconds(1.1f);
  ASSERT_EQ(spawner->BubbleList().size(), 1u);
  BubbleControl* bubble = spawner->BubbleList()[0].Get();
  const engine::Vector2 start = bubble->Position();
  TickFrames(1);
  // 3000 units a second make 100 in one frame of 1/30 s.
  EXPECT_NEAR(bubble->Position().y - start.y, 100.0f, 0.5f);
  // The sideways step is scaled by the radius, which is 1 here by the fixture's default; with the
  // radius 0 of the test above the bubbles stood still.
  EXPECT_NEAR(bubble->Position().x - start.x, 1.0f, 0.01f);  // cos of a small angle
  // Eight more frames add 800 units. Even a bubble that started at -55 is then beyond the
  // container's height of 600.
  TickFrames(8);
  EXPECT_FALSE(bubble->Object().ActiveSelf());
  EXPECT_EQ(spawner->RecycledCount(), 1u);
}

}  // namespace
}  // namespace vta::test

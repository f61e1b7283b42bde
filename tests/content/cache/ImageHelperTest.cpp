// Pictures by URL through the resource cache onto scene objects, over a transport that answers when told.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/cache/ImageHelper.h"
#include "content/manager/ContentTemplates.h"
#include "content/cache/CacheManager.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/WebRequest.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

// Stays unfinished until the test sets done, so a test can choose the frame in which each answer
// arrives, and in which order.
class HeldExchange : public engine::WebExchange {
 public:
  bool Done() const override { return done; }
  const engine::WebResponseData& Response() const override { return response; }
  // An aborted exchange counts as done with whatever response it holds, which is the default one
  // if nothing was answered before.
  void Abort() override { done = true; }
  std::atomic<bool> done{false};
  engine::WebResponseData response;
};

class PictureTransport : public engine::WebTransport {
 public:
  // The exchange is filed under the exact URL asked for, so held also shows which address form was
  // requested. A second request for the same URL replaces the first in the map.
  std::shared_ptr<engine::WebExchange> Start(const engine::WebRequestParams& params) override {
    auto e = std::make_shared<HeldExchange>();
    held[params.url] = e;
    return e;
  }
  // The picture is width by 1 pixels, so its width alone tells a callback which answer it
  // received. The URL must have been started already: indexing an absent key would give a null
  // pointer here.
  void Answer(const std::string& url, int width) {
    engine::Texture2D t(width, 1);
    auto png = t.EncodeToPNG();
    held[url]->response.statusCode = 200;
    held[url]->response.body = png;
    // Set last, so that whoever sees done as true finds the status and body already filled in.
    held[url]->done = true;
  }
  std::map<std::string, std::shared_ptr<HeldExchange>> held;
};

class ImageHelperTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterContentTemplates(Eng().Templates());
    transport = std::make_shared<PictureTransport>();
    engine::WebTransport::SetCurrent(transport);
    cell = engine::Engine::Current().SceneLoader().GetActiveScene()->CreateObject("Cell");
  }
  std::shared_ptr<PictureTransport> transport;
  engine::SceneObject* cell = nullptr;
};

// Two loads go to one cell, with the last argument false. Both are answered, a with width 3 and b
// with width 5, yet only 5 is recorded because the second load took over the cell.
TEST_F(ImageHelperTest, ALateAnswerForAReusedCellIsDropped) {
  std::vector<int> widths;
  auto record = [&](std::shared_ptr<engine::Texture2D> t) { widths.push_back(t ? t->Width() : -1); };
  ImageHelper::LoadImage(cell, "http://img.test/a", std::nullopt, record, nullptr, true, false);
  ImageHelper::LoadImage(cell, "http://img.test/b", std::nullopt, record, nullptr, true, false);
  TickFrames(1);
  ASSERT_TRUE(transport->held.count("http://img.test/a_SMALL"));
  // The older address is answered first, so its picture would be recorded ahead of the 5 if it
  // were not dropped.
  transport->Answer("http://img.test/a_SMALL", 3);
  transport->Answer("http://img.test/b_SMALL", 5);
  TickFrames(3);
  EXPECT_EQ(widths, std::vector<int>{5});
  // Once the current picture is delivered, the cell no longer has a requested address.
  EXPECT_FALSE(ImageHelper::LastRequestedURL(cell).has_value());
}

TEST_F(ImageHelperTest, WithMultipleInstancesEveryPictureArrives) {
  std::vector<int> widths;
  auto record = [&](std::shared_ptr<engine::Texture2D> t) { widths.push_back(t ? t->Width() : -1); };
  ImageHelper::LoadImage(cell, "file:///x/a", std::nullopt, record, nullptr, true, true);
  ImageHelper::LoadImage(cell, "http://img.test/b_BLUR", std::nullopt, record, nullptr, true, true);
  TickFrames(1);
  // An address that already ends in _BLUR is requested unchanged, while the plain addresses of the
  // test above gain _SMALL.
  EXPECT_FALSE(transport->held.count("http://img.test/b_BLUR_SMALL"));
  transport->Answer("http://img.test/b_BLUR", 2);
  TickFrames(3);
  EXPECT_EQ(widths, std::vector<int>{2});
}

TEST_F(ImageHelperTest, ADestroyedTargetReceivesNothingAndIsForgotten) {
  int calls = 0;
  // With the last two arguments false the address is requested as given, so the answer below goes
  // to the URL without _SMALL.
  ImageHelper::LoadImage(cell, "http://img.test/c", std::nullopt, [&](auto) { ++calls; }, nullptr, false, false);
  engine::SceneObject* unanswered = engine::Engine::Current().SceneLoader().GetActiveScene()->CreateObject("Other");
  ImageHelper::LoadImage(unanswered, "http://img.test/d", std::nullopt, nullptr, nullptr, false, false);
  EXPECT_EQ(ImageHelper::TrackedTargetCount(), 2u);
  engine::DestroyImmediate(cell);
  engine::DestroyImmediate(unanswered);
  TickFrames(1);
  transport->Answer("http://img.test/c", 2);
  TickFrames(3);
  EXPECT_EQ(calls, 0);
  // Neither the answered nor the never-answered target keeps an entry.
  EXPECT_EQ(ImageHelper::TrackedTargetCount(), 0u);
}

// The largest centred area of the wanted ratio is kept, and pixels per unit is its width divided
// by the world size. For 300x100 at ratio 2 the area is 200x100, x is (300 - 200) / 2 = 50, and
// 200 / 1 gives 200.
TEST_F(ImageHelperTest, SpriteToFitCropsTheCentre) {
  struct Case {
    int w, h;
    float ratio, worldSize;
    engine::Rect rect;
    float ppu;
  };
  const Case cases[] = {{400, 200, 1, 2, {100, 0, 200, 200}, 100}, {200, 400, 1, 2, {0, 100, 200, 200}, 100},
                        {300, 100, 2, 1, {50, 0, 200, 100}, 200}};
  for (const auto& c : cases) {
    auto sprite = ImageHelper::GetSpriteToFit(std::make_shared<engine::Texture2D>(c.w, c.h), c.ratio, c.worldSize);
    EXPECT_FLOAT_EQ(sprite->GetRect().x, c.rect.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sprite->GetRect().y, c.rect.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sprite->GetRect().width, c.rect.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sprite->GetRect().height, c.rect.height) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), c.ppu);
  }
}

// A file that is absent and one that cannot be decoded both end in a null sprite.
TEST_F(ImageHelperTest, SpriteFromAMissingOrBrokenFileIsNull) {
  EXPECT_EQ(ImageHelper::LoadSpriteFromPath(DataDir() + "/missing.png", 100, SpriteMeshType::Tight), nullptr);
  engine::Files::WriteText(DataDir() + "/broken.png", "not a picture");
  EXPECT_EQ(ImageHelper::LoadSpriteFromPath(DataDir() + "/broken.png", 100, SpriteMeshType::Tight), nullptr);
}

}  // namespace
}  // namespace vta

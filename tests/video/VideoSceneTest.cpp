/*
 * Loads the whole video scene in the test engine and looks at what opens: the category grid for a
 * catalog context, a running player for a play list. The context reaches the scene through the
 * active service record of the navigation store, so the record has to be set before the scene
 * loads. Each test then finds the live renderer and reads its state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "appbase/model/AppServiceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/io/Settings.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/EngineFixture.h"
#include "video/player/VideoRenderer.h"
#include "video/VideoScene.h"
#include "video/model/VideoStore.h"
#include "video/ui/VideoUIRenderer.h"

namespace vta::test {

class VideoSceneTest : public EngineFixture {
 protected:
  void TearDown() override {
    // The record is dropped before the engine goes down, so this test's context does not stay
    // behind for the next one.
    AppNavigationStore::Instance().ActiveService = nullptr;
    EngineFixture::TearDown();
  }
  void Open(std::shared_ptr<VideoServiceContext> context) {
    RegisterVideoScenes(Eng().Scenes(), Eng().Templates());
    auto service = std::make_shared<AppServiceInfo>();
    service->ServiceType = AppServiceType::VideoService;
    service->ServiceContext = std::move(context);
    AppNavigationStore::Instance().ActiveService = service;
    Eng().SceneLoader().LoadScene(VideoSceneNames::Scene);
    TickSeconds(1.5f);
  }
};

TEST_F(VideoSceneTest, TheGridOpensOnItsSixCategories) {
  auto videos = std::make_shared<VTVideosCatalog>();
  videos->Catalog.emplace();
  // Six is the one count that opens the grid; the store's own tests show five and seven leaving
  // instead.
  for (int i = 0; i < 6; ++i) {
    auto c = std::make_shared<CatalogContainer>(i, "C" + std::to_string(i), "", "", "", "", "", "", 0, "", false);
    c->ContainerType = CatalogContainerType::VideoCategory;
    videos->Catalog->push_back(c);
  }
  // The clip sits two levels down, in a channel inside the category. A selected container holding
  // clips directly would play as a list, and no grid would open.
  auto channel = std::make_shared<CatalogContainer>(100, "", "", "", "", "", "", "", 0, "", false);
  channel->CatalogItems = {std::make_shared<CatalogVideo>(31, "", "", "", "", "", "", "", 0, "a.m3u8", false)};
  (*videos->Catalog)[0]->CatalogItems = {channel};
  Open(std::make_shared<VideoServiceContext>(videos, (*videos->Catalog)[0], nullptr));
  auto* ui = engine::FindObjectOfType<VideoUIRenderer>();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->MainMenu->ActiveSelf());
  EXPECT_EQ(ui->CategoriesParent->GetTransform().ChildCount(), 6u);
}

TEST_F(VideoSceneTest, AHostPlayListStartsPlaying) {
  // Set before Open, because the player starts within Open's ticks. The override is cleared at the
  // end so that later tests do not inherit it.
  engine::Settings::Set("movie.scripted", "true");
  VideoPlayList list;
  list.Videos = {VideoItem("1", "a.mp4", false, false, false)};
  Open(std::make_shared<VideoServiceContext>(list, nullptr));
  auto* player = engine::FindObjectOfType<VideoRenderer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsReady);
  EXPECT_TRUE(player->MediaController->IsPlaying());
  engine::Settings::ClearOverrides();
}

}  // namespace vta::test

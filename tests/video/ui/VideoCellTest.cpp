/*
 * Checks the clip cell and the grid around it: download, delayed opening, the watched bar, and the
 * way from categories to a channel with its clips. SetUp builds six categories, puts one channel
 * with one clip in the first, and lets the store open on them; the tests compare these shared
 * objects by pointer. NewCell wires a cell by hand, while the grid test registers small templates
 * and lets the screen build its own cells. Analytics land in tracked through a replaced handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/model/AppServiceInfo.h"
#include "content/manager/ContentTemplates.h"
#include "content/cache/CacheManager.h"
#include "engine/core/SceneObject.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/server/ServerFixture.h"
#include "video/model/VideoActions.h"
#include "video/ui/VideoCategory.h"
#include "video/ui/VideoChannelCellRenderer.h"
#include "video/ui/VideoUIRenderer.h"
#include "video/ui/VideoItemCellRenderer.h"
#include "video/model/VideoStore.h"

namespace vta::test {

// A clip cell of the grid over a store opened on the grid; clip files come from the local server.
class VideoCellTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    RegisterContentTemplates(Eng().Templates());
    // Only the .mp4 is served while the clip's address ends in .m3u8, so a download succeeds only
    // when the cell asks for the file form.
    Server().Route("GET", "videos/a.mp4", Credential::None, [](const LoggedRequest&) { return Reply{200, "movie", {}}; });
    // The handler is shared by the whole process and captures this fixture, so TearDown has to set
    // it back to null.
    VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent =
        [this](const std::string& category, const std::string& action, const std::string& label, std::optional<int>) {
          tracked.push_back(category + "|" + action + "|" + label);
        };
    videos = std::make_shared<VTVideosCatalog>();
    videos->Catalog.emplace();
    for (int i = 0; i < 6; ++i) {
      // The second argument is the title a tile shows, and the third is the name its picture is
      // found by, such as Cat0. Category 1 gets an empty name and so finds no picture.
      auto c = std::make_shared<CatalogContainer>(i, "Kategorie " + std::to_string(i), i == 1 ? "" : "Cat" + std::to_string(i),
                                                  "", "", "", "", "", 0, "", false);
      c->ContainerType = CatalogContainerType::VideoCategory;
      videos->Catalog->push_back(c);
    }
    // The channel and the clip leave the second argument empty, so the Songs/Sun of the analytics
    // label comes from the third.
    channel = std::make_shared<CatalogContainer>(100, "", "Songs", "", "", "", "", "", 0, "", false);
    clip = std::make_shared<CatalogVideo>(31, "", "Sun", "", "", "", "", "", 0,
                                          Server().BaseUrl() + "/ws-portlet/api/videos/a.m3u8", false);
    channel->CatalogItems = {clip};
    (*videos->Catalog)[0]->CatalogItems = {channel};
    auto service = std::make_shared<AppServiceInfo>();
    service->ServiceType = AppServiceType::VideoService;
    // The callback is null, as these tests close a clip but do not leave the service.
    service->ServiceContext = std::make_shared<VideoServiceContext>(videos, (*videos->Catalog)[0], nullptr);
    AppNavigationStore::Instance().ActiveService = service;
    store = VideoStore::Instance();
    // The store opens during these frames, before the recorder listens, so actions sent while
    // opening do not enter the counts.
    Frames(3);
    recorder.Attach();
  }
  void TearDown() override {
    recorder.Detach();
    VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent = nullptr;
    AppNavigationStore::Instance().ActiveService = nullptr;
    ServerFixture::TearDown();
  }

  // Makes a separate cell for the shared clip at index 0 of its channel. A second call gives a new
  // cell over the same cache and database, as when the grid is filled again.
  VideoItemCellRenderer* NewCell() {
    engine::SceneObject* root = engine::SceneObject::Create("Cell");
    auto* cell = root->AddComponent<VideoItemCellRenderer>();
    cell->Button = engine::SceneObject::Create("Play")->AddComponent<engine::Button>();
    cell->DownloadButton = engine::SceneObject::Create("Download")->AddComponent<engine::Button>();
    cell->DownloadFilledStatus = engine::SceneObject::Create("Fill")->AddComponent<engine::Image>();
    cell->m_ProgressSlider = engine::SceneObject::Create("Progress")->AddComponent<engine::Image>();
    // The parts are linked before this frame, so the cell starts with them in place, and the data
    // comes only after it has started.
    Frames(1);
    cell->SetData(clip, channel, 0);
    return cell;
  }

  ActionRecorder recorder;
  std::shared_ptr<VTVideosCatalog> videos;
  VideoStore* store = nullptr;
  std::shared_ptr<CatalogContainer> channel;
  std::shared_ptr<CatalogVideo> clip;
  std::vector<std::string> tracked;
};

TEST_F(VideoCellTest, DownloadsTheFileFormOnceAndShowsItFull) {
  VideoItemCellRenderer* cell = NewCell();
  EXPECT_EQ(cell->DownloadFilledStatus->FillAmount(), 0.0f);
  cell->DownloadButton->onClick.Invoke();
  // The analytics event is the sign that the download has ended. The cache writes are waited for
  // as well, so that the second cell finds the file.
  ASSERT_TRUE(RunUntil([&] {
    CacheManager::WaitForPendingWrites();
    return !tracked.empty();
  }, 30));
  EXPECT_EQ(tracked, (std::vector<std::string>{"Video Download|Songs/Sun|Finished"}));
  EXPECT_EQ(cell->DownloadFilledStatus->FillAmount(), 1.0f);
  EXPECT_EQ(Server().RequestsTo("videos/a.mp4").size(), 1u);

  // A new cell for the cached clip starts full and its button does not download again.
  VideoItemCellRenderer* again = NewCell();
  EXPECT_EQ(again->DownloadFilledStatus->FillAmount(), 1.0f);
  again->DownloadButton->onClick.Invoke();
  // A second download would take time to show, so the engine runs on for a second before the
  // counts are compared.
  RunFor(1);
  EXPECT_EQ(Server().RequestsTo("videos/a.mp4").size(), 1u);
  EXPECT_EQ(tracked.size(), 1u);
}

// A press opens the clip only after a delay: nothing may be sent after 0.5 s, and exactly one
// action must be there after 1.2 s.
TEST_F(VideoCellTest, PlayOpensTheClipInItsChannelAndTheProgressShowsWhenTheGridReturns) {
  // Stored before the cell gets its data, because the bar is read right after SetData with no
  // frame between. The value is a share, so 0.25 fills a quarter of the bar.
  store->Database.GetProgress("31").SeekTime = 0.25f;
  VideoItemCellRenderer* cell = NewCell();
  EXPECT_FLOAT_EQ(cell->m_ProgressSlider->FillAmount(), 0.25f);
  cell->Button->onClick.Invoke();
  RunFor(0.5f);
  EXPECT_EQ(recorder.Count<OpenSelectedVideoAction>(), 0);
  RunFor(0.7f);
  ASSERT_EQ(recorder.Count<OpenSelectedVideoAction>(), 1);
  EXPECT_EQ(recorder.Of<OpenSelectedVideoAction>()[0]->Item, clip);
  // Opening also leaves the channel in the store, from which the player takes its list.
  EXPECT_EQ(store->SelectedChannel, channel);

  // The clip is watched to half while the grid is hidden; the cell shows it once the grid is back.
  cell->Object().SetActive(false);
  store->Database.GetProgress("31").SeekTime = 0.5f;
  auto close = std::make_shared<CloseVideoPlayerAction>();
  close->VideoId = "31";
  // Sent while the cell is inactive, so the new value must show through the cell's return and not
  // only through this action.
  VTDispatcher::Instance().Dispatch(close);
  cell->Object().SetActive(true);
  Frames(3);
  EXPECT_FLOAT_EQ(cell->m_ProgressSlider->FillAmount(), 0.5f);
}

TEST_F(VideoCellTest, TheGridShowsCategoriesThenAChannelWithItsClips) {
  // The templates hold just the parts the checks read. The clip template has neither buttons nor
  // images, so a clip cell must also accept its data without them.
  Eng().Templates().Register("Test/Category", [](engine::SceneObject& root) {
    auto* view = root.AddComponent<VideoCategory>();
    view->Text = root.AddComponent<engine::Text>();
    view->RawImage = engine::SceneObject::Create("Picture", &root.GetTransform())->AddComponent<engine::RawImage>();
    view->Button = engine::SceneObject::Create("Button", &root.GetTransform())->AddComponent<engine::Button>();
  });
  Eng().Templates().Register("Test/Channel", [](engine::SceneObject& root) {
    auto* cell = root.AddComponent<VideoChannelCellRenderer>();
    cell->Content = engine::SceneObject::Create("Content", &root.GetTransform());
  });
  Eng().Templates().Register("Test/Clip", [](engine::SceneObject& root) { root.AddComponent<VideoItemCellRenderer>(); });
  auto picture = std::make_shared<engine::Texture2D>(2, 2);
  // Pictures are matched by category name, and only Cat0 has one.
  store->VideoCategories.Categories = {{"Cat0", picture}};
  auto* ui = engine::SceneObject::Create("UI")->AddComponent<VideoUIRenderer>();
  ui->CategoryTemplate = "Test/Category";
  ui->ChannelTemplate = "Test/Channel";
  ui->VideoCellTemplate = "Test/Clip";
  ui->CategoriesParent = engine::SceneObject::Create("Categories");
  ui->ChannelContainer = engine::SceneObject::Create("Channels");
  ui->MainMenu = engine::SceneObject::Create("MainMenu");
  // Starts hidden so that the test can see it being shown.
  ui->MainMenu->SetActive(false);
  Frames(1);
  // The store opened in SetUp, before this screen existed, so the event is sent again by hand once
  // the screen has started.
  store->EmitChanges(std::make_shared<VideoStoreInitializedEvent>());
  ASSERT_EQ(ui->CategoriesParent->GetTransform().ChildCount(), 6u);
  // The tiles keep the catalog's order, so child 0 is category 0.
  auto* first = ui->CategoriesParent->GetTransform().GetChild(0)->Object().GetComponent<VideoCategory>();
  auto* second = ui->CategoriesParent->GetTransform().GetChild(1)->Object().GetComponent<VideoCategory>();
  EXPECT_EQ(first->Object().Name(), "Kategorie 0");
  EXPECT_EQ(first->Text->text, "Kategorie 0");
  EXPECT_EQ(first->RawImage->texture, picture);
  EXPECT_EQ(second->Text->text, "Kategorie 1");
  EXPECT_EQ(second->RawImage->texture, nullptr);
  EXPECT_FALSE(ui->MainMenu->ActiveSelf());
  // The tiles are there at once, but the menu appears only after a delay of up to 1.1 s.
  RunFor(1.1f);
  EXPECT_TRUE(ui->MainMenu->ActiveSelf());

  // The channels are built within the press itself, so they are checked without running a frame.
  first->Button->onClick.Invoke();
  ASSERT_EQ(ui->ChannelContainer->GetTransform().ChildCount(), 1u);
  auto* cell = ui->ChannelContainer->GetTransform().GetChild(0)->Object().GetComponent<VideoChannelCellRenderer>();
  EXPECT_EQ(cell->Item, channel);
  ASSERT_EQ(cell->Content->GetTransform().ChildCount(), 1u);
  EXPECT_EQ(cell->Content->GetTransform().GetChild(0)->Object().GetComponent<VideoItemCellRenderer>()->Item, clip);

  ui->BackToCategories();
  // The old channel cells have to be gone after one frame, not at the moment of the call.
  Frames(1);
  EXPECT_EQ(ui->ChannelContainer->GetTransform().ChildCount(), 0u);
}

}  // namespace vta::test

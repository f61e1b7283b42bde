// The main menu's branded shortcut over a started content manager and the surprise store's saved record:
// its picture comes through the host's resource download, and inside the play room it asks the room to walk
// to the content.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/manager/ContentTemplates.h"
#include "content/surprises/SurpriseData.h"
#include "content/surprises/SurpriseStore.h"
#include "engine/core/Scene.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "playroom/PlayRoomActions.h"
#include "shell/ShellTemplates.h"
#include "shell/VTMainMenu.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/content/ContentFixture.h"
#include "tests/shell/navigation/NavigationFixture.h"

namespace vta::test {
namespace {

class MainMenuBrandedTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterContentTemplates(Eng().Templates());
    VTDispatcher::Instance().RegisterStore(&recorder);
  }
  void TearDown() override {
    VTDispatcher::Instance().UnregisterStore(&recorder);
    ContentFixture::TearDown();
  }
  ActionRecorder recorder;
};

TEST_F(MainMenuBrandedTest, InThePlayRoomTheShortcutWalksTheRoomToItsContent) {
  SvSurpriseData answer;
  SvBrandedContent branded;
  branded.ContentID = 150;
  branded.PlayroomID = "branded_1";
  branded.ImageURL = Api("files/branded");
  engine::Texture2D picture(4, 2);
  const std::vector<uint8_t> png = picture.EncodeToPNG();
  Server().Route("GET", "files/branded", Credential::None,
                 [png](const LoggedRequest&) { return Reply{200, std::string(png.begin(), png.end()), {}}; });
  answer.BrandedContent = {branded};
  SurpriseData record;
  record.SetFilePath(SurpriseStore::FolderName, std::string(SurpriseStore::FileName) + "_Guest");
  record.Update(answer, "us");
  record.Save();
  const StaticContentInfo gnombles = Descriptor(150, ContentType::Gnombles, ContentBootType::Static, "");
  Eng().Scenes().Register(gnombles.m_EntrySceneName, [](engine::Scene&) {});
  Start({gnombles});
  ASSERT_NE(SurpriseStore::Instance(), nullptr);
  Frames(2);  // the store reads its record when it starts
  ASSERT_EQ(SurpriseStore::Instance()->BrandedContents().size(), 1u);

  VTMainMenu* menu = VTMainMenu::Instance();
  menu->Show();
  // The shortcut shows once its picture came through the host's resource download.
  ASSERT_TRUE(RunUntil([&] { return menu->m_BrandedContentContainer->ActiveSelf(); }, 30));
  AppNavigationStore::Instance().ActiveContent = manager->PlayRoomContentInfo;
  menu->m_BrandedButton->Press();
  auto walks = recorder.Of<PlayRoomOpenContent>();
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ(walks[0]->ContentID, 150);
  EXPECT_TRUE(recorder.Of<VTUpdateAndOpenContent>().empty());
}

}  // namespace
}  // namespace vta::test

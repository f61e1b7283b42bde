// The authored questions' pictures as the quiz ships them: every question of every language names its
// picture by the shipped files' address, the picture is there and decodes, and through the app's resource
// cache it arrives without a network; a picture that is not there leaves the frame to its fallback.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/cache/CacheManager.h"
#include "content/manager/ContentManager.h"
#include "content/manager/ContentTemplates.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetAssets.h"
#include "geoquiz/PlanetFlagLoader.h"
#include "tests/support/EngineFixture.h"

namespace vta::Planet {
namespace {

class ShippedPicturesTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterContentTemplates(Eng().Templates());
    VTExternal::VTExternalInterface::Instance().DownloadResource = &ContentManager::DownloadResource;
  }
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().DownloadResource = nullptr;
    EngineFixture::TearDown();
  }
  // Runs frames until the picture of `url` is cached (at most two seconds of frames).
  std::shared_ptr<engine::Sprite> Arrived(const std::string& url) {
    for (int i = 0; i < 60 && !PlanetFlagLoader::GetImageSprite(url); ++i) {
      CacheManager::WaitForPendingWrites();
      TickFrames(1);
    }
    return PlanetFlagLoader::GetImageSprite(url);
  }
};

TEST_F(ShippedPicturesTest, EveryAuthoredQuestionOfEveryLanguageNamesAShippedPicture) {
  const PlanetAssets assets = PlanetAssets::Load();
  ASSERT_FALSE(assets.LanguageDbs.empty());
  const std::string shipped = "file://" + engine::Application::StreamingAssetsPath() + "/";
  for (const LanguageDatabase& language : assets.LanguageDbs) {
    SCOPED_TRACE(language.LanguageCode);
    ASSERT_TRUE(language.QuizDb);
    ASSERT_FALSE(language.QuizDb->Regions.empty());
    for (const Region& region : language.QuizDb->Regions) {
      for (const Question& question : region.Questions) {
        SCOPED_TRACE(question.Id);
        ASSERT_EQ(question.Image.rfind(shipped, 0), 0u) << question.Image;
        const auto bytes = engine::Files::ReadBytes(question.Image.substr(std::string("file://").size()));
        ASSERT_TRUE(bytes && !bytes->empty()) << question.Image << " is not shipped";
        engine::Texture2D picture(1, 1);
        ASSERT_TRUE(picture.LoadImage(*bytes)) << question.Image << " does not decode";
        EXPECT_GE(picture.Width(), 120);
        EXPECT_GE(picture.Height(), 80);
      }
    }
  }
}

TEST_F(ShippedPicturesTest, APictureArrivesThroughTheCacheOfflineAndAMissingOneStaysAway) {
  const PlanetAssets assets = PlanetAssets::Load();
  ASSERT_TRUE(assets.DefaultQuizDb && !assets.DefaultQuizDb->Regions.empty() &&
              !assets.DefaultQuizDb->Regions[0].Questions.empty());
  const std::string url = assets.DefaultQuizDb->Regions[0].Questions[0].Image;
  PlanetFlagLoader::LoadRemoteImage(url);
  const std::shared_ptr<engine::Sprite> sprite = Arrived(url);
  ASSERT_TRUE(sprite) << url;
  engine::Texture2D file(1, 1);
  ASSERT_TRUE(file.LoadImage(*engine::Files::ReadBytes(url.substr(std::string("file://").size()))));
  EXPECT_EQ(sprite->GetRect().width, file.Width());
  EXPECT_EQ(sprite->GetRect().height, file.Height());

  const std::string gone = "file://" + DataDir() + "/Planet/gone.png";
  PlanetFlagLoader::LoadRemoteImage(gone);
  EXPECT_FALSE(Arrived(gone));
}

}  // namespace
}  // namespace vta::Planet

#pragma once
// A story scene's loading pieces over the local HTTP server: bundles served under "bundles/<name>", the
// bundle manager and resource fetcher, the story player's logger, and a play context whose host records
// every failed resource.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "storyplayer/loading/StoryPlayerAssetBundleManager.h"
#include "storyplayer/loading/StoryPlayerResourceFetcher.h"
#include "storyplayer/loading/StoryResourceLoading.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "tests/support/server/BundleFiles.h"
#include "tests/support/server/ServerFixture.h"

namespace vta::test {

class StoryLoadingFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    auto context = std::make_shared<StoryPlayContext>();
    context->EventHandler->OnResourceFailedToLoad = [this](const std::string& address, const std::string& reason) {
      failures.push_back(address + " | " + reason);
    };
    StoryPlayContext::SetCurrent(context);
    engine::SceneObject::Create("Logger")->AddComponent<StoryPlayerLogger>();
    MakeScene();
  }
  void TearDown() override {
    StoryPlayContext::SetCurrent(nullptr);
    ServerFixture::TearDown();
  }

  // A fresh manager and fetcher (a later play of the story scene).
  void MakeScene(int version = 1) {
    manager = engine::SceneObject::Create("Bundles")->AddComponent<StoryPlayerAssetBundleManager>();
    fetcher = engine::SceneObject::Create("Fetcher")->AddComponent<StoryPlayerResourceFetcher>();
    fetcher->StoryPlayerAssetBundleManager = manager;
    fetcher->GlobalResourceVersion = version;
  }

  // Serves a zip bundle with one picture asset "Background" of that width.
  void ServePicture(const std::string& name, int width) {
    Serve(name, ZipBytes({{"manifest.json", R"({"name": ")" + name +
                                                R"(", "assets": [{"name": "Background", "type": "sprite", "file": "bg.png"}]})"},
                          {"bg.png", PngBytes(width, 8)}}));
  }
  void Serve(const std::string& name, std::string bytes) {
    Server().Route("GET", "bundles/" + name, Credential::None,
                   [bytes](const LoggedRequest&) { return Reply{200, bytes, {}}; });
  }
  std::string Url(const std::string& bundle) { return Server().BaseUrl() + AppServerDouble::ApiRoot + "bundles/" + bundle; }
  size_t Downloads(const std::string& bundle) { return Server().RequestsTo("bundles/" + bundle).size(); }
  // The bundle's uses; -1 when it has no entry.
  int Uses(const std::string& bundle) {
    auto found = manager->AssetBundleRefMap.find(Url(bundle));
    return found == manager->AssetBundleRefMap.end() ? -1 : found->second.InternalAssetRefCount;
  }
  StoryImageResource Image(const std::string& bundle, const std::string& asset) {
    StoryImageResource image;
    image.URL = Url(bundle);
    image.AssetName = asset;
    return image;
  }
  bool RunUntilFinished(const std::vector<std::shared_ptr<StoryResourceLoadOperation>>& operations) {
    return RunUntil(
        [&] {
          for (auto& operation : operations)
            if (!operation->Finished()) return false;
          return true;
        },
        30.0f);
  }

  StoryPlayerAssetBundleManager* manager = nullptr;
  StoryPlayerResourceFetcher* fetcher = nullptr;
  std::vector<std::string> failures;
};

}  // namespace vta::test

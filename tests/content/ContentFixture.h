#pragma once
// A content manager started against the local app-server double, with its shipped folder in a temporary
// resources root and the server's version table set by the test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appbase/PlatformUtility.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/ContentPersistedData.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "tests/services/ServiceClientFixture.h"

namespace vta::test {

class ContentFixture : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    m_oldRoot = engine::Resources::Root();
    // Beside the data folder (which is gone by TearDown, so the path is normalised now).
    m_root = std::filesystem::path(engine::Application::PersistentDataPath() + "/../shipped-" + std::to_string(::getpid()))
                 .lexically_normal()
                 .string();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);  // a folder left by an earlier process of the same id
    engine::Resources::SetRoot(m_root);
    engine::Files::CreateDirectories(Shipped());
    engine::Settings::Set("device.systemMemory", "2048");
    Server().Route("GET", "v3/catalog/content/manager", Credential::None, [this](const LoggedRequest& r) {
      queries.push_back(r.query);
      return versionReply;
    });
  }
  void TearDown() override {
    engine::Resources::SetRoot(m_oldRoot);
    ServiceClientFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

  std::string Shipped() const {
    return m_root + "/StreamingAssets/Asset_Bundles/" + PlatformUtility::GetPlatformName() + "/";
  }
  static std::string Downloads() {
    return engine::Application::PersistentDataPath() + "/Asset_Bundles/" + PlatformUtility::GetPlatformName() + "/";
  }
  static void Touch(const std::string& path, const std::string& text = "bundle") {
    engine::Files::CreateDirectories(engine::Files::Directory(path));
    engine::Files::WriteText(path, text);
  }

  static StaticContentInfo Descriptor(int id, ContentType type, ContentBootType boot, const std::string& bundle,
                                      int assetVersion = 1, int codeVersion = 1) {
    StaticContentInfo d;
    d.m_ContentID = id;
    d.m_ContentType = type;
    d.m_ContentBootType = boot;
    d.m_BundleName = bundle;
    d.m_EntrySceneName = std::string(ContentTypeName(type)) + "Scene";
    d.m_AssetVersion = assetVersion;
    d.m_CodeVersion = codeVersion;
    d.m_AlwaysAvailable = false;
    return d;
  }
  // Saves "ContentData" with these installed asset versions, as a previous run left it.
  static void SaveInstalled(const std::vector<std::pair<int, int>>& versions) {
    auto data = ContentPersistedData::Load(ContentManager::FolderName, ContentManager::FileName);
    for (auto [id, version] : versions) {
      auto record = std::make_shared<ContentInfo>();
      record->SetAssetVersion(version);
      data.m_InstalledContent.Add({id, record});
    }
    data.Save();
  }
  static std::string Table(const std::string& contentList, const std::string& inCountry = "[]", int focused = 0) {
    return "{\"_ContentList\":" + contentList + ",\"_FocusedContent\":" + std::to_string(focused) +
           ",\"_ContentInCountry\":" + inCountry + "}";
  }

  ContentManager& Start(std::vector<StaticContentInfo> database) {
    manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
    manager->m_PlayRoomInfo = Descriptor(0, ContentType::PlayRoom, ContentBootType::Static, "");
    manager->m_ContentDB.m_Database = std::move(database);
    manager->StartManager();
    return *manager;
  }
  // Starts and lets the version-table fetch end.
  ContentManager& StartAndFetch(std::vector<StaticContentInfo> database) {
    // Counted before the start: the manager sends at once, and the server may answer before Start returns.
    const size_t before = queries.size();
    Start(std::move(database));
    EXPECT_TRUE(RunUntil([&] { return queries.size() > before && manager->RemoteContentUpdated(); }, 30) ||
                versionReply.status != 200);
    RunFor(0.5f);
    return *manager;
  }

  Reply versionReply{200, "{}", {}};
  std::vector<std::string> queries;
  ContentManager* manager = nullptr;

 private:
  std::string m_oldRoot;
  std::string m_root;
};

}  // namespace vta::test

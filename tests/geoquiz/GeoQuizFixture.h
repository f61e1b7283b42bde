/*
 * Installs host operations that answer from the fixture's context or write to its vectors, then
 * runs the quiz scene against them. SetUp only prepares the host; a test calls OpenQuiz when its
 * context and any progress file are ready. OpenQuiz ticks frames until the store is initialised
 * and attaches the log on the way, after which tests dispatch actions and compare the records.
 * TearDown detaches the log while the store still exists, and only then lets the base fixture
 * finish.
 */
#pragma once
// The quiz on a scripted host: a context the test sets, and records of stars, analytics and closing. The
// quiz scene is the shipped one.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/PlanetScene.h"
#include "geoquiz/PlanetStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ActionRecorder.h"

namespace vta::test {

class GeoQuizFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Planet::RegisterGeoQuizScenes(Eng().Scenes());
    context.ChildID = 5;
    context.LanguageCode = "en";
    context.CountryCode = "GB";
    // The trailing slash matters: ChildFolder appends the child's number directly.
    context.ContentSavePath = engine::Application::PersistentDataPath() + "/ContentManager/Planet/";
    engine::Files::CreateDirectories(context.ContentSavePath);
    auto& host = VTExternal::VTExternalInterface::Instance();
    // Reads context at each call, so a test may change it after SetUp.
    host.GetAppContext = [this] { return context; };
    host.AddStars = [this](int amount, const std::string& reason) { stars.emplace_back(amount, reason); };
    host.TrackAnalyticsEvent = [this](const std::string& category, const std::string& action, const std::string& label,
                                      std::optional<int> value) {
      // The value is appended only when present: "a/b/c" without one, "a/b/c/3" with 3.
      analytics.push_back(category + "/" + action + "/" + label + (value ? "/" + std::to_string(*value) : ""));
    };
    host.CloseExternalApp = [this](const std::string& data) { closed.push_back(data); };
    host.GetLocalizedString = [](const std::string& key, const std::string& language) { return key + ":" + language; };
  }

  void TearDown() override {
    // A test may already have ended the store, hence the check for a living instance.
    if (store && Planet::PlanetStore::InstanceExists()) store->UnregisterObserver(&log);
    store = nullptr;
    log.events.clear();
    stars.clear();
    analytics.clear();
    closed.clear();
    EngineFixture::TearDown();
  }

  // Uses the store's own normalisation of the child ID to arrive at the store's folder.
  std::string ChildFolder() const { return context.ContentSavePath + std::to_string(Planet::PlanetStore::NormalizeChildID(context.ChildID)); }
  std::string ProgressFile() const { return ChildFolder() + "/db.json"; }

  // Loads the quiz scene and runs until the store has sent PlanetInitialize.
  void OpenQuiz() {
    Eng().SceneLoader().LoadScene(Planet::PlanetSceneName, engine::LoadSceneMode::Additive);
    // The log listens from the store's creation on, before its start task sends anything.
    for (int i = 0; i < 30 && !(store && store->Initialized()); ++i) {
      if (!store && Planet::PlanetStore::InstanceExists()) {
        store = Planet::PlanetStore::Instance();
        store->RegisterObserver(&log);
      }
      if (!store || !store->Initialized()) TickFrames(1);
    }
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Initialized());
  }

  template <class A, class... Args>
  void Dispatch(Args&&... args) {
    // The action type is named by the caller; the arguments go to its constructor.
    Planet::PlanetDispatcher::Instance().Dispatch(std::make_shared<A>(std::forward<Args>(args)...));
  }

  int CountAnalytics(const std::string& entry) const {
    int n = 0;
    for (const auto& a : analytics) n += a == entry ? 1 : 0;
    return n;
  }

  VTExternal::VTAppContextData context;
  std::vector<std::pair<int, std::string>> stars;
  std::vector<std::string> analytics;
  std::vector<std::string> closed;
  // Not owned; null until OpenQuiz finds the instance.
  Planet::PlanetStore* store = nullptr;
  ActionRecorder log;
};

}  // namespace vta::test

// The app dispatcher with the action vocabulary: store order by VTStoreType, nested dispatch from inside a
// store, and "both" actions travelling on as refresh events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

// One entry of the shared log. The defaulted equality lets whole logs be compared as vectors,
// which checks order and completeness together.
struct Delivery {
  int store;
  std::string action;
  bool operator==(const Delivery&) const = default;
};

// Lets GoogleTest print an entry as "id:action" in a failed comparison instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& os, const Delivery& d) { return os << d.store << ":" << d.action; }

// Recognises the action by its dynamic type. VTOpenContentScene is not in the list and is logged
// as "other".
std::string NameOf(const Flux::ActionPtr& action) {
  if (Flux::Is<VTOpenQRContent>(action)) return "VTOpenQRContent";
  if (Flux::Is<VTUserDoLogin>(action)) return "VTUserDoLogin";
  if (Flux::Is<VTUserDoLogout>(action)) return "VTUserDoLogout";
  if (Flux::Is<VTUserChanged>(action)) return "VTUserChanged";
  if (Flux::Is<VTMainMenuClosed>(action)) return "VTMainMenuClosed";
  if (Flux::Is<VTOpenContent>(action)) return "VTOpenContent";
  return "other";
}

// A store under a VTStoreType id that writes every delivery to a shared log and may react to an action.
class LoggingStore : public Flux::IFluxStore {
 public:
  // The log is held by reference and has to outlive the store.
  LoggingStore(VTStoreType id, std::vector<Delivery>& log) : m_id(static_cast<int>(id)), m_log(log) {}
  int FluxStoreID() const override { return m_id; }
  // The entry is written before the reaction runs, so whatever a nested dispatch logs comes after
  // the delivery that caused it.
  void OnDispatch(Flux::ActionPtr action) override {
    m_log.push_back({m_id, NameOf(action)});
    if (onDispatch) onDispatch(action);
  }
  // Observers are appended without a duplicate check and get no refresh on registering.
  // UnregisterObserver does nothing here, so an observer must stay alive until the last Emit.
  void RegisterObserver(Flux::IFluxStoreObserver* observer) override { m_observers.push_back(observer); }
  void UnregisterObserver(Flux::IFluxStoreObserver*) override {}
  // Passes the same shared pointer to the observers in registration order, without copying the
  // event.
  void Emit(const Flux::EventPtr& event) {
    for (auto* o : m_observers) o->Refresh(event);
  }

  std::function<void(const Flux::ActionPtr&)> onDispatch;

 private:
  int m_id;
  std::vector<Delivery>& m_log;
  std::vector<Flux::IFluxStoreObserver*> m_observers;
};

class VTDispatcherTest : public test::EngineFixture {
 protected:
  // The dispatcher is given a raw pointer. Holding the stores through unique_ptr keeps their
  // addresses, and the returned references, valid when the vector grows.
  LoggingStore& AddStore(VTStoreType id) {
    m_stores.push_back(std::make_unique<LoggingStore>(id, log));
    VTDispatcher::Instance().RegisterStore(m_stores.back().get());
    return *m_stores.back();
  }
  // The stores leave the dispatcher while they still exist and before the base fixture is torn
  // down. A store that a test has already unregistered passes through here a second time.
  void TearDown() override {
    for (auto& s : m_stores) VTDispatcher::Instance().UnregisterStore(s.get());
    test::EngineFixture::TearDown();
  }

  // Declared before m_stores and therefore destroyed after it, since the stores refer to this log.
  std::vector<Delivery> log;

 private:
  std::vector<std::unique_ptr<LoggingStore>> m_stores;
};

constexpr int kNav = static_cast<int>(VTStoreType::AppNavigation);
constexpr int kPlayRoom = static_cast<int>(VTStoreType::PlayRoomStore);
constexpr int kUser = static_cast<int>(VTStoreType::UserStore);
constexpr int kSurprise = static_cast<int>(VTStoreType::SurpriseStore);
constexpr int kAnalytics = static_cast<int>(VTStoreType::AnalyticsStore);

TEST_F(VTDispatcherTest, StoreIdsAreTheDispatchOrderWhateverTheRegistrationOrder) {
  // Scene-bound stores register late; the order is still that of the ids.
  AddStore(VTStoreType::AnalyticsStore);
  AddStore(VTStoreType::AppNavigation);
  AddStore(VTStoreType::PlayRoomStore);

  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenQRContent>("abc"));

  EXPECT_EQ(log, (std::vector<Delivery>{
                     {kNav, "VTOpenQRContent"}, {kPlayRoom, "VTOpenQRContent"}, {kAnalytics, "VTOpenQRContent"}}));
}

TEST_F(VTDispatcherTest, AStoreThatLeftWithItsSceneMissesTheAction) {
  AddStore(VTStoreType::AppNavigation);
  LoggingStore& playRoom = AddStore(VTStoreType::PlayRoomStore);
  AddStore(VTStoreType::AnalyticsStore);
  // The object stays alive in m_stores; its absence from the log is due to the registry alone.
  VTDispatcher::Instance().UnregisterStore(&playRoom);

  VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuClosed>());

  EXPECT_EQ(log, (std::vector<Delivery>{{kNav, "VTMainMenuClosed"}, {kAnalytics, "VTMainMenuClosed"}}));
}

// The user store announces the new user from inside its handling of a login or logout: every store sees
// VTUserChanged before the stores after the user store see the login itself.
class NestedUserChangedTest : public VTDispatcherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NestedUserChangedTest, InnerActionReachesLaterStoresBeforeTheOuterOne) {
  const bool login = GetParam();
  const std::string outer = login ? "VTUserDoLogin" : "VTUserDoLogout";
  AddStore(VTStoreType::AppNavigation);
  LoggingStore& user = AddStore(VTStoreType::UserStore);
  LoggingStore& surprise = AddStore(VTStoreType::SurpriseStore);
  AddStore(VTStoreType::AnalyticsStore);

  user.onDispatch = [](const Flux::ActionPtr& action) {
    // The inner VTUserChanged comes back to this same store. Without the type check it would
    // trigger another dispatch each time and the recursion would not end.
    if (Flux::Is<VTUserDoLogin>(action) || Flux::Is<VTUserDoLogout>(action))
      VTDispatcher::Instance().Dispatch(std::make_shared<VTUserChanged>());
  };
  std::vector<std::string> surpriseHandled;
  // The lambda refers to the local vector, which works because nothing is dispatched after the
  // test body has ended.
  surprise.onDispatch = [&](const Flux::ActionPtr& action) {
    if (Flux::Is<VTUserChanged>(action)) surpriseHandled.push_back("reload surprises");
    if (Flux::Is<VTUserDoLogin>(action)) surpriseHandled.push_back("saw login");
  };

  Flux::ActionPtr action;
  if (login)
    action = std::make_shared<VTUserDoLogin>(nullptr, "hash");
  else
    action = std::make_shared<VTUserDoLogout>();
  VTDispatcher::Instance().Dispatch(action);

  // The outer action reaches navigation and user store, the inner one then visits all four stores,
  // and only afterwards does the outer one go on to the surprise and analytics stores: 2 + 4 + 2
  // entries.
  EXPECT_EQ(log, (std::vector<Delivery>{{kNav, outer},
                                        {kUser, outer},
                                        {kNav, "VTUserChanged"},
                                        {kUser, "VTUserChanged"},
                                        {kSurprise, "VTUserChanged"},
                                        {kAnalytics, "VTUserChanged"},
                                        {kSurprise, outer},
                                        {kAnalytics, outer}}));
  // A logout leaves just "reload surprises", as the reaction does not record that action; the
  // order for it is covered by the log above.
  if (login) {
    EXPECT_EQ(surpriseHandled, (std::vector<std::string>{"reload surprises", "saw login"}));
  }
}

// Bool() yields false and then true; the lambda turns them into the readable test name endings
// "Logout" and "Login".
INSTANTIATE_TEST_SUITE_P(LoginAndLogout, NestedUserChangedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Login" : "Logout"; });

class RecordingObserver : public Flux::IFluxStoreObserver {
 public:
  // Keeps the pointer itself, so that a test can compare the identity of the event and not just
  // its contents.
  void Refresh(Flux::EventPtr refreshEvent) override { events.push_back(std::move(refreshEvent)); }
  std::vector<Flux::EventPtr> events;
};

TEST_F(VTDispatcherTest, BothKindActionsReachObserversAsTheSameObject) {
  LoggingStore& nav = AddStore(VTStoreType::AppNavigation);
  RecordingObserver navigator;
  nav.RegisterObserver(&navigator);
  // As a navigation store does: the action itself becomes the refresh event.
  nav.onDispatch = [&](const Flux::ActionPtr& action) {
    // The cast result shares ownership with the dispatched action, and converting it to an event
    // pointer still refers to the same object.
    if (auto open = Flux::As<VTOpenContent>(action)) nav.Emit(open);
    if (auto scene = Flux::As<VTOpenContentScene>(action)) nav.Emit(scene);
  };

  auto open = std::make_shared<VTOpenContent>(nullptr, "StoryScene");
  auto scene = std::make_shared<VTOpenContentScene>("Page2", nullptr, true);
  VTDispatcher::Instance().Dispatch(open);
  VTDispatcher::Instance().Dispatch(scene);

  // Fatal on a mismatch, because the lines below index both events.
  ASSERT_EQ(navigator.events.size(), 2u);
  auto seenOpen = Flux::As<VTOpenContent>(navigator.events[0]);
  ASSERT_NE(seenOpen, nullptr);
  // Equal addresses prove that no copy was made between Dispatch and Refresh.
  EXPECT_EQ(seenOpen.get(), open.get());
  EXPECT_EQ(seenOpen->SceneName, "StoryScene");
  EXPECT_FALSE(seenOpen->HideTransisitionAnimation);
  EXPECT_FALSE(seenOpen->OnFinish);
  auto seenScene = Flux::As<VTOpenContentScene>(navigator.events[1]);
  ASSERT_NE(seenScene, nullptr);
  EXPECT_TRUE(seenScene->HideTransisitionAnimation);
  // The two content actions are separate types: a scene action must not be taken for a
  // VTOpenContent, or an observer testing for both would act twice.
  EXPECT_FALSE(Flux::Is<VTOpenContent>(navigator.events[1]));
}

TEST(VTActionKinds, ActionsEventsAndBothAreToldApartByType) {
  // Only actions can be dispatched; only events reach observers.
  auto qr = std::make_shared<VTOpenQRContent>("x");
  auto stars = std::make_shared<VTStarsUpdated>();
  auto changed = std::make_shared<VTUserChanged>();
  // dynamic_cast can cross from the concrete type to either interface and gives null where the
  // object does not implement it. The three objects stand for action alone, event alone and both.
  EXPECT_NE(dynamic_cast<Flux::IFluxAction*>(qr.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Flux::IFluxEvent*>(qr.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Flux::IFluxAction*>(stars.get()), nullptr);
  EXPECT_NE(dynamic_cast<Flux::IFluxEvent*>(stars.get()), nullptr);
  EXPECT_NE(dynamic_cast<Flux::IFluxAction*>(changed.get()), nullptr);
  EXPECT_NE(dynamic_cast<Flux::IFluxEvent*>(changed.get()), nullptr);
  // A both-kind action seen as an event is still recognised as its own type, and as no other.
  Flux::EventPtr asEvent = changed;
  EXPECT_TRUE(Flux::Is<VTUserChanged>(asEvent));
  EXPECT_FALSE(Flux::Is<VTOpenPlayRoom>(asEvent));
}

TEST_F(VTDispatcherTest, ARDispatcherIsTheAppDispatcherAndNoSecondOneCanBeMade) {
  // Calling Instance() first means that a dispatcher already exists when `second` is constructed
  // below.
  EXPECT_EQ(&ARDispatcher::Instance(), &VTDispatcher::Instance());
  try {
    VTDispatcher second;
    FAIL() << "a second dispatcher was made";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("An instance of VTDispatcher already exists"), std::string::npos);
  }
}

TEST(AnalyticsRecords, SettersChainOnTheSameRecord) {
  AnalyticsTrackEvent event;
  // Each setter returns the record itself, so the chain fills `event` and not a temporary copy.
  event.SetEventCategory("PlayRoom").SetEventAction("Clicked Item").SetEventLabel("TV").SetCustomDimension(9, "false");
  EXPECT_EQ(event.Category, "PlayRoom");
  EXPECT_EQ(event.Action, "Clicked Item");
  EXPECT_EQ(event.GetEventLabel(), "TV");
  EXPECT_FALSE(event.Value.has_value());
  EXPECT_EQ(event.CustomDimensions.at(9), "false");
  // Dimension 9 was set to "false" above. Setting it again replaces the entry, so the map still
  // has size 1.
  event.SetEventValue(3).SetCustomDimension(9, "true");
  EXPECT_EQ(event.Value, 3);
  EXPECT_EQ(event.CustomDimensions.size(), 1u);
  EXPECT_EQ(event.CustomDimensions.at(9), "true");

  TrackAnalyticsScreenAction screen("Login");
  EXPECT_FALSE(screen.Dimensions.has_value());
}

}  // namespace
}  // namespace vta

#include "shell/navigation/AppNavigationStore.h"

#include <utility>

#include <algorithm>
#include <cctype>

#include "appbase/model/OpenNow.h"
#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/util/TextCase.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"

namespace vta {

namespace {

using engine::TextCase::EqualsIgnoreCase;

// The content manager is placed in the first scene; without one (a scene run alone) there is nothing to
// open, and nothing is built in its place.
ContentManager* Manager() { return ContentManager::HasInstance() ? ContentManager::Instance() : nullptr; }

std::shared_ptr<ContentInfo> PlayRoomContent() {
  ContentManager* manager = Manager();
  return manager ? manager->PlayRoomContentInfo : nullptr;
}

bool InBootstrapScene() {
  if (!engine::Engine::Exists()) return false;
  engine::Scene* active = engine::Engine::Current().SceneLoader().GetActiveScene();
  return active && EqualsIgnoreCase(active->Name(), VTConstants::BootstrapSceneName);
}

}  // namespace

void AppNavigationStore::Initialize() {
  SetOpenNowSource([] {
    AppNavigationStore& store = Instance();
    return OpenNow{store.ActiveContent, store.ActiveService};
  });
}

std::any AppNavigationStore::TransitionPayload() const {
  return ActiveContent ? ActiveContent->Payload : std::any{};
}

AppNavigationStore::BreadcrumbStack& AppNavigationStore::EnsureBreadcrumb() {
  if (!Breadcrumb) Breadcrumb = std::make_unique<BreadcrumbStack>();
  return *Breadcrumb;
}

void AppNavigationStore::OnDispatch(Flux::ActionPtr action) {
  if (Flux::Is<VTFinishedOpeningScene>(action)) {
    IsTransitioning = false;
    // A module whose first scene asked for its next one while the move into it still ran gets it now,
    // rather than never (its start-up would wait for good). Other moves asked for meanwhile are dropped.
    if (std::shared_ptr<VTOpenContentScene> pending = std::exchange(m_PendingScene, nullptr)) OnDispatch(pending);
    return;
  }
  if (IsTransitioning) {
    // Only the content being opened may queue its next scene: a module still running under the curtain
    // while the child leaves it must not pull the move back into its own scene.
    if (auto scene = Flux::As<VTOpenContentScene>(action); scene && scene->From && scene->From == ActiveContent)
      m_PendingScene = scene;
    return;
  }

  if (auto open = Flux::As<VTOpenContent>(action)) {
    if (!open->Content) return;
    IsTransitioning = true;
    if (!ActiveContent) ActiveContent = PlayRoomContent();
    if (open->Content != ActiveContent) {
      // Without a play-room record there is nothing to come back to yet.
      if (ActiveContent) EnsureBreadcrumb().push(ActiveContent);
      ActiveContent = open->Content;
    }
    ActiveService = nullptr;
    EmitChanges(open);
  } else if (auto scene = Flux::As<VTOpenContentScene>(action)) {
    ActiveService = nullptr;
    IsTransitioning = true;
    EmitChanges(scene);
  } else if (auto playRoom = Flux::As<VTOpenPlayRoom>(action)) {
    IsTransitioning = true;
    ActiveContent = PlayRoomContent();
    ActiveService = nullptr;
    EmitChanges(playRoom);
  } else if (auto service = Flux::As<VTOpenAppService>(action)) {
    // A request without a service would leave the transition open for good: the navigator has nothing to
    // open and never reports an end.
    if (!service->Service) return;
    IsTransitioning = true;
    ActiveService = service->Service;
    EmitChanges(service);
  } else if (auto close = Flux::As<VTCloseAppService>(action)) {
    if (!ActiveService) return;
    IsTransitioning = true;
    if (ActiveContent) {
      ActiveService = nullptr;
      EmitChanges(close);
    } else {
      GoToPlayRoom();
    }
  } else if (Flux::Is<VTOpenPreviousContent>(action)) {
    IsTransitioning = true;
    if (Breadcrumb && !Breadcrumb->empty()) {
      std::shared_ptr<ContentInfo> previous = Breadcrumb->top();
      Breadcrumb->pop();
      ActiveContent = previous;
      previous->Payload.reset();
      EmitChanges(std::make_shared<VTOpenContent>(previous, previous->EntrySceneName));
    } else {
      GoToPlayRoom();
    }
  } else if (auto qr = Flux::As<VTOpenQRContent>(action)) {
    const bool surpriseland = ActiveContent && ActiveContent->ContentType == ContentType::Surpriseland;
    const bool camera = ActiveService && ActiveService->ServiceType == AppServiceType::CamService;
    if (InBootstrapScene() || surpriseland || camera) OpenQRContent(qr->QRCode);
  } else if (auto update = Flux::As<VTUpdateAndOpenContent>(action)) {
    OpenContent(update->ContentType, {});
  }
}

void AppNavigationStore::GoToPlayRoom() {
  ActiveContent = PlayRoomContent();
  if (ActiveContent) ActiveContent->Payload.reset();
  ActiveService = nullptr;
  EmitChanges(std::make_shared<VTOpenPlayRoom>());
}

void AppNavigationStore::OpenQRContent(const std::string& code) {
  ContentManager* manager = Manager();
  if (!manager) return;
  if (std::shared_ptr<ContentInfo> content = manager->GetContentForQR(code)) OpenContent(content->ContentType, code);
}

void AppNavigationStore::OpenContent(ContentType contentType, const std::string& code) {
  ContentManager* manager = Manager();
  if (!manager) return;
  std::shared_ptr<ContentInfo> content = manager->GetContentInfo(contentType);
  const ContentState state = manager->GetState(contentType);
  if (!content) return;
  if (!content->AvailableForActiveCountry && !content->AlwaysAvailable) return;
  if (state == ContentState::Unkown || state == ContentState::Unavailable) return;

  EnsureBreadcrumb() = BreadcrumbStack{};
  ActiveService = nullptr;
  if (state == ContentState::Ready) {
    if (std::shared_ptr<ContentInfo> playRoom = PlayRoomContent()) Breadcrumb->push(playRoom);
    ContentManager::OpenContent(contentType, {}, {}, code, {});
  } else {
    // An outdated or missing local copy: the play room opens with the wanted content, so it can update it.
    ContentManager::OpenContent(ContentType::PlayRoom, {}, {}, {}, std::any(content));
  }
}

}  // namespace vta

#pragma once
// The navigation state: the content now shown, the app service open over it, the contents to go back to
// and whether a scene change is under way. It changes only in reaction to navigation actions on
// VTDispatcher and then emits an event, which the navigator (AppNavigator) carries out. The store also opens
// contents itself: for QR codes and for the main menu's branded-content button.
//
// Store id 0, so it sees every action before the other app stores. A plain-object store created on first
// use and kept for the whole process.

#include <any>
#include <memory>
#include <stack>
#include <string>

#include "framework/App/ContentType.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/Flux/FluxBaseStore.h"

namespace vta {

class ContentInfo;
class AppServiceInfo;

class AppNavigationStore : public Flux::FluxBaseStore<AppNavigationStore> {
 public:
  using BreadcrumbStack = std::stack<std::shared_ptr<ContentInfo>>;

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::AppNavigation); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override;
  // Names this store as what tells the layers below what is open (WhatIsOpen).
  void Initialize() override;

  // The content now shown; null until the first navigation.
  std::shared_ptr<ContentInfo> ActiveContent;
  // The app service now open, or null.
  std::shared_ptr<AppServiceInfo> ActiveService;
  // Contents to return to, most recent on top; null until first used.
  std::unique_ptr<BreadcrumbStack> Breadcrumb;
  // A navigation action was accepted and its scene change has not yet reported its end.
  bool IsTransitioning = false;

  // The Payload of ActiveContent; empty when there is no active content.
  std::any TransitionPayload() const;

 private:
  friend class Flux::FluxBaseStore<AppNavigationStore>;
  AppNavigationStore() = default;

  // The play room becomes the active content with its payload cleared, and VTOpenPlayRoom is emitted.
  void GoToPlayRoom();
  void OpenQRContent(const std::string& code);
  void OpenContent(ContentType contentType, const std::string& code);
  BreadcrumbStack& EnsureBreadcrumb();

  // The active content's scene asked for while a move ran; carried out when it has ended.
  std::shared_ptr<VTOpenContentScene> m_PendingScene;
};

}  // namespace vta

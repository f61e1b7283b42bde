#pragma once
// SurpriseLand's actions and events, all on VTDispatcher. Actions go to the SurpriseLand store [7]; events
// are what the store emits to its observers (island renderer, canvas, billboards, tooltips). Classes that
// are both are passed on by the store as they came.
// (SLTrackIsland, which goes to the analytics store, has its own header.)

#include <memory>

#include "appbase/model/IslandType.h"
#include "content/surprises/SurpriseInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/App/VTActions.h"

namespace engine {
class Sprite;
}

namespace vta {

// ---- actions ------------------------------------------------------------------------------------------

// The canvas map button.
class SLOpenMap : public VTAction {};

// A bridge trigger: load the island behind the bridge.
class SLLoadIsland : public VTAction {
 public:
  SLLoadIsland() = default;
  explicit SLLoadIsland(IslandType island) : Island(island) {}
  IslandType Island = IslandType::Home;
};

// The main menu's island button while SurpriseLand is open.
class SLNavigateToIsland : public VTAction {
 public:
  SLNavigateToIsland() = default;
  explicit SLNavigateToIsland(IslandType island) : Island(island) {}
  IslandType Island = IslandType::Home;
};

// The island renderer or grid: the island (or the focused surprise on it) is in place.
class SLIslandReady : public VTAction {};

// A star the avatar touched.
class SLClaimStar : public VTAction {
 public:
  SLClaimStar() = default;
  SLClaimStar(int starID, int amount, std::string reason) : StarID(starID), Amount(amount), Reason(std::move(reason)) {}
  int StarID = 0;
  int Amount = 0;
  std::string Reason;
};

// A tapped surprise spawn point; passed on to the canvas while the island is walked.
class SLOpenSurprisePanel : public VTActionEvent {
 public:
  SLOpenSurprisePanel() = default;
  explicit SLOpenSurprisePanel(int surpriseID) : SurpriseID(surpriseID) {}
  int SurpriseID = 0;
};

// The surprise panel hid.
class SLCloseSurprisePanel : public VTAction {};

// The surprise panel started a star purchase.
class SLBeginUnlockWithStars : public VTActionEvent {
 public:
  SLBeginUnlockWithStars() = default;
  explicit SLBeginUnlockWithStars(int surpriseID) : SurpriseID(surpriseID) {}
  int SurpriseID = 0;
};

// The surprise panel's star purchase ended.
class SLFinishUnlockWithStars : public VTActionEvent {
 public:
  SLFinishUnlockWithStars() = default;
  explicit SLFinishUnlockWithStars(bool success) : Success(success) {}
  bool Success = false;
};

// The island renderer centres on a surprise.
class SLSelectFocusedSurprise : public VTAction {
 public:
  SLSelectFocusedSurprise() = default;
  explicit SLSelectFocusedSurprise(std::shared_ptr<vta::SurpriseInfo> surprise) : SurpriseInfo(std::move(surprise)) {}
  std::shared_ptr<vta::SurpriseInfo> SurpriseInfo;
};

// The island renderer: the surprise store's onboarding surprise has loaded.
class SLOnboardingNavigateSurprise : public VTAction {};

// The island renderer chose the bubble of the island's offered surprise (both empty: no surprises).
class SLSelectBubble : public VTAction {
 public:
  SLSelectBubble() = default;
  SLSelectBubble(engine::Ref<engine::SceneObject> bubble, std::shared_ptr<vta::SurpriseInfo> surprise)
      : BubbleGO(bubble), SurpriseInfo(std::move(surprise)) {}
  engine::Ref<engine::SceneObject> BubbleGO;
  std::shared_ptr<vta::SurpriseInfo> SurpriseInfo;
};

// The island renderer placed the avatar.
class SLAvatarSpawned : public VTAction {
 public:
  SLAvatarSpawned() = default;
  explicit SLAvatarSpawned(engine::Ref<engine::SceneObject> avatar) : Avatar(avatar) {}
  engine::Ref<engine::SceneObject> Avatar;
};

// ---- events -------------------------------------------------------------------------------------------

// Observers re-read the store's State.
class SLStateUpdated : public VTEvent {};

// An island (or Home) is ready to be walked; Teleport: place the avatar at the island's teleport target.
class SLIslandFinishedLoading : public VTEvent {
 public:
  SLIslandFinishedLoading() = default;
  SLIslandFinishedLoading(std::shared_ptr<vta::SurpriseInfo> surprise, bool teleport)
      : SurpriseInfo(std::move(surprise)), Teleport(teleport) {}
  std::shared_ptr<vta::SurpriseInfo> SurpriseInfo;
  bool Teleport = false;
};

// Play the unlock descent of the surprise handed over at opening.
class SLUnlockSurprise : public VTEvent {};

// Move the view to the focused surprise.
class SLNavigateToSurprise : public VTEvent {};

// Observers re-read the store's CurrentBubble.
class SLSelectedBubbleChanged : public VTEvent {};

// An island's promotion picture (billboards).
class SLPromoImageReady : public VTEvent {
 public:
  SLPromoImageReady() = default;
  SLPromoImageReady(std::shared_ptr<engine::Sprite> sprite, vta::IslandType island)
      : Sprite(std::move(sprite)), IslandType(island) {}
  std::shared_ptr<engine::Sprite> Sprite;
  vta::IslandType IslandType = vta::IslandType::Home;
};

}  // namespace vta

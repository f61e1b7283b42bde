#pragma once
// A spawn point of a surprise location: it holds one owned surprise's model, or the bubble of the island's
// offered surprise, and a tap target that opens the surprise's panel.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class SphereCollider;
}  // namespace engine

namespace vta {

class SLSurpriseLocationPointData;
class SurpriseInfo;
class SurpriseLoadResult;

class SLSurpriseLocationPoint : public engine::Component {
 public:
  // The tap target: a solid sphere over the point.
  static constexpr float ColliderRadius = 1.5f;
  // Where the unlock descent starts above the point (local height), and how long it lasts.
  static constexpr float UnlockStartHeight = 5.0f;
  static constexpr float UnlockDuration = 7.0f;
  static constexpr float UnlockDelay = 0.1f;
  // A tapped point takes no further tap for this long.
  static constexpr float ClickCooldown = 2.0f;
  // A popped bubble shows its surprise this much later.
  static constexpr float PopShowDelay = 1.0f;

  // Places the point at the record's world position and rotation.
  void Init(const SLSurpriseLocationPointData& data);
  // Places a surprise made from `templatePath` here (hidden unless `show`); a picture surprise's token
  // shows the thumbnail of `result`.
  void Spawn(const std::string& templatePath, const SurpriseInfo& surprise, bool show,
             const std::shared_ptr<SurpriseLoadResult>& result);
  // Hangs the bubble here for `surprise`; returns the bubble.
  engine::SceneObject* SpawnBubble(engine::SceneObject* bubble, const SurpriseInfo& surprise);
  void PopBubble(std::function<void()> onStart, std::function<void()> onComplete);
  void ShowSurprise();
  // The descent of a just-unlocked surprise, with the unlock effect made from `unlockTemplate`.
  void UnlockSurpriseWithQR(std::string unlockTemplate, std::function<void()> onStart, std::function<void()> onComplete);
  // A tap on the point (from the avatar controller): opens the surprise's panel.
  void HandleClick();
  // Removes the model (the point keeps its surprise).
  void Unload();
  // Empties the point completely.
  void ResetPoint();
  // Turns the point to face its parent, at the point's own height.
  void LookAtParent();

  void Start() override;

  int SurpriseID() const { return m_SurpriseID; }
  bool IsBubble() const { return m_IsBubble; }
  bool IsUnlocking() const { return m_IsUnlocking; }
  engine::SceneObject* Surprise() const { return m_Surprise.Get(); }
  engine::SceneObject* Bubble() const { return m_Bubble.Get(); }
  engine::SphereCollider* Collider() const { return m_Collider.Get(); }

 private:
  engine::SphereCollider& EnsureCollider();
  engine::Routine UnlockRoutine(std::string unlockTemplate, std::function<void()> onStart, std::function<void()> onComplete);
  void DropBubble();

  engine::Ref<engine::SceneObject> m_Surprise;
  engine::Ref<engine::SceneObject> m_Bubble;
  int m_SurpriseID = 0;
  bool m_IsBubble = false;
  bool m_IsUnlocking = false;
  engine::Ref<engine::SphereCollider> m_Collider;
  engine::Ref<engine::Animator> m_BubbleAnimator;
};

// Adds a navigation obstacle around an object's model (the avatar walks around it).
void AddSurpriseObstacle(engine::SceneObject& model);

}  // namespace vta

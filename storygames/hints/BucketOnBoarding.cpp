/*
 * Introduces the catch game's items and ends its drag hint. LoadItems takes images from a pool at
 * scale zero, sorts them under the good and bad groups and plays one sequence that reveals them.
 * Refresh hears both stores: a bucket move closes the panel and dispatches the completion action,
 * the hint store answers with its state event, and that event comes back to Refresh to hide the
 * hand.
 */
#include "storygames/hints/BucketOnBoarding.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

// Fades from whatever alpha the image has at the start up to 1, so a caption that is already
// opaque shows no change. Both lambdas test the Ref on every call, because the image may be
// destroyed while the tween still runs.
engine::Tween FadeIn(engine::Image& image, float duration) {
  const engine::Ref<engine::Image> target(&image);
  return engine::Tween::Fade([target] { return target ? target->color : engine::Color::White(); },
                             [target](engine::Color c) {
                               if (target) target->color = c;
                             },
                             1.0f, duration)
      .SetLink(image);
}

}  // namespace

void BucketOnBoarding::LoadItems(const std::vector<std::shared_ptr<AnimatedSprite>>& goodItems,
                                 const std::vector<std::shared_ptr<AnimatedSprite>>& badItems) {
  // Five good and two bad items give 3 and 2, so a new pool is made for 5 images. A pool that
  // already exists is used as it is.
  const size_t good = std::min<size_t>(goodItems.size(), 3);
  const size_t bad = std::min<size_t>(badItems.size(), 3);
  if (!PoolManager::ContainsPool(POOL_ONBOARDING))
    PoolManager::CreatePool(POOL_ONBOARDING, m_ItemTemplate, static_cast<int>(good + bad), false, 0, m_Recycler.Get());
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_ONBOARDING);
  if (!pool) return;
  if (engine::SceneObject* panel = m_ItemsPanel.Get()) panel->SetActive(true);
  auto place = [&](const std::shared_ptr<AnimatedSprite>& item, engine::Transform* group,
                   std::vector<engine::Ref<engine::Image>>& list) {
    auto* image = pool->Spawn<engine::Image>(m_ItemTemplate);
    if (!image) return;
    if (group) image->GetTransform().SetParent(group, false);
    image->GetTransform().SetLocalPosition({0, 0, 0});
    // An item that is null or has no frames still takes its place, with an image without a sprite.
    image->sprite = item && !item->SpriteList.empty() ? item->SpriteList.front() : nullptr;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&image->GetTransform())) rect->SetSizeDelta({100, 100});
    // Scale zero keeps the image invisible until the sequence below grows it to 1.
    image->GetTransform().SetLocalScale({0, 0, 0});
    list.emplace_back(image);
  };
  for (size_t i = 0; i < good; ++i) place(goodItems[i], m_GoodGroup.Get(), m_goodImages);
  for (size_t i = 0; i < bad; ++i) place(badItems[i], m_BadGroup.Get(), m_badImages);

  // The previous sequence is ended first, so that two of them never scale the same images.
  m_show.Kill();
  m_show = engine::Tween::NewSequence();
  // With both captions and items in both groups the steps run: good caption from 0.5 to 0.8 s,
  // good items from 1.1 to 2.1 s, bad caption from 3.1 to 3.4 s, bad items from 3.7 to 4.7 s.
  m_show.AppendInterval(0.5f);
  if (m_Correct) m_show.Append(FadeIn(*m_Correct, 0.3f));
  m_show.AppendInterval(0.3f);
  bool first = true;
  for (const auto& image : m_goodImages) {
    if (!image) continue;
    // The first live image opens a new step and the others join it, so three items grow together
    // in one second instead of one after another. The casts to void only give both branches the
    // same type.
    first ? (void)m_show.Append(engine::Tween::Scale(image->GetTransform(), 1.0f, 1.0f))
          : (void)m_show.Join(engine::Tween::Scale(image->GetTransform(), 1.0f, 1.0f));
    first = false;
  }
  m_show.AppendInterval(1.0f);
  if (m_Wrong) m_show.Append(FadeIn(*m_Wrong, 0.3f));
  m_show.AppendInterval(0.3f);
  // Without this reset the first bad item would be joined to an earlier step instead of following
  // the pause.
  first = true;
  for (const auto& image : m_badImages) {
    if (!image) continue;
    first ? (void)m_show.Append(engine::Tween::Scale(image->GetTransform(), 1.0f, 1.0f))
          : (void)m_show.Join(engine::Tween::Scale(image->GetTransform(), 1.0f, 1.0f));
    first = false;
  }
  m_show.SetLink(*this);
}

void BucketOnBoarding::Refresh(Flux::EventPtr e) {
  if (!e) return;
  const OnBoardingStore& hints = OnBoardingStore::Instance();
  if (Flux::Is<BucketObjectMoved>(e)) {
    // The introduction leaves at the first move also when the section asks for no hint: it would
    // otherwise cover the game for good.
    CloseItems();
    // Once the store has the flag, later moves no longer dispatch the action.
    if (HintingGame() && !hints.BucketOnBoardCompleted())
      StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<ONBOARDING_BUCKET_START>());
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    OnBoardingControl* control = OnBoardingControl::Instance();
    // The state event is also sent for other games' hints, so the bucket's own flag is checked,
    // and a hand that isn't showing is left alone.
    if (HintingGame() && hints.BucketOnBoardCompleted() && control && control->Showing()) {
      control->Hide();
      CloseItems();
    }
  }
}

void BucketOnBoarding::CloseItems() {
  if (engine::SceneObject* panel = m_ItemsPanel.Get()) panel->SetActive(false);
}

}  // namespace vta

/*
 * Shows a panel while one content downloads. Show stores the callbacks and the content's name and
 * type, opens the panel and starts ContentManager::UpdateContent, whose callbacks then drive
 * UpdateProgress, Finish or Close. The start and each outcome go out both as a VTDownloadChange
 * and as an analytics event. _IsDownloadBeingShown is set by Open and cleared once the panel is
 * hidden; progress and Close do nothing without it.
 */
#include "playroom/screens/DownloadRenderer.h"

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/analytics/TrackedActions.h"

namespace vta {

namespace {

using State = VTDownloadChange::DownloadState;

void Report(State state, const std::string& name) {
  VTDispatcher::Instance().Dispatch(std::make_shared<VTDownloadChange>(state, name));
}

// Without a language manager the key itself is shown.
std::string Localized(const std::string& key) {
  return VTLanguageManager::HasInstance() ? VTLanguageManager::Instance()->GetTextValue(key) : key;
}

}  // namespace

void DownloadRenderer::Start() {
  if (_Root) _Root->SetActive(false);
  _IsDownloadBeingShown = false;
}

void DownloadRenderer::Track(const std::string& step) const {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent("Content Download", m_name, step, std::nullopt);
}

void DownloadRenderer::Show(const ContentInfo& content, Callback onFinished, Callback onFailed,
                            std::function<void(float)> onProgress, Callback onCancel) {
  m_onFinished = std::move(onFinished);
  m_onFailed = std::move(onFailed);
  m_onProgress = std::move(onProgress);
  m_onCancel = std::move(onCancel);
  m_name = content.AnalyticsScreenName;
  m_type = content.ContentType;
  StartCoroutine(Open());
  if (_CancelButton) {
    _CancelButton->Object().SetActive(true);
    // The button outlives a single download, so old listeners are removed; otherwise one press
    // would run OnCancel once for every earlier Show.
    _CancelButton->onClick.RemoveAllListeners();
    engine::Ref<DownloadRenderer> self(this);
    _CancelButton->onClick.AddListener([self] {
      if (self) self->OnCancel();
    });
  }
  Report(State::Start, m_name);
  Track("Started");
  ContentManager* manager = ContentManager::Instance();
  if (!manager) return;
  // The download can outlast the panel, so each callback checks this reference before it touches a
  // member.
  engine::Ref<DownloadRenderer> self(this);
  manager->UpdateContent(
      m_type,
      [self] {
        if (!self) return;
        Report(State::Success, self->m_name);
        self->Track("Finished");
        self->StartCoroutine(self->Finish());
      },
      [self] {
        if (!self) return;
        Report(State::Fail, self->m_name);
        self->Track("Failed");
        // Close only starts here and waits inside, so m_onFailed runs without waiting for the
        // panel to disappear.
        self->StartCoroutine(self->Close());
        if (self->m_onFailed) self->m_onFailed();
      },
      {},
      [self](float p) {
        if (!self) return;
        self->UpdateProgress(p);
        if (self->m_onProgress) self->m_onProgress(p);
      });
}

void DownloadRenderer::OnCancel() {
  Report(State::Cancel, m_name);
  Track("Canceled");
  StartCoroutine(Close());
  if (ContentManager* manager = ContentManager::Instance()) manager->CancelUpdate(m_type);
  if (m_onCancel) m_onCancel();
}

engine::Routine DownloadRenderer::Open() {
  if (_IsDownloadBeingShown) co_return;
  _IsDownloadBeingShown = true;
  // The text is set while the root is still inactive, and the panel appears a frame later with it
  // in place.
  TextElementExt::SetLocalizedTextLiteral(_LoadingText.Get(), Localized("fun_fact_title") + "\n" + GetRandomFunFact());
  co_yield nullptr;
  if (_Root) _Root->SetActive(true);
}

engine::Routine DownloadRenderer::Close() {
  if (!_IsDownloadBeingShown) co_return;
  if (_DownloadAreaAnimator) _DownloadAreaAnimator->SetTrigger("Close_Window");
  // Leaves the closing animation time to play before the root is switched off.
  co_yield engine::WaitForSeconds{0.8f};
  if (_Root) _Root->SetActive(false);
  _IsDownloadBeingShown = false;
}

engine::Routine DownloadRenderer::Finish() {
  // Fills the display even if the last reported progress was below 1.
  UpdateProgress(1);
  if (_DownloadAreaAnimator) _DownloadAreaAnimator->SetTrigger("Loaded");
  co_yield engine::WaitForSeconds{1.3f};
  if (_Root) _Root->SetActive(false);
  _IsDownloadBeingShown = false;
  // Called only after the panel is hidden, 1.3 seconds after the download succeeded.
  if (m_onFinished) m_onFinished();
}

void DownloadRenderer::UpdateProgress(float progress) {
  if (!_IsDownloadBeingShown) return;
  if (_ProgressBar) {
    engine::Vector2 size = _ProgressBar->SizeDelta();
    // The bar gets narrower as progress grows: with a maximum of 400 and a minimum of 100, 0.25
    // gives 325 and 1 gives 100.
    size.x = _ProgressBarMaxWidth - (_ProgressBarMaxWidth - _ProgressBarMinWidth) * progress;
    _ProgressBar->SetSizeDelta(size);
  }
  // The cast cuts off decimals, so 0.999 shows 99% and 100% appears only at 1.
  TextElementExt::SetLocalizedTextLiteral(_ProgressText.Get(), std::to_string(static_cast<int>(progress * 100)) + "%");
}

std::string DownloadRenderer::GetRandomFunFact() const {
  return Localized("fun_fact_" + std::to_string(engine::Random::Range(1, 10)));
}

}  // namespace vta

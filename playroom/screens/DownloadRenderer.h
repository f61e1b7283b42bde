#pragma once
// The download panel of a room content that must be fetched first: a progress bar and percentage, a
// random fun fact and a cancel button. It drives the content manager's download and reports each step as
// VTDownloadChange.

#include <functional>
#include <memory>
#include <string>

#include "framework/App/ContentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace vta {

class ContentInfo;

class DownloadRenderer : public engine::Component {
 public:
  using Callback = std::function<void()>;

  engine::Ref<engine::Text> _ProgressText;
  engine::Ref<engine::Text> _LoadingText;
  engine::Ref<engine::SceneObject> _Root;
  engine::Ref<engine::Button> _CancelButton;
  engine::Ref<engine::Animator> _DownloadAreaAnimator;
  engine::Ref<engine::RectTransform> _ProgressBar;
  float _ProgressBarMinWidth = 80;
  float _ProgressBarMaxWidth = 480;

  // Each callback may be absent.
  void Show(const ContentInfo& content, Callback onFinished = {}, Callback onFailed = {},
            std::function<void(float)> onProgress = {}, Callback onCancel = {});
  void UpdateProgress(float progress);
  std::string GetRandomFunFact() const;
  bool IsShown() const { return _IsDownloadBeingShown; }

  void Start() override;

 private:
  engine::Routine Open();
  engine::Routine Close();
  engine::Routine Finish();
  void OnCancel();
  void Track(const std::string& step) const;

  bool _IsDownloadBeingShown = false;
  Callback m_onFinished, m_onFailed, m_onCancel;
  std::function<void(float)> m_onProgress;
  std::string m_name;
  ContentType m_type = ContentType::PlayRoom;
};

}  // namespace vta

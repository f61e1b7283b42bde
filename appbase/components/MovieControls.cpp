#include "appbase/components/MovieControls.h"

#include "appbase/localization/VTLanguageManager.h"
#include "appbase/localization/VTLocalizedText.h"
#include "engine/device/playback/FullScreenMovie.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/Theme/Theme.h"

namespace vta {

void DressMovieControls(engine::FullScreenMovie& movie) {
  engine::Button* close = movie.CloseButton();
  if (!close) return;
  // Room for the word in every language, over the corner of the picture.
  if (auto* rect = close->Object().GetComponent<engine::RectTransform>()) rect->SetSizeDelta({300, 130});
  if (auto* label = close->Object().GetComponentInChildren<engine::Text>(true)) {
    label->Object().AddComponent<VTLocalizedText>()->LocalizedKey = "VIDEO_CLOSE";
  }
  theme::StyleButton(*close, theme::ButtonStyle::Close, "close");
  // Read from right to left, the film's controls start from the other corner.
  const VTLanguageManager* languages = VTLanguageManager::HasInstance() ? VTLanguageManager::Instance() : nullptr;
  if (languages && languages->IsLanguageRTL()) {
    if (auto* rect = close->Object().GetComponent<engine::RectTransform>()) {
      rect->SetAnchors({0, 1}, {0, 1});
      rect->SetPivot({0, 1});
      rect->SetAnchoredPosition({-rect->AnchoredPosition().x, rect->AnchoredPosition().y});
    }
    theme::ReadRightToLeft(*close);
  }
}

}  // namespace vta

/*
 * Shows the text of a localization key on the component's text element and repeats this on every
 * language change. Start subscribes to the language manager, and OnDestroy must undo that with the
 * stored id, where 0 means not subscribed.
 */
#include "appbase/localization/VTLocalizedText.h"

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/ui/Text.h"

namespace vta {

void VTLocalizedText::OnEnable() {
  if (!m_TextObject) m_TextObject = GetComponent<engine::Text>();
  if (m_TextObject && LocalizedKey != kUnset && VTLanguageManager::HasInstance()) Show();
}

void VTLocalizedText::Start() {
  m_TextObject = GetComponent<engine::Text>();
  if (VTLanguageManager* manager = VTLanguageManager::Instance()) {
    engine::Ref<VTLocalizedText> self(this);
    // Captures the Ref rather than `this`, so a call that finds the component gone does nothing.
    m_Subscription = manager->OnChangeLanguage.Add([self](VTLanguageManager&) {
      if (VTLocalizedText* text = self.Get()) text->Show();
    });
  }
  Show();
}

void VTLocalizedText::Show() { TextElementExt::SetLocalizedText(m_TextObject.Get(), LocalizedKey, false); }

void VTLocalizedText::OnDestroy() {
  if (m_Subscription != 0 && VTLanguageManager::HasInstance()) {
    if (VTLanguageManager* manager = VTLanguageManager::Instance()) manager->OnChangeLanguage.Remove(m_Subscription);
  }
  m_Subscription = 0;
}

}  // namespace vta

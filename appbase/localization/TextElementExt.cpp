/*
 * Puts localized or literal texts on 3D and UI text elements. A text passes through lookup (keys
 * only), formatting and optional upper-casing, and then ApplyWorld or ApplyCanvas sets it with
 * direction, font and material. Language state comes from VTLanguageManager, and nothing is
 * remembered per element, so a caller must set the text again after a language change.
 */
#include "appbase/localization/TextElementExt.h"

#include <cctype>

#include "appbase/DeviceUtils.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/util/TextCase.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/ui/Text.h"
#include "appbase/localization/Locale.h"

namespace vta {
namespace {

// Without a manager the text runs left to right.
bool IsRTL() {
  VTLanguageManager* manager = VTLanguageManager::HasInstance() ? VTLanguageManager::Instance() : nullptr;
  return manager && manager->IsLanguageRTL();
}

std::string Lookup(const std::string& key) {
  VTLanguageManager* manager = VTLanguageManager::Instance();
  std::string text = manager ? manager->GetTextValue(key) : std::string();
  // An empty entry counts as missing, so the key itself becomes visible on screen.
  return text.empty() ? key : text;
}

// Returns the full culture name, such as "pt-BR", or an empty text while no account is current.
std::string UserCultureLanguage() {
  const Locale* locale = CurrentAccountLocale();
  return locale ? locale->GetCulture().Name : std::string();
}

// Without arguments the text skips Format, so "{{" stays two braces; with arguments it becomes
// one.
std::string Compose(const std::string& text, const TextArgs& args) {
  return args.empty() ? text : TextElementExt::Format(text, args);
}

void ApplyWorld(engine::TextMesh* element, std::string text) {
  element->isRightToLeftText = IsRTL();
  element->text = std::move(text);
  // While no font data is loaded, the element keeps the font and material it already has.
  if (auto font = VTLanguageManager::CurrentFontData()) {
    element->font = font->TextFont;
    element->material = font->WorldMaterial;
  }
}

void ApplyCanvas(engine::Text* element, std::string text) {
  element->rightToLeft = IsRTL();
  element->text = std::move(text);
  if (auto font = VTLanguageManager::CurrentFontData()) {
    element->font = font->TextFont;
    // The same font data carries separate materials for canvas and world text; ApplyWorld takes
    // the other one.
    element->material = font->CanvasMaterial;
  }
}

}  // namespace

std::string TextElementExt::Format(const std::string& format, const TextArgs& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      // For "{0:D2}" with {"7"}, close is 5, the digit loop stops at ":" with index 0, "7" is
      // written and i jumps to the closing brace. Inserted arguments are not scanned again, so
      // braces inside them stay as they are.
      size_t close = format.find('}', i);
      size_t j = i + 1;
      size_t index = 0;
      bool digits = false;
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
        index = index * 10 + static_cast<size_t>(format[j] - '0');
        digits = true;
        ++j;
      }
      // Reading format[j] is valid even at the end of the text, where std::string yields a null
      // character.
      const bool wellFormed = digits && close != std::string::npos && (format[j] == '}' || format[j] == ':' || format[j] == ',');
      if (wellFormed && index < args.size()) {
        out += args[index];
        i = close;
      } else {
        // Only the brace is copied here; the rest of the placeholder follows as ordinary
        // characters, so "{x}" comes out unchanged.
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

void TextElementExt::SetLocalizedText(engine::TextMesh* element, const std::string& key, const TextArgs& args) {
  if (!element) return;
  if (key.empty()) {
    element->text.clear();
    return;
  }
  ApplyWorld(element, Compose(Lookup(key), args));
}

void TextElementExt::SetLocalizedText(engine::Text* element, const std::string& key, bool toUpper, const TextArgs& args) {
  if (!element) return;
  if (key.empty()) {
    element->text.clear();
    return;
  }
  std::string text = Compose(Lookup(key), args);
  // Upper-casing comes after formatting, so the arguments are upper-cased as well.
  if (toUpper) text = engine::TextCase::ToUpper(text, UserCultureLanguage());
  ApplyCanvas(element, std::move(text));
}

void TextElementExt::SetLocalizedTextLiteral(engine::TextMesh* element, const std::string& text, bool toUpper,
                                             const TextArgs& args) {
  if (!element) return;
  // Unlike an empty key, an empty literal still goes on to set direction, font and material.
  std::string shown = Compose(text, args);
  if (toUpper) shown = engine::TextCase::ToUpper(shown, DeviceUtils::GetLanguageCode());
  ApplyWorld(element, std::move(shown));
}

void TextElementExt::SetLocalizedTextLiteral(engine::Text* element, const std::string& text, bool toUpper,
                                             const TextArgs& args) {
  if (!element) return;
  std::string shown = Compose(text, args);
  if (toUpper) shown = engine::TextCase::ToUpper(shown, DeviceUtils::GetLanguageCode());
  ApplyCanvas(element, std::move(shown));
}

}  // namespace vta

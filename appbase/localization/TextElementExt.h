#pragma once
// Localized texts on the engine's text elements: the key's text in the current language (or the key itself
// when the key has no text), formatted with "{0}", "{1}", ... arguments, right-to-left for Hebrew and
// Arabic, and the current language's font and material. Every function does nothing for a null element.

#include <string>
#include <vector>

namespace engine {
class Text;
class TextMesh;
}  // namespace engine

namespace vta {

using TextArgs = std::vector<std::string>;

class TextElementExt {
 public:
  // Text in the 3D scene. An empty key empties the text and changes nothing else.
  static void SetLocalizedText(engine::TextMesh* element, const std::string& key, const TextArgs& args = {});
  // Screen-space UI text; `toUpper` upper-cases the formatted text with the current user's culture.
  static void SetLocalizedText(engine::Text* element, const std::string& key, bool toUpper = false,
                               const TextArgs& args = {});
  // The given text itself (no key lookup); `toUpper` uses the device's culture.
  static void SetLocalizedTextLiteral(engine::TextMesh* element, const std::string& text, bool toUpper = false,
                                      const TextArgs& args = {});
  static void SetLocalizedTextLiteral(engine::Text* element, const std::string& text, bool toUpper = false,
                                      const TextArgs& args = {});

  // "{0} of {1}" with {"3", "5"} -> "3 of 5"; "{{" and "}}" are literal braces; a placeholder without an
  // argument, or one that is malformed, is kept as written. Format specifiers ("{0:D2}") are ignored.
  static std::string Format(const std::string& format, const TextArgs& args);
};

}  // namespace vta

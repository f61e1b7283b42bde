#pragma once
// Parts of a JSON text found without parsing the whole of it.

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The text of one member of a JSON object, or of each entry of a JSON list, found without parsing what
// it passes over (only strings and nesting are followed, so the parts skipped are not checked): to parse
// one part of a large document when only that part is needed, each part checked when it is parsed.
// Keys are compared as written (escapes are not undone). nullopt when the text is not an object (a list)
// as far as it was followed, or has no such key.
std::optional<std::string_view> JsonMemberText(std::string_view objectText, std::string_view key);
std::optional<std::vector<std::string_view>> JsonEntryTexts(std::string_view listText);

}  // namespace engine

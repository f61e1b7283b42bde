/*
 * Works out the string the text control draws. The layout reports line starts in code points while
 * the string is indexed in bytes, so right-to-left text is cut through an offset table, rejoined
 * with explicit line breaks, shaped and cached.
 */
#include "storyplayer/text/StoryPlayerUIText.h"

#include <algorithm>
#include <vector>

#include "engine/ui/VertexHelper.h"
#include "storyplayer/text/StoryTextUtils.h"

namespace vta {
namespace {

// Byte offset of each code point of a UTF-8 text, and the text's length at the end.
std::vector<size_t> CodePointOffsets(const std::string& s) {
  // Bytes of the form 10xxxxxx continue a code point and are skipped: "aé", three bytes long,
  // gives 0, 1, 3.
  std::vector<size_t> offsets;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) offsets.push_back(i);
  offsets.push_back(s.size());
  return offsets;
}

}  // namespace

bool StoryPlayerUIText::AddMeshKey(engine::MeshKey& key) const {
  // The flag changes what is drawn while the stored text stays equal, so without it in the key
  // both directions would look like the same mesh.
  key.Put(IsRTL);
  return Text::AddMeshKey(key);
}

std::string StoryPlayerUIText::DisplayedText() const {
  std::string stored = VisibleText();
  if (!IsRTL) return stored;
  std::vector<int> starts = LineStarts();
  if (m_hasShaped && stored == m_shapedFrom && starts == m_shapedLines) return m_shaped;
  std::string lines;
  if (starts.size() < 2) {
    lines = stored;
  } else {
    const std::vector<size_t> at = CodePointOffsets(stored);
    const auto offset = [&](int codePoint) {
      return at[static_cast<size_t>(std::clamp(codePoint, 0, static_cast<int>(at.size()) - 1))];
    };
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
      const size_t from = offset(starts[i]), to = offset(starts[i + 1]);
      std::string piece = stored.substr(from, to > from ? to - from : 0);
      lines += piece;
      // A wrapped line has no break of its own and gets one; a line that already ends in a break
      // must not get a second. Starts 0 and 3 on "abcdef" give "abc", a break, "def".
      if (piece.empty() || (piece.back() != LINE_ENDING && piece.back() != '\r')) lines += LINE_ENDING;
    }
    lines += stored.substr(offset(starts.back()));
  }
  m_shaped = StoryTextUtils::RtlFix(lines);
  m_shapedFrom = std::move(stored);
  m_shapedLines = std::move(starts);
  m_hasShaped = true;
  return m_shaped;
}

}  // namespace vta

#include "devtools/qa/ScreenCheck.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/media/Texture2D.h"

namespace vta::qa {
namespace {

// One colour over this share of the frame makes it blank.
constexpr double kBlankShare = 0.97;

void CheckBlank(const engine::Texture2D& frame, std::vector<Violation>& out) {
  const std::vector<engine::Color32> pixels = frame.GetPixels32();
  if (pixels.empty()) {
    out.push_back({"blank", "", "the frame has no pixels"});
    return;
  }
  std::unordered_map<uint32_t, size_t> counts;
  uint32_t most = 0;
  size_t mostCount = 0;
  for (const engine::Color32& c : pixels) {
    const uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    const size_t n = ++counts[key];
    if (n > mostCount) {
      mostCount = n;
      most = key;
    }
  }
  const double share = static_cast<double>(mostCount) / static_cast<double>(pixels.size());
  if (share >= kBlankShare)
    out.push_back({"blank", "", fmt::format("one colour (#{:06x}) covers {:.1f}% of the frame", most, share * 100)});
}

}  // namespace

std::vector<Violation> CheckScreen(const engine::Texture2D& frame) {
  std::vector<Violation> found;
  CheckBlank(frame, found);
  return found;
}

std::string Describe(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations)
    text += "[" + v.rule + "] " + (v.path.empty() ? "(frame)" : v.path) + ": " + v.detail + "\n";
  return text;
}

}  // namespace vta::qa

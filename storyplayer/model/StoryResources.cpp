/*
 * Converts story colours between hex text and float channels, compares and hashes resources by
 * their names, moves old sprite sheet settings into the current records, and resolves text styles
 * and translated strings. The deserialize and serialize hooks keep a record's stored fields and
 * its working fields in step, so Color is current only after the read hook has run. Style getters
 * walk the fallback chain on each call and cache nothing, so a change to a fallback style shows at
 * once.
 */
#include "storyplayer/model/StoryResources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace vta {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t HashText(const std::string& text) { return text.empty() ? 0 : std::hash<std::string>{}(text); }

// Clamping first keeps the result within 0 to 255, so each channel prints as exactly two hex
// digits.
int ToByte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

const char* ToString(StoryResourceKind kind) { return kind == StoryResourceKind::Image ? "Image" : "Sound"; }

const char* ToString(StoryFontType type) {
  switch (type) {
    case StoryFontType::None: return "None";
    case StoryFontType::Arial: return "Arial";
    case StoryFontType::Londrina: return "Londrina";
    case StoryFontType::CoolCrayon: return "CoolCrayon";
    case StoryFontType::LobsterRegular: return "LobsterRegular";
    case StoryFontType::SourceSansPro: return "SourceSansPro";
  }
  return "Unknown";
}

StoryColor StoryColor::White() {
  StoryColor color;
  color.Color = engine::Color::White();
  return color;
}

bool StoryColor::ParseHex(std::string_view text, engine::Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  // Alpha starts at 1, so six-digit text gives an opaque colour.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // For example, "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = engine::Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// The comparison is exact: "000000" reads as no colour, while "010000" and the transparent
// "00000000" are valid.
bool StoryColor::IsValid() const {
  return Color.r != NoColor.r || Color.g != NoColor.g || Color.b != NoColor.b || Color.a != NoColor.a;
}

void StoryColor::OnAfterDeserialize() {
  // Text that fails to parse leaves Color as it was.
  if (!RGB.empty()) ParseHex(RGB, Color);
}

void StoryColor::OnBeforeSerialize() {
  if (!IsValid()) {
    RGB.clear();
    return;
  }
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", ToByte(Color.r), ToByte(Color.g), ToByte(Color.b),
                ToByte(Color.a));
  RGB = buffer;
}

bool StoryResource::Equals(const StoryResource& other) const {
  if (this == &other) return true;
  return Kind() == other.Kind() && URL == other.URL && ObjectName == other.ObjectName && AssetName == other.AssetName;
}

// Kind is left out, so an image and a sound with the same names share a hash and Equals tells them
// apart. Any field added here must also be compared in Equals, or equal resources could hash
// differently.
size_t StoryResource::Hash() const {
  return ((HashText(URL) * 397) ^ HashText(ObjectName)) * 397 ^ HashText(AssetName);
}

void StoryImageResource::OnAfterDeserialize() {
  if (SpritesheetAttributes.NumberOfImages <= 0) return;
  Slice.NumberOfImages = SpritesheetAttributes.NumberOfImages;
  Slice.SingleImageHeight = SpritesheetAttributes.SingleImageHeight;
  Slice.SingleImageWidth = SpritesheetAttributes.SingleImageWidth;
  Animation.Delay = SpritesheetAttributes.Delay;
  Animation.LoopEndWaitTime = SpritesheetAttributes.LoopEndWaitTime;
  Animation.Loop = SpritesheetAttributes.Loop;
  // Zeroing the count marks the upgrade as done, so a second call returns early and keeps later
  // changes to Slice and Animation.
  SpritesheetAttributes.NumberOfImages = 0;
}

std::string StoryFontResource::ToString() const {
  return std::string("[StoryFontResource: Type=") + vta::ToString(Type) + "]";
}

StoryTextAttributes StoryTextAttributes::AttributesRecommendedByDefault() {
  StoryTextAttributes attributes;
  attributes._Font = StoryFontResource::Londrina();
  attributes._MaxSize = 200;
  attributes._MinSize = 20;
  attributes._FontSize = 120;
  attributes._Color = StoryColor::White();
  return attributes;
}

StoryFontResource StoryTextAttributes::Font() const {
  // The chain must end in null, since a loop of styles without a valid font would never finish.
  for (const StoryTextAttributes* a = this; a; a = a->m_fallback)
    if (a->_Font.IsValid()) return a->_Font;
  return {};
}

StoryColor StoryTextAttributes::Color() const {
  for (const StoryTextAttributes* a = this; a; a = a->m_fallback)
    if (a->_Color.IsValid()) return a->_Color;
  return {};
}

// Takes the field as a member pointer so the three sizes share one walk. With _FontSize -1 here
// and 120 in the fallback, the result is 120; 0 also counts as unset.
int StoryTextAttributes::FirstSizeAbove0(int StoryTextAttributes::*size) const {
  for (const StoryTextAttributes* a = this; a; a = a->m_fallback)
    if (a->*size > 0) return a->*size;
  return 0;
}

int StoryTextAttributes::FontSize() const { return FirstSizeAbove0(&StoryTextAttributes::_FontSize); }
int StoryTextAttributes::MinSize() const { return FirstSizeAbove0(&StoryTextAttributes::_MinSize); }
int StoryTextAttributes::MaxSize() const { return FirstSizeAbove0(&StoryTextAttributes::_MaxSize); }

// The returned reference points into this record, so it lasts only while the record and its
// Translations stay unchanged.
const std::string& StoryString::ValueForCurrentContext() const {
  const StoryLanguage language = CurrentStoryDisplayLanguage();
  for (const auto& translation : Translations)
    if (translation.Language == language) return translation.Value;
  return Value;
}

}  // namespace vta

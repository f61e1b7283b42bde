#include "engine/render/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/media/images/Texture2D.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;

// Andika (a face made for beginning readers) draws Latin text; DejaVu stands in for what it lacks.
enum FontId { kRegular = 0, kBold = 1, kHebrew = 2, kArabic = 3, kFallback = 4, kFallbackBold = 5, kFontCount = 6 };
const char* kFontFiles[kFontCount] = {"Fonts/Andika-Regular.ttf",         "Fonts/Andika-Bold.ttf",
                                      "Fonts/NotoSansHebrew-Regular.ttf", "Fonts/NotoSansArabic-Regular.ttf",
                                      "Fonts/DejaVuSans.ttf",             "Fonts/DejaVuSans-Bold.ttf"};

bool IsHebrew(uint32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }
bool IsArabic(uint32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

struct SizedFace {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  float ascender = 0, lineHeight = 0;  // pixels
};

struct GlyphSlot {
  bool empty = true;
  int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
  int left = 0, top = 0;           // bearing, pixels
};

// A glyph's bitmap as FreeType will draw it (bearing and size, pixels), known without drawing it.
struct GlyphBox {
  int left = 0, top = 0, w = 0, h = 0;
};

class Fonts {
 public:
  Fonts() : m_atlas(kAtlasSize, kAtlasSize) {
    m_atlas.name = "Glyph atlas";
    m_atlas.filterMode = FilterMode::Bilinear;
    ClearAtlas();
    if (FT_Init_FreeType(&m_library) != 0) {
      m_error = "FreeType did not start";
      return;
    }
    for (int i = 0; i < kFontCount; ++i) {
      auto bytes = Resources::LoadBytes(kFontFiles[i]);
      if (!bytes) {
        m_error = std::string("font file ") + kFontFiles[i] + " is missing";
        return;
      }
      m_files[i] = std::move(*bytes);
    }
    m_ready = true;
  }

  bool Ready() {
    if (!m_ready && !m_reported) {
      m_reported = true;
      Log::Error("Text cannot be drawn: " + m_error);
    }
    return m_ready;
  }

  SizedFace* Face(int id, int px) {
    auto key = std::make_pair(id, px);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return &it->second;
    SizedFace sized;
    const auto& file = m_files[id];
    if (FT_New_Memory_Face(m_library, file.data(), static_cast<FT_Long>(file.size()), 0, &sized.face) != 0) return nullptr;
    FT_Set_Pixel_Sizes(sized.face, 0, static_cast<FT_UInt>(px));
    sized.font = hb_ft_font_create_referenced(sized.face);
    sized.ascender = static_cast<float>(sized.face->size->metrics.ascender) / 64.0f;
    sized.lineHeight = static_cast<float>(sized.face->size->metrics.height) / 64.0f;
    return &m_faces.emplace(key, sized).first->second;
  }

  bool Has(int id, uint32_t c) { return FT_Get_Char_Index(Face(id, 16)->face, c) != 0; }

  // The font that draws a character: the script's own for Hebrew and Arabic, else the primary, else any
  // shipped font that has it.
  int FontFor(uint32_t c, int primary) {
    if (IsHebrew(c) && Has(kHebrew, c)) return kHebrew;
    if (IsArabic(c) && Has(kArabic, c)) return kArabic;
    if (Has(primary, c)) return primary;
    for (int id = 0; id < kFontCount; ++id)
      if (Has(id, c)) return id;
    return primary;
  }

  const GlyphSlot& Glyph(int id, int px, uint32_t glyph) {
    return Kept(m_glyphs, std::make_tuple(id, px, glyph), [&] { return Draw(id, px, glyph); });
  }

  // A glyph's bitmap bounds, read when it is loaded (it is not drawn).
  const GlyphBox& Box(int id, int px, uint32_t glyph) {
    return Kept(m_boxes, std::make_tuple(id, px, glyph), [&] {
      GlyphBox box;
      SizedFace* sized = Face(id, px);
      if (sized && FT_Load_Glyph(sized->face, glyph, FT_LOAD_DEFAULT) == 0) {
        const FT_GlyphSlot g = sized->face->glyph;
        box = {g->bitmap_left, g->bitmap_top, static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows)};
      }
      return box;
    });
  }

  void Upload() {
    if (!m_dirty) return;
    m_dirty = false;
    m_atlas.Apply();
  }

  Texture2D& Atlas() { return m_atlas; }
  uint64_t Generation() const { return m_generation; }

 private:
  // The value kept under `key`, made the first time it is asked for.
  template <class Map, class Make>
  static const typename Map::mapped_type& Kept(Map& map, const typename Map::key_type& key, Make&& make) {
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(key, make()).first;
    return it->second;
  }

  // Renders a glyph into the atlas.
  GlyphSlot Draw(int id, int px, uint32_t glyph) {
    GlyphSlot slot;
    SizedFace* sized = Face(id, px);
    if (sized && FT_Load_Glyph(sized->face, glyph, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(sized->face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = sized->face->glyph->bitmap;
      slot.w = static_cast<int>(bm.width);
      slot.h = static_cast<int>(bm.rows);
      slot.left = sized->face->glyph->bitmap_left;
      slot.top = sized->face->glyph->bitmap_top;
      if (slot.w > 0 && slot.h > 0 && Place(slot)) {
        slot.empty = false;
        auto pixels = m_atlas.StoredPixels();
        for (int row = 0; row < slot.h; ++row) {
          const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
          const int y = slot.y + slot.h - 1 - row;  // the atlas keeps its bottom row first
          for (int col = 0; col < slot.w; ++col)
            pixels[static_cast<size_t>(y) * kAtlasSize + slot.x + col] = Color32(255, 255, 255, src[col]);
        }
        m_atlas.RowsWritten(slot.y, slot.y + slot.h);
        m_dirty = true;
      }
    }
    return slot;
  }

  // Shelf packing with a pixel of space around each glyph. A full atlas starts over (the text being laid
  // out then asks again for what it needs).
  bool Place(GlyphSlot& slot) {
    if (slot.w + 2 > kAtlasSize || slot.h + 2 > kAtlasSize) return false;
    if (m_shelfX + slot.w + 2 > kAtlasSize) {
      m_shelfY += m_shelfHeight;
      m_shelfX = 0;
      m_shelfHeight = 0;
    }
    if (m_shelfY + slot.h + 2 > kAtlasSize) {
      ClearAtlas();
      m_glyphs.clear();
    }
    slot.x = m_shelfX + 1;
    slot.y = m_shelfY + 1;
    m_shelfX += slot.w + 2;
    m_shelfHeight = std::max(m_shelfHeight, slot.h + 2);
    return true;
  }

  void ClearAtlas() {
    m_atlas.Fill(Color32(255, 255, 255, 0));
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    m_dirty = true;
    ++m_generation;
  }

  FT_Library m_library = nullptr;
  std::vector<uint8_t> m_files[kFontCount];
  std::map<std::pair<int, int>, SizedFace> m_faces;
  std::map<std::tuple<int, int, uint32_t>, GlyphSlot> m_glyphs;
  std::map<std::tuple<int, int, uint32_t>, GlyphBox> m_boxes;
  Texture2D m_atlas;
  int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
  bool m_dirty = false;
  bool m_ready = false;
  bool m_reported = false;
  uint64_t m_generation = 0;
  std::string m_error;
};

Fonts& F() {
  static Fonts* fonts = new Fonts();  // kept to the end of the process with the render device
  return *fonts;
}

struct Run {
  size_t start, end;  // code point range, logical order
  int level;
  int font;
};

struct PlacedGlyph {
  int font;
  uint32_t glyph;
  uint32_t cluster;
  float x, y;  // pen position of the glyph's origin relative to the line start and baseline (pixels)
};

// Shapes code points [start, end) of `text` in one font and direction; calls `each` per glyph with its
// info and position (pixels), in visual order.
template <class Fn>
void Shape(const std::vector<uint32_t>& text, const Run& run, int px, Fn&& each) {
  SizedFace* face = F().Face(run.font, px);
  if (!face) return;
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf32(buf, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(run.start),
                      static_cast<int>(run.end - run.start));
  hb_buffer_guess_segment_properties(buf);
  hb_buffer_set_direction(buf, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_shape(face->font, buf, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  for (unsigned i = 0; i < count; ++i) each(info[i], pos[i]);
  hb_buffer_destroy(buf);
}

// Lays out code points in the settings' rectangle; with `quads` its glyphs are drawn into the atlas.
TextBlock LayOut(const std::string& utf8, const TextSettings& s, bool quads) {
  TextBlock block;
  Fonts& fonts = F();
  if (utf8.empty() || !fonts.Ready()) return block;
  const float scale = s.scale > 0 ? s.scale : 1.0f;
  const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(s.fontSize) * scale)), 1, 400);
  const int primary = (s.style == FontStyle::Bold || s.style == FontStyle::BoldAndItalic) ? kBold : kRegular;
  SizedFace* main = fonts.Face(primary, px);
  if (!main) return block;
  const float lineHeight = main->lineHeight * s.lineSpacing / scale;
  const float ascender = main->ascender / scale;

  // Code points (FriBiDi decodes the UTF-8).
  std::vector<uint32_t> text(utf8.size() + 1);
  const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                                       static_cast<FriBidiStrIndex>(utf8.size()), text.data());
  text.resize(static_cast<size_t>(n));
  block.cells.resize(text.size());

  struct Line {
    std::vector<Run> runs;
    size_t start, end;  // code points, the line break left out
    bool rightToLeft;   // the paragraph's base direction
  };
  std::vector<Line> lines;

  size_t paraStart = 0;
  while (paraStart <= text.size()) {
    size_t paraEnd = paraStart;
    while (paraEnd < text.size() && text[paraEnd] != '\n') ++paraEnd;
    const size_t len = paraEnd - paraStart;
    // Embedding levels of the paragraph.
    std::vector<FriBidiLevel> levels(len);
    FriBidiParType base = s.rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (len > 0) {
      std::vector<FriBidiCharType> types(len);
      std::vector<FriBidiBracketType> brackets(len);
      const FriBidiChar* p = text.data() + paraStart;
      fribidi_get_bidi_types(p, static_cast<FriBidiStrIndex>(len), types.data());
      fribidi_get_bracket_types(p, static_cast<FriBidiStrIndex>(len), types.data(), brackets.data());
      if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(len), &base,
                                               levels.data()))
        std::fill(levels.begin(), levels.end(), 0);
    }
    const bool paraRtl = base == FRIBIDI_PAR_RTL;
    auto levelAt = [&](size_t i) { return static_cast<int>(levels[i - paraStart]); };
    // Fonts per code point; runs of one level and one font (spaces join the run they are in).
    std::vector<int> fontOf(len);
    for (size_t i = 0; i < len; ++i) {
      const uint32_t c = text[paraStart + i];
      fontOf[i] = (c == ' ' && i > 0) ? fontOf[i - 1] : fonts.FontFor(c, primary);
    }
    auto runsOf = [&](size_t a, size_t b) {
      std::vector<Run> runs;
      for (size_t i = a; i < b; ++i) {
        const int level = levelAt(i), font = fontOf[i - paraStart];
        if (!runs.empty() && runs.back().level == level && runs.back().font == font)
          runs.back().end = i + 1;
        else
          runs.push_back({i, i + 1, level, font});
      }
      return runs;
    };
    // Advances per code point (logical order) for wrapping.
    std::vector<float> advance(len, 0.0f);
    for (const Run& run : runsOf(paraStart, paraEnd))
      Shape(text, run, px, [&](const hb_glyph_info_t& info, const hb_glyph_position_t& pos) {
        if (info.cluster >= paraStart && info.cluster < paraEnd)
          advance[info.cluster - paraStart] += static_cast<float>(pos.x_advance) / 64.0f / scale;
      });
    // Greedy wrapping at spaces, or inside a word longer than the line (a box of no width yet, one not
    // laid out, wraps nothing).
    const bool wrap = s.wrap && s.rect.width > 0;
    size_t lineStart = paraStart;
    float width = 0;
    size_t lastSpace = std::string::npos;
    for (size_t i = paraStart; i < paraEnd; ++i) {
      const float a = advance[i - paraStart];
      if (wrap && width + a > s.rect.width && i > lineStart && text[i] != ' ') {
        const bool atSpace = lastSpace != std::string::npos && lastSpace >= lineStart;
        const size_t cut = atSpace ? lastSpace + 1 : i;
        if (!atSpace) block.wordSplit = true;
        lines.push_back({runsOf(lineStart, cut), lineStart, cut, paraRtl});
        lineStart = cut;
        width = 0;
        for (size_t k = cut; k < i; ++k) width += advance[k - paraStart];
        lastSpace = std::string::npos;
      }
      if (text[i] == ' ') lastSpace = i;
      width += a;
    }
    lines.push_back({runsOf(lineStart, paraEnd), lineStart, paraEnd, paraRtl});
    paraStart = paraEnd + 1;
  }

  for (const auto& line : lines) block.lineStarts.push_back(static_cast<int>(line.start));
  size_t shown = lines.size();
  if (s.truncate && lineHeight > 0) {
    const size_t fit = static_cast<size_t>(std::floor((s.rect.height + 0.01f) / lineHeight));
    shown = std::clamp<size_t>(fit, 1, lines.size());
  }
  block.lineHeight = lineHeight;
  block.height = lineHeight * static_cast<float>(shown);

  float top = s.rect.yMax();
  const int anchor = static_cast<int>(s.alignment);
  const int vertical = anchor / 3, horizontal = anchor % 3;  // 0 upper/left, 1 middle/centre, 2 lower/right
  if (vertical == 1) top = s.rect.y + s.rect.height * 0.5f + block.height * 0.5f;
  if (vertical == 2) top = s.rect.y + block.height;
  block.top = top;

  float inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
  for (size_t li = 0; li < shown; ++li) {
    const Line& line = lines[li];
    std::vector<Run> runs = line.runs;
    // Trailing spaces take no room at the line's end.
    while (!runs.empty()) {
      Run& last = runs.back();
      while (last.end > last.start && text[last.end - 1] == ' ') --last.end;
      if (last.end > last.start) break;
      runs.pop_back();
    }
    const size_t drawnEnd = runs.empty() ? line.start : runs.back().end;
    // Visual order of the runs: from the highest level down to the lowest odd one, reverse every
    // sequence of runs at that level or above.
    int maxLevel = 0, minOdd = 1000;
    for (const Run& r : runs) {
      maxLevel = std::max(maxLevel, r.level);
      if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    for (int level = maxLevel; level >= minOdd && level > 0; --level) {
      for (size_t i = 0; i < runs.size();) {
        if (runs[i].level < level) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < runs.size() && runs[j].level >= level) ++j;
        std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(j));
        i = j;
      }
    }
    std::vector<PlacedGlyph> placed;
    // Per code point of the line, the pen span of the glyphs of the cluster it starts (pixels).
    std::vector<float> spanLo(drawnEnd - line.start, 1e30f), spanHi(drawnEnd - line.start, -1e30f);
    float pen = 0;
    for (const Run& run : runs)
      Shape(text, run, px, [&](const hb_glyph_info_t& info, const hb_glyph_position_t& pos) {
        placed.push_back({run.font, info.codepoint, info.cluster, pen + static_cast<float>(pos.x_offset) / 64.0f,
                          static_cast<float>(pos.y_offset) / 64.0f});
        const float advanced = pen + static_cast<float>(pos.x_advance) / 64.0f;
        if (info.cluster >= line.start && info.cluster < drawnEnd) {
          float& lo = spanLo[info.cluster - line.start];
          float& hi = spanHi[info.cluster - line.start];
          lo = std::min(lo, std::min(pen, advanced));
          hi = std::max(hi, std::max(pen, advanced));
        }
        pen = advanced;
      });
    const float lineWidth = pen / scale;
    float x0 = s.rect.x;
    if (horizontal == 1) x0 = s.rect.x + (s.rect.width - lineWidth) * 0.5f;
    if (horizontal == 2) x0 = s.rect.xMax() - lineWidth;
    const float baseline = top - ascender - lineHeight * static_cast<float>(li);

    // Cells: a cluster's span is shared by its code points in reading order.
    for (const Run& run : runs) {
      const bool rtl = (run.level & 1) != 0;
      for (size_t i = run.start; i < run.end;) {
        size_t j = i + 1;
        while (j < run.end && spanLo[j - line.start] > spanHi[j - line.start]) ++j;
        float lo = spanLo[i - line.start], hi = spanHi[i - line.start];
        if (lo > hi) lo = hi = 0;  // a code point without a glyph of its own
        const float share = (hi - lo) / static_cast<float>(j - i);
        for (size_t k = i; k < j; ++k) {
          const float offset = share * static_cast<float>(k - i);
          const float from = rtl ? hi - offset - share : lo + offset;
          block.cells[k] = {static_cast<int>(li), x0 + from / scale, share / scale, rtl};
        }
        i = j;
      }
    }
    // Trailing spaces sit at the line's end, taking no width.
    const float end = line.rightToLeft ? x0 : x0 + lineWidth;
    for (size_t k = drawnEnd; k < line.end; ++k) block.cells[k] = {static_cast<int>(li), end, 0, line.rightToLeft};

    for (const PlacedGlyph& g : placed) {
      const GlyphBox& box = fonts.Box(g.font, px, g.glyph);
      if (box.w <= 0 || box.h <= 0) continue;
      const float left = x0 + (g.x + static_cast<float>(box.left)) / scale;
      const float glyphTop = baseline + (g.y + static_cast<float>(box.top)) / scale;
      const float w = static_cast<float>(box.w) / scale, h = static_cast<float>(box.h) / scale;
      if (!block.inked) {
        inkLeft = left, inkRight = left + w, inkBottom = glyphTop - h, inkTop = glyphTop;
        block.inked = true;
      } else {
        inkLeft = std::min(inkLeft, left), inkRight = std::max(inkRight, left + w);
        inkBottom = std::min(inkBottom, glyphTop - h), inkTop = std::max(inkTop, glyphTop);
      }
      if (!quads) continue;
      const GlyphSlot& slot = fonts.Glyph(g.font, px, g.glyph);
      if (slot.empty) continue;
      const float k = 1.0f / kAtlasSize;
      block.glyphs.push_back({Rect(x0 + (g.x + static_cast<float>(slot.left)) / scale,
                                   baseline + (g.y + static_cast<float>(slot.top - slot.h)) / scale,
                                   static_cast<float>(slot.w) / scale, static_cast<float>(slot.h) / scale),
                              Rect(static_cast<float>(slot.x) * k, static_cast<float>(slot.y) * k,
                                   static_cast<float>(slot.w) * k, static_cast<float>(slot.h) * k),
                              static_cast<int>(g.cluster)});
    }
    block.lineWidths.push_back(lineWidth);
    block.lineLefts.push_back(x0);
  }
  if (block.inked) block.ink = Rect(inkLeft, inkBottom, inkRight - inkLeft, inkTop - inkBottom);
  if (quads) fonts.Upload();
  return block;
}

// Laid-out texts by their text and settings, the least recently used dropped first.
class LayoutCache {
 public:
  std::shared_ptr<const TextBlock> Get(const std::string& utf8, const TextSettings& s, bool quads) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string key = KeyOf(utf8, s);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
      Entry& e = it->second;
      const bool usable = !quads || (e.quads && e.generation == F().Generation());
      if (usable) {
        m_order.splice(m_order.begin(), m_order, e.place);
        return e.block;
      }
      m_order.erase(e.place);
      m_entries.erase(it);
    }
    // A full atlas starts over while the glyphs are drawn; then the text is drawn again into the new one.
    uint64_t generation = F().Generation();
    auto block = std::make_shared<const TextBlock>(LayOut(utf8, s, quads));
    if (quads && F().Generation() != generation) {
      generation = F().Generation();
      block = std::make_shared<const TextBlock>(LayOut(utf8, s, quads));
    }
    m_order.push_front(key);
    m_entries.emplace(std::move(key), Entry{block, quads, generation, m_order.begin()});
    while (m_entries.size() > kKept) {
      m_entries.erase(m_order.back());
      m_order.pop_back();
    }
    return block;
  }

 private:
  static constexpr size_t kKept = 512;
  struct Entry {
    std::shared_ptr<const TextBlock> block;
    bool quads;
    uint64_t generation;
    std::list<std::string>::iterator place;
  };

  template <class T>
  static void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  static std::string KeyOf(const std::string& utf8, const TextSettings& s) {
    std::string key;
    key.reserve(utf8.size() + s.font.size() + 64);
    Append(key, utf8.size());
    key += utf8;
    Append(key, s.font.size());
    key += s.font;
    Append(key, s.style);
    Append(key, s.fontSize);
    Append(key, s.scale);
    Append(key, s.lineSpacing);
    Append(key, s.alignment);
    Append(key, s.wrap);
    Append(key, s.truncate);
    Append(key, s.rightToLeft);
    Append(key, s.rect.x);
    Append(key, s.rect.y);
    Append(key, s.rect.width);
    Append(key, s.rect.height);
    return key;
  }

  std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries;
  std::list<std::string> m_order;  // most recently used first
};

LayoutCache& Kept() {
  static LayoutCache* cache = new LayoutCache();  // kept to the end of the process with the fonts
  return *cache;
}

}  // namespace

namespace TextLayout {

Texture2D& Atlas() { return F().Atlas(); }
uint64_t AtlasGeneration() { return F().Generation(); }

TextBlock Layout(const std::string& utf8, const TextSettings& s) { return *Kept().Get(utf8, s, true); }

std::shared_ptr<const TextBlock> Cached(const std::string& utf8, const TextSettings& s, bool glyphs) {
  return Kept().Get(utf8, s, glyphs);
}

}  // namespace TextLayout
}  // namespace engine

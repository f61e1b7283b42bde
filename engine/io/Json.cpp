/*
 * Writes JSON as a growing string, reads it through nlohmann::json, and inspects JSON text without
 * building a tree. The writer adds commas from a stack of open containers, so Begin and End calls
 * must pair up and each Key must be followed by one value. Parsed nodes are untyped pointers into
 * one shared document, and lookups that fail give a null node, so chained access needs no checks
 * between steps. ScanJson counts values through SAX events and can stop early, while
 * JsonMemberText and JsonEntryTexts cut slices out of the caller's text, which must outlive them.
 */
#include "engine/io/Json.h"
#include "engine/io/JsonParts.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/util/Utf8.h"

namespace engine {

using Doc = nlohmann::json;

// ---- writer -------------------------------------------------------------------------------------

void JsonWriter::BeforeValue() {
  // A value right after its key takes no comma, as Key already placed one if needed. Elsewhere the
  // innermost flag in m_first tells whether the container is still empty. Writing a=1 and b=2 in
  // an object: Key a clears the flag, Int 1 clears m_afterKey, Key b finds the flag false and
  // writes the comma.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (!m_first.empty()) {
    if (!m_first.back()) m_out += ',';
    m_first.back() = false;
  }
}

void JsonWriter::BeginObject() {
  // Must run before the push below, so that the comma is decided by the enclosing container and
  // not by the new one.
  BeforeValue();
  m_out += '{';
  m_first.push_back(true);
}

void JsonWriter::EndObject() {
  m_out += '}';
  // Uncovers the parent's flag, which BeginObject already cleared, so the next sibling gets its
  // comma. Without a matching BeginObject this would pop an empty vector, which is undefined.
  m_first.pop_back();
}

void JsonWriter::BeginArray() {
  BeforeValue();
  m_out += '[';
  m_first.push_back(true);
}

void JsonWriter::EndArray() {
  m_out += ']';
  m_first.pop_back();
}

void JsonWriter::Key(std::string_view key) {
  // A key counts as the container's next item, so the comma goes here; setting m_afterKey keeps
  // the value from adding a second one.
  BeforeValue();
  AppendQuoted(key);
  m_out += ':';
  m_afterKey = true;
}

void JsonWriter::Null() {
  BeforeValue();
  m_out += "null";
}

void JsonWriter::Bool(bool v) {
  BeforeValue();
  m_out += v ? "true" : "false";
}

void JsonWriter::Int(int64_t v) {
  BeforeValue();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminator, so the length comes from r.ptr. The longest int64_t takes 20
  // characters, well within the buffer.
  m_out.append(buf, r.ptr);
}

void JsonWriter::UInt(uint64_t v) {
  BeforeValue();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  m_out.append(buf, r.ptr);
}

void JsonWriter::Double(double v) {
  BeforeValue();
  // JSON has no form for NaN or infinity, so both are written as 0.
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  m_out.append(buf, r.ptr);
}

void JsonWriter::Float(float v) {
  BeforeValue();
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  // The float overload gives the shortest text that reads back to the same float: 0.1f becomes
  // 0.1, where widening to double first would give 0.10000000149011612.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  m_out.append(buf, r.ptr);
}

void JsonWriter::String(std::string_view v) {
  BeforeValue();
  AppendQuoted(v);
}

void JsonWriter::AppendQuoted(std::string_view text) {
  // Declared outside the if because v may point into it until the loop ends.
  std::string repaired;
  std::string_view v = text;
  if (!Utf8::IsValid(text)) {
    repaired = Utf8::MakeValid(text);
    v = repaired;
  }
  m_out += '"';
  // Unsigned, since with a signed char the bytes of multi-byte UTF-8 would be negative and fall
  // under the 0x20 test below.
  for (unsigned char c : v) {
    switch (c) {
      case '"': m_out += "\\\""; break;
      case '\\': m_out += "\\\\"; break;
      case '\n': m_out += "\\n"; break;
      case '\r': m_out += "\\r"; break;
      case '\t': m_out += "\\t"; break;
      case '\b': m_out += "\\b"; break;
      case '\f': m_out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          m_out += buf;
        } else {
          m_out += static_cast<char>(c);
        }
    }
  }
  m_out += '"';
}

void JsonWriter::Raw(std::string_view text) {
  // Only the comma is handled here; the text goes in unchecked, so it must be exactly one complete
  // JSON value.
  BeforeValue();
  m_out += text;
}

// ---- nodes --------------------------------------------------------------------------------------

namespace {
// One shared null value that stands in for a missing node, so the accessors need no null pointer
// branch of their own.
const Doc& NullJson() {
  static const Doc n;
  return n;
}
const Doc& J(const void* p) { return p ? *static_cast<const Doc*>(p) : NullJson(); }
}  // namespace

JsonNode::JsonNode() : m_node(nullptr) {}

JsonNode JsonNode::Parse(std::string_view text) {
  try {
    auto doc = std::make_shared<Doc>(Doc::parse(text));
    // The raw pointer stays valid because the shared_ptr beside it owns the tree; its deleter
    // still knows the real type after the cast to void. Nodes derived from this one carry the same
    // owner.
    const void* root = doc.get();
    return JsonNode(std::static_pointer_cast<const void>(doc), root);
  } catch (const Doc::exception& e) {
    throw JsonError(std::string("JSON parse error: ") + e.what());
  }
}

namespace {

// The SAX side of ScanJson: counts, and keeps only the way down to the current value.
class ShapeScanner {
 public:
  ShapeScanner(size_t maxValues, size_t maxDepth, JsonListVisitor onList, void* context)
      : m_maxValues(maxValues), m_maxDepth(maxDepth), m_onList(onList), m_context(context) {}

  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(Doc::number_integer_t) { return Value(); }
  bool number_unsigned(Doc::number_unsigned_t) { return Value(); }
  bool number_float(Doc::number_float_t, const Doc::string_t&) { return Value(); }
  bool string(Doc::string_t&) { return Value(); }
  bool binary(Doc::binary_t&) { return Value(); }
  bool start_object(size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(true); }
  bool end_array() { return Close(); }
  bool key(Doc::string_t& key) {
    // Kept until the next key, because only Open needs it, when the value turns out to be an
    // object or list.
    m_key = key;
    return true;
  }
  // Throwing here means that a false result from the parser can only come from a limit, not from
  // bad syntax.
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
    throw JsonError(std::string("JSON parse error: ") + e.what());
  }

  JsonShape shape;

 private:
  struct Level {
    bool list;
    size_t entries = 0;
  };
  // Counts a value and notes where it stands; false stops the scan.
  bool Value() {
    // The value past the limit is itself counted: with a limit of 3 the scan stops with
    // shape.values at 4.
    if (++shape.values > m_maxValues) {
      shape.complete = false;
      return false;
    }
    if (!m_levels.empty() && m_levels.back().list) {
      ++m_levels.back().entries;
      ++shape.listEntries;
    }
    return true;
  }
  bool Open(bool list) {
    const bool inList = !m_levels.empty() && m_levels.back().list;
    // Read before Value() raises the count, so it is the zero-based position: the second entry of
    // a list sees entries at 1.
    const size_t index = inList ? m_levels.back().entries : 0;
    if (!Value()) return false;
    // Checked before the push, so with a limit of 2 the third nested container stops the scan and
    // shape.depth stays 2, though that container has been counted as a value.
    if (m_levels.size() >= m_maxDepth) {
      shape.complete = false;
      shape.tooDeep = true;
      return false;
    }
    // The top container has no step, so m_place stays one shorter than m_levels. Close relies on
    // this.
    if (!m_levels.empty()) {
      JsonStep step;
      if (inList) {
        step.entry = true;
        step.index = index;
      } else {
        step.key = std::move(m_key);
      }
      m_place.push_back(std::move(step));
    }
    m_levels.push_back({list});
    shape.depth = std::max(shape.depth, m_levels.size());
    return true;
  }
  bool Close() {
    const Level level = m_levels.back();
    // Called before anything is popped, so m_place still leads to the list that is ending. For a
    // top-level list it is empty.
    if (level.list && m_onList) m_onList(m_context, m_place, level.entries);
    m_levels.pop_back();
    if (!m_place.empty() && !m_levels.empty()) m_place.pop_back();
    return true;
  }

  size_t m_maxValues;
  size_t m_maxDepth;
  JsonListVisitor m_onList;
  void* m_context;
  std::vector<Level> m_levels;
  std::vector<JsonStep> m_place;
  std::string m_key;
};

}  // namespace

JsonShape ScanJson(std::string_view text, size_t maxValues, size_t maxDepth, JsonListVisitor onList, void* context) {
  ShapeScanner scanner(maxValues, maxDepth, onList, context);
  // The result is not needed, since shape.complete records an early stop. Lists still open at that
  // point are never reported to onList.
  Doc::sax_parse(text, &scanner);
  return scanner.shape;
}

namespace {

// Steps over JSON text without building anything: strings (with their escapes) and nesting are followed,
// the rest is passed over as it stands.
class RawCursor {
 public:
  explicit RawCursor(std::string_view text) : m_text(text) {}

  bool AtEnd() { return SkipSpace() >= m_text.size(); }
  // Takes `c` after any white space.
  bool Take(char c) {
    if (SkipSpace() >= m_text.size() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // A string's contents as written (between its quotes).
  std::optional<std::string_view> String() {
    if (SkipSpace() >= m_text.size() || m_text[m_pos] != '"') return std::nullopt;
    const size_t from = ++m_pos;
    if (!PastString()) return std::nullopt;
    // m_pos is now past the closing quote, hence the minus one: for "ab" at the start of the text,
    // from is 1 and m_pos is 4, giving 2 characters. Escapes stay undecoded.
    return m_text.substr(from, m_pos - 1 - from);
  }
  // The text of the value that starts here.
  std::optional<std::string_view> Value() {
    if (SkipSpace() >= m_text.size()) return std::nullopt;
    const size_t from = m_pos;
    const char first = m_text[m_pos];
    if (first == '"') {
      ++m_pos;
      if (!PastString()) return std::nullopt;
    } else if (first == '{' || first == '[') {
      // The opening bracket is counted by the loop's first pass, so depth returns to 0 at its
      // partner. Braces and square brackets share one counter and are not matched by kind.
      size_t depth = 0;
      for (; m_pos < m_text.size(); ++m_pos) {
        const char c = m_text[m_pos];
        if (c == '"') {
          ++m_pos;
          if (!PastString()) return std::nullopt;
          // PastString stops after the closing quote and the loop is about to advance again;
          // without stepping back, the character after the string would be skipped.
          --m_pos;
        } else if (c == '{' || c == '[') {
          ++depth;
        } else if (c == '}' || c == ']') {
          if (--depth == 0) break;
        }
      }
      if (m_pos >= m_text.size()) return std::nullopt;
      ++m_pos;
    } else {
      while (m_pos < m_text.size() && !IsEnd(m_text[m_pos])) ++m_pos;
      // Nothing was consumed, as when a comma stands where a value should be. Other bare text is
      // returned without checking that it is a number or literal.
      if (m_pos == from) return std::nullopt;
    }
    return m_text.substr(from, m_pos - from);
  }

 private:
  static bool IsEnd(char c) { return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  size_t SkipSpace() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
      ++m_pos;
    return m_pos;
  }
  // From inside a string to just past its closing quote: the next quote not escaped by an odd run of
  // backslashes before it.
  bool PastString() {
    while (m_pos < m_text.size()) {
      // memchr jumps from quote to quote. One backslash before a quote escapes it and the search
      // goes on; two are an escaped backslash, so the quote closes the string. The count never
      // goes back past m_pos, where the unread text begins.
      const void* found = std::memchr(m_text.data() + m_pos, '"', m_text.size() - m_pos);
      if (!found) break;
      const size_t quote = static_cast<size_t>(static_cast<const char*>(found) - m_text.data());
      size_t backslashes = 0;
      while (quote - backslashes > m_pos && m_text[quote - backslashes - 1] == '\\') ++backslashes;
      m_pos = quote + 1;
      if (backslashes % 2 == 0) return true;
    }
    m_pos = m_text.size();
    return false;
  }

  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

std::optional<std::string_view> JsonMemberText(std::string_view objectText, std::string_view key) {
  RawCursor cursor(objectText);
  if (!cursor.Take('{')) return std::nullopt;
  if (cursor.Take('}')) return std::nullopt;
  do {
    const std::optional<std::string_view> name = cursor.String();
    if (!name || !cursor.Take(':')) return std::nullopt;
    const std::optional<std::string_view> value = cursor.Value();
    if (!value) return std::nullopt;
    // Keys are compared as written, so one spelled with escapes matches only the same spelling.
    // The first match wins, and the text after it is not looked at.
    if (*name == key) return value;
  } while (cursor.Take(','));
  return std::nullopt;
}

std::optional<std::vector<std::string_view>> JsonEntryTexts(std::string_view listText) {
  RawCursor cursor(listText);
  if (!cursor.Take('[')) return std::nullopt;
  std::vector<std::string_view> entries;
  // The empty list is handled apart because the loop below expects a value first. Unlike
  // JsonMemberText, this reads to the end and refuses anything but white space after the list.
  if (cursor.Take(']')) return cursor.AtEnd() ? std::optional(entries) : std::nullopt;
  do {
    const std::optional<std::string_view> value = cursor.Value();
    if (!value) return std::nullopt;
    entries.push_back(*value);
  } while (cursor.Take(','));
  if (!cursor.Take(']') || !cursor.AtEnd()) return std::nullopt;
  return entries;
}

std::optional<JsonNode> JsonNode::TryParse(std::string_view text) {
  try {
    return Parse(text);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

bool JsonNode::IsNull() const { return J(m_node).is_null(); }
bool JsonNode::IsObject() const { return J(m_node).is_object(); }
bool JsonNode::IsArray() const { return J(m_node).is_array(); }
bool JsonNode::IsString() const { return J(m_node).is_string(); }
bool JsonNode::IsNumber() const { return J(m_node).is_number(); }
bool JsonNode::IsInteger() const { return J(m_node).is_number_integer(); }
bool JsonNode::IsBool() const { return J(m_node).is_boolean(); }

// Tells a missing key from one whose value is null, which operator[] makes look alike.
bool JsonNode::Has(std::string_view key) const {
  const Doc& j = J(m_node);
  return j.is_object() && j.find(key) != j.end();
}

JsonNode JsonNode::operator[](std::string_view key) const {
  const Doc& j = J(m_node);
  if (!j.is_object()) return JsonNode(m_doc, nullptr);
  auto it = j.find(key);
  if (it == j.end()) return JsonNode(m_doc, nullptr);
  return JsonNode(m_doc, &*it);
}

size_t JsonNode::Size() const {
  const Doc& j = J(m_node);
  // The library gives a size of 1 for a string or number, so anything but a list or object is
  // answered with 0 here.
  return (j.is_array() || j.is_object()) ? j.size() : 0;
}

JsonNode JsonNode::At(size_t index) const {
  const Doc& j = J(m_node);
  if (!j.is_array() || index >= j.size()) return JsonNode(m_doc, nullptr);
  return JsonNode(m_doc, &j[index]);
}

// The library holds objects in a std::map, so keys come in sorted order, not in the order of the
// text.
std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  const Doc& j = J(m_node);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

namespace {
// Powers of two are exact as doubles, while INT64_MAX and UINT64_MAX are not and would round up to
// these values. The range tests therefore exclude the upper bound.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;
}  // namespace

int64_t JsonNode::AsInt(int64_t fallback) const {
  const Doc& j = J(m_node);
  // Must come before the integer test, which is also true for unsigned numbers; otherwise a value
  // above INT64_MAX would be converted to a negative one.
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    return v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
  }
  if (j.is_number_integer()) return j.get<int64_t>();
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::isnan(d)) return fallback;
    // Converting a double outside the target range is undefined in C++, so both ends are clamped
    // first. Exactly -2^63 fits and passes on to the cast.
    if (d >= kTwo63) return INT64_MAX;
    if (d < -kTwo63) return INT64_MIN;
    return static_cast<int64_t>(d);
  }
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  return fallback;
}

uint64_t JsonNode::AsUInt(uint64_t fallback) const {
  const Doc& j = J(m_node);
  if (j.is_number_unsigned()) return j.get<uint64_t>();
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    // Negative numbers clamp to 0 instead of wrapping. Booleans give the fallback here, whereas
    // AsInt turns them into 1 or 0.
    return v < 0 ? 0 : static_cast<uint64_t>(v);
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::isnan(d)) return fallback;
    if (d >= kTwo64) return UINT64_MAX;
    if (d <= 0) return 0;
    return static_cast<uint64_t>(d);
  }
  return fallback;
}

std::optional<int64_t> JsonNode::IntegerIn(int64_t lo, int64_t hi) const {
  const Doc& j = J(m_node);
  int64_t v = 0;
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    v = static_cast<int64_t>(u);
  } else if (j.is_number_integer()) {
    v = j.get<int64_t>();
  } else if (j.is_number_float()) {
    // Truncated before the range checks, so 255.7 is accepted with a hi of 255 and -0.9 with a lo
    // of 0.
    const double d = std::trunc(j.get<double>());
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(d >= -kTwo63 && d < kTwo63)) return std::nullopt;
    v = static_cast<int64_t>(d);
  } else {
    return std::nullopt;
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<uint64_t> JsonNode::UnsignedUpTo(uint64_t hi) const {
  const Doc& j = J(m_node);
  uint64_t v = 0;
  if (j.is_number_unsigned()) {
    v = j.get<uint64_t>();
  } else if (j.is_number_integer()) {
    const int64_t s = j.get<int64_t>();
    if (s < 0) return std::nullopt;
    v = static_cast<uint64_t>(s);
  } else if (j.is_number_float()) {
    const double d = std::trunc(j.get<double>());
    // A number such as -0.9 truncates to negative zero, which compares equal to 0 and so is
    // accepted as 0.
    if (!(d >= 0 && d < kTwo64)) return std::nullopt;
    v = static_cast<uint64_t>(d);
  } else {
    return std::nullopt;
  }
  if (v > hi) return std::nullopt;
  return v;
}

double JsonNode::AsDouble(double fallback) const {
  const Doc& j = J(m_node);
  return j.is_number() ? j.get<double>() : fallback;
}

bool JsonNode::AsBool(bool fallback) const {
  const Doc& j = J(m_node);
  if (j.is_boolean()) return j.get<bool>();
  // A number is true unless it is zero; strings such as "true" are not converted and give the
  // fallback.
  if (j.is_number()) return j.get<double>() != 0.0;
  return fallback;
}

std::string JsonNode::AsString(std::string fallback) const {
  const Doc& j = J(m_node);
  return j.is_string() ? j.get<std::string>() : fallback;
}

std::string JsonNode::Dump(int indent) const { return J(m_node).dump(indent); }

namespace json {
// Reached from ReadInteger when IntegerIn or UnsignedUpTo refuses a number, for example 300 for a
// uint8_t field.
void ReportOutOfRange(const JsonNode& n) {
  Log::Warning("The JSON number " + n.Dump() + " does not fit the range of its integer field, which keeps its value");
}

// VisitNamed pairs these names with the members by position, so their order must be kept. Each
// comma ends a name and blanks are dropped: "Name, Age" gives Name and Age.
std::vector<std::string> SplitFieldNames(const char* list) {
  std::vector<std::string> names;
  std::string current;
  for (const char* p = list; *p; ++p) {
    if (*p == ',') {
      names.push_back(current);
      current.clear();
    } else if (*p != ' ' && *p != '\t' && *p != '\n') {
      current += *p;
    }
  }
  // The last name has no comma after it, so it is added here; an empty list gives no names.
  if (!current.empty()) names.push_back(current);
  return names;
}
}  // namespace json

}  // namespace engine

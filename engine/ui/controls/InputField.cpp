/*
 * Edits a text kept as UTF-8 in m_text, decoding it to code points whenever characters are
 * counted, inserted or erased, so m_caret is an index of code points and not of bytes. Focus
 * starts in ActivateInputField and ends in DeactivateInputField, which sends onEndEdit. Between
 * the two, OnUpdateSelected feeds each frame's typed characters to Append and Backspace. Text from
 * code goes through SetTextInternal, and both ways share the rules in Validate and refresh the
 * label before listeners are told.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>

#include "engine/device/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {
namespace {
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // For a multi-byte lead this catches a sequence cut off by the end: a two-byte lead at index 4
    // of 5 bytes gives 4 + 1 >= 5. For a single byte the limit is one higher, so it is never
    // refused here.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      // A broken byte stands for itself as a replacement character.
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The shift leaves just the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask
    // 0x0F: 0x2 grows to 0x82 and then to 0x20AC.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      // Skips the lead byte alone, so the bytes after it are read again and a good character among
      // them is kept.
      ++i;
      continue;
    }
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The reverse of Decode, using the shortest form for each range: 0xE9 becomes the bytes C3 A9.
std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Code points from 0xC0 up all count as letters, which lets accented and non-Latin names through.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c >= 0xC0; }
}  // namespace

// Returns zero to refuse the character. When onValidateInput is set it replaces the content type's
// rules altogether.
char32_t InputField::Validate(const std::string& text, int pos, char32_t c) const {
  std::u32string t = Decode(text);
  pos = std::clamp(pos, 0, static_cast<int>(t.size()));
  if (onValidateInput) return onValidateInput(text, pos, c);
  const char32_t before = pos > 0 ? t[static_cast<size_t>(pos) - 1] : U'\0';
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return c;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber: {
      if (IsDigit(c)) return c;
      if (c == U'-' && pos == 0) return c;
      // A comma is stored as a dot, so looking for a dot is enough to refuse a second separator.
      if (contentType == ContentType::DecimalNumber && (c == U'.' || c == U',') && t.find(U'.') == std::u32string::npos)
        return U'.';
      return 0;
    }
    case ContentType::Pin:
      return IsDigit(c) ? c : 0;
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c) ? c : 0;
    case ContentType::Name: {
      if (IsLetter(c)) {
        bool wordStart = pos == 0 || before == U' ';
        // Fixes the case of ASCII letters by their place in the word: "anna MARIA" becomes "Anna
        // Maria". Other letters keep their case.
        if (wordStart && c >= U'a' && c <= U'z') return c - U'a' + U'A';
        if (!wordStart && c >= U'A' && c <= U'Z') return c - U'A' + U'a';
        return c;
      }
      if (c == U' ' && pos > 0 && before != U' ') return c;
      if (c == U'\'' && pos > 0 && before != U' ' && before != U'\'') return c;
      return 0;
    }
    case ContentType::EmailAddress: {
      if (IsDigit(c) || IsAsciiLetter(c)) return c;
      if (c == U'@') return t.find(U'@') == std::u32string::npos ? c : 0;
      static const std::u32string allowed = U"!#$%&'*+-/=?^_`{|}~.";
      // A dot straight after another dot is refused.
      if (allowed.find(c) != std::u32string::npos) return (c == U'.' && before == U'.') ? 0 : c;
      return 0;
    }
  }
  return c;
}

void InputField::SetTextInternal(const std::string& text, bool sendCallback) {
  // Content rules apply to text set from code too, one character at a time.
  std::u32string in = Decode(text), out;
  for (char32_t c : in) {
    if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
    if (c == U'\n' && lineType == LineType::SingleLine) continue;
    // Each character is checked against what has been accepted so far, not against the input. As a
    // DecimalNumber, "1a.2,3" becomes "1.23": the letter is refused, and so is the comma because a
    // dot is already there.
    char32_t v = contentType == ContentType::Standard && !onValidateInput
                     ? c
                     : Validate(Encode(out), static_cast<int>(out.size()), c);
    if (v) out += v;
  }
  std::string result = Encode(out);
  m_caret = static_cast<int>(out.size());
  // Unchanged text sends no callback, but the caret has moved to the end and the label is still
  // refreshed.
  if (result == m_text) {
    UpdateLabel();
    return;
  }
  m_text = result;
  UpdateLabel();
  if (sendCallback) onValueChanged.Invoke(m_text);
}

void InputField::SetText(const std::string& text) { SetTextInternal(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { SetTextInternal(text, false); }

void InputField::SetCaretPosition(int position) {
  m_caret = std::clamp(position, 0, static_cast<int>(Decode(m_text).size()));
}

void InputField::Append(char32_t c) {
  std::u32string t = Decode(m_text);
  if (characterLimit > 0 && static_cast<int>(t.size()) >= characterLimit) return;
  m_caret = std::clamp(m_caret, 0, static_cast<int>(t.size()));
  char32_t v = Validate(m_text, m_caret, c);
  if (!v) return;
  t.insert(t.begin() + m_caret, v);
  ++m_caret;
  m_text = Encode(t);
  UpdateLabel();
  // Sent last, so a listener that reads or sets the text finds text, caret and label in step.
  onValueChanged.Invoke(m_text);
}

void InputField::Backspace() {
  std::u32string t = Decode(m_text);
  m_caret = std::clamp(m_caret, 0, static_cast<int>(t.size()));
  if (m_caret == 0) return;
  // The caret is lowered first and then used as the index: at caret 3, character 2 is erased and
  // the caret ends at 2.
  t.erase(t.begin() + --m_caret);
  m_text = Encode(t);
  UpdateLabel();
  onValueChanged.Invoke(m_text);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
      // One mask character per code point, so a multi-byte character doesn't show as several.
      std::u32string masked(Decode(m_text).size(), asteriskChar);
      label->text = Encode(masked);
    } else {
      label->text = m_text;
    }
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
  // One press can arrive through both OnSelect and OnPointerClick; the focus check keeps the
  // second call from replacing m_originalText in mid-edit.
  if (!IsActive() || !IsInteractable() || m_focused) return;
  m_focused = true;
  m_wasCanceled = false;
  m_originalText = m_text;
  m_caret = static_cast<int>(Decode(m_text).size());
}

void InputField::DeactivateInputField() {
  if (!m_focused) return;
  // Cleared before any callback, so a listener that ends the edit again returns at once and
  // onEndEdit isn't sent twice.
  m_focused = false;
  // Restoring goes through SetText, so onValueChanged may come before onEndEdit.
  if (m_wasCanceled && restoreOriginalTextOnEscape) SetText(m_originalText);
  onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
  Text* label = textComponent.Get();
  if (!m_focused || !label || m_text.empty() || !label->IsActiveAndEnabled()) return;
  // The label counts its characters without line breaks: the caret goes after the shown one before it.
  const int shown = label->FindCaretIndex(eventData.position, eventData.PressEventCamera());
  const std::u32string t = Decode(m_text);
  int caret = 0;
  // Line breaks are stepped over without being counted: in "ab\ncd" with shown 3, the caret stops
  // at 4, just after the c.
  for (int seen = 0; caret < static_cast<int>(t.size()) && seen < shown; ++caret)
    if (t[static_cast<size_t>(caret)] != U'\n') ++seen;
  m_caret = caret;
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  if (!m_focused) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
  if (!m_focused) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    m_wasCanceled = true;
    DeactivateInputField();
    eventData.Use();
    return;
  }
  for (char32_t c : Decode(Input::InputString())) {
    // A line end or a listener may end the edit partway through the frame's input; the characters
    // left are dropped.
    if (!m_focused) break;
    if (c == U'\b') {
      if (!readOnly) Backspace();
    } else if (c == U'\n' || c == U'\r') {
      if (lineType == LineType::MultiLineNewline) {
        if (!readOnly) Append(U'\n');
      } else {
        onSubmit.Invoke(m_text);
        DeactivateInputField();
      }
    } else if (!readOnly && c >= 0x20) {
      Append(c);
    }
  }
  eventData.Use();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Focus is dropped directly, so disabling the field neither sends onEndEdit nor restores the
  // text.
  m_focused = false;
  Selectable::OnDisable();
}

}  // namespace engine

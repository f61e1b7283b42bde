#pragma once
// A single- or multi-line text entry. Pressing it selects and focuses it with the caret at the end; a tap
// on its text puts the caret in the gap between the drawn letters nearest to it. While focused it takes
// the text typed each frame at the caret (Input::InputString: '\b' deletes the character before the
// caret, '\n' ends a single-line edit or starts a new line), escape ends the edit restoring the text it started with. Losing focus sends
// onEndEdit with the text. The placeholder shows while the text is empty.

#include <functional>
#include <string>

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler, public ISubmitHandler {
 public:
  enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin, Custom };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  bool readOnly = false;
  bool restoreOriginalTextOnEscape = true;
  char32_t asteriskChar = U'*';
  // Custom check of each typed character: returns the character to insert, or 0 to refuse it.
  std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)> onValidateInput;

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;

  const std::string& GetText() const { return m_text; }
  // Sets the text (cut to the limit and the content type) and sends onValueChanged when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool IsFocused() const { return m_focused; }
  // Where typing goes: the number of characters (code points of the text) before the caret.
  int CaretPosition() const { return m_caret; }
  void SetCaretPosition(int position);
  bool WasCanceled() const { return m_wasCanceled; }

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetTextInternal(const std::string& text, bool sendCallback);
  // Whether `c` may be inserted into the text at `pos` (and the character actually inserted), by content
  // type.
  char32_t Validate(const std::string& text, int pos, char32_t c) const;
  void Append(char32_t c);
  void Backspace();
  void UpdateLabel();

  std::string m_text;
  std::string m_originalText;
  int m_caret = 0;
  bool m_focused = false;
  bool m_wasCanceled = false;
};

}  // namespace engine

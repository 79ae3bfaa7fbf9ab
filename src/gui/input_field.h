// The text input field: a value edited at a caret through a keyboard stand-in (tests and the
// line script type text into the selected field), a character limit, per-character validation
// and change and submit callbacks; a label shows the value, or the default text while empty
// and not selected (in the label's own colour, the value in the active text colour once set).
// While selected, the field keeps a caret geometry and a selection highlight geometry, in the
// label's local space, refreshed whenever the value, the caret, the selection or the selected
// state changes; the label lays them out (see input_label.h), and one that cannot leaves both
// empty. The field draws them through two overlay widgets under its label (input_overlay.h):
// the highlight just behind the label's text, the caret just in front of it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/event_listener.h"
#include "gui/geometry.h"

namespace engine {
class Fields;
}

namespace gui {

class UIInputLabel;
class UIInputOverlay;
class UILabel;

class UIInput : public engine::Behaviour {
public:
    // Built-in filters: Integer takes digits and a leading '-'; Float digits, one '.' and a
    // leading '-'; Alphanumeric the ASCII letters and digits.
    enum class Validation { None, Integer, Float, Alphanumeric };
    // Called for every character about to be inserted, with the text before it and the caret
    // index (in characters); returns the character to insert, or 0 to refuse it. When set it
    // replaces the built-in validation.
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t ch)>;

    // The plain label the field shows through; null when none or when it is another kind.
    UILabel* label() const;
    // The label the field shows through, of any kind.
    UIInputLabel* inputLabel() const { return m_label.get(); }
    void setLabel(UIInputLabel* label);
    const std::string& defaultText() const { return m_defaultText; }
    void setDefaultText(std::string text);
    // The label's colour while it shows the value (or the field is selected); the default text
    // keeps the label's own colour, the one it had when the field took it or, when later, when
    // the active colour was first set. Until set, the field leaves the label's colour alone and
    // this reads the label's colour (white without a label).
    engine::Color activeTextColor() const;
    void setActiveTextColor(engine::Color color);
    // 0: no limit; counts characters (code points).
    int characterLimit() const { return m_characterLimit; }
    void setCharacterLimit(int limit);
    // A password field's label shows one '*' for each character of the value, never the value.
    bool password() const { return m_password; }
    void setPassword(bool password);
    Validation validation() const { return m_validation; }
    void setValidation(Validation v) { m_validation = v; }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    bool hasValidator() const { return static_cast<bool>(m_validator); }

    // UTF-8.
    const std::string& value() const { return m_value; }
    // Replaces the text through the limit and the validation (characters refused are dropped)
    // and puts the caret at its end; onChange runs when the text changed. Invalid UTF-8 is
    // refused with a log line and changes nothing.
    void setValue(std::string_view text);
    int length() const;
    // In characters, 0 .. length().
    int caretPosition() const { return m_caret; }
    // Moves the caret and collapses the selection onto it.
    void setCaretPosition(int position);
    // The selection runs from its start to the caret (either order); empty when they are equal.
    // Editing the text or moving the caret collapses it.
    int selectionStart() const { return m_selectionStart; }
    bool hasSelection() const { return m_selectionStart != m_caret; }
    // Both clamped to 0 .. length().
    void setSelection(int start, int caret);

    // ---- caret and selection geometry ----
    engine::Color caretColor() const { return m_caretColor; }
    void setCaretColor(engine::Color color);
    engine::Color selectionColor() const { return m_selectionColor; }
    void setSelectionColor(engine::Color color);
    // Empty while the field is not selected, shows the default text, or its label cannot lay
    // a caret out.
    const UIGeometry& caretGeometry() const { return m_caretGeometry; }
    const UIGeometry& highlightGeometry() const { return m_highlightGeometry; }
    // The widgets that draw them under the label; null until the field first had a caret to
    // show.
    UIInputOverlay* caretOverlay() const { return m_caretOverlay.get(); }
    UIInputOverlay* highlightOverlay() const { return m_highlightOverlay.get(); }

    // ---- the keyboard stand-in ----
    // The selected field takes typed text; a click or a press selects a field. At most one
    // field is selected: selecting one deselects the other first. onSelect runs only when a
    // field's state changes.
    bool isSelected() const;
    void setSelected(bool selected);
    static UIInput* selection();
    // Inserts at the caret, character by character through the limit and the validation; a
    // '\n' submits instead. onChange runs once when the text changed.
    void insert(std::string_view utf8);
    // Removes the character before the caret.
    void backspace();
    // Runs onSubmit (current() reads the field meanwhile).
    void submit();
    // Types into the selected field; false when none is selected.
    static bool type(std::string_view utf8);

    CallbackList<> onChange;
    CallbackList<> onSubmit;
    static UIInput* current();

    void onClick() override;
    void onPress(bool pressed) override;
    void onDisable() override;
    void onDestroy() override;
    void awake() override;

    static void describe(engine::Fields& f);

protected:
    // The toolkit's selection handling (the field becomes or stops being the selection, and the
    // label shows the value or the default text). Fields that react to selection override it
    // and call this one.
    virtual void onSelect(bool isSelected);

private:
    char32_t validate(const std::u32string& text, int index, char32_t ch) const;
    bool insertChars(const std::u32string& chars);
    void commit(std::u32string text, int caret);
    void notify(CallbackList<>& list);
    void showText();
    void refreshGeometry();
    void layOutCaret();
    void refreshOverlays();
    void dropOverlays();

    engine::Ref<UIInputLabel> m_label;
    std::string m_defaultText;
    engine::Color m_defaultColor = engine::Color::white();
    engine::Color m_activeColor = engine::Color::white();
    bool m_hasActiveColor = false;
    int m_characterLimit = 0;
    bool m_password = false;
    Validation m_validation = Validation::None;
    Validator m_validator;
    std::string m_value;
    int m_caret = 0;
    int m_selectionStart = 0;
    engine::Color m_caretColor = engine::Color::white();
    engine::Color m_selectionColor{0.4f, 0.6f, 1, 0.5f};
    UIGeometry m_caretGeometry;
    UIGeometry m_highlightGeometry;
    engine::Ref<UIInputOverlay> m_caretOverlay;
    engine::Ref<UIInputOverlay> m_highlightOverlay;
};

void to_json(nlohmann::json& j, const UIInput::Validation& v);
void from_json(const nlohmann::json& j, UIInput::Validation& v);

// UTF-8 to code points; false for malformed input (overlong forms, surrogates, truncation).
bool decodeUtf8(std::string_view utf8, std::u32string& out);
std::string encodeUtf8(const std::u32string& text);

}  // namespace gui

/*
 * Keeps an edited text value, its caret and selection, and mirrors them into a label and two
 * overlay widgets. Typed text, backspace and setValue build a new string of code points and hand
 * it to commit, which stores it as UTF-8, redraws and then runs onChange. Display changes go
 * through showText, which ends in refreshGeometry: first the caret and highlight are laid out,
 * then the overlays follow. Which field is selected and which one is notifying are shared by all
 * fields.
 */
#include "gui/input_field.h"

#include "engine/utf8.h"

#include <optional>

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "gui/input_label.h"
#include "gui/input_overlay.h"
#include "gui/label.h"

namespace gui {

namespace {

// Set only while notify runs a callback list, and null outside of that.
UIInput* g_currentInput = nullptr;
engine::Ref<UIInput> g_selection;

constexpr std::array<std::pair<UIInput::Validation, const char*>, 4> kValidations{{
    {UIInput::Validation::None, "None"},
    {UIInput::Validation::Integer, "Integer"},
    {UIInput::Validation::Float, "Float"},
    {UIInput::Validation::Alphanumeric, "Alphanumeric"},
}};

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

}  // namespace

// A value outside the table leaves j as it was.
void to_json(nlohmann::json& j, const UIInput::Validation& v) {
    for (const auto& [value, name] : kValidations) {
        if (value == v) j = name;
    }
}

// A JSON value that is not a string throws from get_ref, and an unknown name throws below; v stays
// unchanged in both cases.
void from_json(const nlohmann::json& j, UIInput::Validation& v) {
    const std::string& text = j.get_ref<const std::string&>();
    for (const auto& [value, name] : kValidations) {
        if (text == name) {
            v = value;
            return;
        }
    }
    throw nlohmann::json::other_error::create(501, "unknown input validation '" + text + "'", &j);
}

// ---- UTF-8 ----

bool decodeUtf8(std::string_view utf8, std::u32string& out) {
    std::optional<std::u32string> decoded = engine::utf8::decodeStrict(utf8);
    // On failure out is untouched, so callers that pass a fresh string and skip the result go on
    // with an empty text.
    if (!decoded) return false;
    out = std::move(*decoded);
    return true;
}

std::string encodeUtf8(const std::u32string& text) {
    return engine::utf8::encode(text);
}

// ---- UIInput ----

UIInput* UIInput::current() {
    return g_currentInput;
}
UIInput* UIInput::selection() {
    return g_selection.get();
}

UILabel* UIInput::label() const {
    return dynamic_cast<UILabel*>(m_label.get());
}

void UIInput::setLabel(UIInputLabel* label) {
    // The overlays are children of the old label's game object, so they are destroyed here and
    // made again under the new label when there is something to draw.
    if (label != m_label.get()) dropOverlays();
    m_label = label;
    // Read before showText, which may paint the label in the active colour.
    if (label) m_defaultColor = label->color();
    showText();
}

engine::Color UIInput::activeTextColor() const {
    if (m_hasActiveColor) return m_activeColor;
    UIInputLabel* l = m_label.get();
    return l ? l->color() : engine::Color::white();
}

void UIInput::setActiveTextColor(engine::Color color) {
    // Until now the label's colour was its own: that is the one the default text keeps.
    if (!m_hasActiveColor && hasAwoken()) {
        // Taken only the first time: later the label may already wear the active colour, and
        // reading it would lose the default one.
        if (UIInputLabel* l = m_label.get()) m_defaultColor = l->color();
    }
    m_activeColor = color;
    m_hasActiveColor = true;
    showText();
}

void UIInput::setDefaultText(std::string text) {
    m_defaultText = std::move(text);
    showText();
}

void UIInput::setPassword(bool password) {
    m_password = password;
    showText();
}

void UIInput::setCharacterLimit(int limit) {
    // Negative limits become 0, meaning no limit. A value that is already longer stays until the
    // next edit; setValue cuts its text, while insert just adds nothing.
    m_characterLimit = std::max(0, limit);
}

// Counts code points, not bytes: "né" takes three bytes and has length 2. A malformed value counts
// as 0.
int UIInput::length() const {
    std::u32string chars;
    decodeUtf8(m_value, chars);
    return static_cast<int>(chars.size());
}

void UIInput::setCaretPosition(int position) {
    m_caret = std::clamp(position, 0, length());
    m_selectionStart = m_caret;
    refreshGeometry();
}

void UIInput::setSelection(int start, int caret) {
    int n = length();
    // With five characters, setSelection(4, 9) selects from 4 to 5.
    m_selectionStart = std::clamp(start, 0, n);
    m_caret = std::clamp(caret, 0, n);
    refreshGeometry();
}

void UIInput::setCaretColor(engine::Color color) {
    m_caretColor = color;
    refreshGeometry();
}

void UIInput::setSelectionColor(engine::Color color) {
    m_selectionColor = color;
    refreshGeometry();
}

bool UIInput::isSelected() const {
    return g_selection.get() == this;
}

void UIInput::setSelected(bool selected) {
    if (selected == isSelected()) return;
    if (selected) {
        UIInput* previous = selection();
        // The old field is deselected while it still holds g_selection, so its onSelect can clear
        // it before this field takes over.
        if (previous) previous->onSelect(false);
        // The previous field's handler may have selected this one already.
        if (isSelected()) return;
    }
    onSelect(selected);
}

void UIInput::onSelect(bool isSelected) {
    if (isSelected) {
        g_selection = this;
    } else if (this->isSelected()) {
        // Only the field that holds the selection clears it, so a late deselect cannot take it
        // from another field. The parameter hides the method of the same name, hence this->.
        g_selection.reset();
    }
    // Runs after g_selection changed, since showText and the caret layout both ask isSelected.
    showText();
}

char32_t UIInput::validate(const std::u32string& text, int index, char32_t ch) const {
    // The validator gets the text as UTF-8 but the index in characters, so the index is no byte
    // offset once the text holds non-ASCII characters.
    if (m_validator) return m_validator(encodeUtf8(text), index, ch);
    switch (m_validation) {
        case Validation::None:
            return ch;
        case Validation::Integer:
            if (isDigit(ch)) return ch;
            // A second '-' is refused even at the front: with "-5" and the caret at 0, another '-'
            // returns 0.
            if (ch == U'-' && index == 0 && text.find(U'-') == std::u32string::npos) return ch;
            return 0;
        case Validation::Float:
            if (isDigit(ch)) return ch;
            if (ch == U'.' && text.find(U'.') == std::u32string::npos) return ch;
            if (ch == U'-' && index == 0 && text.find(U'-') == std::u32string::npos) return ch;
            return 0;
        case Validation::Alphanumeric:
            if (isDigit(ch) || (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z')) return ch;
            return 0;
    }
    return ch;
}

void UIInput::notify(CallbackList<>& list) {
    // A callback may edit or submit another field, which nests this call; restoring the previous
    // pointer gives the outer callback its own current() back.
    UIInput* previous = g_currentInput;
    g_currentInput = this;
    list.invoke();
    g_currentInput = previous;
}

void UIInput::commit(std::u32string text, int caret) {
    std::string encoded = encodeUtf8(text);
    m_caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    m_selectionStart = m_caret;
    // Unchanged text still redraws, because the caret may have moved or a selection collapsed, but
    // onChange does not run.
    if (encoded == m_value) {
        refreshGeometry();
        return;
    }
    m_value = std::move(encoded);
    // The label is updated before the listeners run, so they see the new value and its display
    // together.
    showText();
    notify(onChange);
}

// Returns true when a newline asked for a submit and the field still exists. Characters after the
// newline are dropped, those before it are committed first.
bool UIInput::insertChars(const std::u32string& chars) {
    std::u32string text;
    decodeUtf8(m_value, text);
    int caret = std::clamp(m_caret, 0, static_cast<int>(text.size()));
    bool submitted = false;
    for (char32_t ch : chars) {
        if (ch == U'\n') {
            submitted = true;
            break;
        }
        // A full field ends the loop, while a refused character is only skipped. With limit 4,
        // value "ab" and caret 1, inserting "xyz" gives "axyb" with the caret at 3.
        if (m_characterLimit > 0 && static_cast<int>(text.size()) >= m_characterLimit) break;
        char32_t accepted = validate(text, caret, ch);
        if (accepted == 0) continue;
        text.insert(text.begin() + caret, accepted);
        ++caret;
    }
    // commit runs onChange, whose listeners may destroy this field; the reference lets the return
    // value tell the caller not to submit then.
    engine::Ref<UIInput> self(this);
    commit(std::move(text), caret);
    return submitted && self;
}

void UIInput::setValue(std::string_view text) {
    std::u32string chars;
    if (!decodeUtf8(text, chars)) {
        engine::Log::warningf("UIInput on '{}': the text is not valid UTF-8; ignored",
                              gameObject()->path());
        return;
    }
    std::u32string kept;
    for (char32_t ch : chars) {
        if (m_characterLimit > 0 && static_cast<int>(kept.size()) >= m_characterLimit) break;
        // Each character is checked against what was kept so far, as if typed at the end: under
        // Integer "1-2" becomes "12". A newline has no submit meaning here and goes through
        // validation like other characters.
        char32_t accepted = validate(kept, static_cast<int>(kept.size()), ch);
        if (accepted != 0) kept.push_back(accepted);
    }
    // Read before the call, because kept is moved from in the same argument list.
    int end = static_cast<int>(kept.size());
    commit(std::move(kept), end);
}

void UIInput::insert(std::string_view utf8) {
    std::u32string chars;
    if (!decodeUtf8(utf8, chars)) {
        engine::Log::warningf("UIInput on '{}': typed text is not valid UTF-8; ignored",
                              gameObject()->path());
        return;
    }
    if (insertChars(chars)) submit();
}

void UIInput::backspace() {
    std::u32string text;
    decodeUtf8(m_value, text);
    int caret = std::clamp(m_caret, 0, static_cast<int>(text.size()));
    if (caret == 0) return;
    text.erase(text.begin() + (caret - 1));
    commit(std::move(text), caret - 1);
}

void UIInput::submit() {
    notify(onSubmit);
}

bool UIInput::type(std::string_view utf8) {
    UIInput* field = selection();
    // A selected field that is inactive or disabled takes no text, and the caller gets false.
    if (!field || !field->isActiveAndEnabled()) return false;
    field->insert(utf8);
    return true;
}

void UIInput::onClick() {
    if (isActiveAndEnabled()) setSelected(true);
}

void UIInput::onPress(bool pressed) {
    if (pressed && isActiveAndEnabled()) setSelected(true);
}

void UIInput::onDisable() {
    if (isSelected()) {
        // Calls onSelect directly, so overrides hear of the deselection; the base version also
        // refreshes the label.
        onSelect(false);
    } else {
        showText();
    }
}

void UIInput::onDestroy() {
    // The overlays hang under the label's game object, not this one, so they would outlive the
    // field.
    dropOverlays();
}

void UIInput::awake() {
    // A value loaded with the component starts with the caret at its end.
    m_caret = length();
    m_selectionStart = m_caret;
    if (UIInputLabel* l = m_label.get()) m_defaultColor = l->color();
    showText();
}

void UIInput::showText() {
    UIInputLabel* l = m_label.get();
    if (!l) {
        refreshGeometry();
        return;
    }
    // Selecting an empty field hides the default text, so the caret stands in a blank label.
    bool showDefault = m_value.empty() && !isSelected();
    if (showDefault)
        l->setInputText(m_defaultText);
    else
        l->setInputText(m_password ? std::string(static_cast<size_t>(length()), '*') : m_value);
    // Before awake the label may not have its own colour yet (templates load in any order).
    if (m_hasActiveColor && hasAwoken()) l->setColor(showDefault ? m_defaultColor : m_activeColor);
    refreshGeometry();
}

void UIInput::layOutCaret() {
    // Cleared first, so that leaving early means empty geometry and the overlays stop drawing.
    m_caretGeometry.clear();
    m_highlightGeometry.clear();
    // An unselected field shows no caret, whatever its label shows.
    UIInputLabel* l = m_label.get();
    if (!l || !isSelected()) return;
    int n = length();
    // Stored positions are clamped again because describe binds m_value directly, past commit: a
    // caret of 7 in a three-character value is laid out at 3.
    l->fillCaretGeometry(std::clamp(m_selectionStart, 0, n), std::clamp(m_caret, 0, n),
                         m_caretGeometry, m_highlightGeometry, m_caretColor, m_selectionColor);
}

void UIInput::refreshGeometry() {
    layOutCaret();
    refreshOverlays();
}

void UIInput::refreshOverlays() {
    UIInputLabel* l = m_label.get();
    // Either geometry is enough to create both overlays, so a caret without a selection also makes
    // the highlight widget.
    bool shown = m_caretGeometry.hasVertices() || m_highlightGeometry.hasVertices();
    if (!l) return;
    // Made the first time there is something to draw; after that they follow every change
    // (an unselected field's geometry is empty, so they draw nothing).
    auto place = [&](engine::Ref<UIInputOverlay>& ref, UIInputOverlay::Part part, const char* name,
                     int depth) {
        UIInputOverlay* o = ref.get();
        if (!o) {
            if (!shown) return;
            engine::GameObject* go = engine::GameObject::create(name, l->gameObject());
            o = go->addComponent<UIInputOverlay>();
            o->bind(this, part);
            ref = o;
        }
        // The label's rectangle, so that a clipping panel culls the overlay with the label.
        o->setPivot(l->pivot());
        o->setDimensions(l->width(), l->height());
        o->transform().setLocalPosition({0, 0, 0});
        o->setDepth(depth);
        o->setSaturation(l->saturation());
        o->setBrighten(l->brighten());
        // Needed even when all the properties above are the same, since moving the caret changes
        // only the geometry the overlay draws.
        o->markAsChanged();
    };
    // For a label at depth 5 the highlight sits at 4 and the caret at 6.
    place(m_highlightOverlay, UIInputOverlay::Part::Highlight, UIInputOverlay::kHighlightName,
          l->depth() - 1);
    place(m_caretOverlay, UIInputOverlay::Part::Caret, UIInputOverlay::kCaretName, l->depth() + 1);
}

void UIInput::dropOverlays() {
    for (engine::Ref<UIInputOverlay>* ref : {&m_caretOverlay, &m_highlightOverlay}) {
        if (UIInputOverlay* o = ref->get()) engine::destroy(o->gameObject());
        // Emptied so that the next refresh makes a new overlay instead of reusing the destroyed
        // one.
        ref->reset();
    }
}

void UIInput::describe(engine::Fields& f) {
    f.ref("label", &UIInput::m_label)
        .value("defaultText", &UIInput::m_defaultText)
        .value("characterLimit", &UIInput::m_characterLimit)
        .value("password", &UIInput::m_password)
        .value("validation", &UIInput::m_validation)
        // null while unset, so that clones leave their label's colour alone as well.
        .property<UIInput, nlohmann::json>(
            "activeTextColor",
            [](const UIInput& i) {
                return i.m_hasActiveColor ? nlohmann::json(i.m_activeColor) : nlohmann::json();
            },
            [](UIInput& i, nlohmann::json j) {
                if (j.is_null()) {
                    i.m_hasActiveColor = false;
                } else {
                    // Goes through the setter, so that a field already awake saves the label's own
                    // colour before the active one replaces it.
                    i.setActiveTextColor(j.get<engine::Color>());
                }
            })
        .value("value", &UIInput::m_value);
}

}  // namespace gui

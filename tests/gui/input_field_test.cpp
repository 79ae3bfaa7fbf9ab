// The input field: typing at the caret through the keyboard stand-in, limits, validation,
// change and submit callbacks, selection by touch, the label; and the pop-up list.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input_script.h"
#include "engine/templates.h"
#include "gui/draw_call.h"
#include "gui/input_field.h"
#include "gui/input_label.h"
#include "gui/input_overlay.h"
#include "gui/label.h"
#include "gui/popup_list.h"
#include "input_fixture.h"

using namespace engine;
using namespace gui;

namespace guitest {
namespace {

// Fixture for a field on a 200 by 40 widget with a plain label as its child. The field's callbacks
// append to the two lists below, so a test can check how often and in what order they ran, not
// just the final value.
class InputFieldTest : public InteractionTest {
public:
    InputFieldTest() {
        go = widget("Name", panelGo, {0, 0, 0}, 200, 40);
        GameObject* labelGo = GameObject::create("Label", go);
        label = labelGo->addComponent<UILabel>();
        field = go->addComponent<UIInput>();
        field->setLabel(label);
        field->setDefaultText("Enter a name");
        // The value is read through UIInput::current(), not the field pointer, so a recorded entry
        // also shows that current() names the notifying field while its callbacks run.
        field->onChange.add([this] { changes.push_back(UIInput::current()->value()); });
        field->onSubmit.add([this] { submits.push_back(UIInput::current()->value()); });
    }
    // The selection is static and outlives a test, so it is given up here. The field must still
    // exist at this point, as the pointer is used unchecked.
    ~InputFieldTest() override { field->setSelected(false); }

    GameObject* go;
    UILabel* label;
    UIInput* field;
    std::vector<std::string> changes, submits;
};

TEST_F(InputFieldTest, ATapSelectsAndTypedTextGoesInAtTheCaret) {
    EXPECT_EQ(label->text(), "Enter a name");
    // With no field selected, typed text has nowhere to go and type() says so by returning false.
    EXPECT_FALSE(UIInput::type("x"));
    ASSERT_TRUE(tap(*go));
    frames(3);
    EXPECT_TRUE(field->isSelected());
    EXPECT_EQ(UIInput::selection(), field);
    // Selecting an empty field takes the default text away, though the value was empty all along.
    EXPECT_EQ(label->text(), "");

    ASSERT_TRUE(UIInput::type("héllo"));
    EXPECT_EQ(field->value(), "héllo");
    // Length and caret count characters, not bytes: "héllo" is 6 bytes in UTF-8 but 5 characters.
    EXPECT_EQ(field->length(), 5);
    EXPECT_EQ(field->caretPosition(), 5);
    // Caret 1 lies between 'h' and 'é'. The inserted character is three bytes long yet moves the
    // caret by one, to 2.
    field->setCaretPosition(1);
    field->insert("你");
    EXPECT_EQ(field->value(), "h你éllo");
    EXPECT_EQ(field->caretPosition(), 2);
    // Removes the character before the caret, which is the one just inserted, and so restores
    // "héllo".
    field->backspace();
    // A caret past the end is clamped to the length, here 5, so the next insertion appends.
    field->setCaretPosition(99);
    EXPECT_EQ(field->caretPosition(), 5);
    EXPECT_EQ(label->text(), "héllo");
    // One change per insertion, not per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "h你éllo", "héllo"}));

    // A line feed submits and is not inserted.
    field->insert("!\nignored");
    // The '!' before the line feed goes in first, so the submit callback already sees it; what
    // follows the line feed is dropped.
    EXPECT_EQ(field->value(), "héllo!");
    EXPECT_EQ(submits, (std::vector<std::string>{"héllo!"}));
}

// The line script's type focuses the field, clears it and types through the keyboard stand-in;
// expecttext reads what the field's label (or a label itself) shows.
TEST_F(InputFieldTest, TheLineScriptTypesIntoAFieldAndReadsItsLabel) {
    gui::registerComponents();
    // A value of two characters gives the script's type line something to clear: it passes through
    // "a" and "" before "ann" goes in as a single insertion.
    field->setValue("al");
    // Drops anything recorded by the set-up, so that the list holds the script's changes alone.
    changes.clear();
    std::string error;
    auto script = engine::InputScript::parse(
        "type UIRoot/Panel/Name ann\n"
        "expecttext UIRoot/Panel/Name ann\n"
        "expecttext UIRoot/Panel/Name/Label ann\n"
        "type UIRoot/Panel/Name/Label x",
        error);
    ASSERT_TRUE(script) << error;
    engine::InputScriptRunner runner(world, std::move(*script));
    frames(2);
    ASSERT_TRUE(runner.finished());
    EXPECT_TRUE(field->isSelected());
    EXPECT_EQ(field->value(), "ann");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "", "ann"})) << "two keys back, then typed";
    // The last script line aims at the label's object, which holds no UIInput. The runner stops
    // there with the line's number in its error, and a stopped runner counts as finished too.
    EXPECT_EQ(runner.error(), "line 4: 'UIRoot/Panel/Name/Label' is not an input field");
}

TEST_F(InputFieldTest, APasswordFieldShowsOneStarPerCharacterAndKeepsTheValue) {
    // Four characters in five bytes: a star per byte would show five.
    field->setValue("pä55");
    field->setPassword(true);
    EXPECT_EQ(label->text(), "****");
    EXPECT_EQ(field->value(), "pä55");
    ASSERT_TRUE(tap(*go));
    frames(3);
    UIInput::type("x");
    EXPECT_EQ(label->text(), "*****");
    // Emptied and deselected, a password field shows its default text as it is, not as stars.
    field->setValue("");
    field->setSelected(false);
    EXPECT_EQ(label->text(), "Enter a name");
}

TEST_F(InputFieldTest, LimitAndBuiltInValidation) {
    struct Case {
        UIInput::Validation validation;
        int limit;
        const char* typed;
        const char* kept;
    };
    // A limit of 0 means no limit, and limits count characters, not bytes. Refused characters are
    // dropped singly while the rest goes in: Integer takes a minus only at the start, so "-12-3a4"
    // loses its second '-' and the 'a'; Float also takes one point, so "-1.2.3x" becomes "-1.23".
    const Case cases[] = {
        {UIInput::Validation::None, 4, "abcdef", "abcd"},
        {UIInput::Validation::None, 3, "你好吗啊", "你好吗"},
        {UIInput::Validation::Integer, 0, "-12-3a4", "-1234"},
        {UIInput::Validation::Float, 0, "-1.2.3x", "-1.23"},
        {UIInput::Validation::Alphanumeric, 0, "a b_C9!", "abC9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // insert() adds to what is there, so each case has to start from an empty field.
        field->setValue("");
        field->setValidation(c.validation);
        field->setCharacterLimit(c.limit);
        field->insert(c.typed);
        EXPECT_EQ(field->value(), c.kept);
    }
}

TEST_F(InputFieldTest, ACustomValidatorReplacesTheBuiltInOne) {
    // Integer would refuse every letter typed below, so any letter kept shows that the custom
    // validator runs in its place.
    field->setValidation(UIInput::Validation::Integer);
    std::vector<int> indexes;
    // Refuses vowels, upper-cases the rest.
    field->setValidator([&](const std::string&, int index, char32_t ch) -> char32_t {
        indexes.push_back(index);
        // Returning 0 drops the character; any other result is what goes in, so a validator can
        // also change characters.
        if (std::u32string(U"aeiou").find(ch) != std::u32string::npos) return 0;
        // Lower and upper case lie 32 apart in ASCII. Anything outside a to z, such as the space
        // in "open door", passes unchanged.
        return ch >= U'a' && ch <= U'z' ? ch - 32 : ch;
    });
    field->insert("banana");
    EXPECT_EQ(field->value(), "BNN");
    // The index is the place the character would take in the text kept so far, not its place in
    // the input. 'b' is offered at 0; the first 'a' is refused at 1, so 'n' is offered at 1 again,
    // and so on up to 3.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    // setValue() filters through the validator as well, not only typed text.
    field->setValue("open door");
    EXPECT_EQ(field->value(), "PN DR");
}

TEST_F(InputFieldTest, InvalidTextIsRefusedAndChangesNothing) {
    field->setValue("ok");
    changes.clear();
    // The last byte opens a two-byte sequence that never ends. The whole text is refused, the
    // readable part before it included.
    field->setValue("bad \xC3");
    field->insert("\xED\xA0\x80");  // a surrogate
    field->insert("\xC0\xAF");      // an overlong '/'
    EXPECT_EQ(field->value(), "ok");
    EXPECT_TRUE(changes.empty());
    // One message for each of the three refused calls.
    EXPECT_EQ(log.count("not valid UTF-8"), 3) << log.text();
}

TEST_F(InputFieldTest, DisablingDropsTheSelection) {
    field->setSelected(true);
    // Disabling a selected field clears the static selection, and as the value is empty the
    // default text comes back.
    field->setEnabled(false);
    EXPECT_EQ(UIInput::selection(), nullptr);
    EXPECT_EQ(label->text(), "Enter a name");
}

TEST_F(InputFieldTest, APlainLabelLaysOutNoCaretSoTheFieldDrawsNone) {
    EXPECT_EQ(field->label(), label);
    EXPECT_EQ(field->inputLabel(), label);
    field->setSelected(true);
    field->insert("abc");
    // The first argument is the fixed end of the selection, the second the caret, so the caret is
    // now at 2.
    field->setSelection(0, 2);
    EXPECT_TRUE(field->hasSelection());
    // The selection exists, but a plain UILabel supplies no geometry for it, so both stay empty.
    EXPECT_FALSE(field->caretGeometry().hasVertices());
    EXPECT_FALSE(field->highlightGeometry().hasVertices());
    // Editing collapses the selection onto the caret; so does moving the caret.
    field->insert("x");
    // The text goes in at caret 2 and the selected "ab" is kept, not replaced. Both ends of the
    // selection then sit at 3.
    EXPECT_EQ(field->value(), "abxc");
    EXPECT_EQ(field->selectionStart(), 3);
    // Each end is clamped to 0 through 4 on its own and their order is kept, so a selection may
    // run backwards from 4 to 0.
    field->setSelection(9, -4);
    EXPECT_EQ(field->selectionStart(), 4);
    EXPECT_EQ(field->caretPosition(), 0);
    field->setCaretPosition(2);
    EXPECT_FALSE(field->hasSelection());
}

TEST_F(InputFieldTest, TheValueTakesTheActiveColourAndTheDefaultTextKeepsTheLabelsOwn) {
    const Color grey(0.5f, 0.5f, 0.5f, 1), black(0, 0, 0, 1);
    // Until an active colour is set the field leaves the label's colour alone.
    label->setColor(grey);
    field->setValue("Ann");
    EXPECT_EQ(label->color(), grey);
    // With no active colour set, the getter answers with the label's own colour.
    EXPECT_EQ(field->activeTextColor(), grey);
    field->setValue("");

    // Set while the label shows the default text in grey; that grey is what must return whenever
    // the default text does.
    field->setActiveTextColor(black);
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* text;
        Color color;
    };
    // The steps build on each other, so their order matters. The colour depends on whether the
    // default text is showing, not on the value being empty: a selected empty field shows "" in
    // the active colour.
    const Step steps[] = {
        {"empty shows the default text", [] {}, "Enter a name", grey},
        {"a value", [&] { field->setValue("Ann"); }, "Ann", black},
        {"emptied again", [&] { field->setValue(""); }, "Enter a name", grey},
        {"selected while empty", [&] { field->setSelected(true); }, "", black},
        {"deselected", [&] { field->setSelected(false); }, "Enter a name", grey},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(label->text(), step.text);
        EXPECT_EQ(label->color(), step.color);
    }

    // From a template, and cloned: a field without an active colour stays without one.
    registerComponents();
    // Field has an active colour and a separate label child; Plain has no active colour and refers
    // to the label on its own object.
    Templates::registerTemplate("test/Field", nlohmann::json::parse(R"({"name": "Field",
        "components": [{"type": "UIInput", "label": "@Label", "defaultText": "Type",
                        "activeTextColor": "000000"}],
        "children": [{"name": "Label", "components": [{"type": "UILabel", "color": "808080"}]},
                     {"name": "Plain", "components": [{"type": "UIInput", "label": "@Plain"},
                                                      {"type": "UILabel", "color": "ff0000"}]}]})"));
    GameObject* made = Templates::instantiate("test/Field", panelGo);
    ASSERT_TRUE(made) << log.text();
    // Cloned before either object is typed into, so both still show "Type". Each label is then
    // looked up under its own object, which fails if the clone's field still writes to the
    // original's label.
    GameObject* copy = instantiate(*made, panelGo);
    for (GameObject* f : {made, copy}) {
        SCOPED_TRACE(f->name());
        auto* in = f->getComponent<UIInput>();
        auto* shown = f->transform().find("Label")->gameObject()->getComponent<UILabel>();
        EXPECT_EQ(shown->text(), "Type");
        EXPECT_EQ(shown->color().toHex(), "808080");
        in->setValue("x");
        EXPECT_EQ(shown->color(), black);
        GameObject* plain = f->transform().find("Plain")->gameObject();
        plain->getComponent<UIInput>()->setValue("y");
        EXPECT_EQ(plain->getComponent<UILabel>()->color().toHex(), "ff0000");
    }
    // Registered templates are shared state; clearing them keeps this one out of later tests.
    Templates::clearRegistered();
}

// A field that reacts to its selection, as a keyboard-lifting field does.
class NotingInput : public UIInput {
public:
    // Must be set before the field is first selected, since onSelect() uses it unchecked.
    std::vector<std::string>* notes = nullptr;

protected:
    // The base class runs first. The suffix is added if isSelected() does not yet agree with the
    // argument, so notes without it show that the state was already in place when the handler ran.
    void onSelect(bool isSelected) override {
        UIInput::onSelect(isSelected);
        notes->push_back(gameObject()->name() + (isSelected ? ".select" : ".deselect") +
                         (this->isSelected() == isSelected ? "" : " (not applied)"));
    }
};

TEST_F(InputFieldTest, SelectionHandlingRunsOnEachChangeOnly) {
    field->setEnabled(false);
    std::vector<std::string> notes;
    auto make = [&](const char* name, float x) {
        GameObject* g = widget(name, panelGo, {x, 200, 0}, 100, 40);
        auto* in = g->addComponent<NotingInput>();
        in->notes = &notes;
        return in;
    };
    NotingInput* a = make("A", -100);
    NotingInput* b = make("B", 100);

    ASSERT_TRUE(tap(*a->gameObject()));
    frames(3);
    // A is selected already, so this adds no note.
    a->setSelected(true);
    // Selecting B deselects A first, which is why "A.deselect" comes before "B.select".
    b->setSelected(true);
    // A is no longer selected: nothing is noted, and B keeps the selection.
    a->setSelected(false);
    b->setEnabled(false);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"A.select", "A.deselect", "B.select", "B.deselect"}));
    EXPECT_EQ(UIInput::selection(), nullptr);
}

// A label that lays a caret out: every character is 10 wide, the caret a 2-wide quad before
// its character, the selection one quad over its characters.
class CaretLabel : public UIInputLabel {
public:
    void setInputText(std::string text) override { shown = std::move(text); }
    std::string shownText() const override { return shown; }
    // Returning true reports that geometry was laid out.
    bool fillCaretGeometry(int selectionStart, int caretIndex, UIGeometry& caret,
                           UIGeometry& highlight, Color caretColor, Color highlightColor) override {
        // The buffers are cleared before filling, so quads from an earlier call do not pile up and
        // an empty selection leaves no highlight behind.
        caret.clear();
        highlight.clear();
        // The caret's left edge is thus 10 times its index less 1: -1 at index 0, 9 at 1, 19 at 2.
        // The drawing tests check these numbers.
        const float x = caretIndex * 10.0f;
        addQuad(caret.verts, caret.uvs, caret.cols, {x - 1, -10, x + 1, 10},
                {0.5f, 0.5f, 0.5f, 0.5f}, caretColor);
        if (selectionStart != caretIndex) {
            // The selection may run backwards, so the ends are sorted: from 3 to 1 gives a quad
            // from 10 to 30.
            const float from = std::min(selectionStart, caretIndex) * 10.0f;
            const float to = std::max(selectionStart, caretIndex) * 10.0f;
            addQuad(highlight.verts, highlight.uvs, highlight.cols, {from, -10, to, 10},
                    {0.5f, 0.5f, 0.5f, 0.5f}, highlightColor);
        }
        return true;
    }
    std::string shown;
};

// Fixture for the caret and highlight as they reach the draw calls. Its label has a known layout,
// and the two colours differ, so the quads can be told apart in a draw call's vertices.
class InputFieldDrawing : public InteractionTest {
public:
    InputFieldDrawing() {
        go = widget("Name", panelGo, {0, 0, 0}, 200, 40);
        label = GameObject::create("Label", go)->addComponent<CaretLabel>();
        // Depth 5 leaves room on both sides: the tests expect the caret at 6 and the highlight at
        // 4.
        label->setDepth(5);
        field = go->addComponent<UIInput>();
        field->setLabel(label);
        field->setCaretColor(kCaret);
        field->setSelectionColor(kHighlight);
        fieldRef = field;
    }
    ~InputFieldDrawing() override {
        // One test destroys the field, so the plain pointer may dangle here. The reference reads
        // as null once the object is gone.
        if (UIInput* f = fieldRef.get()) f->setSelected(false);
    }

    // The draw call that drew the widget in the last frame, or null.
    static const UIDrawCall* drawing(const UIWidget* w) {
        if (!w) return nullptr;
        for (const auto& dc : UIDrawCall::activeList()) {
            if (dc->draws(*w)) return dc.get();
        }
        return nullptr;
    }
    // The left edges of the quads a draw call holds in the colour.
    static std::vector<float> leftEdges(const UIDrawCall* dc, Color colour) {
        std::vector<float> out;
        if (!dc) return out;
        // Vertices come in fours, one group per quad. The first of each group supplies both the
        // colour and the left edge.
        for (size_t i = 0; i + 3 < dc->verts().size(); i += 4) {
            if (dc->cols()[i] == colour) out.push_back(dc->verts()[i].x);
        }
        return out;
    }

    static constexpr Color kCaret{1, 0, 0, 1};
    static constexpr Color kHighlight{0, 0, 1, 0.5f};
    GameObject* go;
    CaretLabel* label;
    UIInput* field;
    Ref<UIInput> fieldRef;
};

TEST_F(InputFieldDrawing, TheCaretIsDrawnWhileSelectedAndFollowsTyping) {
    frame();
    EXPECT_EQ(field->caretOverlay(), nullptr);  // nothing to draw yet: no overlay made
    field->setSelected(true);
    frame();
    UIInputOverlay* caret = field->caretOverlay();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->gameObject()->transform().parent(), &label->transform());
    EXPECT_EQ(caret->depth(), 6);  // in front of the label's text
    EXPECT_EQ(leftEdges(drawing(caret), kCaret), (std::vector<float>{-1}));

    field->insert("ab");
    frame();
    EXPECT_EQ(leftEdges(drawing(caret), kCaret), (std::vector<float>{19}));
    field->setCaretPosition(1);
    frame();
    EXPECT_EQ(leftEdges(drawing(caret), kCaret), (std::vector<float>{9}));

    field->setSelected(false);
    frame();
    // Deselecting empties the overlay and takes it out of the draw calls, but the object stays for
    // the next selection.
    EXPECT_EQ(drawing(caret), nullptr);
    EXPECT_FALSE(caret->hasVertices());
    field->setSelected(true);
    frame();
    EXPECT_EQ(field->caretOverlay(), caret);  // made once
    // The caret position outlives losing the selection: still 1, so still at 9.
    EXPECT_EQ(leftEdges(drawing(caret), kCaret), (std::vector<float>{9}));
}

TEST_F(InputFieldDrawing, TheSelectionIsDrawnBehindTheTextUntilItCollapses) {
    field->setValue("abcd");
    field->setSelected(true);
    // A backwards selection: the caret sits at 1, its left edge at 9, and the highlight starts at
    // 10.
    field->setSelection(3, 1);
    frame();
    UIInputOverlay* highlight = field->highlightOverlay();
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->depth(), 4);  // behind the label's text
    EXPECT_EQ(leftEdges(drawing(highlight), kHighlight), (std::vector<float>{10}));
    EXPECT_EQ(leftEdges(drawing(field->caretOverlay()), kCaret), (std::vector<float>{9}));

    field->insert("x");  // editing collapses the selection: the highlight goes, the caret stays
    frame();
    EXPECT_EQ(drawing(highlight), nullptr);
    EXPECT_EQ(leftEdges(drawing(field->caretOverlay()), kCaret), (std::vector<float>{19}));

    // Here the selection is not collapsed, so it is the loss of focus alone that must remove both
    // quads.
    field->setSelection(0, 2);
    field->setSelected(false);
    frame();
    EXPECT_EQ(drawing(highlight), nullptr);
    EXPECT_EQ(drawing(field->caretOverlay()), nullptr);
}

TEST_F(InputFieldDrawing, TheOverlaysGoWithTheLabelTheyDrawOverAndWithTheField) {
    field->setSelected(true);
    frame();
    // References, not pointers, so that the destruction of the overlays can be seen as they turn
    // null.
    Ref<UIInputOverlay> caret(field->caretOverlay());
    Ref<UIInputOverlay> highlight(field->highlightOverlay());
    ASSERT_TRUE(caret);
    auto* other = GameObject::create("Other", go)->addComponent<CaretLabel>();
    // The overlays are children of the label they draw over, so a new label means dropping them
    // and making new ones under it.
    field->setLabel(other);
    frame();
    EXPECT_FALSE(caret);
    EXPECT_FALSE(highlight);
    ASSERT_NE(field->caretOverlay(), nullptr);
    EXPECT_EQ(field->caretOverlay()->gameObject()->transform().parent(), &other->transform());

    caret = field->caretOverlay();
    field->setSelected(false);
    // Destroys the component alone; its object and the label live on. The overlay hangs under the
    // label, so it would stay behind if the field did not take it along.
    destroy(field);
    frame();
    EXPECT_FALSE(caret);
}

// Fixture for a pop-up list with two items and a label that shows the choice; each change is
// recorded through UIPopupList::current().
class PopupListTest : public InteractionTest {
public:
    PopupListTest() {
        go = widget("Quality", panelGo, {0, 0, 0}, 200, 40);
        label = GameObject::create("Label", go)->addComponent<UILabel>();
        list = go->addComponent<UIPopupList>();
        for (const char* item : {"quality_low", "quality_high"}) list->addItem(item);
        list->setTextLabel(label);
        list->onChange.add([this] { changes.push_back(UIPopupList::current()->value()); });
    }
    // The localize function is static, so it is reset to keep it from acting in later tests.
    ~PopupListTest() override { UIPopupList::setLocalize(nullptr); }
    GameObject* go;
    UILabel* label;
    UIPopupList* list;
    std::vector<std::string> changes;
};

TEST_F(PopupListTest, SelectsItemsShowsThemAndRefusesOthers) {
    ASSERT_TRUE(tap(*go));
    frames(3);
    EXPECT_TRUE(list->isOpen());
    list->select(1);
    // Choosing an item also closes the list.
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->value(), "quality_high");
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(label->text(), "quality_high");

    // A value that is not among the items and an index past the last one (1) are both refused:
    // each logs a warning and the choice stands.
    list->setValue("quality_ultra");
    list->select(5);
    EXPECT_EQ(list->value(), "quality_high");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'quality_ultra' is not one of its items"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no item 5"));

    UIPopupList::setLocalize(
        [](const std::string& key) { return key == "quality_low" ? "Low" : key; });
    list->setLocalized(true);
    list->setValue("quality_low");
    EXPECT_EQ(label->text(), "Low");
    // The refused choices added no entries, and the list reports the item's key: translation
    // affects the label alone.
    EXPECT_EQ(changes, (std::vector<std::string>{"quality_high", "quality_low"}));

    // Without items there can be no choice, so the value empties and the index becomes -1.
    list->clearItems();
    EXPECT_EQ(list->value(), "");
    EXPECT_EQ(list->selectedIndex(), -1);
}

}  // namespace
}  // namespace guitest

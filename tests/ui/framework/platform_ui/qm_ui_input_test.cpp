// The self-lifting input field under the UI root: selected by a tap, it rises over the soft
// keyboard 0.7 s later by what the keyboard covers of it, and goes back when deselected.
#include "../framework_fixture.h"

#include "engine/physics.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "platform/platform_services.h"
#include "ui/framework/platform_ui/qm_ui_input.h"

namespace {

using ui::QMUIInput;

// The raw field pointer tracks the latest field built. A test that destroys that field must null
// the pointer, because the destructor still uses it.
class QMUIInputTest : public uitest::FrameworkTest {
public:
    QMUIInputTest() {
        uiConfig->uiCamera = camera->gameObject()->getComponent<gui::UICamera>();
        platform::resetPlatformServices();
        // The lambda reads the member at each call, so a test sets the keyboard's height by plain
        // assignment, before or after the field is built.
        platform::platformServices().keyboardHeight = [this] { return keyboard; };
    }
    ~QMUIInputTest() override {
        if (field) field->setSelected(false);
    }

    // A 300 x 50 field whose origin rests `y` units from the screen centre, under `parent`.
    QMUIInput* makeField(engine::GameObject* parent, float y, int backgroundHeight = 0,
                         gui::Pivot pivot = gui::Pivot::Bottom) {
        engine::GameObject* panelGo = engine::GameObject::create("FieldPanel", parent);
        panelGo->addComponent<gui::UIPanel>();
        engine::GameObject* go = engine::GameObject::create("Field", panelGo);
        go->transform().setLocalPosition({0, y, 0});
        go->addComponent<engine::BoxCollider>()->setSize({300, 50, 0});
        engine::GameObject* labelGo = engine::GameObject::create("Label", go);
        auto* label = labelGo->addComponent<gui::UILabel>();
        field = go->addComponent<QMUIInput>();
        field->setLabel(label);
        if (backgroundHeight > 0) {
            auto* background = go->addComponent<gui::UIWidget>();
            background->setHeight(backgroundHeight);
            background->setPivot(pivot);
            field->_background = background;
        }
        // One pass runs before the field is handed out; the first test reads the field's base
        // position straight after this call.
        frame();
        return field;
    }
    // Returns the field's local y as it is now, lifted or not, so the same call checks both the
    // lift and the return.
    float restY() const { return field->transform().localPosition().y; }

    int keyboard = 0;
    QMUIInput* field = nullptr;
};

TEST_F(QMUIInputTest, TheFieldRisesByWhatTheKeyboardCoversOfIt) {
    struct Case {
        const char* what;
        int keyboard;
        int backgroundHeight;
        gui::Pivot pivot;
        float expectedY;
    };
    // The field rests 180 units above the bottom of a 960-unit screen, one unit per pixel.
    const Case cases[] = {
        {"no keyboard", 0, 0, gui::Pivot::Bottom, -300},
        {"keyboard below the field", 150, 0, gui::Pivot::Bottom, -300},
        {"keyboard up to the field's origin", 180, 0, gui::Pivot::Bottom, -300},
        {"keyboard over the field", 300, 0, gui::Pivot::Bottom, -180},
        {"centred background adds half", 300, 40, gui::Pivot::Center, -160},
        {"top pivot adds all", 300, 40, gui::Pivot::Top, -140},
        {"bottom pivot adds nothing", 300, 40, gui::Pivot::Bottom, -180},
    };
    // The rise is the keyboard's height less 180, plus the part of the background below the
    // field's origin, and never below zero. A keyboard of 150 gives -30, so the field stays; 300
    // gives 120, from -300 to -180. A background 40 high reaches 20 below a centred origin and 40
    // below a top one, hence -160 and -140.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keyboard = c.keyboard;
        makeField(popupRoot, -300, c.backgroundHeight, c.pivot);
        // Half of 960 less the 300 units below the centre leaves 180.
        EXPECT_FLOAT_EQ(field->lift().mBasePosRelativeToCameraBottom, 180);
        ASSERT_TRUE(engine::tap(*field->gameObject()));
        frames(3);
        ASSERT_TRUE(field->isSelected());
        EXPECT_FLOAT_EQ(restY(), -300);  // not before 0.7 s
        frames(8);
        EXPECT_FLOAT_EQ(restY(), c.expectedY);
        field->setSelected(false);
        frames(2);
        EXPECT_FLOAT_EQ(restY(), -300);
        // Destroys the panel made around the field, not just the field, so that nothing of this
        // case is left for the next one.
        engine::destroyNow(field->transform().parent()->gameObject());
        field = nullptr;
    }
}

TEST_F(QMUIInputTest, DeselectingWithinTheDelayCancelsTheLift) {
    // A keyboard of 600 would raise this field by 420, so a lift that went ahead could not be
    // missed.
    keyboard = 600;
    makeField(popupRoot, -300);
    ASSERT_TRUE(engine::tap(*field->gameObject()));
    frames(3);
    field->setSelected(false);
    // With the three passes before, this runs longer than the eleven in which the first test sees
    // the field rise.
    frames(10);
    EXPECT_FLOAT_EQ(restY(), -300);
    EXPECT_EQ(field->lift().mMovePos, 0);  // never lifted
}

TEST_F(QMUIInputTest, AFieldOutsideTheUIRootNeverMoves) {
    keyboard = 600;
    engine::GameObject* loose = engine::GameObject::create("Loose");
    // The parent has no place in the UI tree. Under the UI root the same numbers would give a rise
    // of 440.
    makeField(loose, -300, 40, gui::Pivot::Center);
    EXPECT_FALSE(field->hasGeometry());
    field->ShowKeyboard();
    frames(2);
    EXPECT_FLOAT_EQ(restY(), -300);
}

}  // namespace

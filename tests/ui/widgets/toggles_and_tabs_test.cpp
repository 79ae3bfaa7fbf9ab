/*
 * Drives the tab, radio button, switcher, gesture, long press and input filter widgets and checks
 * what they show and what their callbacks report. Most fixtures build on controlstest::TouchTest:
 * they lay out buttons, send touches through tap, press or the raw input, and run frames of a
 * chosen length, which move the clock that fades, slides and repeats depend on. Callbacks append
 * to vectors in the fixture, so a test can compare the events that arrived. The guide listener,
 * the click sound hook and the radio groups outlive a fixture, so destructors reset them. Two
 * tests call the widget's methods directly, without touches.
 */
#include "engine/services.h"
#include "ui/widgets/guide_key_listener.h"
#include "ui/widgets/tab_base.h"
#include "ui/widgets/tab_wnd.h"
#include "ui/widgets/ui_click_sound.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_input_restrict.h"
#include "ui/widgets/ui_long_press_event_listener.h"
#include "ui/widgets/ui_radio_button.h"
#include "ui/widgets/ui_sprite_mirror.h"
#include "ui/widgets/ui_switcher.h"

#include "controls_touch_fixture.h"
#include "gui/label.h"
#include "gui/tweens.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::TabBase;

// ---- tab registry ----

class TabRegistry : public controlstest::TouchTest {
protected:
    TabRegistry() {
        // The fixture keeps its own pointer to the installed listener so that a test can read its
        // panelChecks afterwards.
        guide = std::make_shared<ui::RecordingGuideKeyListener>();
        ui::GuideKeyListener::install(guide);
    }
    ~TabRegistry() override {
        // The listener is installed for the whole process, so it has to go before the next test
        // starts.
        engine::resetAllServices();
    }
    std::shared_ptr<ui::RecordingGuideKeyListener> guide;
};

TEST_F(TabRegistry, LaterRegistrationWinsAndDestroyedTabsReadAsNone) {
    // A path nobody registered reads as -1, the same answer as for a path whose tab was destroyed.
    EXPECT_EQ(TabBase::GetTabKey("panels/ShopPopup"), -1);
    auto* a = engine::GameObject::create("a");
    auto* b = engine::GameObject::create("b");
    TabBase::Creat(a, "panels/ShopPopup", 2);
    TabBase::Creat(b, "panels/ShopPopup", 5);
    EXPECT_EQ(TabBase::GetTabKey("panels/ShopPopup"), 5);
    // One check for each of the two Creat calls; the GetTabKey lookups in between add none.
    EXPECT_EQ(guide->panelChecks, 2);
    engine::destroyNow(b);
    // The first tab is still alive with key 2, but b had replaced it under this path. Destroying b
    // does not bring the older entry back, so the answer is -1 and not 2.
    EXPECT_EQ(TabBase::GetTabKey("panels/ShopPopup"), -1);
    // A null object yields no tab: the call returns null and leaves a message in the log instead
    // of crashing.
    EXPECT_EQ(TabBase::Creat(nullptr, "p", 1), nullptr);
    EXPECT_TRUE(log.contains("gameobject is null"));
}

// ---- tab row ----

struct Record {
    // The value handed to the callback and returned by Index(). It is independent of the position
    // in the row: the third record below sits at position 2 and reports 30.
    int32_t index;
    std::string title;
    bool dot;
};

class TabRow : public controlstest::TouchTest {
protected:
    // Five tab controls in a row; the row wakes when its holder is activated.
    TabRow() {
        // The hook records the sound paths in place of playing them. It captures this fixture, so
        // it must not outlive it.
        ui::UIClickSound::install([this](const std::string& p) { sounds.push_back(p); });
        holder = engine::GameObject::create("Row", panelGo);
        // The row stays inactive while it is being wired. TabWnd selects its first tab on waking,
        // and by then it needs the select sprite and the filled control array.
        holder->setActive(false);
        auto* selectGo = engine::GameObject::create("select", holder);
        auto* select = selectGo->addComponent<gui::UISprite>();
        // This sprite only supplies the selected look: a chosen tab's background takes its name,
        // while the sprite's own object ends up inactive.
        select->setSpriteName("tab_on");
        wnd = holder->addComponent<ui::TabWnd>();
        wnd->_imgSelect = select;
        for (int i = 0; i < 5; ++i) {
            auto* go = button("tab" + std::to_string(i), {-200.0f + 100 * i, 0, 0}, 90, 40, holder);
            auto* bg = go->getComponent<gui::UISprite>();
            bg->setSpriteName("tab_off");
            // Tab 1 gets a different depth from its neighbours, so a test can tell "own depth plus
            // one" (8 to 9) from a fixed selected depth or from one shared by the row (3 to 4).
            bg->setDepth(i == 1 ? 8 : 3);
            auto* ctrl = go->addComponent<ui::TabItemCtrl>();
            ctrl->_imgBackGround = bg;
            auto* dot = engine::GameObject::create("dot", go);
            ctrl->_dot = dot;
            auto* labelGo = engine::GameObject::create("label", go);
            ctrl->_labelText = labelGo->addComponent<gui::UILabel>();
            wnd->_ctrlTabItemArray.emplace_back(ctrl);
            ctrls.push_back(ctrl);
        }
        holder->setActive(true);
        // Set after the row has woken, so the automatic selection of tab 0 is not recorded in
        // changes.
        wnd->setCallBack([this](int32_t index) { changes.push_back(index); });
    }
    // Removes the hook, whose lambda would otherwise point at a destroyed fixture.
    ~TabRow() override { ui::UIClickSound::install(nullptr); }
    gui::UISprite* bg(int i) { return ctrls[static_cast<size_t>(i)]->_imgBackGround.get(); }

    engine::GameObject* holder;
    ui::TabWnd* wnd;
    std::vector<ui::TabItemCtrl*> ctrls;
    std::vector<int32_t> changes;
    std::vector<std::string> sounds;
};

TEST_F(TabRow, StartsOnTheFirstTabAndRaisesEachSelectedTabAboveItsOwnDepth) {
    EXPECT_EQ(wnd->selectedPosition(), 0);
    EXPECT_TRUE(changes.empty());  // selected before any callback was set
    EXPECT_EQ(bg(0)->spriteName(), "tab_on");
    // Own depth 3 raised by one.
    EXPECT_EQ(bg(0)->depth(), 4);
    EXPECT_FALSE(wnd->_imgSelect->gameObject()->activeSelf());

    wnd->ChangeTab(1);
    EXPECT_EQ(bg(1)->depth(), 9);
    EXPECT_EQ(bg(1)->spriteName(), "tab_on");
    // Losing the selection restores both the depth and the sprite name the tab had before it was
    // chosen.
    EXPECT_EQ(bg(0)->depth(), 3);
    EXPECT_EQ(bg(0)->spriteName(), "tab_off");
    wnd->ChangeTab(1);  // the selected one: no second call
    wnd->ChangeTab(7);  // outside the row
    // Of the three calls only the first reports. It reports 0 although position 1 was chosen,
    // because no records were loaded and the callback receives a record's index, not the position.
    EXPECT_EQ(changes, (std::vector<int32_t>{0}));
}

TEST_F(TabRow, RecordsFillTheFirstControlsAndAClickSelectsByPosition) {
    // Three records for five controls: the controls left over are hidden, not shown empty.
    wnd->initData(
        std::vector<Record>{{10, "Gems", false}, {20, "Silver", true}, {30, "Cards", false}});
    EXPECT_TRUE(ctrls[2]->gameObject()->activeSelf());
    EXPECT_FALSE(ctrls[3]->gameObject()->activeSelf());
    EXPECT_FALSE(ctrls[4]->gameObject()->activeSelf());
    EXPECT_EQ(ctrls[1]->_labelText->text(), "Silver");
    EXPECT_TRUE(ctrls[1]->showsDot());
    EXPECT_FALSE(ctrls[0]->showsDot());

    tap(ctrls[2]->gameObject());
    EXPECT_EQ(wnd->selectedPosition(), 2);
    EXPECT_EQ(wnd->Index(), 30);
    // A single entry also shows that loading the records made no callback; only the tap did.
    EXPECT_EQ(changes, (std::vector<int32_t>{30}));
    // One tap gives one sound, and neither waking the row nor loading the records plays any.
    EXPECT_EQ(sounds, (std::vector<std::string>{"audio/sound/dj_anniu"}));
    // The first argument is the position in the row. The record there was loaded without a dot, so
    // this call overrides what the record said.
    wnd->showDot(2, true);
    EXPECT_TRUE(ctrls[2]->showsDot());
    wnd->showDot(9, true);  // outside the row: nothing
}

TEST_F(TabRow, MirroredBackgroundsTakeTheLooksAndTheDepth) {
    // A second row: one tab with only a mirrored sprite, one with both kinds.
    auto* row = engine::GameObject::create("MirrorRow", panelGo);
    // Inactive while it is wired, for the same reason as the fixture's row: waking selects tab 0
    // at once.
    row->setActive(false);
    auto* tabs = row->addComponent<ui::TabWnd>();
    tabs->_imgSelect = wnd->_imgSelect;
    std::vector<ui::TabItemCtrl*> items;
    for (int i = 0; i < 2; ++i) {
        auto* go = button("mirror" + std::to_string(i), {-50.0f + 100 * i, 200, 0}, 90, 40, row);
        auto* ctrl = go->addComponent<ui::TabItemCtrl>();
        auto* mirrorGo = engine::GameObject::create("bg", go);
        auto* mirror = mirrorGo->addComponent<ui::UISpriteMirror>();
        mirror->setSpriteName("mirror_off");
        mirror->setDepth(5);
        ctrl->_imgBGMirror = mirror;
        // Only the second tab also gets a plain sprite. Its name and depth differ from the
        // mirror's, so the checks can tell which of the two each value came from.
        if (i == 1) {
            auto* sprite = go->getComponent<gui::UISprite>();
            sprite->setSpriteName("sprite_off");
            sprite->setDepth(2);
            ctrl->_imgBackGround = sprite;
        }
        tabs->_ctrlTabItemArray.emplace_back(ctrl);
        items.push_back(ctrl);
    }
    row->setActive(true);
    ui::UISpriteMirror& onlyMirror = *items[0]->_imgBGMirror;
    ui::UISpriteMirror& bothMirror = *items[1]->_imgBGMirror;
    gui::UISprite& bothSprite = *items[1]->_imgBackGround;
    EXPECT_EQ(onlyMirror.spriteName(), "tab_on");
    // With no plain sprite the mirror itself is raised, from 5 to 6.
    EXPECT_EQ(onlyMirror.depth(), 6);

    // The plain look is the mirrored sprite's name; the sprite, present, keeps the depth.
    tabs->ChangeTab(1);
    EXPECT_EQ(onlyMirror.spriteName(), "mirror_off");
    EXPECT_EQ(onlyMirror.depth(), 5);
    EXPECT_EQ(bothMirror.spriteName(), "tab_on");
    EXPECT_EQ(bothSprite.spriteName(), "tab_on");
    // Here the plain sprite carries the depth change, 2 to 3, and the mirror stays at 5.
    EXPECT_EQ(bothSprite.depth(), 3);
    EXPECT_EQ(bothMirror.depth(), 5);
    tabs->ChangeTab(0);
    EXPECT_EQ(bothMirror.spriteName(), "mirror_off");
    // The sprite does not return to "sprite_off": when both kinds are present, the mirror's
    // original name becomes the unselected look of both.
    EXPECT_EQ(bothSprite.spriteName(), "mirror_off");
    EXPECT_EQ(bothSprite.depth(), 2);
}

// ---- radio buttons ----

class RadioButtons : public controlstest::TouchTest {
protected:
    // Groups are shared by all radio buttons, so members left by one test would change the group
    // size seen in the next.
    ~RadioButtons() override { ui::UIRadioButton::resetGroups(); }
    ui::UIRadioButton* radio(const std::string& name, engine::Vec3 at) {
        auto* go = button(name, at);
        auto* r = go->addComponent<ui::UIRadioButton>();
        // One name for every button made here puts them into a single group, in which checking one
        // unchecks the others.
        r->group = "sex";
        r->backgroundOn = engine::GameObject::create("on", go);
        r->backgroundOff = engine::GameObject::create("off", go);
        return r;
    }
};

TEST_F(RadioButtons, AClickChecksOneOfTheGroupAndDestroyedMembersLeave) {
    auto* a = radio("a", {-150, 0, 0});
    auto* b = radio("b", {0, 0, 0});
    auto* c = radio("c", {150, 0, 0});
    // The buttons are counted only after a frame has run, since their group name is set after the
    // component is added.
    frame();
    EXPECT_EQ(ui::UIRadioButton::groupSize("sex"), 3u);
    tap(b->gameObject());
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->backgroundOn->activeSelf());
    EXPECT_FALSE(b->backgroundOff->activeSelf());
    tap(b->gameObject());  // a checked one stays checked
    EXPECT_TRUE(b->isChecked());
    // Destroying a member has to take it out of the group. The tap on c below then goes through
    // the remaining two and still unchecks b.
    engine::destroyNow(a->gameObject());
    EXPECT_EQ(ui::UIRadioButton::groupSize("sex"), 2u);
    tap(c->gameObject());
    EXPECT_TRUE(c->isChecked());
    EXPECT_FALSE(b->isChecked());
}

// ---- switcher ----

using Switcher = controlstest::TouchTest;

TEST_F(Switcher, CrossFadesItsLabelsWhileTheKnobSlides) {
    auto* go = button("switch");
    auto* sw = go->addComponent<ui::UISwitcher>();
    auto* knob = engine::GameObject::create("knob", go);
    sw->switcher = knob;
    sw->switcherPositionOn = {30, 0, 0};
    sw->switcherPositionOff = {-30, 0, 0};
    sw->labelOn = engine::GameObject::create("on", go)->addComponent<gui::UILabel>();
    sw->labelOff = engine::GameObject::create("off", go)->addComponent<gui::UILabel>();
    sw->setValue(false);
    EXPECT_FALSE(sw->labelOn->gameObject()->activeSelf());
    // No frame has run yet: setValue places the knob and hides the label at once, whereas a click
    // animates them.
    EXPECT_EQ(knob->transform().localPosition().x, -30);
    bool seen = false;
    // Reads the value through the argument, which shows that the switcher has already changed when
    // it calls back.
    sw->onSwitch = [&](ui::UISwitcher& s) { seen = s.value(); };

    press(go);
    frame(0.05);
    release(go);
    frame(0.05);  // the click: on; both labels shown
    EXPECT_TRUE(seen);
    // The frame after the release already counted 0.05 s, so two more make 0.15 s. The labels fade
    // one after the other: the old one is more than half gone while the new one is still at zero.
    frames(2, 0.05);  // 0.15 s
    EXPECT_LT(sw->labelOff->alpha(), 0.5f);
    EXPECT_EQ(sw->labelOn->alpha(), 0);
    frames(3, 0.05);  // 0.3 s
    EXPECT_FALSE(sw->labelOff->gameObject()->activeSelf());
    EXPECT_GT(sw->labelOn->alpha(), 0.3f);
    // 0.3 s plus three frames is 0.45 s, which leaves the fade and the slide time to reach their
    // end values.
    frames(3, 0.05);  // past 0.4 s
    EXPECT_NEAR(sw->labelOn->alpha(), 1, 1e-4f);
    EXPECT_NEAR(knob->transform().localPosition().x, 30, 1e-3f);
}

// ---- gesture ----

class Gesture : public controlstest::TouchTest {
protected:
    Gesture() {
        go = button("pad", {0, 0, 0}, 400, 400);
        g = ui::UIGesture::Get(*go);
        g->onClick_ = [this](engine::GameObject&, bool flag) {
            events.push_back(flag ? "click(true)" : "click(false)");
        };
        g->onSlide = [this](engine::GameObject&, ui::UIGesture::Directions d, engine::Vec2) {
            events.push_back("slide(" + std::to_string(static_cast<int>(d)) + ")");
        };
        // Every move is a drag event.
        camera->gameObject()->getComponent<gui::UICamera>()->setDragThreshold(0);
        frame();
    }
    // Moves the finger relative to its last position. The touch goes up at this same point, so the
    // release adds no movement of its own.
    void dragBy(engine::Vec2 delta) {
        at = at + delta;
        input().touchMove(0, at);
        frame(0.02);
    }
    engine::GameObject* go;
    ui::UIGesture* g;
    engine::Vec2 at;
    std::vector<std::string> events;
};

TEST_F(Gesture, ClickSlideAndRestTable) {
    struct Case {
        const char* name;
        std::vector<engine::Vec2> drags;
        double restBeforeRelease;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no drag is a click", {}, 0, {"click(true)"}},
        {"two quick upward drags slide up", {{0, 10}, {0, 10}}, 0, {"slide(1)"}},
        {"a rest of 0.2 s kills the speed", {{0, 10}, {0, 10}}, 0.2, {}},
        {"an unsettled direction is a moved click", {{0, 10}, {10, 0}}, 0, {"click(false)"}},
    };
    for (const Case& c : cases) {
        events.clear();
        at = screenOf(go);
        input().touchDown(0, at);
        frame(0.02);
        for (engine::Vec2 d : c.drags) dragBy(d);
        // One frame is added so that a truncated division cannot fall short: 0.2 / 0.02 gives 10,
        // so 11 frames run, 0.22 s in all.
        if (c.restBeforeRelease > 0) frames(static_cast<int>(c.restBeforeRelease / 0.02) + 1, 0.02);
        input().touchUp(0, at);
        frame(0.02);
        // An empty list is a real expectation: after a rest, a settled drag is neither a slide nor
        // a click.
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST(GestureDirections, RatioOfOneIsVertical) {
    // Through the public drag path without a touch: direction settles after two events.
    engine::LogCapture log;
    engine::World world;
    auto* go = engine::GameObject::create("g");
    auto* g = go->addComponent<ui::UIGesture>();
    g->onPress(true);
    // Equal steps in x and y are the tie case, and it goes to vertical.
    g->onDrag({10, 10});
    g->onDrag({10, 10});
    EXPECT_EQ(g->direction(), ui::UIGesture::Directions::Up);
    g->onDrag({10, -9});
    // 10 against 9 counts as horizontal and contradicts the settled Up. One such event only
    // unsettles the direction; the second one that agrees makes it Right.
    EXPECT_EQ(g->direction(), ui::UIGesture::Directions::Unsure);
    g->onDrag({10, -9});
    EXPECT_EQ(g->direction(), ui::UIGesture::Directions::Right);
    // The distance adds up over the whole press, 4 x 10, and does not restart when the direction
    // changes.
    EXPECT_EQ(g->distance().x, 40);
}

// ---- long press ----

class LongPress : public controlstest::TouchTest {
protected:
    LongPress() {
        go = button("hold");
        l = ui::UILongPressEventListener::Get(*go);
        l->onLongPress = [this](engine::GameObject&) { events.push_back("long"); };
        l->onAlwaysPress = [this](engine::GameObject&) { events.push_back("repeat"); };
        l->onClickCallback = [this](engine::GameObject&) { events.push_back("click"); };
        frame();
    }
    void hold(double seconds) {
        press(go);
        // Adding 0.5 rounds to the nearest frame count, because 0.3 / 0.05 can come out just under
        // 6 and would be cut to 5.
        frames(static_cast<int>(seconds / 0.05 + 0.5), 0.05);
        release(go);
        // This frame lets the release be handled, so a click is recorded before the test counts
        // events.
        frame(0.05);
    }
    engine::GameObject* go;
    ui::UILongPressEventListener* l;
    std::vector<std::string> events;
};

TEST_F(LongPress, ALongPressSuppressesTheClickAndRepeatsWhileHeld) {
    hold(1.0);
    // Repeats 0.2 s after the press and a half-second cycle later; the long press at 0.7 s;
    // no click.
    EXPECT_EQ(std::count(events.begin(), events.end(), "long"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "repeat"), 2);
}

TEST_F(LongPress, EveryPressRepeatsOnItsOwnTiming) {
    hold(0.5);  // one repeat at 0.2 s; the next would have been at 0.7 s
    events.clear();
    hold(0.3);  // a fresh press repeats again 0.2 s after it
    EXPECT_EQ(std::count(events.begin(), events.end(), "repeat"), 1);
    // 0.3 s is well short of the long press at 0.7 s, so the release still counts as a click.
    // Repeats do not suppress it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 1);
}

TEST_F(LongPress, DisabledLongPressAlwaysReportsTheClick) {
    ui::UILongPressEventListener::EnableLongPress(*go, false);
    // More than twice the 0.7 s a long press takes, so its absence comes from the switch and not
    // from a short hold.
    hold(1.5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "long"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 1);
}

// ---- input restriction ----

TEST(UIInputRestrict, LimitCountsTheNewCharacterAndSetsFilter) {
    ui::UIInputRestrict r;
    r.SetMaxUnicodeBytes(16);
    int accepted = 0;
    r.SetUpdateCallback([&] { ++accepted; });
    const std::string sixteen(16, 'a');
    // Sixteen narrow characters already fill the limit, so one more would make 17; zero means
    // refused.
    EXPECT_EQ(r.restrict(sixteen, 16, U'b'), 0u);
    const std::string fifteen =
        "\u5bab\u5bab\u5bab\u5bab\u5bab\u5bab\u5bab"
        "a";                                           // 7 wide + 1
    // A wide character counts as 2, whatever its length in UTF-8: 7 x 2 + 1 is 15, and 'b' brings
    // it to 16. The same text takes 22 bytes in UTF-8.
    EXPECT_EQ(r.restrict(fifteen, 8, U'b'), U'b');     // 16: at the limit
    EXPECT_EQ(r.restrict(fifteen, 8, U'\u5bab'), 0u);  // 17 would pass it
    // The callback runs for accepted characters only, here once in three tries.
    EXPECT_EQ(accepted, 1);

    ui::UIInputRestrict digits = ui::UIInputRestrict::NumberRestrict();
    EXPECT_EQ(digits.restrict("", 0, U'7'), U'7');
    EXPECT_EQ(digits.restrict("", 0, U'x'), 0u);

    ui::UIInputRestrict both;
    both.AddContains(std::string_view("abc")).AddExcepts(std::string_view("x"));
    EXPECT_EQ(both.restrict("", 0, U'z'), U'z');  // only the refused set is in force
    EXPECT_EQ(both.restrict("", 0, U'x'), 0u);
    // Wraps the same rules in a callable that takes the text, the position and the new character,
    // as restrict does.
    auto validate = digits.validator();
    EXPECT_EQ(validate("12", 2, U'3'), U'3');
}

}  // namespace

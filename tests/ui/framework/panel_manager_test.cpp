// The popup stack: depths and z by position, relayout, replacement of an open path, refusal of
// broken templates, the full-screen rule, hide counts, the teardowns, the back key through the
// stack and the multi-touch rule, through the frame loop and hit testing.
#include "framework_fixture.h"

#include "engine/physics.h"
#include "script/tweeners.h"

using uitest::FrameworkTest;

namespace {

// The stack tests share three plain popups, A, B and C, registered as templates in the
// constructor. Tests that need another style or transition register their own with screen().
class PopupStackTest : public FrameworkTest {
public:
    PopupStackTest() {
        for (const char* p : {"panels/A", "panels/B", "panels/C"}) screen(p);
    }
    static int depthOf(engine::GameObject* go) { return go->getComponent<gui::UIPanel>()->depth(); }
    static float zOf(engine::GameObject* go) { return go->transform().localPosition().z; }
    std::vector<std::string> paths() const { return manager().GetAllPanelPaths(); }
};

}  // namespace

TEST_F(PopupStackTest, PopupsTakeDepthAndZByPositionAndCloseInAnyOrder) {
    engine::GameObject* a = manager().ShowPopup("panels/A");
    engine::GameObject* b = manager().ShowPopup("panels/B");
    engine::GameObject* c = manager().ShowPopup("panels/C");
    // Depth is 30 + 10 * index and z is -10 * (index + 1), counted from the lowest popup: index 2
    // gives 50 and -30. The inner panel keeps its offset of 5 inside the popup's band of ten,
    // hence 55.
    EXPECT_EQ((std::vector<int>{depthOf(a), depthOf(b), depthOf(c)}),
              (std::vector<int>{30, 40, 50}));
    EXPECT_EQ((std::vector<float>{zOf(a), zOf(b), zOf(c)}), (std::vector<float>{-10, -20, -30}));
    EXPECT_EQ(depthOf(c->transform().find("Inner")->gameObject()), 55);
    EXPECT_EQ(manager().currentPopup(), c);

    manager().ClosePopup("panels/B");  // the middle one: the top one moves down
    // The raw pointer cannot tell that its object is gone. Wrapping it in a Ref can, and shows
    // that the close destroyed B at once.
    EXPECT_FALSE(engine::Ref<engine::GameObject>(b));
    EXPECT_EQ(depthOf(c), 40);
    EXPECT_EQ(zOf(c), -20);
    EXPECT_EQ(manager().currentPopup(), c);

    manager().ClosePopup(c);  // the top one: the one below becomes current
    EXPECT_EQ(manager().currentPopup(), a);
    EXPECT_EQ(manager().mCurPopupPath(), "panels/A");
    manager().ClosePopup("panels/A");
    // With no popup left the scene entry is reported (it has no object yet).
    EXPECT_EQ(manager().currentPopup(), nullptr);
    // The one entry left is the scene's, at index 0, so the popups' own entries start at index 1.
    EXPECT_EQ(manager().panelDatas().size(), 1u);
    manager().ClosePopup("panels/none");  // not open: nothing
    manager().ClosePopup("");
    frame();
    EXPECT_EQ(popupRoot->transform().childCount(), 0);
}

TEST_F(PopupStackTest, OpeningAnOpenPathReplacesIt) {
    engine::GameObject* first = manager().ShowPopup("panels/A");
    manager().ShowPopup("panels/B");
    engine::GameObject* second = manager().ShowPopup("panels/A");
    EXPECT_FALSE(engine::Ref<engine::GameObject>(first));
    EXPECT_EQ(paths(), (std::vector<std::string>{"panels/B", "panels/A"}));
    EXPECT_EQ(manager().currentPopup(), second);
    // The old A went first and B dropped to 30, so the new A is the second popup and takes 40.
    EXPECT_EQ(depthOf(second), 40);
}

TEST_F(PopupStackTest, BrokenTemplatesAreRefusedAndLeaveTheOpenPopupOpen) {
    // This template can be instantiated but has no PanelBase, so the refusal comes after an object
    // has been made. That object has to be removed again, which the child count at the end checks.
    engine::Templates::registerTemplate(
        "panels/NoPanel", {{"name", "NoPanel"}, {"components", {{{"type", "UIPanel"}}}}});
    struct Case {
        std::string path, logLine;
    };
    for (const Case& c : {Case{"panels/Missing", "cannot find popup : panels/Missing"},
                          Case{"panels/NoPanel", "no PanelBase found in "}}) {
        SCOPED_TRACE(c.path);
        // The two rounds open different popups, B and then A. Opening the same path twice would
        // replace the first, and the final count of 2 relies on both staying open.
        engine::GameObject* open =
            manager().ShowPopup(c.path == "panels/NoPanel" ? "panels/A" : "panels/B");
        const auto before = paths();
        log.clear();
        EXPECT_EQ(manager().ShowPopup(c.path), nullptr);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logLine)) << log.text();
        EXPECT_EQ(paths(), before);
        EXPECT_EQ(manager().currentPopup(), open);
        EXPECT_TRUE(open->activeInHierarchy());
    }
    frame();
    EXPECT_EQ(popupRoot->transform().childCount(), 2) << "the refused object must not stay";
}

TEST_F(PopupStackTest, AFullScreenPopupHidesTheHudAndThePanelsBelow) {
    // Style 0 is the full-screen one in this test. Such a popup hides the panels below it by scale
    // and turns the HUD off through the hook.
    screen("panels/Full", {{"mStyle", 0}});
    std::vector<bool> hud;
    manager().setHooks({.hudSetAllState = [&](bool v) { hud.push_back(v); }});
    engine::GameObject* a = manager().ShowPopup("panels/A");
    engine::GameObject* full = manager().ShowPopup("panels/Full");
    engine::GameObject* b = manager().ShowPopup("panels/B");  // a normal popup over it
    // One call for three popups: the hook is told when the HUD state changes, and a normal popup
    // over the full-screen one changes nothing.
    EXPECT_EQ(hud, (std::vector<bool>{false}));
    EXPECT_EQ(a->transform().localScale().x, 0);
    EXPECT_EQ(full->transform().localScale().x, 1);
    manager().ClosePopup(b);  // the walk stops at the full-screen entry: A stays hidden
    EXPECT_EQ(a->transform().localScale().x, 0);
    EXPECT_EQ(hud, (std::vector<bool>{false}));
    manager().ClosePopup(full);
    EXPECT_EQ(a->transform().localScale().x, 1);
    EXPECT_EQ(hud, (std::vector<bool>{false, true}));
}

TEST_F(PopupStackTest, HideCountsNeedAsManyShowsAsHides) {
    engine::GameObject* a = manager().ShowPopup("panels/A");
    // Two hides bring the count to 2. The first show takes it to 1 and leaves the popup inactive;
    // the second reaches 0 and activates it. Two callers can therefore hide the same popup without
    // undoing each other.
    manager().PopupVisible("panels/A", false);
    manager().PopupVisible("panels/A", false);
    EXPECT_EQ(manager().hideCount(a), 2);
    manager().PopupVisible("panels/A", true);
    EXPECT_FALSE(a->activeSelf());
    manager().PopupVisible("panels/A", true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(manager().hideCount(a), 0);
    // A show without a hide simply activates.
    a->setActive(false);
    manager().ShowAllHidenPopups();
    EXPECT_TRUE(a->activeSelf());
    manager().HideAllPopups();
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(PopupStackTest, ExitTypeNoneGoesAtOnceAndFadeOutTakesNoTouchesWhileItFades) {
    // With exit type 1 the popup fades before it goes. The object outlives ClosePopup for that
    // time, so its button could still be hit unless touches are shut off.
    screen("panels/Fading", {{"_exitType", 1}});
    engine::GameObject* plain = manager().ShowPopup("panels/A");
    manager().ClosePopup(plain);
    EXPECT_FALSE(engine::Ref<engine::GameObject>(plain));

    engine::GameObject* fading = manager().ShowPopup("panels/Fading");
    engine::GameObject* button = fading->transform().find("Button")->gameObject();
    int clicks = 0;
    struct Clicks : engine::Behaviour {
        int* n = nullptr;
        void onClick() override { ++*n; }
    };
    button->addComponent<Clicks>()->n = &clicks;
    frame();
    ASSERT_TRUE(engine::tap(*button));
    frames(2);
    EXPECT_EQ(clicks, 1);

    manager().ClosePopup(fading);
    // The Ref is taken while the object still stands and turns false when it is destroyed, so the
    // later checks can follow the exact moment.
    engine::Ref<engine::GameObject> ref(fading);
    ASSERT_TRUE(engine::tap(*button));
    // These two frames count towards the fade: 0.2 s here and 0.2 s in the next pair make 0.4 s,
    // the following frame ends it at 0.5 s, and the last two cover the 0.1 s before destruction.
    frames(2);
    EXPECT_EQ(clicks, 1) << "a closing popup takes no touches";
    frames(2);  // 0.4 s of the 0.5 s fade
    EXPECT_TRUE(ref);
    frame();  // the fade ends; the object goes 0.1 s later
    EXPECT_TRUE(ref);
    frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(PopupStackTest, EnterAndExitMovesUseTheTimingParametersAndEases) {
    screen("panels/Slide", {{"_enterType", 3}, {"_exitType", 6}});
    engine::GameObject* slide = manager().ShowPopup("panels/Slide");
    // The enter move sets its start position inside ShowPopup, 1136 units above the resting place,
    // so the popup is not seen at its final spot first. The z of -10 is the ordinary one for the
    // lowest popup.
    EXPECT_EQ(slide->transform().localPosition(), (engine::Vec3{0, 1136, -10}));
    frames(6);
    EXPECT_EQ(slide->transform().localPosition(), (engine::Vec3{0, 0, -10}));
    // The exit starts from a running position tween's destination.
    script::TweenerPosition::To(*slide, 5.0f, {100, 0, -10});
    manager().ClosePopup(slide);
    EXPECT_EQ(slide->transform().localPosition(), (engine::Vec3{100, 0, -10}));
    engine::Ref<engine::GameObject> ref(slide);
    frames(6);  // 0.5 s move, then 0.1 s
    EXPECT_FALSE(ref);
}

TEST_F(PopupStackTest, TheBackKeyGoesToTheNewestPopupThroughTheStack) {
    manager().ShowPopup("panels/A");
    manager().ShowPopup("panels/B");
    frame();
    // Drops the entries written while opening, so that the comparison below sees just the key and
    // the close.
    journal.clear();
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    manager().ClosePopup("panels/B");
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    EXPECT_EQ(journal, (std::vector<std::string>{"B(Clone).back", "B(Clone).OnReadyToDestroy",
                                                 "A(Clone).back"}));
}

TEST_F(PopupStackTest, PopupsAreToldInitializeAfterTheyAreShown) {
    auto b = core::Bundle::create();
    b->setValue("tag", std::string("x"));
    manager().ShowPopup("panels/A", b);
    // Two callbacks differ in the case of one letter: Initialize runs inside ShowPopup, while
    // initialize gets the bundle a frame later, once the start callback has come.
    EXPECT_EQ(journal, (std::vector<std::string>{"A(Clone).Initialize"}));
    frame();
    EXPECT_EQ(journal.back(), "A(Clone).initialize(x)");
}

TEST_F(PopupStackTest, MultiTouchFollowsTheTopmostActiveEntry) {
    screen("panels/Multi", {{"useMultiTouch", true}});
    manager().ShowPopup("panels/A");
    EXPECT_FALSE(gui::UICamera::allowMultiTouch());
    log.clear();
    manager().ShowPopup("panels/Multi");
    EXPECT_TRUE(gui::UICamera::allowMultiTouch());
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "*** MultiTouch Enabled ***"));
    // A hidden popup stays in the stack but no longer decides. A is now the topmost active entry,
    // and it does not ask for multi-touch.
    manager().PopupVisible("panels/Multi", false);
    EXPECT_FALSE(gui::UICamera::allowMultiTouch());
}

TEST_F(PopupStackTest, TheTopPanelListenerAndPanelState) {
    std::vector<std::string> tops;
    manager().SetChangePanelCallback([&](const ui::PanelData& d) { tops.push_back(d.path()); });
    manager().ShowPopup("panels/A");
    manager().ShowPopup("panels/B");
    manager().ChangePanelState("panels/A", "guide_panel_param", "x");  // not the top: no call
    manager().ChangePanelState("panels/B", "guide_panel_param", "y");
    manager().ClosePopup("panels/B");
    // Four calls: A opened, B opened, B's state changed, and A on top again after the close. The
    // change to A while it was covered made no call, yet its value is stored.
    EXPECT_EQ(tops, (std::vector<std::string>{"panels/A", "panels/B", "panels/B", "panels/A"}));
    EXPECT_EQ(manager().panelDatas()[1]->GetExternParam<std::string>("guide_panel_param"), "x");
    EXPECT_EQ(manager().GetCurrentPopupName(), "JournalPanel");
    EXPECT_NE(manager().CheckPanelBase("panels/A"), nullptr);
    EXPECT_EQ(manager().CheckPanelBase("panels/B"), nullptr);
}

// The fixture has already set the roots, so the first call here is a second one. Clearing the
// instance gives a manager without roots, and the null scene root is then refused with a different
// exception.
TEST_F(FrameworkTest, TheRootsAreSetOnce) {
    try {
        manager().InitSceneRoot(&sceneRoot->transform(), &popupRoot->transform(),
                                &alertRoot->transform());
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "already inited");
    }
    ui::PanelManager::clearInstance();
    EXPECT_THROW(manager().InitSceneRoot(nullptr, &popupRoot->transform(), &alertRoot->transform()),
                 std::invalid_argument);
}

// The panel life cycle: the init gate (start callback and bundle), the start gate, holds,
// depths, scale hiding, the back key and clean-up before destruction.
#include "framework_fixture.h"

#include "script/ftimer.h"

using uitest::FrameworkTest;
using uitest::JournalPanel;

namespace {

// Panels made here write to the journal of the fixture, so a test can compare the order of
// callbacks across several panels.
class PanelLifeTest : public FrameworkTest {
public:
    // A journal panel on a fresh object under the scene root.
    JournalPanel* makePanel(const std::string& name) {
        // The panel gets no bundle here. It stays behind its init gate, whatever number of frames
        // pass, until the test calls setBundle.
        auto* go = engine::GameObject::create(name, sceneRoot);
        go->addComponent<gui::UIPanel>();
        auto* panel = go->addComponent<JournalPanel>();
        panel->onStarted = [this](ui::PanelBase& p) {
            journal.push_back(p.gameObject()->name() + ".started");
        };
        return panel;
    }
};

// The tag comes back in the journal as "initialize(a)", which shows that the panel received this
// very bundle.
core::BundlePtr tagged(const std::string& tag) {
    auto b = core::Bundle::create();
    b->setValue("tag", tag);
    return b;
}

}  // namespace

TEST_F(PanelLifeTest, InitializeWaitsForBothTheStartCallbackAndTheBundle) {
    // Bundle before the first frame (the manager's way), and bundle after the start callback.
    JournalPanel* early = makePanel("Early");
    early->setBundle(tagged("a"));
    JournalPanel* late = makePanel("Late");
    EXPECT_TRUE(journal.empty());
    // The frame delivers the start callback to both panels. Early already has its bundle and goes
    // through; Late still lacks one and writes nothing.
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Early.initialize(a)", "Early.started"}));
    journal.clear();
    // With the start callback already past, setBundle is the last condition, so initialize and
    // started both run inside this call and no further frame is needed.
    late->setBundle(nullptr);  // a null bundle still counts as handed over
    EXPECT_EQ(journal, (std::vector<std::string>{"Late.initialize(none)", "Late.started"}));
    EXPECT_EQ(late->initCount(), 0);
    EXPECT_EQ(late->startCount(), 0);
}

TEST_F(PanelLifeTest, HoldsDelayTheGatesAndAGateAtZeroNeverMoves) {
    JournalPanel* panel = makePanel("P");
    // The hold must be taken before the gate opens. It then outlasts both the bundle and the start
    // callback, and releasing it runs initialize and started within decreaseInitCount.
    panel->increaseInitCount();
    panel->setBundle(nullptr);
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(panel->decreaseInitCount());
    EXPECT_EQ(journal, (std::vector<std::string>{"P.initialize(none)", "P.started"}));
    // Extra releases and late holds do nothing.
    EXPECT_FALSE(panel->decreaseInitCount());
    // Both gates are at zero by now, so the holds are ignored and the counts stay at 0. If a late
    // hold counted, its release could open the gate again and run initialize twice.
    panel->increaseInitCount();
    panel->increaseOnStartCount();
    EXPECT_EQ(panel->initCount(), 0);
    EXPECT_EQ(panel->startCount(), 0);
    EXPECT_FALSE(panel->decreaseOnStartCount());
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PanelLifeTest, AStartHoldTakenInInitializeDelaysStarted) {
    class Holding : public ui::PanelBase {
    public:
        // Inside initialize the start gate is still closed, which makes this the place to hold
        // back onStarted, for instance until loaded data has arrived.
        void initialize(const core::BundlePtr&) override { increaseOnStartCount(); }
    };
    auto* go = engine::GameObject::create("H", sceneRoot);
    auto* panel = go->addComponent<Holding>();
    int started = 0;
    panel->onStarted = [&](ui::PanelBase&) { ++started; };
    panel->setBundle(nullptr);
    frames(3);
    EXPECT_EQ(started, 0);
    // The release calls onStarted before it returns; no frame passes between this line and the
    // check.
    EXPECT_TRUE(panel->decreaseOnStartCount());
    EXPECT_EQ(started, 1);
}

TEST_F(PanelLifeTest, ASecondBundleIsRefusedAndTheFirstStays) {
    JournalPanel* panel = makePanel("P");
    panel->setBundle(tagged("first"));
    try {
        // No frame has run yet, so the refusal depends on a bundle having been handed over and not
        // on initialize having been called. The exception leaves the first bundle in place.
        panel->setBundle(tagged("second"));
        FAIL() << "a second bundle was taken";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "bundle has already been initialized");
    }
    EXPECT_EQ(panel->bundle()->getValue<std::string>("tag"), "first");
}

TEST_F(PanelLifeTest, SetDepthMovesEveryPanelKeepingOffsets) {
    auto* go = engine::GameObject::create("P", sceneRoot);
    go->addComponent<gui::UIPanel>()->setDepth(2);
    auto* child = engine::GameObject::create("Child", go);
    child->addComponent<gui::UIPanel>()->setDepth(5);
    child->setActive(false);  // inactive panels move too
    auto* panel = go->addComponent<ui::PanelBase>();
    // The move is a shift by 30 - 2 = 28 for both panels, which takes the child from 5 to 33 and
    // keeps it 3 above its parent.
    panel->SetDepth(30);
    EXPECT_EQ(go->getComponent<gui::UIPanel>()->depth(), 30);
    EXPECT_EQ(child->getComponent<gui::UIPanel>()->depth(), 33);
}

TEST_F(PanelLifeTest, HideByScaleKeepsTheObjectActive) {
    JournalPanel* panel = makePanel("P");
    // Hiding sets the scale to zero and leaves the active flag alone, so code that looks at
    // activeSelf still sees the panel as active.
    panel->SetPanelVisiableByScale(false);
    EXPECT_EQ(panel->transform().localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    panel->SetPanelVisiableByScale(true);
    EXPECT_EQ(panel->transform().localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(PanelLifeTest, OnlyPanelsThatHandleTheBackKeyAreOfferedIt) {
    JournalPanel* taking = makePanel("Taking");
    JournalPanel* deaf = makePanel("Deaf");
    deaf->handleBackKey = false;
    taking->setBundle(nullptr);
    deaf->setBundle(nullptr);
    frame();
    journal.clear();
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    EXPECT_EQ(journal, (std::vector<std::string>{"Taking.back"}));
    // PreDestroy leaves the back-key stack.
    taking->PreDestroy();
    // Deaf is still alive here but does not handle the key, so nobody takes it and the result is
    // false.
    EXPECT_FALSE(core::BackKeyManager::Instance().onBackKey());
}

TEST_F(PanelLifeTest, PreDestroyEndsMessageHandlersAndSubscriptions) {
    // The panel listens in three ways: as a handler registered by raw pointer, through a message
    // subscription and through a timer. PreDestroy has to end all three, since a pointer left with
    // the message manager would outlive the panel.
    class Listening : public ui::PanelBase, public core::IMsgHandler {
    public:
        int messages = 0, timers = 0;
        void initialize(const core::BundlePtr&) override {
            core::MsgManager::Instance().AddMsgHandler(7, this);
            m_subs += core::MsgManager::Instance().subscribe(
                8, [this](int32_t, const core::BundlePtr&) { ++messages; });
            m_subs += script::FTimer::subscribeTimer(0.2f, [this] { ++timers; });
        }
        void HandleMessage(int32_t, const core::BundlePtr&) override { ++messages; }
    };
    auto* go = engine::GameObject::create("L", sceneRoot);
    auto* panel = go->addComponent<Listening>();
    panel->setBundle(nullptr);
    frame();
    core::MsgManager::Instance().SendMsg(7);
    core::MsgManager::Instance().SendMsg(8);
    // One message came in through HandleMessage and one through the subscription, which proves
    // both were live before the clean-up.
    EXPECT_EQ(panel->messages, 2);
    panel->PreDestroy();
    core::MsgManager::Instance().SendMsg(7);
    core::MsgManager::Instance().SendMsg(8);
    // Five frames of 0.1 s take the clock well past the 0.2 s timer, so a timer still subscribed
    // would have fired.
    frames(5);
    EXPECT_EQ(panel->messages, 2);
    EXPECT_EQ(panel->timers, 0);
    EXPECT_EQ(core::MsgManager::Instance().handlerCount(7), 0);
}

TEST_F(PanelLifeTest, BlurBackgroundNeedsAnActiveImage) {
    auto* go = engine::GameObject::create("P", sceneRoot);
    auto* panel = go->addComponent<ui::PanelBase>();
    // Without an image assigned the answer is false; with one it follows whether the image object
    // is active.
    EXPECT_FALSE(panel->blurBackground());
    auto* image = engine::GameObject::create("Blur", go);
    panel->_blurImage = image->addComponent<gui::UITexture>();
    EXPECT_TRUE(panel->blurBackground());
    image->setActive(false);
    EXPECT_FALSE(panel->blurBackground());
}

TEST(PanelData, ExternParamsAndEntries) {
    ui::PanelData entry;
    // A missing parameter reads as the default value of the type asked for. The bundle comes into
    // being with the first SetExternParam.
    EXPECT_EQ(entry.GetExternParam<std::string>("guide_panel_param"), "");
    EXPECT_EQ(entry.bundle, nullptr) << "reading must not create the bundle";
    entry.SetExternParam("guide_panel_param", std::string("map"));
    EXPECT_EQ(entry.GetExternParam<std::string>("guide_panel_param"), "map");
    entry.SetData("panels/X", nullptr);
    EXPECT_EQ(entry.path(), "panels/X");
    EXPECT_EQ(entry.gameObject(), nullptr);
}

TEST_F(PanelLifeTest, APageInitializesOnItsFirstShow) {
    class Page : public ui::PageBase {
    public:
        int inits = 0;

    protected:
        void InitPage() override { ++inits; }
    };
    auto* go = engine::GameObject::create("Page", sceneRoot);
    go->setActive(false);
    auto* page = go->addComponent<Page>();
    // Hiding a page that was not shown before must not count as its first show, so InitPage is
    // still to come after this call.
    page->SetVisiable(false);
    EXPECT_EQ(page->inits, 0);
    page->SetVisiable(true);
    page->SetVisiable(false);
    page->SetVisiable(true);
    // Two shows with a hide between them run InitPage once; the second show just brings the page
    // back, active and at full scale.
    EXPECT_EQ(page->inits, 1);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(page->Trans()->localScale(), (engine::Vec3{1, 1, 1}));
}

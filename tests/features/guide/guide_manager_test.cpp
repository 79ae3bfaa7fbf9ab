// The guide's controller against a small guide table: triggers queue guides, a pending guide
// shows on its own screen or is announced from a linking screen, the overlay masks and focuses a
// keyed control and relays the player's press, and the records travel in the role's client data.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/back_key_manager.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/animation.h"
#include "features/guide/assistant.h"
#include "features/guide/guide_camera_mask.h"
#include "features/guide/guide_jump_view.h"
#include "features/guide/guide_services.h"
#include "features/guide/guide_view.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "tests/features/guide/guide_fixture.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/tab_base.h"

namespace {

using guidetest::GuideFixture;

// Trigger kinds as the guide table stores them, in the second field of an addGuide row. The tests
// pass the same numbers to trigger(), so a value changed here changes both sides at once.
constexpr int kEnterGame = 0;
constexpr int kCompleteBattle = 2;
constexpr int kCompleteGuide = 9;
constexpr int kReachLevel = 1;
constexpr int kFightMoralPos = 5;

// Fills one small table that the tests below share. Each test calls start() itself, so it can pick
// its own level, pending ids and finished ids first. The order of the rows matters: the lists the
// tests expect follow it, so a new guide with an existing trigger and battle id can alter results
// in several tests.
class GuideManagerTest : public GuideFixture {
protected:
    // Guide 1 runs on the stage map (talk, then a click on stage 10101, which completes it);
    // guide 2 follows guide 1 on the stage picker, only on its tab 2; guide 3 waits for battle
    // 10101 and is announced from the home screen; guide 1101 is repeatable.
    void SetUp() override {
        // The row reads: id, trigger kind, trigger parameter, the screen the guide runs on, its
        // step ids, then the linking screen from which it may be announced. An empty parameter
        // matches without a value, as with the plain kEnterGame trigger.
        addGuide({1, kEnterGame, "", "panels/GateMapPopup", {1, 2}, "panels/MainMenuPanel"});
        // Chained by its parameter: finishing guide 1 raises kCompleteGuide with guideId 1, which
        // matches the "1" here. The last number is the tab that must be registered on that screen.
        addGuide({2, kCompleteGuide, "1", "panels/HeDengPanel", {3}, "", 2});
        addGuide({3, kCompleteBattle, "10101", "panels/GateMapPopup", {3}, "panels/MainMenuPanel"});
        // Shares battle 10101 with guide 3 but has another screen and no linking screen. On the
        // stage map guide 3 therefore runs while this one stays pending, which several tests rely
        // on.
        addGuide({4, kCompleteBattle, "10101", "panels/GateInfoPopup", {3}});
        addGuide({1101, kCompleteBattle, "10102", "panels/FightUIPopup", {3}});
        // The last three numbers are no particular tab (-1) and a level window from 1 to 2. No
        // test opens its screen, so once queued it stays in the pending list beside guide 1, and
        // expected lists such as {1, 5} include it.
        addGuide({5, kEnterGame, "", "panels/Nowhere", {3}, "", -1, 1, 2});
        // Guide 6 jumps through hint 1, then turns the home scene; guide 7 waits on the arena.
        addGuide({6, kCompleteBattle, "10201", "panels/GateMapPopup", {8, 9}});
        // Action 4 is the jump; the trailing 1 is the id of the hint it hands over to.
        addStep({8, 4, "", 0, 0, 0, 1});
        // Action 3 turns the scene: 500 is the delay in milliseconds, which arrives as a duration
        // of 0.5, and 45 is the rotation. The click steps below use that same eighth field for the
        // width of their focus.
        addStep({9, 3, "", 0, 500, 0, 0, 45});
        // Action 0 is a talk. The second argument links the step to talk 7, built just below.
        addStep({1, 0}, 7);
        db_configs::guide_talk_node_config talk;
        talk.set_talkid(7);
        // The outer spaces and the two characters backslash and n are deliberate input: the
        // overlay has to trim the former and turn the latter into a real line break.
        talk.set_words("  Tap the gate.\\nThen fight.  ");
        talk.set_talkres("assistant_point");
        package.builder.add(config::ConfigFile::guide_talk_node_config, talk);
        // Guide 20, of a battle moment: a click on a card, then a talk.
        addGuide({20, kFightMoralPos, "10301", "panels/FightUIPopup", {30, 31}});
        // The last four numbers are width 100, x 400, y 300 and height 120, so the focus is
        // centred on (400, 300). The battle mask test derives its blockers from them.
        addStep({30, 1, "fight_card_2", 0, 0, 0, 0, 100, 400, 300, 120});
        addStep({31, 0});
        // Guides 22 to 25 point at the special keys: a skill release, a formation drag, the
        // palace choice and the home's first card.
        addGuide({22, kCompleteBattle, "10501", "panels/FightUIPopup", {36}});
        // Width 0 at (100, 200), with no control registered under this key in any test. The hole
        // is expected at y 290, which is 90 above the y given here.
        addStep({36, 1, "fangjineng", 0, 0, 0, 0, 0, 100, 200});
        addGuide({23, kCompleteBattle, "10502", "panels/FightUIPopup", {37}});
        addStep({37, 2, "buzhen_point_3"});
        addGuide({24, kCompleteBattle, "10503", "panels/FightUIPopup", {38}});
        addStep({38, 1, "palace_select"});
        addGuide({25, kCompleteBattle, "10504", "panels/FightUIPopup", {39}});
        addStep({39, 1, "mainmenu_cardroot_1"});
        // Guide 21 points at a lantern of the lotus pond, a 3D object.
        addGuide({21, kCompleteBattle, "10401", "panels/HeDengPanel", {35}});
        addStep({35, 1, "hedeng_101", 0, 0, 0, 0, 120, 0, 0, 120});
        // The trailing 1 marks the completing step: the guide is recorded as done when this step
        // is reached, before the player has clicked anything.
        addStep({2, 1, "gatemap_10101", 1});
        // No control carries this key unless a test makes one, so guides built on step 3 start by
        // searching for a control that is not there.
        addStep({3, 1, "other_key"});
    }

    // A keyed control on the scene, its clicks counted.
    engine::GameObject* keyedControl(const std::string& key, int* clicks) {
        // The object needs its collider to be tappable and its ButtonBase to be found by key. The
        // key registers when the button starts, so a control made while a guide is already waiting
        // needs a frame before the guide sees it. The handler keeps the raw clicks pointer, so the
        // counter must live until the last tap.
        engine::GameObject* go = engine::GameObject::create("Stage", sceneRoot);
        go->addComponent<gui::UIWidget>()->setDimensions(100, 100);
        go->addComponent<engine::BoxCollider>()->setSize({100, 100, 0});
        ui::ButtonBase::Creat(go, key);
        subs += gui::UIEventListener::Get(*go)->subscribeClick([clicks](engine::GameObject&) { ++*clicks; });
        return go;
    }

    // Collects the handlers of keyedControl and of the message test, so that they stay connected
    // while the test runs.
    engine::Subscriptions subs;
};

TEST_F(GuideManagerTest, TriggersQueueGuidesOnceAndSaveTheClientDataEachTime) {
    start();
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10101); });
    EXPECT_EQ(pendingIds(), (std::vector<int>{3, 4})) << "both guides of the trigger, in table order";
    EXPECT_EQ(savedPending(), (std::vector<int>{3, 4}));
    EXPECT_EQ(clientDataSaves(), 2) << "one save per queued guide";

    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10101); });
    EXPECT_EQ(savedPending(), (std::vector<int>{3, 4})) << "a pending guide is not queued again";

    // Sent twice on purpose: a repeatable guide is not barred by a record, so the list itself has
    // to stop the second copy.
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10102); });
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10102); });
    EXPECT_EQ(pendingIds(), (std::vector<int>{3, 4, 1101})) << "the repeatable guide waits once";
    EXPECT_EQ(savedPending(), (std::vector<int>{3, 4})) << "and is never recorded";

    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 999); });
    trigger(kCompleteBattle);  // no battle id: nothing
    // Still the two saves from guides 3 and 4: neither the repeated triggers, the unrecorded guide
    // 1101, the unknown battle 999 nor the trigger without an id caused another.
    EXPECT_EQ(clientDataSaves(), 2);
}

TEST_F(GuideManagerTest, TheLevelWindowAndTheFinishedListDecide) {
    // The arguments are level, pending ids and finished ids. Level 3 lies one above the end of
    // guide 5's window, and guide 3 counts as already done.
    start(3, {}, {3});
    trigger(kEnterGame);
    EXPECT_EQ(pendingIds(), (std::vector<int>{1})) << "guide 5 ends at level 2";
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10101); });
    EXPECT_EQ(pendingIds(), (std::vector<int>{1, 4})) << "guide 3 is finished";
}

TEST_F(GuideManagerTest, APendingGuideShowsOnItsScreenAndIsAnnouncedFromALinkingOne) {
    start();
    // The screen is opened before the trigger, so the hint must come from queueing the guide, not
    // from a change of screen.
    top("panels/MainMenuPanel");
    trigger(kEnterGame);
    ASSERT_TRUE(guides().IsJumpping()) << "the home screen links to the stage map";
    ASSERT_NE(guides().guideJumpView(), nullptr);
    EXPECT_EQ(guides().guideJumpView()->words(), "Over here.");
    EXPECT_TRUE(guides().IsGuiding());
    EXPECT_TRUE(core::BackKeyManager::Instance().lockBack());

    // The go button waits a second, then the guide stands aside while the target opens.
    guides().guideJumpView()->OnClickGo();
    EXPECT_TRUE(guides().IsJumpping()) << "a tap in the first second is ignored";
    // Eleven frames are enough to pass the button's one-second wait; other tests use the same
    // count before they tap a hint.
    frames(11);
    guides().guideJumpView()->OnClickGo();
    EXPECT_FALSE(guides().IsJumpping());
    EXPECT_TRUE(guides().JumpBlockState());
    EXPECT_FALSE(core::BackKeyManager::Instance().lockBack());

    // Opening the target does two things: it lifts the jump block ahead of its time limit and
    // starts the guide proper on its own screen.
    top("panels/GateMapPopup");
    EXPECT_FALSE(guides().JumpBlockState()) << "the target opened";
    ASSERT_NE(guides().currentUnit(), nullptr);
    EXPECT_EQ(guides().currentUnit()->guideId, 1);
    EXPECT_TRUE(guides().IsGuiding());
    EXPECT_FALSE(guides().IsJumpping());
}

TEST_F(GuideManagerTest, TheJumpBlockLastsThreeSecondsAndAHintClearsWhenItsScreenGoes) {
    start();
    top("panels/MainMenuPanel");
    trigger(kEnterGame);
    frames(11);
    guides().guideJumpView()->OnClickGo();
    top("panels/HeDengPanel");
    EXPECT_TRUE(guides().JumpBlockState()) << "another screen than the target";
    // The block is still on after 29 frames and gone after 31, which brackets the three seconds
    // from both sides.
    frames(29);
    EXPECT_TRUE(guides().JumpBlockState());
    frames(2);
    EXPECT_FALSE(guides().JumpBlockState()) << "3 s of game time";

    // The accepted unit stays current until the guide is cleared; then the home screen offers
    // the hint again, and leaving the screen under it clears the guide.
    guides().ClearGuide();
    top("panels/MainMenuPanel");
    ASSERT_TRUE(guides().IsJumpping());
    top("panels/TaskPopup");
    EXPECT_FALSE(guides().IsJumpping()) << "the screen under the hint changed";
    EXPECT_FALSE(guides().IsGuiding());
    EXPECT_EQ(pendingIds(), (std::vector<int>{1, 5})) << "the guide stays pending";
}

TEST_F(GuideManagerTest, TheTabOfAScreenMustMatch) {
    // Guide 1 is given as finished, so the trigger below stands for its completion without having
    // to play it.
    start(1, {}, {1});
    top("panels/HeDengPanel");
    trigger(kCompleteGuide, [](core::Bundle& b) { b.setValue("guideId", 1); });
    EXPECT_EQ(pendingIds(), (std::vector<int>{2}));
    EXPECT_FALSE(guides().IsGuiding()) << "no tab 2 registered";
    engine::GameObject* tab = engine::GameObject::create("Tab", sceneRoot);
    ui::TabBase::Creat(tab, "panels/HeDengPanel", 2);
    // No frame passes between making the tab and this check, so the tab has to count as registered
    // as soon as it is created, unlike a button's key.
    guides().CheckCurrentPanel();
    EXPECT_TRUE(guides().IsGuiding());
}

TEST_F(GuideManagerTest, TheOverlayTalksThenFocusesTheKeyedControlAndRelaysTheClick) {
    start();
    int clicks = 0;
    // Made before the guide starts, so its key is already registered by the time the click step
    // looks for it.
    engine::GameObject* stage = keyedControl("gatemap_10101", &clicks);
    top("panels/GateMapPopup");
    trigger(kEnterGame);
    features::guide::GuideView* view = guides().guideView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(view->maskAlpha(), 0.8f) << "a talk darkens the screen";
    EXPECT_TRUE(view->canNextStep());
    EXPECT_TRUE(view->bubbleShown());
    EXPECT_EQ(view->talkText(), "Tap the gate.\nThen fight.") << "trimmed, backslash-n a break";
    EXPECT_EQ(view->talkPicture(), "textures/guide/assistant_point");
    EXPECT_FALSE(view->clickEffectShown()) << "a talk points at nothing";
    ASSERT_NE(view->buttonEffect(), nullptr) << "the click ring is made once with the overlay";
    // The assistant gets a frame before its figure is looked up and expected to be playing.
    frame();
    auto* assistant = view->gameObject()->getComponentInChildren<features::guide::GuideAssistant>();
    ASSERT_NE(assistant, nullptr);
    ASSERT_NE(assistant->model(), nullptr) << "the bubble's assistant makes its figure";
    ASSERT_NE(assistant->model()->getComponent<engine::Animation>(), nullptr);
    EXPECT_TRUE(assistant->model()->getComponent<engine::Animation>()->isPlaying());
    EXPECT_EQ(assistant->model()->getComponent<engine::Animation>()->wrapMode(), engine::WrapMode::Loop);

    // The whole mask takes the tap during a talk. In the click step that follows, the press goes
    // through the hole button instead.
    ASSERT_TRUE(engine::tap(*view->maskObject())) << "a tap anywhere goes on";
    frames(2);
    ASSERT_TRUE(view->step());
    EXPECT_EQ(view->step()->buttonkey, "gatemap_10101");
    EXPECT_EQ(view->clickButton(), stage);
    EXPECT_TRUE(view->focusShown());
    EXPECT_TRUE(view->handShown());
    EXPECT_TRUE(view->clickEffectShown());
    EXPECT_TRUE(view->buttonEffect()->activeInHierarchy()) << "the ring shows at the control";
    // Nothing has been tapped in the click step yet, so the record is written on entering it.
    // Guide 1 has left the pending ids, 5 remains from entering the game, and 2 was queued by the
    // completion.
    EXPECT_EQ(savedDone(), (std::vector<int>{1})) << "the completing step records the guide";
    EXPECT_EQ(savedPending(), (std::vector<int>{5, 2})) << "and queues the guide chained on it";

    // The tap lands on the overlay's hole, not on the stage itself. The counter below therefore
    // shows that the overlay passed it on, exactly once.
    ASSERT_TRUE(engine::tap(*view->holeButton()));
    frames(2);
    EXPECT_EQ(clicks, 1) << "the click reaches the real control";
    // Guides 2 and 5 are still pending, but neither belongs to the stage map, so nothing takes the
    // finished guide's place.
    EXPECT_FALSE(guides().IsGuiding()) << "the last step was done";
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

// A jump step hands over to a hint; accepting it brings the overlay back, blocks the guide until
// the hint's screen opens and moves to the next step, and the hint goes.
TEST(GuideOverlay, TheHandTurnsRightNearTheRightEdge) {
    struct Case {
        float x, width, pivot;
        bool right;
    };
    // What counts is the control's right edge, x + width * (1 - pivot), against the half width 640
    // plus 20. At x 560 with pivot 0 the edge is 660 and the hand turns; at 559 it is 659 and it
    // does not. With pivot 1 the edge is x itself, so 659 and 660 split the same way.
    const Case cases[] = {{500, 100, 0.5f, false}, {611, 100, 0.5f, true}, {560, 100, 0.0f, true},
                          {559, 100, 0.0f, false}, {659, 100, 1.0f, false}, {660, 100, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(features::guide::GuideView::handTurnsRight(c.x, 640, c.width, c.pivot), c.right);
    }
}

TEST_F(GuideManagerTest, AJumpStepHandsOverToItsHintAndASceneTurnStepTurnsTheHome) {
    start();
    top("panels/GateMapPopup");
    std::vector<std::pair<float, float>> turns;
    // Subscribed before the trigger, so that a turn sent as soon as the step begins would not be
    // missed.
    subs += core::MsgManager::Instance().subscribe(
        core::MsgID::MENU_SCENE_ROTATE,
        [&turns](int32_t, const core::BundlePtr& b) {
            turns.emplace_back(b->getValue<float>("rotation"), b->getValue<float>("duration"));
        },
        nullptr, "test");
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10201); });
    features::guide::GuideView* view = guides().guideView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->gameObject()->activeSelf()) << "the overlay stands aside for the hint";
    ASSERT_NE(view->jumpHint(), nullptr);
    EXPECT_EQ(view->jumpHint()->words(), "Over here.");
    EXPECT_EQ(view->jumpHint()->picture(), "textures/guide/assistant_wave");
    // A tracking reference rather than a raw pointer: the hint is destroyed after it is taken, and
    // the check further down asks whether this reference has become empty.
    engine::Ref<features::guide::GuideJumpView> hint(view->jumpHint());
    // Its words stand out from their bubble.
    engine::GameObject* bubble = hint->gameObject()->findPath("Bubble");
    ASSERT_NE(bubble, nullptr);
    auto* bubbleSprite = bubble->getComponent<gui::UISprite>();
    auto* words = bubble->findPath("Words") ? bubble->findPath("Words")->getComponent<gui::UILabel>() : nullptr;
    ASSERT_TRUE(bubbleSprite && words);
    // Weighs the channels by how bright they look, so two different hues of equal brightness still
    // fail. On a scale from 0 to 1 the words and the bubble must lie more than half apart.
    auto luminance = [](const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    EXPECT_GT(std::abs(luminance(bubbleSprite->color()) - luminance(words->color())), 0.5f)
        << "words the colour of their bubble cannot be read";
    auto* hintPanel = hint->gameObject()->getComponent<gui::UIPanel>();
    ASSERT_NE(hintPanel, nullptr);
    frames(2);
    EXPECT_LT(hintPanel->alpha(), 1.0f) << "the hint fades in";
    // Together with the two frames before, eleven have passed. That completes the fade and also
    // outlasts the second in which the go button ignores taps.
    frames(9);
    EXPECT_FLOAT_EQ(hintPanel->alpha(), 1.0f);
    hint->OnClickGo();
    frame();
    EXPECT_FALSE(hint) << "the hint goes once taken";
    EXPECT_TRUE(view->gameObject()->activeSelf());
    // The block does not hold back the step itself: the guide has already moved on to step 9 and
    // sent its turn while HeDengPanel is still closed.
    EXPECT_TRUE(guides().JumpBlockState()) << "blocked until panels/HeDengPanel opens";
    ASSERT_TRUE(view->step());
    EXPECT_EQ(view->step()->GuideActionType, 3);
    // Asserted before the element is read, since indexing an empty vector would be undefined. It
    // also shows that the turn is sent once, not once per frame.
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_FLOAT_EQ(turns[0].first, 45.0f);
    EXPECT_FLOAT_EQ(turns[0].second, 0.5f) << "the scene turns over the step's delay";
}

TEST_F(GuideManagerTest, AClickStepWhoseControlNeverAppearsSkipsAfterThreeSeconds) {
    start();
    top("panels/GateMapPopup");
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10101); });
    ASSERT_TRUE(guides().IsGuiding());
    ASSERT_EQ(guides().currentUnit()->guideId, 3);
    // Step 3 points at other_key, which this test never creates, so the search runs out. It holds
    // at 29 frames and has ended by 32.
    frames(29);
    EXPECT_TRUE(guides().IsGuiding());
    frames(3);
    EXPECT_FALSE(guides().IsGuiding()) << "skipped after 3 s";
    // A skipped guide counts as done, so it will not come back. Guide 4 stays pending because its
    // own screen is not open.
    EXPECT_EQ(savedDone(), (std::vector<int>{3}));
    EXPECT_EQ(savedPending(), (std::vector<int>{4})) << "the skipped guide left the pending ids";
}

TEST_F(GuideManagerTest, ALateKeyRegistrationRefocuses) {
    start();
    top("panels/GateMapPopup");
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10101); });
    features::guide::GuideView* view = guides().guideView();
    ASSERT_EQ(view->clickButton(), nullptr);
    int clicks = 0;
    engine::GameObject* late = keyedControl("other_key", &clicks);
    frame();  // the key registers when the button starts
    EXPECT_EQ(view->clickButton(), late);
    // Well beyond the three seconds after which an unfound control is skipped, so the late
    // registration must have stopped that countdown.
    frames(40);
    EXPECT_TRUE(guides().IsGuiding()) << "a found control does not self-skip";
}

TEST_F(GuideManagerTest, ARestartResumesMidStepGuidesFromTheirFirstStepAndDropsStaleIds) {
    start();
    top("panels/GateMapPopup");
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10101); });
    EXPECT_EQ(savedPending(), (std::vector<int>{3, 4}));
    // Logging in again at level 30 (every guide outgrown) with an unknown id and a duplicate.
    login(1, {3, 3, 777, 4}, {});
    EXPECT_EQ(pendingIds(), (std::vector<int>{3, 4}));
    EXPECT_EQ(savedPending(), (std::vector<int>{3, 4}));
    EXPECT_EQ(guides().triggerList()[0]->mActionIndex, 0);
    // The same ids at a level beyond both guides' windows: being saved as pending does not exempt
    // a guide from the level check at login.
    login(30, {3, 4}, {});
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_TRUE(savedPending().empty()) << "outgrown guides leave the pending ids";
}

TEST_F(GuideManagerTest, ALevelUpMovesOutgrownPendingGuidesToTheFinishedList) {
    start(1);
    trigger(kEnterGame);
    EXPECT_EQ(pendingIds(), (std::vector<int>{1, 5}));
    // Setting the level alone announces nothing; the trigger below makes the manager look at it.
    // No guide in the table waits for kReachLevel, so the change in the lists comes purely from
    // sweeping the outgrown ones.
    app::PlayerData::Instance().level = 3;
    trigger(kReachLevel);
    EXPECT_EQ(pendingIds(), (std::vector<int>{1}));
    // The one finished entry is guide 5, whose window ended at level 2. Guide 1 is still within
    // its own and stays recorded as pending.
    EXPECT_EQ(guides().guideRecord().guide_list_size(), 1);
    EXPECT_EQ(guides().triggerRecord(), (std::vector<int>{1}));
}

TEST_F(GuideManagerTest, SkippingAHintKeepsANewPlayerGuidePending) {
    start();
    top("panels/MainMenuPanel");
    trigger(kEnterGame);
    frames(11);
    guides().guideJumpView()->OnClickSkip();
    EXPECT_FALSE(guides().IsGuiding());
    // Skipping closes the hint without finishing guide 1, unlike the skipped click step, which is
    // recorded as done.
    EXPECT_EQ(pendingIds(), (std::vector<int>{1, 5}));
    EXPECT_TRUE(savedDone().empty());
}

TEST_F(GuideManagerTest, CuttingTheFirstBattleFinishesOnlyBattleGuides) {
    start();
    top("panels/FightUIPopup");
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10102); });
    // Guide 1101 must be running before the battle is cut, otherwise the empty lists below would
    // prove nothing.
    ASSERT_EQ(guides().currentUnit()->guideId, 1101);
    core::MsgManager::Instance().SendMsg(core::MsgID::CUT_FIRST_BATTLE, core::Bundle::create());
    EXPECT_FALSE(guides().IsGuiding());
    EXPECT_TRUE(pendingIds().empty()) << "a finished battle guide leaves the pending list";
    EXPECT_TRUE(savedDone().empty()) << "but ids above 999 are not recorded";
}

}  // namespace

namespace {

// Where a hint's go button leads: the screens that read a parameter, the features entered
// through their own entries, and any other path by its name.
TEST(GuideJumpDestinations, EachPathOpensWhatItsScreenExpects) {
    using Kind = features::guide::JumpAction::Kind;
    // One row is a path with its parameter and the expected action. The value column serves two
    // purposes: it is the expected bundle entry when key is set, and the shop index for a
    // CommonShop row.
    struct Case {
        const char* path;
        const char* param;
        Kind kind;
        const char* target;
        // One bundle value to check ("" for none), and the shop index.
        const char* key;
        int value;
    };
    // Near misses sit beside the valid parameters: "Risk" without a mode, team "6", the word
    // "two", shop "0" and an empty plunder item all yield Nothing instead of falling back to
    // opening the screen by name.
    const Case cases[] = {
        {"panels/ArenaPanel", "", Kind::Feature, "arena", "", 0},
        {"panels/MilitaryPanel", "", Kind::Feature, "kungfu", "", 0},
        {"panels/HeDengPanel", "Risk_Elite", Kind::Panel, "panels/HeDengPanel", "battleType", 1},
        {"panels/HeDengPanel", "Risk_Normal", Kind::Panel, "panels/HeDengPanel", "battleType", 0},
        {"panels/HeDengPanel", "Risk_Normal_New", Kind::Panel, "panels/HeDengPanel", "battleType", 0},
        {"panels/HeDengPanel", "Risk", Kind::Nothing, "", "", 0},
        {"panels/ActiveBattlePopup", "37", Kind::Popup, "panels/ActiveBattlePopup", "ActiveId", 37},
        {"panels/AwardPopup", "12", Kind::Popup, "panels/AwardPopup", "AwardId", 12},
        {"panels/palace/PalacePlayerPopup", "x", Kind::Popup, "panels/palace/PalacePlayerPopup", "", 0},
        {"panels/HeroTeamPopup", "3", Kind::Popup, "panels/HeroTeamPopup", "type", 3},
        {"panels/HeroTeamPopup", "6", Kind::Nothing, "", "", 0},
        {"panels/HeroTeamPopup", "two", Kind::Nothing, "", "", 0},
        {"panels/ShopPopup", "8", Kind::CommonShop, "panels/ShopPopup", "", 8},
        {"panels/ShopPopup", "0", Kind::Nothing, "", "", 0},
        {"panels/PlunderPopup", "40011", Kind::Feature, "plunder", "item", 40011},
        {"panels/PlunderPopup", "", Kind::Nothing, "", "", 0},
        {"panels/TaskPopup", "DailyTask", Kind::Feature, "taskList", "tabIndex", 2},
        {"panels/TaskPopup", "Daily", Kind::Feature, "taskList", "tabIndex", 1},
        {"panels/MailPopup", "", Kind::Popup, "panels/MailPopup", "", 0},
        {"panels/MainMenuPanel", "", Kind::Panel, "panels/MainMenuPanel", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.param);
        // Returns a description of the jump and opens nothing, so the table can be checked without
        // a fixture or any screen.
        const features::guide::JumpAction action = features::guide::jumpActionFor(c.path, c.param);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.target, c.target);
        if (c.kind == Kind::CommonShop) {
            EXPECT_EQ(action.shopIndex, c.value);
        }
        if (*c.key != '\0') {
            // The bundle is optional, since an action may carry none, so it must be tested before
            // it is dereferenced.
            ASSERT_TRUE(action.bundle);
            EXPECT_EQ(action.bundle->getValue<int>(c.key), c.value);
        }
    }
    // The "_New" ending adds enter_stage to the bundle. Without it the entry is absent altogether,
    // not merely false.
    const features::guide::JumpAction entering =
        features::guide::jumpActionFor("panels/HeDengPanel", "Risk_Elite_New");
    ASSERT_TRUE(entering.bundle);
    EXPECT_TRUE(entering.bundle->getValue<bool>("enter_stage"));
    EXPECT_FALSE(features::guide::jumpActionFor("panels/HeDengPanel", "Risk_Elite")
                     .bundle->contains("enter_stage"));
    // Teams are counted from 1 in the parameter but from 0 in teamPos, so "1" gives 0.
    EXPECT_EQ(features::guide::jumpActionFor("panels/HeroTeamPopup", "1")
                  .bundle->getValue<int>("teamPos"),
              0);
}

TEST(GuideJumpDestinations, WordsArePaddedOnlyWhenTheirLastLineDoesNotFit) {
    struct Case {
        const char* text;
        int perLine, left;
        std::size_t padded;
    };
    // The last line's length is the text length modulo perLine, and its room is perLine - left.
    // When it does not fit, perLine - length + 3 spaces are added, or none if that is negative. So
    // 8 characters at 5 per line leave 3 against a room of 2 and gain 5 spaces. With perLine 0 the
    // whole length, 4, is used: 0 - 4 + 3 is below zero. left equals the last line's length in the
    // first two rows only by choice of numbers.
    const Case cases[] = {
        {"abcdefg", 5, 2, 7},       // last line 2 fits in 3
        {"abcdefgh", 5, 3, 8 + 5},  // last line 3 does not fit in 2: 5 - 3 + 3 spaces
        {"abcd", 0, 1, 4},          // the whole text against 0 - 1: no room, no spaces to add
        {"abc", -1, 0, 3 + 2},      // an empty last line against -1: -1 - 0 + 3 spaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.perLine));
        EXPECT_EQ(features::guide::GuideJumpView::WordsBlockSet(c.text, c.perLine, c.left).size(),
                  c.padded);
    }
}

}  // namespace

TEST(GuideBattleMask, TheFourBlockersTileTheDesignSpaceAroundTheFocus) {
    using features::guide::GuideCamera3DMask;
    // The first pair is the focus centre from the design's lower left corner, the second its size.
    // Taking off half of 640 x 960 gives the centre (80, -180); half the size either way gives the
    // edges.
    const auto tiles = GuideCamera3DMask::tiles({400, 300}, {100, 120});
    // The focus in the centre-origin space: x 30..130, y -240..-120.
    const GuideCamera3DMask::Rect want[4] = {
        {-320, 130, -120, 480}, {130, 320, -240, 480}, {30, 320, -480, -240}, {-320, 30, -480, -120}};
    // The order is left, right, bottom, top. The blockers turn around the focus like a pinwheel,
    // each running past one of its corners, so they neither overlap nor leave a gap: their areas
    // plus the 100 x 120 focus add up to exactly 640 x 960.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(tiles[i].left, want[i].left);
        EXPECT_FLOAT_EQ(tiles[i].right, want[i].right);
        EXPECT_FLOAT_EQ(tiles[i].bottom, want[i].bottom);
        EXPECT_FLOAT_EQ(tiles[i].top, want[i].top);
    }
    // The height a 60 degree camera sees at distance 10: 2 * tan(30) * 10, about 11.55. Divided by
    // 960 it gives the world size of one design unit. On a 480 x 960 screen the visible width,
    // half the height, is the tighter side, so it is divided by 640 instead.
    const float height = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f;
    EXPECT_NEAR(GuideCamera3DMask::scaleFor(60, 10, 640, 960), height / 960, 1e-6) << "as wide as the design";
    EXPECT_NEAR(GuideCamera3DMask::scaleFor(60, 10, 1136, 640), height / 960, 1e-6) << "wider";
    EXPECT_NEAR(GuideCamera3DMask::scaleFor(60, 10, 480, 960), height * 0.5f / 640, 1e-6) << "narrower";
    EXPECT_EQ(GuideCamera3DMask::GetCamera3DMask(nullptr), nullptr);
}

TEST_F(GuideManagerTest, ABattleMomentGuideBlocksTheBattleCameraAroundItsTarget) {
    engine::GameObject* cameraObject = engine::GameObject::create("BattleCamera", sceneRoot);
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->setFieldOfView(60);
    features::guide::GuideServices& services = features::guide::guideServices();
    const auto keep = services.battleCamera;
    services.battleCamera = [camera] { return camera; };
    // Puts the service slot back on any way out, including the early return of a failed ASSERT.
    // Otherwise the slot would keep a pointer to this test's camera for the tests that follow.
    struct Restore {
        features::guide::GuideServices& s;
        std::function<engine::Camera*()> slot;
        ~Restore() { s.battleCamera = slot; }
    } restore{services, keep};

    start();
    top("panels/FightUIPopup");
    // Starts the guide by its id, without a queued trigger; the empty bundle carries no battle id.
    ASSERT_TRUE(guides().TryInstantGuide(20, core::Bundle::create()));
    auto* mask = cameraObject->getComponent<features::guide::GuideCamera3DMask>();
    ASSERT_NE(mask, nullptr) << "the click step blocks around its card";
    // Read from the mask because it depends on the camera and the screen; the expected numbers
    // below are design units multiplied by it.
    const float k = mask->scale();
    ASSERT_GT(k, 0.0f);
    engine::BoxCollider* topLeft = mask->blocker(0);
    ASSERT_NE(topLeft, nullptr);
    EXPECT_TRUE(topLeft->enabled());
    // The card at (400, 300), 100 x 120: the top-left blocker spans x -320..130, y -120..480.
    EXPECT_NEAR(topLeft->center().x, -95 * k, 1e-4);
    // Blocker centres are midpoints of their tiles: (-120 + 480) / 2 = 180 here and (-320 + 130) /
    // 2 = -95 for x. The width checked below is 130 + 320 = 450.
    EXPECT_NEAR(topLeft->center().y, 180 * k, 1e-4);
    EXPECT_FLOAT_EQ(topLeft->center().z, mask->z);
    EXPECT_NEAR(topLeft->size().x, 450 * k, 1e-4);

    guides().GuideNextAction();
    ASSERT_TRUE(guides().IsGuiding());
    // Without a focus the four tiles become the quarters of the screen, meeting in the middle: the
    // first is 320 wide, and the third spans y -480 to 0 with its centre at -240.
    EXPECT_NEAR(mask->blocker(0)->size().x, 320 * k, 1e-4) << "a talk blocks the whole battle";
    EXPECT_NEAR(mask->blocker(2)->center().y, -240 * k, 1e-4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(mask->blocker(i)->enabled());

    guides().GuideNextAction();
    EXPECT_FALSE(guides().IsGuiding());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(mask->blocker(i)->enabled()) << "cleared with the last step";
}

TEST_F(GuideManagerTest, ALanternIsFocusedWhereThePondCameraShowsIt) {
    // The pond's camera far off at x 1000 sees the lantern straight ahead: the lantern shows at
    // the screen's centre, so the focus lands where the interface shows that centre.
    constexpr int kPondLayer = 8;
    engine::GameObject* pond = engine::GameObject::create("PondCamera", sceneRoot);
    pond->transform().setPosition({1000, 0, 0});
    auto* camera = pond->addComponent<engine::Camera>();
    // This camera draws just the one layer, and the lantern is put on the same one below, which
    // ties the two together.
    camera->setCullingMask(1 << kPondLayer);
    int clicks = 0;
    engine::GameObject* lantern = keyedControl("hedeng_101", &clicks);
    lantern->setLayer(kPondLayer);
    // The same x and y as the camera and 30 units in front of it, so the lantern projects to the
    // middle of the screen although it lies far from the interface.
    lantern->transform().setPosition({1000, 0, 30});
    start();
    top("panels/HeDengPanel");
    trigger(kCompleteBattle, [](core::Bundle& b) { b.setValue("battleId", 10401); });
    features::guide::GuideView* view = guides().guideView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->clickButton(), lantern);
    gui::UICamera* ui = gui::UICamera::mainCamera();
    ASSERT_TRUE(ui && ui->cachedCamera());
    const engine::Vec3 screen = camera->worldToScreenPoint(lantern->transform().position());
    EXPECT_NEAR(screen.x, camera->pixelWidth() / 2.0f, 0.5f);
    // The expected focus goes through both cameras: the pond camera gives the pixel, then the
    // interface camera turns that pixel into its own world space. Only x and y are compared, as
    // the depth differs.
    const engine::Vec3 centre = ui->cachedCamera()->screenToWorldPoint({screen.x, screen.y, 0});
    EXPECT_NEAR(view->focusPoint().x, centre.x, 1e-3);
    EXPECT_NEAR(view->focusPoint().y, centre.y, 1e-3);
    EXPECT_TRUE(view->handShown());
    EXPECT_TRUE(view->clickEffectShown());
    ASSERT_TRUE(engine::tap(*view->holeButton()));
    frames(2);
    EXPECT_EQ(clicks, 1) << "the press still reaches the lantern";
}

TEST_F(GuideManagerTest, TheSpecialKeysPlaceTheHoleTheirOwnWay) {
    int clicks = 0;
    // The controls sit at (40, -60) in the overlay's units.
    for (const char* key : {"buzhen_point_3", "palace_select_close", "mainmenu_cardroot_1"}) {
        engine::GameObject* control = keyedControl(key, &clicks);
        // Passing false drops the old world place, so the position set next is relative to the
        // alert root, the space in which the holes are measured below.
        control->transform().setParent(ui::PanelManager::Instance().alertRoot(), false);
        control->transform().setLocalPosition({40, -60, 0});
    }
    start();
    top("panels/FightUIPopup");
    struct Case {
        int battle;
        engine::Vec3 hole;  // the hole's place in the overlay's units
        engine::Vec3 size;
        bool holeEnabled, hand, drag;
    };
    // The drag hole lies 150 right of and 150 above its card: (40 + 150, -60 + 150) = (190, 90).
    // The palace step names palace_select, yet its hole lands on the control registered as
    // palace_select_close. The skill step has no control at all and still shows the hand.
    const Case cases[] = {
        {10501, {100, 290, 0}, {}, false, true, false},          // skill: above its position
        {10502, {190, 90, 0}, {120, 120, 1}, true, false, true},  // drag: off the card
        {10503, {40, -60, 0}, {120, 120, 1}, true, false, false}, // palace: on its close button
        {10504, {40, -60, 0}, {100, 200, 1}, true, true, false},  // the first card: a tall box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        trigger(kCompleteBattle, [&c](core::Bundle& b) { b.setValue("battleId", c.battle); });
        features::guide::GuideView* view = guides().guideView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(guides().IsGuiding());
        engine::Transform* space = view->gameObject()->transform().parent();
        ASSERT_NE(space, nullptr);
        // The focus point is in world space; converting it into the overlay's parent space makes
        // it comparable with the table's local units.
        const engine::Vec3 at = space->inverseTransformPoint(view->focusPoint());
        EXPECT_NEAR(at.x, c.hole.x, 1e-2);
        EXPECT_NEAR(at.y, c.hole.y, 1e-2);
        auto* hole = view->holeButton()->getComponent<engine::BoxCollider>();
        EXPECT_EQ(hole->enabled(), c.holeEnabled);
        // The skill row has its hole switched off and gives no size, so comparing sizes there
        // would mean nothing.
        if (c.holeEnabled) {
            EXPECT_EQ(hole->size(), c.size);
        }
        EXPECT_EQ(view->handShown(), c.hand);
        EXPECT_EQ(view->dragShown(), c.drag);
        // Battles 10501 to 10504 map to guides 22 to 25 in order, so a new row has to keep both
        // numberings in step.
        EXPECT_EQ(guides().currentUnit()->guideId, 22 + (c.battle - 10501));
        // Ends the guide by hand so that the next row's trigger finds none running and can show
        // its own at once.
        guides().GuideUnitComplete();
    }
}

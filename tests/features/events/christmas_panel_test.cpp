// The holiday camp screen: without an open event definition it still leads home; with the
// snowman event open it shows the camp choice until the player has a camp, then the activity
// page, and its finished cover follows the loop's state both ways. The frame shows the event's
// title, tip, window and explanation over the plain scene, snow falls in bursts during the
// snowman event only, the choice cards mark the suggested camp, and the activity page shows the
// player's totals, ranks and loop with the count-down in the event's format, the centre object
// and its animation on a prop for the own camp.
#include <gtest/gtest.h>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "assets/scenes/scene_manager.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/animation.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto_parse.h"
#include "features/events/christmas_panel.h"
#include "features/events/event_handlers.h"
#include "features/events/holiday_data.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "protocol/module_snowman.pb.h"
#include "testing/clock/fake_clock.h"
#include "protocol/module_core.pb.h"
#include "testing/client/client_fixture.h"
#include "event_test_helpers.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_rich_label.h"

namespace {

using features::events::ChristmasPanel;

class ChristmasPanelTest : public ::testing::Test {
protected:
    ChristmasPanelTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::events::registerChristmasPanel();
        engine::ComponentTypes::add<eventtest::BundlePopup>("BundlePopup");
        engine::Templates::registerTemplate(
            ChristmasPanel::kExplainPopup,
            {{"name", "SevenDayNoticePopup"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "BundlePopup"}}}}});
        net::NetManager::Instance().Clear();
        features::events::installEventHandlers();
        testclient::buildUiRoot(world, subs, "holiday test");
        testclient::loadShippedTexts();
        // A home screen that is only a panel.
        engine::Templates::registerTemplate(
            ChristmasPanel::kHomePath,
            {{"name", "MainMenuPanel"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}}}});
    }
    ~ChristmasPanelTest() override {
        eventtest::BundlePopup::last() = nullptr;
        net::NetManager::Instance().Clear();
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }
    ChristmasPanel* open() {
        ui::PanelManager::Instance().ChangePanel(ChristmasPanel::kPath);
        frames(10);
        engine::GameObject* go = ui::PanelManager::Instance().currentScene();
        return go ? go->getComponent<ChristmasPanel>() : nullptr;
    }
    void openSnowman() {
        features::activities::active::proto::ActiveConfig snow;
        snow.ActiveId = 60;
        features::activities::ActiveProtoParse::Instance()
            .mActiveConfigs.ActiveConfigList.push_back(snow);
        eventtest::openActivity(60);
    }
    // A whole definition of the event (60 snowman, 71 dumpling), ahead of any other.
    static void openDefinition(int32_t activeId) {
        features::activities::active::proto::ActiveConfig def;
        def.ActiveId = activeId;
        def.ActiveName = "Snow in the Palace";
        def.ActiveExplan =
            features::activities::active::proto::Explan{"Rules", "Build the snowman."};
        def.PrimaryPanelData.emplace();
        def.PrimaryPanelData->Describe = "Pick a side.";
        def.PrimaryPanelData->BackGroundImage = "";
        def.PrimaryPanelData->CampSelectList.emplace();
        features::activities::active::proto::SelectItem plum;
        plum.Name = "Plum Court";
        plum.ID = 1;
        plum.Pos = "bad";
        features::activities::active::proto::SelectItem pine;
        pine.Name = "Pine Court";
        pine.ID = 2;
        pine.Pos = "160,20";
        def.PrimaryPanelData->CampSelectList->SelectItemList = {plum, pine};
        def.PrimaryPanelData->GainData =
            features::activities::active::proto::Gain{"Extra award", ""};
        def.SecondPanelData.emplace();
        def.SecondPanelData->TextData = features::activities::active::proto::Text{
            "Round {0}",  "{mm}:{ss}",        "Building rank: {0}", "Knock-down rank: {0}",
            "Built: {0}", "Knocked down: {0}"};
        def.SecondPanelData->ObjectData = features::activities::active::proto::Object{
            activeId == 71 ? "holiday/Dumpling" : "holiday/SnowMan"};
        auto& defs =
            features::activities::ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList;
        defs.insert(defs.begin(), def);
        eventtest::openActivity(activeId);
    }
    // The label's text at the path under the screen, shown or not.
    static std::string text(const std::string& path) {
        engine::GameObject* root = engine::GameObject::find("UIRoot/ContentCanvas/ChristmasPanel(Clone)");
        engine::Transform* t = root ? root->transform().find(path) : nullptr;
        auto* label = t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<no label at " + path + ">";
    }
    static bool holdsText(engine::Transform& t, const std::string& part) {
        if (auto* label = t.gameObject()->getComponent<ui::UIRichLabel>())
            if (label->text().find(part) != std::string::npos) return true;
        if (auto* label = t.gameObject()->getComponent<gui::UILabel>())
            if (label->text().find(part) != std::string::npos) return true;
        for (int i = 0; i < t.childCount(); ++i)
            if (holdsText(*t.child(i), part)) return true;
        return false;
    }
    static int sent(int id) {
        int n = 0;
        for (const auto& f : net::NetManager::Instance().queue()) n += f->GetProtocolId() == id ? 1 : 0;
        return n;
    }
    engine::World world;
    engine::Subscriptions subs;
};

TEST_F(ChristmasPanelTest, WithoutADefinitionCloseStillLeadsHome) {
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->event(), nullptr);
    panel->OnClose();
    frames(10);
    EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), ChristmasPanel::kHomePath);
}

TEST_F(ChristmasPanelTest, SetActivityStateShowsThePagesItNames) {
    openSnowman();
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->state(), ChristmasPanel::AcitivityState::SelectState);
    engine::GameObject* select = panel->gameObject()->findInChildren("SelectPage", true);
    engine::GameObject* activity = panel->gameObject()->findInChildren("ActivityPage", true);
    ASSERT_NE(select, nullptr);
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(select->activeSelf());

    panel->SetActivityState(ChristmasPanel::AcitivityState::ClosedState);
    EXPECT_FALSE(select->activeSelf());
    EXPECT_FALSE(activity->activeSelf());
    // None leaves the pages as they are.
    panel->SetActivityState(ChristmasPanel::AcitivityState::None);
    EXPECT_FALSE(select->activeSelf());
    EXPECT_FALSE(activity->activeSelf());
    panel->SetActivityState(ChristmasPanel::AcitivityState::SelectState);
    EXPECT_TRUE(select->activeSelf());
    EXPECT_FALSE(activity->activeSelf());
}

TEST_F(ChristmasPanelTest, TheCampChoiceThenTheActivityAndATwoWayFinishedCover) {
    openSnowman();
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->event(), nullptr);
    EXPECT_EQ(panel->state(), ChristmasPanel::AcitivityState::SelectState);
    features::events::HolidayActiveData& data = features::events::snowManActiveData();
    EXPECT_GT(data.EndTime, 0) << "the window comes from the registry when the screen opens";

    data.InitSelfInfo(features::events::HolidaySelfInfo{2, 0, 0, 0, 0});
    features::events::HolidayActiveInfo info;
    info.camps = {{1, 100, 100, {}}, {2, 10, 100, {}}};
    info.end_time = 600;
    data.InitActiveInfo(info);
    core::MsgManager::Instance().SendMsg(core::MsgID::SNOWMAN_SELECT_RES);
    frames(2);
    EXPECT_EQ(panel->state(), ChristmasPanel::AcitivityState::InCampState);
    EXPECT_TRUE(panel->Finished());
    // A new loop: the cover goes again.
    info.camps[0].progress = 0;
    data.InitActiveInfo(info);
    frames(2);
    EXPECT_FALSE(panel->Finished());
    EXPECT_GT(panel->countDown(), 0);
}

TEST_F(ChristmasPanelTest, TheFrameTheSnowAndTheChoiceCards) {
    openDefinition(60);
    features::events::HolidayActiveData& data = features::events::snowManActiveData();
    data.SetSuggest(2);
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(assets::SceneManager::currentScene(), assets::SceneManager::SCENE_CLEAR);
    EXPECT_EQ(text("Title"), "Snow in the Palace");
    EXPECT_EQ(text("Tip"), "Pick a side.");
    EXPECT_EQ(text("BtnExplain/Label"), "Rules");
    EXPECT_EQ(text("StartTime"),
              core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(int64_t{data.StartTime} * 1000),
                                             core::LanguageUtil::Get("SnowMan_Start_Time")));
    EXPECT_EQ(text("EndTime"),
              core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(int64_t{data.EndTime} * 1000),
                                             core::LanguageUtil::Get("SnowMan_End_Time")));
    panel->OnExplain();
    frames(2);
    ASSERT_NE(eventtest::BundlePopup::last(), nullptr);
    EXPECT_EQ(eventtest::BundlePopup::last()->getValue<std::string>("notice"), "Build the snowman.");
    EXPECT_EQ(eventtest::BundlePopup::last()->getValue<std::string>("title"), "Rules");

    // Snow: bursts of eight flakes 0.8 s apart (one second has passed), all drifting one way,
    // up to 300.
    EXPECT_EQ(panel->snowFlakes(), 16);
    frames(400);
    EXPECT_EQ(panel->snowFlakes(), ChristmasPanel::kMaxSnowFlowers);
    engine::GameObject* snow = engine::GameObject::find("UIRoot/ContentCanvas/ChristmasPanel(Clone)/Snow");
    ASSERT_NE(snow, nullptr);
    int falling = 0;
    for (int i = 0; i < snow->transform().childCount(); ++i) {
        auto* fall = snow->transform().child(i)->gameObject()->getComponent<gui::TweenPosition>();
        if (!fall) continue;
        ++falling;
        EXPECT_FLOAT_EQ(fall->to().x, fall->from().x - panel->snowOffset());
        EXPECT_FLOAT_EQ(fall->to().y, -920);
        EXPECT_EQ(fall->style(), gui::TweenStyle::Loop);
    }
    EXPECT_EQ(falling, ChristmasPanel::kMaxSnowFlowers);

    // Two cards from the definition; only the suggested camp carries the marks.
    features::events::CampSelectPage* page = panel->campSelectPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->items().size(), 2u);
    features::events::ChristmasSelectItem* plum = page->items()[0].get();
    features::events::ChristmasSelectItem* pine = page->items()[1].get();
    EXPECT_EQ(plum->ItemId, 1);
    EXPECT_EQ(plum->mItemName->text(), "Plum Court");
    EXPECT_EQ(pine->mGainLabel->text(), "Extra award");
    EXPECT_FALSE(plum->mGain->activeSelf());
    EXPECT_FALSE(plum->mSurgest->activeSelf());
    EXPECT_TRUE(pine->mGain->activeSelf());
    EXPECT_TRUE(pine->mSurgest->activeSelf());
    EXPECT_EQ(pine->mHeroImage->transform().localPosition(), (engine::Vec3{160, 20, 0}));
    EXPECT_EQ(plum->mHeroImage->transform().localPosition(), (engine::Vec3{0, 0, 0})) << "a malformed position";
    // A camp list of other than two builds nothing.
    std::vector<features::activities::active::proto::SelectItem> three(3);
    features::activities::active::proto::Gain gain;
    EXPECT_FALSE(page->CreateItem(&three, &gain));
    EXPECT_EQ(page->items().size(), 2u);

    // A tap asks to confirm with the camp's name; OK sends the choice once.
    pine->OnClickItem();
    frames(3);
    engine::GameObject* alert = ui::PanelManager::Instance().currentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(holdsText(alert->transform(), "Pine Court"));
    std::string error;
    ASSERT_TRUE(testclient::runScript(world, "wait 6\ntap " + alert->path() + "/offset/ButtonOK\nwait 2\n", error)) << error;
    EXPECT_EQ(sent(module_snowman::ID_C2S_SNOWMAN_SELECT_SNOWMAN_REQ), 1);

    // Leaving stops the snow and sends the quit request.
    panel->OnClose();
    EXPECT_EQ(sent(module_snowman::ID_C2S_SNOWMAN_QUIT_REQ), 1);
}

TEST_F(ChristmasPanelTest, NoSnowDuringTheDumplingEvent) {
    openDefinition(71);
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    frames(20);
    EXPECT_EQ(panel->snowFlakes(), 0);
}

TEST_F(ChristmasPanelTest, TheActivityTextsTheCountDownAndTheCentreObject) {
    testkit::FakeClock clock;
    core::TimeUtil::init(clock.wallMs());
    openDefinition(60);
    features::events::HolidayActiveData& data = features::events::snowManActiveData();
    data.InitSelfInfo(features::events::HolidaySelfInfo{2, 30, 7, 4, 9});
    features::events::HolidayActiveInfo info;
    info.camps = {{1, 10, 100, {}}, {2, 20, 100, {}}};
    info.end_time = 125;
    info.loop = 3;
    data.InitActiveInfo(info);
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->state(), ChristmasPanel::AcitivityState::InCampState);
    EXPECT_EQ(text("ActivityPage/Top/Contribute"), "Built: 30");
    EXPECT_EQ(text("ActivityPage/Top/Destroy"), "Knocked down: 7");
    EXPECT_EQ(text("ActivityPage/Top/ContRank"), "Building rank: 4");
    EXPECT_EQ(text("ActivityPage/Top/DestRank"), "Knock-down rank: 9");
    EXPECT_EQ(text("ActivityPage/Top/Session"), "Round 3");
    EXPECT_EQ(text("ActivityPage/Lock/Text"), core::LanguageUtil::Get("SnowMan_Finished_Lock", {"3"}));
    EXPECT_EQ(text("ActivityPage/Top/CutDown"), "02:05");
    // The count-down stands at the loop label's right end.
    auto* session = engine::GameObject::find("UIRoot/ContentCanvas/ChristmasPanel(Clone)/ActivityPage/Top/Session")
                        ->getComponent<gui::UILabel>();
    auto* cut = engine::GameObject::find("UIRoot/ContentCanvas/ChristmasPanel(Clone)/ActivityPage/Top/CutDown");
    EXPECT_FLOAT_EQ(cut->transform().localPosition().x,
                    session->transform().localPosition().x + static_cast<float>(session->width()));

    // The centre object from the definition; a prop for the own camp plays its animation once
    // at a time.
    ASSERT_NE(panel->centreObject(), nullptr);
    EXPECT_EQ(panel->centreObject()->transform().parent()->gameObject()->name(), "SnowMan");
    engine::Animation* cheer = panel->centreAnimation();
    ASSERT_NE(cheer, nullptr);
    EXPECT_FALSE(cheer->isPlaying());
    core::MsgManager::Instance().SendMsg(core::MsgID::SNOWMAN_ANIMATION_PLAY);
    EXPECT_TRUE(cheer->isPlaying());

    // The server clock runs the count-down; at its end the loop locks without a refresh.
    clock.advanceMs(65'000);
    frames(1);
    EXPECT_EQ(text("ActivityPage/Top/CutDown"), "01:00");
    EXPECT_FALSE(panel->Finished());
    clock.advanceMs(60'000);
    frames(1);
    EXPECT_TRUE(panel->Finished());
    EXPECT_EQ(text("ActivityPage/Top/CutDown"), core::LanguageUtil::Get("SnowMan_Finished"));
    // New activity info restarts it.
    info.end_time = 30;
    data.InitActiveInfo(info);
    frames(1);
    EXPECT_FALSE(panel->Finished());
    EXPECT_EQ(text("ActivityPage/Top/CutDown"), "00:30");
    // No count-down hides the label.
    info.end_time = 0;
    data.InitActiveInfo(info);
    frames(1);
    EXPECT_FALSE(cut->activeSelf());
}

}  // namespace

// The fashion screen against the test server's wardrobe world, driven through hit testing: the
// list with the lead's default dress by gender, the expiry scan (first frame, then once a
// second, batched, once per fashion until a renewal), the suit mark, the carousel's one step per
// move whatever the presses, swipes, and the wear button's change request. The button table and the
// strip's scroll arithmetic are plain rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/wardrobe/fashion_info_popup.h"
#include "features/wardrobe/fashion_mine.h"
#include "features/wardrobe/fashion_renew_popup.h"
#include "features/wardrobe/fashion_panel.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "features/wardrobe/wardrobe_handlers.h"
#include "engine/subscription.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_fashion.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/clock/fake_clock.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/wardrobe_world.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_label_count_down.h"

#include "../heroes/heroes_fixture.h"
#include "fashion_fixture.h"

namespace {

namespace mf = module_fashion;
using app::fashion_data::FashionManager;
using features::wardrobe::FashionButton;
using features::wardrobe::FashionIconPanel;
using features::wardrobe::FashionPanel;
using S = features::wardrobe::FashionMine::FashionStatus;

using wardrobetest::kNow;
constexpr const char* kScreen = "UIRoot/ContentCanvas/FashionPanel(Clone)/Offset/";

using wardrobetest::entry;

TEST(FashionRulesTest, ButtonByStatusAndWorn) {
    struct Case {
        S status;
        bool worn;
        FashionButton want;
    };
    const std::vector<Case> cases = {
        {S::MyFashion, false, FashionButton::Wear},    {S::MyFashion, true, FashionButton::Hidden},
        {S::NotActive, false, FashionButton::Wear},    {S::NotActive, true, FashionButton::Hidden},
        {S::InCountDown, false, FashionButton::Wear},  {S::InCountDown, true, FashionButton::Renew},
        {S::TimeOver, false, FashionButton::Renew},    {S::TimeOver, true, FashionButton::Renew},
        {S::Other, false, FashionButton::WhereToGet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(features::wardrobe::fashionButtonFor(c.status, c.worn), c.want)
            << static_cast<int>(c.status) << (c.worn ? " worn" : "");
}

TEST(FashionRulesTest, StripScrollTarget) {
    // Start x -280, a window of 560: icons of 110 from the content's start.
    struct Case {
        float contentX;
        float iconLeft;
        float want;
        const char* what;
    };
    const std::vector<Case> cases = {
        {-280, 110, -280, "inside: no move"},
        {-280, 550, -280 - (550 + 110 - 560), "right of the window: its right edge in"},
        {-280 - 440, 220, -280 - 220, "left of the window: its left edge in"},
        {-280 - 440, 0, -280, "back at the start"},
        {-280 - 100, 0, -280, "never beyond the start"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FashionIconPanel::iconMove(c.contentX, -280, 560, c.iconLeft, 110), c.want) << c.what;
}

TEST(FashionRulesTest, StripDragIsHeldInsideTheIcons) {
    // Start x -280, a window of 560, six icons of 110: the content reaches 100 left of the start.
    struct Case {
        float contentX;
        float units;
        int icons;
        float want;
        const char* what;
    };
    const std::vector<Case> cases = {
        {-280, -60, 6, -340, "a drag to the left inside the range"},
        {-340, -500, 6, -380, "held where the last icon ends at the window's edge"},
        {-340, 40, 6, -300, "back to the right"},
        {-300, 200, 6, -280, "never beyond the start"},
        {-280, -100, 4, -280, "icons that fit do not move"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FashionIconPanel::dragTarget(c.contentX, c.units, -280, 560, c.icons), c.want) << c.what;
}

TEST(FashionRulesTest, BonusLabelPlaces) {
    // Integer places: the carousel's labels over 600 from -300, the suit rows' over 460 from -230.
    EXPECT_EQ(features::wardrobe::FashionMine::labelX(0, 1), 0);
    EXPECT_EQ(features::wardrobe::FashionMine::labelX(0, 2), -100);
    EXPECT_EQ(features::wardrobe::FashionMine::labelX(1, 2), 100);
    EXPECT_EQ(features::wardrobe::FashionSuitItem::labelX(0, 2), -77);
    EXPECT_EQ(features::wardrobe::FashionSuitItem::labelX(1, 2), 76);
    EXPECT_EQ(features::wardrobe::FashionSuitItem::labelX(2, 3), 115);
}

class FashionScreenTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        // Suit 7: fashions 1, 2, 3. Fashion 4 alone, fashion 5 not owned. Both defaults listed.
        struct Row {
            int id, suit, sort;
        };
        for (Row r : std::vector<Row>{{1, 7, 5}, {2, 7, 5}, {3, 7, 1}, {4, 0, 9}, {5, 0, 0}, {19001, 0, 2}, {19501, 0, 2}}) {
            db_configs::fashion_config f;
            f.set_fashionid(r.id);
            f.set_suitid(r.suit);
            f.set_sort(r.sort);
            f.set_resid(100 + r.id);
            f.set_imagepath("gown");
            builder.add(config::ConfigFile::fashion_config, f);
        }
        db_configs::fashion_suit_config suit;
        suit.set_suitid(7);
        suit.set_name("spring");
        for (int id : {1, 2, 3}) suit.add_fashionids(id);
        builder.add(config::ConfigFile::fashion_suit_config, suit);
        wardrobetest::addMaleLead(builder);
        ASSERT_NO_FATAL_FAILURE(loadTables());
        wardrobetest::registerFashionLoaders();

        engine::Log::setConsoleOutput(false);
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::wardrobe::registerWardrobeComponents();
        ui::registerRichTextAndGeometryComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        for (const char* path : {"panels/ItemCollectPopup", "panels/MainMenuPanel"}) {
            engine::Templates::registerTemplate(path, {{"name", std::string(path).substr(7)}, {"layer", 5},
                                                       {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        }
        testclient::buildUiRoot(world, subs, "fashion screen");
        features::wardrobe::installWardrobeHandlers();
        game = testserver::GameWorld::create(server);
    }
    void TearDown() override {
        core::LanguageUtil::clearInstance();
        FashionManager::StopCountDown();
        engine::Templates::clearRegistered();
    }

    // The account's fashions on both sides, the lead hero, then the screen opened.
    void open(std::vector<mf::PBFashionInfo> fashions, int worn, int leadHero = 1001) {
        testserver::PlayerState account = testserver::sampleAccount("gown", "Lan Xi", 7170);
        account.fashions = fashions;
        account.fashionId = worn;
        game->addAccount(account);
        game->bindNextConnection("gown");
        auto module = std::make_unique<testserver::WardrobeWorld>(*game);
        wardrobe = module.get();
        game->addModule(std::move(module));
        wardrobe->setNowSeconds(kNow);
        server.awaitConnection();
        ASSERT_TRUE(testclient::connectClient(world, subs, server.port()));
        player().fashionList = fashions;
        player().fashionId = worn;
        player().heroPackage.emplace(1, hero(1, leadHero));
        player().heroTeam = std::make_unique<app::hero_data::HeroTeam>(teamList({{0, 1, 0}}),
                                                                       &player().heroPackage);
        ui::PanelManager::Instance().ChangePanel(FashionPanel::kPath);
        ASSERT_TRUE(testclient::frameUntil(world, [this] { return screen() && screen()->inited(); }));
    }
    FashionPanel* screen() {
        engine::GameObject* go = engine::GameObject::find("UIRoot/ContentCanvas/FashionPanel(Clone)");
        return go ? go->getComponent<FashionPanel>() : nullptr;
    }
    std::vector<int> listed() {
        std::vector<int> ids;
        for (const auto& item : screen()->mine().list()) ids.push_back(item.fashionId);
        return ids;
    }
    void run(const std::string& text) {
        std::string error;
        EXPECT_TRUE(testclient::runScript(world, text, error)) << error;
    }
    std::vector<std::vector<int>> syncs() const {
        std::vector<std::vector<int>> out;
        for (const auto& f : server.frames())
            if (auto req = f.as<mf::PBMsgSynHeroFashionReq>())
                out.emplace_back(req->fashion_list().begin(), req->fashion_list().end());
        return out;
    }
    int sent(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id;
        return n;
    }
    void frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }

    testkit::FakeClock clock{kNow * 1000};
    engine::Subscriptions subs;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::WardrobeWorld* wardrobe = nullptr;
};

TEST_F(FashionScreenTest, FemaleLeadListsOnlyHerDefaultOwnedFirstByDescendingSort) {
    ASSERT_NO_FATAL_FAILURE(open({entry(1, 0, 0), entry(3, 0, 0)}, 0));
    EXPECT_EQ(sent(mf::ID_C2S_ENTER_FASHION_REQ), 1);
    // Owned: 1 (sort 5), 19001 (2, the default), 3 (1); then 4 (9), 2 (5), 5 (0).
    EXPECT_EQ(listed(), (std::vector<int>{1, 19001, 3, 4, 2, 5}));
    EXPECT_EQ(screen()->wornId(), 19001) << "worn id 0 is the default";
    EXPECT_EQ(screen()->icons().NowFashionIcon(), 1) << "the worn icon is selected";
    EXPECT_TRUE(screen()->icons().icon(1).wornMark());
    EXPECT_TRUE(screen()->icons().icon(3).noHave());
    EXPECT_FALSE(screen()->icons().icon(0).noHave());
    EXPECT_EQ(screen()->mine().button(), FashionButton::Hidden) << "the default is worn";

    // Replies without their body are logged and change nothing.
    for (int msg : {core::MsgID::Fashion_Enter, core::MsgID::Fashion_Renew, core::MsgID::Fashion_Synchronize})
        core::MsgManager::Instance().SendMsg(msg, core::Bundle::create());
    EXPECT_TRUE(log.contains("FashionPanel: fashion entries without a reply"));
    EXPECT_TRUE(log.contains("FashionPanel: renewal without a fashion"));
    EXPECT_TRUE(log.contains("FashionPanel: synchronise reply missing"));
    EXPECT_EQ(listed(), (std::vector<int>{1, 19001, 3, 4, 2, 5}));
    EXPECT_EQ(screen()->icons().NowFashionIcon(), 1);
}

TEST_F(FashionScreenTest, MaleLeadListsTheMaleDefault) {
    ASSERT_NO_FATAL_FAILURE(open({}, 0, 2001));
    const std::vector<int> ids = listed();
    EXPECT_EQ(ids.front(), 19501);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 19001), 0);
}

TEST_F(FashionScreenTest, ExpiryScanBatchesOnceAndAgainAfterARenewal) {
    core::LanguageUtil::Init("Fashion_Duration_Format = {DD}d {hh}h {mm}m {ss}s\n");
    // 2 and 4 are over at the current second; 1 has thirty days left; 3 is for ever.
    ASSERT_NO_FATAL_FAILURE(open({entry(1, kNow + 30 * 86400, 30), entry(2, kNow, 7), entry(3, 0, 0), entry(4, kNow - 5, 7)}, 1));
    // The worn fashion in the centre counts down its thirty days, under its picture.
    const std::string card = std::string(kScreen) + "Mine/Cards/Card" + std::to_string(screen()->mine().centreCard());
    engine::GameObject* time = engine::GameObject::find(card + "/Time");
    ASSERT_NE(time, nullptr);
    ui::UILabelCountDown* countdown = time->getComponent<ui::UILabelCountDown>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->totalTime(), 30 * 86400);
    // The text table's pattern, in the client's language, with unit letters the font draws.
    EXPECT_EQ(countdown->formatTpl, "{DD}d {hh}h {mm}m {ss}s");
    ASSERT_NE(time->getComponent<gui::UILabel>(), nullptr);
    EXPECT_TRUE(std::regex_match(time->getComponent<gui::UILabel>()->text(),
                                 std::regex("(29d 23h 59m 5[0-9]s|30d 00h 00m 00s)")))
        << time->getComponent<gui::UILabel>()->text();
    ASSERT_TRUE(testclient::frameUntil(world, [this] { return !syncs().empty(); }, 10));
    // The worn fashion still counting offers its renewal: the server's offers open the popup.
    ASSERT_EQ(screen()->mine().button(), FashionButton::Renew);
    run("tap " + std::string(kScreen) + "Mine/BtnUse\nwaitidle UIRoot\n");
    EXPECT_EQ(sent(mf::ID_C2S_RENEW_FASHION_INFO_REQ), 1);
    EXPECT_NE(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::FashionRenewPopup::kPath),
        nullptr);
    ui::PanelManager::Instance().ClosePopup(features::wardrobe::FashionRenewPopup::kPath);
    EXPECT_EQ(syncs(), (std::vector<std::vector<int>>{{2, 4}})) << "one request on the first frame";
    frames(90);
    EXPECT_EQ(syncs().size(), 1u) << "each fashion is asked once";

    // A renewal of 2 takes it off the asked list; when its new time runs out it is asked again.
    ASSERT_TRUE(FashionManager::CheckFashionIsMine(2, screen()->entries()));
    ASSERT_TRUE(app::fashion_data::FashionRequests::RenewFashionReq(2, 11));
    // The server sends the fashion notice before the reply, and the two may reach the client in
    // different frames: the renewal is done when its reply shows what was gained.
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        return ui::PanelManager::Instance().CheckPanelBase(
                   features::wardrobe::GainFashionPopup::kPath) != nullptr;
    })) << "the renewal shows what was gained";
    EXPECT_EQ(FashionManager::GetFashionStatus(2, player().fashionList), S::InCountDown);
    const int deadline = FashionManager::getFashionDeadTime(2, player().fashionList);
    EXPECT_EQ(deadline, kNow + 7 * 86400);
    clock.advanceMs((deadline - kNow) * 1000LL);
    wardrobe->setNowSeconds(deadline);
    // Within the next second of frame time the scan finds it, once.
    frames(31);
    ASSERT_EQ(syncs().size(), 2u);
    EXPECT_EQ(syncs().back(), std::vector<int>{2});
    frames(60);
    EXPECT_EQ(syncs().size(), 2u);
    EXPECT_TRUE(game->refusals().empty());
}

TEST_F(FashionScreenTest, SuitMarkedOnlyWhenEveryPieceIsHeld) {
    ASSERT_NO_FATAL_FAILURE(open({entry(1, 0, 0), entry(2, kNow + 500, 7), entry(3, kNow - 1, 7)}, 1));
    ASSERT_EQ(screen()->show().rows().size(), 1u);
    const features::wardrobe::FashionSuitItem& row = screen()->show().rows()[0];
    EXPECT_FALSE(row.activeMark()) << "piece 3 is over";
    ASSERT_EQ(row.pieces().size(), 3u);
    EXPECT_FALSE(row.pieces()[0].masked());
    EXPECT_FALSE(row.pieces()[1].masked());
    EXPECT_TRUE(row.pieces()[2].masked());
    // Through the suits tab, a press on a piece brings its card to the centre.
    const std::string p = kScreen;
    run("tap " + p + "TabShow\nwaitidle UIRoot\n");
    ASSERT_TRUE(screen()->showingSuits());
    run("tap " + p + "Show/Content/Suit0/Pieces/Piece1\nwaitidle UIRoot\n");
    EXPECT_FALSE(screen()->showingSuits());
    ASSERT_NE(screen()->mine().CheakFashion(), nullptr);
    EXPECT_EQ(screen()->mine().CheakFashion()->fashionId, 2);
    // The renewal of piece 3 completes the suit.
    ASSERT_TRUE(app::fashion_data::FashionRequests::RenewFashionReq(3, 11));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return screen()->show().rows()[0].activeMark(); }));
    EXPECT_FALSE(screen()->show().rows()[0].pieces()[2].masked());
}

TEST_F(FashionScreenTest, CarouselStepsOncePerMoveAndWearsTheCentreFashion) {
    ASSERT_NO_FATAL_FAILURE(open({entry(1, 0, 0), entry(3, 0, 0)}, 1));
    ASSERT_EQ(listed(), (std::vector<int>{1, 19001, 3, 4, 2, 5}));
    ASSERT_EQ(screen()->mine().curItemIndex, 0);
    const std::string p = kScreen;
    // Three presses while the first move runs: one step.
    run("tap " + p + "Mine/BtnNext\ntap " + p + "Mine/BtnNext\ntap " + p + "Mine/BtnNext\nwaitidle UIRoot\n");
    EXPECT_EQ(screen()->mine().curItemIndex, 1);
    EXPECT_TRUE(screen()->mine().isCanClick);
    EXPECT_EQ(screen()->icons().NowFashionIcon(), 1) << "the strip follows";
    // A swipe to the left shows the next fashion, one to the right the previous one.
    const std::string centreCard = p + "Mine/Cards/Card" + std::to_string(screen()->mine().centreCard());
    run("drag " + centreCard + " -300 0 0.3\nwaitidle UIRoot\n");
    EXPECT_EQ(screen()->mine().curItemIndex, 2);
    run("drag " + p + "Mine/Cards/Card" + std::to_string(screen()->mine().centreCard()) + " 300 0 0.3\nwaitidle UIRoot\n");
    EXPECT_EQ(screen()->mine().curItemIndex, 1);
    EXPECT_EQ(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::FashionInfoPopup::kPath),
        nullptr)
        << "a swipe is no press";
    // An icon three to the right: one step, and the centre card shows it.
    run("tap " + p + "Mine/Icons/Content/Icon4\nwaitidle UIRoot\n");
    EXPECT_EQ(screen()->mine().curItemIndex, 4);
    EXPECT_EQ(screen()->mine().CheakFashion()->fashionId, 2);
    const int centre = screen()->mine().centreCard();
    engine::GameObject* card = engine::GameObject::find(p + "Mine/Cards/Card" + std::to_string(centre));
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->transform().localPosition().x, features::wardrobe::FashionMine::centreX);
    EXPECT_EQ(screen()->mine().button(), FashionButton::WhereToGet);

    // The strip dragged by hand: the content follows the finger to the left, is held where the
    // last icon ends, and the drag selects no icon and moves no card.
    engine::GameObject* content = engine::GameObject::find(p + "Mine/Icons/Content");
    ASSERT_NE(content, nullptr);
    const float before = content->transform().localPosition().x;
    const int selected = screen()->icons().NowFashionIcon();
    const int item = screen()->mine().curItemIndex;
    run("drag " + p + "Mine/Icons/Content/Icon3 -40 0 0.2\nwaitidle UIRoot\n");
    const float dragged = content->transform().localPosition().x;
    EXPECT_LT(dragged, before);
    EXPECT_EQ(screen()->icons().NowFashionIcon(), selected);
    EXPECT_EQ(screen()->mine().curItemIndex, item);
    run("drag " + p + "Mine/Icons/Content/Icon3 -2000 0 0.3\nwaitidle UIRoot\n");
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -280 - (6 * FashionIconPanel::kIconWidth - 560));
    run("drag " + p + "Mine/Icons/Content/Icon1 3000 0 0.3\nwaitidle UIRoot\n");
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -280);
    // Icons stand by their centres, the first one's left edge at the window's: the window of 560
    // shows the first five whole, none past the strip's clip.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* icon = engine::GameObject::find(p + "Mine/Icons/Content/Icon" + std::to_string(i));
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_FLOAT_EQ(icon->transform().localPosition().x, (i + 0.5f) * FashionIconPanel::kIconWidth) << i;
    }
    EXPECT_EQ(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::FashionInfoPopup::kPath),
        nullptr);

    // Back to 3 (owned, not worn) and wear it: the server changes, the marks follow.
    run("tap " + p + "Mine/Icons/Content/Icon2\nwaitidle UIRoot\n");
    ASSERT_EQ(screen()->mine().CheakFashion()->fashionId, 3);
    ASSERT_EQ(screen()->mine().button(), FashionButton::Wear);
    run("tap " + p + "Mine/BtnUse\nwaitidle UIRoot\n");
    ASSERT_TRUE(testclient::frameUntil(world, [this] { return player().fashionId == 3; }));
    EXPECT_EQ(game->account("gown")->fashionId, 3);
    frames(3);
    EXPECT_EQ(screen()->wornId(), 3);
    EXPECT_TRUE(screen()->icons().icon(2).wornMark());
    EXPECT_FALSE(screen()->icons().icon(0).wornMark());

    // The default dress is worn with id 0.
    run("tap " + p + "Mine/Icons/Content/Icon1\nwaitidle UIRoot\ntap " + p + "Mine/BtnUse\nwaitidle UIRoot\n");
    ASSERT_TRUE(testclient::frameUntil(world, [this] { return player().fashionId == 19001; }));
    auto frames = server.frames();
    auto last = std::find_if(frames.rbegin(), frames.rend(),
                             [](const auto& f) { return f.id == mf::ID_C2S_CHANGE_FASHION_REQ; });
    ASSERT_NE(last, frames.rend());
    EXPECT_EQ(last->as<mf::PBMsgChangeFashionReq>()->fashion_id(), 0);
    EXPECT_TRUE(game->refusals().empty());

    // A press on the centre card opens its information.
    run("tap " + p + "Mine/Cards/Card" + std::to_string(screen()->mine().centreCard()) + "\nwaitidle UIRoot\n");
    auto* info = dynamic_cast<features::wardrobe::FashionInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::FashionInfoPopup::kPath));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->CheckFashionIsMine(19001)) << "the change reply wrote the default's entry";
}

}  // namespace

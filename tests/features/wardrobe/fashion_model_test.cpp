// The fashion rules on a driven server clock: the five statuses around the deadline second,
// complete suits and their earliest piece, the one expiry timer (its window, its firing second,
// its removal whenever a recount arms nothing), the default dress, the merge, and the change
// reply's default for id 0.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "features/wardrobe/face_change_popup.h"
#include "features/wardrobe/fashion_info_popup.h"
#include "features/wardrobe/pet_requests.h"
#include "protocol/module_change_info.pb.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "features/wardrobe/wardrobe_handlers.h"
#include "engine/resources.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include <filesystem>
#include "protocol/module_fashion.pb.h"
#include "testing/clock/fake_clock.h"

#include "../heroes/heroes_fixture.h"
#include "fashion_fixture.h"

namespace {

using app::fashion_data::FashionManager;
using S = features::wardrobe::FashionMine::FashionStatus;
namespace mf = module_fashion;

using wardrobetest::kNow;

using wardrobetest::entry;

// Base of the tests below. SetUp fills the config tables, loads them and starts the server clock
// at kNow; a test then writes the player's fashion list directly and asks the static
// FashionManager about it. The countdown is shared static state, so it has to be cleared between
// tests.
class FashionModelTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        // Suit 7: fashions 1, 2, 3; fashion 4 alone in suit 8 (no suit row); 5 without suit.
        // Suit 9: fashions 20 to 24, five pieces.
        for (auto [id, suit] : std::vector<std::pair<int, int>>{
                 {1, 7}, {2, 7}, {3, 7}, {4, 8}, {5, 0}, {20, 9}, {21, 9}, {22, 9}, {23, 9}, {24, 9}}) {
            // Every row carries value1 = 50, but type1 is set for fashion 1 alone. That makes 1
            // the one fashion with a counting bonus pair; the others show that a value without a
            // type is ignored.
            db_configs::fashion_config f;
            f.set_fashionid(id);
            f.set_suitid(suit);
            f.set_resid(100 + id);
            f.set_type1(id == 1 ? 1 : 0);
            f.set_value1(50);
            f.set_imagepath("gown");
            builder.add(config::ConfigFile::fashion_config, f);
        }
        // Two rows share suit id 7 and differ in name only, so a test can tell which one the
        // loader keeps for a duplicate id.
        for (int copy = 0; copy < 2; ++copy) {
            db_configs::fashion_suit_config s;
            s.set_suitid(7);
            s.set_name(copy == 0 ? "first" : "second");
            for (int id : {1, 2, 3}) s.add_fashionids(id);
            builder.add(config::ConfigFile::fashion_suit_config, s);
        }
        db_configs::fashion_suit_config five;
        five.set_suitid(9);
        for (int id = 20; id <= 24; ++id) five.add_fashionids(id);
        builder.add(config::ConfigFile::fashion_suit_config, five);
        // A male lead: hero 2001 of gender 1.
        wardrobetest::addMaleLead(builder);
        // Rows added to the builder after this call would miss the load, so it follows all of
        // them. The macro is needed because a fatal assertion inside a helper only leaves that
        // helper; here it also ends SetUp.
        ASSERT_NO_FATAL_FAILURE(loadTables());
        wardrobetest::registerFashionLoaders();
        // The clock takes milliseconds while kNow and the deadlines are in seconds.
        core::TimeUtil::init(kNow * 1000);
    }
    // The timer is reached through static calls and not owned by the fixture, so one armed by a
    // test would otherwise still be there for the next.
    void TearDown() override { FashionManager::StopCountDown(); }

    // As a member it is constructed before SetUp runs, so the fake clock is already in place when
    // the server time is initialised.
    testkit::FakeClock clock;
    // A reference to the player's own list: what a test assigns here is what the reply handler
    // later reads and changes.
    app::fashion_data::FashionList& list() { return player().fashionList; }
    void advanceSeconds(int s) {
        clock.advanceMs(s * 1000LL);
        world.step(0.016);
    }
};

TEST_F(FashionModelTest, StatusAroundTheDeadlineSecond) {
    // One entry for each combination of deadline and valid_time. Fashion 6 is left out on purpose,
    // so that it stands for a fashion the player does not have.
    list() = {entry(1, 0, 0), entry(2, kNow + 1, 7), entry(3, kNow, 7), entry(4, 0, 7),
              entry(5, kNow - 10, 0)};
    EXPECT_EQ(FashionManager::GetFashionStatus(1, list()), S::MyFashion);
    EXPECT_EQ(FashionManager::GetFashionStatus(2, list()), S::InCountDown) << "one second ahead";
    EXPECT_EQ(FashionManager::GetFashionStatus(3, list()), S::TimeOver) << "the current second has passed";
    // A deadline of 0 means not started only while valid_time is non-zero; with both at 0, as in
    // entry 1, the fashion is permanent.
    EXPECT_EQ(FashionManager::GetFashionStatus(4, list()), S::NotActive);
    EXPECT_EQ(FashionManager::GetFashionStatus(5, list()), S::MyFashion) << "valid_time 0 wins";
    EXPECT_EQ(FashionManager::GetFashionStatus(6, list()), S::Other);
    // The server second becomes kNow + 1, which equals the deadline of fashion 2. The countdown
    // status needs a deadline strictly later than now, so it ends exactly here.
    clock.advanceMs(1000);
    EXPECT_EQ(FashionManager::GetFashionStatus(2, list()), S::TimeOver);
    // -1 marks a fashion missing from the list and stays distinct from 0, which a listed entry can
    // carry. For a listed one the stored deadline comes back even once it has passed.
    EXPECT_EQ(FashionManager::getFashionDeadTime(6, list()), -1);
    EXPECT_EQ(FashionManager::getFashionDeadTime(2, list()), kNow + 1);
}

TEST_F(FashionModelTest, TablesSuitsAndTheEarliestPiece) {
    auto fashions = loader<app::fashion_data::FashionConfig>();
    ASSERT_NE(fashions->getDataById(1), nullptr);
    // The table holds just "gown"; the loader puts the texture folder in front.
    EXPECT_EQ(fashions->getDataById(1)->ImageName, "textures/fashion/gown");
    EXPECT_EQ(fashions->getDataById(1)->bonuses().size(), 1u);
    EXPECT_EQ(fashions->getDataById(2)->bonuses().size(), 0u) << "a type 0 pair does not count";
    EXPECT_EQ(fashions->getAllAwardData().size(), 10u);
    EXPECT_EQ(loader<app::fashion_data::FashionSuitConfig>()->getDataById(7)->Name, "first");

    // All three pieces of suit 7 are usable, two counting down and one permanent, so the suit is
    // complete.
    list() = {entry(1, kNow + 500, 7), entry(2, kNow + 100, 7), entry(3, 0, 0)};
    EXPECT_TRUE(FashionManager::FashionIsActive(1, list()));
    EXPECT_FALSE(FashionManager::FashionIsActive(4, list())) << "no suit row";
    EXPECT_FALSE(FashionManager::FashionIsActive(5, list()));
    EXPECT_FALSE(FashionManager::FashionIsActive(9, list())) << "no definition";
    // The smallest raw deadline wins: of 500 and 100 seconds ahead and a plain 0, the 0 of fashion
    // 3 is chosen although that piece never expires. Callers must not read this time as a real
    // expiry.
    const app::fashion_data::FashionData earliest = FashionManager::FindMinCountDownId(1, list());
    EXPECT_EQ(earliest.id, 3) << "a piece without a deadline carries 0";
    EXPECT_EQ(earliest.time, 0);

    // Two owned pieces and one expired: not complete.
    list() = {entry(1, kNow + 500, 7), entry(2, kNow - 1, 7), entry(3, 0, 0)};
    EXPECT_FALSE(FashionManager::FashionIsActive(1, list()));
}

TEST_F(FashionModelTest, TheTimerWindowAndItsReplacement) {
    struct Case {
        int64_t ahead;
        bool armed;
    };
    // Both edges of the window, in seconds from now. The upper edge is exclusive: 172799 arms and
    // 172800 (48 hours) does not. The lower edge is inclusive: a deadline in the current second
    // still arms, although its status is already TimeOver.
    for (const Case& c : {Case{172799, true}, Case{172800, false}, Case{-1, false}, Case{0, true}}) {
        FashionManager::StopCountDown();
        // Only fashion 2 is listed, so suit 7 is incomplete and the timer follows the fashion's
        // own deadline. The cast is needed because entries hold the deadline as int.
        list() = {entry(2, static_cast<int>(kNow + c.ahead), 7)};
        FashionManager::CreateFashionTime(2, &list());
        const core::TimeMeter* timer = core::QMTime::GetTimeMeter(FashionManager::kTimerName);
        EXPECT_EQ(timer != nullptr, c.armed) << c.ahead;
        if (timer) {
            // The timer fires one second after the deadline, in milliseconds: for 172799 ahead the
            // target is (kNow + 172800) * 1000.
            EXPECT_EQ(timer->targetTime, (kNow + c.ahead + 1) * 1000) << c.ahead;
        }
    }
    // A worn fashion in a complete suit counts down to the piece that expires first.
    list() = {entry(1, kNow + 500, 7), entry(2, kNow + 100, 7), entry(3, kNow + 900, 7)};
    // Fashion 1 is worn with 500 seconds left, but fashion 2 of the same suit has 100, so the
    // countdown names id 2 and targets kNow + 101.
    FashionManager::CreateFashionTime(1, &list());
    ASSERT_TRUE(FashionManager::CountDown().has_value());
    EXPECT_EQ(FashionManager::CountDown()->id, 2);
    EXPECT_EQ(core::QMTime::GetTimeMeter(FashionManager::kTimerName)->targetTime, (kNow + 101) * 1000);
    // Re-arming replaces: one timer, the new target.
    list()[1].set_deadline(static_cast<int>(kNow + 50));
    FashionManager::CreateFashionTime(1, &list());
    EXPECT_EQ(core::QMTime::GetTimeMeter(FashionManager::kTimerName)->targetTime, (kNow + 51) * 1000);

    // Changing to a permanent fashion (or to one outside the window) removes it.
    list().push_back(entry(5, 0, 0));
    // No StopCountDown comes first: CreateFashionTime itself has to drop the running timer when
    // the new fashion needs none, or the old one would fire for a fashion no longer worn.
    FashionManager::CreateFashionTime(5, &list());
    EXPECT_EQ(core::QMTime::GetTimeMeter(FashionManager::kTimerName), nullptr);
    // The recorded countdown is cleared together with the timer; the two must not disagree.
    EXPECT_FALSE(FashionManager::CountDown().has_value());
    // Armed again so that the next check sees a live timer being removed; starting from none it
    // would pass without proving anything.
    FashionManager::CreateFashionTime(1, &list());
    ASSERT_NE(core::QMTime::GetTimeMeter(FashionManager::kTimerName), nullptr);
    // All three deadlines have to leave the window, because the earliest piece decides. One left
    // at 500 seconds would keep the timer armed.
    list()[1].set_deadline(static_cast<int>(kNow + 400000));
    list()[0].set_deadline(static_cast<int>(kNow + 300000));
    list()[2].set_deadline(static_cast<int>(kNow + 300000));
    FashionManager::CreateFashionTime(1, &list());
    EXPECT_EQ(core::QMTime::GetTimeMeter(FashionManager::kTimerName), nullptr);
    // The complete suit with a piece of deadline 0: no timer either.
    list() = {entry(1, kNow + 500, 7), entry(2, 0, 0), entry(3, kNow + 900, 7)};
    // Fashion 1 would arm on its own 500 seconds, but the suit's earliest deadline is the 0 of
    // fashion 2, which lies far before now and so outside the window.
    FashionManager::CreateFashionTime(1, &list());
    EXPECT_EQ(core::QMTime::GetTimeMeter(FashionManager::kTimerName), nullptr);
}

TEST_F(FashionModelTest, DefaultDressMergeAndTheChangeReply) {
    // The default dress follows the hero: 2001, the gender 1 row added in SetUp, gets 19501, while
    // 1001 gets 19001. An id that has no default gives 0 and does not fail.
    EXPECT_EQ(FashionManager::GetPlayerDefaultFashionId(2001), 19501);
    EXPECT_EQ(FashionManager::GetPlayerDefaultFashionId(1001), 19001);
    EXPECT_EQ(FashionManager::GetPlayerDefaultFashionId(9999), 0);

    list() = {entry(1, 0, 0), entry(2, kNow + 5, 7)};
    // The merge goes by fashion id. Fashion 2 is overwritten at its old index and the unknown
    // fashion 3 is appended, so two entries become three rather than four.
    FashionManager::AddFashionsToPlayer({entry(2, kNow + 99, 9), entry(3, 0, 0)}, list());
    ASSERT_EQ(list().size(), 3u);
    EXPECT_EQ(list()[1].deadline(), kNow + 99) << "replaced in place";
    EXPECT_EQ(list()[2].fashion_id(), 3);

    int changes = 0;
    // The callback holds changes by reference. The counter is declared first and so outlives the
    // subscription.
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::Fashion_Change, [&](int32_t, const core::BundlePtr&) { ++changes; });
    // The reply for id 0 needs a lead hero to choose a default for, so hero 2001 goes into the
    // package and then into the team, which is given the package's address.
    player().heroPackage.emplace(1, hero(1, 2001));
    player().heroTeam =
        std::make_unique<app::hero_data::HeroTeam>(teamList({{0, 1, 0}}), &player().heroPackage);
    auto off = std::make_shared<mf::PBMsgChangeFashionRes>();
    off->mutable_fashion()->set_fashion_id(0);
    // Id 0 takes the fashion off. The player ends up wearing the lead's default 19501, and the
    // handler also adds that entry to the list, which did not hold it before.
    features::wardrobe::WardrobeReceive::ChangeFashionRes(0, off);
    EXPECT_EQ(player().fashionId, 19501);
    EXPECT_NE(FashionManager::FindFashionById(19501, list()), nullptr) << "stored as the default";
    auto wear = std::make_shared<mf::PBMsgChangeFashionRes>();
    *wear->mutable_fashion() = entry(2, kNow + 99, 9);
    features::wardrobe::WardrobeReceive::ChangeFashionRes(0, wear);
    EXPECT_EQ(player().fashionId, 2);
    features::wardrobe::WardrobeReceive::ChangeFashionRes(
        0, std::make_shared<mf::PBMsgChangeFashionRes>());
    EXPECT_EQ(player().fashionId, 2) << "no entry: nothing changes";
    // The count is read without stepping the world, so the message has to reach its subscribers
    // within the handler call. The reply without an entry posts too, which makes three.
    EXPECT_EQ(changes, 3) << "posted in every case";
}

// The information popup: no bonus pair shows its "none" line, a suit of five fills the four
// slots, the popup's own piece at status 4 is masked while a piece at status 3 is not, and a
// fashion without suit hides the slots and shows its "no suit" line.
TEST_F(FashionModelTest, InformationPopupBonusesSlotsAndMasks) {
    // Component types, the resource root and the three canvases all have to be set up before the
    // first ShowPopup, which builds the panel from them.
    gui::registerComponents();
    script::registerScriptComponents();
    ui::registerFrameworkComponents();
    ui::registerRichTextAndGeometryComponents();
    features::wardrobe::registerWardrobeComponents();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->addComponent<gui::UIRoot>();
    auto* scene = engine::GameObject::create("ContentCanvas", root);
    auto* popups = engine::GameObject::create("PopupCanvas", root);
    auto* alerts = engine::GameObject::create("AlertCanvas", root);
    ui::PanelManager::Instance().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
    // Opens the popup with its three inputs and steps a few frames before looking it up. The
    // result is null if no panel of this type is open at the path, so callers assert on it before
    // use.
    auto open = [&](int id, S status) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("fashionId", id);
        bundle->setValue("fashionStatus", status);
        bundle->setValue("myfashions", list());
        ui::PanelManager::Instance().ShowPopup(features::wardrobe::FashionInfoPopup::kPath, bundle);
        for (int i = 0; i < 3; ++i) world.step(0.02);
        return dynamic_cast<features::wardrobe::FashionInfoPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::wardrobe::FashionInfoPopup::kPath));
    };
    features::wardrobe::FashionInfoPopup* popup = nullptr;
    // Captures the variable popup by reference, so after a second open it searches the new panel.
    // It returns null for a missing child.
    auto line = [&popup](const char* name) -> engine::GameObject* {
        engine::Transform* t = popup->gameObject()->transform().find(std::string("Center/") + name);
        return t ? t->gameObject() : nullptr;
    };
    // Slots 0 to 3 take fashions 20 to 23, and 24 gets none. Fashion 20 is not in the list: its
    // status comes from the bundle, the others' from the list. Slot 3 is masked because 23 is not
    // listed at all.
    list() = {entry(21, 0, 7), entry(22, kNow + 50, 7)};  // 21 not started (3), 22 counting (2)
    popup = open(20, S::TimeOver);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->piecesShown(), 4) << "five pieces on four slots";
    EXPECT_TRUE(popup->masked(0)) << "its own piece at status 4";
    EXPECT_FALSE(popup->masked(1)) << "status 3 is held";
    EXPECT_FALSE(popup->masked(2));
    EXPECT_TRUE(popup->masked(3)) << "not owned";
    ASSERT_NE(line("NoFasProper"), nullptr);
    EXPECT_TRUE(line("NoFasProper")->activeSelf()) << "no bonus pair";
    EXPECT_FALSE(line("BtnGet")->activeSelf()) << "statuses 1 to 4 hide the way to get it";
    // Both openings use the same path, so the first popup is closed and given frames to go before
    // the next one is shown.
    ui::PanelManager::Instance().ClosePopup(features::wardrobe::FashionInfoPopup::kPath);
    for (int i = 0; i < 3; ++i) world.step(0.02);

    // Fashion 5 has suit id 0, and status Other is the one that leaves the way to get it visible.
    popup = open(5, S::Other);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->piecesShown(), 0);
    EXPECT_TRUE(line("NoProperties")->activeSelf()) << "no suit";
    EXPECT_FALSE(line("EffectLab")->activeSelf());
    EXPECT_TRUE(line("BtnGet")->activeSelf());
    EXPECT_EQ(features::wardrobe::FashionInfoPopup::labelX(0, 1), 0);
    EXPECT_EQ(features::wardrobe::FashionInfoPopup::labelX(0, 2), -107);
}

// The face popup makes its icons 30 a frame: 31 common faces show 30 in the first frame and the
// last in the next; the face data asked again with a filled list opens the popup at once.
TEST_F(FashionModelTest, FacePopupMakesThirtyIconsAFrame) {
    gui::registerComponents();
    script::registerScriptComponents();
    ui::registerFrameworkComponents();
    ui::registerRichTextAndGeometryComponents();  // the VIP mask's level digits
    features::wardrobe::registerWardrobeComponents();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->addComponent<gui::UIRoot>();
    auto* scene = engine::GameObject::create("ContentCanvas", root);
    auto* popups = engine::GameObject::create("PopupCanvas", root);
    auto* alerts = engine::GameObject::create("AlertCanvas", root);
    ui::PanelManager::Instance().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
    // 31 is one more than a frame's batch, the smallest number that needs a second frame. The list
    // is filled before the request, since the request looks at it to decide whether to open the
    // popup at once.
    for (int i = 0; i < 31; ++i) {
        module_change_info::PBFace face;
        face.set_face_type(1);
        face.set_face_id(static_cast<unsigned>(1000 + i));
        features::wardrobe::playerFaces().mCommonFaces.push_back(face);
    }
    EXPECT_TRUE(features::wardrobe::FaceRequests::GetFaceData())
        << "a filled list opens the popup, asking nothing";
    auto popup = [] {
        return dynamic_cast<features::wardrobe::FaceChangePopup*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::wardrobe::FaceChangePopup::kPath));
    };
    ASSERT_NE(popup(), nullptr);
    size_t firstFrame = 0;
    // Waits up to five frames for the first icons, so the test does not depend on which frame
    // starts making them. The first non-zero count must be a full batch; if none appear, it stays
    // 0 and the check fails.
    for (int i = 0; i < 5 && firstFrame == 0; ++i) {
        world.step(0.02);
        firstFrame = popup()->iconCount();
    }
    EXPECT_EQ(firstFrame, 30u);
    // One more frame makes the remaining icon: 30 + 1 = 31.
    world.step(0.02);
    EXPECT_EQ(popup()->iconCount(), 31u);
}

}  // namespace

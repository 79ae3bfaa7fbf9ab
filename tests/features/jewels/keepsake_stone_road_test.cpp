// The keepsake and refining-stone road against the test server's jewel world: a keepsake is
// worn, fed another keepsake and refined with a free copy; a stone is inlaid into the worn
// weapon, rerolled under a lock and the reroll accepted, the client's bag and suit count
// following the world's notices; the jewel shop sells jewels. A second request waits for the
// first, and each refusal opens the guard again and changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equip_team.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "features/items/register_items.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/token_net.h"
#include "features/jewels/xi_lian_net.h"
#include "features/jewels/xi_lian_popup.h"
#include "features/jewels/tp_jewel.h"
#include "features/jewels/tp_xi_lian.h"
#include "features/jewels/suit_info_popup.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_popup.h"
#include "features/jewels/token_panels.h"
#include "features/jewels/token_select_popup.h"
#include "features/jewels/jewel_resonance.h"
#include "features/equipment/equip_upgrate.h"
#include "features/team/register_team.h"
#include "features/equipment/equipment_item_services.h"
#include "features/items/item_collect_popup.h"
#include "app/game_status.h"
#include "gui/button.h"
#include "gui/sprite.h"
#include "ui/framework/widget_ops.h"
#include "engine/log.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_texture_specify.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_resonate_popup.h"
#include "features/jewels/token_refine_config.h"
#include "app/hero_data/hero_team.h"
#include "engine/templates.h"
#include "engine/world.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include "features/jewels/xi_lian_prefix_config.h"
#include "features/jewels/xi_lian_rules.h"
#include "features/jewels/jewel_compose_popup.h"
#include "app/hero_data/hero_config.h"
#include "features/items/item_config.h"
#include "config/properity_config.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "config/db_proto_manager.h"
#include "core/language_util.h"
#include "gui/label.h"
#include "ui/framework/dialogs/toast.h"
#include "net/pending_request.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/jewel_world.h"
#include "testing/server/world/world_modules.h"

#include "../heroes/road_fixture.h"
#include "jewel_team.h"

namespace {

using namespace features::equipment;
using namespace app::hero_data;
using namespace features::items;
using namespace features::jewels;
using namespace features::team;

using jeweltest::kTeamPos;
// SetUp writes this number twice, once on the bag item and once on the worn entry. The worn list
// names a piece by its bag position, so the two must stay equal or the weapon slot points at
// nothing.
constexpr int kWeaponPos = 40;  // the worn weapon's bag position

// The fixture joins a test server world and a client filled from the same account. The tests start
// from two keepsakes of item 80001, one stone 90001 and one worn weapon 31001 in equipment
// position 1. They act through requests or scripted taps, let "waitidle" bring the answer in, then
// compare the world's account with the client's bag and team.
class KeepsakeStoneRoad : public herowidgetstest::RoadTest {
protected:
    // The steps depend on each other: configuration first, then handlers, then the world and its
    // account, then the client's own data, and the connection last. A fatal assertion here skips
    // the rest of SetUp, and the test body does not run.
    void SetUp() override {
        registerJewelScreens();
        registerJewelTeamViews();
        // The tests compare whole sentences built from these patterns, so a changed pattern
        // changes the expected texts below. For example "{0} suit ({1} of {2})" becomes "Graceful
        // suit (1 of 4)" for one inlaid stone. The consume patterns "#{0}#{1}" put the icon
        // between the marks and the amount after them.
        core::LanguageUtil::Init(
            "XiLianPopup_CanNotChangeXiLianButton_TipDes = no stone\n"
            "XiLianPopup_ClickInlay_NotSelectMerital_TipDes = pick a stone\n"
            "XiLianPopup_Propertys = {0} +{1}{2} [{3}]\nXiLianPopup_XiLianedPropertys = Rerolled {0} +{1}|{2} ({3})\n"
            "XiLianPopup_XiLianConsume = #{0}#{1}\nXiLianPopup_SuitInfo = {0} suit ({1} of {2})\n"
            "Common_Equip_Separator = \u00b7\nXiLianPopup_Title = Refining stone\n"
            "XiLianPopup_Inlay_Title = Inlay a stone\nSuitInfoPopup_ItemTitle = {0}: {1} suit ({2} of {3})\n"
            "Token_ItemNameLevel = {0} Lv.{1}\nToken_CurrentProperty = {0} +{1}\nCommon_Num1OfNum2 = {0}/{1}\n"
            "TokenPopup_FeedFirst = choose first\nCommon_Consume = #{0}#{1}\n");
        // Both managers are process-wide instances, so they are cleared before loading. Otherwise
        // tables that an earlier test installed, or replaced by an empty pointer as the glow test
        // does, would still be there.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        // A fatal assertion inside a helper only returns from that helper. The wrapper turns it
        // into a failure here too, so loading does not go on with a package that was not copied.
        ASSERT_NO_FATAL_FAILURE(copyShippedPackage());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        // The tables that most screens read are put in one by one. A screen that needs another
        // table installs it in its own test, as the resonance screen does with
        // JewelResonateConfig.
        config::ProtoManager::Instance().setProto(std::make_shared<ItemConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<XiLianPrefixConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<TokenConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<TokenDefineConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<TokenRefineConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<HeroConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The handlers stand before the connection is made at the end of SetUp, so the first
        // message from the world already finds its receiver.
        installJewels();
        installItemHandlers();
        installEquipTeam();
        app::installSessionHandlers();
        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("keeper", "Keeper", 5170);
        testserver::addKeepsakeSample(account);
        // The weapon goes into the bag as well as into the worn list. The stone tests later reach
        // it through the team position and the equipment position, not through this bag number.
        account.bag.push_back(testserver::BagItem{kWeaponPos, module_props::DROP_TYPE_PROPS, 31001, 1});
        module_hero::PBHeroPropsPos* weapon = account.equipWorn[kTeamPos].add_props_list();
        weapon->set_props_index(static_cast<int>(EquipPos::Eeapon));
        weapon->set_props_pos(kWeaponPos);
        world->addAccount(account);
        // The world is told whose connection comes next. This has to precede connectTo, which
        // opens the connection that becomes the keeper's.
        world->bindNextConnection("keeper");
        // An empty string means that the jewel world was installed. Comparing with "" makes the
        // assertion print the returned text when it was not.
        ASSERT_EQ(testserver::installWorlds(*world, "jewels"), "");
        // No login is played. The client's team, heroes and bag are filled by hand from this one
        // message, taken after the weapon was added to the account, so client and world start from
        // the same state.
        module_core::PBMsgRoleBaseInfoRes base = account.roleBase(0);
        setCurrentEquipTeam(std::make_unique<EquipTeam>(base.all_hero_info().hero_team_list()));
        app::PlayerData::Instance().heroTeam = std::make_unique<HeroTeam>(base.all_hero_info().hero_team_list());
        app::PlayerData::Instance().level = account.level;
        app::PlayerData::Instance().roleName = account.roleName;
        // The map is emptied before the loop because emplace leaves an entry alone when its key is
        // already present. A hero left by an earlier test would otherwise keep its place.
        app::PlayerData::Instance().heroPackage.clear();
        for (const module_hero::PBHero& hero : base.all_hero_info().hero_list().hero())
            app::PlayerData::Instance().heroPackage.emplace(hero.pack_pos(), hero);
        PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());
        // These eight notices are the ones that countPosted can see. A test that counts another id
        // reads 0 however often it was posted, so a new id has to be added to this list first.
        for (int id : {core::MsgID::TOKEN_POPUP_UPGRADE, core::MsgID::TOKEN_POPUP_REFINE, core::MsgID::TEAM_TOKEN_REFRESH,
                       core::MsgID::EQUIP_ENTER_XILIAN, core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                       core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR, core::MsgID::JEWEL_BUY_REFRESH})
            subs.push_back(core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr& bundle) {
                    // Every subscribed notice is recorded in the order of arrival, also when it
                    // comes without a bundle. The test for a null bundle guards only the reading
                    // of the prices.
                    posted.push_back(msg);
                    if (msg == core::MsgID::EQUIP_ENTER_XILIAN && bundle)
                        prices = bundle->getValue<std::shared_ptr<const module_hero::PBMsgEnterEquipXiLianRes>>("Res");
                }));
        // Connecting comes last, when the account is bound, the handlers are installed and the
        // subscriptions are listening.
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }

    // Returns a copy of the account as it is now, so a value saved before a request does not move
    // with it. A pointer from itemAt on this copy lives only until the end of the expression.
    // Compare it there and do not store it.
    testserver::PlayerState server_() { return *world->account("keeper"); }
    // Walks the client's bag, not the world's, and keeps the positions of item 80001 in the order
    // the bag lists them. The tests that need both copies read the list before anything is worn or
    // spent: the first copy is worn, the second is the one to feed.
    std::vector<int> keepsakePositions() const {
        std::vector<int> out;
        for (const GridPtr& grid : PackData::Instance().GetAllProps(false))
            if (grid->props().props_info().props_info_id() == 80001) out.push_back(grid->pos());
        return out;
    }
    // With no stone inlaid this gives an empty message and not a failure. Its ids read 0 and its
    // attribute lists have size 0, so callers can compare it without a check of their own.
    module_props::PBInlayStoneInfo weaponStone() const {
        return inlayStoneAt(kTeamPos, static_cast<int>(EquipPos::Eeapon)).value_or(module_props::PBInlayStoneInfo());
    }
    // Wears the first sample keepsake in slot 1 and opens the keepsake screen on it (tab 0: the
    // screen's own choice).
    TokenPopup* openKeepsakeScreen(int tab) {
        // The wear has to be answered before the popup opens, hence the wait between them. Null
        // comes back when the bag holds no keepsake, the request was not sent or the script
        // failed, so callers assert on the result.
        const std::vector<int> keepsakes = keepsakePositions();
        if (keepsakes.empty() || !TokenRequests::TokenWear(kTeamPos, 1, keepsakes[0]) || !run("waitidle UIRoot\n"))
            return nullptr;
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("TeamPos", kTeamPos);
        bundle->setValue("TokenIndex", 1);
        // For tab 0 the key is left out entirely and the screen falls back to its Info tab. The
        // tests use 2 for Upgrade and 3 for Refine.
        if (tab > 0) bundle->setValue("TabIndex", tab);
        manager().ShowPopup(TokenPopup::kPath, bundle);
        // The popup gets two frames to build itself before it is looked up. The cast also gives
        // null if the panel at this path is of another type.
        frames(2);
        return dynamic_cast<TokenPopup*>(manager().CheckPanelBase(TokenPopup::kPath));
    }
    // The stone screen on the weapon, opened as the stone view opens it (no tab given).
    XiLianPopup* openStoneScreen() {
        // No tab key is set, so the screen decides by the piece. With a bare weapon it ends on the
        // inlay tab, which the stone tests rely on.
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("TeamPos", kTeamPos);
        bundle->setValue("XiLianIndex", static_cast<int>(EquipPos::Eeapon));
        manager().ShowPopup(XiLianPopup::kPath, bundle);
        frames(2);
        return dynamic_cast<XiLianPopup*>(manager().CheckPanelBase(XiLianPopup::kPath));
    }
    // Counts from the start of the test, since the list is not cleared between steps. Refused or
    // blocked requests should leave the count as it was, which is why a test with several sends
    // still expects 1.
    int countPosted(int id) const { return static_cast<int>(std::count(posted.begin(), posted.end(), id)); }

    // Declared before the world made from it. Members are destroyed in reverse order, so the
    // server outlives the fixture's handle to the world.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    // Holds the subscriptions made in SetUp for as long as the fixture lives, because their
    // callback uses the fixture through its captured pointer.
    std::vector<engine::Subscription> subs;
    std::vector<int> posted;
    // Stays null until a notice EQUIP_ENTER_XILIAN brings a bundle. A test that reads it sends
    // EquipEnterXiLian first and asserts on the pointer.
    std::shared_ptr<const module_hero::PBMsgEnterEquipXiLianRes> prices;
};

TEST_F(KeepsakeStoneRoad, WearFeedAndRefineAKeepsake) {
    // Read before the wear, while both copies are still free. The count of two is asserted because
    // the next line indexes both.
    std::vector<int> keepsakes = keepsakePositions();
    ASSERT_EQ(keepsakes.size(), 2u);
    const int worn = keepsakes[0], fed = keepsakes[1];
    ASSERT_TRUE(TokenRequests::TokenWear(kTeamPos, 1, worn));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    ASSERT_TRUE(world->refusals().empty()) << world->refusals().back().why;
    auto* jewels = dynamic_cast<testserver::JewelWorld*>(world->module("jewels"));
    // The wear is checked on both sides: here in the world's own record, and in the next line in
    // the client's team after the reply.
    EXPECT_EQ(jewels->keepsakeWorn("keeper", kTeamPos, 1), worn);
    EXPECT_EQ(currentEquipTeam()->getTokenPackPosAtTeamPos(kTeamPos, 1), worn) << "the wear reply reached the team";
    EXPECT_EQ(countPosted(core::MsgID::TEAM_TOKEN_REFRESH), 1);

    // Each fed copy costs the definition's 100 silver: short of it the world refuses and keeps
    // the copy; with it the silver is paid.
    const std::int64_t held = server_().value(module_props::NUMERICAL_SILVER);
    // 99 is one below the price of 100, the nearest amount that must fail. The edit is made on the
    // world's account, and the request below still goes out, so the refusal is the world's own.
    ASSERT_TRUE(world->editAccount("keeper", [](testserver::PlayerState& account) {
        account.values[module_props::NUMERICAL_SILVER] = 99;
    }));
    // The guard closes when a request is sent with it and opens on one of the notices listed here
    // or on a refusal. The same object serves all three upgrade calls below, so it must be open
    // again before each new attempt.
    net::PendingRequest upgrade({core::MsgID::TOKEN_POPUP_UPGRADE}, 10, "upgrade");
    ASSERT_TRUE(TokenRequests::TokenUpgrade(kTeamPos, 1, {fed}, &upgrade));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(upgrade.pending()) << "the refusal opens the guard";
    ASSERT_FALSE(world->refusals().empty());
    // The code is compared and not only the fact of a refusal. Otherwise a refusal for another
    // reason, such as a wrong slot, would pass as the silver check.
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_SILVER_NOT_ENOUGH);
    EXPECT_NE(server_().itemAt(fed), nullptr) << "the copy is kept";
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), 99);
    // Puts back the exact amount read before, so that the later check can expect the held silver
    // less 100.
    ASSERT_TRUE(world->editAccount("keeper", [&](testserver::PlayerState& account) {
        account.values[module_props::NUMERICAL_SILVER] = held;
    }));
    ASSERT_TRUE(TokenRequests::TokenUpgrade(kTeamPos, 1, {fed}, &upgrade));
    // No frame has run since the first call, so its reply cannot have opened the guard yet. The
    // second call returns false and sends nothing.
    EXPECT_FALSE(TokenRequests::TokenUpgrade(kTeamPos, 1, {fed}, &upgrade)) << "a double tap sends one";
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(upgrade.pending());
    // A drop of exactly 100 shows one payment. Had the double tap gone through, 200 would be
    // missing.
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), held - 100);
    // Three calls were made but only one was accepted: the first was refused by the world and the
    // third was stopped by the guard.
    EXPECT_EQ(countPosted(core::MsgID::TOKEN_POPUP_UPGRADE), 1);
    // Looked up by the worn position, because wearing does not take a keepsake out of the bag.
    // Level and experience are kept on this grid.
    GridPtr record = PackData::Instance().GetPropByPos(worn);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->props().props_info().props_param1(), 2) << "the fed keepsake's 100 reach level 2";
    // 200 is the worn keepsake's own 100 and the fed copy's 100. The total is kept, and not only
    // the rest above the new level.
    EXPECT_EQ(record->props().props_info().props_param2(), 200);
    EXPECT_EQ(PackData::Instance().GetPropByPos(fed), nullptr) << "the fed keepsake is gone";

    // Refining takes a free copy: there is none left, so the world refuses and nothing changes.
    net::PendingRequest refine({core::MsgID::TOKEN_POPUP_REFINE}, 10, "refine");
    // The only other copy was fed above. The worn keepsake does not count as its own material, so
    // nothing is left to use.
    ASSERT_TRUE(TokenRequests::TokenRefine(kTeamPos, 1, &refine));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(refine.pending()) << "the refusal opens the guard";
    ASSERT_FALSE(world->refusals().empty());
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_KEEPSAKE_REFINE_STUFF_NOT_ENOUGH);

    // With a copy bought back into the bag the refine goes through.
    const std::int64_t silver = server_().value(module_props::NUMERICAL_SILVER);
    // Kept outside the lambda and captured by reference, so that the position found is still known
    // at the end, where the test checks that the copy was used up.
    std::int32_t pos = 1;
    // Searches upward from 1 for the first position without an item. Pushing to an occupied
    // position would give two items the same place and make the last check of this test
    // meaningless.
    ASSERT_TRUE(world->editAccount("keeper", [&](testserver::PlayerState& account) {
        while (account.itemAt(pos)) ++pos;
        account.bag.push_back(testserver::BagItem{pos, module_props::DROP_TYPE_PROPS, 80001, 1, 1, 100});
    }));
    // The guard that the refusal opened is used again, which shows that a refused refine does not
    // block the next one.
    ASSERT_TRUE(TokenRequests::TokenRefine(kTeamPos, 1, &refine));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(countPosted(core::MsgID::TOKEN_POPUP_REFINE), 1);
    // Fetched again and not taken from the earlier pointer, which may still hold the grid as it
    // was before the refine.
    record = PackData::Instance().GetPropByPos(worn);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->props().props_extend().equip().refine_degree(), 1);
    // The degree costs 1000 silver on top of the copy. The amount was read after the upgrade was
    // paid, so the two costs do not mix.
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), silver - 1000);
    EXPECT_EQ(server_().itemAt(pos), nullptr) << "the copy was used";
}

TEST_F(KeepsakeStoneRoad, KeepsakeRefusalsChangeNothing) {
    const std::vector<int> keepsakes = keepsakePositions();
    ASSERT_EQ(keepsakes.size(), 2u);
    // The cases send both wear and upgrade requests through one guard, so it names the notices of
    // both.
    net::PendingRequest guard({core::MsgID::TOKEN_POPUP_UPGRADE, core::MsgID::TEAM_TOKEN_REFRESH}, 10, "road");
    // Each request is stored as a function and sent inside the loop. Sent while the table is
    // built, the second would meet a guard still closed by the first.
    struct Case {
        const char* what;
        std::function<bool()> send;
        int code;
    } cases[] = {
        {"slot 3", [&] { return TokenRequests::TokenWear(kTeamPos, 3, keepsakes[0], &guard); }, err_code::ERR_KEEPSAKE_TYPE},
        {"a keepsake of the other slot", [&] { return TokenRequests::TokenWear(kTeamPos, 2, keepsakes[0], &guard); },
         err_code::ERR_KEEPSAKE_TYPE},
        {"feeding an empty slot", [&] { return TokenRequests::TokenUpgrade(kTeamPos, 1, {keepsakes[1]}, &guard); },
         err_code::ERR_KEEPSAKE_NOT_IN_PACK},
    };
    // The order matters for the last case: slot 1 is still empty there because both wear attempts
    // before it were refused.
    for (const Case& c : cases) {
        const size_t before = world->refusals().size();
        ASSERT_TRUE(c.send()) << c.what;
        ASSERT_TRUE(run("waitidle UIRoot\n"));
        EXPECT_FALSE(guard.pending()) << c.what;
        // Exactly one more refusal is expected. An unanswered request leaves the count as it was,
        // and one answered twice raises it by two.
        ASSERT_EQ(world->refusals().size(), before + 1) << c.what;
        EXPECT_EQ(world->refusals().back().code, c.code) << c.what;
    }
    EXPECT_EQ(keepsakePositions(), keepsakes);
    // -1 is the team's mark for an empty slot, so none of the refused wears left a trace in the
    // client.
    EXPECT_EQ(currentEquipTeam()->getTokenPackPosAtTeamPos(kTeamPos, 1), -1);
}

TEST_F(KeepsakeStoneRoad, InlayRerollUnderALockAndAccept) {
    // Asks the world for the stone prices. The answer arrives as a notice, and the fixture's
    // subscription keeps it in prices.
    ASSERT_TRUE(XiLianRequests::EquipEnterXiLian());
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    ASSERT_NE(prices, nullptr);
    EXPECT_EQ(prices->silver_inlay(), testserver::kStonePrices.silverInlay);

    // One guard covers inlay, reroll and acceptance, so it lists all three notices. Each step
    // below relies on the one before having opened it.
    net::PendingRequest guard({core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                               core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR},
                              10, "stone");
    // Accepting before a stone is inlaid is refused.
    ASSERT_TRUE(XiLianRequests::EquipChangeXiLianAttr(kTeamPos, 1, &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(guard.pending());
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_EQUIP_XI_LIAN_BEFORE_INLAY);

    // Taken from the client's bag, because the inlay request names the stone by its position and
    // not by its item id.
    GridPtr stone = PackData::Instance().GetPropById(90001);
    ASSERT_NE(stone, nullptr);
    const std::int64_t silver = server_().value(module_props::NUMERICAL_SILVER);
    ASSERT_TRUE(XiLianRequests::EquipInlayStone(kTeamPos, 1, stone->pos(), &guard));
    // Blocked by the guard, since the first request has not been answered. Without the block the
    // same stone would be sent twice.
    EXPECT_FALSE(XiLianRequests::EquipInlayStone(kTeamPos, 1, stone->pos(), &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(guard.pending());
    EXPECT_EQ(countPosted(core::MsgID::EQUIP_INLAY_STONE), 1);
    module_props::PBInlayStoneInfo info = weaponStone();
    EXPECT_EQ(info.stone_props_info_id(), 90001) << "the bag notice before the reply carried the stone";
    // The sample stone gives two attributes. The reroll and the screen's short row both depend on
    // this number.
    EXPECT_EQ(info.stone_attr_list().stone_attr_size(), 2);
    // One piece with one stone counts 1 for the suit, the same figure the screens show as "1 of
    // 4".
    EXPECT_EQ(getSuitCount(kTeamPos, 1), 1);
    // The inlaid stone has left the client's bag. It was the only one, so a lookup by id now finds
    // nothing.
    EXPECT_EQ(PackData::Instance().GetPropById(90001), nullptr);
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), silver - testserver::kStonePrices.silverInlay);

    const std::int64_t gold = server_().value(module_props::NUMERICAL_GOLD);
    // The flag true locks the first attribute. The lock is paid on top of the reroll, so the gold
    // check below subtracts both prices.
    ASSERT_TRUE(XiLianRequests::EquipXiLian(kTeamPos, 1, static_cast<int>(XiLianType::Gold), true, &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    // A copy, so the waiting reroll can still be compared after the acceptance has replaced the
    // weapon's stone data.
    const module_props::PBInlayStoneInfo rerolled = weaponStone();
    ASSERT_EQ(rerolled.xi_lian_attr_list().stone_attr_size(), 2);
    // The attributes are compared as serialized bytes, which covers type, value and range
    // together. Comparing the value alone would miss a changed type with the same number.
    EXPECT_EQ(rerolled.xi_lian_attr_list().stone_attr(0).SerializeAsString(),
              info.stone_attr_list().stone_attr(0).SerializeAsString())
        << "the locked first attribute stays";
    EXPECT_EQ(server_().value(module_props::NUMERICAL_GOLD),
              gold - testserver::kStonePrices.goldReroll - testserver::kStonePrices.goldLock);
    // There is one mark per waiting attribute, so two attributes give two marks. Whether each
    // points up or down depends on the reroll and is not asserted here.
    EXPECT_EQ(xiLianUpFlags(rerolled.stone_attr_list(), rerolled.xi_lian_attr_list()).size(), 2u);

    ASSERT_TRUE(XiLianRequests::EquipChangeXiLianAttr(kTeamPos, 1, &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(countPosted(core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR), 1);
    const module_props::PBInlayStoneInfo accepted = weaponStone();
    // Accepting moves the waiting list as a whole into the current one. The next check sees the
    // waiting list emptied, which is what makes a second acceptance refusable.
    EXPECT_EQ(accepted.stone_attr_list().SerializeAsString(), rerolled.xi_lian_attr_list().SerializeAsString());
    EXPECT_EQ(accepted.xi_lian_attr_list().stone_attr_size(), 0);

    // Nothing is pending now: a second accept is refused and leaves the stone as it is.
    ASSERT_TRUE(XiLianRequests::EquipChangeXiLianAttr(kTeamPos, 1, &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(guard.pending());
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_EQUIP_XI_LIAN_EMPTY_ATTR_REPLACE);
    // The whole stone is compared, so a refused acceptance that cleared or changed any part of it
    // would show.
    EXPECT_EQ(weaponStone().SerializeAsString(), accepted.SerializeAsString());
}

TEST_F(KeepsakeStoneRoad, TheJewelShopSellsJewels) {
    const std::int64_t silver = server_().value(module_props::NUMERICAL_SILVER);
    net::PendingRequest guard({core::MsgID::JEWEL_BUY_REFRESH}, 10, "buy");
    // Two jewels cost 200 in the silver check below, so 100 each.
    ASSERT_TRUE(JewelRequests::JewelBuyReq(70001, 2, &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(guard.pending());
    EXPECT_EQ(countPosted(core::MsgID::JEWEL_BUY_REFRESH), 1);
    EXPECT_EQ(PackData::Instance().GetPropNumById(70001, true), 2);
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), silver - 200);
    // A count of 0 is sent all the same and the request returns true. The limit is the world's to
    // enforce, and its refusal opens the guard.
    ASSERT_TRUE(JewelRequests::JewelBuyReq(70001, 0, &guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(guard.pending());
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_JEWEL_SHOP_BUY_NUM_LIMIT);
    const size_t refusals = world->refusals().size();
    // The shop list is asked for without a guard and its notice is not subscribed to. The test
    // therefore looks only for the absence of a new refusal.
    ASSERT_TRUE(JewelRequests::JewelShopReq(0));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), refusals) << "the list is answered";
}

TEST_F(KeepsakeStoneRoad, TheStoneScreenInlaysRerollsUnderALockAndAccepts) {
    XiLianPopup* screen = openStoneScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bindMisses().empty());
    // Paths are built from the live object's own path, so the taps hit this popup wherever the
    // manager placed it.
    const std::string root = screen->gameObject()->path() + "/Offset";
    // The weapon holds no stone: the reroll tab gives way to the inlay tab, the tabs following.
    EXPECT_EQ(screen->tab(), XiLianPopup::TabIndex::Change);
    // This is the raw text made from the "#{0}#{1}" pattern of SetUp with icon_yinding and the
    // inlay price of 1000. The check below reads the same label after the icon has been resolved.
    ASSERT_TRUE(run("waitidle UIRoot\nexpecttext " + root + "/Change/Cost #icon_yinding#1000\n"));
    // The price reads as the player sees it: the silver ingot's icon, then the amount.
    engine::GameObject* cost = engine::GameObject::find(root + "/Change/Cost");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(cost->getComponent<ui::UIRichLabel>(), nullptr);
    EXPECT_EQ(ui::readingOf(*cost->getComponent<ui::UIRichLabel>()), "[icon icon_yinding]1000");
    // Gives false for a node that does not exist as well as for a hidden one. It asks for activity
    // in the hierarchy, so a switched-off parent counts as hidden too.
    auto activeAt = [&](const std::string& path) {
        engine::GameObject* go = engine::GameObject::find(path);
        return go && go->activeInHierarchy();
    };
    EXPECT_TRUE(activeAt(root + "/TabChange/On"));
    EXPECT_FALSE(activeAt(root + "/TabXiLian/On"));
    XiLianChangePanel* change = screen->mChangePanel.get();
    ASSERT_NE(change, nullptr);
    // The list holds the single sample stone. The taps below use its first entry, so an empty list
    // has to stop the test here.
    ASSERT_EQ(change->stones().size(), 1u);

    // Inlay without a stone chosen: a toast and nothing sent.
    const auto toasts = ui::ToastManager::Instance().toasts().size();
    const std::int64_t silver = server_().value(module_props::NUMERICAL_SILVER);
    // A toast fades on the alert canvas by itself: the wait is on the popups.
    ASSERT_TRUE(run("tap " + root + "/Change/BtnInlay\nwaitidle UIRoot/PopupCanvas\n"));
    // Counted against the number before the tap, because an earlier toast may still be listed.
    EXPECT_GT(ui::ToastManager::Instance().toasts().size(), toasts);
    EXPECT_EQ(server_().itemCount(90001), 1);

    // Choosing a stone is local to the panel and sends nothing, so no wait is needed before the
    // selection is read.
    ASSERT_TRUE(run("tap " + change->stones()[0]->gameObject()->path() + "\n"));
    EXPECT_GT(change->selectedPos(), 0);
    // While the world holds its answers, both taps are certain to come before the reply. That also
    // gives the test a moment in which the closed guard can be seen.
    world->hold();
    ASSERT_TRUE(run("tap " + root + "/Change/BtnInlay\ntap " + root + "/Change/BtnInlay\n"));
    EXPECT_TRUE(change->guard().pending());
    // Released only after the pending check. The wait that follows needs the answer, so it has to
    // come after this line.
    world->release();
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), silver - 1000) << "the double tap inlaid once";
    EXPECT_EQ(server_().itemCount(90001), 0);
    EXPECT_TRUE(change->stones().empty()) << "the stone list follows the bag";
    ASSERT_NE(change->stoneCard(), nullptr);
    EXPECT_EQ(change->stoneCard()->ItemId(), 90001) << "the inlaid stone's card";
    ASSERT_NE(change->mLabelSuitName.get(), nullptr);
    EXPECT_EQ(change->mLabelSuitName->text(), "Graceful suit (1 of 4)");
    EXPECT_EQ(screen->frame()->m_textTitle->text(), "Inlay a stone");
    // -1 means no stone chosen. The old choice must not survive the inlay, because its bag
    // position no longer holds the stone.
    EXPECT_EQ(change->selectedPos(), -1);
    EXPECT_FALSE(change->guard().pending());

    // Now the reroll tab opens; a locked gold reroll, tapped twice, rerolls once.
    ASSERT_TRUE(run("tap " + root + "/TabXiLian\n"));
    EXPECT_EQ(screen->tab(), XiLianPopup::TabIndex::XiLian);
    XiLianXiLianPanel* reroll = screen->mXiLianPanel.get();
    ASSERT_NE(reroll, nullptr);
    // The stone before the reroll, kept to show below that the locked attribute did not change.
    const module_props::PBInlayStoneInfo inlaid = weaponStone();
    const std::int64_t gold = server_().value(module_props::NUMERICAL_GOLD);
    // The world holds its answers, so the second tap comes before the reply.
    world->hold();
    // The lock and the gold tab are set before the first tap on the reroll button, because the
    // request takes both from the panel at that moment. The second tap falls on a closed guard.
    ASSERT_TRUE(run("tap " + root + "/XiLian/Lock\ntap " + root + "/XiLian/TabGold\n"
                    "tap " + root + "/XiLian/BtnXiLian\ntap " + root + "/XiLian/BtnXiLian\n"));
    EXPECT_EQ(reroll->type(), XiLianType::Gold);
    EXPECT_TRUE(activeAt(root + "/XiLian/TabGold/On"));
    EXPECT_FALSE(activeAt(root + "/XiLian/TabSilver/On"));
    EXPECT_TRUE(reroll->guard().pending());
    world->release();
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(reroll->guard().pending());
    // The lock is the player's setting and stays on after the reply, so a further reroll would
    // keep the first attribute again.
    EXPECT_TRUE(reroll->locked());
    EXPECT_EQ(server_().value(module_props::NUMERICAL_GOLD),
              gold - testserver::kStonePrices.goldReroll - testserver::kStonePrices.goldLock);
    const module_props::PBInlayStoneInfo rerolled = weaponStone();
    ASSERT_EQ(rerolled.xi_lian_attr_list().stone_attr_size(), 2);
    EXPECT_EQ(rerolled.xi_lian_attr_list().stone_attr(0).attr_value(), inlaid.stone_attr_list().stone_attr(0).attr_value());
    ASSERT_NE(reroll->mLabelXiLian.get(), nullptr);
    // The word comes from the pattern for rerolled lines in SetUp, so finding it shows that the
    // waiting attributes were written and not the current ones.
    EXPECT_NE(reroll->mLabelXiLian->text().find("Rerolled"), std::string::npos) << reroll->mLabelXiLian->text();
    EXPECT_TRUE(activeAt(root + "/XiLian/Have")) << "the waiting reroll's group";
    EXPECT_FALSE(activeAt(root + "/XiLian/None"));

    ASSERT_TRUE(run("tap " + root + "/XiLian/BtnChange\nwaitidle UIRoot\n"));
    EXPECT_EQ(weaponStone().stone_attr_list().SerializeAsString(), rerolled.xi_lian_attr_list().SerializeAsString());
    EXPECT_EQ(reroll->mLabelXiLian->text(), "") << "nothing waits after the acceptance";
    EXPECT_TRUE(activeAt(root + "/XiLian/None"));
    // Accepting again with nothing rerolled is the server's to refuse; the refusal opens the guard.
    const size_t refusals = world->refusals().size();
    ASSERT_TRUE(run("tap " + root + "/XiLian/BtnChange\nwaitidle UIRoot\n"));
    // One tap, one refusal. The button does not hold the request back although nothing waits.
    EXPECT_EQ(world->refusals().size(), refusals + 1);
    EXPECT_FALSE(reroll->guard().pending());
}

// The stone screen on the weapon, the one piece worn: its frame, background and picture, the
// position cards, and a tap on an empty position that changes nothing.
TEST_F(KeepsakeStoneRoad, TheStoneScreenFramesThePieceAndTakesOnlyWornPositions) {
    XiLianPopup* screen = openStoneScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    ASSERT_NE(screen->frame(), nullptr);
    EXPECT_EQ(screen->frame()->m_textTitle->text(), "Inlay a stone") << "no stone yet: the inlay tab";
    // A worn position shows the item's id. An empty one shows a negative placeholder, minus the
    // position plus one: position 2 gives -3 and position 4 gives -5. Naming std::pair on the
    // first entry fixes the element type for the others.
    for (auto [pos, id] : {std::pair{1, 31001}, {2, -3}, {3, -4}, {4, -5}}) {
        ASSERT_NE(screen->navCard(pos), nullptr) << pos;
        EXPECT_EQ(screen->navCard(pos)->ItemId(), id) << "position " << pos;
    }
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto weapon = items ? items->getItemConfigData(31001) : nullptr;
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(screen->picturePath(), weapon->ItemResBig);
    // The name is the stone's prefix, the separator from SetUp and the item's name. Without a
    // stone the prefix is empty, and the separator still stands in front.
    EXPECT_EQ(screen->mLabelName->text(), "\u00b7" + weapon->ItemName) << "no stone, so no prefix";
    // The cut is checked only when the background picture has been loaded. It starts at 0.16 and
    // is 0.68 high, which ends at 0.84 and leaves the same 0.16 at the other side.
    if (auto* bg = screen->mBgTexture->gameObject()->getComponent<gui::UITexture>(); screen->mBgTexture->loaded()) {
        const engine::Rect uv = bg->uvRect();
        EXPECT_FLOAT_EQ(uv.y, 0.16f);
        EXPECT_FLOAT_EQ(uv.height, 0.68f);
    }
    const std::string root = screen->gameObject()->path() + "/Offset";
    // Position 2 holds no piece. The index must stay on the weapon, since the panels would
    // otherwise work on a piece that is not there.
    ASSERT_TRUE(run("tap " + root + "/Navs/Pos2\nwaitidle UIRoot\n"));
    EXPECT_EQ(screen->index(), 1) << "an empty position takes no click";
    // The reroll tab of a piece without a stone gives way again, with the toast.
    const auto toasts = ui::ToastManager::Instance().toasts().size();
    ASSERT_TRUE(run("tap " + root + "/TabXiLian\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_EQ(screen->tab(), XiLianPopup::TabIndex::Change);
    EXPECT_GT(ui::ToastManager::Instance().toasts().size(), toasts);
    // The close button is taken from the shared frame inside the screen, so this tap also shows
    // that the frame is wired to the popup that carries it.
    ASSERT_TRUE(run("tap " + screen->frame()->m_btnClose->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(XiLianPopup::kPath), nullptr) << "the frame's close button closes it";
}

// One attribute line of the reroll tab: the value goes to the up or the down place, the last
// place holds the range or the highest value; a percentage attribute reads hundredths.
TEST_F(KeepsakeStoneRoad, AStoneLinePutsTheValueByItsMark) {
    struct Case {
        const char* what;
        int type, value, min, max;
        // reroll chooses the text pattern, up chooses the place before or after the bar, and
        // ranges chooses between "lowest~highest" and the highest value alone.
        bool reroll, up, ranges;
        std::string line;
    } cases[] = {
        {"current with its range", 1, 15, 10, 20, false, false, true, "Life +15 [10~20]"},
        {"current with its highest value", 1, 15, 10, 20, false, false, false, "Life +15 [20]"},
        {"rerolled up", 2, 12, 5, 15, true, true, false, "Rerolled Attack +12| (15)"},
        {"rerolled down", 2, 6, 5, 15, true, false, false, "Rerolled Attack +|6 (15)"},
        {"a percentage", 6, 550, 100, 1000, false, false, true, "Dodge rate +5.5% [1%~10%]"},
        {"no attribute row", 999, 1, 1, 1, false, false, false, ""},
    };
    // In the rerolled pattern "{0} +{1}|{2} ({3})" a value of 12 marked up fills the first place
    // and gives "+12| (15)", while 6 marked down fills the second and gives "+|6 (15)". For the
    // percentage, 550 reads 5.5%, and 100 to 1000 read 1% to 10%. An unknown type gives an empty
    // line.
    for (const Case& c : cases) {
        module_props::PBInlayStoneAttr attr;
        attr.set_attr_type(c.type);
        attr.set_attr_value(c.value);
        attr.set_min_value(c.min);
        attr.set_max_value(c.max);
        EXPECT_EQ(xiLianAttrLine(attr, c.reroll, c.up, c.ranges), c.line) << c.what;
    }
}

TEST(StoneView, RowStates) {
    // The first two rows set nearly everything else to true on purpose. They show the order of the
    // decision: a missing hero outranks all, then the lock, then the piece, then the stone, and
    // the number of attributes comes last.
    struct Case {
        const char* what;
        bool hero, unlocked, piece, freePiece, stone;
        int attrs;
        XiLianRowState state;
    } cases[] = {
        {"no hero", false, true, true, true, true, 3, XiLianRowState::NoHero},
        {"locked", true, false, true, true, true, 3, XiLianRowState::Locked},
        {"no piece, one to wear", true, true, false, true, false, 0, XiLianRowState::NoPieceHave},
        {"no piece, none to wear", true, true, false, false, false, 0, XiLianRowState::NoPieceNone},
        {"piece without a stone", true, true, true, false, false, 0, XiLianRowState::NoStone},
        {"stone with 2 attributes", true, true, true, false, true, 2, XiLianRowState::StoneShort},
        {"stone with 3 attributes", true, true, true, false, true, 3, XiLianRowState::StoneLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xiLianRowState(c.hero, c.unlocked, c.piece, c.freePiece, c.stone, c.attrs), c.state) << c.what;
    EXPECT_EQ(xiLianItemSource(3), 13200);
    // A position without a source gives 0 and not an error.
    EXPECT_EQ(xiLianItemSource(5), 0);
}

// A node of the shipped team popup (the view or slot named `name`, whose references start with
// `base`), on its own under the popup layer.
engine::GameObject* makeTeamPart(const std::string& name, const std::string& base) {
    // The part is cut out of the popup's file once, registered as a template under this key and
    // then instantiated. Its references must be rewritten first, because they start at the popup's
    // root, which does not exist here.
    const std::string key = "test/TeamPart/" + name;
    // Registered again whenever the template registry was reset since (every test resets it).
    if (!engine::Templates::exists(key)) {
        std::ifstream in(std::string(VERMILION_CONTENT_DIR) + "/resources/panels/HeroTeamPopup.json");
        // A file that cannot be opened ends in a parse exception here, not in a null result.
        nlohmann::json popup = nlohmann::json::parse(in);
        // Searches depth first and returns the first node with the name. It is a std::function
        // because the lambda calls itself. The result points into popup, so popup has to stay
        // alive until the node has been dumped.
        std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& o) -> const nlohmann::json* {
            if (o.value("name", "") == name) return &o;
            if (!o.contains("children")) return nullptr;
            for (const auto& c : o.at("children"))
                if (const nlohmann::json* r = find(c)) return r;
            return nullptr;
        };
        const nlohmann::json* node = find(popup);
        if (!node) return nullptr;
        std::string text = node->dump();
        // Turns references from the popup's root into references from the part's own root: with
        // the stone view's base, "@Adapt/tpBottom/Views/Templates/TpXiLian/BtnBag" becomes
        // "@BtnBag". The loop ends because each replacement by the single "@" shortens the text.
        for (std::size_t at; (at = text.find(base)) != std::string::npos;) text.replace(at, base.size(), "@");
        engine::Templates::registerTemplate(key, nlohmann::json::parse(text));
    }
    // The caller owns the object. It hangs under the popup canvas but is unknown to the popup
    // manager, so CloseAllPopups leaves it and the tests remove it with destroyNow.
    return engine::Templates::instantiate(key, engine::GameObject::find("UIRoot/PopupCanvas"));
}

// The shipped team popup's refining-stone view.
engine::GameObject* makeStoneView() {
    // The base ends with a slash, so that the names behind it become direct children of the new
    // root.
    return makeTeamPart("TpXiLian", "@Adapt/tpBottom/Views/Templates/TpXiLian/");
}

TEST_F(KeepsakeStoneRoad, TheStoneViewShowsRowsOpensScreensAndRemakesItsTip) {
    engine::GameObject* go = makeStoneView();
    ASSERT_NE(go, nullptr);
    auto* view = go->getComponent<TpXiLian>();
    ASSERT_NE(view, nullptr);
    // The view gets one frame to start before it is given its team position.
    frames(1);
    view->InitInfos(kTeamPos);
    ASSERT_EQ(view->rows().size(), 4u);
    EXPECT_EQ(view->rows()[0]->state(), XiLianRowState::NoStone) << "the weapon is worn";
    // The second position has neither a worn piece nor one in the bag to put on, hence None and
    // not Have.
    EXPECT_EQ(view->rows()[1]->state(), XiLianRowState::NoPieceNone);

    // The bag button opens the bag.
    ASSERT_TRUE(run("tap " + go->path() + "/BtnBag\nwaitidle UIRoot\n"));
    EXPECT_NE(manager().CheckPanelBase("panels/PackPopup"), nullptr);
    // Closes the bag but leaves the view under test, which is not one of the manager's popups. The
    // frames let the closing finish before the next tap, which could otherwise land on the old
    // popup.
    manager().CloseAllPopups();
    frames(2);

    // No stone anywhere: the suit button only toasts.
    const auto toasts = ui::ToastManager::Instance().toasts().size();
    ASSERT_TRUE(run("tap " + go->path() + "/BtnSuit\nwaitidle UIRoot/PopupCanvas\n"));
    EXPECT_GT(ui::ToastManager::Instance().toasts().size(), toasts);
    // A suit list without a stone would be empty, so the button must not open the screen at all.
    EXPECT_EQ(manager().CheckPanelBase(SuitInfoPopup::kPath), nullptr);

    // The weapon row opens the stone screen on its inlay tab; inlay the stone there.
    ASSERT_TRUE(run("tap " + view->rows()[0]->mBtn->path() + "\nwaitidle UIRoot\n"));
    auto* screen = dynamic_cast<XiLianPopup*>(manager().CheckPanelBase(XiLianPopup::kPath));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tab(), XiLianPopup::TabIndex::Change);
    // There is deliberately no "waitidle" after the inlay tap. It would last until the effect is
    // over, and the test wants to see the effect while it plays.
    ASSERT_TRUE(run("tap " + screen->mChangePanel->stones()[0]->gameObject()->path() + "\n"
                    "tap " + screen->gameObject()->path() + "/Offset/Change/BtnInlay\n"));
    ASSERT_NE(screen->mEffectRoot, nullptr);
    const engine::Ref<engine::GameObject> effects = screen->mEffectRoot;
    EXPECT_TRUE(frameUntil([&] { return effects->transform().childCount() == 1; })) << "the refining effect played";
    // The effect goes after its life, and waitidle waits for that.
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    // The view lies under the popup and is not initialised again by the test. Its row changes by
    // itself when the result arrives, and two attributes make it the short form.
    EXPECT_EQ(view->rows()[0]->state(), XiLianRowState::StoneShort) << "the view followed the result";
    EXPECT_EQ(effects->transform().childCount(), 0);
    manager().CloseAllPopups();
    frames(2);

    // The suit button now opens the suit screen: one row, the weapon and three empty places.
    ASSERT_TRUE(run("tap " + go->path() + "/BtnSuit\nwaitidle UIRoot\n"));
    auto* suits = dynamic_cast<SuitInfoPopup*>(manager().CheckPanelBase(SuitInfoPopup::kPath));
    ASSERT_NE(suits, nullptr);
    ASSERT_EQ(suits->items().size(), 1u);
    // The cards follow the same rule as the position cards of the stone screen: the worn item's
    // id, then -3, -4 and -5 for the three empty places.
    EXPECT_EQ(suits->items()[0]->cardItemIds(), (std::vector<int>{31001, -3, -4, -5}));
    EXPECT_FLOAT_EQ(suits->pitch(), 170.f) << "the row template's box";
    ASSERT_NE(suits->items()[0]->mTitle.get(), nullptr);
    // Made from "{0}: {1} suit ({2} of {3})" with the role name set in SetUp, because the team's
    // lead stands for the player.
    EXPECT_EQ(suits->items()[0]->mTitle->text(), "Keeper: Graceful suit (1 of 4)") << "the lead's role name";
    manager().CloseAllPopups();
    frames(2);

    // A press on the stone shows the shared tip, a release fades it.
    TpXiLianFixskyStone* stone = view->rows()[0]->mStone.get();
    ASSERT_NE(stone, nullptr);
    // Called directly and not through a scripted tap, which is press and release together. The
    // test has to look at the tip between the two.
    stone->onPress(true);
    XiLianStoneTipPanel* tip = XiLianStoneTipPanel::current();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    stone->onPress(false);
    EXPECT_TRUE(tip->fading());
    // The tip fades on its own count, which no script line waits for.
    EXPECT_TRUE(frameUntil([&] { return !tip->gameObject()->activeSelf(); }, 60));

    // The view and the tip under it go; a new view's press makes a new tip.
    engine::destroyNow(go);
    EXPECT_EQ(XiLianStoneTipPanel::current(), nullptr) << "the weak handle let the tip go";
    engine::GameObject* again = makeStoneView();
    ASSERT_NE(again, nullptr);
    frames(1);
    auto* view2 = again->getComponent<TpXiLian>();
    view2->InitInfos(kTeamPos);
    // After the first tip was destroyed, the shared handle is empty. This press has to make a new
    // tip and must not use the old one.
    view2->rows()[0]->mStone->onPress(true);
    ASSERT_NE(XiLianStoneTipPanel::current(), nullptr);
    EXPECT_TRUE(XiLianStoneTipPanel::current()->gameObject()->activeInHierarchy());
    // Removed by hand, because the view belongs to this test and not to a popup.
    engine::destroyNow(again);
}

TEST_F(KeepsakeStoneRoad, TheKeepsakeScreenFeedsByAutomaticAddingAndGuardsItsRequests) {
    const std::vector<int> keepsakes = keepsakePositions();
    ASSERT_EQ(keepsakes.size(), 2u);
    // Wears the first copy and opens the upgrade tab. The positions were read just before, so the
    // second entry is the copy that is free to feed.
    auto* screen = openKeepsakeScreen(2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bindMisses().empty());
    EXPECT_EQ(screen->tab(), TokenPopup::TabIndex::Upgrade);
    const std::string root = screen->gameObject()->path() + "/Offset";
    // The name follows the pattern "{0} Lv.{1}" of SetUp, so the level can be read from the text
    // before and after feeding.
    ASSERT_TRUE(run("expecttext " + root + "/Name \"Jade keepsake Lv.1\"\n"));

    // Nothing to feed yet: a toast and nothing sent.
    const size_t refusals = world->refusals().size();
    // The guard stays open and no refusal is added, which together show that the request was
    // stopped in the client.
    ASSERT_TRUE(run("tap " + root + "/Upgrade/BtnUpgrade\nwaitidle UIRoot\n"));
    EXPECT_FALSE(screen->guard().pending());
    EXPECT_EQ(world->refusals().size(), refusals);

    ASSERT_TRUE(run("tap " + root + "/Upgrade/BtnAuto\n"));
    // Automatic adding fills from the first slot with bag positions, and -1 marks a slot left
    // empty. The worn keepsake must not appear, or it would be fed to itself.
    EXPECT_EQ(screen->slots(), (std::vector<int>{keepsakes[1], -1, -1}));
    EXPECT_EQ(screen->previewLevels(), 1) << "the fed 100 fill level 1";
    world->hold();
    // With the answers held, the second tap is certain to meet the closed guard.
    ASSERT_TRUE(run("tap " + root + "/Upgrade/BtnUpgrade\ntap " + root + "/Upgrade/BtnUpgrade\n"));
    EXPECT_TRUE(screen->guard().pending());
    world->release();
    // The reply renames the keepsake at once; its bar then plays the level gained.
    ASSERT_TRUE(run("waitfortext " + root + "/Name \"Jade keepsake Lv.2\"\n"));
    EXPECT_FALSE(screen->guard().pending());
    EXPECT_EQ(screen->slots(), (std::vector<int>{-1, -1, -1})) << "the slots empty after the reply";
    EXPECT_EQ(server_().itemAt(keepsakes[1]), nullptr);
    // The bar plays the gained level with the effect; plus stays shut until it ends.
    TokenUpgradePanel* tab = screen->mUpgradePanel.get();
    ASSERT_NE(tab, nullptr);
    // The next checks look at the running animation, so they stand before the wait, which would
    // let it finish.
    EXPECT_EQ(tab->effectCount(), 1u);
    // The tab has its own lock beside the request guard. The guard opened with the reply, but this
    // one holds until the bar has ended.
    EXPECT_FALSE(tab->btnStatus());
    EXPECT_TRUE(screen->mUpgradePanel->mExpBar->running());
    EXPECT_EQ(tab->previewLevels(), 0);
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_TRUE(tab->btnStatus()) << "the bar ended and opened the tab";

    // The refine tab: no free copy, so no confirmation; the world refuses and the guard opens.
    ASSERT_TRUE(run("tap " + root + "/TabRefine\nwaitidle UIRoot\n"));
    ASSERT_NE(screen->mRefinePanel, nullptr);
    ASSERT_EQ(screen->mRefinePanel->materials().size(), 1u) << "the keepsake itself is the material";
    EXPECT_EQ(screen->mRefinePanel->materials()[0]->needed(), 1);
    // The free copy was fed above and the worn one is not counted, so the panel reads "0/1".
    EXPECT_EQ(screen->mRefinePanel->materials()[0]->owned(), 0);
    EXPECT_EQ(screen->mRefinePanel->materials()[0]->mLabelCount->text(), "0/1");
    EXPECT_FALSE(screen->refineAlert());
    ASSERT_TRUE(run("tap " + root + "/Refine/BtnRefine\nwaitidle UIRoot\n"));
    EXPECT_FALSE(screen->guard().pending());
    // Compared with the number taken at the start of the test. Only this refine has been refused
    // since, as the code in the next line confirms.
    ASSERT_GT(world->refusals().size(), refusals);
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_KEEPSAKE_REFINE_STUFF_NOT_ENOUGH);
}

TEST_F(KeepsakeStoneRoad, TheResonanceScreenOpensWithoutJewels) {
    // The components the popup's template names: the item cards and the shared resonance rows.
    registerItemsComponents();
    registerEquipmentScreens();
    registerResonateRows();
    // This table is not among those that SetUp installs, because this screen is the only one here
    // that asks for it.
    config::ProtoManager::Instance().setProto(std::make_shared<JewelResonateConfig>(), true);
    core::BundlePtr bundle = core::Bundle::create();
    // This popup's key begins with a small letter, unlike "TeamPos" on the keepsake and stone
    // screens. Bundle values are found by this exact text.
    bundle->setValue("teamPos", kTeamPos);
    // Started before the popup is shown, so that what was logged while it opened can be printed if
    // it does not come up.
    engine::LogCapture log;
    manager().ShowPopup(JewelResonatePopup::kPath, bundle);
    frames(2);
    auto* screen = dynamic_cast<JewelResonatePopup*>(manager().CheckPanelBase(JewelResonatePopup::kPath));
    ASSERT_NE(screen, nullptr) << log.text();
    EXPECT_TRUE(screen->bindMisses().empty());
    EXPECT_TRUE(screen->state().mListDatas.empty()) << "no jewels, nothing listed";
    EXPECT_TRUE(screen->valueRows().empty());
}

// The equipment tab's keepsake slot: its state and what a tap opens.
TEST_F(KeepsakeStoneRoad, TheKeepsakeSlotShowsItsStatesAndOpensItsScreens) {
    registerEquipmentScreens();
    installEquipmentItemServices();
    const std::vector<int> keepsakes = keepsakePositions();
    ASSERT_EQ(keepsakes.size(), 2u);
    // One row is a player level, a slot and whether it is worn, followed by what the slot must
    // show. A null in opens means that the tap must open nothing.
    struct Case {
        const char* name;
        int playerLevel;
        int slot;
        bool worn;
        TpTokenShow::State state;
        int cardId;
        const char* opens;
    };
    const Case cases[] = {
        {"below the keepsake level", 10, 1, false, TpTokenShow::State::Locked, -6, nullptr},
        {"empty with a free keepsake of the slot", 30, 1, false, TpTokenShow::State::EmptyFree, -6, "panels/EquipChangePopup"},
        {"empty with none for the slot", 30, 2, false, TpTokenShow::State::EmptyNone, -7, ItemCollectPopup::kPath},
        {"worn", 30, 1, true, TpTokenShow::State::Worn, 80001, TokenPopup::kPath},
    };
    // The worn case has to stay last. Wearing is not undone, so the empty cases for slot 1 would
    // no longer find their slot empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.worn && currentEquipTeam()->getTokenPackPosAtTeamPos(kTeamPos, 1) < 1) {
            ASSERT_TRUE(TokenRequests::TokenWear(kTeamPos, 1, keepsakes[0]));
            ASSERT_TRUE(run("waitidle UIRoot\n"));
        }
        // The levels lie on both sides of the open level of 18: 10 keeps the slot locked and 30
        // opens it.
        app::PlayerData::Instance().level = c.playerLevel;
        // The same template node serves both slots. The number given to onInitToken decides which
        // slot it shows, so no second node is needed for slot 2.
        engine::GameObject* go = makeTeamPart("Token1", "@Adapt/tpBottom/Views/Templates/TpEquip/Tokens/Token1/");
        ASSERT_NE(go, nullptr);
        auto* show = go->getComponent<TpTokenShow>();
        ASSERT_NE(show, nullptr);
        frames(1);
        show->onInitToken(kTeamPos, c.slot);
        EXPECT_EQ(show->unlockLevel(), 18) << "the keepsake open level";
        EXPECT_EQ(show->state(), c.state);
        // An empty slot's card carries a negative placeholder that differs by slot, -6 for the
        // first and -7 for the second. A worn slot carries the keepsake's own id.
        EXPECT_EQ(show->cardId(), c.cardId);
        // The three marks exclude each other, and a worn slot shows none of them.
        EXPECT_EQ(ui::shown(show->mGoLock), c.state == TpTokenShow::State::Locked);
        EXPECT_EQ(ui::shown(show->mGoHave), c.state == TpTokenShow::State::EmptyFree);
        EXPECT_EQ(ui::shown(show->mGoNone), c.state == TpTokenShow::State::EmptyNone);
        ASSERT_TRUE(run("tap " + go->path() + "\nwaitidle UIRoot\n"));
        // All three screens are checked after each tap, so one that opens in addition to the
        // expected one fails as well. The null test on opens comes first, because a std::string
        // must not be made from a null pointer.
        for (const char* path : {"panels/EquipChangePopup", ItemCollectPopup::kPath, TokenPopup::kPath})
            EXPECT_EQ(manager().CheckPanelBase(path) != nullptr, c.opens && std::string(c.opens) == path) << path;
        if (c.state == TpTokenShow::State::EmptyNone) {
            ui::PanelBase* collect = manager().CheckPanelBase(ItemCollectPopup::kPath);
            ASSERT_NE(collect, nullptr);
            // The collect popup learns what to look for through its bundle, so the value is read
            // there and not from its display.
            EXPECT_EQ(collect->bundle()->getValue<int>("item_id"), 402);
        }
        // Popups and slot are cleared after each row. A screen left open would be counted for the
        // next row, and a second slot would lie over the first.
        manager().CloseAllPopups();
        frames(2);
        engine::destroyNow(go);
    }
}

TEST_F(KeepsakeStoneRoad, TheKeepsakeScreenShowsItsWearerAndNavigatesBetweenSlots) {
    registerEquipmentScreens();
    auto* screen = openKeepsakeScreen(0);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bindMisses().empty());
    EXPECT_EQ(screen->tab(), TokenPopup::TabIndex::Info) << "no tab asked";
    // Hidden tabs stay active and are only scaled away.
    EXPECT_EQ(screen->mInfo->transform().localScale().x, 1.f);
    EXPECT_EQ(screen->mUpgrade->transform().localScale().x, 0.f);
    EXPECT_TRUE(screen->mUpgrade->activeSelf());

    // The team's lead wears it: the role's name, in the hero's colour.
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    // The hero in package position 1 is taken as the lead. Its configuration gives the colour
    // expected for the wearer's name below.
    auto lead = heroes->getHeroConfigData(app::PlayerData::Instance().getHeroPkgInfoAt(1)->base_info().hero_id());
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(screen->mWearer->text(), "Keeper");
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    ASSERT_NE(screen->mTokenTexture, nullptr);
    EXPECT_EQ(screen->mTokenTexture->image, items->getItemConfigData(80001)->ItemResBig) << "the big picture asked";
    EXPECT_EQ(screen->mWearer->color(), ui::GetCardColor::GetCardColorByIndex(lead->color));

    // One keepsake: no arrows; the second slot is empty and leads to the change screen.
    EXPECT_FALSE(screen->mBtnLeft->gameObject()->activeSelf());
    EXPECT_FALSE(screen->mBtnRight->gameObject()->activeSelf());
    ASSERT_EQ(screen->mNavs.size(), 2u);
    EXPECT_EQ(screen->mNavs[0]->status(), TokenNavigationItem::Status::None);
    EXPECT_EQ(screen->mNavs[0]->tokenId(), 80001);
    EXPECT_TRUE(ui::shown(screen->mNavs[0]->mSelect));
    EXPECT_EQ(screen->mNavs[1]->status(), TokenNavigationItem::Status::Empty);
    EXPECT_TRUE(ui::shown(screen->mNavs[1]->mAdd));
    ASSERT_TRUE(run("tap " + screen->mNavs[1]->gameObject()->path() + "\nwaitidle UIRoot\n"));
    ui::PanelBase* change = manager().CheckPanelBase("panels/EquipChangePopup");
    ASSERT_NE(change, nullptr);
    // The change screen must be told the slot that was pressed, 2, and not the one the keepsake
    // screen currently shows, 1.
    EXPECT_EQ(change->bundle()->getValue<int>("index"), 2);
    EXPECT_EQ(change->bundle()->getValue<int>("type"), 2);
    EXPECT_EQ(screen->tokenIndex(), 1) << "an empty slot is not selected";
    manager().ClosePopup("panels/EquipChangePopup");
    frames(2);

    // The scrolling frame sits under its anchor with the screen's title; its close leaves the
    // screen as the back key does.
    ASSERT_NE(screen->frame(), nullptr);
    // Addresses are compared, so the frame must sit directly under this anchor and not deeper.
    EXPECT_EQ(screen->frame()->gameObject()->transform().parent(), &screen->mFrameRoot->transform());
    ASSERT_TRUE(screen->frame()->m_textTitle);
    EXPECT_EQ(screen->frame()->m_textTitle->text(), core::LanguageUtil::Get("Token_Title"));
    // That title is the screen's only one, above the keepsake's name and its wearer.
    std::vector<const gui::UILabel*> titles;
    // Collects the labels that read the same as the frame's title. The check on the pointer then
    // makes sure that the one found is the frame's and not a copy in the popup itself.
    for (const gui::UILabel* label : screen->gameObject()->getComponentsInChildren<gui::UILabel>())
        if (label->text() == screen->frame()->m_textTitle->text()) titles.push_back(label);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], screen->frame()->m_textTitle.get());
    // World positions are used because the three labels have different parents, which makes their
    // local positions incomparable. A larger y is higher on the screen.
    const auto worldY = [](const engine::Component* c) { return c->transform().position().y; };
    EXPECT_GT(worldY(titles[0]), worldY(screen->mName.get()));
    EXPECT_GT(worldY(screen->mName.get()), worldY(screen->mWearer.get()));
    // The popup's own close button lies over the frame's; both close it.
    ASSERT_TRUE(screen->frame()->m_btnClose);
    ASSERT_TRUE(screen->mBtnClose);
    ASSERT_TRUE(run("tap " + screen->mBtnClose->gameObject()->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(TokenPopup::kPath), nullptr);
}

TEST_F(KeepsakeStoneRoad, TheChoiceScreenFillsTheSlotsAndStopsAtNine) {
    // Taken before the first copy is worn, so the second entry is the one the choice screen should
    // offer.
    const std::vector<int> keepsakes = keepsakePositions();
    auto* screen = openKeepsakeScreen(2);
    ASSERT_NE(screen, nullptr);
    const std::string slots = screen->gameObject()->path() + "/Offset/Upgrade/Slots";

    // The second slot's plus: the free keepsake is listed; choosing it fills the pressed slot.
    ASSERT_TRUE(run("tap " + slots + "/Slot2\nwaitidle UIRoot\n"));
    auto* choice = dynamic_cast<TokenSelectPopup*>(manager().CheckPanelBase(TokenSelectPopup::kPath));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->bindMisses().empty());
    ASSERT_EQ(choice->rows().size(), 1u) << "the worn keepsake is not offered";
    EXPECT_FALSE(choice->scrolls());
    ASSERT_TRUE(run("tap " + choice->rows()[0]->gameObject()->path() + "\n"));
    // The choice is kept as bag positions and not as item ids, since copies of one keepsake share
    // the id.
    EXPECT_EQ(choice->selected(), (std::vector<int>{keepsakes[1]}));
    EXPECT_EQ(choice->expPreview(), 100);
    ASSERT_TRUE(run("tap " + choice->gameObject()->path() + "/BtnOk\nwaitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(TokenSelectPopup::kPath), nullptr);
    // Only the pressed place is filled: Slot2 is index 1 and the other two stay at -1. Automatic
    // adding would have used index 0.
    EXPECT_EQ(screen->slots(), (std::vector<int>{-1, keepsakes[1], -1}));
    EXPECT_EQ(screen->previewLevels(), 1);
    // The cost is the definition's, in silver, read with its icon as the world charges it (the
    // currency's icon as the home installs it: its item's small icon).
    features::items::itemsServices().currencyIcon = [](int id) { return features::items::itemSmallIcon(id); };
    // The cost is calculated again because the icon function was replaced after the tab had
    // already written its text.
    screen->mUpgradePanel->CalcUpgradeExp();
    // The map goes from currency item to amount. One copy fed at 100 each gives a single entry of
    // 100.
    EXPECT_EQ(screen->mUpgradePanel->cost(), (std::map<int, std::int64_t>{{10001, 100}}));
    auto* cost = engine::GameObject::find(screen->gameObject()->path() + "/Offset/Upgrade/Cost");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(cost->getComponent<ui::UIRichLabel>(), nullptr);
    EXPECT_EQ(ui::readingOf(*cost->getComponent<ui::UIRichLabel>()), "[icon items/silver_small]100");

    // Nine chosen already: a tenth is ignored; taking one off always works; close hands back
    // nothing.
    int calls = 0;
    // Opens the choice screen with a prepared selection and a callback that only counts. The
    // callback holds a reference to calls, so both popups opened here must be closed before the
    // test ends.
    auto open = [&](std::vector<int> chosen) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("SelectedPos", std::move(chosen));
        b->setValue("Index", 0);
        b->setValue("Callback", TokenSelectPopup::OnSelectedCallback([&](const std::vector<int>&, int) { ++calls; }));
        manager().ShowPopup(TokenSelectPopup::kPath, b);
        frames(2);
        return dynamic_cast<TokenSelectPopup*>(manager().CheckPanelBase(TokenSelectPopup::kPath));
    };
    // None of these nine positions belongs to the free keepsake, so its row starts unselected
    // while the choice is already full. The tap would make it ten.
    choice = open({901, 902, 903, 904, 905, 906, 907, 908, 909});
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(run("tap " + choice->rows()[0]->gameObject()->path() + "\n"));
    EXPECT_EQ(choice->selected().size(), 9u);
    EXPECT_FALSE(choice->rows()[0]->selected());
    manager().ClosePopup(TokenSelectPopup::kPath);
    frames(2);
    // Now the free keepsake is one of the nine, so its row starts selected and the tap takes it
    // off, leaving eight. The limit must not block that direction.
    choice = open({keepsakes[1], 902, 903, 904, 905, 906, 907, 908, 909});
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->rows()[0]->selected());
    ASSERT_TRUE(run("tap " + choice->rows()[0]->gameObject()->path() + "\n"));
    EXPECT_EQ(choice->selected().size(), 8u);
    ASSERT_TRUE(run("tap " + choice->gameObject()->path() + "/BtnClose\nwaitidle UIRoot\n"));
    // Covers both ways of leaving: the first popup was closed through the manager and the second
    // by its own button.
    EXPECT_EQ(calls, 0);
}

// The upgrade tab's own guard after a reply: shut while the bar plays the gained levels, open
// again when it ends, also when it has nothing to play.
TEST_F(KeepsakeStoneRoad, TheUpgradeTabOpensAgainWhenItsBarEnds) {
    // The tab is built on a bare object with only its bar attached. That keeps the whole screen,
    // its requests and its effects out of the check.
    engine::GameObject* go = engine::GameObject::create("Tab", engine::GameObject::find("UIRoot/PopupCanvas"));
    auto* bar = go->addComponent<ui::ExperienceBar>();
    auto* tab = go->addComponent<TokenUpgradePanel>();
    tab->mExpBar = bar;
    frames(1);
    auto tokens = config::ProtoManager::Instance().getProto<TokenConfig>();
    auto level1 = tokens->getTokenConfig(80001, 1);
    // The tab gets a raw pointer from this shared pointer, so level1 has to stay in scope for as
    // long as the tab is used.
    ASSERT_NE(level1, nullptr);
    tab->SetData(80001, 0, 1, 2, 0, level1.get(), 20, 0, nullptr, true);
    // The opening is reached by running frames and not read straight after SetData.
    frames(2);
    EXPECT_TRUE(tab->btnStatus()) << "a bar with nothing to play opens the tab at once";
    engine::destroyNow(go);
}

TEST_F(KeepsakeStoneRoad, TheResonanceGlowFollowsTheEffectLevel) {
    config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    app::ProgramConfig settings;
    // This is the level from which the glow shows. The loop below tries one below it, the level
    // itself and -1.
    settings.JewelResonateEffectLevel = 3;
    app::setProgramConfig(settings);
    std::vector<engine::GameObject*> icons;
    for (int k = 0; k < 4; ++k) icons.push_back(engine::GameObject::create("Slot" + std::to_string(k)));
    JewelResonanceGlow glow;
    // Hiding comes first on purpose: a glow that was never checked has no copies, and hiding must
    // not create them.
    glow.hide();
    EXPECT_EQ(glow.effectCount(), 0u) << "hiding makes none";
    // Level 2 is below 3, yet the four copies are already made and merely hidden. Level 3 shows
    // them and -1 hides them again, with the count still at 4.
    for (auto [level, shown] : {std::pair{2, false}, {3, true}, {-1, false}}) {
        SCOPED_TRACE(level);
        glow.onCheckResonateEffect(level, icons);
        EXPECT_EQ(glow.effectLevel(), 3);
        EXPECT_EQ(glow.effectCount(), 4u) << "one copy per slot, made once";
        EXPECT_EQ(glow.shown(), shown);
    }
    // One child per icon after three calls confirms from the scene's side that the copies were
    // reused and not added again.
    for (engine::GameObject* icon : icons) EXPECT_EQ(icon->transform().childCount(), 1);

    // Without the effect: logged, no glow.
    config::ProtoManager::Instance().setProto(std::shared_ptr<ui::UIEffectConfig>(), true);
    engine::LogCapture log;
    JewelResonanceGlow none;
    // Level 5 is above the threshold, so the missing effect is the only thing that can keep the
    // glow away.
    none.onCheckResonateEffect(5, icons);
    EXPECT_EQ(none.effectCount(), 0u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "can not find effect 9000010 ")) << log.text();
    for (engine::GameObject* icon : icons) engine::destroyNow(icon);
}

TEST_F(KeepsakeStoneRoad, TheJewelViewMakesItsSlotRowsAndHidesTransformUnderReview) {
    registerTeamComponents();
    // Both values of the flag run in one test. It is set before the part is made, so the view
    // meets it from the start.
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded);
        app::GameStatus::IsAppStoreShielding = shielded;
        engine::GameObject* go = makeTeamPart("TpJewel", "@Adapt/tpBottom/Views/Templates/TpJewel/");
        ASSERT_NE(go, nullptr);
        auto* view = go->getComponent<TpJewel>();
        ASSERT_NE(view, nullptr);
        // Read before the first frame, because the view moves this button when it starts and the
        // old place would be lost.
        const engine::Vec3 before = view->mBtnResonate->transform().localPosition();
        frames(1);
        EXPECT_EQ(view->mBtnTransform->activeSelf(), !shielded);
        // Under the flag the button must have moved to the origin. Without it the button stays
        // where the template put it, which is the origin only if it was there already. The
        // right-hand side covers both cases.
        EXPECT_EQ(view->mBtnResonate->transform().localPosition() == engine::Vec3::zero(), shielded || before == engine::Vec3::zero());
        view->InitInfos(kTeamPos);
        EXPECT_EQ(view->glow().effectCount(), 0u) << "no jewels: no glow made";
        ASSERT_EQ(view->rows().size(), 4u) << "a row per slot, made once";
        // The second call must find the rows of the first. Making them again would give eight.
        view->InitInfos(kTeamPos);
        ASSERT_EQ(view->rows().size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(view->rows()[k]->index(), static_cast<int>(k) + 1);
            // The rows go downward from the template's place in steps of 105, so their y values
            // are 0, -105, -210 and -315.
            EXPECT_EQ(view->rows()[k]->transform().localPosition().y, -105.f * static_cast<float>(k));
        }
        EXPECT_FALSE(view->mEquipProto->gameObject()->activeSelf()) << "the template stays hidden";
        engine::destroyNow(go);
    }
    // The flag is static and outlives this test, so it is set back for those that follow.
    app::GameStatus::IsAppStoreShielding = false;
}

// Receives what reaches its object.
class PressRecorder : public engine::Behaviour {
public:
    void onPress(bool pressed) override { presses.push_back(pressed); }
    void onDrag(engine::Vec2 delta) override { drags.push_back(delta); }
    // Kept as a list and not as a count, so that the order of press and release can be checked
    // too.
    std::vector<bool> presses;
    std::vector<engine::Vec2> drags;
};

TEST_F(KeepsakeStoneRoad, TheAddMarkPassesPressesAndDragsFourParentsUp) {
    engine::GameObject* list = engine::GameObject::create("List");
    auto* recorder = list->addComponent<PressRecorder>();
    engine::GameObject* at = list;
    // Each object becomes the parent of the next, which gives List/Root/Row/Slot/Add. The mark
    // looks for a fixed number of parents, so one level more or less would make it reach another
    // object.
    for (const char* name : {"Root", "Row", "Slot", "Add"}) at = engine::GameObject::create(name, at);
    auto* add = at->addComponent<TokenAddItem>();
    ASSERT_EQ(add->target(), list);
    // The messages go to the deepest object. The recorder sits on List, so it sees them only if
    // the mark hands them up.
    engine::deliver(*at, engine::Message::press(true));
    engine::deliver(*at, engine::Message::drag({3, -4}));
    engine::deliver(*at, engine::Message::press(false));
    EXPECT_EQ(recorder->presses, (std::vector<bool>{true, false}));
    ASSERT_EQ(recorder->drags.size(), 1u);
    // The y value arrives with its sign, so the drag is passed on unchanged and not turned round.
    EXPECT_EQ(recorder->drags[0].y, -4.f);
    // Destroying the list takes the whole chain below it along.
    engine::destroyNow(list);
}

TEST_F(KeepsakeStoneRoad, ARefineWithTheFreeCopyRaisesTheDegreeAndPlaysTheEffect) {
    // Tab 3 opens on Refine. Unlike in the feeding test, the second copy is still in the bag here,
    // so the refine can succeed.
    auto* screen = openKeepsakeScreen(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tab(), TokenPopup::TabIndex::Refine);
    TokenRefinePanel* tab = screen->mRefinePanel.get();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->materials().size(), 1u);
    // The bag holds two copies, but the worn one is not counted as material.
    EXPECT_EQ(tab->materials()[0]->owned(), 1) << "the free copy";
    EXPECT_FALSE(screen->refineAlert()) << "the copy is fresh";
    EXPECT_EQ(tab->effectCount(), 0u);
    // No wait follows the tap in the same script, because waiting for idle would also wait out the
    // effect that the next line has to see.
    ASSERT_TRUE(run("tap " + screen->gameObject()->path() + "/Offset/Refine/BtnRefine\n"));
    EXPECT_TRUE(frameUntil([&] { return tab->effectCount() == 1u; })) << "the refine effect plays after the reply";
    EXPECT_EQ(countPosted(core::MsgID::TOKEN_POPUP_REFINE), 1);
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(screen->guard().pending());
    EXPECT_EQ(tab->effectCount(), 0u) << "waitidle waits until the effect's life is over";
    // Refining changes the degree but not the item, so the slot's card keeps its id.
    EXPECT_EQ(screen->mNavs[0]->tokenId(), 80001);
    // Read on the info panel although the refine tab is open, which shows that the reply refreshed
    // the other tabs as well.
    EXPECT_TRUE(screen->mInfoPanel->mStars[0]->gameObject()->activeSelf()) << "degree 1 shows a star";
}

}  // namespace

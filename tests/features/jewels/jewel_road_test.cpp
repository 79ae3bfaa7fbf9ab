// The jewel road against the test server's jewel world: on the shipped compose screen a stack of
// five jewels is picked and composed by taps (a double tap sends one request; the world takes
// three jewels and silver and gives one of the next level, its bag notice before the reply);
// the selection is then cleared since no stack holds three. The gained jewel is inlaid into a
// team slot and removed again, the package and the equipment team following the world's
// notices; refusals of the world open the guard again and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "features/equipment/equip_team.h"
#include "features/items/item_config.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_inlay_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_transform_config.h"
#include "features/jewels/jewel_transform_popup.h"
#include "features/jewels/tp_jewel.h"
#include "ui/framework/dialogs/toast.h"
#include "gui/label.h"
#include "engine/physics.h"
#include "config/module_unlock_config.h"
#include "config/properity_config.h"
#include "net/pending_request.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "script/ftimer.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/jewel_world.h"
#include "testing/server/world/world_modules.h"

#include "../heroes/road_fixture.h"
#include "jewel_team.h"

namespace {

using namespace features::equipment;
using namespace features::items;
using namespace features::jewels;

using jeweltest::kTeamPos;

// Runs the client and a test server with one account side by side, so a test can follow a request
// through to both ends. server_() and the jewel world show what the server holds, while PackData,
// PlayerData and the current equipment team show what the client made of the notices. Most checks
// come in such pairs, after a wait for the UI to go idle.
class JewelRoad : public herowidgetstest::RoadTest {
protected:
    // Installs the handlers first, then the config tables, then the world with its account, and
    // connects last. The client's state is filled in directly from the account, so no login has to
    // be played before a test starts.
    void SetUp() override {
        registerJewelScreens();
        installJewels();
        installItemHandlers();
        installEquipTeam();
        app::installSessionHandlers();
        core::LanguageUtil::Init("Jewel_Compose_Tip = Choose a jewel\nJewel_Compose_Count = Takes {0}\n");
        // Both managers outlive a test, so tables registered earlier are dropped before the
        // shipped package is loaded and the tables below are set.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        ASSERT_NO_FATAL_FAILURE(copyShippedPackage());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager::Instance().setProto(std::make_shared<GemConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<ItemConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
        // What the equipment team answers of the slots (the home's dots are not in this road).
        jewelTeamHooks().jewelPackPosAtTeamPos = [](int teamPos, int slot) {
            // The team is looked up at each call and not captured, because SetUp installs it only
            // further down and may find none before that. Without a team the answer is -1, the
            // same as for an empty slot.
            return currentEquipTeam() ? currentEquipTeam()->getJewelPackPosAtTeamPos(teamPos, slot) : -1;
        };
        jewelTeamHooks().onSetJewel = [](int teamPos, const module_hero::PBHeroPropsPos& e) {
            if (currentEquipTeam()) currentEquipTeam()->onSetJewel(teamPos, e);
        };
        // Reads the member at each call, so a test can change the answer while the hook stays
        // installed.
        jewelTeamHooks().canInlayAtTeamPos = [this](int) { return fillable; };

        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("jeweller", "Jeweller", 5160);
        // The jewels have to be in the account before it is handed to the world and before its
        // role base is built below, as both sides must start from the same bag.
        testserver::addJewelSample(account);
        world->addAccount(account);
        // Applies to the next connection that is made, so it has to come before connectTo at the
        // end of SetUp.
        world->bindNextConnection("jeweller");
        // The call reports problems as text, and an empty string means that the world was
        // installed.
        ASSERT_EQ(testserver::installWorlds(*world, "jewels"), "");
        // The client holds what the role base of that account gave it.
        app::PlayerData& p = app::PlayerData::Instance();
        // Level, silver, bag and equipment team are all taken from this one account. If the client
        // started from other numbers, the bag positions it sends would not match the world's.
        module_core::PBMsgRoleBaseInfoRes base = account.roleBase(0);
        p.level = account.level;
        p.silver = account.value(module_props::NUMERICAL_SILVER);
        p.jewelPackage.clear();
        setCurrentEquipTeam(std::make_unique<EquipTeam>(base.all_hero_info().hero_team_list()));
        PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());
        // Connecting is the last step, when the account, its binding and the jewel world are all
        // in place to answer.
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }

    // Returns a copy of the account as it stands now. Call it again after each request; a copy
    // kept from before does not follow the world.
    testserver::PlayerState server_() { return *world->account("jeweller"); }
    // Gives the client's bag position of an item, which is what the requests send, or -1 when the
    // bag holds none.
    static int bagPosOf(int itemId) {
        GridPtr grid = PackData::Instance().GetPropById(itemId);
        return grid ? grid->pos() : -1;
    }

    // Opens the inlay screen for one slot of the test team. With withSlotJewel the first record of
    // the jewel package is passed as the slot's jewel, which is right only while at most one jewel
    // is inlaid. The result is null if the screen did not open.
    JewelInlayPopup* openInlay(int slot, bool withSlotJewel) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", kTeamPos);
        bundle->setValue("index", slot);
        const auto& package = app::PlayerData::Instance().jewelPackage;
        if (withSlotJewel && !package.empty()) bundle->setValue("jewel_data", package.begin()->second);
        manager().ShowPopup(JewelInlayPopup::kPath, bundle);
        // The popup is given two frames to come up before it is looked for.
        frames(2);
        return dynamic_cast<JewelInlayPopup*>(manager().CheckPanelBase(JewelInlayPopup::kPath));
    }

    // Declared before the world, so it is destroyed after the fixture has let go of the world that
    // was created on it.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    // What canInlayAtTeamPos answers, for any team position. It starts as true, and the slot icon
    // test switches it for each case.
    bool fillable = true;
};

// Follows one jewel the whole way: three of level 1 become one of level 2, that one goes into a
// slot, and it comes back to the bag. The server and the client are compared after each step.
TEST_F(JewelRoad, ComposeByTapsThenInlayAndRemove) {
    manager().ShowPopup(JewelComposePopup::kPath);
    frames(2);
    auto* screen = dynamic_cast<JewelComposePopup*>(manager().CheckPanelBase(JewelComposePopup::kPath));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->packItems().size(), 1u) << "one stack of five";
    // The paths are kept as text because the taps address objects by path, and the list of cells
    // changes once the compose is answered.
    const std::string root = screen->gameObject()->path();
    const std::string cell = screen->packItems()[0]->gameObject()->path();
    // Taken before the compose so that the cost can be checked as a difference, whatever the
    // sample account owns.
    const std::int64_t silver = server_().value(module_props::NUMERICAL_SILVER);

    // Nothing picked: the button only shows its tip.
    ASSERT_TRUE(run("tap " + root + "/Offset/BtnCompose\nwaitidle UIRoot\n"));
    EXPECT_EQ(server_().itemCount(70001), 5);
    // Both taps on the button run before the script waits for the UI to go idle, so the second one
    // meets a request that is still open. A second compose would not fit the checks below, which
    // allow for one: 5 - 3 = 2 jewels left and 100 silver paid.
    ASSERT_TRUE(run("tap " + cell + "\n"
                    "expecttext " + root + "/Offset/Cost/Value 100\n"
                    "expecttext " + root + "/Offset/Places/Place0/name \"Violet jewel +2\"\n"
                    "tap " + root + "/Offset/BtnCompose\n"
                    "tap " + root + "/Offset/BtnCompose\n"
                    "waitidle UIRoot\n"));
    EXPECT_EQ(server_().itemCount(70001), 2) << "the double tap composed once";
    EXPECT_EQ(server_().itemCount(70002), 1);
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), silver - 100);
    EXPECT_FALSE(screen->guard().pending()) << "the reply opened the button again";
    // The two left of the old jewel and the new one are two stacks. The list already shows both,
    // as the bag was updated before the reply was handled.
    EXPECT_EQ(screen->packItems().size(), 2u) << "the bag notice came before the reply";
    EXPECT_EQ(screen->selected(), nullptr) << "no stack of three is left";
    ASSERT_TRUE(run("expecttext " + root + "/Offset/Cost/Value 0\nwaitidle UIRoot\n"));
    EXPECT_NE(manager().CheckPanelBase("panels/GainPropPopup"), nullptr) << "the gained jewel after a second";
    manager().CloseAllPopups();
    frames(2);

    // Inlay the gained jewel into slot 1 of team position 0, then remove it.
    const int bagPos = bagPosOf(70002);
    // A missing jewel would give -1 here, and the inlay below would then be sent with a position
    // that does not exist.
    ASSERT_GT(bagPos, 0);
    // The arguments are the slot, the team position and the bag position. The return value only
    // says that the request went out; whether the world accepted it shows in the refusals after
    // the wait.
    ASSERT_TRUE(JewelRequests::InlayJewel(1, kTeamPos, bagPos));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), 0u);
    auto* jewels = dynamic_cast<testserver::JewelWorld*>(world->module("jewels"));
    ASSERT_NE(jewels, nullptr);
    EXPECT_EQ(jewels->inlaid("jeweller", kTeamPos, 1), 70002);
    const auto& package = app::PlayerData::Instance().jewelPackage;
    // Inlaying moves the jewel out of the bag into the separate jewel package, where it has a
    // position of its own. The team slot refers to that package position, which is why it is
    // compared with the key of the record and not with bagPos.
    ASSERT_EQ(package.size(), 1u);
    EXPECT_EQ(package.begin()->second.props().props_info().props_param1(), 2) << "the level";
    EXPECT_EQ(currentEquipTeam()->getJewelPackPosAtTeamPos(kTeamPos, 1), package.begin()->first);
    EXPECT_EQ(PackData::Instance().GetPropNumById(70002, true), 0);

    ASSERT_TRUE(JewelRequests::RemoveJewel(1, kTeamPos));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_TRUE(package.empty());
    // An empty slot reads as -1 on the client, whereas the world reports the jewel id 0 for it
    // just below.
    EXPECT_EQ(currentEquipTeam()->getJewelPackPosAtTeamPos(kTeamPos, 1), -1);
    EXPECT_EQ(PackData::Instance().GetPropNumById(70002, true), 1);
    EXPECT_EQ(jewels->inlaid("jeweller", kTeamPos, 1), 0);
}

// Sends one request after another that the world must turn down. Each has to leave with the guard
// taken, come back as exactly one refusal with its own code, and free the guard for the next.
TEST_F(JewelRoad, TheWorldRefusesWhatAServerWouldAndTheGuardOpens) {
    // One guard serves all the cases. It names only the compose reply, yet the inlay, removal and
    // convert requests use it too, so the refusal itself has to free it. If a case left it
    // pending, the next case could not send.
    net::PendingRequest guard({core::MsgID::JEWEL_COMPOSE_RES}, 10, "road");
    struct Case {
        const char* what;
        std::function<bool()> send;
        int code;
    };
    // Looked up once for all the cases, which works because a refusal moves nothing in the bag.
    const int stack = bagPosOf(70001);
    // A convert takes the bag position, the target jewel and the count. The stack holds five, so
    // asking for six breaks the upper limit, and naming the stack's own jewel as the target is
    // refused as a wrong kind.
    const Case cases[] = {
        {"compose of nothing", [&] { return JewelRequests::ComposeJewelReq(99, &guard); }, err_code::ERR_JEWEL_NOT_IN_PACK},
        {"slot 5", [&] { return JewelRequests::InlayJewel(5, kTeamPos, stack, &guard); }, err_code::ERR_JEWEL_INDEX_INVALID},
        {"an empty slot's removal", [&] { return JewelRequests::RemoveJewel(2, kTeamPos, &guard); },
         err_code::ERR_JEWEL_CAN_NOT_FOUND},
        {"six converted of five", [&] { return JewelRequests::JewelTransformReq(stack, 70002, 6, &guard); },
         err_code::ERR_JEWEL_CONVERT_NUM_UPPER},
        {"a kind not listed", [&] { return JewelRequests::JewelTransformReq(stack, 70001, 1, &guard); },
         err_code::ERR_JEWEL_TYPE},
    };
    for (const Case& c : cases) {
        const size_t before = world->refusals().size();
        ASSERT_TRUE(c.send()) << c.what;
        // The guard is still taken, so this call must return false and send nothing. The check for
        // exactly one more refusal below confirms it.
        EXPECT_FALSE(c.send()) << c.what << ": a second request waits for the first";
        ASSERT_TRUE(run("waitidle UIRoot\n"));
        EXPECT_FALSE(guard.pending()) << c.what << ": the refusal frees the guard";
        // An assert and not an expectation, since back() on the next line needs an entry to read.
        ASSERT_EQ(world->refusals().size(), before + 1) << c.what;
        EXPECT_EQ(world->refusals().back().code, c.code) << c.what;
    }
    EXPECT_EQ(server_().itemCount(70001), 5) << "refusals change nothing";
}

// Looks first at how the list is built, with bags that exist only on the client, and then taps
// real rows against the world's own bag. Opened for a filled slot, the list has that slot's jewel
// in front.
TEST_F(JewelRoad, TheInlayScreenSendsEachRowsRequestAndScrollsPastFourJewels) {
    // The client's bag with four and then five stacks of jewels: the list scrolls past four.
    auto bagOf = [](int stacks) {
        // Fills the client's bag with single jewels from position 50 on, taking turns between two
        // ids. The world knows nothing of these stacks, so none of their rows is tapped.
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        for (int i = 0; i < stacks; ++i) {
            module_props::PBPropsGrid2* grid = grids.Add();
            grid->set_pos(50 + i);
            grid->mutable_props()->mutable_props_info()->set_props_info_id(i % 2 == 0 ? 70001 : 70002);
            grid->mutable_props()->mutable_props_info()->set_props_num(1);
        }
        PackData::Instance().InitPackData(&grids);
    };
    // Four and five lie on either side of the limit: the list is still at four rows and scrolls
    // from five.
    for (auto [stacks, scrolls] : {std::pair{4, false}, {5, true}}) {
        bagOf(stacks);
        JewelInlayPopup* popup = openInlay(1, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->rows().size(), static_cast<size_t>(stacks));
        EXPECT_EQ(popup->scrolls(), scrolls) << stacks << " stacks";
        // The collider on the parent of the item root follows the scrolling: it is enabled only
        // when there is something to scroll.
        auto* box = popup->mItemRoot->parent()->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->enabled(), scrolls) << stacks << " stacks";
        EXPECT_FALSE(popup->rows()[0]->isRemove()) << "an empty slot has no remove row";
        // The screen has to be gone before the next round, or the look-up in openInlay could find
        // the one built for the smaller bag.
        manager().ClosePopup(popup->gameObject());
        frames(2);
    }
    // Back to the world's bag.
    module_core::PBMsgRoleBaseInfoRes base = server_().roleBase(0);
    // Without this the row tapped next would send one of the made-up positions, which the world
    // does not hold.
    PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());

    // A bag jewel's row: the inlay of that record into slot 1; the screen closes.
    JewelInlayPopup* popup = openInlay(1, false);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rows().size(), 1u);
    ASSERT_TRUE(run("tap " + popup->rows()[0]->mBtnInlay->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(JewelInlayPopup::kPath), nullptr) << "closed after the press";
    auto* jewels = dynamic_cast<testserver::JewelWorld*>(world->module("jewels"));
    ASSERT_NE(jewels, nullptr);
    EXPECT_EQ(jewels->inlaid("jeweller", kTeamPos, 1), 70001);
    ASSERT_EQ(app::PlayerData::Instance().jewelPackage.size(), 1u);
    // One jewel of the stack of five went into the slot, so four are left in the bag.
    EXPECT_EQ(PackData::Instance().GetPropNumById(70001, true), 4);

    // The filled slot: its own jewel first, with the remove button, which sends only the slot.
    popup = openInlay(1, true);
    ASSERT_NE(popup, nullptr);
    // The slot's own jewel and the remaining stack of four make two rows, and only the first is a
    // remove row.
    ASSERT_EQ(popup->rows().size(), 2u);
    EXPECT_TRUE(popup->rows()[0]->isRemove());
    EXPECT_FALSE(popup->rows()[1]->isRemove());
    ASSERT_TRUE(run("tap " + popup->rows()[0]->mBtnInlay->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(jewels->inlaid("jeweller", kTeamPos, 1), 0);
    EXPECT_TRUE(app::PlayerData::Instance().jewelPackage.empty());
    // The removed jewel counts in the bag again: 4 + 1 = 5, as at the start.
    EXPECT_EQ(PackData::Instance().GetPropNumById(70001, true), 5);
}

// The icon's state and what a click opens are separate questions. The last two cases share the
// state EmptyNone, yet one opens the inlay screen because the bag has jewels and the other leads
// to the collect popup because it has none.
TEST_F(JewelRoad, SlotIconStatesAndWhatAClickOpens) {
    app::PlayerData& p = app::PlayerData::Instance();
    struct Case {
        const char* what;
        int level;
        int slot;
        // When false the client's bag is emptied for the case. Nothing in the loop fills it again,
        // so such a case has to stand after those that need bag jewels.
        bool bagJewels;
        bool fillable;
        JewelSlotState state;
        const char* opens;  // the popup a click opens, or null for none
    };
    // Slot 1 opens at 10, slot 3 at 20 (the shipped unlock rows).
    const Case cases[] = {
        {"below slot 3's level", 12, 3, true, true, JewelSlotState::Locked, nullptr},
        {"empty with bag jewels", 12, 1, true, true, JewelSlotState::EmptyFillable, JewelInlayPopup::kPath},
        {"empty, no kind to add", 12, 1, true, false, JewelSlotState::EmptyNone, JewelInlayPopup::kPath},
        {"empty without bag jewels", 12, 1, false, false, JewelSlotState::EmptyNone, "panels/ItemCollectPopup"},
    };
    for (const Case& c : cases) {
        p.level = c.level;
        fillable = c.fillable;
        if (!c.bagJewels) PackData::Instance().InitPackData(nullptr);
        // A slot icon reads its unlock level once: one icon a slot, as on the page.
        auto* show = engine::GameObject::create(std::string("Slot ") + c.what)->addComponent<TpJewelShow>();
        // Level, hook answer and bag are all set by now, as the state checked on the next line is
        // worked out from them.
        show->onInitEquip(kTeamPos, c.slot);
        EXPECT_EQ(show->state(), c.state) << c.what;
        // Closes what the case before opened, so that a popup found after the click belongs to
        // this click.
        manager().CloseAllPopups();
        frames(2);
        show->onClick();
        frames(2);
        // Both popups are checked in every case, so opening the wrong one fails as well. A null
        // opens expects neither, and it is tested before the string is built from it.
        for (const char* path : {JewelInlayPopup::kPath, "panels/ItemCollectPopup"})
            EXPECT_EQ(manager().CheckPanelBase(path) != nullptr, c.opens && std::string(c.opens) == path)
                << c.what << ": " << path;
    }
}

// The comparison is exact and minds the case, so "Close" leaves the screen open. The second
// argument says whether the entry exists; without one the screen is open too.
TEST(JewelTransformSwitch, OnlyTheExactCloseTextShutsTheScreen) {
    EXPECT_FALSE(TpJewel::transformOpens("close", true));
    EXPECT_TRUE(TpJewel::transformOpens("Close", true));
    EXPECT_TRUE(TpJewel::transformOpens("", false)) << "no entry";
    EXPECT_TRUE(TpJewel::transformOpens("open", true));
}

// Goes through the transform screen by taps: a source, a refused attempt without a target, the
// choice of a target, the largest count, and a double tap while the server holds its answer.
TEST_F(JewelRoad, TransformByTapsWithTheCountBoundedAndOneRequestPerReply) {
    // SetUp does not register this table, since only the transform screens tested here need it,
    // and it has to be there before the screen opens.
    config::ProtoManager::Instance().setProto(std::make_shared<JewelTransformConfig>(), true);
    core::LanguageUtil::Init("Jewel_Transform_Select_Tip = Choose a target\nJewel_Chooose = Choose\n");
    manager().ShowPopup(JewelTransformPopup::kPath);
    frames(2);
    auto* screen = dynamic_cast<JewelTransformPopup*>(manager().CheckPanelBase(JewelTransformPopup::kPath));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->bindMisses().empty());
    ASSERT_EQ(screen->packItems().size(), 1u) << "the stack of five converts";
    const std::string root = screen->gameObject()->path() + "/Offset";
    // Picking a source starts the count at 1, so the cost shown is the price of a single convert,
    // 500.
    ASSERT_TRUE(run("tap " + screen->packItems()[0]->gameObject()->path() + "\n"
                    "expecttext " + root + "/Count 1\n"
                    "expecttext " + root + "/Cost 500\n"));
    ASSERT_NE(screen->source(), nullptr);

    // Without a target the transform only toasts.
    const auto toasts = ui::ToastManager::Instance().toasts().size();
    // The press must end on the client: a toast is added, and the world still counts five jewels.
    ASSERT_TRUE(run("tap " + root + "/BtnTransform\nwaitidle UIRoot\n"));
    EXPECT_GT(ui::ToastManager::Instance().toasts().size(), toasts);
    EXPECT_EQ(server_().itemCount(70001), 5);

    // The choice lists the one target; its button sets it and closes the choice.
    ASSERT_TRUE(run("tap " + root + "/BtnTarget\nwaitidle UIRoot\n"));
    auto* choice = dynamic_cast<JewelTransformSelectPopup*>(manager().CheckPanelBase(JewelTransformSelectPopup::kPath));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->rows().size(), 1u);
    EXPECT_FALSE(choice->scrolls());
    ASSERT_TRUE(run("tap " + choice->rows()[0]->mBtn->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(screen->targetId(), 70002);
    EXPECT_EQ(manager().CheckPanelBase(JewelTransformSelectPopup::kPath), nullptr);

    // The largest count is what is held (the silver pays for 250); plus stays there.
    ASSERT_TRUE(run("tap " + root + "/BtnMax\ntap " + root + "/BtnPlus\nexpecttext " + root + "/Count 5\n"));
    const std::int64_t silver = server_().value(module_props::NUMERICAL_SILVER);
    // Keeps the server's answer back, so that the second tap below is certain to come while the
    // first request is open and does not depend on timing.
    world->hold();
    // The transform awaits its answer, which the server holds: nothing waits for an idle client.
    ASSERT_TRUE(run("tap " + root + "/BtnTransform\ntap " + root + "/BtnTransform\n"));
    // Proves that the request is still unanswered when both taps are done. Only then does the
    // release let the reply through.
    EXPECT_TRUE(screen->guard().pending());
    world->release();
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(screen->guard().pending());
    EXPECT_EQ(server_().itemCount(70001), 0);
    EXPECT_EQ(server_().itemCount(70002), 5);
    // All five jewels were converted in one request at 500 each, so 2500 silver is gone. The cost
    // is taken once although the button was tapped twice.
    EXPECT_EQ(server_().value(module_props::NUMERICAL_SILVER), silver - 5 * 500) << "one convert";
    EXPECT_EQ(screen->source(), nullptr) << "a successful reply resets the screen";
    EXPECT_EQ(screen->targetId(), 0);
    EXPECT_TRUE(screen->packItems().empty()) << "nothing left that converts";
}

}  // namespace

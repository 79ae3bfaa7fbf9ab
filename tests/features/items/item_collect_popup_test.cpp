// The where-to-get guide from its shipped template: sources built from the drop table (campaign
// battles from the battle and stage tables, the rest from the drop information table), missing
// rows logged and skipped, the count line, campaign entries locked until the cache or the status
// answer opens them, and where a click on a source leads.
#include <gtest/gtest.h>

#include "config/drop_info_config.h"
#include "config/npc_hero_config.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_collect_popup.h"
#include "items_fixture.h"
#include "protocol/module_battle.pb.h"

namespace itemstest {
namespace {

using features::items::DropItemType;
using features::items::ItemCollectItem;
using features::items::ItemCollectPopup;

// The fixture holds small battle, stage, hero and drop tables and replaces the item services with
// recorders. Tests therefore read where a click leads from `calls` and which battles were asked
// about from `statusAsked`, while `cache` plays the known battle states.
class ItemCollectTest : public ItemsTest {
protected:
    void SetUp() override {
        useScreens();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        // The old language table is dropped first, so the texts compared below come from the five
        // lines given here.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(
            "Item_Count = Held\n"
            "Common_Num1OfNum2 = {0}/{1}\n"
            "Common_Multiply = x{0}\n"
            "ItemCollect_UnlockLevel = (level {0})\n"
            "ItemCollect_OnLineEnd = The gift is over\n");
        nav.install();
        auto& services = features::items::itemsServices();
        // Shop requests go into the same list as the navigation calls, which lets a test check the
        // order of clicks across both kinds.
        services.shopGetInfo = [this](int type, int page) {
            record("shop " + std::to_string(type) + " " + std::to_string(page), nullptr);
        };
        services.requestBattleStatus = [this](const std::vector<int>& ids) { statusAsked.push_back(ids); };
        // nullopt means that the state of a battle is not known yet, which is not the same as a
        // known state. Tests fill `cache` before opening the popup.
        services.battleStatus = [this](int id) -> std::optional<int> {
            auto it = cache.find(id);
            if (it == cache.end()) return std::nullopt;
            return it->second;
        };
        // Two campaign battles (one with a boss, one on an elite stage), a missing one, a shop,
        // a stage picker source, the online gift, and a source without its information row.
        battle(101, 1, 0, "Plum garden");
        battle(102, 2, 7, "Night watch");
        // The unlock level shows up in the source's place line: 3 gives "West court(level 3)",
        // while -1 on the next stage adds nothing.
        stage(1, 1, "West court", 3);
        stage(2, 2, "East court", -1);
        npc(7, 501);
        dropInfo(3, 9, "Nothing shop");
        dropInfo(3, 1, "Common shop");
        dropInfo(4, 7, "Elite stages");
        dropInfo(11, 1, "Online gift");
        db_configs::item_drop_config drops;
        drops.set_itemid(20001);
        drops.set_droptype1(1);
        // 999 has no battle row. It stands between two good ids to show that a missing row is
        // skipped and the ids after it are still read.
        for (int id : {101, 999, 102}) drops.add_dropids1(id);
        drops.set_droptype2(3);
        // 9 and 1 have information rows of type 3, 5 has none. With 999 above, two of the eight
        // ids listed for this item drop out and six sources remain.
        for (int id : {9, 1, 5}) drops.add_dropids2(id);
        drops.set_droptype3(4);
        drops.add_dropids3(7);
        drops.set_droptype4(11);
        drops.add_dropids4(1);
        builder.add(config::ConfigFile::item_drop_config, drops);
        // A group with a type but no ids at all, the case that ends the build instead of skipping
        // a row.
        db_configs::item_drop_config vip;
        vip.set_itemid(20002);
        vip.set_droptype1(10);
        builder.add(config::ConfigFile::item_drop_config, vip);
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<config::DropInfoConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
        // The experience texts are the source's ExpParm times this level, for example 20 * 12 =
        // 240.
        app::PlayerData::Instance().level = 12;
    }

    // Both lists grow together, with a null bundle where a call has none, so that calls[i] and
    // bundles[i] belong to the same step.
    void record(std::string call, core::BundlePtr bundle) {
        nav.calls.push_back(std::move(call));
        nav.bundles.push_back(std::move(bundle));
    }
    // `stageId` ties the battle to a stage() row and `boss` to an npc() row. A boss of 0 means
    // there is none, and the source then shows a plain picture by path instead of a hero picture
    // by id.
    void battle(int id, int stageId, int boss, const std::string& name) {
        db_configs::battle_info_config row;
        row.set_battleid(id);
        row.set_stageid(stageId);
        row.set_bossid(boss);
        row.set_battlename(name);
        builder.add(config::ConfigFile::battle_info_config, row);
    }
    void stage(int id, int type, const std::string& name, int unlockLevel) {
        db_configs::stage_info_config row;
        row.set_stageid(id);
        row.set_stagetype(type);
        row.set_stagename(name);
        row.set_unlocklevel(unlockLevel);
        builder.add(config::ConfigFile::stage_info_config, row);
    }
    // The resource id is what a boss battle's source ends up with: battle 102 names boss 7, whose
    // row gives 501.
    void npc(int id, int resId) {
        db_configs::npc_hero_config row;
        row.set_npcheroid(id);
        row.set_resid(resId);
        builder.add(config::ConfigFile::npc_hero_config, row);
    }
    // The two names differ by " (where)" so that a test can tell them apart. The source swaps
    // their roles: its battleName comes from the description and its areastage from the row's
    // battle name.
    void dropInfo(int type, int id, const std::string& name) {
        db_configs::drop_infos_config row;
        row.set_type(type);
        row.set_parmid(id);
        row.set_battlename(name);
        row.set_desname(name + " (where)");
        row.set_icon("textures/icons/task/icon_shop.png");
        builder.add(config::ConfigFile::drop_infos_config, row);
    }

    // Opens the guide the way callers do, through a bundle. "max" is left out when not given,
    // since its absence is what suppresses the count line.
    ItemCollectPopup* open(int itemId, std::optional<int> max) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", itemId);
        if (max) bundle->setValue("max", *max);
        engine::GameObject* go = manager().ShowPopup(ItemCollectPopup::kPath, bundle);
        EXPECT_NE(go, nullptr);
        // Thirty frames of 0.05 make 1.5 seconds, time for the popup to open and build its entries
        // before a test looks at them.
        world.runFrames(30, 0.05);
        return go ? go->getComponent<ItemCollectPopup>() : nullptr;
    }
    // Finds an entry by kind and id together, because ids repeat across kinds: 1 is both a shop
    // and the online gift here. Returns null when nothing matches, so callers must be sure of the
    // source or check.
    ItemCollectItem* entryOf(ItemCollectPopup& popup, DropItemType type, int id) {
        for (const auto& entry : popup.entries())
            if (entry && entry->DropType() == type && entry->battleId() == id) return entry.get();
        return nullptr;
    }

    std::map<int, int> cache;
    std::vector<std::vector<int>> statusAsked;
    RecordingNavigation nav;
    // These references are shorthands into `nav` and must stay declared after it, as members are
    // initialised in the order of their declaration.
    std::vector<std::string>& calls = nav.calls;
    std::vector<core::BundlePtr>& bundles = nav.bundles;
};

TEST_F(ItemCollectTest, SourcesAreBuiltInTheTablesOrderAndMissingRowsAreSkipped) {
    fill({grid(1, 20001, 3)});
    ItemCollectPopup* popup = open(20001, 10);
    ASSERT_NE(popup, nullptr);
    const auto& sources = popup->sources();
    // Six of the eight ids survive: 101 and 102, shops 9 and 1, the stage picker 7 and the online
    // gift 1, in the order of the drop row's groups.
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(sources[0].battleId, 101);
    EXPECT_EQ(sources[0].resPath, "textures/icons/task/icon_putong.png");
    EXPECT_EQ(sources[0].ExpParm, 10);
    EXPECT_EQ(sources[0].areastage, "West court(level 3)");
    EXPECT_EQ(sources[1].battleId, 102);
    EXPECT_EQ(sources[1].resId, 501);
    EXPECT_EQ(sources[1].ExpParm, 20);
    EXPECT_EQ(sources[1].areastage, "East court");
    EXPECT_EQ(sources[2].battleName, "Nothing shop (where)");
    EXPECT_EQ(sources[3].areastage, "Common shop");
    EXPECT_EQ(sources[4].dropType, DropItemType::FBSelect);
    EXPECT_EQ(sources[5].dropType, DropItemType::OnLine);
    EXPECT_TRUE(log.contains("no battle config found of 999 in item 20001 drops"));
    EXPECT_TRUE(log.contains("the type and Id can not find Data , type : Shop  id : 5"));
    // With an empty cache both campaign battles are asked for in a single request. The missing 999
    // is not among them, nor are the ids of other kinds.
    EXPECT_EQ(statusAsked, (std::vector<std::vector<int>>{{101, 102}}));
    EXPECT_FALSE(popup->goTips->activeSelf());
    EXPECT_EQ(popup->entries().size(), 6u);
    ASSERT_NE(popup->card(), nullptr);

    // The count line: with a space at first, without one after a bag change.
    EXPECT_EQ(popup->textItemAmount->text(), "Held 3/10");
    // The bag is replaced before the message goes out, because PACK_UPDATE carries no data and the
    // popup reads the new amount from the bag itself.
    features::items::PackData::clearInstance();
    fill({grid(1, 20001, 4)});
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE, nullptr);
    EXPECT_EQ(popup->textItemAmount->text(), "Held4/10");

    // The experience line follows the level when the guide is shown again.
    ItemCollectItem* elite = entryOf(*popup, DropItemType::CommonFB, 102);
    ASSERT_NE(elite, nullptr);
    EXPECT_EQ(elite->textExp->text(), "x240");
    // The level changes while the guide is hidden and nothing announces it, so the text has to be
    // worked out again on activation: 20 * 13 = 260.
    popup->gameObject()->setActive(false);
    app::PlayerData::Instance().level = 13;
    popup->gameObject()->setActive(true);
    EXPECT_EQ(elite->textExp->text(), "x260");
}

TEST_F(ItemCollectTest, NoCountLineWithoutMaxAndNoSourcesShowsTheTip) {
    // The player does hold three of this item, so the empty count line below comes from the
    // missing "max" and not from an empty bag.
    fill({grid(1, 20003, 3)});
    ItemCollectPopup* popup = open(20003, std::nullopt);  // no drop row
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textItemAmount->text(), "");
    EXPECT_TRUE(popup->goTips->activeSelf());
    EXPECT_TRUE(popup->entries().empty());
    // The name is searched for and not compared whole, so other text around it does not matter
    // here.
    EXPECT_NE(popup->textItemName->text().find("Golden key"), std::string::npos);
}

TEST_F(ItemCollectTest, AVipGroupWithoutIdsEndsTheBuild) {
    fill({});
    ItemCollectPopup* popup = open(20002, 5);
    ASSERT_NE(popup, nullptr);
    // "cnt" is the index of the group within the drop row, 0 for the first. The popup itself still
    // opens, just without entries.
    EXPECT_TRUE(log.contains(" the dropData.mListDropDatas[cnt].mDrops is null , cnt : 0"));
    EXPECT_TRUE(popup->entries().empty());
}

TEST_F(ItemCollectTest, CampaignEntriesStayLockedUntilTheCacheOrTheAnswerOpensThem) {
    // 101 is known before the guide opens and so starts unlocked, while 102 has to wait for the
    // answer.
    cache[101] = 1;  // passed
    fill({});
    ItemCollectPopup* popup = open(20001, 10);
    ASSERT_NE(popup, nullptr);
    ItemCollectItem* passed = entryOf(*popup, DropItemType::CommonFB, 101);
    ItemCollectItem* unknown = entryOf(*popup, DropItemType::CommonFB, 102);
    ASSERT_TRUE(passed && unknown);
    EXPECT_FALSE(passed->locked());
    EXPECT_TRUE(unknown->locked());
    // Locking concerns campaign battles. A shop entry is open without any state in the cache.
    EXPECT_FALSE(entryOf(*popup, DropItemType::Shop, 9)->locked());

    unknown->onClick();  // locked: nothing
    EXPECT_TRUE(calls.empty());
    core::BundlePtr status = core::Bundle::create();
    // The answer lists the battles that are open. An entry reacts if its own id is among them, and
    // it does so during SendMsg(), as no frame runs before the check.
    status->setValue("Ids", std::vector<int32_t>{102});
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_BATLLE_STATUS, status);
    EXPECT_FALSE(unknown->locked());
    unknown->onClick();
    ASSERT_EQ(calls, std::vector<std::string>{"enter campaignBattleInfo"});
    EXPECT_EQ(bundles[0]->getValue<int>("battleId"), 102);

    // A battle list whose information has status bit 0 clear locks the entry again.
    auto info = std::make_shared<module_battle::PBBattleInfo>();
    info->set_id(101);
    // 2 is binary 10, so some status is set but bit 0 is not. A test for "not zero" would wrongly
    // leave the entry open.
    info->set_status(2);
    core::BundlePtr list = core::Bundle::create();
    list->setValue("battle_list", std::vector<std::shared_ptr<module_battle::PBBattleInfo>>{info});
    core::MsgManager::Instance().SendMsg(core::MsgID::BATTLES_INFO_GOT, list);
    EXPECT_TRUE(passed->locked());
}

TEST_F(ItemCollectTest, WhereAClickLeads) {
    fill({});
    ItemCollectPopup* popup = open(20001, 10);
    ASSERT_NE(popup, nullptr);
    // Shop 9 has an information row but no destination, so the click is swallowed without a
    // request, a panel or a toast.
    entryOf(*popup, DropItemType::Shop, 9)->onClick();
    EXPECT_TRUE(calls.empty());
    entryOf(*popup, DropItemType::Shop, 1)->onClick();
    entryOf(*popup, DropItemType::FBSelect, 7)->onClick();
    entryOf(*popup, DropItemType::OnLine, 1)->onClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"shop 1 1", "panel panels/HeDengPanel",
                                               "toast The gift is over"}));
    // Index 1 is the panel call. The stage picker's id 7 is turned into battleType 1 for the
    // panel.
    EXPECT_EQ(bundles[1]->getValue<int>("battleType"), 1);
    // The guide stays open.
    EXPECT_NE(manager().CheckPanelBase(ItemCollectPopup::kPath), nullptr);
    EXPECT_TRUE(popup->onBackKey());
    // Closing is not immediate: the panel is gone from the manager after a few frames.
    world.runFrames(3, 0.05);
    EXPECT_EQ(manager().CheckPanelBase(ItemCollectPopup::kPath), nullptr);
}

}  // namespace
}  // namespace itemstest

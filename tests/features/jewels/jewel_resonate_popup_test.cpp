// The jewel resonance popup on its shipped template with the shipped tables: four jewels of the
// sample's second level and one of the first (below the first resonance row, so the first row
// is the next one), then four that reach the highest row, where the next part keeps its
// template text, the jewels stand against the current level's jewel level and the bonus rows
// show no next values. Missing records and a slot without a heroine leave the popup as its
// template and say so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_upgrate.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/register_items.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_resonate_popup.h"
#include "gui/label.h"
#include "gui/slider.h"
#include "gui/widget.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/player_state.h"

#include "../heroes/road_fixture.h"
#include "jewel_team.h"

namespace {

using namespace features::equipment;
using namespace app::hero_data;
using namespace features::items;
using namespace features::jewels;

using jeweltest::kTeamPos;

class JewelResonatePopupTest : public herowidgetstest::RoadTest {
protected:
    void SetUp() override {
        registerItemsComponents();
        registerEquipmentScreens();
        registerResonateRows();
        registerJewelScreens();
        installEquipTeam();
        core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nEquipProps_PropsValue0 = {0}%\n"
            "JewelResonatePopup_Resonate_level1 = Resonance {0}\nJewelResonatePopup_Resonate_level2 = Next {0}\n"
            "JewelResonatePopup_Resonate_LevelNull = None yet\nJewelResonatePopup_All_Resonate1 = At +{0}\n"
            "JewelResonatePopup_All_Resonate2 = Needs +{0}\n");
        ASSERT_NO_FATAL_FAILURE(loadShippedPackage());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<ItemConfig>(), true);
        protos.setProto(std::make_shared<JewelResonateConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        itemsServices().registerTipEvent = [this](engine::GameObject* object, std::function<int()> getId, int type) {
            tips.push_back({object ? object->name() : std::string(), getId ? getId() : 0, type});
        };
        // The sample role's two heroines in team positions 0 and 1.
        const testserver::PlayerState account = testserver::sampleAccount("jade", "Jade", 5180);
        const module_core::PBMsgRoleBaseInfoRes base = account.roleBase(0);
        app::PlayerData& p = app::PlayerData::Instance();
        for (const module_hero::PBHero& h : base.all_hero_info().hero_list().hero()) p.heroPackage[h.pack_pos()] = h;
        p.heroTeam = std::make_unique<HeroTeam>(base.all_hero_info().hero_team_list(), &p.heroPackage);
        p.jewelPackage.clear();
        setCurrentEquipTeam(std::make_unique<EquipTeam>(base.all_hero_info().hero_team_list()));
    }

    // Inlays the jewels in slots 4, 3, 2, 1 (the list keeps that order) at package positions
    // 11 to 14; an id of 0 leaves the entry without a package record.
    void inlay(const std::vector<std::pair<int, int>>& idAndLevel) {
        int slot = 4;
        int pos = 11;
        for (auto [id, level] : idAndLevel) {
            module_hero::PBHeroPropsPos entry;
            entry.set_props_index(slot--);
            entry.set_props_pos(pos);
            currentEquipTeam()->onSetJewel(kTeamPos, entry);
            if (id != 0) {
                module_props::PBPropsGrid2 grid;
                grid.set_pos(pos);
                grid.mutable_props()->mutable_props_info()->set_props_info_id(id);
                grid.mutable_props()->mutable_props_info()->set_props_param1(level);
                app::PlayerData::Instance().jewelPackage[pos] = grid;
            }
            ++pos;
        }
    }

    JewelResonatePopup* open(int teamPos = kTeamPos) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", teamPos);
        manager().ShowPopup(JewelResonatePopup::kPath, bundle);
        frames(2);
        return dynamic_cast<JewelResonatePopup*>(manager().CheckPanelBase(JewelResonatePopup::kPath));
    }

    static std::string text(const engine::Ref<gui::UILabel>& label) { return label ? label->text() : "<none>"; }
    static ResonateItem* row(JewelResonatePopup& popup, std::size_t k) {
        return popup.mResonateItems[k] ? popup.mResonateItems[k]->getComponent<ResonateItem>() : nullptr;
    }
    static ResonateValues* value(JewelResonatePopup& popup, std::size_t r) {
        return popup.valueRows()[r] ? popup.valueRows()[r]->getComponent<ResonateValues>() : nullptr;
    }
    static std::string colored(const char* name, int color) { return core::ConstDefine::GetColoredString(name, color); }

    struct Tip {
        std::string object;
        int id = 0;
        int type = -1;
        bool operator==(const Tip&) const = default;
    };
    std::vector<Tip> tips;
};

TEST_F(JewelResonatePopupTest, BelowTheFirstRowTheJewelsStandAgainstIt) {
    // The shipped row: resonance 1 at jewel level 2, attack +20 and life +100.
    inlay({{70002, 2}, {70012, 2}, {70001, 1}, {70022, 2}});
    JewelResonatePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    EXPECT_EQ(text(popup->mLabelTitle1), "None yet");
    EXPECT_EQ(text(popup->mLabelTitleValue1), "At +1") << "the lowest jewel's level";
    EXPECT_EQ(text(popup->mLabelTitle2), "Next 1");
    EXPECT_EQ(text(popup->mLabelTitleValue2), "Needs +2");
    ASSERT_EQ(popup->mResonateItems.size(), 4u);
    // In the order of the slot list, whatever the slot.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Violet jewel +2", "2/2"}, {"Green jewel +2", "2/2"}, {"Violet jewel +1", "1/2"}, {"Orange jewel +2", "2/2"}};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        ResonateItem* item = row(*popup, k);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(text(item->mLabelBarLevel), rows[k].second);
        EXPECT_EQ(item->reType, resonateType::Jewel);
        EXPECT_EQ(item->mIndex, static_cast<int>(k) + 1);
        ASSERT_NE(item->mItemCard, nullptr);
        EXPECT_EQ(item->mItemCard->gameObject()->parent(), item->mTransCardRoot.get());
        EXPECT_GE(item->mItemCard->gameObject()->getComponentInChildren<gui::UIWidget>(true)->depth(),
                  ResonateItem::kCardDepth);
    }
    EXPECT_EQ(text(row(*popup, 2)->mLabelName), colored("Violet jewel +1", 2)) << "the name in its quality colour";
    EXPECT_FLOAT_EQ(row(*popup, 2)->mLevelBar->value(), 0.5f);
    EXPECT_EQ(tips, (std::vector<Tip>{{"Item1", 70002, 0}, {"Item2", 70012, 0}, {"Item3", 70001, 0}, {"Item4", 70022, 0}}))
        << "each row holds its jewel's tip";
    // No current row: the bonuses are the next row's, with nothing now.
    ASSERT_EQ(popup->valueRows().size(), 2u);
    EXPECT_EQ(popup->valueRows()[1]->name(), "Value2");
    EXPECT_EQ(text(value(*popup, 0)->mLabelPropety1), "Attack:");
    EXPECT_EQ(text(value(*popup, 0)->mLabelValue1), "0");
    EXPECT_EQ(text(value(*popup, 0)->mLabelValue2), "20");
    EXPECT_EQ(text(value(*popup, 1)->mLabelPropety2), "Life:");
    EXPECT_EQ(text(value(*popup, 1)->mLabelValue2), "100");
    EXPECT_FLOAT_EQ(popup->valueRows()[1]->transform().localPosition().y, -30.f);

    // A jewel row's tap belongs to its tip: the popup stays; the back key closes it.
    ASSERT_TRUE(run("tap " + popup->mResonateItems[0]->path() + "\nwaitidle UIRoot\n"));
    ASSERT_EQ(manager().CheckPanelBase(JewelResonatePopup::kPath), popup);
    EXPECT_TRUE(popup->onBackKey());
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(JewelResonatePopup::kPath), nullptr);
}

TEST_F(JewelResonatePopupTest, AtTheHighestRowTheNextPartKeepsItsTemplate) {
    inlay({{70002, 2}, {70012, 3}, {70022, 2}, {70032, 2}});
    JewelResonatePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->state().mIsMax);
    EXPECT_EQ(text(popup->mLabelTitle1), "Resonance 1");
    EXPECT_EQ(text(popup->mLabelTitleValue1), "At +2") << "the current row's jewel level";
    EXPECT_EQ(text(popup->mLabelTitle2), "") << "the template's text";
    EXPECT_EQ(text(popup->mLabelTitleValue2), "");
    const char* levels[] = {"2/2", "3/2", "2/2", "2/2"};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(text(row(*popup, k)->mLabelBarLevel), levels[k]) << k;
    ASSERT_EQ(popup->valueRows().size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NE(text(value(*popup, r)->mLabelValue1), "0");
        EXPECT_EQ(text(value(*popup, r)->mLabelPropety2), "") << "no next values";
        EXPECT_EQ(text(value(*popup, r)->mLabelValue2), "");
    }
}

TEST_F(JewelResonatePopupTest, MissingRecordsLeaveTheTemplate) {
    engine::LogCapture log;
    // A slot entry without its package record: left out, the others keep their places.
    inlay({{70002, 2}, {0, 0}, {70012, 2}, {70022, 2}});
    JewelResonatePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->state().mListDatas.size(), 3u);
    EXPECT_EQ(popup->state().mListDatas[1].mIndex, 3);
    EXPECT_EQ(text(row(*popup, 3)->mLabelBarLevel), "") << "the fourth row keeps its template";
    EXPECT_EQ(text(popup->mLabelTitle1), "Resonance 1");
    manager().ClosePopup(JewelResonatePopup::kPath);
    frames(2);

    // A jewel the item table does not know: its row says so and shows no name.
    inlay({{70002, 2}, {70012, 2}, {70022, 2}, {79999, 2}});
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "can not find item by itemId : 79999"));
    EXPECT_EQ(text(row(*popup, 3)->mLabelName), "");
    EXPECT_EQ(text(row(*popup, 3)->mLabelBarLevel), "2/2");
    manager().ClosePopup(JewelResonatePopup::kPath);
    frames(2);

    // A team position without a heroine: the template only.
    popup = open(4);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->heroPos(), -1);
    EXPECT_EQ(text(popup->mLabelTitle1), "");
    EXPECT_TRUE(popup->valueRows().empty());
}

}  // namespace

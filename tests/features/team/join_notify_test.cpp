// The bond notice (2092): the main team's slots it names take their new bond lists, and the
// gained bonds become home-screen notices 1.2 s apart, table bonds before player-defined ones;
// entries outside the team are still announced, entries without a hero position are not.
#include <string>
#include <vector>

#include "config/properity_config.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "gui/markup_escape.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/team/define_join_consume.h"
#include "features/team/equip_join_config.h"
#include "features/team/team_handlers.h"
#include "protocol/module_hero.pb.h"

#include "../heroes/heroes_fixture.h"

namespace teamtest {
namespace {

// Hands hand-built bond notices straight to TeamReceive::onHeroJoinNotify and checks its two
// effects: the lists in the player's team, which change during the call, and the messages with id
// 64, which come out later as MsgManager is updated. SetUp writes and loads small tables, installs
// their readers and the language texts, then builds the player and starts recording notices with
// the bus time. The first two tests fill or leave empty a message, call the handler and let time
// pass with runFor. The last one queries the two bond tables directly.
class JoinNotifyTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        db_configs::equip_join_config gown;
        gown.set_equipjoinid(901);
        gown.set_name("gown bond");
        gown.set_joindesc("wear it");
        gown.set_equipreq(5001);
        builder.add(config::ConfigFile::equip_join_config, gown);
        db_configs::properity_config attack;
        attack.set_properityid(1);
        attack.set_properityname("Attack");
        // Marks the attribute as a percentage one: the 500 sent by the first test is then expected
        // as "5%", so values arrive in hundredths of a percent.
        attack.set_percentage(1);
        builder.add(config::ConfigFile::properity_config, attack);
        db_configs::define_join_consume cost;
        cost.set_joinsoulid(3002);
        cost.set_consumeid(20856);
        cost.set_consumenum(3);
        builder.add(config::ConfigFile::define_join_consume, cost);
        // Rows must be in the builder before this call. The wrapper is needed because a failed
        // ASSERT inside a helper leaves just that helper, and SetUp would go on without tables.
        ASSERT_NO_FATAL_FAILURE(loadTables());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::team::EquipJoinConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        // The texts nest. For the player-defined bond 500 becomes "5%", then "Attack +5%", which
        // fills {2} of the outer text after the hero's name and the bond's name.
        core::LanguageUtil::Init(
            "JoinAndResonate_JoinTip = {0}: {1} ({2})\nEquipProps_PropsValue0 = {0}%\n"
            "DefineJoinPopup_PropertyAddValue = {0} +{1}\n");
        // The bracketed tag makes the name differ from its escaped form, so a notice that skipped
        // escaping would not match.
        player().roleName = "Lan [b]Ruo";
        // Team position 0 holds pack position 1 and team position 1 holds pack position 2.
        makeBondPlayer(teamList({{0, 1, 0}, {1, 2, 1}}));
        notices = core::MsgManager::Instance().subscribe(
            64, [this](int32_t, const core::BundlePtr& b) {
                shown.push_back({core::MsgManager::Instance().currentTime(),
                                 b->getValue<std::string>("content")});
            });
    }

    // The returned entry belongs to msg, so callers fill it in place and must not delete it.
    static module_hero::PBJoinNotifyInfo* entry(module_hero::PBMsgJoinNotify& msg, int teamPos,
                                                int heroPos) {
        auto* e = msg.add_join_notify();
        e->set_team_pos(teamPos);
        e->set_hero_pos(heroPos);
        return e;
    }
    // Serves both lists of an entry, since they share a type: join_list is what the slot stores,
    // show_join is what gets announced.
    static void join(module_hero::PBJoinList* list, int id, module_hero::E_JOIN_TYPE type) {
        auto* j = list->add_join_list();
        j->set_join_series_id(id);
        j->set_join_type(type);
        j->add_join_id(7);
    }
    void runFor(double seconds) {
        // The step limits how exactly a notice's time can be recorded: it lands on a multiple of
        // 0.1 s.
        for (double t = 0; t < seconds; t += 0.1) core::MsgManager::Instance().Update(0.1);
    }

    struct Shown {
        double at;
        std::string text;
    };
    std::vector<Shown> shown;
    // Declared after shown and therefore destroyed before it, because the callback behind it
    // writes into that vector.
    engine::Subscription notices;
};

TEST_F(JoinNotifyTest, SlotsTakeTheirListsAndTheNoticesFollowOneAnother) {
    engine::LogCapture log;
    module_hero::PBMsgJoinNotify msg;
    // Slot 1 (pack position 2, hero 1001): a hero bond and the gown gained, and a player-defined
    // bond with colour tags in its name.
    auto* li = entry(msg, 1, 2);
    join(li->mutable_join_list(), 11, module_hero::E_HERO_JOIN);
    join(li->mutable_show_join(), 11, module_hero::E_HERO_JOIN);
    join(li->mutable_show_join(), 901, module_hero::E_EQUIP_JOIN);
    auto* luck = li->mutable_show_join()->add_luck_list();
    luck->set_luck_name("[ff0000]Red");
    luck->set_attr_type(1);
    luck->set_attr_value(500);
    // Outside the slots: not stored, still announced (the heroine by her role name).
    auto* heroine = entry(msg, -1, 1);
    join(heroine->mutable_join_list(), 12, module_hero::E_HERO_JOIN);
    join(heroine->mutable_show_join(), 12, module_hero::E_HERO_JOIN);
    // Has nothing in show_join, so it adds no notice to the four expected below; it covers a
    // position above the slots, as -1 covers one below.
    auto* six = entry(msg, 6, 2);
    join(six->mutable_join_list(), 13, module_hero::E_HERO_JOIN);
    // No hero position: stored but not announced.
    auto* nobody = entry(msg, 0, 0);
    join(nobody->mutable_join_list(), 14, module_hero::E_HERO_JOIN);
    join(nobody->mutable_show_join(), 14, module_hero::E_HERO_JOIN);
    // A position without a hero: logged and skipped.
    auto* missing = entry(msg, 2, 40);
    join(missing->mutable_show_join(), 11, module_hero::E_HERO_JOIN);

    features::team::TeamReceive::onHeroJoinNotify(
        2092, std::make_shared<module_hero::PBMsgJoinNotify>(msg));

    const app::hero_data::HeroTeam& team = *player().heroTeam;
    ASSERT_TRUE(team.JoinList()[1]);
    EXPECT_EQ(team.JoinList()[1]->join_list(0).join_series_id(), 11);
    ASSERT_TRUE(team.JoinList()[0]);
    EXPECT_EQ(team.JoinList()[0]->join_list(0).join_series_id(), 14);
    EXPECT_TRUE(log.contains(" hero is null, heroPos is Error ,heroPos :  40"));
    // The handler just queues: delivery needs an Update, even for the first notice.
    EXPECT_TRUE(shown.empty()) << "nothing shows before the next update";

    // Four notices span three gaps, 3.6 s, so five seconds leave room for an unwanted fifth to
    // appear.
    runFor(5.0);
    const std::string li3 = core::ConstDefine::GetColoredString("hero 1001", 0);
    const std::string lan = core::ConstDefine::GetColoredString(gui::escapeMarkup("Lan [b]Ruo"), 0);
    ASSERT_EQ(shown.size(), 4u);
    // The empty parentheses come from a bond without a description; the text's {2} is still
    // filled, with nothing.
    EXPECT_EQ(shown[0].text, li3 + ": bond 11 ()");
    EXPECT_EQ(shown[1].text, li3 + ": gown bond (wear it)");
    EXPECT_EQ(shown[2].text, li3 + ": " + gui::escapeMarkup("[ff0000]Red") + " (Attack +5%)");
    EXPECT_EQ(shown[3].text, lan + ": bond 12 ()");
    // A notice can slip by one 0.1 s update step; the extra 0.01 absorbs floating-point rounding.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].at - shown[i - 1].at, features::team::TeamReceive::kNoticeSpacing,
                    0.11);
}

TEST_F(JoinNotifyTest, AnEmptyNoticeShowsNothingAndKeepsTheLists) {
    features::team::TeamReceive::onHeroJoinNotify(2092,
                                                  std::make_shared<module_hero::PBMsgJoinNotify>());
    // Longer than one notice spacing, so a delayed notice would be caught too.
    runFor(2.0);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(player().heroTeam->JoinList()[1]);
}

// The two bond tables of the team: records by id, a missing id answered with none.
TEST_F(JoinNotifyTest, TheBondTablesAnswerByIdAndKeepOnlyWhatTheyFound) {
    features::team::EquipJoinConfig equips;
    auto gown = equips.getEquipJoinConfigData(901);
    ASSERT_NE(gown, nullptr);
    EXPECT_EQ(gown->equipreq(), 5001);
    // Compares pointers, not contents: the second query must return the very same record.
    EXPECT_EQ(equips.getEquipJoinConfigData(901), gown) << "kept";
    EXPECT_EQ(equips.getEquipJoinConfigData(902), nullptr);
    features::team::DefineJoinConsume costs;
    auto cost = costs.getJoinConsume(3002);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->consumeId, 20856);
    EXPECT_EQ(cost->consumeNum, 3);
    EXPECT_FALSE(costs.getJoinConsume(3003));
}

}  // namespace
}  // namespace teamtest

// The final bracket of both tournaments: the cross-server block choice over a bracket of eight
// places with results (short lists read as empty places), the champion, the advancing side, and
// both shipped panels: the local slots' labels, marks and line colours, the glow of the current
// round, the enter buttons' requests and a slot that keeps its content when given no guild.
#include "features/guildmatch/match_final.h"

#include <gtest/gtest.h>

#include "match_panel_fixture.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "gui/markup_escape.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_effect_config.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "protocol/module_core.pb.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using features::guildmatch::GuildMatchFinalRules;
using Rules = features::guildmatch::GuildMatchFinalRules;
using GM = features::guildmatch::GuildMatchManager;
using GGM = features::guildmatch::GuildGlobalMatchManager;

using matchtest::kGlobalRoomReq;
using matchtest::kRoomReq;
constexpr int kGuildCardReq = 14137;

// Eight places: 1..8 except the empty places 6 and 7 (indices 5 and 6).
ggm::PBS2CMsgMatchGroupListRes bracket(std::initializer_list<int32_t> ids = {11, 12, 13, 14, 15, 0, 0, 18}) {
    ggm::PBS2CMsgMatchGroupListRes res;
    for (int32_t id : ids) {
        // The entry is added before the id is looked at, so an empty place still takes up its
        // index. Skipping the zeros would move guild 18 from index 7 to index 5 and change who
        // meets whom.
        ggm::PBCGuildFightInfo* g = res.add_knockout_guild_list();
        g->set_guild_id(id);
        if (id == 0) continue;
        g->set_guild_name("G" + std::to_string(id));
        // The filler follows from the id: guild 13 gets the name G13, rank 3 and role 130, so a
        // mixed-up slot in the default bracket can be told by its contents.
        g->set_rank(id % 10);
        g->mutable_role_display()->set_role_id(id * 10);
        g->mutable_role_display()->set_main_hero_id(1001);
    }
    return res;
}

// Appends a result and never replaces one, so the order of calls is the order of the list. The
// tests lean on that: Block::result is an index into this list, a later entry for the same match
// overrules an earlier one, and the bracket panel test edits entry 2 directly.
void result(ggm::PBS2CMsgMatchGroupListRes& res, int type, int group, int32_t src, int32_t des, int32_t win) {
    ggm::PBCKnockoutFightResult* r = res.add_knockout_fight_result();
    r->set_match_type(type);
    r->set_match_group_idx(group);
    r->set_src_guild_id(src);
    r->set_des_guild_id(des);
    r->set_win_guild_id(win);
}

// One call of globalBlock and what it must return. Positions 0 to 3 are the quarter-finals, 4 and
// 5 the semi-finals and 6 the final, while group counts from 0 again within each round. The
// expected first and second are indices into the guild list and result is an index into the result
// list; -1 stands for none in all three.
struct BlockCase {
    const char* name;
    int position;
    int type;
    int group, first, second, result;
};

TEST(MatchFinalRulesTest, CrossServerBlocksOverEightPlaces) {
    ggm::PBS2CMsgMatchGroupListRes res = bracket();
    // Group 1 is entered ahead of group 0 so that list index and group number differ.
    // Quarter-final 0 must therefore find entry 2, the later of its two, and quarter-final 1 must
    // find entry 0.
    result(res, GGM::E_MATCH_TYPE_84, 1, 13, 14, 14);
    // An earlier result of the same match is overruled by the later one.
    result(res, GGM::E_MATCH_TYPE_84, 0, 11, 12, 12);
    result(res, GGM::E_MATCH_TYPE_84, 0, 11, 12, 11);
    // Semi-final 0 decided between 11 and 14, semi-final 1 not yet played.
    result(res, GGM::E_MATCH_TYPE_42, 0, 14, 11, 11);
    // The semi-final at position 4 shows how a side is derived: quarter-final 0 was won by 11,
    // which stands at place 0, and quarter-final 1 by 14, which stands at place 3, giving 0 and 3.
    // Its own result lists 14 before 11, yet the sides keep bracket order. The final has no entry
    // in the list, so it reports no sides even though semi-final 0 has a winner.
    const BlockCase cases[] = {
        {"quarter with a result", 0, GGM::E_MATCH_TYPE_84, 0, 0, 1, 2},
        {"quarter decided", 1, GGM::E_MATCH_TYPE_84, 1, 2, 3, 0},
        {"quarter without a result", 2, GGM::E_MATCH_TYPE_84, 2, 4, 5, -1},
        {"quarter of two empty places", 3, GGM::E_MATCH_TYPE_84, 3, 6, 7, -1},
        {"semi with a result", 4, GGM::E_MATCH_TYPE_42, 0, 0, 3, 3},
        // Fed by places 4, 5 (only 4 filled) and 6, 7 (only 7 filled).
        {"semi fed by empty places", 5, GGM::E_MATCH_TYPE_42, 1, 4, 7, -1},
        {"final not played", 6, GGM::E_MATCH_TYPE_21, 0, -1, -1, -1},
    };
    for (const BlockCase& c : cases) {
        const Rules::Block b = Rules::globalBlock(res, c.position, c.type);
        EXPECT_EQ(b.group, c.group) << c.name;
        EXPECT_EQ(b.first, c.first) << c.name;
        EXPECT_EQ(b.second, c.second) << c.name;
        EXPECT_EQ(b.result, c.result) << c.name;
    }
}

TEST(MatchFinalRulesTest, ShortBracketReadsMissingPlacesAsEmpty) {
    // Five places: semi-final 1 reads places 4..7, of which only 4 exists.
    const ggm::PBS2CMsgMatchGroupListRes res = bracket({11, 12, 13, 14, 15});
    const Rules::Block semi = Rules::globalBlock(res, 5, GGM::E_MATCH_TYPE_42);
    // Each side of a semi-final is settled on its own: place 4 has no opponent at place 5 and
    // moves up without a result, while places 6 and 7 do not exist and leave the other side at -1.
    EXPECT_EQ(semi.first, 4);
    EXPECT_EQ(semi.second, -1);
    // Quarter-final 2 lacks its second place, so it is not drawn from places 4 and 5.
    const Rules::Block quarter = Rules::globalBlock(res, 2, GGM::E_MATCH_TYPE_84);
    // A quarter-final is stricter than the semi-final above: with five places the pair 4 and 5 is
    // incomplete, so the existing place 4 is dropped as well and both sides are -1.
    EXPECT_EQ(quarter.first, -1);
    EXPECT_EQ(quarter.second, -1);
    // A block whose type the template gives wrong reads nothing out of range either.
    const Rules::Block odd = Rules::globalBlock(res, 0, GGM::E_MATCH_TYPE_42);
    EXPECT_EQ(odd.first, 0);
    EXPECT_EQ(odd.second, 1);
}

// The champion is found in two steps: take the last result of the final's type, then look up its
// winner's id in the guild list and return that index, or -1 when either step finds nothing.
TEST(MatchFinalRulesTest, Champion) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int32_t>> results;  // (type, winner)
        int place;
    };
    // Winner 14 stands at index 3 of the default bracket and winner 11 at index 0. In the third
    // case the semi-final entry between the two finals must be passed over. In the last case the
    // bracket does hold entries with id 0, at indices 5 and 6, so a plain comparison of ids would
    // return 5.
    const Case cases[] = {
        {"no final yet", {{GGM::E_MATCH_TYPE_42, 11}}, -1},
        {"the final's winner", {{GGM::E_MATCH_TYPE_21, 14}}, 3},
        {"the last of several finals", {{GGM::E_MATCH_TYPE_21, 14}, {GGM::E_MATCH_TYPE_42, 11}, {GGM::E_MATCH_TYPE_21, 11}},
         0},
        {"a winner not in the list", {{GGM::E_MATCH_TYPE_21, 99}}, -1},
        // Empty places carry id 0: they never become the champion.
        {"a winner id of 0", {{GGM::E_MATCH_TYPE_21, 0}}, -1},
    };
    for (const Case& c : cases) {
        ggm::PBS2CMsgMatchGroupListRes res = bracket();
        // The two sides are 11 and 14 whatever the winner, so a case can name a winner such as 99
        // that took no part.
        for (auto [type, win] : c.results) result(res, type, 0, 11, 14, win);
        EXPECT_EQ(Rules::championPlace(res), c.place) << c.name;
    }
}

// Tells a missing guild, passed as null, from an empty place, passed as an entry with id 0. Two
// nulls mean there is nothing to draw and the lines are left alone, while two empty places do
// reset them to neither side.
TEST(MatchFinalRulesTest, AdvancingSide) {
    // The third entry never gets an id, so it keeps the protobuf default of 0, which is what marks
    // a place as empty.
    ggm::PBCGuildFightInfo a, b, empty;
    a.set_guild_id(11);
    b.set_guild_id(12);
    ggm::PBCKnockoutFightResult neither, second;
    neither.set_win_guild_id(99);
    second.set_win_guild_id(12);
    struct Case {
        const char* name;
        const ggm::PBCGuildFightInfo *first, *other;
        const ggm::PBCKnockoutFightResult* result;
        int side;
    };
    // A guild facing null or an empty place advances with no result at all. Once both guilds are
    // real the result decides: none yet, or a winner such as 99 that matches neither 11 nor 12,
    // gives neither side, and winner 12 gives the second.
    const Case cases[] = {
        {"no guild at all", nullptr, nullptr, nullptr, Rules::kLeaveLines},
        {"only the second", nullptr, &b, nullptr, Rules::kSecond},
        {"only the first", &a, nullptr, nullptr, Rules::kFirst},
        {"two empty places", &empty, &empty, nullptr, Rules::kNeither},
        {"first place empty", &empty, &b, nullptr, Rules::kSecond},
        {"second place empty", &a, &empty, nullptr, Rules::kFirst},
        {"undecided", &a, &b, nullptr, Rules::kNeither},
        {"winner is neither", &a, &b, &neither, Rules::kNeither},
        {"second won", &a, &b, &second, Rules::kSecond},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::globalAdvancing(c.first, c.other, c.result), c.side) << c.name;
}

// The label of a slot depends on its role first. For a winner slot of type 3 the block index picks
// champion (0) or third place (1), and a winner slot of type 2 gets the knock-out text. For the
// two side slots listed here, whether a guild is present picks between the knock-out and the empty
// text.
TEST(MatchFinalRulesTest, LocalEmptyLabels) {
    struct Case {
        int type, index;
        bool winnerSlot, hasGuild;
        const char* key;
    };
    const Case cases[] = {
        {3, 0, true, false, "GuildMatch_FinalPopup_WinerNoneLabel_Final_Champion"},
        {3, 1, true, false, "GuildMatch_FinalPopup_WinerNoneLabel_Third"},
        {2, 0, true, false, "GuildMatch_FinalPopup_WinerNoneLabel_KnockOut"},
        {3, 0, false, true, "GuildMatch_FinalPopup_WinerNoneLabel_KnockOut"},
        {2, 1, false, false, "GuildMatch_FinalPopup_WinerNoneLabel_Empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::localEmptyLabel(c.type, c.index, c.winnerSlot, c.hasGuild), c.key)
            << c.type << "/" << c.index << "/" << c.winnerSlot;
}

// Adds an effect row to the shared panel fixture so that the glow of the cross-server blocks can
// be created, and offers small readers for the two visual signs the tests check: face saturation
// and line colour.
class MatchFinalTest : public matchtest::MatchPanelTest {
protected:
    void SetUp() override {
        // The fixture's constructor loaded the tables before this suite could add its rows.
        config::DBProtoManager::clearInstance();
        // Must come after the old tables are dropped. A base class constructor cannot reach an
        // override in a derived class, so the row from addTables can only get in through a load
        // made after construction.
        MatchPanelTest::SetUp();
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    }
    // The round's glow, as the shipped effect table names it.
    void addTables(config::ConfigPackageBuilder& b) override {
        db_configs::ui_effect_config glow;
        // The id comes from the class that shows the glow, so the row and the lookup cannot drift
        // apart.
        glow.set_effectid(features::guildmatch::GuildGlobalMatchFinalMatch::kGlowEffect);
        glow.set_effecturl("effects/UI/MatchGlow/MatchGlow");
        // A failed ASSERT leaves only this function, not the test that is running; the missing row
        // would then show up again where a block's mEffect is checked.
        ASSERT_TRUE(b.add(config::ConfigFile::ui_effect_config, glow));

    }
    // The saturation of a face card's picture parts.
    static float saturation(const ui::CardBase* face) {
        auto widgets = face->gameObject()->getComponentsInChildren<gui::UIWidget>(true);
        EXPECT_FALSE(widgets.empty());
        // The fallback of -1 lies outside the two values the tests compare with, 0 for grey and 1
        // for full colour, so a face without widgets cannot pass as either. Only the first widget
        // is read.
        return widgets.empty() ? -1.0f : widgets.front()->saturation();
    }
    // The colours are taken from MatchLineColors and compared exactly, so a change of palette
    // there needs no change here.
    static bool gold(const gui::UIWidget& w) {
        return w.color() == features::guildmatch::MatchLineColors::winner();
    }
    static bool grey(const gui::UIWidget& w) {
        return w.color() == features::guildmatch::MatchLineColors::normal();
    }
};

// With two pairings in a final, block 0 plays for the championship and block 1 for third place.
// Neither is decided, so the winner slots must show their waiting labels and no line may be
// highlighted.
TEST_F(MatchFinalTest, UndecidedFinalsShowTheChampionAndThirdPlaceToCome) {
    GM::Instance().MatchType = GM::E_GUILD_FINAL_MATCH;
    auto res = std::make_shared<gm::PBMsgMatchListRes>();
    for (int i = 0; i < 2; ++i) {
        gm::PBMatchPairBrief* pair = res->mutable_match_list()->add_match_brief();
        // Pair 0 holds guilds 1 and 2, pair 1 holds 3 and 4. The last argument is 0 for all four,
        // which leaves both matches undecided; the semi-final test below passes 1 for the guild
        // that won.
        guild(pair->mutable_guild_1(), 2 * i + 1, 0);
        guild(pair->mutable_guild_2(), 2 * i + 2, 0);
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const gm::PBMsgMatchListRes>(res));
    auto* panel = openPanel<features::guildmatch::GuildMatchFinalPanel>(
        features::guildmatch::match_paths::kFinalPanel, bundle);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_title->text(), core::LanguageUtil::Get("GuildMatch_FinalPopup_Title_Final"));
    EXPECT_TRUE(panel->_btnFinalRank->activeSelf());
    EXPECT_FALSE(panel->_btnRank->activeSelf());
    const features::guildmatch::GuildMatchFinalMatch* blocks[] = {panel->_match1.get(),
                                                                  panel->_match2.get()};
    const char* winnerLabels[] = {"GuildMatch_FinalPopup_WinerNoneLabel_Final_Champion",
                                  "GuildMatch_FinalPopup_WinerNoneLabel_Third"};
    for (int i = 0; i < 2; ++i) {
        const features::guildmatch::GuildMatchFinalMatch& block = *blocks[i];
        ASSERT_TRUE(block.gameObject()->activeSelf());
        // The order of the three items is fixed: 0 and 1 are the two sides and 2 is the winner
        // slot. The tests address them by index.
        ASSERT_EQ(block.mItems.size(), 3u);
        const features::guildmatch::GuildMatchFinalMatchItem& winner = *block.mItems[2];
        EXPECT_EQ(winner._champion->activeSelf(), i == 0);
        EXPECT_FALSE(winner._hasWiner->activeSelf());
        EXPECT_TRUE(winner._noneWiner->gameObject()->activeSelf());
        EXPECT_EQ(winner._noneWiner->text(), core::LanguageUtil::Get(winnerLabels[i]));
        EXPECT_FALSE(winner._win->activeSelf());
        // Finals show no rank row.
        EXPECT_FALSE(block.mItems[0]->_guildRank->transform().parent()->gameObject()->activeSelf());
        EXPECT_TRUE(grey(*block._line));
        for (const auto& line : block._lines1) EXPECT_TRUE(grey(*line));
        for (const auto& line : block._lines2) EXPECT_TRUE(grey(*line));
        EXPECT_FALSE(block._item->gameObject()->activeSelf());
    }
    // The second block's enter button asks for room 1.
    ASSERT_TRUE(tapAt(*panel->gameObject(), "Center/Match2/ButtonEnter"));
    // The size check covers the opening of the panel too: exactly one room request may exist, the
    // one from the tap. Its index counts from 0, so Match2 asks for 1.
    auto asked = sentOf<gm::PBMsgEnterGuildMatchFightReq>(kRoomReq);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->guild_match_index(), 1);
}

// Guild 2 is both the winner and the player's own guild, so one pairing covers the winner's marks
// and the own background together.
TEST_F(MatchFinalTest, DecidedSemiFinalMarksTheWinnerAndGreysTheLoser) {
    module_core::PBRoleGuildBase base;
    base.set_guild_id(2);
    app::PlayerData::Instance().guildBase = base;
    GM::Instance().MatchType = GM::E_GUILD_KNOCKOUT_MATCH;
    auto res = std::make_shared<gm::PBMsgMatchListRes>();
    gm::PBMatchPairBrief* pair = res->mutable_match_list()->add_match_brief();
    // Guild 1 carries 2 and guild 2 carries 1, and the guild with 1 is the winner: the second
    // side, whose lines are the ones in _lines2.
    guild(pair->mutable_guild_1(), 1, 2);
    guild(pair->mutable_guild_2(), 2, 1);
    // Set after the helper has filled the guild, so that this name is the one that stands. Its
    // brackets are colour markup, which would tint the label if it were not escaped.
    pair->mutable_guild_1()->set_guild_name("[ff0000]red[-]");
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const gm::PBMsgMatchListRes>(res));
    auto* panel = openPanel<features::guildmatch::GuildMatchFinalPanel>(
        features::guildmatch::match_paths::kFinalPanel, bundle);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_title->text(), core::LanguageUtil::Get("GuildMatch_FinalPopup_Title_KnockOut"));
    EXPECT_FALSE(panel->_btnFinalRank->activeSelf());
    EXPECT_TRUE(panel->_btnRank->activeSelf());
    // One pairing: the second block stays hidden.
    EXPECT_FALSE(panel->_match2->gameObject()->activeSelf());
    const features::guildmatch::GuildMatchFinalMatch& block = *panel->_match1;
    ASSERT_EQ(block.mItems.size(), 3u);
    const features::guildmatch::GuildMatchFinalMatchItem &first = *block.mItems[0],
                                                         &second = *block.mItems[1],
                                                         &winner = *block.mItems[2];
    ASSERT_NE(first.face(), nullptr);
    ASSERT_NE(winner.face(), nullptr);
    // The loser's face is drained of colour, not hidden, so both sides stay readable after the
    // decision.
    EXPECT_FLOAT_EQ(saturation(first.face()), 0.0f);
    EXPECT_FLOAT_EQ(saturation(second.face()), 1.0f);
    EXPECT_TRUE(winner._win->activeSelf());
    EXPECT_FALSE(first._win->activeSelf());
    EXPECT_TRUE(winner._hasWiner->activeSelf());
    EXPECT_TRUE(first._guildRank->transform().parent()->gameObject()->activeSelf());
    // The winner is the player's guild: its slots take the own background.
    EXPECT_TRUE(winner._selfBackground->activeSelf());
    EXPECT_FALSE(first._selfBackground->activeSelf());
    // Another player's markup is shown as text.
    EXPECT_NE(first._guildName->text().find(gui::escapeMarkup("[ff0000]red[-]")), std::string::npos);
    // The shared line turns gold as soon as there is a winner; of the two side branches only the
    // winner's follows it.
    EXPECT_TRUE(gold(*block._line));
    for (const auto& line : block._lines2) EXPECT_TRUE(gold(*line));
    for (const auto& line : block._lines1) EXPECT_TRUE(grey(*line));

    // A reply without its list leaves the bracket as it is.
    core::BundlePtr bare = core::Bundle::create();
    // The message is present but its match_list was never touched, which protobuf tells apart from
    // a list that is present and empty. Calling mutable_match_list here, even without adding a
    // pair, would create the list and test something else.
    bare->setValue("Res", std::shared_ptr<const gm::PBMsgMatchListRes>(std::make_shared<gm::PBMsgMatchListRes>()));
    engine::LogCapture logs;
    panel->refreshPanel(bare);
    EXPECT_TRUE(logs.contains("GuildMatchFinalPanel: a match list without its pairings"));
    EXPECT_TRUE(panel->_match1->gameObject()->activeSelf());
    EXPECT_EQ(panel->_match1->mItems.size(), 3u);
}

TEST_F(MatchFinalTest, CrossServerBracketGlowsTheCurrentRoundAndAsksItsRooms) {
    GGM::Instance().MatchType = GGM::E_MATCH_TYPE_42;
    auto res = std::make_shared<ggm::PBS2CMsgMatchGroupListRes>(bracket());
    result(*res, GGM::E_MATCH_TYPE_84, 0, 11, 12, 12);
    result(*res, GGM::E_MATCH_TYPE_84, 1, 13, 14, 14);
    // This is entry 2, which later steps change and then remove. The semi-finals have no entries,
    // so the guilds of the final can only come from this result's own source and destination.
    result(*res, GGM::E_MATCH_TYPE_21, 0, 12, 18, 18);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const ggm::PBS2CMsgMatchGroupListRes>(res));
    auto* panel = openPanel<features::guildmatch::GuildGlobalMatchFinalPanel>(
        features::guildmatch::match_paths::kGlobalFinalPanel, bundle);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->_matchs.size(), 7u);
    EXPECT_EQ(panel->_title->text(), core::LanguageUtil::Get("GuildGlobalMatch_FinalPopup_Title_KnockOut"));
    EXPECT_TRUE(panel->_btnFinalRank->activeSelf());
    EXPECT_FALSE(panel->_btnRank->activeSelf());
    for (int p = 0; p < 7; ++p) {
        const features::guildmatch::GuildGlobalMatchFinalMatch& m = *panel->_matchs[p];
        // Each of the seven blocks owns a glow object, and the round only switches it on or off.
        // With E_MATCH_TYPE_42 as the current type, positions 4 and 5 are lit.
        ASSERT_TRUE(m.mEffect) << p;
        EXPECT_EQ(m.mEffect->activeSelf(), m.MatchType == GGM::E_MATCH_TYPE_42) << p;
    }
    // Quarter-final 0: the second guild won; quarter-final 2 has an empty second place.
    const features::guildmatch::GuildGlobalMatchFinalMatch &q0 = *panel->_matchs[0],
                                                           &q2 = *panel->_matchs[2];
    EXPECT_EQ(q0._item1->mGuildId, 11);
    EXPECT_EQ(q0._item2->mGuildId, 12);
    EXPECT_TRUE(gold(*q0._lines2[0]));
    EXPECT_TRUE(grey(*q0._lines1[0]));
    // Guild 15 has an empty place opposite, so its branch is gold without any result having been
    // sent.
    EXPECT_TRUE(gold(*q2._lines1[0]));
    EXPECT_FALSE(q2._item2->_hasGuild->activeSelf());
    EXPECT_TRUE(q2._item2->_noneGuild->gameObject()->activeSelf());
    // The semi-final 1 is fed by places 4 and 7; the final's result names its two guilds.
    const features::guildmatch::GuildGlobalMatchFinalMatch& final = *panel->_matchs[6];
    EXPECT_EQ(panel->_matchs[5]->_item1->mGuildId, 15);
    EXPECT_EQ(panel->_matchs[5]->_item2->mGuildId, 18);
    EXPECT_EQ(final._item1->mGuildId, 12);
    EXPECT_EQ(final._item2->mGuildId, 18);
    EXPECT_TRUE(gold(*final._lines2[0]));
    EXPECT_EQ(panel->_champion->mGuildId, 18);
    EXPECT_TRUE(panel->_champion->_hasGuild->activeSelf());
    ASSERT_NE(panel->_champion->face(), nullptr);

    // The semi-final 1's button asks for its room by type and group; a slot holding a guild
    // asks for the guild's card.
    ASSERT_TRUE(tapAt(*panel->gameObject(), "Center/Bracket/Match5/ButtonEnter"));
    auto asked = sentOf<ggm::PBC2SMsgMatchGroupInfoReq>(kGlobalRoomReq);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->match_type(), GGM::E_MATCH_TYPE_42);
    EXPECT_EQ(asked[0]->group_index(), 1);
    // Only the increase is checked, so card requests made before the tap would not disturb the
    // test.
    const int cards = sent(kGuildCardReq);
    // Match4 is semi-final 0, and its first side is the winner of quarter-final 0, guild 12, so
    // the tap falls on a filled slot.
    ASSERT_TRUE(tapAt(*panel->gameObject(), "Center/Bracket/Match4/Item1"));
    EXPECT_EQ(sent(kGuildCardReq), cards + 1);

    // A later list with fewer than two places leaves the bracket and champion as they were; one
    // whose final names a winner not listed empties the champion box.
    auto shortRes = std::make_shared<ggm::PBS2CMsgMatchGroupListRes>(bracket({11}));
    // The same bundle is reused with another list. The full list stays untouched in res and is put
    // back a few lines below.
    bundle->setValue("Res", std::shared_ptr<const ggm::PBS2CMsgMatchGroupListRes>(shortRes));
    engine::LogCapture logs;
    panel->refreshPanel(bundle);
    EXPECT_TRUE(logs.contains("fewer than two bracket places"));
    EXPECT_EQ(panel->_champion->mGuildId, 18);
    // Changes the final's winner in place. The bundle holds a pointer to const, but to this same
    // object, so the edit is seen at the next refresh.
    res->mutable_knockout_fight_result(2)->set_win_guild_id(99);
    bundle->setValue("Res", std::shared_ptr<const ggm::PBS2CMsgMatchGroupListRes>(res));
    panel->refreshPanel(bundle);
    EXPECT_EQ(panel->_champion->mGuildId, 0);
    EXPECT_FALSE(panel->_champion->_hasGuild->activeSelf());
    EXPECT_TRUE(panel->_champion->_noneGuild->activeSelf());
    // Winner 99 matches neither 12 nor 18, so neither side advances and the gold from the first
    // drawing must be taken back.
    EXPECT_TRUE(grey(*final._lines1[0]));
    EXPECT_TRUE(grey(*final._lines2[0]));
    // Without the final's result the final is given no guilds: its slots keep what they showed.
    res->mutable_knockout_fight_result()->RemoveLast();
    // No new setValue is needed, because the bundle already points at res, from which the final's
    // entry has just been removed.
    panel->refreshPanel(bundle);
    EXPECT_EQ(final._item1->mGuildId, 12);
    EXPECT_EQ(final._item2->mGuildId, 18);
    EXPECT_NE(final._item1->face(), nullptr);
    // The two kinds of slot differ here: the final's slots keep guilds they were not given anew,
    // while the champion box is empty whenever no champion can be found.
    EXPECT_EQ(panel->_champion->face(), nullptr);
}

}  // namespace

// The member, apply-limit, title, build and boss decisions as case tables: the member order down
// to the code-unit name, who may act on whom, the impeach days, the last-seen thresholds, the
// power input (an empty or "0" input clearing the limit, a shown limit kept as stored), offers
// matched by their kind, the study collect clamp, the hit points, the boss list's marks, box
// numbers of any length, the ranking's pages and row colours.
#include <gtest/gtest.h>

#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "features/guild/guild_boss_rules.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_manage_rules.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace {

using features::guild::GuildBossRules;
using features::guild::GuildMemberRules;
namespace mg = module_guild;

// Builds a member with just the fields the rules read. The last logout time stays 0, which the
// rules take as online.
std::shared_ptr<mg::PBGuildMember> member(int32_t id, int pos, int contribution, int level, const char* name) {
    auto m = std::make_shared<mg::PBGuildMember>();
    m->mutable_role_display()->set_role_id(id);
    m->set_guild_position(pos);
    m->set_contribution(contribution);
    m->mutable_role_display()->set_role_lvl(level);
    m->mutable_role_display()->set_role_name(name);
    return m;
}

TEST(GuildMemberRulesTest, MembersSortByPositionContributionLevelThenOrdinalName) {
    // Position decides first, so 5 and 3 lead. Among the common members 4 has the highest
    // contribution, then 6 has the higher level at contribution 50, and only 2, 7 and 1 are left
    // for the name to order.
    std::vector<std::shared_ptr<mg::PBGuildMember>> list = {
        member(1, 3, 50, 20, "beta"), member(2, 3, 50, 20, "Zed"), member(3, 2, 10, 1, "elder"),
        member(4, 3, 90, 1, "rich"),  member(5, 1, 0, 1, "leader"), member(6, 3, 50, 30, "high"),
        member(7, 3, 50, 20, "alpha")};
    GuildMemberRules::SortMembers(list);
    std::vector<int32_t> ids;
    for (const auto& m : list) ids.push_back(m->role_display().role_id());
    // "Zed" before "alpha" before "beta": upper case sorts first in code-unit order.
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 3, 4, 6, 2, 7, 1}));
}

TEST(GuildMemberRulesTest, TheManagePageFollowsThePairOfPositions) {
    struct Case {
        int me, them;
        bool shown;
        int state;
        bool appoint, demote, swap, kick, title;
        float raise;
    };
    // The leader may demote or swap with an elder but appoints a common member. An elder over a
    // common member can only kick, with the page raised by 75. Facing an equal or higher position,
    // elders and common members get no page.
    for (const Case& c : {Case{1, 2, true, 1, false, true, true, true, true, 0},
                          Case{1, 3, true, 0, true, false, false, true, true, 0},
                          Case{2, 3, true, 2, false, false, false, true, false, 75},
                          Case{2, 2, false, 0, false, false, false, false, false, 0},
                          Case{2, 1, false, 0, false, false, false, false, false, 0},
                          Case{3, 3, false, 0, false, false, false, false, false, 0}}) {
        const GuildMemberRules::ManagePage p = GuildMemberRules::Page(c.me, c.them);
        EXPECT_EQ(p.shown, c.shown) << c.me << " over " << c.them;
        // When the page isn't shown its other fields carry no meaning here, so they aren't
        // compared.
        if (!c.shown) continue;
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ((std::vector<bool>{p.appoint, p.demote, p.swap, p.kick, p.title}),
                  (std::vector<bool>{c.appoint, c.demote, c.swap, c.kick, c.title}));
        EXPECT_EQ(p.raise, c.raise);
    }
    EXPECT_EQ(GuildMemberRules::State(1).height0, 350);
    EXPECT_EQ(GuildMemberRules::State(0).appointY, 67);
    EXPECT_EQ(GuildMemberRules::State(2).height1, 94);
}

TEST(GuildMemberRulesTest, RowButtonsAndTheImpeachDays) {
    // A fixed time keeps the day counts independent of the clock; with the days taken off it still
    // fits the 32-bit logout field.
    const int64_t now = 1'700'000'000;
    constexpr int32_t me = 5001;
    auto leader = member(9, 1, 0, 1, "Lead");
    struct Case {
        int myPos;
        int daysAway;  // -1: online
        bool impeach;
    };
    // An elder may impeach the leader from 3 days away, a common member only from 5.
    for (const Case& c : {Case{2, 3, true}, Case{3, 3, false}, Case{3, 4, false}, Case{3, 5, true},
                          Case{2, 2, false}, Case{2, -1, false}}) {
        // Zero stands for online. The extra 10 seconds put the logout just past the full day count
        // instead of exactly on the border.
        leader->set_last_logout_time(c.daysAway < 0 ? 0 : static_cast<int32_t>(now - c.daysAway * 86400 - 10));
        const auto b = GuildMemberRules::Buttons(c.myPos, me, *leader, now);
        EXPECT_EQ(b.impeach, c.impeach) << "position " << c.myPos << ", " << c.daysAway << " days";
        // No row has position 1, so this expects manage to be off each time, for elders and common
        // members alike.
        EXPECT_EQ(b.manage, c.myPos == 1) << "an elder never manages the leader";
    }
    // On the player's own row quit replaces manage.
    auto own = member(me, 2, 0, 1, "Me");
    EXPECT_TRUE(GuildMemberRules::Buttons(2, me, *own, now).quit);
    EXPECT_FALSE(GuildMemberRules::Buttons(2, me, *own, now).manage);
    // The button is offered on another elder's row although Page(2, 2) isn't shown: the two
    // functions decide separately, and a change to one doesn't carry over to the other.
    EXPECT_TRUE(GuildMemberRules::Buttons(2, me, *member(8, 2, 0, 1, "Other elder"), now).manage);
    EXPECT_FALSE(GuildMemberRules::Buttons(3, me, *member(8, 3, 0, 1, "Common"), now).manage);
}

TEST(GuildMemberRulesTest, LastSeenThresholds) {
    core::LanguageUtil::Init(
        "Guild_Online = online\nGuild_TwoWeeksAgo = long ago\nGuild_WeeksAgo = w\nGuild_DaysAgo = d\n"
        "Guild_HoursAgo = h\nGuild_Minute = m\n");
    const int64_t now = 1'700'000'000;
    struct Case {
        int64_t away;
        const char* text;
    };
    // Units are cut down, not rounded: 20 days are still 2 weeks. Seven full days switch from days
    // to weeks, and 21 days end the counting altogether.
    for (const Case& c : {Case{30, "online"}, Case{59 * 60, "59 m"}, Case{3600, "1 h"}, Case{86400, "1 d"},
                          Case{6 * 86400, "6 d"}, Case{7 * 86400, "1 w"}, Case{14 * 86400, "2 w"},
                          Case{20 * 86400, "2 w"}, Case{21 * 86400, "long ago"}})
        EXPECT_EQ(GuildMemberRules::LastSeenText(now - c.away, now), c.text) << c.away << " s";
    // A logout time of 0 means online; it must not be taken as a moment ages ago.
    EXPECT_EQ(GuildMemberRules::LastSeenText(0, now), "online");
    // Drops this test's language table so that later tests in the same program don't read it.
    core::LanguageUtil::clearInstance();
}

TEST(GuildApplyLimitRulesTest, TheInputCheckAndTheLimitSent) {
    using features::guild::GuildApplyLimitRules;
    // The check gives 1 for a usable number, 0 for a lone "0" and -1 for the rest. The number to
    // send is a separate answer: empty input fails the check yet sends 0, which clears the limit.
    struct Case {
        const char* text;
        int check;
        int32_t sentFromNoLimit;  // -1: refused
    };
    // The input counts in units of 10,000, so "999" sends 9,990,000. Leading zeros, letters and a
    // fourth digit are refused.
    for (const Case& c : {Case{"", -1, 0}, Case{"0", 0, 0}, Case{"00", -1, -1}, Case{"012", -1, -1},
                          Case{"1a", -1, -1}, Case{"999", 1, 9'990'000}, Case{"1000", -1, -1}, Case{"5", 1, 50'000}}) {
        EXPECT_EQ(GuildApplyLimitRules::CheckInput(c.text), c.check) << '"' << c.text << '"';
        EXPECT_EQ(GuildApplyLimitRules::LimitToSend(c.text, 0), c.sentFromNoLimit) << '"' << c.text << '"';
    }
    // A stored 15,000 shows as 1 and is kept as stored while the input still shows it.
    EXPECT_EQ(GuildApplyLimitRules::ShownLimit(15'000), "1");
    // No limit shows as empty text, which LimitToSend turns back into 0, so an untouched input
    // changes nothing.
    EXPECT_EQ(GuildApplyLimitRules::ShownLimit(0), "");
    // Multiplying the shown 1 would send 10,000 and silently lower the stored limit; only a
    // changed input such as "2" is multiplied.
    EXPECT_EQ(GuildApplyLimitRules::LimitToSend("1", 15'000), 15'000);
    EXPECT_EQ(GuildApplyLimitRules::LimitToSend("2", 15'000), 20'000);
}

TEST(GuildTitleRulesTest, RowsTwoALineAndTouchingTheChosenRowClears) {
    using features::guild::GuildTitleRules;
    EXPECT_EQ(GuildTitleRules::kRows, 22);
    EXPECT_EQ(GuildTitleRules::RowX(3), 242);
    EXPECT_EQ(GuildTitleRules::RowY(3), -76);
    EXPECT_EQ(GuildTitleRules::RowY(21), -760);
    // Zero means no title is chosen, so touching row 5 again gives 0, and touching 7 then selects
    // it.
    int chosen = 5;
    chosen = GuildTitleRules::Toggle(chosen, 5);
    EXPECT_EQ(chosen, 0);
    chosen = GuildTitleRules::Toggle(chosen, 7);
    EXPECT_EQ(chosen, 7);
}

TEST(GuildBuildRulesTest, OffersAreMatchedByKindAndNeedOneOfEach) {
    using features::guild::GuildBuildRules;
    // Each price is the kind times 100, so 100 identifies the silver offer and 200 the gold one
    // wherever they stand in the list.
    auto offers = [](std::vector<int> types) {
        mg::PBMsgEnterGuildBuildRes res;
        for (int t : types) {
            mg::PBGuildBuild* b = res.mutable_build_list()->add_build_list();
            b->set_build_type(t);
            b->set_need_money(t * 100);
        }
        return res;
    };
    // The offers are reached through pointers, so the message is kept in a named variable that
    // outlives them.
    const mg::PBMsgEnterGuildBuildRes swapped = offers({2, 1});
    const GuildBuildRules::Offers o = GuildBuildRules::OffersOf(swapped);
    ASSERT_TRUE(o.valid());
    EXPECT_EQ(o.silver->need_money(), 100) << "the silver row takes the silver offer wherever it is";
    EXPECT_EQ(o.gold->need_money(), 200);
    // Refused are a missing kind, an extra offer even when both kinds are there, the same kind
    // twice, and an unknown kind.
    for (const auto& bad : {offers({1}), offers({1, 2, 2}), offers({1, 1}), offers({1, 3})})
        EXPECT_FALSE(GuildBuildRules::OffersOf(bad).valid());
    EXPECT_EQ(GuildBuildRules::BuildsLeft(3, 3), 0);
    engine::LogCapture log;
    EXPECT_EQ(GuildBuildRules::SilverAfterCollect(100, 40), 60);
    // 100 less 140 would be -40: the result is held at 0, while the log keeps the raw figure.
    EXPECT_EQ(GuildBuildRules::SilverAfterCollect(100, 140), 0);
    EXPECT_TRUE(log.contains("PBMsgGetStudyAwardRes.master_get_silver : -40"));
}

TEST(GuildBossRulesTest, HitPoints) {
    struct Case {
        int remain, max;
        bool killed, draw;
    };
    // Killed depends on the remaining points being 0 or less, and the bar on the maximum being
    // above 0. The two are independent: 50 of 0 is alive without a bar.
    for (const Case& c : {Case{0, 100, true, true}, Case{1, 100, false, true}, Case{50, 0, false, false},
                          Case{-3, 0, true, false}}) {
        const GuildBossRules::HpView v = GuildBossRules::Hp(c.remain, c.max);
        EXPECT_EQ(v.killed, c.killed) << c.remain << "/" << c.max;
        EXPECT_EQ(v.fightEnabled, !c.killed);
        EXPECT_EQ(v.remainShown, !c.killed);
        EXPECT_EQ(v.drawBar, c.draw);
    }
}

TEST(GuildBossRulesTest, TheBossListMarksInBothModes) {
    for (bool setMode : {false, true}) {
        // The unlocked ids come unsorted, with the newest boss, 3, in front, so being last is not
        // a matter of standing at the end of the list. The final 2 is the boss chosen next.
        auto marks = GuildBossRules::ListMarks({3, 1, 2}, setMode, 2);
        // The marks are looked up by boss id, not by place in the list.
        EXPECT_TRUE(marks[1].cleared);
        EXPECT_TRUE(marks[2].cleared);
        EXPECT_FALSE(marks[3].cleared) << "the last unlocked boss is the one being fought";
        for (int id : {1, 2, 3}) EXPECT_EQ(marks[id].choiceFrame, setMode);
        // The choice shows only in set mode; otherwise the same chosen id leaves no mark.
        EXPECT_EQ(marks[2].chosen, setMode);
        EXPECT_FALSE(marks[1].chosen);
    }
}

TEST(GuildBossRulesTest, BoxNumbersPagesAndRowColours) {
    EXPECT_EQ(GuildBossRules::BoxNumberSprites(7), (std::vector<std::string>{"sl_7"}));
    EXPECT_EQ(GuildBossRules::BoxNumberSprites(12), (std::vector<std::string>{"sl_1", "sl_2"}));
    // One sprite per digit, with inner zeros kept, so the number may have any length.
    EXPECT_EQ(GuildBossRules::BoxNumberSprites(105), (std::vector<std::string>{"sl_1", "sl_0", "sl_5"}));

    // The second argument is the index of the first row, not a page number: from row 20 of 23
    // three rows remain. A start at the end or below 0 gives none.
    EXPECT_EQ(GuildBossRules::RowsOnPage(23, 0), 10);
    EXPECT_EQ(GuildBossRules::RowsOnPage(23, 20), 3);
    EXPECT_EQ(GuildBossRules::RowsOnPage(23, 23), 0);
    EXPECT_EQ(GuildBossRules::RowsOnPage(23, -1), 0);
    // Here the second argument is a page counted from 1. At ten rows a page 23 rows fill three
    // pages, and exactly 10 rows make no second one.
    EXPECT_TRUE(GuildBossRules::NextShown(23, 2));
    EXPECT_FALSE(GuildBossRules::NextShown(23, 3));
    EXPECT_FALSE(GuildBossRules::NextShown(10, 1));
    EXPECT_FALSE(GuildBossRules::PrevShown(1));
    EXPECT_TRUE(GuildBossRules::PrevShown(2));

    using core::ConstDefine;
    // The player's own colour wins over the one for rank 2.
    EXPECT_EQ(GuildBossRules::RankColor(2, true), ConstDefine::_COLOR_SELF);
    EXPECT_EQ(GuildBossRules::RankColor(2, false), ConstDefine::_COLOR_TOP_2);
    EXPECT_EQ(GuildBossRules::RankColor(4, false), ConstDefine::_COLOR_COMMON);
    // Rank 0 yields an empty optional, so a caller must check it before using the colour.
    EXPECT_FALSE(GuildBossRules::RankColor(0, false).has_value());
}

}  // namespace

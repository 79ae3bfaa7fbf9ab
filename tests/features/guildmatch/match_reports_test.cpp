// A room's fight reports and the result popup from the shipped templates: rows 135 apart
// numbered from 1 with the winner marks of each tournament, a second report list rebuilding the
// popup, a row replaying through its own tournament, and the result popup's validation with its
// close leaving the battle and clearing the named tournament's replay flag.
#include "features/guildmatch/match_reports.h"

#include <gtest/gtest.h>

#include "../guild/guild_popup_fixture.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/battle/fight_data.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "gui/label.h"
#include "protocol/module_fight.pb.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;

// The request id counted to show that a replayed row asks the server for its report.
constexpr int kReportFetch = 1053;

// The two tournament managers are singletons that outlive a case, so a flag raised in one case
// would still be up in the next unless the teardown clears it.
class MatchReportsTest : public guildtest::GuildPopupTest {
protected:
    // Component types are registered before a case opens its first template. The single text
    // loaded here is the one the rows format, so the row at index 1 reads "Fight 2".
    MatchReportsTest() {
        features::guildmatch::registerGuildMatchComponents();
        core::LanguageUtil::Init("GuildMatch_FightNum = Fight {0}\n");
    }
    // Popups are closed and two frames run before the flags are written, so the last word on both
    // Fighting flags is the teardown's, even when a case stopped half way with a popup open.
    void TearDown() override {
        manager().CloseAllPopups();
        frames(2);
        features::guildmatch::GuildMatchManager::Instance().Fighting = false;
        features::guildmatch::GuildGlobalMatchManager::Instance().Fighting = false;
    }
    // Name and id go together, so role 11 is "R11". The hero is the same for all roles because no
    // case here compares heroes.
    static module_define::PBRoleDisplay role(int id) {
        module_define::PBRoleDisplay r;
        r.set_role_id(id);
        r.set_role_name("R" + std::to_string(id));
        r.set_main_hero_id(1001);
        return r;
    }
    // Builds a local report list with two guild briefs and the given number of fights. Fight i has
    // report 1000 + i and roles i * 10 and i * 10 + 1: fight 1 is report 1001 between roles 10 and
    // 11.
    static std::shared_ptr<gm::PBGuildMatchReportListRes> localList(int fights) {
        auto res = std::make_shared<gm::PBGuildMatchReportListRes>();
        for (int g = 0; g < 2; ++g) *res->add_match_brief()->mutable_role_display() = role(100 + g);
        for (int i = 0; i < fights; ++i) {
            gm::PBGuildMatchReportPairDisplay* pair = res->add_match_report();
            pair->set_report_id(1000 + i);
            for (int side = 0; side < 2; ++side) {
                gm::PBGuildMatchReportDisplay* d = pair->add_pair_display();
                *d->mutable_role_display() = role(i * 10 + side);
                // Here the result belongs to a fighter, not to the fight. The winner alternates:
                // side 0 takes fights 0 and 2, side 1 takes fight 1, so a mark put on the wrong
                // side shows up in the next row at the latest.
                d->set_fight_result(side == i % 2 ? 1 : 0);
            }
        }
        return res;
    }
    // The casts are static and nothing checks them, so global must be true exactly when res really
    // is a cross-server list. Both kinds go under the same "res" key, each as a pointer to its own
    // message type.
    static core::BundlePtr bundleOf(std::shared_ptr<const google::protobuf::Message> res, bool global = false) {
        core::BundlePtr b = core::Bundle::create();
        if (global) {
            b->setValue("res", std::static_pointer_cast<const ggm::PBS2CMsgReportListRes>(res));
        } else {
            b->setValue("res", std::static_pointer_cast<const gm::PBGuildMatchReportListRes>(res));
        }
        return b;
    }
    // A mark counts only when the sprite exists and its own object is active; a missing sprite
    // reads as not won.
    static bool won(const features::guildmatch::GuildMatchReportItemBrief& f) {
        return f.WinSpt && f.WinSpt->activeSelf();
    }
};

TEST_F(MatchReportsTest, LocalRowsTheirMarksAndARefreshThatRebuilds) {
    auto* popup = open<features::guildmatch::GuildMatchReportPopup>(
        features::guildmatch::match_paths::kReportPopup.c_str(), bundleOf(localList(3)));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rows().size(), 3u);
    EXPECT_EQ(popup->headers().size(), 2u);
    for (int i = 0; i < 3; ++i) {
        const features::guildmatch::GuildMatchReportItem& row = *popup->rows()[i];
        // Rows grow downwards from zero: 0, -135 and -270 for the three fights.
        EXPECT_FLOAT_EQ(row.transform().localPosition().y, -135.0f * i);
        EXPECT_EQ(row._fightNumLb->text(), "Fight " + std::to_string(i + 1));
        ASSERT_EQ(row.fighters().size(), 2u);
        EXPECT_EQ(won(*row.fighters()[0]), i % 2 == 0);
        EXPECT_EQ(won(*row.fighters()[1]), i % 2 == 1);
    }
    // The last row carries 1000 + 2, which ties the rows to the order of the list.
    EXPECT_EQ(popup->rows()[2]->reportId, 1002);
    // A row replays through the local tournament: the report is fetched first.
    popup->rows()[1]->OnPlayFight();
    EXPECT_EQ(sent(kReportFetch), 1);
    // The id noted is that of row 1, 1000 + 1, and it is looked up in the local manager, not in
    // the cross-server one.
    EXPECT_EQ(features::guildmatch::GuildMatchManager::Instance().requestedReports().count(1001),
              1u);

    // The next round's list while the popup is open: headers and rows are built again.
    auto next = localList(4);
    next->mutable_match_brief()->RemoveLast();  // fewer than two guilds: no headers
    // Four rows after this call, not seven, show that the three old rows were dropped rather than
    // added to.
    popup->refreshPanel(bundleOf(next));
    EXPECT_EQ(popup->rows().size(), 4u);
    EXPECT_TRUE(popup->headers().empty());
}

TEST_F(MatchReportsTest, CrossServerMarksFollowTheFightsResult) {
    auto res = std::make_shared<ggm::PBS2CMsgReportListRes>();
    // One result per fight here, not one per fighter. The reports get the ids 51, 52 and 50, in
    // row order.
    for (int result : {1, 2, 0}) {
        ggm::PBCOneFightInfo* f = res->add_fight_list();
        *f->mutable_src_role_display() = role(1);
        *f->mutable_des_role_display() = role(2);
        f->set_fight_result(result);
        f->set_report_id(50 + result);
    }
    res->add_fight_list();  // no fighters: an empty row that does not react
    auto* popup = open<features::guildmatch::GuildGlobalMatchReportPopup>(
        features::guildmatch::match_paths::kGlobalReportPopup.c_str(), bundleOf(res, true));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rows().size(), 4u);
    // Two headers are expected although the message is given nothing but fights, whereas the local
    // popup builds none when it has fewer than two guilds.
    EXPECT_EQ(popup->headers().size(), 2u);
    // In the order of the results above: 1 marks the source side, 2 the other side, 0 neither.
    const std::pair<bool, bool> marks[] = {{true, false}, {false, true}, {false, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(won(*popup->rows()[i]->fighters()[0]), marks[i].first) << i;
        EXPECT_EQ(won(*popup->rows()[i]->fighters()[1]), marks[i].second) << i;
    }
    EXPECT_FALSE(popup->rows()[3]->clickable());
    popup->rows()[0]->OnPlayFight();
    EXPECT_EQ(
        features::guildmatch::GuildGlobalMatchManager::Instance().requestedReports().count(51), 1u);
}

TEST_F(MatchReportsTest, TheResultPopupChecksItsReportAndItsCloseEndsTheBattle) {
    int ends = 0;
    engine::Subscriptions subs;
    // The handler holds ends by reference; subs is declared after it and therefore destroyed
    // first, so the handler cannot outlive the counter.
    subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_END, [&](int32_t, const core::BundlePtr& b) {
        ++ends;
        EXPECT_TRUE(b && b->getValue<int>("jump") == 0);
    });
    // A type of 0 means that the bundle names no tournament at all; emptySide leaves the second
    // side without heroes.
    struct Case {
        int type;
        int reportType;
        bool emptySide;
        bool shown;
    };
    // Report type 1 with heroes on both sides is shown, with or without a tournament named. Report
    // type 2 and a side without heroes are each turned down.
    for (const Case& c :
         {Case{features::guildmatch::Normal, 1, false, true},
          Case{features::guildmatch::Global, 2, false, false},
          Case{features::guildmatch::Normal, 1, true, false}, Case{0, 1, false, true}}) {
        // Both flags are raised again for each case, since the close before may have cleared one.
        // With both up, clearing the wrong one is noticed.
        features::guildmatch::GuildMatchManager::Instance().Fighting = true;
        features::guildmatch::GuildGlobalMatchManager::Instance().Fighting = true;
        auto report = std::make_shared<module_fight::PBFightEndReport>();
        report->set_report_type(c.reportType);
        report->mutable_src_client()->add_herolist();
        if (!c.emptySide) report->mutable_dec_client()->add_herolist();
        report->set_fight_result(1);
        *report->mutable_role_display1() = role(1);
        *report->mutable_role_display2() = role(2);
        report->set_name1("[ff0000]A");
        report->set_name2("B");
        core::BundlePtr b = core::Bundle::create();
        b->setValue("endReport", std::shared_ptr<const module_fight::PBFightEndReport>(report));
        if (c.type != 0) b->setValue(features::guildmatch::kGuildMatchTypeKey, c.type);
        auto* popup = open<features::guildmatch::GuildMatchResultPopup>(
            features::guildmatch::match_paths::kResultPopup.c_str(), b);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->shown(), c.shown) << c.type << " " << c.reportType;
        if (c.shown) {
            // The source side gets the first flag and the other side the second. With fight result
            // 1 the second flag is drawn with no saturation.
            EXPECT_EQ(popup->RoleInfo1->_flag->spriteName(), "icon_gong");
            EXPECT_EQ(popup->RoleInfo2->_flag->spriteName(), "icon_shou");
            EXPECT_EQ(popup->RoleInfo2->_flag->saturation(), 0.0f);
        }
        // The counter runs on through the cases, so the close is measured as a difference. It has
        // to end the battle even when the report was turned down.
        const int before = ends;
        popup->onClose();
        EXPECT_EQ(ends, before + 1);
        // Normal leaves only the cross-server flag up, Global only the local one, and a bundle
        // without a tournament leaves both up.
        EXPECT_EQ(features::guildmatch::GuildMatchManager::Instance().Fighting,
                  c.type != features::guildmatch::Normal);
        EXPECT_EQ(features::guildmatch::GuildGlobalMatchManager::Instance().Fighting,
                  c.type != features::guildmatch::Global);
        frames(30);
    }
}

// Unlike the case above, the popup is not opened by the test but has to come from the end of a
// battle, so the tournaments' handlers are installed first.
TEST_F(MatchReportsTest, AMatchReplayEndsOnTheResultPopupOrAtOnceWithoutAReport) {
    features::guildmatch::installGuildMatch();
    int ends = 0;
    engine::Subscriptions subs;
    subs += core::MsgManager::Instance().subscribe(core::MsgID::FIGHT_END, [&](int32_t, const core::BundlePtr&) { ++ends; });
    auto report = std::make_shared<module_fight::PBFightEndReport>();
    report->set_report_type(1);
    report->mutable_src_client()->add_herolist();
    report->mutable_dec_client()->add_herolist();
    core::BundlePtr battle = core::Bundle::create();
    battle->setValue("endReport", std::shared_ptr<const module_fight::PBFightEndReport>(report));
    battle->setValue(features::guildmatch::kGuildMatchTypeKey,
                     static_cast<int>(features::guildmatch::Normal));
    features::guildmatch::GuildMatchManager::Instance().Fighting = true;
    features::battle::FightData& fights = features::battle::FightData::Instance();
    // The report travels in the bundle given here; FightEnd below is passed none.
    fights.SetFightData(battle, 0, features::battle::FightData::GuildMatch, true);
    fights.FightEnd(true, nullptr, 0, 0);
    frames(2);
    // The popup holds the battle until it is closed; the replay flag keeps the room waiting.
    auto* popup = dynamic_cast<features::guildmatch::GuildMatchResultPopup*>(
        manager().CheckPanelBase(features::guildmatch::match_paths::kResultPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(features::guildmatch::GuildMatchManager::Instance().Fighting);
    popup->onClose();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(features::guildmatch::GuildMatchManager::Instance().Fighting);
    frames(30);

    // Left without a report: the battle ends at once and both flags clear.
    features::guildmatch::GuildGlobalMatchManager::Instance().Fighting = true;
    // This bundle names the cross-server tournament but has no "endReport".
    core::BundlePtr bare = core::Bundle::create();
    bare->setValue(features::guildmatch::kGuildMatchTypeKey,
                   static_cast<int>(features::guildmatch::Global));
    fights.SetFightData(bare, 0, features::battle::FightData::GuildMatch, true);
    fights.FightEnd(false, nullptr, 0, 0);
    // The count goes on from the first battle, 1 + 1. No frame runs in between, so the end comes
    // within the FightEnd call itself.
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(features::guildmatch::GuildGlobalMatchManager::Instance().Fighting);
}

}  // namespace

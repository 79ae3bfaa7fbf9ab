// The guild cache: fills keep the first record of a role and skip illegal ones, removals and
// changes act on the shared records in place, and an empty application list empties the
// applications.
#include "features/guild/guild_cache.h"

#include <gtest/gtest.h>

#include "app/player_data.h"
#include "engine/log.h"
#include "engine/services.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace {

using features::guild::CachedGuildData;
using module_guild::PBGuildMember;

// Appends one record. With display false the role id argument is dropped and no role display is
// set, which is how detail() makes its illegal record for 9.
void member(module_guild::PBGuildMemberList& list, int roleId, int position, int leaderId = 0,
            bool display = true) {
    PBGuildMember* m = list.add_memeber_list();
    m->set_guild_position(position);
    m->set_leader_id(leaderId);
    if (display) {
        m->mutable_role_display()->set_role_id(roleId);
        m->mutable_role_display()->set_role_name("role " + std::to_string(roleId));
    }
}

// Services are reset before and after each test, so no guild data carries over;
// MyPositionAndManagers depends on that when it expects -1 before any fill.
class GuildCacheTest : public ::testing::Test {
protected:
    GuildCacheTest() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
    }
    ~GuildCacheTest() override { engine::resetAllServices(); }

    // A detail record of guild 7 with members 1 (leader), 2 (elder), 2 again, an illegal one
    // without display, one with a negative leader id, and 3 (common).
    static std::shared_ptr<module_guild::PBGuildDetailInfo> detail() {
        auto d = std::make_shared<module_guild::PBGuildDetailInfo>();
        d->mutable_brief_info()->set_guild_id(7);
        d->mutable_brief_info()->set_guild_name("Plum");
        module_guild::PBGuildMemberList& list = *d->mutable_member_list();
        member(list, 1, 1);
        member(list, 2, 2);
        member(list, 2, 3);
        member(list, 9, 3, 0, false);
        member(list, 8, 3, -1);
        member(list, 3, 3);
        return d;
    }

    CachedGuildData& cache() { return CachedGuildData::Instance(); }
    engine::LogCapture log;
};

TEST_F(GuildCacheTest, AFillKeepsTheFirstRecordOfARoleAndSkipsIllegalOnes) {
    cache().InitGuildData(detail());
    // Six records go in and three stay: the second 2, the one without display and the one with
    // leader id -1 are dropped.
    ASSERT_EQ(cache().MemberList().size(), 3u);
    // Index 1 is role 2, so the fill keeps the order of the received list.
    EXPECT_EQ(cache().MemberList()[1]->role_display().role_id(), 2);
    EXPECT_EQ(cache().GetMemberByRoleId(2)->guild_position(), 2);  // the first record of role 2
    // This record does have a display; the negative leader id alone is enough to reject it.
    EXPECT_EQ(cache().GetMemberByRoleId(8), nullptr);
    EXPECT_TRUE(log.contains("the guild member is illegal!!"));
    ASSERT_NE(cache().BriefInfo(), nullptr);
    EXPECT_EQ(cache().BriefInfo()->guild_name(), "Plum");
}

TEST_F(GuildCacheTest, AMissingDetailOrAnEmptyMemberListKeepsWhatWasCached) {
    cache().InitGuildData(detail());
    cache().InitGuildData(nullptr);
    EXPECT_TRUE(log.contains("guildDetailInfo is null"));
    // An empty member list counts as missing data and leaves the three members alone, whereas an
    // empty application list clears the applications.
    cache().InitGuildMemberList({});
    EXPECT_TRUE(log.contains("the memberlist is null"));
    EXPECT_EQ(cache().MemberList().size(), 3u);
}

TEST_F(GuildCacheTest, RemovalsAndChangesActOnTheSharedRecords) {
    cache().InitGuildData(detail());
    CachedGuildData::MemberPtr held = cache().GetMemberByRoleId(3);
    // A copy by value, so the edits below can reach the cached record only through
    // ModifyGuildMember.
    PBGuildMember change = *held;
    change.set_guild_position(2);
    change.set_contribution(55);
    cache().ModifyGuildMember(&change);
    EXPECT_EQ(held->guild_position(), 2);  // the row that holds the record sees it
    EXPECT_EQ(held->contribution(), 55);

    // Only the role id is set, since removal matches on it. No cached member has id 42, so the
    // call returns false, logs the id and removes nothing.
    PBGuildMember stranger;
    stranger.mutable_role_display()->set_role_id(42);
    EXPECT_FALSE(cache().DeleteGuildMember(&stranger));
    EXPECT_TRUE(log.contains("can not find the member,who's id is :42"));
    EXPECT_EQ(cache().MemberList().size(), 3u);
    // The argument is the cached record itself; held shares its ownership, so the record outlives
    // its removal from the cache.
    EXPECT_TRUE(cache().DeleteGuildMember(held.get()));
    EXPECT_EQ(cache().MemberList().size(), 2u);
    EXPECT_EQ(cache().GetMemberByRoleId(3), nullptr);
}

TEST_F(GuildCacheTest, MyPositionAndManagers) {
    EXPECT_EQ(cache().GetMyPosition(), -1);
    cache().InitGuildData(detail());
    app::PlayerData::Instance().roleId = 2;
    // Role 2 came twice, first with position 2 and then with 3; the answer 2 again shows the first
    // record winning.
    EXPECT_EQ(cache().GetMyPosition(), 2);
    EXPECT_TRUE(CachedGuildData::IsGuildManager(cache().GetMemberByRoleId(1).get()));
    EXPECT_FALSE(CachedGuildData::IsGuildManager(cache().GetMemberByRoleId(3).get()));
    // Position 7 is none of the known ones, so the answer is false with a log line. No role
    // display is set, hence the id 0 in that line.
    PBGuildMember odd;
    odd.set_guild_position(7);
    EXPECT_FALSE(CachedGuildData::IsGuildManager(&odd));
    EXPECT_TRUE(log.contains("This should never happen. rold_id : 0"));
}

TEST_F(GuildCacheTest, AnEmptyApplicationListEmptiesTheApplications) {
    auto owner = std::make_shared<module_guild::PBGuildApplicationList>();
    for (int id : {5, 6, 5}) {
        module_guild::PBGuildApplication* a = owner->add_application_list();
        a->mutable_role_display()->set_role_id(id);
    }
    std::vector<CachedGuildData::ApplyPtr> list;
    // The aliasing constructor points at one application while sharing ownership of the whole list
    // message, so the message lives as long as any of these pointers does.
    for (auto& a : *owner->mutable_application_list()) list.emplace_back(owner, &a);
    cache().InitGuildApplyList(list);
    // The ids were 5, 6 and 5: the repeated 5 is dropped, and deleting 5 then leaves only 6.
    EXPECT_EQ(cache().ApplyList().size(), 2u);
    cache().DeleteGuildApplyMember(5);
    EXPECT_EQ(cache().ApplyList().size(), 1u);
    // Applications handled elsewhere are gone from the server's list: they must go here too.
    cache().InitGuildApplyList({});
    EXPECT_TRUE(cache().ApplyList().empty());
    // Deleting from an empty store only logs.
    cache().DeleteGuildApplyMember(6);
    EXPECT_TRUE(log.contains("the mMemberApplyDict has no element!"));
}

TEST_F(GuildCacheTest, ClearForgetsEverything) {
    cache().InitGuildData(detail());
    cache().Clear();
    // After Clear the brief info is a null pointer, not an empty record, so callers have to test
    // it before use.
    EXPECT_EQ(cache().BriefInfo(), nullptr);
    EXPECT_TRUE(cache().MemberList().empty());
}

}  // namespace

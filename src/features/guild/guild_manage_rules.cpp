/*
 * Holds the decisions behind the guild management screens as static functions that work on their
 * arguments and keep no state. The screens pass in positions, role ids, server time or typed text
 * and get back an order, a set of buttons, a page layout or a number to send. Apart from language
 * lookups and one log call, nothing outside the arguments is consulted.
 */
#include "features/guild/guild_manage_rules.h"

#include <algorithm>
#include <tuple>

#include "core/language_util.h"
#include "engine/log.h"
#include "features/guild/guild_cache.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace features::guild {

using core::LanguageUtil;
namespace mg = module_guild;

void GuildMemberRules::SortMembers(std::vector<MemberPtr>& members) {
    std::sort(members.begin(), members.end(), [](const MemberPtr& a, const MemberPtr& b) {
        const auto& ra = a->role_display();
        const auto& rb = b->role_display();
        // Negation turns an ascending tuple comparison into a descending one. The values are
        // widened to 64 bits first, so the smallest 32-bit number can be negated too.
        return std::make_tuple(a->guild_position(), -static_cast<int64_t>(a->contribution()),
                               -static_cast<int64_t>(ra.role_lvl()), std::string_view(ra.role_name()),
                               ra.role_id()) <
               std::make_tuple(b->guild_position(), -static_cast<int64_t>(b->contribution()),
                               -static_cast<int64_t>(rb.role_lvl()), std::string_view(rb.role_name()),
                               rb.role_id());
    });
}

std::string GuildMemberRules::LastSeenText(int64_t lastLogout, int64_t nowSeconds) {
    if (lastLogout == 0) return LanguageUtil::Get("Guild_Online");
    // A logout time ahead of the server clock counts as no time elapsed and reads as online.
    const int64_t elapsed = std::max<int64_t>(0, nowSeconds - lastLogout);
    const int64_t days = elapsed / 86400;
    if (days > 20) return LanguageUtil::Get("Guild_TwoWeeksAgo");
    // Whole weeks, rounded down: 7 to 13 days give 1, 14 to 20 give 2. From day 21 the fixed text
    // above takes over.
    if (days > 6) return std::to_string(days / 7) + " " + LanguageUtil::Get("Guild_WeeksAgo");
    if (days >= 1) return std::to_string(days) + " " + LanguageUtil::Get("Guild_DaysAgo");
    if (elapsed >= 3600) return std::to_string(elapsed / 3600) + " " + LanguageUtil::Get("Guild_HoursAgo");
    if (elapsed >= 60) return std::to_string(elapsed / 60) + " " + LanguageUtil::Get("Guild_Minute");
    return LanguageUtil::Get("Guild_Online");
}

int GuildMemberRules::ImpeachDays(int myPosition) { return myPosition == E_GUILD_MEMBER_ELDER ? 3 : 5; }

// Other positions than elder and leader never get the manage button. Impeaching is open to any
// position, but only on the leader's row, and not on one's own.
GuildMemberRules::RowButtons GuildMemberRules::Buttons(int myPosition, int32_t myRoleId,
                                                       const mg::PBGuildMember& member, int64_t nowSeconds) {
    RowButtons b;
    const bool own = member.role_display().role_id() == myRoleId;
    const bool leaderRow = member.guild_position() == E_GUILD_MEMBER_LEADER;
    if (myPosition == E_GUILD_MEMBER_ELDER) b.manage = !leaderRow && !own;
    if (myPosition == E_GUILD_MEMBER_LEADER) b.manage = !own;
    b.quit = own;
    if (leaderRow && !own && member.last_logout_time() != 0) {
        // Whole days are compared: after 4 days and 23 hours the result is 4, which is enough for
        // an elder (3) but not for a common member (5).
        const int64_t days = (nowSeconds - member.last_logout_time()) / 86400;
        b.impeach = days >= ImpeachDays(myPosition);
    }
    return b;
}

GuildMemberRules::ManagePage GuildMemberRules::Page(int myPosition, int memberPosition) {
    ManagePage p;
    if (myPosition == E_GUILD_MEMBER_LEADER && memberPosition == E_GUILD_MEMBER_ELDER) {
        // The values follow the field order of ManagePage: shown, state, appoint, demote, swap,
        // kick, title, raise. Inserting a field in the struct shifts these lists silently.
        p = {true, 1, false, true, true, true, true, 0};
    } else if (myPosition == E_GUILD_MEMBER_LEADER && memberPosition == E_GUILD_MEMBER_COMMON) {
        p = {true, 0, true, false, false, true, true, 0};
    } else if (myPosition == E_GUILD_MEMBER_ELDER && memberPosition == E_GUILD_MEMBER_COMMON) {
        p = {true, 2, false, false, false, true, false, 75};
    }
    return p;
}

GuildMemberRules::PageState GuildMemberRules::State(int state) {
    switch (state) {
        case 1: return {350, 334, 147};
        case 2: return {107, 94, 147};
        default: return {276, 260, 67};
    }
}

int GuildApplyLimitRules::CheckInput(const std::string& text) {
    if (text.empty() || text.size() > static_cast<size_t>(GUILD_POWERLIMIT_LENGTH)) return -1;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    if (text == "0") return 0;
    if (text[0] == '0') return -1;
    return 1;
}

std::string GuildApplyLimitRules::ShownLimit(int32_t needRolePower) {
    return needRolePower != 0 ? std::to_string(needRolePower / kUnit) : std::string();
}

// With 25000 stored the input shows "2"; confirming it untouched returns 25000, while typing "3"
// returns 30000. Three digits at most give 9990000, well within 32 bits.
int32_t GuildApplyLimitRules::LimitToSend(const std::string& text, int32_t needRolePower) {
    if (text.empty() || CheckInput(text) == 0) return 0;
    if (CheckInput(text) < 0) return -1;
    if (text == ShownLimit(needRolePower)) return needRolePower;
    return std::stoi(text) * kUnit;
}

// The pointers lead into res, so the offers must not outlive it.
GuildBuildRules::Offers GuildBuildRules::OffersOf(const mg::PBMsgEnterGuildBuildRes& res) {
    Offers o;
    if (res.build_list().build_list_size() != 2) return o;
    for (const mg::PBGuildBuild& b : res.build_list().build_list()) {
        const mg::PBGuildBuild** slot = b.build_type() == module_define::E_GUILD_BUILD_SILVER ? &o.silver
                                        : b.build_type() == module_define::E_GUILD_BUILD_GOLD ? &o.gold
                                                                                              : nullptr;
        if (!slot || *slot) return {};  // an unknown kind, or two of one kind
        *slot = &b;
    }
    return o;
}

int64_t GuildBuildRules::SilverAfterCollect(int64_t waiting, int64_t collected) {
    // 30 waiting with 50 collected gives -20, which is logged and returned as 0.
    const int64_t left = waiting - collected;
    if (left < 0) {
        engine::Log::error("PBMsgGetStudyAwardRes.master_get_silver : " + std::to_string(left));
        return 0;
    }
    return left;
}

}  // namespace features::guild

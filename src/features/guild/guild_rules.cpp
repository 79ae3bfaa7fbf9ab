/*
 * Decides what the guild screens do, with no widget touched. The seek rules depend on their
 * arguments alone: they grade a name and purse, route a join reply, read a typed id and order or
 * filter listed guilds. ApplyGuildBroadcast differs, since it edits the shared CachedGuildData and
 * reports what the panel still has to do. GuildExpProgress reads the level table for the bar's two
 * numbers.
 */
#include "features/guild/guild_rules.h"

#include <algorithm>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/text.h"
#include "engine/log.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_constant.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_guild.pb.h"

namespace features::guild {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. Six
// three-byte characters, 18 bytes in all, count as six.
size_t characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

GuildSeekRules::CreateCheck GuildSeekRules::checkCreate(const std::string& name, int gold) {
    if (name.empty()) return CreateCheck::Empty;
    if (characters(name) > GUILD_NAME_LENGTH) return CreateCheck::TooLong;
    if (gold < GuildConstant::kCreateCost) return CreateCheck::NoGold;
    return CreateCheck::Confirm;
}

GuildSeekRules::JoinRoute GuildSeekRules::routeJoin(const module_guild::PBMsgJoinGuildRes* res) {
    if (res == nullptr) return JoinRoute::Nothing;
    // Tested before the join result, so a reply that carries a running cooldown does not enter the
    // guild. A withdrawal skips this test and ends at Pages.
    if (res->join_type() != GuildConstant::GUILD_CANCEL_APPLY && res->has_clear_cd_info() &&
        res->clear_cd_info().join_guild_cd() != 0)
        return JoinRoute::CooldownAlert;
    if (res->join_type() == GuildConstant::GUILD_APPLY && res->join_result())
        return JoinRoute::EnterGuild;
    return JoinRoute::Pages;
}

int GuildSeekRules::cooldownPrice(const module_guild::PBMsgJoinGuildRes& res) {
    const auto& props = res.clear_cd_info().consume().props_list();
    return props.empty() ? 0 : props.Get(0).props_num();
}

std::optional<uint32_t> GuildSeekRules::parseSearchId(const std::string& text) {
    // 4294967295 has ten digits, so the size test keeps stoull from overflowing and throwing,
    // while 9999999999 is turned away by the range test below. Leading zeros count towards the
    // ten.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    if (value > 0xffffffffull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::vector<const module_guild::PBGuildBriefInfo*> GuildSeekRules::joinListOrder(
    const std::vector<const module_guild::PBGuildBriefInfo*>& list) {
    std::vector<const module_guild::PBGuildBriefInfo*> out = list;
    // A stable sort keeps the incoming order within both groups: A, B applied, C, D applied
    // becomes B, D, A, C.
    std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
        return a->is_applied() && !b->is_applied();
    });
    return out;
}

bool GuildSeekRules::listable(const module_guild::PBGuildBriefInfo& info) {
    return info.member_num() > 0 && info.has_role_display();
}

GuildBroadcastOutcome ApplyGuildBroadcast(
    const std::shared_ptr<const module_guild::PBMsgGuildBroadcastNotify>& notify, int32_t myRoleId) {
    GuildBroadcastOutcome out;
    if (!notify) return out;
    CachedGuildData& cache = CachedGuildData::Instance();
    // The pointer shares ownership of the whole notification, so the cached member stays valid
    // after the message has been handled.
    auto memberOf = [&](const module_guild::PBGuildMemberModify& entry) {
        return CachedGuildData::MemberPtr(
            notify, const_cast<module_guild::PBGuildMember*>(&entry.newest_guild_memeber()));
    };
    const auto& entries = notify->member_modify();
    switch (notify->modify_type()) {
        case 1:
            if (entries.size() != 1) return out;
            cache.AddGuildMember(memberOf(entries.Get(0)));
            out.refreshPosts = 1;
            break;
        case 2:
            if (entries.size() != 1) return out;
            // An entry for the player's own role changes nothing here, while in type 3 it sets
            // leave and the cache stays as it is.
            if (entries.Get(0).role_id() == myRoleId) return out;
            if (cache.DeleteGuildMember(&entries.Get(0).newest_guild_memeber())) out.refreshPosts = 1;
            break;
        case 3:
            if (entries.size() != 1) return out;
            if (entries.Get(0).role_id() == myRoleId) {
                out.leave = true;
                return out;
            }
            if (cache.DeleteGuildMember(&entries.Get(0).newest_guild_memeber())) out.refreshPosts = 1;
            break;
        case 4: case 5: case 6: case 8:
            for (const auto& entry : entries) {
                // One refresh is counted per entry, so three entries make the panel post three.
                cache.ModifyGuildMember(&entry.newest_guild_memeber());
                ++out.refreshPosts;
            }
            break;
        case 7:
            if (module_guild::PBGuildBriefInfo* brief = cache.BriefInfo()) {
                const auto& m = notify->guild_modify();
                brief->set_guild_level(m.guild_lvl());
                brief->set_cur_guild_exp(m.guild_exp());
                brief->set_total_contribution(m.total_contribution());
                brief->set_total_materials(m.total_materials());
                out.briefChanged = true;
            }
            break;
        default: break;
    }
    return out;
}

// With this level starting at 100 and the next at 300, 150 experience gives 50 of 200. Without a
// next row both numbers are 50, and without a row for this level the start counts as 0.
GuildExpBar GuildExpProgress(int level, uint32_t curExp) {
    auto table = config::ProtoManager::Instance().getProto<GuildConfig>();
    std::optional<GuildConfig::GuildData> base = table ? table->GetGuildData(level) : std::nullopt;
    std::optional<GuildConfig::GuildData> next = table ? table->GetGuildData(level + 1) : std::nullopt;
    const int64_t start = base ? base->guildExp : 0;
    const int64_t cur = static_cast<int64_t>(curExp);
    if (!next) return {cur - start, cur - start};  // the top level: full
    return {cur - start, next->guildExp - start};
}

}  // namespace features::guild

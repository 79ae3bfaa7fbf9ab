// The guild's screen paths and bundle keys, shared by its handlers and screens.
#pragma once

namespace features::guild {

// Handlers read this key as a shared pointer to a const message, for example PBMsgJoinGuildRes on
// GUILD_SEEK_JOIN, so the stored type has to agree with the message id. They treat a null bundle
// as no reply and test the pointer before using it. The paths below are handed to panel calls such
// as ShowPopup, so a changed string must still name a panel.
inline constexpr const char* kRes = "res";  // the reply in a guild bundle
inline constexpr const char* kGuildPanel = "panels/guild/GuildPanel";
inline constexpr const char* kSeekPopup = "panels/guild/GuildSeekPopup";
inline constexpr const char* kLogPopup = "panels/guild/GuildLogPopup";
inline constexpr const char* kInfoCardPopup = "panels/guild/GuildInfoCardPopup";
inline constexpr const char* kModifyNoticePopup = "panels/guild/GuildModifyNoticePopup";
inline constexpr const char* kMemberManagePopup = "panels/guild/GuildMemberManagePopup";
inline constexpr const char* kApplyLimitPopup = "panels/guild/GuildApplyLimitPopup";
inline constexpr const char* kAppointPopup = "panels/guild/GuildAppointPopup";
inline constexpr const char* kBuildPopup = "panels/guild/GuildBuildPopup";
inline constexpr const char* kStudyPopup = "panels/guild/GuildStudyPopup";
inline constexpr const char* kBossPopup = "panels/guild/GuildBossPopup";
inline constexpr const char* kBossPreviewPopup = "panels/guild/GuildBossPreviewPopup";
inline constexpr const char* kBossAwardPopup = "panels/guild/GuildBossAwardPopup";
inline constexpr const char* kBossAwardPreviewPopup = "panels/guild/GuildBossAwardPreviewPopup";
inline constexpr const char* kBossRankPopup = "panels/guild/GuildBossRankPopup";

}  // namespace features::guild

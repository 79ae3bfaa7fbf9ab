// The guild's screen paths and bundle keys, shared by its handlers and screens.
#pragma once

namespace features::guild {

inline constexpr const char* kRes = "res";  // the reply in a guild bundle
inline constexpr const char* kGuildPanel = "panels/guild/GuildPanel";
inline constexpr const char* kSeekPopup = "panels/guild/GuildSeekPopup";
inline constexpr const char* kLogPopup = "panels/guild/GuildLogPopup";
inline constexpr const char* kInfoCardPopup = "panels/guild/GuildInfoCardPopup";
inline constexpr const char* kModifyNoticePopup = "panels/guild/GuildModifyNoticePopup";
inline constexpr const char* kMemberManagePopup = "panels/guild/GuildMemberManagePopup";

}  // namespace features::guild

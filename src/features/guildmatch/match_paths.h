// The tournaments' screen paths: shared screens under "panels/guild_match/", the cross-server
// ones under "panels/guild_global_match/".
#pragma once

#include <string>

namespace features::guildmatch::match_paths {

// Names each screen by a path string, so code that opens one refers to a constant here instead of
// repeating the text. Being inline, the strings exist once in the whole program even when many
// sources include the header.
inline const std::string kBidRankPanel = "panels/guild_match/GuildMatchBidRankPanel";
inline const std::string kIntegralPanel = "panels/guild_match/GuildMatchIntegralPanel";
inline const std::string kFinalPanel = "panels/guild_match/GuildMatchFinalPanel";
inline const std::string kBidPopup = "panels/guild_match/GuildMatchBidPopup";
inline const std::string kMatchPopup = "panels/guild_match/GuildMatchPopup";
inline const std::string kReportPopup = "panels/guild_match/GuildMatchReportPopup";
// Has no counterpart in the cross-server group: the popup tells the tournaments apart by the match
// type in its bundle.
inline const std::string kResultPopup = "panels/guild_match/GuildMatchResultPopup";
inline const std::string kArrayChangePopup = "panels/guild_match/GuildBattleArrayChangePopup";
inline const std::string kOrderChangePopup = "panels/guild_match/GuildBattleOrderChangePopup";
inline const std::string kConfirmPopup = "panels/guild_match/GuildMatchConfirmPopup";
inline const std::string kMemberInfoPopup = "panels/guild_match/GuildMatchMemberInfoPopup";
// Five screens have a cross-server path beside the shared one: integral, final, match, report and
// member info. A caller has to pick the one for its tournament.
inline const std::string kGlobalIntegralPanel =
    "panels/guild_global_match/GuildGlobalMatchIntegralPanel";
inline const std::string kGlobalFinalPanel = "panels/guild_global_match/GuildGlobalMatchFinalPanel";
inline const std::string kGlobalMatchPopup = "panels/guild_global_match/GuildGlobalMatchPopup";
inline const std::string kGlobalReportPopup =
    "panels/guild_global_match/GuildGlobalMatchReportPopup";
inline const std::string kGlobalMemberInfoPopup =
    "panels/guild_global_match/GuildGlobalMatchMemberInfoPopup";
// These three lie outside both tournament folders, so a change to either folder leaves them
// untouched.
inline const std::string kReadmePopup = "panels/SevenDayNoticePopup";
inline const std::string kPvpPanel = "panels/PvpPanel";
inline const std::string kGuildPanel = "panels/guild/GuildPanel";
// The growth screens' value banner, opened by path: growth sits above the tournaments.
inline const std::string kValueUpPopup = "panels/ValueUpEffectPopup";

}  // namespace features::guildmatch::match_paths

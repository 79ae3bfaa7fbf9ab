// The actions of chat hyperlinks that other features answer. A link's action checks its own
// parameters here; what it does is the owning feature's, reached through a slot it fills at
// start-up (the chat never includes a feature's headers).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace module_hyperlink {
class PBHyperLink;
class PBHyperLinkParam;
}  // namespace module_hyperlink

namespace features::chat {

struct ChatLinkServices {
    // Whether the team missions' activity exists and is open.
    std::function<bool()> teamMissionOpen;
    // Joins the team-mission room of that id (the team missions do nothing for the own room).
    std::function<void(int32_t roomId)> joinTeamMissionRoom;
    // Asks for another guild's card.
    std::function<void(uint32_t guildId)> guildInfoCard;
};
ChatLinkServices& chatLinkServices();

class HyperLinkCommon {
public:
    // The texts of the link's parameters, in order. Values other players wrote are escaped.
    static std::vector<std::string> ResolveHyperlinkData(const module_hyperlink::PBHyperLink& link);
    static std::string ResolveLinkContentData(const module_hyperlink::PBHyperLinkParam& param);
    // The text of a link message: its template's format with the resolved parameters; "" when
    // the template is missing or does not format.
    static std::string LinkText(const module_hyperlink::PBHyperLink& link);
    // Runs the jump of the link's template.
    static void JumpLinkClick(const module_hyperlink::PBHyperLink& link);
    // Template 1011, a palace help link: jump parameters the shared log entry's id (64-bit) and
    // its owner's role id; opens that player's palaces for helping.
    static void LinkFunction1011(const module_hyperlink::PBHyperLink& link);
    // Template 1022, another guild's card: its first jump parameter is the guild id.
    static void LinkFunction1022(const std::vector<std::string>& jumpParams);
    // Template 1033, the invite to a team-mission room: its first jump parameter is the room id
    // as text. Nothing while the activity is closed; a missing or non-integer id is logged.
    static void LinkFunction1033(const std::vector<std::string>& jumpParams);
};

}  // namespace features::chat

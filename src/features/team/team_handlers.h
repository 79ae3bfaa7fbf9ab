// The team module's server messages: the bond notice (2092), which replaces the bond lists of
// the main team's slots it names and announces the newly gained bonds on the home screen, and
// the replies to the player's own bond creation and replacement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "protocol/message_id.h"

namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}
namespace module_hero {
class PBJoinNotifyInfo;
class PBMsgJoinNotify;
}  // namespace module_hero
namespace module_card_luck {
class PBMsgLuckCreateRes;
class PBMsgLuckReplaceRes;
}  // namespace module_card_luck

namespace features::team {

// Registers the team module's handlers for the next network manager built.
void installTeamHandlers();

class TeamReceive {
public:
    // Seconds between two bond notices, so each is read before the next arrives.
    static constexpr double kNoticeSpacing = 1.2;

    // 2092: each entry naming a main-team slot 0 to 5 replaces that slot's bond list; every
    // entry is then announced (those outside the team too).
    static void onHeroJoinNotify(protocol::MessageId id,
                                 std::shared_ptr<module_hero::PBMsgJoinNotify> res);
    // The notice texts of the entries, in order: per entry its table bonds, then its
    // player-defined bonds.
    static std::vector<std::string> onJoinNotifyShow(
        const google::protobuf::RepeatedPtrField<module_hero::PBJoinNotifyInfo>& list);
    // 18690 and 18692: nothing is cached (the hero notice brings the new bonds first); the
    // screens hear HERODEFINEJOINNOTIFY with "pos" and "seriesId".
    static void onCreateJoinComplete(protocol::MessageId id,
                                     std::shared_ptr<module_card_luck::PBMsgLuckCreateRes> res);
    static void onReplaceJoinComplete(protocol::MessageId id,
                                      std::shared_ptr<module_card_luck::PBMsgLuckReplaceRes> res);
    // Posts each text as a bond notice, the first at once and each further one a spacing later.
    static void onShowActiveJoins(const std::vector<std::string>& texts);
};

}  // namespace features::team

// The hero requests the client sends: team and support-team changes, the soul combine, the face
// version and a player's information. The changes of what the player owns go through a pending
// request guard the calling screen holds, so a second tap before the reply sends nothing.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace net {
class PendingRequest;
}

namespace features::heroes {

class HeroRequests {
public:
    static constexpr int kTeamSlots = 6;

    // 2049: the hero at `packPos` into main team slot `teamPos` (0 to 5). False, with an error
    // line, for a slot outside the team, and false while the guard is closed.
    static bool HeroSetTeam(int packPos, int teamPos, net::PendingRequest& guard);
    // 2058: the hero at `packPos` into support slot `supportPos` (0 to 5).
    static bool HeroSetSupportTeam(int packPos, int supportPos, net::PendingRequest& guard);
    // 2060: combines the souls of the soul grid at `soulPos` into a hero (`composeType` 1) or a
    // pet (2).
    static bool SoulCombine(int soulPos, int composeType, net::PendingRequest& guard);
    // 2134: the training methods of main team slot `teamPos`; the reply opens the training
    // only when it answers such a request (each request is remembered until its reply).
    static bool EnterHeroTrain(int teamPos);
    // Whether a training request for the slot `clientParam` is waiting for its reply; true once
    // per request sent.
    static bool takeTrainEntry(int clientParam);
    // 2116: upgrades everything the slot wears as far as the player's level allows.
    static bool EquipUpAll(int teamPos, net::PendingRequest& guard);
    // 2142: the awakening pieces for the hero at `heroPos`, each (slot index, item id).
    static bool AwakenWearAllEquip(int heroPos, const std::vector<std::pair<int, int>>& pieces,
                                   net::PendingRequest& guard);
    // 1081: the player's next face version.
    static bool ChangeFaceVersion(int version);
    // 11524: another player's information.
    static bool RoleInfo(int32_t roleId);
};

}  // namespace features::heroes

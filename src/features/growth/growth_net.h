// The hero growth's server messages: the level-up preview and the experience books, training
// (its information, a training and the replace of a roll), evolution (its information and the
// evolution) and awakening (wearing and composing awakening pieces, the awakening itself). The replies only post local messages for the screens, whose hero records come with
// the hero notice; the training information opens the training screen only when the player
// asked for it.
#pragma once

#include <memory>
#include <vector>

#include "protocol/message_id.h"

namespace net {
class PendingRequest;
}
namespace module_hero {
class PBMsgHeroUpgradeInfoRes;
class PBMsgHeroUseExpPillRes;
class PBMsgHeroEvoInfoRes;
class PBMsgHeroEvoRes;
class PBMsgHeroTrainingInfoRes;
class PBMsgHeroWakenWearEquipRes;
class PBMsgHeroWakenAllWearEquipRes;
class PBMsgHeroWakenEquipComposeRes;
class PBMsgHeroWakenReq;
}  // namespace module_hero

namespace features::growth {

// The time-out of the growth screens' request guards: never shorter than the network client's
// wait for an awaited reply.
double growthGuardTimeout();

class GrowthRequests {
public:
    // 2064: the gains of one more level of the hero at pack position `pos`.
    static bool HeroUpgrateInfo(int pos);
    // 2056: one book (`useOne`) or ten of `pillId` for the hero at `pos`.
    static bool HeroUsePill(int pos, int pillId, bool useOne, net::PendingRequest& guard);
    // 2051: protects a hero from being spent (no screen sends it).
    static bool HeroProtect(int heroPos, bool isProtect);
    // 2134 (the hero requests' builder, which the team panel and the bag call).
    static bool EnterHeroTrain(int teamIndex);
    // 2136 and 2138: a training of the chosen method and count, and accepting the last roll.
    static bool HeroTraining(int heroPos, int trainType, int trainTimes, net::PendingRequest& guard);
    static bool HeroTrainRepalace(int heroPos, net::PendingRequest& guard);
    // 2066 and 2068.
    static bool HeroEvolutionInfo(int pos);
    static bool HeroEvolution(int pos, net::PendingRequest& guard);
    // 2060 (the hero requests' builder, which the roster calls).
    static bool SoulCombine(int pos, int composeType, net::PendingRequest& guard);
    // 2140: wears the awakening piece `equipId` in slot `index` (1 to 4) of the hero at `heroPos`.
    static bool AwakenWearEquip(int heroPos, int index, int equipId, net::PendingRequest& guard);
    // 2144: composes `newId` from the material ids in slot order (ids only: the server counts).
    static bool AwakenEquipCompose(int newId, const std::vector<int>& stuffIds, net::PendingRequest& guard);
    // 2146: awakens the hero at `heroPos`.
    static bool HeroAwaken(int heroPos, net::PendingRequest& guard);
};

class GrowthReceive {
public:
    static constexpr const char* kTrainPopup = "panels/HeroTrainPopup";

    // 2065: HERO_UPGRATE_INFO {"IsMax", "HeroPos", "Info"}.
    static void onHeroUpgrateInfo(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroUpgradeInfoRes> res);
    // 2057: HERO_UPGRADE_POPUP_UP {"HeroPos", "IsCirt", "change"}.
    static void onHeroUsePill(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroUseExpPillRes> res);
    // 2067: HERO_EVOLUTION_INFO {"nLevel", "IsMax", "HeroPos", "Info", "StuffList", "TongQian"}.
    static void onHeroEvoInfo(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroEvoInfoRes> res);
    // 2069: HERO_EVOLUTION {"heroAttrChange"}.
    static void onHeroEvo(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroEvoRes> res);
    // 2135: opens the training screen {"teamIndex", "method", "times"} when it answers a request;
    // a reply nobody asked for opens nothing.
    static void onEnterHeroTrain(protocol::MessageId,
                                 std::shared_ptr<module_hero::PBMsgHeroTrainingInfoRes> res);
    // 2141 and 2143: HEROAWAKEN_NOTIFY, without a bundle (the hero notice brings the slots).
    static void onAwakenWear(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroWakenWearEquipRes> res);
    static void onAwakenWearAll(protocol::MessageId,
                                std::shared_ptr<module_hero::PBMsgHeroWakenAllWearEquipRes> res);
    // 2145: AWKENEQUIP_COMPOSE_NOTIFY, without a bundle.
    static void onAwakenEquipCompose(protocol::MessageId,
                                     std::shared_ptr<module_hero::PBMsgHeroWakenEquipComposeRes> res);
    // 2147 (read with the request's record, whose one field has the reply's tag):
    // HEROAWAKEN_WAKEN_NOTIFY {"heroPos"}.
    static void onHeroAwaken(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroWakenReq> res);
};

// Registers the growth replies for the next network manager built.
void installGrowthHandlers();

}  // namespace features::growth

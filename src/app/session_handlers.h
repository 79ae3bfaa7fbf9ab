// The core-module messages that open and keep the player's session: the session notice, the
// role base information (which ends the login and fills the player state), the numerical and
// refresh notices and the level-up notice; and the two requests of this group.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "protocol/message_id.h"
#include "protocol/module_core.pb.h"

namespace net {
class NetManager;
}

namespace app {

// What the role base hands to caches owned by later subsystems (bag, music score, tasks, pets,
// seven-day event, chat faces, guide and story progress, notification dots, resonance, the
// mini chat, the user switches, the fashion countdowns). Each owner assigns its slot at
// start-up; an empty slot is inert.
struct RoleBaseServices {
    std::function<void(const module_core::PBMsgRoleBaseInfoRes&)> fillBag;
    std::function<void(const module_core::PBMsgRoleBaseInfoRes&)> setGuqinData;
    std::function<void(int loginDay, int remain, int begin, int end)> setSevenDay;
    std::function<void(const module_core::PBMsgRoleBaseInfoRes&)> refreshTaskList;
    std::function<void(const module_core::PBMsgRoleBaseInfoRes&)> makePets;
    // Builds the equipment team from the login's team list; its construction recomputes the
    // power (without the slot the power is recomputed directly).
    std::function<void(const module_hero::PBHeroTeamList&)> makeEquipTeam;
    // The template name of a chat face, or nothing when the table has no row for the id.
    std::function<std::optional<std::string>(int faceId)> chatFaceName;
    std::function<void(const module_core::PBRoleClientData&)> initStoryRecord;
    std::function<void(const module_core::PBRoleClientData&)> initGuideRecord;
    // PvP dots, bag dots, then all dots without forcing.
    std::function<void()> refreshLoginDots;
    // The equipment and jewel resonance of the equipment team.
    std::function<void()> updateResonance;
    std::function<void(const std::string& key)> showChatMini;
    std::function<void(bool showVip, bool showTitle)> setSwitchData;
    std::function<void()> createFashionTime;
    // After a numerical notice: PvP dots, all dots, soul-combine dots.
    std::function<void()> refreshNumericalDots;
    // The official-rank name of a gender and rank level; empty when the level has no record.
    std::function<std::string(int gender, int level)> governmentClassName;
};

RoleBaseServices& roleBaseServices();
void resetRoleBaseServices();

// Registers the handlers of 1042, 1032, 1041, 1074 and 1055 for the next network manager built.
void installSessionHandlers();

class SessionReceive {
public:
    explicit SessionReceive(net::NetManager& manager) : m_manager(manager) {}

    void OnSessionNotify(protocol::MessageId id,
                         std::shared_ptr<module_core::PBMsgPlayerSessionIDNotify> notify);
    void OnReceiveRoleBase(protocol::MessageId id,
                           std::shared_ptr<module_core::PBMsgRoleBaseInfoRes> res);
    void OnReceiveRoleBaseImp(const module_core::PBMsgRoleBaseInfoRes& res);
    void OnReceiveRoleNumericalNotify(
        protocol::MessageId id, std::shared_ptr<module_core::PBMsgRoleNumericalValueNotify> notify);
    void OnNumericalRefreshNotify(protocol::MessageId id,
                                  std::shared_ptr<module_core::PBMsgNumericalRefreshNotify> notify);
    void OnLevelUpMotify(protocol::MessageId id,
                         std::shared_ptr<module_core::PBMsgRoleLevelUpNotify> res);

private:
    net::NetManager& m_manager;
};

// 1043: asks for the stamina refresh times; no answer of its own.
bool PlayerEnergyRefreshTime();
// 1072: another player's details (answered by 1073); `type` is not part of the request.
bool onRoleInfo(int type, int roleId);
// The role whose details were asked for last and not answered yet; 0 when none. The 1073
// handler takes it, so a reply nobody asked for opens nothing.
int takeAskedRoleInfo();

}  // namespace app

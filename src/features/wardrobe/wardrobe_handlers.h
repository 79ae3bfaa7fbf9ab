// The wardrobe's server messages: the pet replies (the pet cache, then the pet messages 95 to
// 100), the fashion replies (the player's fashion entries and worn fashion, then 19300 to 19304)
// and the face replies (the owned faces, the face in use and the portrait version).
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace module_pet {
class PBMsgPetInfoNotify;
class PBMsgPetEatRes;
class PBMsgEnterPetXiLianRes;
class PBMsgPetXiLianRes;
class PBMsgPetChooseRes;
class PBMsgPetEvoInfoRes;
class PBMsgPetEvoRes;
}  // namespace module_pet
namespace module_fashion {
class PBMsgEnterFashionRes;
class PBMsgChangeFashionRes;
class PBMsgRenewFashionInfoRes;
class PBMsgRenewFashionRes;
class PBMsgSynHeroFashionRes;
class PBMsgHeroFashionNotify;
}  // namespace module_fashion
namespace module_change_info {
class PBMsgFaceInfoRes;
class PBMsgFaceReplaceRes;
class PBMsgFaceNotify;
class PBMsgVipFaceUpdateNotify;
class PBMsgCurFaceUpdateNotify;
}  // namespace module_change_info
namespace module_core {
class PBMsgChangeCustomFaceVersionRes;
class PBMsgEnterCustomFaceRes;
class PBMsgChangeCustomFaceInfoNotify;
}  // namespace module_core

namespace features::wardrobe {

// Registers the wardrobe's handlers for the next network manager built.
void installWardrobeHandlers();

class WardrobeReceive {
public:
    static constexpr const char* kRenewPopup = "panels/FashionRenewPopup";
    static constexpr const char* kChangeFacePanel = "panels/ChangeFacePanel";

    // Pets. The feed message carries "exp" (the pet's new total, as the server sends it),
    // "gain" (the total less the experience stored before) and "parm" (`client_show`).
    static void onChangePet(protocol::MessageId, std::shared_ptr<module_pet::PBMsgPetInfoNotify>);
    static void onEatFinish(protocol::MessageId, std::shared_ptr<module_pet::PBMsgPetEatRes>);
    static void onEnterPetXilianRes(protocol::MessageId,
                                    std::shared_ptr<module_pet::PBMsgEnterPetXiLianRes>);
    static void onPetXilianRes(protocol::MessageId, std::shared_ptr<module_pet::PBMsgPetXiLianRes>);
    static void onTeamChangePet(protocol::MessageId, std::shared_ptr<module_pet::PBMsgPetChooseRes>);
    static void onPetEvoInfo(protocol::MessageId, std::shared_ptr<module_pet::PBMsgPetEvoInfoRes>);
    static void onPetEvo(protocol::MessageId, std::shared_ptr<module_pet::PBMsgPetEvoRes>);

    // Fashion.
    static void EnterFashionRes(protocol::MessageId,
                                std::shared_ptr<module_fashion::PBMsgEnterFashionRes>);
    static void ChangeFashionRes(protocol::MessageId,
                                 std::shared_ptr<module_fashion::PBMsgChangeFashionRes>);
    static void RenewFashionInfoRes(protocol::MessageId,
                                    std::shared_ptr<module_fashion::PBMsgRenewFashionInfoRes>);
    static void RenewFashionRes(protocol::MessageId,
                                std::shared_ptr<module_fashion::PBMsgRenewFashionRes>);
    static void SynHeroFashionRes(protocol::MessageId,
                                  std::shared_ptr<module_fashion::PBMsgSynHeroFashionRes>);
    static void UpdatePlayerFashionsNotify(protocol::MessageId,
                                           std::shared_ptr<module_fashion::PBMsgHeroFashionNotify>);

    // Faces and the custom portrait.
    static void onFaceChangeOpen(protocol::MessageId,
                                 std::shared_ptr<module_change_info::PBMsgFaceInfoRes>);
    static void onFaceChangeRes(protocol::MessageId,
                                std::shared_ptr<module_change_info::PBMsgFaceReplaceRes>);
    static void onFaceChangeDataNotify(protocol::MessageId,
                                       std::shared_ptr<module_change_info::PBMsgFaceNotify>);
    static void onVipFaceChangeDataNotify(
        protocol::MessageId, std::shared_ptr<module_change_info::PBMsgVipFaceUpdateNotify>);
    static void onFaceUpdate(protocol::MessageId,
                             std::shared_ptr<module_change_info::PBMsgCurFaceUpdateNotify>);
    static void onFinishChangeVersion(protocol::MessageId,
                                      std::shared_ptr<module_core::PBMsgChangeCustomFaceVersionRes>);
    static void onEnterFaceComplete(protocol::MessageId,
                                    std::shared_ptr<module_core::PBMsgEnterCustomFaceRes>);
    static void onResetClearTime(protocol::MessageId,
                                 std::shared_ptr<module_core::PBMsgChangeCustomFaceInfoNotify>);
};

}  // namespace features::wardrobe

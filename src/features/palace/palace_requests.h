// The palace requests: one builder per request of the palace module and the palace shop's two.
// Each fills its message and hands it to the network manager; only the two searches await their
// reply (the network client's spinner shows until it arrives). Builder names are the game's own.
#pragma once

#include <cstdint>

#include "protocol/module_palace.pb.h"

namespace features::palace {

class PalaceGameRequest {
public:
    using From = module_palace::EPalaceTargetType;

    static bool GetHostPlayerInfo();                                          // 15170
    static bool GetOnePlaceInfo(int roleId, int iPalaceID);                   // 15172
    static bool SendAddPalaceReq(int iPalaceID, int iHeroID);                 // 15174
    static bool SendStartProduceReq(int iPalaceID, bool bUseShield);          // 15176
    static bool SendHarvestNowReq(int iPalaceID);                             // 15178
    static bool SendSpeedUpHarvestReq(int iPalaceID);                         // 15180
    static bool GetAttackTargetInfo();                                        // 15182, awaits 15183
    static bool SendCurseTargetReq(int iPalaceID, int iRoleId, From type, int naughtyId);  // 15184
    static bool SendBlessTargetReq(int iPalaceID, int iRoleId, From type);    // 15186
    static bool SendStruggleTargetReq(int iPalaceID, int iRoleId, From type); // 15188
    static bool SendAskSpeedupHarvestInfo(int palaceID);                      // 15192
    static bool SendGetCouldAssignHaremList(int palaceID);                    // 15194
    static bool SendPalaceRevengeReq(std::int64_t linkId);                    // 15196
    static bool SendPalaceGetLogReq();                                        // 15199
    static bool SendCurrentTargetReq();                                       // 15201, awaits 15202
    static bool PalaceRefreshPlunderCd();                                     // 15203
    static bool PalaceGetClearCDConsume();                                    // 15205
    static bool PalaceClearCD();                                              // 15207
    static bool SendPlunderPlayer(int roleId, From type);                     // 15209
    static bool PalaceCursePlayer(int roleId, From type, int naughtyId);      // 15211
    static bool Palaceshare(std::int64_t linkId);                             // 15213
    static bool PalaceEnterLink(std::int64_t linkGuid, int ownerId, std::int64_t linkId);  // 15215
    static bool PalaceEnterFriend(int roleId);                                // 15217
    // `palaceId` -1: a curse on the player as a whole. The server echoes both values.
    static bool PalaceGetNaughtyMethod(int palaceId, int type);               // 15219
    static bool PalaceSpecialNpcInfoReq();                                    // 15221
    static bool OnBuyPlunderBuffReq();                                        // 15223
    static bool OnBuyPlunderBuffInfoReq();                                    // 15225
    static bool SendGetGoodsConsume(int infoId);                              // 2628
    static bool SendBuyPalaceGoods(int infoId, int iBuyNum);                  // 2629

    // Attending the emperor; no reply is awaited, so no waiting spinner shows.
    static bool GetShiqinInfoReq();             // 17489
    static bool SelectCustomerReq(int id);      // 17491
    static bool RandomServantReq();             // 17493
    static bool StartShiqinReq(int servantid);  // 17495
    static bool GetShiqinAwardReq();            // 17497
};

}  // namespace features::palace

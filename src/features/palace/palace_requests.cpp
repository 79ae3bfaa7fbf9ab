/*
 * Builds the outgoing protobuf messages for the palaces, the palace shop and the shiqin module,
 * and passes them through one local helper, send. The functions are static and keep no state, so a
 * request carries nothing but its arguments. Ids and amounts go out unchecked and no reply is read
 * here, so any check belongs to the caller. Asking for a price and paying it are separate
 * requests, and nothing here forces the first to come before the second.
 */
#include "features/palace/palace_requests.h"

#include "net/net_manager.h"
#include "protocol/module_shiqin.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::palace {

namespace {

namespace mp = module_palace;

// A request the network client queues counts as sent: it goes out once connected.
bool send(protocol::MessageId id, const google::protobuf::Message& message,
          protocol::MessageId awaited = 0) {
    // A nonzero id picks the longer overload, which tells the client which reply to wait for. Zero
    // means that nothing is awaited, so a new request that needs the spinner must pass its reply
    // id.
    if (awaited != 0) net::NetManager::Instance().SendPbNetMessage(id, message, awaited);
    else net::NetManager::Instance().SendPbNetMessage(id, message);
    // The outcome of SendPbNetMessage is not looked at, so the bool that the builders hand on is
    // constant. It cannot tell a caller that the server accepted the request.
    return true;
}

}  // namespace

bool PalaceGameRequest::GetHostPlayerInfo() {
    return send(mp::ID_C2S_PLAYER_PALACE_INFO_REQ, mp::PBMsgEnterPalaceReq());
}

// Takes the role first and the palace second, the reverse of the curse, bless and plunder builders
// below. Both are plain ints, so a swapped pair still compiles.
bool PalaceGameRequest::GetOnePlaceInfo(int roleId, int iPalaceID) {
    mp::PBMsgPalaceReq req;
    req.set_palace_id(iPalaceID);
    req.set_role_id(roleId);
    return send(mp::ID_C2S_PALACE_REQ, req);
}

bool PalaceGameRequest::SendAddPalaceReq(int iPalaceID, int iHeroID) {
    mp::PBMsgAssignPalaceHeroReq req;
    req.set_palace_id(iPalaceID);
    req.set_hero_id(iHeroID);
    return send(mp::ID_C2S_ASSIGN_PALACE_HERO_REQ, req);
}

bool PalaceGameRequest::SendStartProduceReq(int iPalaceID, bool bUseShield) {
    mp::PBMsgBeginProduceReq req;
    req.set_palace_id(iPalaceID);
    // The shield choice travels as avoid_war: true starts production with the shield, false
    // without it.
    req.set_avoid_war(bUseShield);
    return send(mp::ID_C2S_BEGIN_PRODUCE_REQ, req);
}

// Carries the same single field as SendSpeedUpHarvestReq. Only the message type and id tell
// obtaining at once from finishing at once, so the two must stay paired correctly.
bool PalaceGameRequest::SendHarvestNowReq(int iPalaceID) {
    mp::PBMsgImmediatelyObtainReq req;
    req.set_palace_id(iPalaceID);
    return send(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ, req);
}

bool PalaceGameRequest::SendSpeedUpHarvestReq(int iPalaceID) {
    mp::PBMsgImmediatelyFinishReq req;
    req.set_palace_id(iPalaceID);
    return send(mp::ID_C2S_IMMEDIATELY_FINISH_REQ, req);
}

bool PalaceGameRequest::GetAttackTargetInfo() {
    return send(mp::ID_C2S_EXPLORE_REQ, mp::PBMsgExploreReq(), mp::ID_S2C_EXPLORE_RES);
}

// Adds curse_debuff_id to the palace, role and origin that the bless and plunder requests also
// carry.
bool PalaceGameRequest::SendCurseTargetReq(int iPalaceID, int iRoleId, From type, int naughtyId) {
    mp::PBMsgCurseReq req;
    req.set_palace_id(iPalaceID);
    req.set_target_role_id(iRoleId);
    req.set_target_from(type);
    req.set_curse_debuff_id(naughtyId);
    return send(mp::ID_C2S_CURSE_REQ, req);
}

bool PalaceGameRequest::SendBlessTargetReq(int iPalaceID, int iRoleId, From type) {
    mp::PBMsgBlessReq req;
    req.set_palace_id(iPalaceID);
    req.set_target_role_id(iRoleId);
    req.set_target_from(type);
    return send(mp::ID_C2S_BLESS_REQ, req);
}

bool PalaceGameRequest::SendStruggleTargetReq(int iPalaceID, int iRoleId, From type) {
    mp::PBMsgPlunderReq req;
    req.set_palace_id(iPalaceID);
    req.set_target_role_id(iRoleId);
    req.set_target_from(type);
    return send(mp::ID_C2S_PLUNDER_REQ, req);
}

// Only asks what finishing now involves; SendSpeedUpHarvestReq is the request that does it.
bool PalaceGameRequest::SendAskSpeedupHarvestInfo(int palaceID) {
    mp::PBMsgFinishNowInfoReq req;
    req.set_palace_id(palaceID);
    return send(mp::ID_C2S_FINISH_NOW_INFO_REQ, req);
}

bool PalaceGameRequest::SendGetCouldAssignHaremList(int palaceID) {
    mp::PBMsgAssignPalaceHeroListReq req;
    req.set_palace_id(palaceID);
    return send(mp::ID_C2S_ASSIGN_PALACE_HERO_LIST_REQ, req);
}

bool PalaceGameRequest::SendPalaceRevengeReq(std::int64_t linkId) {
    mp::PBMsgRevengeReq req;
    req.set_link_id(linkId);
    return send(mp::ID_C2S_REVENGE_REQ, req);
}

bool PalaceGameRequest::SendPalaceGetLogReq() {
    return send(mp::ID_C2S_OPERA_INFO_REQ, mp::PBMsgOperaInfoReq());
}

// Like GetAttackTargetInfo it names its own reply id. The two searches have different replies, so
// the ids cannot be exchanged.
bool PalaceGameRequest::SendCurrentTargetReq() {
    return send(mp::ID_C2S_CUR_TARGET_REQ, mp::PBMsgCurTargetReq(), mp::ID_S2C_CUR_TARGET_RES);
}

bool PalaceGameRequest::PalaceRefreshPlunderCd() {
    return send(mp::ID_C2S_PLUNDER_CD_REQ, mp::PBMsgPlunderCDReq());
}

// A query only: the cooldown stays until PalaceClearCD is sent.
bool PalaceGameRequest::PalaceGetClearCDConsume() {
    return send(mp::ID_C2S_ClEAR_PLUNDER_CD_INFO_REQ, mp::PBMsgClearPlunderCDInfoReq());
}

bool PalaceGameRequest::PalaceClearCD() {
    return send(mp::ID_C2S_ClEAR_PLUNDER_CD_REQ, mp::PBMsgClearPlunderCDReq());
}

// Has no palace id, unlike SendStruggleTargetReq: the target is the player, not one of their
// palaces. PalaceCursePlayer differs from SendCurseTargetReq in the same way.
bool PalaceGameRequest::SendPlunderPlayer(int roleId, From type) {
    mp::PBMsgForcePlunderReq req;
    req.set_target_role_id(roleId);
    req.set_target_from(type);
    return send(mp::ID_C2S_FORCE_PLUNDER_REQ, req);
}

bool PalaceGameRequest::PalaceCursePlayer(int roleId, From type, int naughtyId) {
    mp::PBMsgForceCurseReq req;
    req.set_target_role_id(roleId);
    req.set_target_from(type);
    req.set_curse_debuff_id(naughtyId);
    return send(mp::ID_C2S_FORCE_CURSE_REQ, req);
}

bool PalaceGameRequest::Palaceshare(std::int64_t linkId) {
    mp::PBMsgPalaceShareLinkReq req;
    req.set_link_id(linkId);
    return send(mp::ID_C2S_PALACE_SHARE_LINK_REQ, req);
}

// linkGuid and linkId are both 64-bit and fill different fields, so exchanging them compiles but
// names the wrong link.
bool PalaceGameRequest::PalaceEnterLink(std::int64_t linkGuid, int ownerId, std::int64_t linkId) {
    mp::PBMsgPalaceUseLinkReq req;
    req.set_link_guid(linkGuid);
    req.set_link_owner_id(ownerId);
    req.set_palace_link_id(linkId);
    return send(mp::ID_C2S_USE_PALACE_LINK_REQ, req);
}

bool PalaceGameRequest::PalaceEnterFriend(int roleId) {
    mp::PBMsgEnterFriendPalaceReq req;
    req.set_friend_role_id(roleId);
    return send(mp::ID_C2S_ENTER_FRIEND_PALACE_REQ, req);
}

// Both values go into general client_param fields. As they come back with the reply, its receiver
// can tell which palace and type were asked about without anything being remembered here.
bool PalaceGameRequest::PalaceGetNaughtyMethod(int palaceId, int type) {
    mp::PBMsgCurseMethodReq req;
    req.set_client_param1(palaceId);
    req.set_client_param2(type);
    return send(mp::ID_C2S_CURSE_METHOD_REQ, req);
}

bool PalaceGameRequest::PalaceSpecialNpcInfoReq() {
    return send(mp::ID_C2S_SPECIAL_NPC_INFO_REQ, mp::PBMsgSpecialNpcInfoReq());
}

bool PalaceGameRequest::OnBuyPlunderBuffReq() {
    return send(mp::ID_C2S_BUY_PLUNDERBUFF_REQ, mp::PBMsgBuyPlunderBuffReq());
}

// Asks for the price that showBuffPriceAlert needs; the purchase itself is OnBuyPlunderBuffReq.
bool PalaceGameRequest::OnBuyPlunderBuffInfoReq() {
    return send(mp::ID_C2S_BUY_PLUNDERBUFF_INFO_REQ, mp::PBMsgBuyPlunderBuffInfoReq());
}

bool PalaceGameRequest::SendGetGoodsConsume(int infoId) {
    module_shop::PBMsgPalaceGoodsConsumeGet req;
    req.set_info_id(infoId);
    return send(module_shop::ID_GET_PALACE_GOODS_CONSUME, req);
}

// infoId fills the same field as in SendGetGoodsConsume. iBuyNum is sent as given, zero and
// negative values included.
bool PalaceGameRequest::SendBuyPalaceGoods(int infoId, int iBuyNum) {
    module_shop::PBMsgBuyPalaceGoodsReq req;
    req.set_info_id(infoId);
    req.set_buy_num(iBuyNum);
    return send(module_shop::ID_PALACE_GOODS_BUY, req);
}

namespace ms = module_shiqin;

bool PalaceGameRequest::GetShiqinInfoReq() {
    return send(ms::ID_MODULE_SHIQIN_INFO_REQ, ms::PBMsgShiqinInfoReq());
}

bool PalaceGameRequest::SelectCustomerReq(int id) {
    ms::PBMsgShiqinSelectCustomerReq req;
    req.set_customer_id(id);
    return send(ms::ID_MODULE_SHIQIN_SELECT_CUSTOMER_REQ, req);
}

bool PalaceGameRequest::RandomServantReq() {
    return send(ms::ID_MODULE_SHIQIN_RANDOM_SERVANT_REQ, ms::PBMsgShiqinRandomServantReq());
}

bool PalaceGameRequest::StartShiqinReq(int servantid) {
    ms::PBMsgShiqinReq req;
    req.set_servant_id(servantid);
    return send(ms::ID_MODULE_SHIQIN_REQ, req);
}

bool PalaceGameRequest::GetShiqinAwardReq() {
    return send(ms::ID_MODULE_SHIQIN_OBTAIN_AWARD_REQ, ms::PBMsgShiqinObtainAwardReq());
}

}  // namespace features::palace

/*
 * Turns pet and face actions into network requests, most of them a protobuf message filled from
 * the arguments. Feeding, rerolls and evolution pass through guarded(), so the caller's
 * PendingRequest decides whether they go out; the other requests are sent directly. Results are
 * not awaited here: a return value tells only what happened at the call.
 */
#include "features/wardrobe/pet_requests.h"

#include "features/wardrobe/faces.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "net/send_request.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_pet.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::wardrobe {

namespace mp = module_pet;

namespace {

// The returned bool is the guard's answer; sendRequest's own result is dropped inside the lambda.
// The lambda holds msg by reference, so it is usable only while the calling method's local request
// exists.
bool guarded(net::PendingRequest& guard, protocol::MessageId id,
             const google::protobuf::Message& msg) {
    return guard.send([&] { net::sendRequest(id, msg); });
}

}  // namespace

bool PetRequests::onChangePet(int pos, int teamPos) {
    mp::PBMsgPetChooseReq req;
    req.set_choose_pet_pos(pos);
    req.set_team_pos(teamPos);
    return net::sendRequest(mp::ID_C2S_CHOOSE_PET_REQ, req);
}

bool PetRequests::onPetEat(int petPos, net::PendingRequest& guard) {
    mp::PBMsgPetEatReq req;
    req.set_pet_pos(petPos);
    return guarded(guard, mp::ID_C2S_PET_EAT_REQ, req);
}

bool PetRequests::onPetEnterXilian() {
    return net::sendRequest(mp::ID_C2S_ENTER_PET_XI_LIAN_REQ, mp::PBMsgEnterPetXiLianReq{});
}

bool PetRequests::onPetXilian(int petPos, int petXilianType, const std::vector<int>& lockAttrIndexs,
                              net::PendingRequest& guard) {
    mp::PBMsgPetXiLianReq req;
    req.set_pet_pos(petPos);
    req.set_xi_lian_type(petXilianType);
    // Order and repeats are kept: {2, 0} goes out as 2, then 0, and an empty vector adds no entry.
    for (int index : lockAttrIndexs) req.add_locked_attr_index(index);
    return guarded(guard, mp::ID_C2S_PET_XI_LIAN_REQ, req);
}

// Takes no guard, so the information can be asked for while an evolution is still pending.
bool PetRequests::PetEvolutionInfo(int petPos) {
    mp::PBMsgPetEvoInfoReq req;
    req.set_pet_pos(petPos);
    return net::sendRequest(mp::ID_C2S_PET_EVO_INFO_REQ, req);
}

bool PetRequests::PetEvolution(int petPos, net::PendingRequest& guard) {
    mp::PBMsgPetEvoReq req;
    req.set_pet_pos(petPos);
    return guarded(guard, mp::ID_C2S_PET_EVO_REQ, req);
}

bool FaceRequests::GetFaceData() {
    if (!playerFaces().mCommonFaces.empty()) {
        ui::PanelManager::Instance().ShowPopup(Faces::kPopupPath);
        return true;
    }
    // The send result is ignored: false means the popup was not opened, whether or not the request
    // went out.
    net::sendRequest(module_change_info::ID_C2S_FACE_INFO_REQ,
                     module_change_info::PBMsgFaceInfoReq{});
    return false;
}

// Copies only the id and type into the request; anything else set in the given face is not sent.
bool FaceRequests::FaceChange(const module_change_info::PBFace& face) {
    module_change_info::PBMsgFaceReplaceReq req;
    req.mutable_face()->set_face_id(face.face_id());
    req.mutable_face()->set_face_type(face.face_type());
    return net::sendRequest(module_change_info::ID_C2S_FACE_REPLACE_REQ, req);
}

bool FaceRequests::onEnterFacePanel() {
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_ENTER_CUSTOM_FACE_REQ);
}

bool FaceRequests::onClearPostCD() {
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_CLEAR_CUSTOM_FACE_CD_REQ);
}

}  // namespace features::wardrobe

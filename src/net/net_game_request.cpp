#include "net/net_game_request.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "core/qm_time.h"
#include "engine/log.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/catalogue.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"

namespace net {

namespace gp = google::protobuf;

namespace {

std::int64_t g_loginTimeOut = 30;

// Builds a request whose class is known only by the schema that names the id's body, setting
// integer fields by name, so that it works as soon as that schema is part of the protocol.
bool sendBySchema(NetManager& manager, protocol::MessageId id,
                  std::initializer_list<std::pair<const char*, int>> fields) {
    const gp::Descriptor* type = protocol::bodyType(id, protocol::Direction::ToServer);
    if (type == nullptr) {
        engine::Log::errorf("request {} cannot be built: no schema gives its body class",
                            protocol::describeId(id));
        return false;
    }
    const gp::Message* prototype = gp::MessageFactory::generated_factory()->GetPrototype(type);
    if (prototype == nullptr) return false;
    std::unique_ptr<gp::Message> message(prototype->New());
    for (const auto& [name, value] : fields) {
        const gp::FieldDescriptor* field = type->FindFieldByName(name);
        if (field == nullptr || field->is_repeated() ||
            field->cpp_type() != gp::FieldDescriptor::CPPTYPE_INT32) {
            engine::Log::errorf("request {} cannot be built: {} has no int32 field '{}'",
                                protocol::describeId(id), type->full_name(), name);
            return false;
        }
        message->GetReflection()->SetInt32(message.get(), field, value);
    }
    return manager.SendPbNetMessage(id, *message);
}

}  // namespace

std::int64_t NetGameRequest::loginTimeOut() {
    return g_loginTimeOut;
}

void NetGameRequest::setLoginTimeOut(std::int64_t seconds) {
    if (seconds > 0) g_loginTimeOut = seconds;
}

bool NetGameRequest::VerifyTime() {
    core::QMTime::Stop();
    m_manager.beginTimeVerification();
    return m_manager.SendPbNetMessage(module_core::ID_C2S_TIME_VERIFY_REQ,
                                      module_core::PBMsgTimeVerifyReq{});
}

bool NetGameRequest::EnterChargePage() {
    return m_manager.SendPbNetMessage(module_charge::ID_CHARGE_ENTER_REQ,
                                      module_charge::PBChargeEnterReq{});
}

bool NetGameRequest::RequestBuyMoneyInfo(int changePanel) {
    if (auto& keep = netServices().setChangeCatPanel) keep(changePanel);
    return sendBySchema(m_manager, 2576, {});
}

bool NetGameRequest::BagBuyInfo(int packType) {
    return sendBySchema(m_manager, 2592, {{"shop_type", packType}});
}

bool NetGameRequest::ItemUse(int packPos, int count) {
    module_hero::PBMsgUsePropsReq request;
    request.set_pack_pos(packPos);
    request.set_num(count);
    return m_manager.SendPbNetMessage(module_hero::ID_USE_PROPS_REQ, request);
}

bool NetGameRequest::ItemUseInfoReq(int packPos) {
    module_hero::PBMsgUsePropsInfoReq request;
    request.set_pack_pos(packPos);
    return m_manager.SendPbNetMessage(module_hero::ID_USE_PROPS_INFO_REQ, request);
}

bool NetGameRequest::BuyEliteTime(int battleId) {
    module_battle::PBMsgJYBattleResetReq request;
    request.set_battle_id(battleId);
    return m_manager.SendPbNetMessage(module_battle::ID_C2S_JY_BATTLE_RESET_REQ, request);
}

}  // namespace net

/*
 * Sends the four soul box requests and turns their replies into local messages. A reply reaches
 * one of the handlers set by installSoulBoxHandlers, is wrapped in a bundle by post and goes out
 * through the message manager. The sorting and filtering functions keep no state: they read a
 * protobuf list and return a new vector, leaving the list as it was.
 */
#include "features/shop/draw/soul_box.h"

#include <algorithm>
#include <memory>

#include "app/hero_data/soul_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/shop/draw/draw_result.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "net/send_request.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"

namespace features::shop {

namespace ma = module_active;

namespace {

// A null value still sends the message, but with no entry under the key, so a listener has to cope
// with its absence. The value is stored as a pointer to const: listeners share the one object and
// cannot change it through the bundle.
template <typename T>
void post(int32_t msgId, const char* key, std::shared_ptr<T> value) {
    auto bundle = core::Bundle::create();
    if (value) bundle->setValue(key, std::shared_ptr<const T>(std::move(value)));
    core::MsgManager::Instance().SendMsg(msgId, bundle);
}

void onEnterSpecialDraw(protocol::MessageId, std::shared_ptr<ma::PBMsgEnterSecretSoulBoxRes> res) {
    post(core::MsgID::DRAW_CARD_SPECIAL_ENTER, "res", std::move(res));
}

void onRefreshSepecialDraw(protocol::MessageId, std::shared_ptr<ma::PBMsgRefreshSecretSoulBoxRes> res) {
    std::shared_ptr<ma::PBSecretBoxGoodsList> list;
    // The message carries only the goods list, copied into an object of its own. With a null reply
    // the list stays null and post leaves the key out.
    if (res) list = std::make_shared<ma::PBSecretBoxGoodsList>(res->goods_list());
    post(core::MsgID::DRAW_CARD_SPECIAL_REFRESH, "list", std::move(list));
}

void onDrawSpecialOne(protocol::MessageId, std::shared_ptr<ma::PBMsgRollSoulBoxOneTimeRes> res) {
    post(core::MsgID::DRAW_CARD_SPECIAL_ONE, "res", std::move(res));
}

void onDrawSpecialTen(protocol::MessageId, std::shared_ptr<ma::PBMsgRollSoulBoxTenTimesRes> res) {
    post(core::MsgID::DRAW_CARD_SPECIAL_TEN, "res", std::move(res));
}

// A lower rank is shown earlier. Kinds not named here share rank 3, so they come last and are
// ordered among themselves by id alone.
int kindRank(int goodsType) {
    switch (goodsType) {
        case ma::E_SECRET_BOX_MAIN_CARD: return 0;
        case ma::E_SECRET_BOX_VICE_CARD: return 1;
        case ma::E_SECRET_BOX_APTITUDE_13_CARD: return 2;
        default: return 3;
    }
}

}  // namespace

bool SoulBoxRequests::onEnterSpecialDraw() {
    return net::sendRequest(ma::ID_C2S_ENTER_SECRET_SOUL_BOX_REQ, ma::PBMsgEnterSecretSoulBoxReq{});
}
bool SoulBoxRequests::onRefreshDraw() {
    return net::sendRequest(ma::ID_C2S_REFRESH_SECRET_SOUL_BOX_REQ, ma::PBMsgRefreshSecretSoulBoxReq{});
}
bool SoulBoxRequests::onDrawSpecialOne() {
    return net::sendRequest(ma::ID_C2S_ROLL_SOUL_BOX_ONE_TIME_REQ, ma::PBMsgRollSoulBoxOneTimeReq{});
}
bool SoulBoxRequests::onDrawSpecialTen() {
    return net::sendRequest(ma::ID_C2S_ROLL_SOUL_BOX_TEN_TIMES_REQ, ma::PBMsgRollSoulBoxTenTimesReq{});
}

void installSoulBoxHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Shop, [](net::NetManager& m) {
        // The unqualified names here are the reply functions of the unnamed namespace, not the
        // static SoulBoxRequests methods of the same name, which send.
        m.Register<ma::PBMsgEnterSecretSoulBoxRes>(ma::ID_S2C_ENTER_SECRET_SOUL_BOX_RES, &onEnterSpecialDraw);
        m.Register<ma::PBMsgRefreshSecretSoulBoxRes>(ma::ID_S2C_REFRESH_SECRET_SOUL_BOX_RES,
                                                     &onRefreshSepecialDraw);
        m.Register<ma::PBMsgRollSoulBoxOneTimeRes>(ma::ID_S2C_ROLL_SOUL_BOX_ONE_TIME_RES, &onDrawSpecialOne);
        m.Register<ma::PBMsgRollSoulBoxTenTimesRes>(ma::ID_S2C_ROLL_SOUL_BOX_TEN_TIMES_RES, &onDrawSpecialTen);
    });
}

std::vector<ma::PBSecretBoxGoodsInfo> sortSoulBoxGoods(const ma::PBSecretBoxGoodsList& list) {
    std::vector<ma::PBSecretBoxGoodsInfo> goods(list.goods_info().begin(), list.goods_info().end());
    // Example: vice 5, main 9, main 3 have ranks 1, 0, 0 and come out as main 3, main 9, vice 5.
    std::stable_sort(goods.begin(), goods.end(), [](const auto& a, const auto& b) {
        const int ra = kindRank(a.goods_type()), rb = kindRank(b.goods_type());
        if (ra != rb) return ra < rb;
        return a.goods_id() < b.goods_id();
    });
    return goods;
}

std::vector<CommonItem> soulBoxTenResults(const module_drop::PBDropList& list) {
    std::vector<CommonItem> items;
    for (const auto& prop : list.props_list()) {
        // The limit counts accepted entries, so a skipped one takes no place: if only the third of
        // twelve is skipped, the result is entries 1, 2 and 4 to 11.
        if (items.size() >= 10) break;
        if (prop.props_info_id() == kInvalidTenItem) continue;
        if (prop.props_type() == module_props::DROP_TYPE_NUMERICAL && !CommonItem::isValidItem(prop)) continue;
        items.push_back({prop.props_info_id(), prop.props_type(), prop.props_num()});
    }
    return items;
}

// Entries of another type and souls without a record do not count towards the ten. Without a soul
// table the result is empty. The filter differs from soulBoxTenResults, so an index in one result
// does not match the same index in the other.
std::vector<int> soulBoxTenHeroes(const module_drop::PBDropList& list) {
    std::vector<int> heroes;
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    for (const auto& prop : list.props_list()) {
        if (heroes.size() >= 10) break;
        if (prop.props_type() != module_props::DROP_TYPE_HERO_SOUL || !souls) continue;
        if (auto soul = souls->getSoulConfigDataBySoulId(prop.props_info_id())) heroes.push_back(soul->HeroId);
    }
    return heroes;
}

}  // namespace features::shop

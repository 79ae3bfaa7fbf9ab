#include "testing/server/world/award_list_world.h"

#include <functional>
#include <optional>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace ma = module_active;

namespace {

constexpr std::int32_t kClaimable = 2;
constexpr std::int32_t kClaimed = 3;
// The sample progress: diamonds spent, the lucky cat's purchases, the recruit draws.
constexpr std::int32_t kDiamondsSpent = 240;
constexpr std::int32_t kCatPurchases = 3;
constexpr std::int32_t kSilverDraws = 5, kGoldDraws = 1;

void fillItem(module_props::PBPropsInfo& info, std::int32_t item, std::int32_t count) {
    info.set_props_type(module_props::DROP_TYPE_PROPS);
    info.set_props_info_id(item);
    info.set_props_num(count);
}

void fillAward(ma::PBAwardItem& out, const AwardListWorld::Award& a) {
    out.set_award_id(a.id);
    out.set_condition_type(a.type);
    out.set_condition_num(a.need);
    out.set_obtain_flag(a.flag);
    fillItem(*out.mutable_drop_info()->add_props_list(), a.item, a.count);
}

template <typename List>
void fillAwards(List& list, const std::vector<AwardListWorld::Award>& awards) {
    for (const AwardListWorld::Award& a : awards) fillAward(*list.Add(), a);
}

void fillGoods(ma::PBSoulAddDiamondList& list, const std::vector<AwardListWorld::Goods>& goods) {
    for (const AwardListWorld::Goods& g : goods) {
        ma::PBSoulAddDiamond* row = list.add_card_list();
        row->set_exchange(g.left);
        module_shop::PBShopGoodsInfo* info = row->mutable_goods_info();
        info->set_goods_id(g.id);
        fillItem(*info->mutable_goods_props(), g.item, g.count);
        module_props::PBPropsInfo* price = info->mutable_goods_consume()->add_props_list();
        price->set_props_type(module_props::DROP_TYPE_NUMERICAL);
        price->set_props_id(module_props::NUMERICAL_HERO_SOUL_X);
        price->set_props_info_id(module_props::NUMERICAL_HERO_SOUL_X);
        price->set_props_num(g.price);
    }
}

}  // namespace

AwardListWorld::AwardListWorld(GameWorld& world) {
    auto on = [this, &world](protocol::MessageId id, Reply (AwardListWorld::*fn)(Session&, const ClientFrame&)) {
        world.handle(id, [this, fn](Session& s, const ClientFrame& f) { return (this->*fn)(s, f); });
    };
    on(ma::ID_ENTER_OPEN_BOX_REQ, &AwardListWorld::onOpenBoxEnter);
    on(ma::ID_GET_OPEN_BOX_AWARD_REQ, &AwardListWorld::onOpenBoxTake);
    on(ma::ID_C2S_BUY_MONEY_ENTER_REQ, &AwardListWorld::onLuckyCatEnter);
    on(ma::ID_C2S_BUY_MONEY_OBTAIN_AWARD_REQ, &AwardListWorld::onLuckyCatTake);
    on(ma::ID_TIME_LIMIT_CONSUME_ENTER_REQ, &AwardListWorld::onLimitConsumeEnter);
    on(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ, &AwardListWorld::onLimitConsumeTake);
    on(ma::ID_C2S_RECRUIT_REWARD_ENTER_REQ, &AwardListWorld::onRecruitEnter);
    on(ma::ID_C2S_RECRUIT_REWARD_GET_AWARD_REQ, &AwardListWorld::onRecruitTake);
    on(ma::ID_C2S_SOUL_ADD_DIAMOND_ENTER_REQ, &AwardListWorld::onHalfSoulEnter);
    on(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, &AwardListWorld::onHalfSoulExchange);
    // A later list, not the login list itself: that one replaces every activity listed before it.
    world.listOpenAtLogin({kOpenBox, kLuckyCat, kLimitConsume, kRecruit, kHalfSoul}, 86400, 86400 * 7);
}

AwardListWorld::Progress& AwardListWorld::progress(const std::string& account) {
    auto [it, added] = m_progress.try_emplace(account);
    if (added) {
        Progress& p = it->second;
        // The box: awards for holding 1 and 5 draw tickets, the first within reach.
        p.awards[kOpenBox] = {{1, 20802, 1, kClaimable, 1, kAwardItem, 1}, {2, 20802, 5, 1, 1, kAwardItem, 2}};
        p.awards[kLuckyCat] = {{1, 0, 2, kClaimable, 0, kAwardItem, 1}, {2, 0, 5, 1, 0, kAwardItem, 2}};
        p.awards[kLimitConsume] = {{1, 0, 100, kClaimed, 0, kAwardItem, 1},
                                   {2, 0, 200, kClaimable, 0, kAwardItem, 2},
                                   {3, 0, 500, 1, 0, kAwardItem, 3}};
        p.awards[kRecruit] = {{1, 0, 5, kClaimable, 0, kAwardItem, 1}, {2, 1, 3, 1, 0, kAwardItem, 2}};
        p.goods = {{501, kAwardItem, 1, 30, 2}, {502, 40002, 1, 80, 0}};
    }
    return it->second;
}

std::int32_t AwardListWorld::awardFlag(const std::string& account, std::int32_t event, std::int32_t awardId) const {
    std::lock_guard lock(m_mutex);
    auto p = m_progress.find(account);
    if (p == m_progress.end()) return 0;
    auto list = p->second.awards.find(event);
    if (list == p->second.awards.end()) return 0;
    for (const Award& a : list->second)
        if (a.id == awardId) return a.flag;
    return 0;
}

std::int32_t AwardListWorld::exchangesLeft(const std::string& account, std::int32_t goodsId) const {
    std::lock_guard lock(m_mutex);
    auto p = m_progress.find(account);
    if (p == m_progress.end()) return 0;
    for (const Goods& g : p->second.goods)
        if (g.id == goodsId) return g.left;
    return 0;
}

AwardListWorld::Award* AwardListWorld::claimable(Session& s, std::int32_t event, std::int32_t awardId,
                                                 Reply& refusal) {
    for (Award& a : progress(s.player.account).awards[event]) {
        if (a.id != awardId) continue;
        if (a.flag == kClaimed) {
            refusal = Reply::refuse(err_code::ERR_INVALID_PARAME, "award " + std::to_string(awardId) + " is claimed");
            return nullptr;
        }
        if (a.flag != kClaimable) {
            refusal = Reply::refuse(err_code::ERR_INVALID_PARAME, "award " + std::to_string(awardId) + " is not reached");
            return nullptr;
        }
        return &a;
    }
    refusal = Reply::refuse(err_code::ERR_INVALID_PARAME, "no award " + std::to_string(awardId) + " in event " +
                                                              std::to_string(event));
    return nullptr;
}

bool AwardListWorld::grant(Session& s, std::int32_t item, std::int32_t count, std::vector<std::string>& frames) {
    std::optional<BagItem> grid = s.player.addItem(item, count);
    if (!grid) return false;
    frames.push_back(GameWorld::bagNotice({*grid}, {}));
    return true;
}

Reply AwardListWorld::onOpenBoxEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBMsgEnterOpenBoxRes res;
    for (const Award& a : progress(s.player.account).awards[kOpenBox]) {
        ma::PBOpenBoxAward* box = res.add_open_box_award();
        fillAward(*box->mutable_active_award(), a);
        module_props::PBPropsInfo* need = box->mutable_need_props()->mutable_props_info();
        need->set_props_type(module_props::DROP_TYPE_PROPS);
        need->set_props_id(a.type);
        need->set_props_info_id(a.type);
        need->set_props_num(a.need);
        box->mutable_need_props()->set_has_num(a.has);
    }
    return {{TestServer::frame(ma::ID_ENTER_OPEN_BOX_RES, res)}};
}

Reply AwardListWorld::onLuckyCatEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBMsgBuyMoneyEnterRes res;
    res.set_status(1);
    res.set_buy_times(kCatPurchases);
    fillAwards(*res.mutable_awards()->mutable_award_list(), progress(s.player.account).awards[kLuckyCat]);
    return {{TestServer::frame(ma::ID_S2C_BUY_MONEY_ENTER_RES, res)}};
}

Reply AwardListWorld::onLimitConsumeEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBTimeLimitConsumeEnterRes res;
    res.set_diamond_consume(kDiamondsSpent);
    fillAwards(*res.mutable_award_list(), progress(s.player.account).awards[kLimitConsume]);
    return {{TestServer::frame(ma::ID_TIME_LIMIT_CONSUME_ENTER_RES, res)}};
}

Reply AwardListWorld::onRecruitEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBMsgRecruitRewardEnterRes res;
    res.set_status(1);
    res.set_money_times(kSilverDraws);
    res.set_gold_times(kGoldDraws);
    fillAwards(*res.mutable_awards()->mutable_award_list(), progress(s.player.account).awards[kRecruit]);
    return {{TestServer::frame(ma::ID_S2C_RECRUIT_REWARD_ENTER_RES, res)}};
}

Reply AwardListWorld::take(Session& s, std::int32_t event, std::int32_t awardId,
                           const std::function<std::string(const Award&)>& answer, std::int32_t kind) {
    std::lock_guard lock(m_mutex);
    Reply refusal;
    Award* a = claimable(s, event, awardId, refusal);
    if (!a) return refusal;
    if (kind >= 0 && kind != a->type)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "award " + std::to_string(a->id) + " is of the other currency");
    Reply reply;
    if (!grant(s, a->item, a->count, reply.frames)) return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "the bag is full");
    a->flag = kClaimed;
    reply.frames.insert(reply.frames.begin(), answer(*a));
    return reply;
}

Reply AwardListWorld::onOpenBoxTake(Session& s, const ClientFrame& f) {
    auto req = f.as<ma::PBMsgGetOpenBoxAwardReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a box award body");
    return take(s, kOpenBox, req->award_index(), [](const Award& a) {
        ma::PBMsgGetOpenBoxAwardRes res;
        res.set_award_index(a.id);
        res.set_award_state(a.flag);
        return TestServer::frame(ma::ID_GET_OPEN_BOX_AWARD_RES, res);
    });
}

Reply AwardListWorld::onLuckyCatTake(Session& s, const ClientFrame& f) {
    auto req = f.as<ma::PBMsgBuyMoneyGetAwardsReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a lucky cat award body");
    return take(s, kLuckyCat, req->award_id(), [](const Award& a) {
        ma::PBMsgBuyMoneyGetAwardsRes res;
        res.set_result(0);
        fillAward(*res.mutable_awards(), a);
        return TestServer::frame(ma::ID_S2C_BUY_MONEY_OBTAIN_AWARD_RES, res);
    });
}

Reply AwardListWorld::onLimitConsumeTake(Session& s, const ClientFrame& f) {
    auto req = f.as<ma::PBTimeLimitConsumeGetAwardReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a consume award body");
    return take(s, kLimitConsume, req->award_id(), [](const Award& a) {
        ma::PBTimeLimitConsumeGetAwardRes res;
        res.set_result(0);
        res.set_award_id(a.id);
        res.set_status(a.flag);
        fillItem(*res.mutable_awards()->add_props_list(), a.item, a.count);
        return TestServer::frame(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_RES, res);
    });
}

Reply AwardListWorld::onRecruitTake(Session& s, const ClientFrame& f) {
    auto req = f.as<ma::PBMsgRecruitRewardGetAwardsReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a recruit award body");
    return take(
        s, kRecruit, req->award_id(),
        [](const Award& a) {
            ma::PBMsgRecruitRewardGetAwardsRes res;
            res.set_result(0);
            fillAward(*res.mutable_awards(), a);
            return TestServer::frame(ma::ID_S2C_RECRUIT_REWARD_GET_AWARD_RES, res);
        },
        req->props_type());
}

Reply AwardListWorld::onHalfSoulEnter(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBMsgSoulAddDiamondEnterRes res;
    fillGoods(*res.mutable_soul_add_diamond(), progress(s.player.account).goods);
    return {{TestServer::frame(ma::ID_S2C_SOUL_ADD_DIAMOND_ENTER_RES, res)}};
}

Reply AwardListWorld::onHalfSoulExchange(Session& s, const ClientFrame& f) {
    auto req = f.as<ma::PBMsgSoulAddDiamondExchangeReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an exchange body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(s.player.account);
    Goods* goods = nullptr;
    for (Goods& g : p.goods)
        if (g.id == req->goods_id()) goods = &g;
    if (!goods) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no goods " + std::to_string(req->goods_id()));
    if (goods->left <= 0)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "goods " + std::to_string(goods->id) + " has no exchange left");
    const std::int32_t soul = module_props::NUMERICAL_HERO_SOUL_X;
    if (std::int32_t code = s.player.spend(soul, goods->price); code != 0) return Reply::refuse(code, "too few souls");
    Reply reply;
    if (!grant(s, goods->item, goods->count, reply.frames)) {
        s.player.gain(soul, goods->price);
        return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "the bag is full");
    }
    --goods->left;
    ma::PBMsgSoulAddDiamondExchangeRes res;
    res.set_goods_id(goods->id);
    fillItem(*res.mutable_drop_list()->add_props_list(), goods->item, goods->count);
    fillGoods(*res.mutable_card_list(), p.goods);
    reply.frames.insert(reply.frames.begin(), TestServer::frame(ma::ID_S2C_SOUL_ADD_DIAMOND_EXCHANGE_RES, res));
    reply.frames.push_back(GameWorld::numericalNotice(s.player, {soul}));
    return reply;
}

}  // namespace testserver

#include "features/events/lucky_cat_panel.h"

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/charge/vip_request.h"
#include "gui/label.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

void LuckyCatPanel::bindWidgets() {
    textNotify = bind<gui::UILabel>("TextNotify");
    textNotifyVip = bind<gui::UILabel>("TextNotifyVip");
    textGetMonery = bind<gui::UILabel>("WndGetMonery/Text");
    textCost1 = bind<gui::UILabel>("BtnLucky1/Cost");
    textCost10 = bind<gui::UILabel>("BtnLucky10/Cost");
    textButtonLucky10 = bind<gui::UILabel>("BtnLucky10/Label");
    buttonLucky1 = bindObject("BtnLucky1");
    buttonLucky10 = bindObject("BtnLucky10");
    buttonBack = bindObject("BtnBack");
}

void LuckyCatPanel::bindEvents() {
    onClick(buttonLucky1, [this] { onLucky1(); });
    onClick(buttonLucky10, [this] { onLucky10(); });
    onClick(buttonBack, [this] { onBack(); });
    subscribe(core::MsgID::BUY_MONEY_INFO, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(core::MsgID::BUY_MONEY_GOODS, [this](int32_t, const core::BundlePtr& b) { onBought(b); });
}

void LuckyCatPanel::initialize(const core::BundlePtr& bundle) {
    PanelBase::initialize(bundle);
    LuckyCatInfo::Instance().ChangeCatPanel = false;
    refresh();
}

void LuckyCatPanel::refresh() {
    const LuckyCatInfo& info = LuckyCatInfo::Instance();
    const LuckyCatTexts texts = luckyCatTexts(info);
    const std::vector<std::string> times = {std::to_string(info.leftLuckyTimes),
                                            std::to_string(info.maxLuckyTimes)};
    if (textNotify) textNotify->setText(core::LanguageUtil::Get(texts.notifyKey, times));
    if (textNotifyVip) {
        textNotifyVip->gameObject()->setActive(texts.vipKey != nullptr);
        if (texts.vipKey)
            textNotifyVip->setText(core::LanguageUtil::Get(
                texts.vipKey, {std::to_string(info.nextVip), std::to_string(info.nextLuckyNum)}));
    }
    if (textGetMonery) {
        textGetMonery->setText(std::to_string(info.obtainMoney));
        textGetMonery->gameObject()->setActive(texts.showGetMoney);
    }
    if (textButtonLucky10)
        textButtonLucky10->setText(core::LanguageUtil::Get("LuckyCat_LeftTimes", {std::to_string(info.luckyTimes())}));
    const app::PlayerData& player = app::PlayerData::Instance();
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    if (textCost1) {
        textCost1->setText(std::to_string(info.costGold));
        textCost1->setColor(luckyCatCostRed(player.gold, player.goldVol, info.costGold) ? red : white);
    }
    if (textCost10) {
        textCost10->setText(std::to_string(info.costGold10));
        textCost10->setColor(luckyCatCostRed(player.gold, player.goldVol, info.costGold10) ? red : white);
    }
}

bool LuckyCatPanel::checkLucky() {
    if (LuckyCatInfo::Instance().leftLuckyTimes > 0) return true;
    // The privilege kind of the lucky cat's purchases (PRIVILEGE_LUCKY_CAT_BUY).
    vip_request::GetVipBuyInfo(static_cast<eVipPrivilegeKinds>(4), 0);
    return false;
}

void LuckyCatPanel::onLucky1() {
    if (checkLucky()) mPurchase->buy(1);
}

void LuckyCatPanel::onLucky10() {
    if (checkLucky()) mPurchase->buy(LuckyCatInfo::Instance().luckyTimes());
}

void LuckyCatPanel::onBought(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_shop::PBMsgBuyMoneyGoodsRes>>("info") : nullptr;
    if (res && res->res_info_size() > 0 &&
        res->crit().crit_num_size() < res->res_info(0).drop_list().props_list_size())
        engine::Log::error("crit_num <  props_list.Count!! crit num:" +
                           std::to_string(res->crit().crit_num_size()));
    mCatLeft.push_back(kCatSeconds);
    core::MsgManager::Instance().SendMsg(core::MsgID::BASE_GET_MONERY);
    net::NetManager::Instance().GameRequest().RequestBuyMoneyInfo(0);
}

void LuckyCatPanel::update() {
    mPurchase->update();
    const double dt = engine::World::current().time().deltaTime();
    while (!mCatLeft.empty()) {
        mCatLeft.front() -= dt;
        if (mCatLeft.front() > 0) break;
        mCatLeft.erase(mCatLeft.begin());
        mPurchase->onFinish();
    }
}

void LuckyCatPanel::onBack() {
    // The activity-battles panel is where the cat is found; without it the home screen.
    const char* path = engine::Templates::exists(kBackPath) ? kBackPath : "panels/MainMenuPanel";
    ui::PanelManager::Instance().ChangePanel(path);
}

bool LuckyCatPanel::onBackKey() {
    onBack();
    return true;
}

void registerLuckyCatPanel() { engine::ComponentTypes::add<LuckyCatPanel>("LuckyCatPanel"); }

}  // namespace features

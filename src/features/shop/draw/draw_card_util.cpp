/*
 * Decides whether a card draw may go ahead and, when it may not, shows the alert that leads the
 * player on. checkDrawCardTest() tests the cost first and the hero package after it, so one call
 * raises at most one alert. Nothing is charged or reserved here: gold, tickets and free draws are
 * read from the shared player, pack and draw singletons at the moment of the call.
 */
#include "features/shop/draw/draw_card_util.h"

#include <memory>

#include "app/player_data.h"
#include "core/language_util.h"
#include "features/items/pack_data.h"
#include "features/shop/draw/draw_card_info.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace features::shop {

namespace {

using core::LanguageUtil;
namespace ms = module_shop;

void ticketAlert() {
    ui::PanelManager::Instance().ShowAlert(std::make_shared<ui::AlertData>(
        "", LanguageUtil::Get("DrawCard_NotEnough_Ticket"), false));
}

void diamondsAlert() {
    auto data = std::make_shared<ui::AlertData>("", LanguageUtil::Get("DrawCard_NotEnough_Diamond"),
                                                true);
    data->labelOK = LanguageUtil::Get("Alert_Chongzhi");
    data->labelCancel = LanguageUtil::Get("Alert_toGet");
    data->focusOK = true;
    data->setOKHandler<int>(&DrawCardUtil::onPay, 0);
    // Cancel is a second way forward, not a dismissal: it opens a popup of its own, while OK goes
    // to onPay(). The 0 behind each handler is the int it receives, which neither uses.
    data->setCancelHandler<int>(
        [](int) {
            auto bundle = core::Bundle::create();
            bundle->setValue("item_id", 3);
            ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
        },
        0);
    ui::PanelManager::Instance().ShowAlert(data);
}

}  // namespace

std::string DrawCardUtil::getShowNumber(int number) {
    // Exactly 10000 keeps its digits, and the division drops the remainder: 19999 gives 1 and the
    // unit text.
    if (number > 10000) return std::to_string(number / 10000) + LanguageUtil::Get("Gift_Wan");
    return std::to_string(number);
}

int DrawCardUtil::getNormalCardTicketNum() {
    return features::items::PackData::Instance().GetPropNumById(NORMAL_TICKET_ITEM, true);
}

int DrawCardUtil::getDiamondCardTicketNum() {
    return features::items::PackData::Instance().GetPropNumById(DIAMOND_TICKET_ITEM, true);
}

void DrawCardUtil::onPay(int) {
    net::NetGameRequest(net::NetManager::Instance()).EnterChargePage();
}

void DrawCardUtil::onOpenCardPanel(int) {
    ui::PanelManager::Instance().ChangePanel("panels/SmithyPanel");
}

bool DrawCardUtil::heroPackageFits(int count, int held, int limit) {
    // With a limit of 50 a ten draw passes at 41 held (10 + 41 - 1 = 50) and fails at 42 (51).
    return count + held - 1 <= limit;
}

bool DrawCardUtil::checkHeroPackage(int count) {
    const app::PlayerData& player = app::PlayerData::Instance();
    if (heroPackageFits(count, static_cast<int>(player.heroPackage.size()),
                        player.heroPackageLimit)) {
        return true;
    }
    auto data = std::make_shared<ui::AlertData>("", LanguageUtil::Get("DrawCard_Beyound"), true);
    data->labelOK = LanguageUtil::Get("Alert_QianWang");
    data->setOKHandler<int>(&DrawCardUtil::onOpenCardPanel, 0);
    ui::PanelManager::Instance().ShowAlert(data);
    return false;
}

bool DrawCardUtil::checkDrawCardTest(int cardShopType, int count) {
    const DrawCardInfo& info = DrawCardInfo::Instance();
    const int gold = app::PlayerData::Instance().gold;
    switch (cardShopType) {
        case ms::SHOP_CARD_SILVER_ONE:
            count = 1;
            // A free draw needs both a free time left and a timer below 1; without it, one ticket
            // is enough.
            if (!(info._normalFreeTimes > 0 && info._normalFreeTime < 1) &&
                getNormalCardTicketNum() < 1) {
                ticketAlert();
                return false;
            }
            break;
        case ms::SHOP_CARD_SILVER_TEN:
            count = 10;
            if (getNormalCardTicketNum() < 10) {
                ticketAlert();
                return false;
            }
            break;
        case ms::SHOP_CARD_GOLD_ONE:
            count = 1;
            // The alert needs all three to fail: a _diamondFreeTime of 0 or less, one ticket, or
            // enough gold each lets the draw through alone.
            if (info._diamondFreeTime > 0 && getDiamondCardTicketNum() < 1 &&
                gold < info._diamondOneCost) {
                diamondsAlert();
                return false;
            }
            break;
        case ms::SHOP_CARD_GOLD_TEN:
            count = 10;
            if (gold < info._diamondTenCost) {
                diamondsAlert();
                return false;
            }
            break;
        default: break;
    }
    // An unlisted type has no cost test and arrives with the caller's count; the listed ones have
    // set 1 or 10 themselves.
    return checkHeroPackage(count);
}

}  // namespace features::shop

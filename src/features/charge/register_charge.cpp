/*
 * Connects the charge and VIP module to the rest of the game through three shared registries:
 * component types by name, network reply handlers, and the item entries that other screens run
 * with a bundle. Each entry unpacks its bundle and passes plain values to a request function, so
 * callers need only the entry's name and its keys. The month-card query keeps no state and works
 * out its answer from the activity data, the player and the clock on each call.
 */
#include "features/charge/register_charge.h"

#include "app/player_data.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "features/activities/active_data.h"
#include "features/charge/award_page_rules.h"
#include "features/charge/charge_active_page.h"
#include "features/charge/charge_adapt_fix.h"
#include "features/charge/charge_net.h"
#include "features/charge/charge_popup.h"
#include "features/charge/charge_rules.h"
#include "features/charge/grow_page.h"
#include "features/charge/month_card_page.h"
#include "features/charge/vip_buy_info_popup.h"
#include "features/charge/vip_popup.h"
#include "features/charge/vip_request.h"
#include "features/charge/vip_shop_page.h"
#include "features/items/item_navigation.h"
#include "net/net_services.h"

namespace features::charge {

void registerChargeComponents() {
    // The string is the key the class is registered under, so it has to stay as spelled, even
    // where it reads oddly, and change only together with whatever looks it up.
    engine::ComponentTypes::add<ChargePopup>("ChargePopup");
    engine::ComponentTypes::add<VipPopup>("VipPopup");
    engine::ComponentTypes::add<VipBuyInfoPopup>("VipBuyInfoPopup");
    engine::ComponentTypes::add<ChargeAdaptFix>("ChargeAdaptFix");
    engine::ComponentTypes::add<AwardTemplateMonthCard>("AwardTemplateMonthCard");
    engine::ComponentTypes::add<AwardTemplateChargeAvtive>("AwardTemplateChargeAvtive");
    engine::ComponentTypes::add<AwardTemplateGrow>("AwardTemplateGrow");
    engine::ComponentTypes::add<AwardVipShopActive>("AwardVipShopActive");
}

void installCharge() {
    installChargeHandlers();
    installVipBuyInfoHandler();
    items::ItemEntries::set(items::entry::Charge,
                            [](core::BundlePtr) { ChargeRequest::EnterChargePage(); });
    // The purchase information of a privilege, asked by screens below the charge module.
    items::ItemEntries::set(items::entry::VipBuyInfo, [](core::BundlePtr bundle) {
        // A privilege kind has no sensible default, so a bundle without "type" sends nothing,
        // while a missing "param" becomes 0.
        if (!bundle || !bundle->contains("type")) return;
        vip_request::GetVipBuyInfo(static_cast<eVipPrivilegeKinds>(bundle->getValue<int>("type")),
                                   bundle->contains("param") ? bundle->getValue<int>("param") : 0);
    });
    items::ItemEntries::set(items::entry::Vip, [](core::BundlePtr bundle) {
        // Opening the VIP page without a level is a normal call: a null bundle or one without
        // "value" passes kNoSelection.
        const bool has = bundle && bundle->contains("value");
        ChargeRequest::EnterVIPPage(has ? bundle->getValue<int>("value") : VipRules::kNoSelection);
    });
}

bool monthCardUsed() {
    // The home's month-card mark follows the card page's own running rule.
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(ChargeRules::kMonthCardActivity);
    // With no activity cell the rule is given a null pointer instead of open data, so it has to
    // accept null.
    return MonthCardRules::buttons(cell ? &cell->ActiveOpenData : nullptr,
                                   app::PlayerData::Instance().isVipOpen,
                                   core::TimeUtil::getUTCTimeNow())
        .running;
}

}  // namespace features::charge

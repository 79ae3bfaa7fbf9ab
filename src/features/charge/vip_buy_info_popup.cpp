/*
 * Turns a purchase information reply into a popup. The registered handler checks the reply and
 * hands it to Show, which puts it in a bundle; initialize takes it out, and refresh has
 * VipBuyRules::view work out texts and button flags before drawing them. The rules touch no
 * widget, so the decisions can be followed apart from the drawing. The stored reply and the last
 * computed view are the shared state: buy() trusts the flag that refresh left and sends back the
 * kind and parameter of that same reply.
 */
#include "features/charge/vip_buy_info_popup.h"

#include <map>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/charge/charge_net.h"
#include "features/charge/charge_rules.h"
#include "features/charge/vip_buy_config.h"
#include "features/charge/vip_digits_view.h"
#include "features/items/item_config.h"
#include "gui/label.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

// Returns null when the table is missing or holds neither the kind nor record -1. view() accepts a
// null row and uses empty texts in its place.
std::shared_ptr<const db_configs::vip_buy_config> VipBuyRules::config(int kind) {
    auto table = config::ProtoManager::Instance().getProto<VipBuyConfig>();
    if (!table) return nullptr;
    auto row = table->getRecord(kind);
    return row ? row : table->getRecord(-1);
}

// Item names come in through the itemName callback, so this function needs no item table of its
// own. Every path fills the flags and count texts; content alone may stay unset.
VipBuyInfoView VipBuyRules::view(const module_core::PBMsgVipBuyInfoRes& res,
                                 const db_configs::vip_buy_config* row, [[maybe_unused]] int vipLevel,
                                 const std::function<std::string(int itemId)>& itemName) {
    using core::LanguageUtil;
    VipBuyInfoView v;
    // With a maximum of 5 and 2 bought, 3 are left and the buy button shows; at 5 of 5 nothing is
    // left and the information button shows. A negative maximum also ends below 1, so it takes the
    // second path.
    const int left = res.max_buy_num() - res.cur_buy_num();
    v.next = res.next_vip_lvl() >= 1;
    v.title = row ? row->operationtitle() : std::string();
    v.currentCount = LanguageUtil::Get("Vip_Buy_Info_CurrentInfo",
                                       {v.title, std::to_string(res.cur_buy_num()), std::to_string(res.max_buy_num())});
    if (v.next)
        v.nextCount = LanguageUtil::Get("Vip_Buy_Info_NextInfo",
                                        {v.title, std::to_string(res.next_vip_max_buy_num())});
    // A purchase made once (the growth fund, a locked jewel-shop goods) that this VIP level
    // cannot make: the current level reads as not buyable, the next as buyable.
    const bool onceKind = res.buy_type() == kGrowFundKind || res.buy_type() == kOnceKind;
    // This replaces the count text composed above, which would otherwise print the negative
    // maximum as a number.
    if (onceKind && res.max_buy_num() < 0) {
        v.currentCount = LanguageUtil::Get("CantBuy");
        if (v.next) v.nextCount = LanguageUtil::Get("CanBuy");
    }
    v.buy = left >= 1;
    v.info = !v.buy;
    // With nothing left, the text names the next level that allows more, or says there is none.
    // The price is not needed here, so this path returns before the reply's lists are looked at.
    if (!v.buy) {
        v.content = v.next ? LanguageUtil::formatComposite(row ? row->unlockcontent() : std::string(),
                                                           {std::to_string(res.next_vip_lvl())})
                           : (row ? row->nonecontent() : std::string());
        return v;
    }
    // Both lists are indexed at 0 below, so an empty one has to stop here. Returning with content
    // unset is the signal refresh() uses to keep its earlier text.
    if (res.consume().props_list_size() < 1 || res.drop().props_list_size() < 1) {
        engine::Log::error("res.consume = " + std::to_string(res.consume().props_list_size()));
        return v;
    }
    const auto& price = res.consume().props_list(0);
    // The arguments are, in order, the price item's name, its amount and the amount gained. Only
    // the first entry of each list is shown.
    v.content = LanguageUtil::formatComposite(
        row ? row->hascontent() : std::string(),
        {itemName(price.props_info_id()), std::to_string(price.props_num()),
         std::to_string(res.drop().props_list(0).props_num())});
    return v;
}

void VipBuyInfoPopup::bindWidgets() {
    m_current = engine::Ref(bindObject("Offset/Current"));
    m_next = engine::Ref(bindObject("Offset/Next"));
    m_title = engine::Ref(bind<gui::UILabel>("Offset/Title"));
    m_content1 = engine::Ref(bind<gui::UILabel>("Offset/Content"));
    m_count1 = engine::Ref(bind<gui::UILabel>("Offset/Current/Count"));
    m_count2 = engine::Ref(bind<gui::UILabel>("Offset/Next/Count"));
    m_buy = engine::Ref(bindObject("Offset/ButtonBuy"));
    m_info = engine::Ref(bindObject("Offset/ButtonInfo"));
    m_close = engine::Ref(bindObject("Offset/ButtonClose"));
    m_currentVip = engine::Ref(bindObject("Offset/Current/Vip"));
    m_currentDigit = engine::Ref(bindObject("Offset/Current/Vip/DigitTpl"));
    m_nextVip = engine::Ref(bindObject("Offset/Next/Vip"));
    m_nextDigit = engine::Ref(bindObject("Offset/Next/Vip/DigitTpl"));
}

void VipBuyInfoPopup::bindEvents() {
    onClick(m_buy.get(), [this] { buy(); });
    // Nothing left to buy: the VIP page shows what the higher levels allow.
    onClick(m_info.get(), [this] {
        ChargeRequest::EnterVIPPage(VipRules::kNoSelection);
        close();
    });
    onClick(m_close.get(), [this] { close(); });
}

void VipBuyInfoPopup::initialize(const core::BundlePtr& bundle) {
    using Res = std::shared_ptr<const module_core::PBMsgVipBuyInfoRes>;
    // The type read here has to match the one Show stores, a shared pointer to a const reply.
    // Without "res" the member keeps its value, and refresh() draws nothing while it is null.
    if (bundle && bundle->contains("res")) m_res = bundle->getValue<Res>("res");
}

void VipBuyInfoPopup::refresh() {
    if (!m_res) return;
    auto row = VipBuyRules::config(m_res->buy_type());
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    // The callback borrows items by reference, which works because view() calls it before
    // returning and does not keep it. An unknown item shows its id as text, such as "1001".
    m_view = VipBuyRules::view(*m_res, row.get(), app::PlayerData::Instance().vipLevel, [&items](int id) {
        auto item = items ? items->getItemConfigData(id) : nullptr;
        return item ? item->ItemName : std::to_string(id);
    });
    // A reply without its price keeps the content shown before.
    if (m_view.content) m_content = *m_view.content;
    if (m_title) m_title->setText(m_view.title);
    if (m_content1) m_content1->setText(m_content);
    if (m_count1) m_count1->setText(m_view.currentCount);
    if (m_count2) m_count2->setText(m_view.nextCount);
    drawVipDigits(m_currentVip.get(), m_currentDigit.get(), app::PlayerData::Instance().vipLevel, m_currentDigits);
    // Digits of the next level left from an earlier draw are cleared when the new reply has no
    // next level.
    if (m_view.next)
        drawVipDigits(m_nextVip.get(), m_nextDigit.get(), m_res->next_vip_lvl(), m_nextDigits);
    else
        clearClones(m_nextDigits);
    ui::setShown(m_next, m_view.next);
    if (m_current) m_current->transform().setLocalPosition({m_view.next ? -130.0f : 0.0f, 60, 0});
    ui::setShown(m_buy, m_view.buy);
    ui::setShown(m_info, m_view.info);
}

bool VipBuyInfoPopup::buy() {
    // The flag starts false, so a call before the first refresh sends nothing.
    if (!m_res || !m_view.buy) return false;
    // The request is sent before close(), while the reply is still held by this popup; no member
    // is read after closing.
    ChargeRequest::vipBuy(m_res->buy_type(), m_res->param());
    close();
    return true;
}

void VipBuyInfoPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool VipBuyInfoPopup::onBackKey() {
    close();
    return true;
}

// Taking a pointer to const turns the handler's mutable reply into exactly the type initialize()
// asks the bundle for.
void VipBuyInfoPopup::Show(std::shared_ptr<const module_core::PBMsgVipBuyInfoRes> res) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::move(res));
    ui::PanelManager::Instance().ShowPopup(kVipBuyInfoPopup, bundle);
}

void installVipBuyInfoHandler() {
    // The manager arrives as a parameter, so the reply is registered on whichever manager runs
    // this function, and nothing is captured that could outlive its owner.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Charge, [](net::NetManager& m) {
        m.Register<module_core::PBMsgVipBuyInfoRes>(
            module_core::ID_VIP_BUY_INFO_RES,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgVipBuyInfoRes> res) {
                // A reply that fails the check opens no popup, since one opened on null would stay
                // undrawn.
                if (!net::NetGameReceive::DataNullChecker(res)) return;
                VipBuyInfoPopup::Show(std::move(res));
            });
    });
}

}  // namespace features::charge

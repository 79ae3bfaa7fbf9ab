/*
 * Fills the VIP shop page from server replies and turns taps into purchase requests. Filling the
 * page binds the widgets, subscribes to messages and asks for the list; the reply sorts the packs
 * and matches one row object to each, and a purchase reply redraws the row with the same goods id.
 * The list of goods and the list of rows share their indexes, so ordering by state moves only the
 * row objects on screen. A purchase passes through a confirmation and a pending guard before it is
 * sent.
 */
#include "features/charge/vip_shop_page.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/charge_net.h"
#include "features/charge/vip_digits_view.h"
#include "features/items/item_config.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

namespace {

namespace ms = module_shop;
using core::LanguageUtil;
using State = VipShopRules::State;

// The server's times are in seconds and getDateTime is given milliseconds, so 5 becomes 5000; the
// 64-bit type keeps the product from overflowing for real dates.
std::string date(std::int64_t seconds, const std::string& format) {
    return LanguageUtil::FormatTime(core::TimeUtil::getDateTime(seconds * 1000), format);
}

}  // namespace

// The guard is given VIP_SHOP_UPDATE, the same message whose handler in fill() redraws the bought
// pack.
AwardVipShopActive::AwardVipShopActive()
    : m_buying({core::MsgID::VIP_SHOP_UPDATE}, 10, "vip shop purchase") {}

void AwardVipShopActive::start() { bindOnce(); }

// Both start() and fill() call this, so the widgets are ready whichever runs first. The flag keeps
// a second call from adding the depth parts and the click handler again.
void AwardVipShopActive::bindOnce() {
    if (m_bound) return;
    m_bound = true;
    engine::GameObject* root = gameObject();
    addDepthPart(ui::findChild(root, "Panel"), -2);
    addDepthPart(ui::findChild(root, "ContentPanel2"), -1);
    m_contentRoot = engine::Ref(ui::findChild(root, "ContentPanel2/ContentRoot"));
    m_template = engine::Ref(ui::findChild(root, "ContentPanel2/ContentRoot/VipShopItem"));
    // The template stays hidden and serves only as the source of the rows, which onEnter()
    // activates one by one after cloning.
    ui::setShown(m_template, false);
    setChildText(root, "ExplainBtn/Label", LanguageUtil::Get("Active_Explain"));
    onClick(ui::findChild(root, "ExplainBtn"), [] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("notice", LanguageUtil::Get("Active_VipShop_Introduce"));
        bundle->setValue("title", LanguageUtil::Get("Active_VipShop_Title"));
        ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
    });
}

void AwardVipShopActive::fill() {
    bindOnce();
    // A page can be filled more than once, and without this flag each fill would add another set
    // of handlers and handle one reply several times.
    if (!m_subscribed) {
        m_subscribed = true;
        subscribe(core::MsgID::VIP_SHOP_ENTER, [this](int32_t, const core::BundlePtr& b) {
            using Res = std::shared_ptr<const ms::PBMsgVipShopRes>;
            if (b && b->contains("EnterInfo"))
                if (auto res = b->getValue<Res>("EnterInfo")) onEnter(*res);
        });
        subscribe(core::MsgID::VIP_SHOP_UPDATE, [this](int32_t, const core::BundlePtr& b) {
            using Res = std::shared_ptr<const ms::PBMsgVipShopBuyRes>;
            if (b && b->contains("BuyItemInfo"))
                if (auto res = b->getValue<Res>("BuyItemInfo")) onUpdate(res->vip_goods());
        });
        subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
            // Spent diamonds change nothing here; a new VIP level may unlock packs.
            if (VipShopRules::refetchOnRoleUpdate(m_listVipLevel, app::PlayerData::Instance().vipLevel))
                ChargeRequest::VipShopEnterReq();
        });
    }
    engine::GameObject* role = ui::findChild(gameObject(), "Role");
    loadPicture(role ? role->getComponent<gui::UITexture>() : nullptr, heroPicture(true));
    // Sent after the subscriptions are in place, so the handler for the list exists before its
    // reply can arrive.
    ChargeRequest::VipShopEnterReq();
}

void AwardVipShopActive::onEnter(const ms::PBMsgVipShopRes& res) {
    // Remembers the VIP level at which this list arrived. The role update handler compares it with
    // the current level to decide whether the list must be asked again.
    m_listVipLevel = app::PlayerData::Instance().vipLevel;
    const std::string f = LanguageUtil::Get("Consume_Active_Format");
    engine::GameObject* root = gameObject();
    setChildText(root, "ActiveTime", LanguageUtil::Get("Consume_Active_StartTime", {date(res.begin(), f)}));
    setChildText(root, "EndTime", LanguageUtil::Get("Consume_Active_EndTime", {date(res.end(), f)}));
    m_goods.assign(res.goods_info().vip_goods().begin(), res.goods_info().vip_goods().end());
    // Packs are ordered by VIP level, then by the quantity of their first item: level 3 with 10
    // pieces comes after level 3 with 5, and both come before level 4. This order also decides the
    // places within one state in SortItem().
    std::stable_sort(m_goods.begin(), m_goods.end(), [](const ms::PBVipGoodsInfo& a, const ms::PBVipGoodsInfo& b) {
        if (a.vip_level() != b.vip_level()) return a.vip_level() < b.vip_level();
        if (a.goods_list().props_list_size() > 0 && b.goods_list().props_list_size() > 0)
            return a.goods_list().props_list(0).props_num() < b.goods_list().props_list(0).props_num();
        return false;
    });
    // The rows match the list: refilled in order, the missing made, the surplus removed.
    while (itemList.size() > m_goods.size()) {
        // The row's scene object is destroyed explicitly before the record is dropped from the
        // list.
        if (itemList.back()->go) engine::destroyNow(itemList.back()->go.get());
        itemList.pop_back();
    }
    for (size_t i = 0; i < m_goods.size(); ++i) {
        if (i == itemList.size()) {
            // Without a template or a root no row can be made, so the list of rows may stay
            // shorter than the list of goods. Code that walks both has to check both sizes.
            if (!m_template || !m_contentRoot) break;
            auto row = std::make_unique<AwardVipShopItem>();
            engine::GameObject* go = engine::instantiate(*m_template, m_contentRoot.get());
            go->setName("Row" + std::to_string(i));
            go->setActive(true);
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition({0, -kRowPitch * static_cast<float>(i), 0});
            row->go = engine::Ref(go);
            // Capturing the index is enough because rows are added and removed only at the end, so
            // a row keeps its index for life. The tap then reads whatever pack the row holds at
            // that moment.
            onClick(ui::findChild(go, "BtnGet"), [this, i] { onBuy(i); });
            itemList.push_back(std::move(row));
        }
        SetData(*itemList[i], m_goods[i]);
    }
    SortItem();
}

// Replaces the stored goods and redraws the row in place. The new purchase count can turn the pack
// sold out, so the rows are placed again afterwards. An id that is not listed changes no row's
// content.
void AwardVipShopActive::onUpdate(const ms::PBVipGoodsInfo& goods) {
    for (size_t i = 0; i < itemList.size() && i < m_goods.size(); ++i)
        if (itemList[i]->goodsId == goods.goods_id()) {
            m_goods[i] = goods;
            SetData(*itemList[i], goods);
        }
    SortItem();
}

// Makes one pass per state with a shared counter, so rows of equal state keep their list order.
// Rows in the states Locked, Buyable, SoldOut, Buyable end at y -300, 0, -450 and -150. The vector
// itself is not reordered, which would break its pairing with the goods and the indexes held by
// the click handlers.
void AwardVipShopActive::SortItem() {
    int k = 0;
    for (State state : {State::Buyable, State::Locked, State::SoldOut})
        for (auto& row : itemList)
            if (row->status == state && row->go)
                row->go->transform().setLocalPosition({0, -kRowPitch * static_cast<float>(k++), 0});
}

void AwardVipShopActive::SetData(AwardVipShopItem& row, const ms::PBVipGoodsInfo& goods) {
    engine::GameObject* go = row.go.get();
    row.goodsId = goods.goods_id();
    // The state is worked out here and stored. SortItem() and onBuy() read the stored value, so a
    // changed VIP level has no effect on a row until it is filled again.
    row.status = VipShopRules::state(goods, app::PlayerData::Instance().vipLevel);
    const bool soldOut = row.status == State::SoldOut;
    setChildText(go, "BtnGet/Label", LanguageUtil::Get(soldOut ? "Active_VipShop_Buy" : "Common_Buy"));
    setChildEnabled(go, "BtnGet", !soldOut);
    CreateIcon(row, goods.goods_list());
    // Kept so that the confirmation in onBuy() names the same price as the row shows.
    row.m_nowPrice = goods.discount_diamond();
    setChildText(go, "NowPrice", LanguageUtil::Get("Active_VipShop_NowPrice", {std::to_string(goods.discount_diamond())}));
    setChildText(go, "Price", LanguageUtil::Get("Active_VipShop_OldPrice", {std::to_string(goods.diamond())}));
    // Counts what can still be bought: a limit of 5 with 2 bought gives 3 of 5. A count above the
    // limit shows 0, not a negative number.
    const int left = std::max(0, goods.num_limit() - goods.buy_num());
    const std::string count =
        (soldOut ? std::string("[ff0000]") : LanguageUtil::Get("Active_VipShop_Count_Color")) +
        LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(left), std::to_string(goods.num_limit())}) + "[-]";
    setChildText(go, "ItemDesc",
                 LanguageUtil::Get("Active_VipShop_Item_Desc", {std::to_string(goods.vip_level()), count}));
}

void AwardVipShopActive::CreateIcon(AwardVipShopItem& row, const module_drop::PBDropList& items) {
    // The cells are made again for every fill, so a pack always shows all its own items.
    clearClones(row.iconList);
    engine::GameObject* go = row.go.get();
    engine::GameObject* root = ui::findChild(go, "IconRoot");
    engine::GameObject* cellTemplate = ui::findChild(go, "IconRoot/Item");
    ui::setShown(cellTemplate, false);
    // The duration and the name are reset before the early return and the loop, so a refilled row
    // cannot keep those of its former pack.
    ui::setChildShown(go, "Count", false);
    setChildText(go, "Name", "");
    if (!root || !cellTemplate) return;
    auto config = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    for (int i = 0; i < items.props_list_size(); ++i) {
        const auto& props = items.props_list(i);
        int num = props.props_num();
        auto record = config ? config->getItemConfigData(props.props_info_id()) : nullptr;
        // Each item with a record overwrites the name, so a pack of several items carries the name
        // of the last one found. An item without a record still gets its cell.
        if (record)
            setChildText(go, "Name", LanguageUtil::Get("Active_VipShop_Name_Color", {record->ItemName}));
        // For this item type the quantity is a duration in days: 7 shows the text for 7 days and 0
        // the text for a permanent piece.
        if (record && record->ItemType == kFashionType) {
            ui::setChildShown(go, "Count", true);
            setChildText(go, "Count/Days", num == 0 ? LanguageUtil::Get("Fashion_Forever")
                                                    : LanguageUtil::Get("Fashion_Days", {std::to_string(num)}));
            // The cell shows one piece; the duration stands beside it.
            num = 1;
        }
        engine::GameObject* cell = engine::instantiate(*cellTemplate, root);
        cell->setName("Cell" + std::to_string(i));
        cell->setActive(true);
        cell->transform().setLocalScale({1, 1, 1});
        // Cells stand 90 units apart, at x 0, 90, 180 and so on.
        cell->transform().setLocalPosition({90.0f * static_cast<float>(i), 0, 0});
        fillItemCell(cell, props.props_info_id(), num);
        row.iconList.emplace_back(cell);
    }
}

// The index comes from outside as well as from the rows' own buttons, so it is checked first. Sold
// out packs do nothing, and a locked pack is handled before the pending check, so its way to the
// charge page stays open while a purchase is awaited.
void AwardVipShopActive::onBuy(size_t index) {
    if (index >= itemList.size()) return;
    const AwardVipShopItem& row = *itemList[index];
    if (row.status == State::SoldOut) return;
    if (row.status == State::Locked) {
        auto alert = std::make_shared<ui::AlertData>("", LanguageUtil::Get("Active_VipShop_Vip_Insuffcient"), true);
        alert->alertMode = ui::AlertData::AlertMode::none;
        alert->labelCancel = LanguageUtil::Get("Guild_Modify_Notice_NO");
        alert->labelOK = LanguageUtil::Get("Charge_FirstCharge_BtnPay");
        alert->setOKHandler<int>([](int) { ChargeRequest::EnterChargePage(); }, 0);
        ui::PanelManager::Instance().ShowAlert(alert);
        return;
    }
    if (m_buying.pending()) return;
    auto alert = std::make_shared<ui::AlertData>(
        "", LanguageUtil::Get("Active_VipShop_Buy_Tip", {std::to_string(row.m_nowPrice)}), true);
    alert->alertMode = ui::AlertData::AlertMode::none;
    alert->labelCancel = LanguageUtil::Get("Guild_Modify_Notice_NO");
    alert->labelOK = LanguageUtil::Get("Common_Buy");
    // The dialog can outlive the page or see its rows refilled, so the handler holds a checked
    // reference and a copy of the goods id, not a reference to the row.
    engine::Ref<AwardVipShopActive> self(this);
    const int goodsId = row.goodsId;
    alert->setOKHandler<int>(
        [self, goodsId](int) {
            // The request goes through the guard at the moment of confirmation, since the earlier
            // pending check only covers the time the dialog was opened.
            if (self) self->m_buying.send([goodsId] { ChargeRequest::VipShopBuyReq(goodsId); });
        },
        0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

}  // namespace features::charge

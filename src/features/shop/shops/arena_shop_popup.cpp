/*
 * Runs the popup shared by the arena, guild, kungfu, gem and pet shops, which differ only by the
 * row currencyShopLook returns and the balance moneyOf reads. A stock reply opens the popup with a
 * bundle; initialize stores the price, shop type and goods, and SetContent sorts them and builds
 * the cells. Refresh and purchase replies arrive as local messages, change the stored goods and
 * run SetContent again. The stored shop type drives later requests, texts and clicks, so it is set
 * before any of them.
 */
#include "features/shop/shops/arena_shop_popup.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/charge/vip_request.h"
#include "features/items/pack_data.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/refresh_countdown.h"
#include "features/shop/shops/shop_buy_item_popup.h"
#include "features/shop/shops/shop_entry.h"
#include "features/shop/shops/shop_goods.h"
#include "features/shop/shops/shop_item.h"
#include "features/shop/smithy/cache_smith_data.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::shop {

namespace ms = module_shop;
using core::LanguageUtil;

namespace {
// Item ids compared with the refresh price's props_info_id; either one makes RefreshText show the
// player's gold instead of the shop's token.
constexpr int kGold = 3;
constexpr int kBoundGold = 4;
constexpr const char* kSmithyPanel = "panels/SmithyPanel";
}  // namespace

// One row per shop, filled by position, so the values must follow the struct's field order: title,
// balance text and icon, token item, token text and icon, melt text, tab. A null melt text means
// the shop has no melt button. An unknown type gives nullopt, which callers must test.
std::optional<CurrencyShopLook> currencyShopLook(int serverShopType) {
    switch (serverShopType) {
        case ms::SHOP_TYPE_ARENA:
            return CurrencyShopLook{"Arena_Shop", "Arena_Shop_Honour", "icon_gongxun_40", 20813,
                                    "Arena_Shop_Ling", "icon_gongxunling_40", nullptr, ShopType::Arena};
        case ms::SHOP_TYPE_GUILD:
            return CurrencyShopLook{"Guild_Shop", "Guild_Shop_MyContribution", "icon_gongxianzhi", 20815,
                                    "Guild_Shop_Ling", "icon_sx", nullptr, ShopType::Guild};
        case ms::SHOP_TYPE_KUNGFU:
            return CurrencyShopLook{"Kungfu_Shop", "Kungfu_Shop_Prestige", "icon_weiwang_40", 20814,
                                    "Kungfu_Shop_Ling", "icon_weiwangling_40", nullptr, ShopType::Kungfu};
        case ms::SHOP_TYPE_GEM:
            return CurrencyShopLook{"Tower_BoxPopup_Shop", "Guild_Shop_Mybead", "icon_chaozhu_40", 20816,
                                    "Guild_Shop_bead", "icon_chaozhu_40", "Melt_Gem", ShopType::Gem};
        case ms::SHOP_TYPE_PET:
            return CurrencyShopLook{"Tower_BoxPopup_Shop_Pet", "Guild_Shop_MyPetSoul", "icon_shouhun_s", 20816,
                                    "Guild_Shop_PetSoul", "icon_shouhun_s", "Melt_Pet", ShopType::Pet};
        default: return std::nullopt;
    }
}

namespace {
// Must cover the same shop types as currencyShopLook, or a shop would show a balance of 0. The
// guild balance is also 0 while the player has no guild data.
int64_t moneyOf(int serverShopType) {
    const app::PlayerData& player = app::PlayerData::Instance();
    switch (serverShopType) {
        case ms::SHOP_TYPE_ARENA: return player.honour;
        case ms::SHOP_TYPE_GUILD: return player.guildBase ? player.guildBase->guild_contribution() : 0;
        case ms::SHOP_TYPE_KUNGFU: return player.weiwang;
        case ms::SHOP_TYPE_GEM: return player.bead;
        case ms::SHOP_TYPE_PET: return player.petSoulValue;
        default: return 0;
    }
}
}  // namespace

// Orders by colour from high to low, then currency kind from low to high, then price and goods id
// from high to low. Two goods of the same colour and kind priced 50 and 80 compare as -50 and -80,
// so the one at 80 comes first.
void sortCurrencyGoods(std::vector<ms::PBShopGoodsInfo>& goods) {
    const ShopLookups lookups = ShopLookups::tables();
    auto key = [&](const ms::PBShopGoodsInfo& g) {
        const auto& props = g.goods_props();
        // Heroes are looked up by props_id and other goods by props_info_id. Without a colour
        // lookup all goods count as colour 0 and the later keys decide.
        const int color = lookups.color
                              ? lookups.color(props.props_type(),
                                              props.props_type() == kPropsHero ? props.props_id() : props.props_info_id())
                              : 0;
        // Only the first price entry counts. A good without a price gets kind 0 and price 0, which
        // puts it before positive kinds of its colour.
        const bool priced = g.goods_consume().props_list_size() > 0;
        const int kind = priced ? g.goods_consume().props_list(0).props_type() : 0;
        const int price = priced ? g.goods_consume().props_list(0).props_num() : 0;
        // Ascending tuple: negate the keys that go highest first.
        return std::tuple{-color, kind, -price, -g.goods_id()};
    };
    std::stable_sort(goods.begin(), goods.end(),
                     [&](const ms::PBShopGoodsInfo& a, const ms::PBShopGoodsInfo& b) { return key(a) < key(b); });
}

void ArenaShopPopup::bindEvents() {
    // The list's frame, with its own close button.
    if (engine::Transform* center = transform().find("Center")) {
        mScrollFrame = ui::ScrollFrame::Create(center);
        if (mScrollFrame) mScrollFrame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
    }
    onClick(changeTab.get(), [this] { OnChangeTab(); });
    // The fashion page sells nothing the server offers: its tab stays hidden.
    ui::setShown(dressTab, false);
    onClick(_btnRefresh.get(), [this] { OnClickRefresh(); });
    onClick(_btnClose.get(), [this] { close(); });
    onClick(_meltButton.get(), [this] { enterMelt(); });
    // The reply handlers below post these messages, so an open popup is updated without the
    // handlers knowing about it.
    subscribe(core::MsgID::ARENA_SHOP_BUY, [this](int32_t, const core::BundlePtr& b) { onBuy(b); });
    subscribe(core::MsgID::ARENA_SHOP_REFRESH, [this](int32_t, const core::BundlePtr& b) { onRefresh(b); });
}

// Texts and buttons are set before the goods are looked at, so a shop with an empty stock still
// shows its title and melt button. A missing bundle or reply leaves the popup with its optional
// parts hidden.
void ArenaShopPopup::initialize(const core::BundlePtr& bundle) {
    ui::setShown(_meltButton, false);
    // The fashion page has no purchase the server offers: it stays hidden.
    ui::setShown(fashionPageRoot, false);
    // The prototype serves only as a template; SetContent activates the copies it makes of it.
    if (_itemProto) _itemProto->setActive(false);
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgArenaShopGoodsRes>>("res") : nullptr;
    if (!res || !res->has_arena_goods()) return;
    // Price and shop type are stored first, because SetContent ends in RefreshText, which reads
    // both.
    mRefreshConsume = res->refresh_consume();
    mShopType = res->shop_type();
    const std::optional<CurrencyShopLook> look = currencyShopLook(mShopType);
    if (!look) {
        engine::Log::error("Shop type error.");
    } else {
        if (_title) _title->setText(LanguageUtil::Get(look->title));
        if (mScrollFrame) mScrollFrame->SetTitleKey(look->title);
        if (look->meltKey) {
            ui::setShown(_meltButton, true);
            if (_meltLabel) _meltLabel->setText(LanguageUtil::Get(look->meltKey));
        }
    }
    if (res->arena_goods().shop_goods_size() == 0) return;
    // Copied out of the shared const reply, since sorting and onBuy change the list.
    mGoodsList.assign(res->arena_goods().shop_goods().begin(), res->arena_goods().shop_goods().end());
    SetContent();
    checkRefreshTime(res->refresh_time());
}

// Rebuilds the whole list from mGoodsList: old cells are removed, goods sorted, new cells made and
// the texts refreshed. Without the prototype only the sorting and the texts remain.
void ArenaShopPopup::SetContent() {
    // Destroyed at once rather than left for later, so old and new cells are not under the parent
    // together.
    for (auto& cell : mItemList)
        if (cell) engine::destroyNow(cell->gameObject());
    mItemList.clear();
    sortCurrencyGoods(mGoodsList);
    if (_itemProto) {
        engine::GameObject* parent =
            _itemProto->transform().parent() ? _itemProto->transform().parent()->gameObject() : nullptr;
        for (std::size_t i = 0; i < mGoodsList.size(); ++i) {
            engine::GameObject* go = engine::instantiate(*_itemProto, parent);
            if (!go) continue;
            go->setActive(true);
            // Two columns centred on x = 0, with rows going down. With a cell size of 400 by 150,
            // item 0 lands at (-200, 0), item 1 at (200, 0) and item 3 at (200, -150). The place
            // follows the goods index, so a copy that fails to build leaves a gap instead of
            // shifting the rest.
            const float x = (i % 2 == 0 ? -0.5f : 0.5f) * mItemSize.x;
            go->transform().setLocalPosition({x, -mItemSize.y * static_cast<float>(i / 2), 0});
            go->transform().setLocalScale({1, 1, 1});
            auto* cell = go->getComponent<ShopItem>();
            if (!cell) continue;
            cell->setData(mGoodsList[i], [this](ShopItem& item) { itemClick(item); }, false);
            // Holds a checked reference rather than the bare pointer, because the next SetContent
            // destroys this cell.
            onClick(go, [ref = engine::Ref<ShopItem>(cell)] {
                if (ref) ref->OnClick();
            });
            mItemList.emplace_back(cell);
        }
    }
    RefreshText();
}

// Shows the shop's balance and what a paid refresh costs. It has to run after each change of
// mRefreshConsume or of the player's money, which SetContent ensures by calling it last.
void ArenaShopPopup::RefreshText() {
    const std::optional<CurrencyShopLook> look = currencyShopLook(mShopType);
    if (look) {
        if (m_textCurrentMoney)
            m_textCurrentMoney->setText(LanguageUtil::Get(look->moneyKey, {std::to_string(moneyOf(mShopType))}));
        if (m_spriteIcon) m_spriteIcon->setSpriteName(look->moneyIcon);
    }
    if (mRefreshConsume.props_list_size() > 1)
        engine::Log::warning("Current consume props list count bigger than 1.");
    // With no price entry both values are 0, so the token branch is taken and shows a price of 0.
    const bool priced = mRefreshConsume.props_list_size() > 0;
    const int price = priced ? mRefreshConsume.props_list(0).props_num() : 0;
    const int currency = priced ? mRefreshConsume.props_list(0).props_info_id() : 0;
    // Both gold ids show the same gold amount, shortened by CompressNumber. For 3 or 4 the shop's
    // own token is not shown at all.
    if (currency == kGold || currency == kBoundGold) {
        if (m_textLingPai)
            m_textLingPai->setText(LanguageUtil::Get(
                "Yuanbao_Shop_Ling",
                {LanguageUtil::CompressNumber(app::PlayerData::Instance().gold), std::to_string(price)}));
        if (m_spriteLingPai) m_spriteLingPai->setSpriteName("icon_jinding");
    } else if (look) {
        const int tokens =
            features::items::PackData::isInstance()
                ? features::items::PackData::Instance().GetPropNumById(look->tokenItem, true)
                : 0;
        if (m_textLingPai)
            m_textLingPai->setText(LanguageUtil::Get(look->tokenKey, {std::to_string(tokens), std::to_string(price)}));
        if (m_spriteLingPai) m_spriteLingPai->setSpriteName(look->tokenIcon);
    }
}

void ArenaShopPopup::checkRefreshTime(int64_t unixSeconds) {
    if (!gameObject()) return;
    // Copied so that the callback holds the number and not this popup, which may be gone when the
    // time runs out.
    const int type = mShopType;
    // The renewed stock comes with the reply, which replaces this popup.
    startRefreshCountdown(*gameObject(), _refreshTime, unixSeconds,
                          [type] { ShopRequests::currencyShopGoods(type); }, false);
}

// The checks go from buying to refusing. An offer that can be had opens the purchase popup with
// its maximum count; otherwise a good with a VIP kind above 0 asks for its VIP terms, and the rest
// get the sold-out toast. A cell without goods data does nothing.
void ArenaShopPopup::itemClick(ShopItem& item) {
    const std::optional<CurrencyShopLook> look = currencyShopLook(mShopType);
    if (item.Have() && item.Info() && look) {
        ShopBuyItemPopup::open(*item.Info(), look->tab, item.MaxNum());
        return;
    }
    if (!item.Info()) return;
    if (item.VipItemType() > 0) {
        features::charge::vip_request::GetVipBuyInfo(
            static_cast<features::charge::eVipPrivilegeKinds>(item.VipItemType()),
            item.Info()->goods_id());
        return;
    }
    ui::PanelManager::Instance().ShowToast(ui::ToastData(LanguageUtil::Get("Shop_Null"), 1));
}

// Brings back the normal page with its countdown and refresh button, and writes the refresh price
// against the player's gold.
void ArenaShopPopup::OnChangeTab() {
    ui::setShown(normalPageRoot, true);
    ui::setShown(_refreshTime.get() ? _refreshTime->gameObject() : nullptr, true);
    ui::setShown(_btnRefresh, true);
    ui::setShown(fashionPageRoot, false);
    const int price = mRefreshConsume.props_list_size() > 0 ? mRefreshConsume.props_list(0).props_num() : 0;
    if (m_textLingPai)
        m_textLingPai->setText(LanguageUtil::Get(
            "Yuanbao_Shop_Ling", {LanguageUtil::CompressNumber(app::PlayerData::Instance().gold), std::to_string(price)}));
    if (m_spriteLingPai) m_spriteLingPai->setSpriteName("icon_jinding");
}

// Nothing changes on screen here; the new stock comes later through onRefresh.
void ArenaShopPopup::OnClickRefresh() { ShopRequests::currencyShopRefresh(mShopType); }

// Needs both the new stock and the next refresh price. If either is missing, the popup keeps its
// old goods, price and countdown.
void ArenaShopPopup::onRefresh(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgArenaShopRefreshRes>>("res") : nullptr;
    if (!res || !res->has_arena_goods() || !res->has_refresh_consume()) return;
    // Replaces the list completely, so an empty stock here clears the cells. List and price must
    // both be set before SetContent draws them.
    mGoodsList.assign(res->arena_goods().shop_goods().begin(), res->arena_goods().shop_goods().end());
    mRefreshConsume = res->refresh_consume();
    SetContent();
    // The countdown is started again, since the refresh reply carries its own renewal time.
    checkRefreshTime(res->refresh_time());
}

// Handles the changed offers and the gained props separately, as a reply may carry one without the
// other.
void ArenaShopPopup::onBuy(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgArenaShopGoodsBuyRes>>("res") : nullptr;
    if (!res) return;
    if (res->has_goods_info()) {
        // Takes over only the bought count, matched by goods id; other fields and offers the reply
        // leaves out stay as they were. If goods 7 comes back with a count of 2, only that offer
        // changes.
        for (const ms::PBShopGoodsInfo& changed : res->goods_info().shop_goods())
            for (ms::PBShopGoodsInfo& offer : mGoodsList)
                if (offer.goods_id() == changed.goods_id()) offer.set_goods_buy_num(changed.goods_buy_num());
        // Rebuilding also rereads the player's balance and token count through RefreshText.
        SetContent();
    }
    // A negative code suppresses the gain popup, though the counts above have already been
    // updated.
    if (res->has_drop_list() && res->code() >= 0) {
        auto gain = core::Bundle::create();
        gain->setValue("props", std::vector<module_props::PBPropsInfo>(res->drop_list().props_list().begin(),
                                                                      res->drop_list().props_list().end()));
        ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
    }
}

// The smithy type is set before the panel change, so the smithy finds it when it opens. For shops
// other than pet and gem the cached type stays as it is.
void ArenaShopPopup::enterMelt() {
    CacheSmithData& smith = CacheSmithData::Instance();
    if (mShopType == ms::SHOP_TYPE_PET) smith.setType(CacheSmithData::SmithType::MeltPet);
    if (mShopType == ms::SHOP_TYPE_GEM) smith.setType(CacheSmithData::SmithType::MeltGem);
    ui::PanelManager::Instance().ChangePanel(kSmithyPanel);
}

void ArenaShopPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool ArenaShopPopup::onBackKey() {
    close();
    return true;
}

void ArenaShopPopup::describe(engine::Fields& f) {
    // The base class describes its fields first; the references below are added under their member
    // names.
    PanelBase::describe(f);
    using P = ArenaShopPopup;
    f.ref("_refreshTime", &P::_refreshTime)
        .ref("_title", &P::_title)
        .ref("changeTab", &P::changeTab)
        .ref("dressTab", &P::dressTab)
        .ref("normalPageRoot", &P::normalPageRoot)
        .ref("m_textCurrentMoney", &P::m_textCurrentMoney)
        .ref("m_textLingPai", &P::m_textLingPai)
        .ref("_meltLabel", &P::_meltLabel)
        .ref("m_spriteIcon", &P::m_spriteIcon)
        .ref("m_spriteLingPai", &P::m_spriteLingPai)
        .ref("_btnRefresh", &P::_btnRefresh)
        .ref("_btnClose", &P::_btnClose)
        .ref("_meltButton", &P::_meltButton)
        .ref("_itemProto", &P::_itemProto)
        .ref("fashionPageRoot", &P::fashionPageRoot);
}

// ---- replies

namespace {

// The key and the pointer-to-const type must be the ones initialize, onBuy and onRefresh ask the
// bundle for, or they would find no reply and return early.
template <typename T>
core::BundlePtr resBundle(std::shared_ptr<T> res) {
    auto bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const T>(std::move(res)));
    return bundle;
}

// Opens the popup for a pending request or renews the one on screen. The pending mark covers the
// request sent by the countdown as well.
void OnArenaShopGoods(protocol::MessageId, std::shared_ptr<ms::PBMsgArenaShopGoodsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (!ShopEntry::Instance().pending() && !panels.CheckPanelBase(ArenaShopPopup::kPath)) {
        engine::Log::info("currency shop goods with no goods request on its way: not opened");
        return;
    }
    ShopEntry::Instance().end();
    // Closed first so that the new stock goes through a fresh initialize instead of landing on the
    // old popup.
    panels.ClosePopup(ArenaShopPopup::kPath);
    panels.ShowPopup(ArenaShopPopup::kPath, resBundle(std::move(res)));
}

// Only posts the message; the popup applies it in onBuy, and nothing is opened here for the shop
// itself.
void OnArenaShopGoodsBuy(protocol::MessageId, std::shared_ptr<ms::PBMsgArenaShopGoodsBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::ARENA_SHOP_BUY, resBundle(std::move(res)));
}

void OnArenaShopRefresh(protocol::MessageId, std::shared_ptr<ms::PBMsgArenaShopRefreshRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::ARENA_SHOP_REFRESH, resBundle(std::move(res)));
}

}  // namespace

void installCurrencyShopHandlers() {
    // Filed under the Pvp owner, not the Shop owner that installShopHandlers uses, so the two sets
    // are installed separately.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& m) {
        m.Register<ms::PBMsgArenaShopGoodsRes>(ms::ID_ARENA_SHOP_GOODS_RES, &OnArenaShopGoods);
        m.Register<ms::PBMsgArenaShopGoodsBuyRes>(ms::ID_ARENA_SHOP_GOODS_BUY_RES, &OnArenaShopGoodsBuy);
        m.Register<ms::PBMsgArenaShopRefreshRes>(ms::ID_ARENA_SHOP_REFRESH_RES, &OnArenaShopRefresh);
    });
}

void registerCurrencyShopComponents() { engine::ComponentTypes::add<ArenaShopPopup>("ArenaShopPopup"); }

}  // namespace features::shop

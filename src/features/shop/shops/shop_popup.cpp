/*
 * Runs the goods shop screen from one goods reply. initialize copies the reply's lists into
 * mShopItemInfo and mJewelInfo, sorts them and then opens a tab through SetTabIndex, which shows
 * the section and builds its cells on first use. A key in mShopItems means that a tab's cells
 * exist, so lookups must not add one by accident, and a rebuild erases it first. A click goes from
 * the cell to itemClick, which opens the buy popup or asks for VIP information. Later replies
 * arrive as messages and update the stored offers and the cells together.
 */
#include "features/shop/shops/shop_popup.h"

#include "features/shop/draw/draw_card_specil_panel.h"
#include "features/shop/shops/buy_and_pay_popup.h"

#include "features/shop/shops/arena_shop_popup.h"
#include "features/shop/shops/jewel_shop_popup.h"
#include "features/shop/shops/refresh_countdown.h"
#include "features/shop/smith_preview_item.h"
#include "features/shop/smithy/smithy_panel.h"

#include "config/db_configs.pb.h"

#include <algorithm>

#include "assets/audio_manager.h"
#include "assets/scenes/menu_3d.h"
#include "core/callback.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/vip_request.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/draw/draw_card_panel.h"
#include "features/shop/draw/draw_card_name_show.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_card_ten_panel.h"
#include "features/shop/draw_card_one_panel.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/shop_buy_item_popup.h"
#include "features/shop/shops/shop_goods.h"
#include "features/shop/shops/shop_item.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "features/shop/shop_services.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_props.pb.h"
#include "gui/sprite.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/tab_base.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::shop {

namespace ms = module_shop;
using core::LanguageUtil;

namespace {

constexpr const char* kShopMusic = "audio/music/shop";
// The currency bar's cell kind for hero soul points.
constexpr int kMoneyCellSoulX = 5;
constexpr int kDiamondTabAudio = 3004;
constexpr int kActiveCommonCardFreeTime = 25;
constexpr int kActiveDiamondCardFreeTime = 26;
// Privilege kinds handed to GetVipBuyInfo when no mystical refresh is left or when a jewel is
// still locked.
constexpr int kPrivilegeMysticalShopRefreshNum = 30;
constexpr int kPrivilegeDiamondBuy = 42;
// cells() and goods() return references, so a tab without an entry needs an empty list that
// outlives the call.
const std::vector<engine::Ref<ShopItem>> kNoCells;
const std::vector<ms::PBShopGoodsInfo> kNoGoods;

// Null when no audio manager exists; every use tests the result, so the shop then runs without
// sound.
assets::AudioManager* audio() { return assets::AudioManager::existing(); }

}  // namespace

// The tutorial state as the home menu reads it (the guide's owner fills that source).
bool shopGuiding() {
    const auto& guiding = assets::Menu3D::sources().isGuiding;
    return guiding && guiding();
}

namespace {

// Hides by a zero scale instead of deactivating, so a hidden section stays active and its cells
// can be built or updated while another tab is open.
void showByScale(engine::GameObject* go, bool shown) {
    if (go) go->transform().setLocalScale(shown ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
}

}  // namespace

void ShopPopup::bindWidgets() {
    _tabNormal = bindObject("Tabs/Normal");
    _tabMystical = bindObject("Tabs/Mystical");
    _tabDrawCard = bindObject("Tabs/DrawCard");
    _tabHardDrawCard = bindObject("Tabs/HardDrawCard");
    _tabItem = bindObject("NormalSection/SubTabs/Item");
    _tabJewel = bindObject("NormalSection/SubTabs/Jewel");
    _btnClose = bindObject("BtnClose");
    _btnRefresh = bindObject("RefreshRegion/BtnRefresh");
    _btnSmithy = bindObject("BtnSmithy");
    _shopItem = bindObject("ShopItem");
    _normalSection = bindObject("NormalSection");
    _normalItemRoot = bindObject("NormalSection/Goods");
    _jewelItemRoot = bindObject("NormalSection/Jewels");
    _mysticalSection = bindObject("MysticalSection");
    _mysticalItemRoot = bindObject("MysticalSection/Goods");
    _drawCardRoot = bindObject("DrawCardRoot");
    _refreshRegion = bindObject("RefreshRegion");
    _TipRegion = bindObject("TipRegion");
    _tip = engine::Ref<gui::UILabel>(bind<gui::UILabel>("TipRegion/Tip"));
    _refreshTime = engine::Ref<gui::UILabel>(bind<gui::UILabel>("RefreshRegion/Time"));
    _refreshLimit = engine::Ref<gui::UILabel>(bind<gui::UILabel>("RefreshRegion/Limit"));
    _refreshConsumeCount = engine::Ref<gui::UILabel>(bind<gui::UILabel>("RefreshRegion/ConsumeCount"));
    _refreshConsumeType = engine::Ref<gui::UILabel>(bind<gui::UILabel>("RefreshRegion/ConsumeType"));
    _refreshConsumeIcon = engine::Ref<gui::UISprite>(bind<gui::UISprite>("RefreshRegion/ConsumeIcon"));
    _jewelItem = bindObject("JewelItem");
    _image = engine::Ref<gui::UITexture>(bind<gui::UITexture>("Banner"));
    _moneyBar = bindObject("MoneyBar");
    if (_jewelItem) _jewelItem->setActive(false);
    // The cell size for both grids comes from the template's sprite; without that sprite the
    // header's default of 280 by 150 stays.
    if (_shopItem) {
        if (auto* sprite = _shopItem->getComponent<gui::UISprite>())
            mItemSize = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
        _shopItem->setActive(false);
    }
    if (audio()) startLastAudioId = audio()->CurrentMusic();
}

void ShopPopup::bindEvents() {
    onClick(_tabNormal.get(), [this] { SetTabIndex(ShopType::Normal, false); });
    onClick(_tabMystical.get(), [this] { SetTabIndex(ShopType::Mystical, false); });
    onClick(_tabDrawCard.get(), [this] { SetTabIndex(ShopType::NormalDrawCard, false); });
    onClick(_tabHardDrawCard.get(), [this] { SetTabIndex(ShopType::HardDrawCard, false); });
    // The sub-tabs change only mIsJewel while the tab stays the same, so the switch is forced;
    // unforced, SetTabIndex would return early and the lists would not swap.
    onClick(_tabJewel.get(), [this] {
        mIsJewel = true;
        SetTabIndex(mTabIndex, true);
    });
    onClick(_tabItem.get(), [this] {
        mIsJewel = false;
        SetTabIndex(mTabIndex, true);
    });
    onClick(_btnClose.get(), [this] { onBackKey(); });
    onClick(_btnSmithy.get(), [] { ui::PanelManager::Instance().ChangePanel("panels/SmithyPanel"); });
    onClick(_btnRefresh.get(), [this] { refreshShop(); });
    using M = core::MsgID;
    subscribe(M::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
        refresh();
        if (mMoneyBar) mMoneyBar();
    });
    subscribe(M::JEWEL_BUY_REFRESH, [this](int32_t, const core::BundlePtr& b) { onJewelBuy(b); });
    // The hero soul value, silver and gold, from the home's currency cells.
    if (_moneyBar && shopServices().makeMoneyBar) mMoneyBar = shopServices().makeMoneyBar(&_moneyBar->transform(), {kMoneyCellSoulX, 1, 2});
    subscribe(M::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { changeRefreshConsume(); });
    subscribe(M::SHOP_BUY_RES, [this](int32_t, const core::BundlePtr& b) { onShopBuy(b); });
    subscribe(M::SHOP_REFRESH, [this](int32_t, const core::BundlePtr& b) { onShopRefresh(b); });
    subscribe(M::ACTIVE_DATA_REFRESH, [this](int32_t, const core::BundlePtr&) { calcTabDotStatus(); });
}

// The order matters: the lists must be filled and sorted and mIsJewel set before SetTabIndex,
// which builds cells in list order, and the price must be in mConsume before changeRefreshConsume,
// which does nothing without it.
void ShopPopup::initialize(const core::BundlePtr& bundle) {
    mRes = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgShopGoodsRes>>("Info") : nullptr;
    // An empty reply stands in for a missing one. Its protobuf getters return defaults, so the
    // rest runs without null checks and shows empty lists.
    if (!mRes) {
        engine::Log::error("ShopPopup: no goods reply in the bundle");
        mRes = std::make_shared<const ms::PBMsgShopGoodsRes>();
    }
    const ms::PBMsgShopGoodsRes& res = *mRes;
    mOnExitNeedChangaPanel = res.refresh_flag() == 1;
    checkRefreshTime(res.refresh_time());
    if (res.has_refresh_consume())
        mConsume = std::make_shared<module_drop::PBConsume>(res.refresh_consume());
    const ShopLookups lookups = ShopLookups::tables();
    auto& normal = mShopItemInfo[ShopType::Normal];
    // Copies, because mRes is const and onShopBuy later overwrites single offers with their
    // changed state.
    normal.assign(res.common_goods().shop_goods().begin(), res.common_goods().shop_goods().end());
    sortNormalBySortConfig(normal, lookups);
    auto& mystical = mShopItemInfo[ShopType::Mystical];
    mystical.assign(res.mystical_goods().shop_goods().begin(), res.mystical_goods().shop_goods().end());
    sortMysticalByColor(mystical, lookups);
    mJewelInfo.assign(res.jewel_goods().shop_jewel().begin(), res.jewel_goods().shop_jewel().end());
    std::stable_sort(mJewelInfo.begin(), mJewelInfo.end(), [](const auto& a, const auto& b) {
        return a.jewel_props().props_info_id() < b.jewel_props().props_info_id();
    });
    const OpeningTab opening = openingTab(res.tags_flag());
    mIsJewel = opening.jewel;
    // A protobuf getter returns a default message for an unset field, so the has test passes null
    // to tell absent from empty.
    DrawCardInfo::Instance().ReflashData(res.has_shop_card_info() ? &res.shop_card_info() : nullptr);
    DrawCardInfo::Instance().refreshConfigHeros(res.has_show_hero_card() ? &res.show_hero_card() : nullptr);
    if (audio()) {
        // Read before the shop music starts, otherwise the shop would note its own track as the
        // one to return to.
        current_music = audio()->CurrentMusic();
        audio()->PlayMusic(std::string(kShopMusic));
    }
    SetTabIndex(opening.tab, true);
    changeRefreshConsume();
    setRefreshNum(res.refresh_num_limit());
    calcTabDotStatus();
}

void ShopPopup::refresh() {
    ui::setShown(_tabJewel, true);
    ui::setShown(_tabItem, true);
}

bool ShopPopup::SetTabIndex(ShopType index, bool force) {
    if (index == mTabIndex && !force) return false;
    mTabIndex = index;
    const bool normal = index == ShopType::Normal;
    showByScale(_normalSection.get(), normal);
    // Goods and jewels share the normal section, so at most one of the two roots is at full scale.
    // With the jewel sub-tab picked, the goods root gets scale 0 and the jewel root scale 1.
    showByScale(_normalItemRoot.get(), normal && !mIsJewel);
    showByScale(_jewelItemRoot.get(), normal && mIsJewel);
    showByScale(_mysticalSection.get(), index == ShopType::Mystical);
    if (index == ShopType::HardDrawCard) {
        // The flag silences the tab's sound for one switch: it is cleared here, so the next switch
        // to this tab plays the sound again.
        if (DrawCardOnePanel::isDrawcardBack) {
            DrawCardOnePanel::isDrawcardBack = false;
        } else if (audio()) {
            audio()->PlayAudio(kDiamondTabAudio);
        }
    } else if (audio()) {
        audio()->PlayMusic(std::string(kShopMusic));
    }
    const bool draw = index == ShopType::NormalDrawCard || index == ShopType::HardDrawCard;
    showByScale(_drawCardRoot.get(), draw);
    ui::setShown(_refreshRegion, index == ShopType::Mystical);
    ui::setShown(_TipRegion, normal || index == ShopType::Mystical || index == ShopType::Jewel);
    if (normal || index == ShopType::Mystical || index == ShopType::Jewel) {
        // Cells are built once, when first needed. Opening on the jewel sub-tab builds only the
        // jewels; pressing the item sub-tab then clears mIsJewel and builds the goods. A switch to
        // the mystical tab with mIsJewel still set reaches the last branch and builds that tab's
        // cells, since the jewel key is already there.
        if (!mIsJewel) {
            if (mShopItems.find(index) == mShopItems.end()) CreateItems(index);
        } else if (mShopItems.find(ShopType::Jewel) == mShopItems.end()) {
            CreateJewelItem();
        } else if (mShopItems.find(index) == mShopItems.end()) {
            CreateItems(index);
        }
        if (_tip) _tip->setText(LanguageUtil::Get(std::string("Shop_Tip_") + shopTypeName(index)));
        showBanner(index);
        setFirstMoneyCell(kMoneyCellSoulX, 0);
    }
    if (draw) {
        // The type is set before the two messages, so that listeners which redraw on them read the
        // new tab's draw kind.
        DrawCardInfo::Instance().curShowType = index == ShopType::NormalDrawCard
                                                   ? DrawCardInfo::ShowType::Gold
                                                   : DrawCardInfo::ShowType::Diamond;
        core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_REFRESH_CONFIG_HEROS);
        core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_INFO_REFALSH);
        // The first cell counts the tab's draw tickets.
        setFirstMoneyCell(ShopServices::kMoneyCellItem,
                          index == ShopType::NormalDrawCard ? NORMAL_TICKET_ITEM : DIAMOND_TICKET_ITEM);
    }
    if (auto* tab = gameObject()->getComponent<ui::TabBase>()) {
        tab->SetTabKey(kPath, static_cast<int32_t>(mTabIndex));
    } else {
        ui::TabBase::Creat(gameObject(), kPath, static_cast<int32_t>(mTabIndex));
    }
    return true;
}

void ShopPopup::setFirstMoneyCell(int kind, int itemId) {
    if (_moneyBar && shopServices().setMoneyBarCell)
        shopServices().setMoneyBarCell(&_moneyBar->transform(), 0, kind, itemId);
}

// Looks up with find because operator[] would insert an empty entry, and SetTabIndex would take
// that as cells already built and leave the tab empty.
const std::vector<engine::Ref<ShopItem>>& ShopPopup::cells(ShopType tab) {
    auto it = mShopItems.find(tab);
    return it == mShopItems.end() ? kNoCells : it->second;
}

const std::vector<ms::PBShopGoodsInfo>& ShopPopup::goods(ShopType tab) {
    auto it = mShopItemInfo.find(tab);
    return it == mShopItemInfo.end() ? kNoGoods : it->second;
}

// Builds a cell for each stored offer of a tab. It appends without looking for earlier cells, so
// callers first check that the key is missing or erase it. An early return leaves no key, so the
// next switch to the tab tries again; an empty list leaves a key with no cells.
void ShopPopup::CreateItems(ShopType type) {
    auto info = mShopItemInfo.find(type);
    if (info == mShopItemInfo.end() || !_shopItem) return;
    engine::GameObject* root = type == ShopType::Jewel      ? _jewelItemRoot.get()
                               : type == ShopType::Mystical ? _mysticalItemRoot.get()
                                                            : _normalItemRoot.get();
    if (!root) return;
    auto& cells = mShopItems[type];
    const bool showCount = type == ShopType::Normal;
    // Even indexes go left and odd ones right, and i / 2 gives the row. With cells of 280 by 150,
    // the first is at (-140, 0), the second at (140, 0) and the third at (-140, -150).
    for (size_t i = 0; i < info->second.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_shopItem, root);
        go->setName("Item" + std::to_string(i + 1));
        go->setActive(true);
        // Two to a row, one cell size apart.
        go->transform().setLocalPosition({(i % 2 == 0 ? -0.5f : 0.5f) * mItemSize.x,
                                          -static_cast<float>(i / 2) * mItemSize.y, 0});
        auto* cell = go->getComponent<ShopItem>();
        if (!cell) continue;
        cell->setData(info->second[i], [this](ShopItem& item) { itemClick(item); }, showCount);
        // The widget click goes to ShopItem::OnClick, which filters sold-out goods before it calls
        // itemClick. The Ref is tested at click time because a mystical refresh destroys its
        // cells.
        onClick(go, [ref = engine::Ref<ShopItem>(cell)] {
            if (ref) ref->OnClick();
        });
        cells.emplace_back(cell);
    }
}

void ShopPopup::CreateJewelItem() {
    if (!_jewelItem || !_jewelItemRoot) return;
    // The list scrolls when a cell is dragged: presses and drags go to the list's parent.
    engine::Transform* scroll = _jewelItemRoot->transform().parent();
    for (size_t i = 0; i < mJewelInfo.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_jewelItem, _jewelItemRoot.get());
        go->setName("Jewel" + std::to_string(i + 1));
        go->setActive(true);
        go->transform().setLocalPosition({(i % 2 == 0 ? -0.5f : 0.5f) * mItemSize.x,
                                          -static_cast<float>(i / 2) * mItemSize.y, 0});
        auto* cell = go->getComponent<JewelShopItem>();
        if (!cell) continue;
        cell->setJewelInfo(mJewelInfo[i]);
        cell->SetDragEnable(scroll != nullptr, scroll ? scroll->gameObject() : nullptr);
        engine::Ref<ShopPopup> self(this);
        cell->SetClickCallback([self](JewelShopItem& item) {
            if (self) self->ClickJewelShopItemCallback(item);
        });
        mJewels.emplace_back(cell);
    }
    // The cells themselves are in mJewels, so this list stays empty. SetTabIndex tests for the
    // key; without it each press on the jewel sub-tab would build another set.
    mShopItems[ShopType::Jewel];  // the jewel cells exist
}

void ShopPopup::ClickJewelShopItemCallback(JewelShopItem& item) {
    if (!item.JewelInfo()) return;
    const auto& info = *item.JewelInfo();
    if (info.jewel_unlock() != 1) {
        features::charge::vip_request::GetVipBuyInfo(
            static_cast<features::charge::eVipPrivilegeKinds>(kPrivilegeDiamondBuy), 0);
        return;
    }
    // Only the item and its price are copied; the goods id and the limits keep their protobuf
    // defaults. The popup gets the type Jewel and not mTabIndex, which is Normal on this sub-tab.
    ms::PBShopGoodsInfo offer;
    *offer.mutable_goods_props() = info.jewel_props();
    *offer.mutable_goods_consume() = info.jewel_consume();
    // The buy popup's count step stops at 99; the server holds the limit.
    ShopBuyItemPopup::open(offer, ShopType::Jewel, 99999);
}

void ShopPopup::onJewelBuy(const core::BundlePtr& bundle) {
    auto res = bundle && bundle->contains("res")
                   ? bundle->getValue<std::shared_ptr<const module_jewel::PBMsgJewelBuyRes>>("res")
                   : nullptr;
    if (!res) return;  // the other kind of bundle this message carries
    // The jewel shop popup shows the gains itself when it is the one open.
    if (mJewels.empty()) return;
    // Jewels are matched by item id, and the first match takes the reply's new state. A jewel that
    // is not listed changes no cell, but its gains are still shown.
    for (auto& cell : mJewels) {
        if (cell && cell->JewelInfo() &&
            cell->JewelInfo()->jewel_props().props_info_id() == res->jewel_info().jewel_props().props_info_id()) {
            cell->setJewelInfo(res->jewel_info());
            break;
        }
    }
    showJewelGains(*res);
}

// Shows the tab's banner from the cache or starts a load. The picture is the same for each tab,
// yet each entry stands for its own load, so onDestroy unloads once per entry.
void ShopPopup::showBanner(ShopType tab) {
    if (!_image) return;
    if (auto cached = mImages.find(tab); cached != mImages.end()) {
        _image->setMainTexture(cached->second);
        return;
    }
    engine::Ref<ShopPopup> self(this);
    assets::TextureLoader::LoadQueue<int>(
        kBannerPicture,
        [self](std::shared_ptr<engine::Texture2D> texture, int tabValue) {
            if (!texture) return;  // a missing picture leaves the banner as it is
            // The popup can be gone before the load ends. No cache will own the texture then, so
            // it is given back at once.
            if (!self || self->mDestroy) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            const auto tab = static_cast<ShopType>(tabValue);
            // Two loads for one tab can be under way when the player leaves and returns before the
            // first ends. The later result replaces the earlier entry, whose load is given back
            // here.
            if (auto old = self->mImages.find(tab); old != self->mImages.end()) assets::TextureLoader::Unload(old->second);
            self->mImages[tab] = texture;
            if (self->_image && self->mTabIndex == tab) self->_image->setMainTexture(texture);
        },
        static_cast<int>(tab), false);
}

void ShopPopup::onDestroy() {
    // Set before the cache is emptied, so that a load ending later unloads its texture instead of
    // storing it in a map that is not cleared again.
    mDestroy = true;
    for (auto& [tab, texture] : mImages)
        if (texture) assets::TextureLoader::Unload(texture);
    mImages.clear();
    PanelBase::onDestroy();
}

void ShopPopup::itemClick(ShopItem& item) {
    if (item.Have() && item.Info()) {
        ShopBuyItemPopup::open(*item.Info(), mTabIndex, item.MaxNum());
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

// When the countdown ends, the callback asks for the goods again and passes the tab open at that
// moment, not the one open when the countdown began.
void ShopPopup::checkRefreshTime(int64_t unixSeconds) {
    if (!gameObject()) return;
    // The renewed stock comes with the reply, which replaces this screen.
    startRefreshCountdown(*gameObject(), _refreshTime, unixSeconds,
                          [self = engine::Ref<ShopPopup>(this)] {
                              if (self)
                                  ShopRequests::shopGetInfo(ms::SHOP_TYPE_MYSTICAL,
                                                            static_cast<int>(self->mTabIndex));
                          },
                          true);
}

// Chooses what the refresh button shows: tokens when at least one is held, else the price from the
// last reply. The number changes its meaning with that: with 3 tokens the label reads 3, the held
// count, while with none it reads the amount in mConsume.
void ShopPopup::changeRefreshConsume() {
    if (!mConsume) return;
    const int tokens = features::items::PackData::Instance().GetPropNumById(
        features::items::ItemConfig::Shop_Refresh_Item, true);
    if (tokens >= 1) {
        if (_refreshConsumeIcon)
            _refreshConsumeIcon->setSpriteName(
                DrawCardInfo::getIconName(features::items::ItemConfig::Shop_Refresh_Item));
        if (_refreshConsumeCount) _refreshConsumeCount->setText(std::to_string(tokens));
        if (_refreshConsumeType) _refreshConsumeType->setText(LanguageUtil::Get("Shop_RefreshItem"));
    } else {
        if (_refreshConsumeIcon)
            _refreshConsumeIcon->setSpriteName(DrawCardInfo::getIconName(DrawCardInfo::GetSafeId(mConsume.get())));
        if (_refreshConsumeCount)
            _refreshConsumeCount->setText(std::to_string(DrawCardInfo::GetSafeNum(mConsume.get())));
        if (_refreshConsumeType) _refreshConsumeType->setText(LanguageUtil::Get("Shop_Consume"));
    }
}

// The same number feeds the label and the gate in refreshShop: at 0 or below mRefresh is false,
// and the button leads to the VIP request instead of a refresh.
void ShopPopup::setRefreshNum(int num) {
    mRefresh = num > 0;
    if (_refreshLimit) _refreshLimit->setText(LanguageUtil::Get("Shop_Count", {std::to_string(num)}));
}

void ShopPopup::refreshShop() {
    if (mRefresh) {
        mRefreshGuard.send([] { ShopRequests::shopRefresh(); });
    } else {
        features::charge::vip_request::GetVipBuyInfo(
            static_cast<features::charge::eVipPrivilegeKinds>(kPrivilegeMysticalShopRefreshNum), 0);
    }
}

// Replaces each changed offer in two places, matched by goods id: the live cell and the stored
// list that cells are built from. Without a list, or for a type whose cells were not built,
// nothing changes.
void ShopPopup::onShopBuy(const core::BundlePtr& bundle) {
    if (!bundle) return;
    const auto type = bundle->getValue<ShopType>("ShopType");
    auto list = bundle->getValue<std::shared_ptr<const ms::PBShopGoodsList>>("Info");
    auto it = mShopItems.find(type);
    if (!list || it == mShopItems.end()) return;
    for (const ms::PBShopGoodsInfo& changed : list->shop_goods()) {
        for (auto& cell : it->second) {
            if (cell && cell->Info() && cell->Info()->goods_id() == changed.goods_id())
                cell->setData(changed, nullptr, type == ShopType::Normal);
        }
        auto& stored = mShopItemInfo[type];
        for (auto& offer : stored)
            if (offer.goods_id() == changed.goods_id()) offer = changed;
    }
}

void ShopPopup::onShopRefresh(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgShopRefreshRes>>("Info") : nullptr;
    if (!res) {
        engine::Log::error("ShopPopup: a mystical refresh without its reply");
        return;
    }
    checkRefreshTime(res->refresh_time());
    if (res->has_refresh_consume())
        mConsume = std::make_shared<module_drop::PBConsume>(res->refresh_consume());
    auto& mystical = mShopItemInfo[ShopType::Mystical];
    mystical.assign(res->mystical_goods().shop_goods().begin(), res->mystical_goods().shop_goods().end());
    sortMysticalByColor(mystical, ShopLookups::tables());
    // The old cells must go, key included, before CreateItems runs: it appends, so a kept key
    // would leave destroyed cells ahead of the new ones. This also works while another tab is
    // open, as the new cells then sit under a section of scale 0.
    for (auto& cell : mShopItems[ShopType::Mystical])
        if (cell) engine::destroyNow(cell->gameObject());
    mShopItems.erase(ShopType::Mystical);
    CreateItems(ShopType::Mystical);
    changeRefreshConsume();
    setRefreshNum(res->refresh_num_limit());
}

void ShopPopup::calcTabDotStatus() {
    const auto& active = features::activities::ActiveData::Instance();
    ui::setChildShown(_tabDrawCard.get(), "Dot", active.getActiveRedPoint(kActiveCommonCardFreeTime) > 0);
    ui::setChildShown(_tabHardDrawCard.get(), "Dot", active.getActiveRedPoint(kActiveDiamondCardFreeTime) > 0);
}

bool ShopPopup::onBackKey() {
    if (shopGuiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    // The callback below may run after this popup is gone, so it captures a copy of the track name
    // and not this.
    const std::string music = current_music;
    // When the reply's refresh_flag was 1, leaving goes through the main menu panel, and the
    // callback handed to that panel closes the popup by its path; otherwise the popup closes
    // directly.
    if (mOnExitNeedChangaPanel) {
        auto bundle = core::Bundle::create();
        bundle->setValue("callback", core::FCallBack([music] {
                             ui::PanelManager::Instance().ClosePopup(kPath);
                             if (!music.empty() && audio()) audio()->PlayMusic(music);
                         }));
        ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel", bundle);
    } else {
        close();
        if (!music.empty() && audio()) audio()->PlayMusic(music);
    }
    // The music that played before the shop opened has the last word.
    if (!startLastAudioId.empty() && audio()) audio()->PlayMusic(startLastAudioId);
    return true;
}

void ShopPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

void ShopPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

// One call registers the components of the whole shop family, the draw, smithy, jewel and currency
// screens included, so its caller needs no list of them.
void registerShopComponents() {
    engine::ComponentTypes::add<ShopPopup>("ShopPopup");
    engine::ComponentTypes::add<ShopItem>("ShopItem");
    engine::ComponentTypes::add<ShopBuyItemPopup>("ShopBuyItemPopup");
    engine::ComponentTypes::add<ExchangItemPopup>("ExchangItemPopup");
    registerBuyAndPayPopup();
    engine::ComponentTypes::add<DrawCardPanel>("DrawCardPanel");
    engine::ComponentTypes::add<DrawCardTenPanel>("DrawCardTenPanel");
    registerDrawCardOnePanel();
    registerDrawCardScene();
    registerDrawCardNameShow();
    registerSoulBoxComponents();
    registerSmithyComponents();
    registerSmithPreviewItem();
    registerJewelShopComponents();
    registerCurrencyShopComponents();
}

}  // namespace features::shop

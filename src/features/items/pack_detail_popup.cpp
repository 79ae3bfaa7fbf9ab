/*
 * Carries a clicked bag grid from the static showDetailPopup calls to the popup that draws it. The
 * dispatch reads the item and other-item tables, then either hands over to another popup or shop,
 * or packs a DetailData into a bundle. The popup takes that record back in initialize, and refresh
 * draws it from m_data alone, without going back to the bag. Each redraw first empties the two
 * button callbacks and then chooses them anew by item kind, and a click only runs what was chosen.
 * A right-hand action returns whether the popup should close, while the sell action closes it
 * itself.
 */
#include "features/items/pack_detail_popup.h"

#include <cstdlib>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/other_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/amount_data.h"
#include "features/items/item_config.h"
#include "features/items/item_navigation.h"
#include "features/items/item_requests.h"
#include "features/items/items_services.h"
#include "features/items/sell_rules.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"

namespace features::items {

namespace {

using OtherType = config::OtherConfig::OtherType;

constexpr int kShopCommon = module_shop::SHOP_TYPE_COMMON;
constexpr int kShopMystical = module_shop::SHOP_TYPE_MYSTICAL;
constexpr int kShopNone = module_shop::SHOP_TYPE_NONE;
constexpr int kPageMystical = 2;
constexpr int kPageNormalDrawCard = 7;
constexpr int kSnowManActivity = 60;
constexpr int kDumplingActivity = 71;
constexpr float kShortToast = 0.8f;
constexpr const char* kHeroTeamPopup = "panels/HeroTeamPopup";
// Serves both as the text key of the left button and as the mark that this button sells: refresh
// installs the sale only while the left key still equals it.
constexpr const char* kSellKey = "Pack_Sell";

// The hero team popup's pages.
enum TeamPage : int { Infos = 1, Equip = 2, Jewel = 3, Token = 4, Advance = 5, XiLian = 6 };

// Null both when the table is not loaded and when the item has no record, so callers have to test
// the result before reading the type or the related item.
std::shared_ptr<const config::OtherConfig::OtherConfigData> otherRecord(int itemId) {
    auto others = loader<config::OtherConfig>();
    return others ? others->getOtherData(itemId) : nullptr;
}

// An action that opens the hero team popup on a page at team position 0 and closes the detail.
std::function<bool()> openTeam(int page) {
    // Returning true is what closes the detail: onBtnCustomRightClick calls close() after an
    // action that returns true.
    return [page] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", 0);
        bundle->setValue("type", page);
        navShowPopup(kHeroTeamPopup, bundle);
        return true;
    };
}

// The name is captured as a bare pointer, so it has to be a string that outlives the popup, such
// as a literal. The bundle is captured when the action is chosen, and copies of the action share
// it.
std::function<bool()> enterFeature(const char* name, core::BundlePtr bundle = nullptr) {
    return [name, bundle] {
        navEnter(name, bundle);
        return true;
    };
}

core::BundlePtr plunderBundle() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item", 0);
    return bundle;
}

// The request goes out on the click, not when the action is chosen; the detail closes without
// waiting for an answer.
std::function<bool()> shopInfo(int shopType, int page) {
    return [shopType, page] {
        callItemsSlot(itemsServices().shopGetInfo, shopType, page);
        return true;
    };
}

// The holiday event's information when its activity is the open one, else the finished toast.
std::function<bool()> holidayEvent(int activity, const char* name, const char* finishedKey) {
    // The open activity is asked for at the click, so an event that ends while the detail is on
    // screen gives the toast. With no service installed the value is 0, which matches neither 60
    // nor 71 and gives the toast too. Both branches return true, so the detail closes either way.
    return [activity, name, finishedKey] {
        const int open =
            itemsServices().openHolidayActivity ? itemsServices().openHolidayActivity() : 0;
        if (open == activity) {
            navEnter(name);
        } else {
            navToast(core::LanguageUtil::Get(finishedKey), kShortToast);
        }
        return true;
    };
}

}  // namespace

// ---- the detail entry ----

std::string PackDetailItem::setData(int id, int infoId, int type, int num,
                                    const std::optional<std::vector<Attr>>& attrs, int pos) {
    // The card has to be set up before its text is read, since setItem may replace it; read
    // earlier, the description could be that of the item shown before. Without a card the
    // description is empty.
    setItem(id, infoId, type, num, pos);
    std::string detail = card() ? card()->CardDetail() : std::string();
    const size_t pairs = attrs ? attrs->size() : 0;
    std::vector<std::string> values;
    // Rows and pairs are matched by index. With five rows and two pairs, rows 0 and 1 are shown
    // and rows 2 to 4 hidden; without attributes the rows are all hidden. Pairs beyond the last
    // row get no row but still reach the description below.
    for (size_t i = 0; i < _attrsMap.size(); ++i) {
        gui::UILabel* row = _attrsMap[i].get();
        if (row == nullptr) continue;
        row->gameObject()->setActive(i < pairs);
        if (i >= pairs) continue;
        const auto& [kind, value] = (*attrs)[i];
        // The cast drops the fraction: kind 3 with value 12.7 gives the text of Attr_3 followed by
        // 12.
        row->setText(core::LanguageUtil::Get("Attr_" + std::to_string(kind)) + " " +
                     std::to_string(static_cast<int64_t>(value)));
    }
    // The values go in by their order in the list, whatever their kind, so the order of attrs has
    // to suit the placeholders of the card text. When attrs is unset the text is returned
    // unformatted.
    if (attrs) {
        for (const auto& [kind, value] : *attrs) {
            values.push_back(std::to_string(static_cast<int64_t>(value)));
        }
        detail = core::LanguageUtil::formatComposite(detail, values);
    }
    return detail;
}

void PackDetailItem::describe(engine::Fields& f) {
    PackItemBase::describe(f);
    f.refs("_attrsMap", &PackDetailItem::_attrsMap);
}

// ---- the dispatch ----

int PackDetailPopup::useLimit(int id, int num, int related, int& relatedNum) {
    (void)id;
    // An item without a related one is limited by its own count alone, and relatedNum is reported
    // as 0. Otherwise each use takes one of both: 5 boxes with 3 keys give 3, and 5 boxes without
    // a key give 0, which sends the caller to the shop.
    if (related < 1) {
        relatedNum = 0;
        return num;
    }
    relatedNum = PackData::Instance().GetPropNumById(related, true);
    if (relatedNum < 1) return 0;
    return std::min(num, relatedNum);
}

// When the position is occupied, the bag's own grid is shown and the item id and count passed in
// are ignored. Otherwise a grid is built from them that exists only for this call, and its
// position kStandAlonePos tells the other overload not to look the item up in the item table.
void PackDetailPopup::showDetailPopup(int itemId, int pos, int itemNum) {
    GridPtr grid = PackData::Instance().GetPropByPos(pos);
    if (!grid) {
        auto standAlone = std::make_shared<module_props::PBPropsGrid2>();
        standAlone->set_pos(kStandAlonePos);
        module_props::PBPropsInfo* info = standAlone->mutable_props()->mutable_props_info();
        info->set_props_info_id(itemId);
        info->set_props_num(itemNum);
        info->set_props_type(kPlunderFragmentType);
        grid = standAlone;
    }
    showDetailPopup(grid);
}

// The order of the cases matters: the picker or shop for consumables and boxes, then the compose
// popup for equipment fragments, then the detail. A null grid or an item without a record ends the
// call with nothing shown.
void PackDetailPopup::showDetailPopup(const GridPtr& grid) {
    if (!grid) return;
    const module_props::PBPropsInfo& info = grid->props().props_info();
    ItemType itemType = ItemType::PlunderFragment;
    // A stand-alone grid keeps the plunder fragment kind set above; for a real grid the kind comes
    // from the item table, not from the props_type the server sent.
    if (grid->pos() != kStandAlonePos) {
        auto items = loader<ItemConfig>();
        auto record = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
        if (!record) return;
        itemType = static_cast<ItemType>(record->ItemType);
    }
    if (itemType == ItemType::Item) {
        auto other = otherRecord(info.props_info_id());
        if (!other) return;
        // Only these two kinds are used straight from the click. Other kinds of ItemType::Item
        // fall through to the detail popup, where chooseOtherAction picks their button.
        if (other->otherType == OtherType::Consume || other->otherType == OtherType::Box) {
            int relatedNum = 0;
            const int usable =
                useLimit(info.props_info_id(), info.props_num(), other->related, relatedNum);
            if (usable < 1) {
                // The related item (a box's key) is lacking: the common shop's offer of it.
                callItemsSlot(itemsServices().shopGoodsInfoByInfoId, other->related, kShopCommon);
                return;
            }
            AmountData data;
            data.realNum = usable;
            data.propId = info.props_info_id();
            data.propType = info.props_type();
            data.propNum = info.props_num();
            data.relatedId = other->related;
            data.relatedType = info.props_type();
            data.relatedNum = relatedNum;
            data.btnTitle = core::LanguageUtil::Get("Select_Amount_Use");
            data.tip = core::LanguageUtil::Get("Select_Amount_Tip_Use", {other->name()});
            data.maxMax = 10;
            const int pos = grid->pos();
            // Captures the position by value rather than the grid, so confirming later sends the
            // use request for that position with the amount chosen.
            data.selected = [pos](int amount) { ItemRequests::ItemUse(pos, amount); };
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("UseData", data);
            navShowPopup("panels/SelectAmountPopup", bundle);
            return;
        }
    }
    DetailData data;
    data.num = info.props_num();
    data.itemType = itemType;
    data.id = info.props_id();
    data.infoId = info.props_info_id();
    data.type = info.props_type();
    data.pos = grid->pos();
    core::BundlePtr bundle = core::Bundle::create();
    // Leaves before the price is worked out, since the compose popup gets the raw props info and
    // position instead of a DetailData.
    if (itemType == ItemType::equipFragment) {
        bundle->setValue("infofragment", info);
        bundle->setValue("fragmentPos", grid->pos());
        navShowPopup("panels/partner/EquipFragmentComposePopup", bundle);
        return;
    }
    // The count is widened before the multiplication, because a large stack can pass the 32-bit
    // range: 50000 pieces at 50000 each make 2500000000, above 2147483647. The attributes stay
    // unset on this path, so the detail shows the card text as it is.
    data.price = static_cast<int64_t>(data.num) * SellRules::CheckPrice(*grid);
    data.priceType = kSilver;
    bundle->setValue("DetailData", data);
    navShowPopup(kPath, bundle);
}

// ---- the popup ----

void PackDetailPopup::bindEvents() {
    onClick(_btnClose.get(), [this] { close(); });
    onClick(_btnCustomLeft.get(), [this] { onBtnCustomLeftClick(); });
    onClick(_btnCustomRight.get(), [this] { onBtnCustomRightClick(); });
}

// A missing record gives the defaults: kind None and price 0, which refresh draws as not for sale,
// without a left button and with no right action.
void PackDetailPopup::initialize(const core::BundlePtr& bundle) {
    m_data = bundle && bundle->contains("DetailData") ? bundle->getValue<DetailData>("DetailData")
                                                     : DetailData{};
}

// Undoes what an earlier refresh may have changed: a hidden left button and a right button moved
// to the middle. The callbacks must be emptied too, because several kinds choose none and would
// otherwise keep the action of the item drawn before.
void PackDetailPopup::init() {
    if (gui::UIButton* left = _btnCustomLeft.get()) {
        left->gameObject()->setActive(true);
        left->gameObject()->transform().setLocalPosition({-90, -120, 0});
    }
    if (gui::UIButton* right = _btnCustomRight.get()) {
        right->gameObject()->setActive(true);
        right->gameObject()->transform().setLocalPosition({90, -120, 0});
    }
    if (gui::UILabel* num = _priceNum.get()) num->gameObject()->setActive(true);
    if (gui::UILabel* label = _priceLabel.get()) label->gameObject()->setActive(true);
    mBtnRightCustomCallback = nullptr;
    mBtnLeftCustomCallback = nullptr;
}

void PackDetailPopup::refresh() {
    init();
    const DetailData& data = m_data;
    if (PackDetailItem* item = _item.get()) {
        // The entry gets -1 instead of the bag position; the sale below takes its position from
        // the record.
        const std::string detail =
            item->setData(data.id, data.infoId, data.type, data.num, data.attrs, -1);
        if (gui::UILabel* label = _detail.get()) label->setText(detail);
    }
    // The left button starts as a sale, and chooseActions clears the key for kinds that offer
    // none. The right name starts as the label of the item kind and is replaced for ItemType::Item
    // by that of its other type.
    std::string leftKey = kSellKey;
    std::string rightName = itemTypeLabel(data.itemType);
    chooseActions(data, rightName, leftKey);

    if (data.price != 0) {
        // The sign only selects the label: -300 is shown as 300 under the purchase text, and 300
        // as 300 under the sale text.
        if (gui::UILabel* num = _priceNum.get()) num->setText(std::to_string(std::llabs(data.price)));
        if (gui::UILabel* label = _priceLabel.get()) {
            label->setText(core::LanguageUtil::Get(data.price < 0 ? "Pack_Detail_Buy_Price"
                                                                  : "Pack_Detail_Sell_Price"));
        }
        if (gui::UISprite* icon = _priceIcon.get()) {
            const std::string sprite = itemsServices().currencyIcon
                                           ? itemsServices().currencyIcon(data.priceType)
                                           : std::string();
            // An empty name, from a missing service or an unknown currency, leaves the icon as it
            // was.
            if (!sprite.empty()) icon->setSpriteName(sprite);
        }
        if (engine::GameObject* mark = _notForSale.get()) mark->setActive(false);
    } else {
        for (gui::UILabel* label : {_priceNum.get(), _priceLabel.get()}) {
            if (label && label->gameObject()->parent()) label->gameObject()->parent()->setActive(false);
        }
        if (engine::GameObject* mark = _notForSale.get()) mark->setActive(true);
    }

    // Both conditions are needed: an item with price 0 keeps its sell key but has nothing to sell
    // for, and a gem may have a price while its key was cleared.
    bool leftShown = data.price != 0 && !leftKey.empty();
    if (leftKey == kSellKey && leftShown) {
        // Copied out of the record so that the action keeps the position it was chosen for even if
        // m_data is replaced. MultiSell takes a list of positions; here it holds just this one.
        const int pos = data.pos;
        mBtnLeftCustomCallback = [this, pos] {
            ItemRequests::MultiSell({pos});
            close();
        };
    }
    if (gui::UILabel* label = _btnLeftLabel.get()) label->setText(core::LanguageUtil::Get(leftKey));
    if (gui::UIButton* left = _btnCustomLeft.get()) left->gameObject()->setActive(leftShown);
    if (!leftShown) {
        // A lone right button moves from x 90 to the middle and keeps its height; init puts it
        // back at the next redraw.
        if (gui::UIButton* right = _btnCustomRight.get()) {
            engine::Vec3 at = right->gameObject()->transform().localPosition();
            at.x = 0;
            right->gameObject()->transform().setLocalPosition(at);
        }
    }
    if (gui::UILabel* label = _btnRightLabel.get()) {
        label->setText(core::LanguageUtil::Get("Pack_" + rightName));
    }
}

void PackDetailPopup::chooseActions(const DetailData& data, std::string& rightName,
                                    std::string& leftKey) {
    // Kinds without a case leave the right callback empty, so hasRightAction is false and a click
    // on the button does nothing. Clearing leftKey is how a case withdraws the sale.
    switch (data.itemType) {
        case ItemType::Item:
            chooseOtherAction(data.infoId, rightName);
            break;
        case ItemType::Equip:
            mBtnRightCustomCallback = openTeam(Equip);
            break;
        case ItemType::PlunderFragment:
            mBtnRightCustomCallback = enterFeature(entry::Plunder, plunderBundle());
            leftKey.clear();
            break;
        case ItemType::Token:
            mBtnRightCustomCallback = openTeam(Equip);
            leftKey.clear();
            break;
        case ItemType::Gem:
            // The level is compared at the click, so a player who has levelled up since the popup
            // was drawn gets in. Without the unlock table the default level applies. The toast
            // branch also returns true and closes the detail.
            mBtnRightCustomCallback = [] {
                auto unlocks = loader<config::ModuleUnlockConfig>();
                const int level =
                    unlocks ? unlocks->GetModuleUnlockLevel("JEWEL_UNLOCK_POS1")
                            : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
                if (app::PlayerData::Instance().level < level) {
                    navToast(core::LanguageUtil::Get("Common_Unlock", {std::to_string(level)}),
                             kShortToast);
                } else {
                    openTeam(Jewel)();
                }
                return true;
            };
            leftKey.clear();
            break;
        case ItemType::Awake:
            mBtnRightCustomCallback = openTeam(Advance);
            break;
        case ItemType::Blueprint:
        case ItemType::Stuff:
            // Does nothing but return true, so the button acts as a close button.
            mBtnRightCustomCallback = [] { return true; };
            break;
        case ItemType::FixSky:
            mBtnRightCustomCallback = openTeam(XiLian);
            break;
        default:
            break;
    }
}

void PackDetailPopup::chooseOtherAction(int itemId, std::string& rightName) {
    auto other = otherRecord(itemId);
    // Without a record no action is chosen, and the name is emptied so that the item kind's label
    // is not shown for it.
    if (!other) {
        rightName.clear();
        return;
    }
    rightName = otherTypeName(other->otherType);
    // A type without a name falls back to its number, so type 42 would ask for the text Pack_42.
    if (rightName.empty()) rightName = std::to_string(static_cast<int>(other->otherType));
    auto closeOnly = [] { return true; };
    switch (other->otherType) {
        // These types lead nowhere from here; their button only closes the detail.
        case OtherType::Default:
        case OtherType::EvolutionPill:
        case OtherType::QingAnSpecil:
        case OtherType::FaceTicket:
        case OtherType::FaceTicketFrag:
        case OtherType::TurnCardFlow:
        case OtherType::GuildShop:
            mBtnRightCustomCallback = closeOnly;
            break;
        case OtherType::Plunder:
            mBtnRightCustomCallback = enterFeature(entry::Plunder, plunderBundle());
            break;
        case OtherType::ShopRefresh:
            mBtnRightCustomCallback = shopInfo(kShopMystical, kPageMystical);
            break;
        case OtherType::Recruit:
            mBtnRightCustomCallback = shopInfo(kShopNone, kPageNormalDrawCard);
            break;
        case OtherType::SweepPapaer:
            mBtnRightCustomCallback = [] {
                navChangePanel("panels/HeDengPanel");
                return true;
            };
            break;
        case OtherType::ExpPill: mBtnRightCustomCallback = openTeam(Infos); break;
        case OtherType::Xinji: mBtnRightCustomCallback = openTeam(Token); break;
        case OtherType::JingL: mBtnRightCustomCallback = openTeam(Equip); break;
        case OtherType::ForbiddenCity: mBtnRightCustomCallback = enterFeature(entry::Palace); break;
        case OtherType::KungfuShop: mBtnRightCustomCallback = enterFeature(entry::KungfuShop); break;
        case OtherType::ArenaShop: mBtnRightCustomCallback = enterFeature(entry::ArenaShop); break;
        case OtherType::LoudSpeaker:
            mBtnRightCustomCallback = [] {
                navShowPopup("panels/LoudSpeakerPopup");
                return true;
            };
            break;
        case OtherType::Qinpu: mBtnRightCustomCallback = enterFeature(entry::MusicScore); break;
        case OtherType::Train: mBtnRightCustomCallback = enterFeature(entry::HeroTraining); break;
        case OtherType::SnowMan:
            mBtnRightCustomCallback =
                holidayEvent(kSnowManActivity, entry::SnowMan, "SnowMan_Finished");
            break;
        case OtherType::DefineJoin:
            mBtnRightCustomCallback = [] {
                navChangePanel("panels/DefineJoinPanel");
                return true;
            };
            break;
        case OtherType::Formula:
            mBtnRightCustomCallback = [] {
                core::BundlePtr bundle = core::Bundle::create();
                bundle->setValue("AwardId", 55);
                navShowPopup("panels/AwardPopup", bundle);
                return true;
            };
            break;
        case OtherType::Dumpling:
            mBtnRightCustomCallback =
                holidayEvent(kDumplingActivity, entry::Dumpling, "SnowMan_Finished_Jiaozi");
            break;
        // Other types keep the empty callback from init: the button is labelled but does not
        // react.
        default:
            break;
    }
}

void PackDetailPopup::onBtnCustomRightClick() {
    if (!mBtnRightCustomCallback) return;
    // The action may replace the popup's own callbacks; run a copy.
    auto action = mBtnRightCustomCallback;
    // An action that returns false would leave the popup open.
    if (action()) close();
}

void PackDetailPopup::onBtnCustomLeftClick() {
    if (!mBtnLeftCustomCallback) return;
    // Copied for the same reason as on the right. The result is void because the sale closes the
    // popup itself.
    auto action = mBtnLeftCustomCallback;
    action();
}

bool PackDetailPopup::onBackKey() {
    close();
    return true;
}

void PackDetailPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

void PackDetailPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_priceNum", &PackDetailPopup::_priceNum)
        .ref("_priceLabel", &PackDetailPopup::_priceLabel)
        .ref("_detail", &PackDetailPopup::_detail)
        .ref("_priceIcon", &PackDetailPopup::_priceIcon)
        .ref("_btnRightLabel", &PackDetailPopup::_btnRightLabel)
        .ref("_btnLeftLabel", &PackDetailPopup::_btnLeftLabel)
        .ref("_item", &PackDetailPopup::_item)
        .ref("_btnClose", &PackDetailPopup::_btnClose)
        .ref("_btnCustomLeft", &PackDetailPopup::_btnCustomLeft)
        .ref("_btnCustomRight", &PackDetailPopup::_btnCustomRight)
        .ref("_notForSale", &PackDetailPopup::_notForSale);
}

}  // namespace features::items

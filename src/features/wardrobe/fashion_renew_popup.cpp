/*
 * Draws the renewal offers carried by the bundle's "renewInfo" reply and turns the chosen one into
 * a renewal request. Binding finds the item widgets, bindEvents routes a press on an item's object
 * to that item, and initialize gives each item a callback into the popup. A press therefore
 * travels from the item to the popup and back to the items as their selection flag. The popup
 * keeps the chosen index itself, and OK reads that copy, not the items. The second popup here is
 * filled once from its bundle and schedules its own closing.
 */
#include "features/wardrobe/fashion_renew_popup.h"

#include <string>

#include "app/fashion_data/fashion_manager.h"
#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/wardrobe/wardrobe_lookup.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/rich_label_icons.h"

namespace features::wardrobe {

namespace {
using wardrobe::kSmallItemCard;
}

// The index is the offer's own number, kept for the request; it is not the item's place on the
// popup. Filling an item again also clears its selection flag.
void FashionRenewItem::SetData(const module_props::PBPropsInfo& material,
                               std::function<void(FashionRenewItem*)> click, int index, int day) {
    m_index = index;
    m_materialNum = material.props_num();
    mClick = std::move(click);
    setSelected(false);
    engine::GameObject* go = gameObject();
    if (engine::Transform* content = go->transform().find("Content")) {
        // The material's small icon drawn inline before its count; an item without one shows
        // the count alone.
        const auto& icon = features::items::itemsServices().currencyIcon;
        ui::setIconText(content->gameObject()->getComponent<ui::UIRichLabel>(),
                        core::LanguageUtil::Get("GuildMatch_BidPopup_Item_Label",
                                                {icon ? icon(material.props_info_id()) : std::string(),
                                                 std::to_string(material.props_num())}));
    }
    if (engine::Transform* dayGo = go->transform().find("Day")) {
        if (auto* label = dayGo->gameObject()->getComponent<gui::UILabel>())
            label->setText(core::LanguageUtil::Get("Fashion_Days", {std::to_string(day)}));
    }
}

void FashionRenewItem::setSelected(bool selected) {
    m_selected = selected;
    if (engine::Transform* flag = gameObject()->transform().find("SelectFlag"))
        flag->gameObject()->setActive(selected);
}

void FashionRenewItem::onClick() {
    // An item that was not filled has an empty std::function, and calling one throws, hence the
    // test.
    if (mClick) mClick(this);
}

void FashionRenewPopup::bindWidgets() {
    for (int i = 0; i < 2; ++i) {
        // The widgets count from 1 and the array from 0: i = 0 binds "offset/Item1", i = 1
        // "offset/Item2".
        m_items[static_cast<std::size_t>(i)] = bind<FashionRenewItem>("offset/Item" + std::to_string(i + 1));
    }
    m_content = bind<gui::UILabel>("offset/Content");
    m_btnOk = bindObject("offset/BtnOk");
    m_btnBack = bindObject("offset/BtnBack");
}

void FashionRenewPopup::bindEvents() {
    onClick(m_btnOk, [this] { onClickOk(); });
    onClick(m_btnBack, [this] { close(); });
    for (FashionRenewItem* item : m_items) {
        // The handler goes through the item and its stored callback, so it can be registered
        // whether or not SetData has run.
        if (item) onClick(item->gameObject(), [item] { item->onClick(); });
    }
}

void FashionRenewPopup::initialize(const core::BundlePtr& bundle) {
    // Hidden before the reply is checked, so a missing or short reply leaves no item to press.
    for (FashionRenewItem* item : m_items)
        if (item) item->gameObject()->setActive(false);
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_fashion::PBMsgRenewFashionInfoRes>>("renewInfo")
                      : nullptr;
    // Past this test both renew_info(0) and renew_info(1) exist, which the loop below relies on.
    if (!res || res->renew_info_size() < 2) return;
    m_fashionId = res->fashion_id();
    if (m_content) {
        // The fashion by its item name; an id the item table lacks by its number.
        auto record = features::items::ownItemRecordOf(m_fashionId);
        m_content->setText(core::LanguageUtil::Get(
            "Fashion_Renew_Content", {record ? record->ItemName : std::to_string(m_fashionId)}));
    }
    for (int i = 0; i < 2; ++i) {
        FashionRenewItem* item = m_items[static_cast<std::size_t>(i)];
        if (!item) continue;
        const module_fashion::PBFashionRenewInfo& offer = res->renew_info(i);
        // An offer without cost items falls back to an empty message, so the item still appears
        // with its days.
        const module_props::PBPropsInfo first =
            offer.consume().props_list_size() > 0 ? offer.consume().props_list(0) : module_props::PBPropsInfo{};
        item->gameObject()->setActive(true);
        item->SetData(first, [this](FashionRenewItem* pressed) { onItemClick(pressed); }, offer.index(),
                      offer.days());
    }
}

// Adds each item's test as 0 or 1: one item bound and active and the other hidden gives 1.
int FashionRenewPopup::shown() const {
    int n = 0;
    for (FashionRenewItem* item : m_items) n += item && item->gameObject()->activeSelf();
    return n;
}

void FashionRenewPopup::onItemClick(FashionRenewItem* item) {
    // A second press on the chosen item changes nothing; it does not undo the choice.
    if (item == nullptr || (m_selected && item->selected())) return;
    m_index = item->index();
    // OK tests this flag and not the index, so an offer whose own index is 0 can still be sent.
    m_selected = true;
    // All flags are cleared before one is set, so at most one item looks chosen.
    for (FashionRenewItem* other : m_items)
        if (other) other->setSelected(false);
    item->setSelected(true);
}

void FashionRenewPopup::onClickOk() {
    // Without a choice the popup stays open after the toast, so the player can still pick.
    if (!m_selected) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("Fashion_renewPopup_EmptyToast"), 1.0f), 0);
        return;
    }
    app::fashion_data::FashionRequests::RenewFashionReq(m_fashionId, m_index);
    close();
}

bool FashionRenewPopup::onBackKey() {
    close();
    return true;
}

void FashionRenewPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void GainFashionPopup::bindWidgets() {
    m_iconRoot = bindObject("offset/IconRoot");
    m_tips = bind<gui::UILabel>("offset/Tips");
}

void GainFashionPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->contains("itemId") && m_iconRoot) {
        // The card is optional: when none is created the popup still shows its tips and plays its
        // sound. The parent is set first, because the zero position is meant relative to the icon
        // root.
        if (ui::CardBase* card = ui::CardCreater::CreateCard(0, bundle->getValue<int>("itemId"), kSmallItemCard)) {
            card->gameObject()->setParent(m_iconRoot, false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        }
    }
    if (bundle->contains("tips") && m_tips) m_tips->setText(bundle->getValue<std::string>("tips"));
    if (assets::AudioManager* audio = assets::AudioManager::Instance())
        audio->PlayOneShortSound("audio/sound/u_get");
    // This closing is delayed by kLifetime, 1.5 seconds, unlike the immediate one of the renewal
    // popup.
    ui::PanelManager::Instance().ClosePopup(gameObject(), kLifetime, this);
}

}  // namespace features::wardrobe

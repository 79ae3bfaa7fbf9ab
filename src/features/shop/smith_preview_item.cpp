/*
 * Turns one props message into what a preview row displays. SetPropsInfo branches on props_id: the
 * currency drop value goes to the small sprite, anything else to an item card that is made on
 * first need and reused by later calls. Either branch leaves a name and a quality, which the label
 * step at the end joins with the text from countText. describe exposes the scene references by
 * field name, and the registration makes the component known to the engine by its type name.
 */
#include "features/shop/smith_preview_item.h"

#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/items/item_amount_text.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

namespace {
constexpr int kCurrencyDrop = 1;
constexpr int kSoul = 5;
constexpr int kPetSoul = 105;
}  // namespace

std::string SmithPreviewItem::countText(int64_t count) {
    return features::items::tenThousandAmount(count);
}

void SmithPreviewItem::SetPropsInfo(const module_props::PBPropsInfo* info) {
    if (!info) return;
    // The copy keeps shownDrop usable after the caller's message is gone. A null call returns
    // before this, so the previous drop stays both stored and displayed.
    mShown = *info;
    std::string name;
    // A currency without an item record keeps these defaults: an empty name in quality 1.
    int quality = 1;
    if (info->props_id() == kCurrencyDrop) {
        auto record = features::items::itemRecordOf(info->props_info_id());
        if (record) {
            name = record->ItemName;
            quality = record->ItemColor;
        }
        if (m_iconSmall) {
            const auto& icon = features::items::itemsServices().currencyIcon;
            const std::string sprite = icon ? icon(info->props_info_id()) : std::string();
            // An empty sprite name leaves the sprite as it was; the icon is shown either way.
            if (!sprite.empty()) m_iconSmall->setSpriteName(sprite);
            ui::setShown(m_iconSmall, true);
        }
        if (card) ui::setShown(card->gameObject(), false);
    } else {
        // Rows that only get currencies never build a card. A currency hides an existing card
        // instead of destroying it, so the next item drop can fill it again.
        if (!card && cardRoot) {
            features::items::ItemCard* made = features::items::ItemCard::createItemCard(
                features::items::ItemCard::CardSize::Small);
            if (made) {
                made->transform().setParent(cardRoot.get(), false);
                made->transform().setLocalPosition({0, 0, 0});
                made->transform().setLocalScale({1, 1, 1});
                card = engine::Ref<features::items::ItemCard>(made);
            }
        }
        if (card) {
            card->frameSaturation = false;
            card->contentSaturation = false;
            card->setIsSoul(info->props_type() == kSoul || info->props_type() == kPetSoul);
            card->setItemId(info->props_info_id());
            ui::setShown(card->gameObject(), true);
            name = card->CardName();
            quality = card->CardColor();
        }
        ui::setShown(m_iconSmall, false);
    }
    if (itemNameAndNum)
        itemNameAndNum->setText(core::LanguageUtil::Get(
            "Smithy_Preview",
            {core::ConstDefine::GetColoredString(name, quality), countText(info->props_num())}));
}

void SmithPreviewItem::describe(engine::Fields& f) {
    f.ref("cardRoot", &SmithPreviewItem::cardRoot)
        .ref("itemNameAndNum", &SmithPreviewItem::itemNameAndNum)
        .ref("m_iconSmall", &SmithPreviewItem::m_iconSmall);
}

void registerSmithPreviewItem() {
    engine::ComponentTypes::add<SmithPreviewItem>("SmithPreviewItem");
}

}  // namespace features::shop

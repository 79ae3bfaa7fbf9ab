/*
 * Builds the attribute lines and the item card for the equipment views. Names and the percentage
 * flag are looked up in the attribute table on each call; without the table or a record, names are
 * empty and values are plain integers. setEquipProperity reads the first two pairs as they come,
 * so a caller that wants them in table order must pass its list through setSort first.
 */
#include "features/equipment/equip_base.h"

#include <cmath>

#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/equipment/equip_team.h"
#include "features/items/item_card.h"
#include "gui/label.h"
#include "gui/tweens.h"

namespace features::equipment {

items::ItemCard* makeEquipCard(engine::GameObject& parent, int size, float scale) {
    items::ItemCard* card =
        items::ItemCard::createItemCard(static_cast<items::ItemCard::CardSize>(size));
    if (!card) return nullptr;
    card->gameObject()->setParent(&parent, false);
    // Position and scale are set after parenting, so both are relative to the parent.
    card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    card->gameObject()->transform().setLocalScale({scale, scale, scale});
    return card;
}

void EquipBase::RefreshInfos(int /*teamPos*/, int /*index*/, const items::GridPtr& /*props*/) {}

void EquipBase::onChangeTab(mEquipSelectCallBack /*callBack*/) {}

std::string EquipBase::nameText(int type) {
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = table ? table->getProperity(type) : nullptr;
    return property ? property->properityName + ":" : std::string();
}

std::string EquipBase::valueText(const base::AttrPair& pair) {
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = table ? table->getProperity(pair.type) : nullptr;
    // Percentages are stored in hundredths: 1250 is passed on as 12.5 together with the raw 1250,
    // and the resulting text goes into the language template.
    if (property && property->properityPercentage != 0)
        return core::LanguageUtil::Get("EquipProps_PropsValue0",
                                       {getProperity(static_cast<float>(pair.value) * 0.01f, pair.value)});
    return std::to_string(pair.value);
}

std::vector<base::AttrPair> EquipBase::setSort(const std::vector<base::AttrPair>& datas) {
    std::vector<base::AttrPair> sorted;
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    if (!table) return sorted;
    // The outer loop sets the order. With table order 3, 1 and input types 1, 3, 1 the result is
    // 3, 1, 1, and the two pairs of type 1 keep their input order. Without the table the result is
    // empty.
    for (int32_t type : table->getPropertySort())
        for (const base::AttrPair& pair : datas)
            if (pair.type == type) sorted.push_back(pair);
    return sorted;
}

std::string EquipBase::getProperity(float h, int value) { return EquipTeam::getProperity(h, value); }

InfoData EquipBase::setEquipProperity(const std::vector<base::AttrPair>& l1, bool containZero) {
    InfoData data;
    bool skipped = false;
    if (!l1.empty()) {
        if (l1[0].value != 0 || containZero) {
            data.mPropety1 = nameText(l1[0].type);
            data.mValue1 = valueText(l1[0]);
        } else {
            skipped = true;
        }
    }
    // Without containZero, values 0 and 5 put the second pair on the first line and leave the
    // second line empty. Values 5 and 0 fill only the first line. Later pairs are not looked at,
    // even when both of these are zero.
    if (l1.size() > 1 && (containZero || l1[1].value != 0)) {
        std::string& name = skipped ? data.mPropety1 : data.mPropety2;
        std::string& value = skipped ? data.mValue1 : data.mValue2;
        name = nameText(l1[1].type);
        value = valueText(l1[1]);
    }
    return data;
}

void EquipBase::floatCardHolder() {
    engine::Transform* holder = mTransItemCard.get();
    // Only the horizontal offset counts, in either direction: a holder at x 25 or -25 is tweened
    // back, one at exactly 20 stays.
    if (!holder || std::fabs(holder->localPosition().x) <= 20) return;
    gui::TweenPosition::Begin(*holder->gameObject(), 0.3, engine::Vec3{0, mFloatHeight, 0});
}

void EquipBase::describe(engine::Fields& f) { f.ref("mTransItemCard", &EquipBase::mTransItemCard); }

}  // namespace features::equipment

/*
 * Fills two labels with one attribute: its name from the property table and its value as signed
 * text.
 */
#include "features/equipment/equip_map_type_value.h"

#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/text.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "gui/label.h"

namespace features::equipment {

void EquipMapTypeValue::describe(engine::Fields& f) {
    f.ref("_typeLabel", &EquipMapTypeValue::_typeLabel).ref("_valueLabel", &EquipMapTypeValue::_valueLabel);
}

std::string EquipMapTypeValue::valueText(const base::AttrPair& pair, bool percentage) {
    // The value 1250 becomes "+12.5%" for a percentage attribute and "+1250" for a plain one.
    return percentage ? "+" + core::text::hundredthsPercentText(pair.value) + "%" : "+" + std::to_string(pair.value);
}

void EquipMapTypeValue::SetAttrPair(const base::AttrPair& pair) {
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = table ? table->getProperity(pair.type) : nullptr;
    if (_typeLabel) _typeLabel->setText(property ? property->properityName : "");
    // Without a property record the value counts as plain, so `property` is tested before it is
    // read.
    if (_valueLabel) _valueLabel->setText(valueText(pair, property && property->properityPercentage == 1));
}

}  // namespace features::equipment

// One attribute line of the bag's item detail: the attribute's name and its signed value, a
// percentage attribute as "+12.5%".
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "features/base/attr_pair.h"

namespace gui {
class UILabel;
}

namespace engine {
class Fields;
}

namespace features::equipment {

class EquipMapTypeValue : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _typeLabel;
    engine::Ref<gui::UILabel> _valueLabel;

    // An attribute without a property record shows no name and its plain value.
    void SetAttrPair(const base::AttrPair& pair);
    // The value text alone.
    static std::string valueText(const base::AttrPair& pair, bool percentage);

    static void describe(engine::Fields& f);
};

}  // namespace features::equipment

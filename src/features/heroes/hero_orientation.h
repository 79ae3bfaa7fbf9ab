// A hero's orientation icon and the quality ring around it.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/heroes/hero_card_tables.h"

namespace gui {
class UISprite;
}

namespace features::heroes {

class HeroOrientation : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UISprite> m_spriteIcon;
    engine::Ref<gui::UISprite> m_spriteSlot;  // optional

    // Without a record the icon is hidden.
    void SetData(const std::optional<HeroCardInfo>& data);
    // The ring sprite of a quality; "icon_baiquan" for values outside 1 to 6.
    static const char* ringSprite(int color);

    static void describe(engine::Fields& f);
};

}  // namespace features::heroes

// The name line of a drawn card: the hero's orientation (a hero or a hero's soul), the
// evolution level in sprites, the name in the item's colour (a hero's through the
// "DrawCard_HeroName" text with its aptitude) and, for souls, the count.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/draw/draw_result.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
}
namespace features::heroes {
class HeroOrientation;
}  // namespace features::heroes

namespace features::shop {

class DrawCardNameShow : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<features::heroes::HeroOrientation> _duty;  // optional
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _number;           // optional
    engine::Ref<engine::GameObject> _evolution;  // optional: a row whose first child is a sprite

    void show(const CommonItem& item);

    static void describe(engine::Fields& f);
};

// Lays the sprites out along the row (made from its first child, 24 apart), hiding the row
// when there are none.
void showSpriteRow(engine::GameObject* row, const std::vector<std::string>& sprites);

void registerDrawCardNameShow();

}  // namespace features::shop

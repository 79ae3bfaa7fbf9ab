/*
 * Dresses two sprites from one hero record: the orientation id picks the icon, and the colour
 * picks the ring through a fixed table.
 */
#include "features/heroes/hero_orientation.h"

#include <array>
#include <string>

#include "core/const_define.h"
#include "engine/game_object.h"
#include "features/heroes/hero_card_tables.h"
#include "gui/sprite.h"

namespace features::heroes {

const char* HeroOrientation::ringSprite(int color) {
    // The colour is used directly as the index, so entry 0 serves as the fallback: 3 gives
    // "icon_lan", while 0 and 7 give "icon_baiquan".
    static constexpr std::array<const char*, 7> kRings{
        "icon_baiquan", "icon_baiquan", "icon_lv", "icon_lan", "icon_zi", "icon_jin", "icon_hong"};
    if (color < 1 || color > 6) return kRings[0];
    return kRings[static_cast<size_t>(color)];
}

void HeroOrientation::SetData(const std::optional<HeroCardInfo>& data) {
    // Without the icon sprite the ring is left untouched too.
    if (!m_spriteIcon) return;
    if (!data) {
        m_spriteIcon->gameObject()->setActive(false);
        return;
    }
    m_spriteIcon->gameObject()->setActive(true);
    m_spriteIcon->setSpriteName(
        std::string(core::ConstDefine::GetOrientationSpriteName(data->orientationId)));
    if (m_spriteSlot) m_spriteSlot->setSpriteName(ringSprite(data->color));
}

void HeroOrientation::describe(engine::Fields& f) {
    f.ref("m_spriteIcon", &HeroOrientation::m_spriteIcon)
        .ref("m_spriteSlot", &HeroOrientation::m_spriteSlot);
}

}  // namespace features::heroes

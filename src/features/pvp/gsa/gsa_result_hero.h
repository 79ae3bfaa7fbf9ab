// One player on the cross-server arena's result popup: a small hero card that greys for the
// side that did not win, with the name in the card's quality colour, the power and the level.
#pragma once

#include <string>

#include "core/mono_base.h"
#include "engine/object.h"

namespace gui {
class UILabel;
}
namespace module_define {
class PBRoleDisplay;
}
namespace ui {
class CardBase;
}

namespace features::pvp {

void registerGsaResultHero();

class GSAResultHero : public core::MonoBase {
public:
    static constexpr int kCardDepth = 5;

    // Nothing without a role; full colour only when `winnerRole` is the role's id.
    void SetData(const module_define::PBRoleDisplay* role, int winnerRole);
    // The player: the main hero in the player's face and fashion.
    void SetSelfInfo(bool winner);

    ui::CardBase* card() const { return mCard.get(); }
    const std::string& shownName() const { return m_name; }
    bool winner() const { return m_winner; }

protected:
    void awake() override;

private:
    ui::CardBase* cardOnFirstUse();
    void show(const module_define::PBRoleDisplay& role, bool winner);

    engine::Ref<engine::GameObject> _roleIconRoot;
    engine::Ref<gui::UILabel> _roleNameLabel, _roleLevelLabel, _rolePowerLabel;
    engine::Ref<ui::CardBase> mCard;
    std::string m_name;
    bool m_winner = false;
};

}  // namespace features::pvp

/*
 * Fills one fighter's slot on the result popup from role data. SetData takes a role the server
 * sent, while SetSelfInfo builds the same kind of role from the local player, and both end in
 * show. The card is created at the first show and reused afterwards, so later calls only change
 * its face, saturation and texts.
 */
#include "features/pvp/gsa/gsa_result_hero.h"

#include "app/player_data.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::pvp {

void registerGsaResultHero() { engine::ComponentTypes::add<GSAResultHero>("GSAResultHero"); }

void GSAResultHero::awake() {
    if (engine::Transform* icon = cachedTransform()->find("Icon")) _roleIconRoot = engine::Ref(icon->gameObject());
    _roleNameLabel = engine::Ref(FindChildComp<gui::UILabel>("Name"));
    _roleLevelLabel = engine::Ref(FindChildComp<gui::UILabel>("Level"));
    _rolePowerLabel = engine::Ref(FindChildComp<gui::UILabel>("Power"));
}

ui::CardBase* GSAResultHero::cardOnFirstUse() {
    // Once made, the card is kept. If creation failed, mCard is still empty and the next show
    // tries again.
    if (mCard) return mCard.get();
    // Greying on frame and content, so that the loser's card can turn grey.
    ui::CardBase* card = ui::CardCreater::CreateHeroCard(0, false, true);
    if (!card) return nullptr;
    // Without an "Icon" child the card hangs directly under this object.
    engine::GameObject* holder = _roleIconRoot ? _roleIconRoot.get() : gameObject();
    card->gameObject()->setParent(holder, false);
    card->transform().setLocalPosition({0, 0, 0});
    card->transform().setLocalScale({1, 1, 1});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
    mCard = engine::Ref(card);
    return card;
}

void GSAResultHero::show(const module_define::PBRoleDisplay& role, bool winner) {
    m_winner = winner;
    ui::CardBase* card = cardOnFirstUse();
    if (card) {
        if (auto maker = ui::CardCreater::installed()) maker->setHeroCardFace(*card, role);
        card->setSaturation(winner ? 1.0f : 0.0f);
    }
    // An NPC is shown under its card's name, which is why the face is set before this line.
    // Without a card, role_name serves for NPCs too.
    m_name = role.is_npc() && card ? card->CardName() : role.role_name();
    // Another player's name: escaped before the colour wrap, so it cannot restyle the label.
    if (_roleNameLabel)
        _roleNameLabel->setText(
            core::ConstDefine::GetColoredString(gui::escapeMarkup(m_name), card ? card->CardColor() : -1));
    if (_rolePowerLabel) _rolePowerLabel->setText(std::to_string(role.power()));
    if (_roleLevelLabel)
        _roleLevelLabel->setText(core::LanguageUtil::Get("Plunder_RoleLevel", {std::to_string(role.role_lvl())}));
}

void GSAResultHero::SetData(const module_define::PBRoleDisplay* role, int winnerRole) {
    if (!role) return;
    // A winnerRole of -1, passed when neither side won, matches no real role id, so the card turns
    // grey.
    show(*role, winnerRole == role->role_id());
}

void GSAResultHero::SetSelfInfo(bool winner) {
    const app::PlayerData& player = app::PlayerData::Instance();
    // is_npc stays unset, so show takes the name from role_name and not from the card.
    module_define::PBRoleDisplay self;
    self.set_role_id(player.roleId);
    self.set_role_name(player.roleName);
    self.set_role_lvl(player.level);
    self.set_power(player.power);
    self.set_face_id(player.cur_face_id);
    self.set_fashion_id(player.fashionId);
    // Without a main hero the id stays unset, and the rest is still shown.
    if (const module_hero::PBHero* lead = player.GetMainHero()) self.set_main_hero_id(lead->base_info().hero_id());
    show(self, winner);
}

}  // namespace features::pvp

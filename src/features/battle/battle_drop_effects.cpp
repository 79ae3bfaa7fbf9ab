/*
 * Lays out a battle's dropped props in a row and shows each as a short-lived card under the drop
 * root. The list overload works out the positions and calls the single one, which creates the
 * object, fills it and adds the award to the battle's totals through a hook. Each item then plays
 * its sound and removes itself by timers.
 */
#include "features/battle/battle_drop_effects.h"

#include "features/battle/battle_root.h"
#include "features/battle/battle_view.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "ui/widgets/card_creater.h"

namespace features::battle {

std::vector<engine::Vec3> cardDropLine(engine::Vec3 pos, size_t n, float rootScaleX) {
    std::vector<engine::Vec3> out;
    const float scale = rootScaleX != 0 ? rootScaleX : 1.0f;
    // Dividing by the root's scale turns the position into the root's local units: x 100 under
    // scale 2 becomes 50. A zero scale counts as 1.
    const engine::Vec3 at{pos.x / scale, pos.y / scale, 0};
    for (size_t i = 0; i < n; ++i) {
        // Centres the row on the position, 60 units apart: three cards get -60, 0 and 60, two get
        // -30 and 30.
        const float x = 60.0f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f);
        out.push_back({x + at.x, at.y - 40.0f, 0});
    }
    return out;
}

// Any type but 1 counts as items. Of type 1, only id 2 counts, as silver; other ids leave both
// totals unchanged.
DropAwards dropAward(const module_props::PBPropsInfo& info) {
    DropAwards a;
    if (info.props_type() != 1) {
        a.items = info.props_num();
    } else if (info.props_info_id() == 2) {
        a.silvers = info.props_num();
    }
    return a;
}

void CardDropItem::PlayDrop(engine::Vec3 pos, const module_drop::PBDropList& infos) {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root || infos.props_list_size() == 0) return;
    const float scale = root->dropRoot().transform().localScale().x;
    const auto line = cardDropLine(pos, static_cast<size_t>(infos.props_list_size()), scale);
    for (int i = 0; i < infos.props_list_size(); ++i) PlayDrop(line[i], infos.props_list(i));
}

CardDropItem* CardDropItem::PlayDrop(engine::Vec3 pos, const module_props::PBPropsInfo& info) {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root) return nullptr;
    engine::GameObject* go = engine::Templates::instantiate(kTemplate, &root->dropRoot());
    // Returning here also skips the award, which is added only for a drop that is really shown.
    if (!go) {
        engine::Log::warning(std::string("CardDropItem: no template ") + kTemplate);
        return nullptr;
    }
    go->transform().setLocalScale(engine::Vec3::one());
    auto* item = go->getComponent<CardDropItem>();
    if (!item) item = go->addComponent<CardDropItem>();
    go->transform().setLocalPosition(pos);
    go->setActive(true);
    item->SetData(info);
    const DropAwards award = dropAward(info);
    BattleView::Instance().hooks.addAwards(award.items, award.silvers);
    return item;
}

void CardDropItem::SetData(const module_props::PBPropsInfo& info) {
    mCard = ui::CardCreater::CreateCard(info.props_id(), info.props_info_id(), info.props_type(),
                                        false);
    if (mCard) {
        engine::Transform* icon = gameObject()->transform().find("IconRoot");
        // The card hangs under IconRoot, or under the item itself when the template has none.
        // Position and scale are reset after the move, so they are relative to the new parent.
        mCard->gameObject()->setParent(icon ? icon->gameObject() : gameObject(), false);
        mCard->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        mCard->gameObject()->transform().setLocalScale(engine::Vec3::one());
    }
    invoke(kLifetime, [this] { DropEnd(); });
    invoke(0.2, [] { BattleView::Instance().hooks.playSound("audio/sound/dg_jiangli"); });
}

void CardDropItem::DropEnd() {
    engine::destroy(gameObject());
}

void registerDropEffectComponents() {
    engine::ComponentTypes::add<CardDropItem>("CardDropItem");
}

}  // namespace features::battle

/*
 * The popup presents a battle before it is fought, with its stage picture, drops, enemies and
 * texts. initialize collects everything from the battle id and the config tables, and refresh
 * draws it as copies of one hidden template. m_row links the two: it is set only when the row and
 * its picture were found, and refresh does nothing without it. The fight button passes the stored
 * id to a function in the shared intro services.
 */
#include "features/battle/fight_intro_popup.h"

#include "core/call_if_set.h"
#include "app/hero_data/hero_res_config.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_creater.h"

namespace features::battle {

void FightIntroPopup::bindWidgets() {
    m_itemTemplate = bindObject("mItemPerfab");
    // The template stays hidden, and CreateItems switches on each copy it makes.
    ui::setShown(m_itemTemplate, false);
    m_formationRoot = bindObject("buzhenRoot");
    m_dropRoot = bindObject("mDropItemRoot");
    m_npcRoot = bindObject("mNpcRoot");
    m_stage = bind<gui::UITexture>("stageImage");
    m_content = bind<gui::UILabel>("mBattleContentLabel");
    m_subTitle = bind<gui::UILabel>("mSubTitle");
    m_close = bind<gui::UIButton>("buttonClose");
    m_fight = bind<gui::UIButton>("buttonFight");
    // The formation view is built once under its root, with team position 0 selected.
    if (engine::GameObject* root = m_formationRoot.get()) {
        core::callIfSet(introServices().makeFormationView, *root);
    }
}

void FightIntroPopup::bindEvents() {
    // The whole formation area acts as a button that opens the formation popup.
    onClick(m_formationRoot.get(), [this] { OnBuZhen(); });
    onClick(m_close.get(), [this] { OnBack(); });
    onClick(m_fight.get(), [this] { OnBattle(); });
}

void FightIntroPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    // A bundle without the key gives id 0, which is then looked up like any other.
    battleId = bundle->contains("battleId") ? bundle->getValue<int>("battleId") : 0;
    std::optional<IntroBattleRow> row;
    // The row service is optional; when it is not set, the row stays empty and the popup is left
    // without data.
    if (introServices().battleRow) row = introServices().battleRow(battleId);
    if (!row) return;
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto picture = pictures ? pictures->getHeroResConfigData(row->imageResId) : nullptr;
    if (!picture) return;
    m_battleImage = picture->battleImage;
    // The enemy: the last non-player team of the row (team 0 when it lists none).
    const int32_t npcId = row->npcHeroIds.empty() ? 0 : row->npcHeroIds.back();
    // An unknown team only leaves the enemy list empty, and the rest of the popup is still filled.
    if (auto teams = config::ProtoManager::Instance().getProto<config::NPCConfig>()) {
        if (auto team = teams->getNPCConfigData(npcId)) {
            // The 4 is the type CreateItems tests for to build a hero card.
            for (int32_t hero : team->npcHeroIds) m_enemies.push_back({4, hero});
        }
    }
    for (const auto& [type, id] : row->drops) m_drops.push_back({type, id});
    // This comes last because row is moved from here, and because a set m_row tells refresh that
    // the picture and lists are ready.
    m_row = std::move(row);
}

void FightIntroPopup::refresh() {
    if (!m_row) return;
    if (gui::UITexture* stage = m_stage.get()) {
        stage->setTexturePath(m_battleImage);
        engine::Vec3 at = stage->transform().localPosition();
        // Only x comes from the row; y and z keep the values from the layout.
        at.x = m_row->imageOffset;
        stage->transform().setLocalPosition(at);
    }
    // Copies from an earlier refresh are destroyed first, so refreshing again does not stack
    // items. A Ref whose object is already gone is skipped.
    for (const engine::Ref<engine::GameObject>& copy : m_copies)
        if (copy) engine::destroyNow(copy.get());
    m_copies.clear();
    CreateItems(m_drops, m_dropRoot.get());
    CreateItems(m_enemies, m_npcRoot.get());
    RefreshDescribe(*m_row);
}

void FightIntroPopup::CreateItems(const std::vector<Entry>& entries, engine::GameObject* parent) {
    engine::GameObject* tpl = m_itemTemplate.get();
    if (entries.empty() || !parent || !tpl) return;
    // The loop reads xs[i] for each entry, so calcPositions has to return at least as many
    // positions as the count passed in.
    const std::vector<float> xs = ui::PositionCalc::calcPositions(
        0, static_cast<int>(entries.size()), 150);
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*tpl, parent);
        // Position, scale and rotation are set after parenting, so the copy does not depend on the
        // template's own transform.
        go->transform().setLocalPosition({xs[i], 0, 0});
        go->transform().setLocalScale(engine::Vec3::one());
        go->transform().setLocalRotation(engine::Quat::identity());
        go->setActive(true);
        // The copy is recorded even when no card can be made for it, so the next refresh still
        // removes it.
        m_copies.emplace_back(go);
        const Entry& e = entries[i];
        // Type 4 builds a hero card from the id. For other types the id fills both of the first
        // two arguments, followed by the type.
        ui::CardBase* card = e.type == 4 ? ui::CardCreater::CreateHeroCard(e.id, true)
                                         : ui::CardCreater::CreateCard(e.id, e.id, e.type);
        if (card) card->gameObject()->setParent(go, false);
    }
}

void FightIntroPopup::RefreshDescribe(const IntroBattleRow& row) {
    if (gui::UILabel* label = m_content.get()) label->setText(row.talk);
    if (gui::UILabel* label = m_subTitle.get()) label->setText(row.battleName);
}

void FightIntroPopup::OnBattle() {
    // The guide is advanced before the fight is started, so its message goes out while this
    // popup's code is still running.
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    core::callIfSet(introServices().whereGoFight, battleId);
}

void FightIntroPopup::OnBuZhen() {
    ui::PanelManager::Instance().ShowPopup("panels/BuZhenPopup");
}

void FightIntroPopup::OnBack() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool FightIntroPopup::onBackKey() {
    // The back key shares the close button's path, so both ways of leaving behave the same.
    OnBack();
    return true;
}

}  // namespace features::battle

#include "features/activities/active_battle_popup.h"
#include "features/activities/notice_board_popup.h"

#include "core/bundle.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/button.h"
#include "gui/panel.h"
#include "ui/framework/panel_manager.h"

namespace features {

void ActiveTemplateBase::setPanelDepth(int mainDepth) {
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setDepth(mainDepth - 1);
}

std::string ActiveBattlePopup::getActiveTemplateName(int32_t activeId) {
    switch (activeId) {
        case 3:
        case 4:
        case 33:
            return "ActiveTemplateList";
        case 31:
        case 32:
            return "ActiveCoolPlatform";
        case 24:
            return "ActiveWhereGoMap";
        case 59:
            return "ActiveTemplateTower";
        default:
            return {};
    }
}

void ActiveBattlePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void ActiveBattlePopup::bindWidgets() {
    m_pages = bindObject("Pages");
    m_close = bind<gui::UIButton>("BtnClose");
}

void ActiveBattlePopup::bindEvents() {
    onClick(m_close.get(), [this] { onBackKey(); });
}

void ActiveBattlePopup::initialize(const core::BundlePtr& bundle) {
    const int32_t id =
        bundle && bundle->contains("ActiveId") ? bundle->getValue<int>("ActiveId") : 0;
    if (!showPage(id))
        engine::Log::warning("ActiveBattlePopup: no page for activity " + std::to_string(id));
}

ActiveTemplateBase* ActiveBattlePopup::page(int32_t activeId) const {
    auto it = m_made.find(activeId);
    return it == m_made.end() ? nullptr : it->second.get();
}

bool ActiveBattlePopup::showPage(int32_t activeId) {
    const std::string name = getActiveTemplateName(activeId);
    if (name.empty() || !m_pages) return false;
    for (auto& [id, made] : m_made)
        if (made) made->gameObject()->setActive(id == activeId);
    m_current = activeId;
    if (ActiveTemplateBase* shown = page(activeId)) return shown != nullptr;
    // The pages of some activities are not in this build; the hub then shows none.
    if (!engine::Templates::exists(kPageFolder + name)) return false;
    engine::GameObject* go = engine::Templates::instantiate(kPageFolder + name, m_pages.get());
    if (!go) return false;
    auto* made = go->getComponent<ActiveTemplateBase>();
    if (!made) {
        engine::Log::error("ActiveBattlePopup: page " + name + " has no page component");
        engine::destroyNow(go);
        return false;
    }
    m_made[activeId] = engine::Ref<ActiveTemplateBase>(made);
    made->setPanelDepth(rootDepth());
    made->setData(ActiveClass{activeId});
    return true;
}

bool ActiveBattlePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void registerActiveBattleHub() {
    engine::ComponentTypes::add<ActiveBattlePopup>("ActiveBattlePopup");
    registerNoticeBoardPopup();  // the hub's pages show their rules in it
}

}  // namespace features

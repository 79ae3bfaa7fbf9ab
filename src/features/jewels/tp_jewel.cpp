#include "features/jewels/tp_jewel.h"

#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "features/items/item_navigation.h"
#include "features/jewels/jewel_compose_popup.h"
#include "gui/event_listener.h"
#include "ui/framework/panel_manager.h"

namespace features {

void TpJewel::start() {
    auto bind = [this](const engine::Ref<engine::GameObject>& button, void (*fn)()) {
        if (!button) return;
        m_subs += gui::UIEventListener::Get(*button)->subscribeClick([fn](engine::GameObject&) { fn(); }, this);
    };
    bind(mBtnCombine, &TpJewel::onClickCombine);
    bind(mBtnShop, &TpJewel::onClickShop);
}

void TpJewel::onClickCombine() {
    ui::PanelManager::Instance().ShowPopup(JewelComposePopup::kPath);
}

void TpJewel::onClickShop() {
    ItemEntries::run(entry::GemShop, nullptr);
}

void TpJewel::describe(engine::Fields& f) {
    HeroTeamBase::describe(f);
    f.ref("mBtnCombine", &TpJewel::mBtnCombine).ref("mBtnShop", &TpJewel::mBtnShop);
}

void registerJewelTeamViews() {
    engine::ComponentTypes::add<TpJewel>("TpJewel");
    engine::ComponentTypes::add<UserJewels>("UserJewels");
    engine::ComponentTypes::add<TpXiLian>("TpXiLian");
}

}  // namespace features

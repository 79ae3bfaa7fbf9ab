/*
 * Shows a list of rewards as a row of icons and asks the player to confirm. The rewards and the OK
 * callback arrive through the bundle in initialize, and refresh builds the icons from them. OK
 * runs the callback and then closes, while the other buttons and the back key close without
 * running it.
 */
#include "features/items/props_gain_alert_popup.h"

#include <random>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/effects/scene_effects.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/hero_picture.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/item_controls.h"
#include "features/items/item_navigation.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "script/ui_tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

void PropsGainAlertPopup::bindEvents() {
    onClick(_ButtonOK.get(), [this] { onOk(); });
    onClick(_ButtonConsel.get(), [this] { close(); });
    onClick(_close.get(), [this] { close(); });
}

void PropsGainAlertPopup::initialize(const core::BundlePtr& bundle) {
    // Without the entry both members stay as they are, so a new popup shows no icons and OK merely
    // closes it.
    if (bundle && bundle->contains("PropsGainAlertData")) {
        auto data = bundle->getValue<PropsGainAlertData>("PropsGainAlertData");
        props = std::move(data.props);
        _onclickOk = std::move(data._onclickOk);
    }
}

void PropsGainAlertPopup::refresh() {
    // The old icons go before new ones are made, so a repeated refresh does not stack a second row
    // on the first.
    for (const auto& icon : m_icons)
        if (icon) engine::destroyNow(icon->gameObject());
    m_icons.clear();
    ItemIcon* proto = _proto.get();
    engine::GameObject* parent = _itemParent.get();
    if (proto == nullptr || parent == nullptr) return;
    // The prototype serves only as a template and stays hidden; each clone is switched on
    // separately below.
    proto->gameObject()->setActive(false);
    const float n = static_cast<float>(props.size());
    for (size_t i = 0; i < props.size(); ++i) {
        if (props[i].props_id() == kHeroExpId) continue;
        // Centres the row on the parent's origin. With the default width of 130, three rewards sit
        // at -130, 0 and 130, and two at -65 and 65; n is a float so that the half step survives
        // the division.
        const float x = (static_cast<float>(i) - (n - 1) / 2) * size.x;
        engine::GameObject* go = engine::instantiate(*proto->gameObject(), parent);
        go->setActive(true);
        go->transform().setLocalPosition({x, 0, 0});
        go->transform().setLocalScale(engine::Vec3::one());
        ui::UIWidgetDepthFixer::setBaseDepth(*go, 15);
        if (auto* icon = go->getComponent<ItemIcon>()) {
            icon->SetPropsInfo(props[i]);
            m_icons.emplace_back(icon);
        }
    }
}

void PropsGainAlertPopup::onOk() {
    if (_onclickOk) {
        // Calling through a local copy keeps the function object alive even if the callback
        // replaces the member. The popup is still open during the call, and the argument is null
        // when no OK button is bound.
        auto callback = _onclickOk;
        callback(_ButtonOK ? _ButtonOK->gameObject() : nullptr);
    }
    close();
}

bool PropsGainAlertPopup::onBackKey() {
    close();
    return true;
}

void PropsGainAlertPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

void PropsGainAlertPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    // Only the template's references and the spacing are described; the rewards, callback and icon
    // list are filled at run time.
    f.ref("_ButtonOK", &PropsGainAlertPopup::_ButtonOK)
        .ref("_ButtonConsel", &PropsGainAlertPopup::_ButtonConsel)
        .ref("_close", &PropsGainAlertPopup::_close)
        .ref("_itemParent", &PropsGainAlertPopup::_itemParent)
        .ref("_proto", &PropsGainAlertPopup::_proto)
        .value("size", &PropsGainAlertPopup::size);
}

}  // namespace features::items

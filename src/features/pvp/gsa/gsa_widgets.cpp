/*
 * Finds the children of a panel by path and reads or writes their labels, sprites and visibility,
 * with an alert, a countdown, tap handlers and card placement beside them. The helpers that take a
 * path go through childAt, which answers null for a missing root or child; setters then do nothing
 * and readers return an empty string or false. Nothing is kept here between calls: subscriptions
 * and cards live in the objects the caller passes in.
 */
#include "features/pvp/gsa/gsa_widgets.h"

#include <memory>

#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/subscription.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "engine/world.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::pvp::gsa_ui {

std::string text(const std::string& key, std::vector<std::string> args) {
    return core::LanguageUtil::Get(key, std::move(args));
}

std::string twoDigits(std::int64_t v) {
    // The sign counts as a character, so -7 stays "-7"; 123 is not cut either.
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

engine::GameObject* childAt(engine::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    // An empty path means the root itself, so a caller can address a widget that sits on the
    // object it already holds.
    if (path.empty()) return root;
    engine::Transform* t = root->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

void setLabel(engine::GameObject* root, std::string_view path, const std::string& value) {
    if (auto* go = childAt(root, path))
        if (auto* label = go->getComponent<gui::UILabel>()) label->setText(value);
}

void setSprite(engine::GameObject* root, std::string_view path, const std::string& name) {
    if (auto* go = childAt(root, path))
        if (auto* sprite = go->getComponent<gui::UISprite>()) sprite->setSpriteName(name);
}

std::string spriteOf(engine::GameObject* root, std::string_view path) {
    if (auto* go = childAt(root, path))
        if (auto* sprite = go->getComponent<gui::UISprite>()) return sprite->spriteName();
    // A missing child, a missing sprite component and a sprite without a name all give the same
    // empty string.
    return {};
}

std::string labelOf(engine::GameObject* root, std::string_view path) {
    if (auto* go = childAt(root, path))
        if (auto* label = go->getComponent<gui::UILabel>()) return label->text();
    return {};
}

void setShown(engine::GameObject* go, bool value) {
    if (go) go->setActive(value);
}

bool shown(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = childAt(root, path);
    // Reads the child's own flag: a child switched on under a hidden parent still counts as shown.
    return go && go->activeSelf();
}

void paidAlert(std::string content, std::function<void()> ok) {
    auto alert = std::make_shared<ui::AlertData>("", std::move(content), true);
    alert->contentColor = engine::Color{1, 1, 1, 1};
    alert->contentSize = 22;
    alert->setOKHandler<int>([ok = std::move(ok)](int) { ok(); }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

bool countdownTo(engine::GameObject* root, std::string_view path, std::int64_t targetSeconds,
                 const std::string& formatKey) {
    engine::GameObject* go = childAt(root, path);
    if (!go) return false;
    // Unix seconds times 1000 do not fit 32 bits: the arithmetic stays in 64.
    const std::int64_t left = targetSeconds * 1000 - core::TimeUtil::getUTCTimeNow();
    // The rest is in milliseconds, so a target half a second ahead (500) still starts the
    // countdown, while 0 or less does not.
    if (left < 1) return false;
    ui::UILabelCountDown::Set(*go, left, core::LanguageUtil::Get(formatKey), true)->begainMilli();
    return true;
}

void onTap(engine::Subscriptions& subs, engine::GameObject* go, std::function<void()> fn,
           const engine::Object* owner) {
    if (go) subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [fn = std::move(fn)](engine::GameObject&) { fn(); }, owner);
}

void placeCard(engine::Ref<ui::CardBase>& slot, ui::CardBase* card, engine::GameObject* holder, float scale,
               int baseDepth) {
    // Placing the card that is already in the slot must not destroy it, hence the comparison; a
    // different card goes together with its whole game object.
    if (slot && slot.get() != card) engine::destroyNow(slot->gameObject());
    slot = engine::Ref(card);
    // A null card therefore just empties the slot. Without a holder the card is kept in the slot
    // but is neither moved nor activated.
    if (!card || !holder) return;
    card->transform().setParent(&holder->transform(), false);
    card->transform().setLocalPosition({0, 0, 0});
    card->transform().setLocalScale({scale, scale, 1});
    if (baseDepth >= 0) ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), baseDepth);
    card->setActive(true);
}

void stopCountdown(engine::GameObject* root, std::string_view path) {
    if (engine::GameObject* go = childAt(root, path)) ui::UILabelCountDown::Stop(*go);
}

}  // namespace features::pvp::gsa_ui

// The panel manager's alert layer: one alert at a time under the alert root, further requests
// queued or dropped by their mode.
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace ui {

namespace {
constexpr const char* kDefaultAlert = "panels/AlertCommon";
}

// Returns the opened alert, or null. Null covers a queued request as well as a refused or dropped
// one, so a caller can't tell these apart from the result. While an answer's callbacks run
// (m_alertAnswering above 0) and the alert is still up, a request is queued whatever its mode, so
// a follow-up alert asked for by a callback is kept.
engine::GameObject* PanelManager::ShowAlert(std::shared_ptr<AlertData> data) {
    if (!data) {
        engine::Log::error("ShowAlert: no request");
        return nullptr;
    }
    if (mCurAlert) {
        if (data->alertMode == AlertData::AlertMode::quene || m_alertAnswering > 0) {
            mAlertQuene.push_back(std::move(data));
        } else {
            engine::Log::info("ShowAlert: an alert is open; dropped '" + data->title + "'");
        }
        return nullptr;
    }
    if (!mAlertRoot) {
        engine::Log::error("ShowAlert: the panel manager is not inited");
        return nullptr;
    }
    const std::string path = data->alertPerfab.value_or(kDefaultAlert);
    if (!engine::Templates::exists(path)) {
        engine::Log::error("cannot find alert prefab : " + path);
        return nullptr;
    }
    engine::GameObject* go = engine::Templates::instantiate(path, mAlertRoot->gameObject());
    PanelBase* panel = go ? go->getComponent<PanelBase>() : nullptr;
    if (!panel) {
        engine::Log::error("cannot find alert prefab : " + path + " (no PanelBase)");
        // An instance without a PanelBase could not take the bundle or a depth, so it is destroyed
        // here and mCurAlert stays null for the next request.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    // Set before the bundle and "Initialize" go out: an alert requested during that delivery then
    // finds this one open and is queued or dropped, not built on top of it.
    mCurAlert = go;
    engine::Transform& t = go->transform();
    t.setLocalScale({1, 1, 1});
    t.setLocalPosition({0, 0, kAlertZ});
    panel->SetDepth(alert_depth);
    if (auto* rootPanel = go->getComponent<gui::UIPanel>()) {
        rootPanel->setAlpha(0);
        gui::TweenAlpha::Begin(*go, TestParam::values().fade_in_scene, 1.0f);
    }
    applyHudRule();
    auto bundle = core::Bundle::create();
    // The request is moved away here; data is null from this point on.
    bundle->setValue("alert", std::move(data));
    panel->setBundle(std::move(bundle));
    engine::deliver(*go, engine::Message::named("Initialize"));
    updateMultiTouch();
    return go;
}

void PanelManager::CloseAlert(engine::GameObject* alert) {
    if (!mCurAlert) return;
    // A late or repeated close from an alert that is no longer current must not take down the one
    // now showing.
    if (alert != mCurAlert.get()) {
        engine::Log::warning("CloseAlert: not the alert showing; ignored");
        return;
    }
    engine::GameObject* closing = mCurAlert.get();
    // Cleared before the queue is served, since ShowAlert would otherwise see an open alert and
    // queue or drop the next request again.
    mCurAlert = nullptr;
    teardown(closing, eExitType::FadeOut);
    // A queued request whose template is refused does not hold the ones behind it.
    while (!mCurAlert && !mAlertQuene.empty()) {
        // Taken off the queue before ShowAlert runs, as that call may itself add to the queue.
        // With A and B waiting and A's template missing, A is used up, mCurAlert stays null and
        // the loop goes on to B.
        std::shared_ptr<AlertData> next = std::move(mAlertQuene.front());
        mAlertQuene.pop_front();
        ShowAlert(std::move(next));
    }
    updateMultiTouch();
}

}  // namespace ui

/*
 * Runs the exam entry around one static handle, whose existence is the "request pending" state.
 * EnterPanel creates the handle and then sends the request; the handle's subscriptions bring back
 * either the enter message, which goes through openFromEntry, or a server error, which opens
 * nothing. Both paths end by destroying the handle, which lets the next EnterPanel send again.
 */
#include "features/challenges/military_entry.h"

#include "core/msg_id.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/challenges/challenge_requests.h"
#include "features/guide/guide_records.h"
#include "net/net_manager.h"
#include "protocol/module_kungfuexam.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace features::challenges {

namespace {

std::unique_ptr<MilitaryPanel::MilitaryPanelHandle>& militaryPanelHandle() {
    static std::unique_ptr<MilitaryPanel::MilitaryPanelHandle> handle;
    return handle;
}

// Without a world the time reads 0, so an entry made and checked with no world present does not
// expire.
double unscaledNow() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().unscaledTime() : 0.0;
}

}  // namespace

MilitaryPanel::MilitaryPanelHandle::MilitaryPanelHandle() : m_since(unscaledNow()) {
    core::MsgManager& bus = core::MsgManager::Instance();
    auto on = [this](int32_t id, const core::BundlePtr& bundle) { onMessage(id, bundle); };
    m_subs += bus.subscribe(core::MsgID::PANELENTER_MILITARY, on, nullptr, "MilitaryPanelHandle");
    m_subs += bus.subscribe(core::MsgID::ON_SERVER_ERROR, on, nullptr, "MilitaryPanelHandle");
}

// The limit itself counts as expired: an entry made at 100.0 still blocks at 114.9 and gives way
// at 115.0.
bool MilitaryPanel::MilitaryPanelHandle::expired() const {
    return unscaledNow() - m_since >= kEntryTimeout;
}

void MilitaryPanel::MilitaryPanelHandle::onMessage(int32_t id, const core::BundlePtr& bundle) {
    if (id == core::MsgID::PANELENTER_MILITARY) openFromEntry(bundle);
    // The entry is over either way; the next call sends again.
    m_subs.reset();
    // This destroys the object whose method is running, so it must stay last; no member may be
    // touched after it.
    militaryPanelHandle().reset();
}

void MilitaryPanel::openFromEntry(const core::BundlePtr& bundle) {
    // A null bundle, a missing key and a false value all mean no question is asked.
    const bool alert = bundle && bundle->contains("alert") && bundle->getValue<bool>("alert");
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (!alert) {
        panels.ChangePanel(kPath, bundle);
        return;
    }
    // The guide waits while the question is open. Both answers must clear this state, or the guide
    // would stay waiting.
    guide::GuideManager::Instance().SetWaitState(true);
    auto data = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Military_EnterAlert"),
                                                true);
    data->alertPerfab = kAlertPath;
    // The enter bundle travels as the handler's argument, so the panel opens with the same data as
    // on the path without a question. The confirmation is sent only here; cancelling sends
    // nothing.
    data->setOKHandler<core::BundlePtr>(
        [](core::BundlePtr entered) {
            guide::GuideManager::Instance().SetWaitState(false);
            challenge_request::militaryConfirmEnter();
            ui::PanelManager::Instance().ChangePanel(kPath, std::move(entered));
        },
        bundle);
    data->setCancelHandler<int>(
        [](int) {
            guide::GuideManager::Instance().SetWaitState(false);
            ui::PanelManager::Instance().ChangePanel(kPvpPath);
        },
        0);
    panels.ShowAlert(data);
}

void MilitaryPanel::EnterPanel() {
    if (auto& pending = militaryPanelHandle()) {
        if (!pending->expired()) return;
        engine::Log::warning("MilitaryPanel::EnterPanel - the last entry was never answered; "
                             "asking again");
        // The old handle goes first; otherwise the assignment below would build the new one while
        // the old one still listened.
        pending.reset();
    }
    // Listening starts before the request goes: a reply handled at once must find the entry.
    militaryPanelHandle() = std::make_unique<MilitaryPanelHandle>();
    net::NetManager::Instance().SendPbNetMessage(module_kungfuexam::ID_ENTER_KUNGFU_REQ,
                                                 module_kungfuexam::PBMsgEnterKungfuReq{});
}

MilitaryPanel::MilitaryPanelHandle* MilitaryPanel::handle() {
    return militaryPanelHandle().get();
}

void MilitaryPanel::dropHandle() {
    militaryPanelHandle().reset();
}

}  // namespace features::challenges

namespace {
[[maybe_unused]] const bool kFiledMilitaryEntry = features::base::services().onReset(
    "features::MilitaryPanel::handle", [] { features::challenges::MilitaryPanel::dropHandle(); });
}  // namespace

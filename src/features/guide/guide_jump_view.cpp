#include "features/guide/guide_jump_view.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guide/guide_link_panel_config.h"
#include "features/guide/guide_records.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace guide {

GuideJumpView* GuideJumpView::CreateGuideJumpView(engine::Transform* parent) {
    engine::GameObject* go =
        engine::Templates::instantiate(kTemplate, parent ? parent->gameObject() : nullptr);
    GuideJumpView* view = go ? go->getComponent<GuideJumpView>() : nullptr;
    if (!view) {
        engine::Log::error("GuideJumpView doesn't load successfully!");
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    view->bindWidgets();
    return view;
}

void GuideJumpView::describe(engine::Fields& f) {
    f.ref("mWords", &GuideJumpView::mWords);
    f.ref("mGo", &GuideJumpView::mGo);
    f.ref("mSkip", &GuideJumpView::mSkip);
}

void GuideJumpView::start() { bindWidgets(); }

void GuideJumpView::bindWidgets() {
    if (m_bound) return;
    m_bound = true;
    if (mGo)
        m_subs += gui::UIEventListener::Get(*mGo)->subscribeClick(
            [this](engine::GameObject&) { OnClickGo(); }, this);
    if (mSkip)
        m_subs += gui::UIEventListener::Get(*mSkip)->subscribeClick(
            [this](engine::GameObject&) { OnClickSkip(); }, this);
}

void GuideJumpView::SetData(int linkId, int guideId, std::function<void()> callBack) {
    m_callBack = std::move(callBack);
    m_guideId = guideId;
    m_armLeft = kArmSeconds;
    m_words.clear();
    m_jumpTo.clear();
    m_panelParam.clear();
    auto config = config::ProtoManager::Instance().getProto<GuideLinkPanelConfig>();
    if (auto row = config ? config->getRecord(linkId) : nullptr) {
        m_words = row->talkworlds();
        m_jumpTo = row->jumptopanel();
        m_panelParam = row->panelparam();
    }
    if (mWords) mWords->setText(m_words);
}

void GuideJumpView::update() {
    if (m_armLeft > 0) m_armLeft -= world().time().deltaTime();
}

void GuideJumpView::OnChangePanel(const std::string&) {}

void GuideJumpView::OnClickGo() {
    if (!armed()) return;
    std::function<void()> callBack = m_callBack;
    const std::string target = m_jumpTo;
    const std::string param = m_panelParam;
    if (callBack) callBack();
    if (target.empty()) return;
    ui::PanelManager::Instance().CloseAllPopups();
    openJumpTarget(target, param);
}

void GuideJumpView::OnClickSkip() {
    if (!armed()) return;
    GuideManager& manager = GuideManager::Instance();
    // Guides of the new player's road stay pending when their hint is skipped; later ones are
    // given up for good.
    if (m_guideId >= GuideManager::kNewPlayerRoadBound) manager.GuideUnitComplete();
    else manager.CloseHint();
}

void openJumpTarget(const std::string& path, const std::string& panelParam) {
    auto bundle = core::Bundle::create();
    if (!panelParam.empty()) bundle->setValue("param", panelParam);
    const std::string suffix = "Popup";
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        ui::PanelManager::Instance().ShowPopup(path, bundle);
    else
        ui::PanelManager::Instance().ChangePanel(path, bundle);
}

}  // namespace guide

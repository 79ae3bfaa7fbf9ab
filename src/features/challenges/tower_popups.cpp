#include "features/challenges/tower_popups.h"

#include <algorithm>

#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_request.h"
#include "features/shop/shop_requests.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_tower.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace features {

namespace mt = module_tower;

namespace tower_rules {

int64_t holdingSeconds(int32_t occupyTime, int32_t forceLeaveTime, int64_t nowMs) {
    const int64_t end = std::min(nowMs, static_cast<int64_t>(forceLeaveTime) * 1000);
    const int64_t held = end - static_cast<int64_t>(occupyTime) * 1000;
    return held < 0 ? -1 : held / 1000;
}

float yieldX(int i, int n) {
    return (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * 120.0f;
}

}  // namespace tower_rules

namespace {
ui::PanelManager& panels() {
    return ui::PanelManager::Instance();
}
}  // namespace

// ---- ActiveTemplateTowerBoxPopup ---------------------------------------------------------------

void ActiveTemplateTowerBoxPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void ActiveTemplateTowerBoxPopup::bindWidgets() {
    m_costRoot = bindObject("Cost");
    m_cost = bind<gui::UILabel>("Cost/Label");
    m_count = bind<gui::UILabel>("Count");
    m_ok = bind<gui::UIButton>("_btnOK");
    m_shop = bind<gui::UIButton>("_btnShop");
    m_close = bind<gui::UIButton>("_btnClose");
    m_effectParent = bindObject("_effectParent");
}

void ActiveTemplateTowerBoxPopup::bindEvents() {
    if (m_ok) ui::placeUIEffect(kButtonEffect, m_ok->gameObject(), 0);
    onClick(m_ok.get(), [this] { OnClickOpen(); });
    onClick(m_shop.get(), [] { shop::ShopRequests::GemShopReq(); });
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
}

void ActiveTemplateTowerBoxPopup::take(const core::BundlePtr& bundle) {
    if (!bundle) return;
    const module_drop::PBConsume* consume = nullptr;
    if (auto info = bundle->getValue<std::shared_ptr<mt::PBMsgTowerStageBoxInfoRes>>("Res")) {
        mStageId = info->stage_id();
        openTimes = info->open_times();
        maxOpenTimes = info->max_open_times();
        if (info->has_consume()) consume = &info->consume();
        if (consume && consume->props_list_size() > 0) {
            m_costNum = consume->props_list(0).props_num();
            m_costType = consume->props_list(0).props_info_id();
        } else {
            m_costNum = 0;
        }
    } else if (auto opened =
                   bundle->getValue<std::shared_ptr<mt::PBMsgTowerOpenStageBoxRes>>("Res")) {
        // The box opened: its reply carries the next price and the openings.
        m_guard.release();
        openTimes = opened->open_times();
        maxOpenTimes = opened->max_open_times();
        if (opened->has_next_consume()) {
            const auto& next = opened->next_consume();
            m_costNum = next.props_list_size() > 0 ? next.props_list(0).props_num() : 0;
            if (next.props_list_size() > 0) m_costType = next.props_list(0).props_info_id();
        }
    }
}

void ActiveTemplateTowerBoxPopup::initialize(const core::BundlePtr& bundle) {
    take(bundle);
}

void ActiveTemplateTowerBoxPopup::refreshPanel(const core::BundlePtr& bundle) {
    // Each opening plays the effect anew; the last one goes first so they never pile up.
    if (m_openEffect) engine::destroyNow(m_openEffect.get());
    m_openEffect = engine::Ref<engine::GameObject>(
        ui::placeUIEffect(kOpenEffect, m_effectParent.get(), 0));
    take(bundle);
    refresh();
}

void ActiveTemplateTowerBoxPopup::refresh() {
    ui::setShown(m_costRoot, m_costNum > 0);
    if (m_cost && m_costNum > 0)
        m_cost->setText(
            core::LanguageUtil::Get("Tower_BoxPopup_Consume", {std::to_string(m_costNum)}));
    if (m_count)
        m_count->setText(core::LanguageUtil::Get(
            "Tower_BoxPopup_Count",
            {std::to_string(std::max(0, maxOpenTimes - openTimes)), std::to_string(maxOpenTimes)}));
    if (m_ok) m_ok->setIsEnabled(!m_guard.pending() && openTimes < maxOpenTimes);
}

void ActiveTemplateTowerBoxPopup::OnClickOpen() {
    const int32_t stage = mStageId;
    if (!m_guard.send([stage] { tower_request::TowerGetBoxAward(stage); })) return;
    refresh();
}

// ---- ActiveTemplateTowerVeinPopup --------------------------------------------------------------

void ActiveTemplateTowerVeinPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void ActiveTemplateTowerVeinPopup::bindWidgets() {
    m_self = bindObject("Self");
    m_enemy = bindObject("Enemy");
    m_fight = bind<gui::UIButton>("Enemy/_enemyBtnFight");
    m_holder = bind<gui::UILabel>("Holder/Name");
    m_timer = bind<gui::UILabel>("Holder/Timer");
    m_tip = bind<gui::UILabel>("Tip");
    m_count = bind<gui::UILabel>("Count");
    m_costRoot = bindObject("Cost");
    m_cost = bind<gui::UILabel>("Cost/Label");
    m_drops = bindObject("Drops");
    m_dropTemplate = bindObject("Drops/Item");
    m_close = bind<gui::UIButton>("_btnClose");
}

void ActiveTemplateTowerVeinPopup::bindEvents() {
    onClick(m_fight.get(), [this] { OnClickFight(); });
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    if (engine::GameObject* holder = bindObject("Holder/Icon"))
        onClick(holder, [this] {
            // A computer-held vein has no role card.
            if (mEnemyRoleId == -1)
                panels().ShowToast(ui::ToastData(core::LanguageUtil::Get("Ranks_Npc_Tip"), 1.0f));
        });
    // The record changed (a vein won or lost): the own or enemy view follows it.
    subscribe(core::MsgID::TOWER_REFRESH_SELF,
              [this](int32_t, const core::BundlePtr&) { refresh(); });
}

void ActiveTemplateTowerVeinPopup::take(const core::BundlePtr& bundle) {
    auto res =
        bundle ? bundle->getValue<std::shared_ptr<mt::PBMsgTowerVeinInfoRes>>("Res") : nullptr;
    if (!res || !res->has_vein_info()) {
        engine::Log::error("ActiveTemplateTowerVeinPopup: no vein");
        return;
    }
    SetData(std::shared_ptr<const mt::PBCVeinInfo>(res, &res->vein_info()));
}

void ActiveTemplateTowerVeinPopup::initialize(const core::BundlePtr& bundle) {
    take(bundle);
}

void ActiveTemplateTowerVeinPopup::refreshPanel(const core::BundlePtr& bundle) {
    take(bundle);
    refresh();
}

void ActiveTemplateTowerVeinPopup::SetData(std::shared_ptr<const mt::PBCVeinInfo> vein) {
    mVein = std::move(vein);
    m_guard.release();
    const module_define::PBRoleDisplay& holder = mVein->vein().role_display();
    mEnemyRoleId = holder.is_npc() || holder.role_id() == 0 ? -1 : holder.role_id();
    // The yield items, centred.
    if (m_drops && m_dropTemplate) {
        engine::Transform& parent = m_drops->transform();
        for (int i = parent.childCount() - 1; i >= 0; --i)
            if (parent.child(i)->gameObject() != m_dropTemplate.get())
                engine::destroyNow(parent.child(i)->gameObject());
        ui::setShown(m_dropTemplate, false);
        const int n = mVein->drop_list().props_list_size();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* item = engine::instantiate(*m_dropTemplate, m_drops.get());
            if (!item) break;
            item->setName("Drop" + std::to_string(i));
            item->setActive(true);
            item->transform().setLocalPosition({tower_rules::yieldX(i, n), 0, 0});
            if (auto* label = item->getComponent<gui::UILabel>())
                label->setText("×" + std::to_string(mVein->drop_list().props_list(i).props_num()));
        }
    }
}

std::string ActiveTemplateTowerVeinPopup::timerText() const {
    if (!mVein) return {};
    const int64_t held =
        tower_rules::holdingSeconds(mVein->vein().occupy_time(), mVein->vein().force_leave_time(),
                                    core::TimeUtil::getUTCTimeNow());
    if (held < 0) return {};
    const std::string time =
        core::LanguageUtil::FormatTime(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX)),
                                       core::LanguageUtil::Get("Common_Time_HMS"));
    return core::LanguageUtil::Get(
        ownView ? "Tower_VeinPopup_SelfTimer" : "Tower_VeinPopup_EnemyTimer", {time});
}

void ActiveTemplateTowerVeinPopup::refresh() {
    if (!mVein) return;
    const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
    ownView = self && self->vein_id() == mVein->vein().vein_id();
    ui::setShown(m_self, ownView);
    ui::setShown(m_enemy, !ownView);
    if (m_tip)
        m_tip->setText(core::LanguageUtil::Get(ownView ? "Tower_VeinPopup_TipSelf"
                                                       : "Tower_VeinPopup_TipEnemy"));
    // The holder's name is another player's text: drawn escaped.
    if (m_holder) m_holder->setText(gui::escapeMarkup(mVein->vein().role_display().role_name()));
    // The attempts left of those allowed.
    if (m_count)
        m_count->setText(core::LanguageUtil::Get(
            "Tower_VeinPopup_Count",
            {std::to_string(mVein->max_occupy_times() - mVein->occupy_times()),
             std::to_string(mVein->max_occupy_times())}));
    // The price: hidden when it is free, left as it was when the vein names none.
    if (mVein->has_consume() && mVein->consume().props_list_size() > 0) {
        const int32_t price = mVein->consume().props_list(0).props_num();
        ui::setShown(m_costRoot, price != 0);
        if (m_cost && price != 0)
            m_cost->setText(
                core::LanguageUtil::Get("Tower_VeinPopup_Consume", {std::to_string(price)}));
    }
    if (m_timer) m_timer->setText(timerText());
    if (m_fight) m_fight->setIsEnabled(!m_guard.pending());
}

void ActiveTemplateTowerVeinPopup::update() {
    ui::PanelBase::update();
    engine::World* world = engine::World::currentOrNull();
    if (!world || !mVein) return;
    // One redraw of the holding time a second; the remainder is not carried.
    m_second += world->time().unscaledDeltaTime();
    if (m_second < 1.0) return;
    m_second = 0;
    if (m_timer) m_timer->setText(timerText());
}

void ActiveTemplateTowerVeinPopup::OnClickFight() {
    if (!mVein) return;
    const int32_t vein = mVein->vein().vein_id();
    if (m_guard.send([vein] { tower_request::TowerVeinOccupy(vein); }) && m_fight)
        m_fight->setIsEnabled(false);
}

// ---- ActiveTemplateTowerResultPopup ------------------------------------------------------------

void ActiveTemplateTowerResultPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void ActiveTemplateTowerResultPopup::bindWidgets() {
    m_name1 = bind<gui::UILabel>("_roleInfo1/Name");
    m_result1 = bind<gui::UILabel>("_roleInfo1/Result");
    m_name2 = bind<gui::UILabel>("_roleInfo2/Name");
    m_result2 = bind<gui::UILabel>("_roleInfo2/Result");
    m_mask = bindObject("Mask");
}

void ActiveTemplateTowerResultPopup::bindEvents() {
    if (m_mask) onClick(m_mask.get(), [this] { OnClickMask(); });
}

void ActiveTemplateTowerResultPopup::initialize(const core::BundlePtr& bundle) {
    auto report =
        bundle
            ? bundle->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("endReport")
            : nullptr;
    if (!report || report->src_client().herolist_size() == 0 ||
        report->dec_client().herolist_size() == 0) {
        engine::Log::error("ActiveTemplateTowerResultPopup: a side without heroes");
        return;
    }
    filled = true;
    firstWon = report->fight_result() == 1;
    if (m_name1) m_name1->setText(gui::escapeMarkup(report->src_client().name()));
    if (m_name2) m_name2->setText(gui::escapeMarkup(report->dec_client().name()));
    if (m_result1)
        m_result1->setText(core::LanguageUtil::Get(firstWon ? "Common_Win" : "Common_Lose"));
    if (m_result2)
        m_result2->setText(core::LanguageUtil::Get(firstWon ? "Common_Lose" : "Common_Win"));
    tower_request::TowerGetVeinDetail(bundle->getValue<int>("VeinId"));
}

void ActiveTemplateTowerResultPopup::OnClickMask() {
    if (m_closing) return;
    m_closing = true;
    auto bundle = core::Bundle::create();
    bundle->setValue("jump", 0);  // BattleFinishJumpTo None
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
    panels().ClosePopup(gameObject(), kCloseDelay, this);
}

void registerTowerScreens() {
    engine::ComponentTypes::add<ActiveTemplateTowerBoxPopup>("ActiveTemplateTowerBoxPopup");
    engine::ComponentTypes::add<ActiveTemplateTowerVeinPopup>("ActiveTemplateTowerVeinPopup");
    engine::ComponentTypes::add<ActiveTemplateTowerResultPopup>("ActiveTemplateTowerResultPopup");
}

}  // namespace features

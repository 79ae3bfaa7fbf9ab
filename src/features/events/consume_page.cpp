/*
 * Drives a consume event page and the table behind it, from the server's goal list to rows that
 * can be claimed. setData() picks the event, copies its table row and asks the server for the
 * goals. The reply comes back through the message bus to HandleMessage(), which creates one row
 * per goal from a hidden template. A claim travels from the row's button through a callback to the
 * page, and the answer marks the row as ended and reorders the list. The page's award id ties all
 * of this together: it filters the messages, selects the table data and goes into each request.
 */
#include "features/events/consume_page.h"

#include <charconv>

#include "app/hero_data/hero_res_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/text.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/event_clicks.h"
#include "features/events/event_requests.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/items/pack_popup.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "protocol/module_active_yy.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_texture_specify.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::events {

using event_ui::clickOf;

namespace my = module_active_yy;

// ---- the table ----

AwardConsumeActiveConfig::AwardConsumeActiveConfig()
    : TableLoader(config::ConfigFile::award_consume_active_config, config::TableRead::WholeAtCreation) {}

// Copies the loader's records into mConfigs on first use. Each lookup calls this first, and the
// flag turns later calls into a plain return, so pointers handed out by getAwardData() are not
// disturbed by a rebuild.
void AwardConsumeActiveConfig::build() {
    if (mBuilt) return;
    mBuilt = true;
    int k = 0;
    for (const auto& row : getAllRecords()) {
        // A null record is skipped before k advances, so the keys stay consecutive: records A,
        // null, B get keys 0 and 1.
        if (!row) continue;
        AwardConsumeActiveConfigData d;
        d.AwardId = row->awardid();
        d.GoalType = row->goaltype();
        d.ConsumeDesc = row->consumedesc();
        d.TaskConditions = row->taskconditions();
        d.BtnLabelGo = row->btnlabelgo();
        d.BtnLabelGet = row->btnlabelget();
        d.ExplainTitle = row->explaintitle();
        d.ExplainContent = row->explaincontent();
        mConfigs.emplace(k++, std::move(d));
    }
}

// Matches on the event alone, which is enough for texts shared by the event. When several goal
// types have rows under one award id, use the overload that also takes the goal type.
const AwardConsumeActiveConfig::AwardConsumeActiveConfigData* AwardConsumeActiveConfig::getAwardData(int awardId) {
    build();
    for (const auto& [k, d] : mConfigs)
        if (d.AwardId == awardId) return &d;
    // An unknown id yields null, and both kinds of caller test for it. A non-null result points
    // into mConfigs, so it must not outlive this loader.
    return nullptr;
}

const AwardConsumeActiveConfig::AwardConsumeActiveConfigData* AwardConsumeActiveConfig::getAwardData(int awardId,
                                                                                                     int goalType) {
    build();
    // Both columns must match, since one event can have a row for each goal type with its own
    // condition text and button labels.
    for (const auto& [k, d] : mConfigs)
        if (d.AwardId == awardId && d.GoalType == goalType) return &d;
    return nullptr;
}

// Returns copies, so a caller may keep or change the list without touching the table.
std::vector<AwardConsumeActiveConfig::AwardConsumeActiveConfigData> AwardConsumeActiveConfig::getAllAwardData() {
    build();
    std::vector<AwardConsumeActiveConfigData> all;
    for (const auto& [k, d] : mConfigs) all.push_back(d);
    return all;
}

namespace {
// The result can be tested for null, and the page does so at each use. Keep the shared pointer in
// a local while using a row from getAwardData(), because the row lives inside the table.
std::shared_ptr<AwardConsumeActiveConfig> table() {
    return config::ProtoManager::Instance().getProto<AwardConsumeActiveConfig>();
}

}  // namespace

// ---- go-to ----

ConsumeGoto consumeGoto(int goalType) {
    // Maps the protocol's goal types to destinations. Several types share a route, for example
    // both chest types lead to the normal shop, and an unlisted type falls to None instead of
    // failing.
    switch (goalType) {
        case my::XIAOHAO_DUOBAO: return ConsumeGoto::Plunder;
        case my::XIAOHAO_JINGJI: return ConsumeGoto::Arena;
        case my::XIAOHAO_JINGYING: return ConsumeGoto::EliteStages;
        case my::XIAOHAO_JUQING: return ConsumeGoto::StoryStages;
        case my::XIAOHAO_YINLIANG_ZHAOMU: return ConsumeGoto::ShopNormalDraw;
        case my::XIAOHAO_YUANBAO_ZHAOMU:
        case my::XIAOHAO_YUANBAO: return ConsumeGoto::ShopHardDraw;
        case my::XIAOHAO_XINWU_BAOXIANG:
        case my::XIAOHAO_BAOSHI_BAOXIANG: return ConsumeGoto::ShopNormal;
        case my::XIAOHAO_ZHAOCAI: return ConsumeGoto::LuckyCat;
        case my::XIAOHAO_XINJI_LUEDUO: return ConsumeGoto::Palace;
        default: return ConsumeGoto::None;
    }
}

// ---- row ----

void AwardTemplateConsumeActiveItem::start() {
    // The handlers capture a Ref and test it, so a click arriving after the row is gone does
    // nothing. mOnGet is read at click time, which lets SetData() run before or after this method.
    engine::Ref<AwardTemplateConsumeActiveItem> self(this);
    clickOf(m_subs, _btnGet.get(), [self] { if (self && self->mOnGet) self->mOnGet(*self); }, this);
    clickOf(m_subs, _btnGoto.get(), [self] { if (self) self->mOnGoto(); }, this);
}

void AwardTemplateConsumeActiveItem::SetData(int, const AwardConsumeActiveConfig::AwardConsumeActiveConfigData& data,
                                             const my::PBXiaohaoGoalInfo& info, OnChargeClick onGet) {
    // The row keeps the page's callback and later passes itself to it, so the page can read the
    // goal id from whichever row was clicked.
    mOnGet = std::move(onGet);
    mGoalType = data.GoalType;
    mItemId = info.goal_id();
    if (_amount)
        _amount->setText(core::LanguageUtil::Get("Common_Num1_Num2",
                                                 {std::to_string(info.cur_value()), std::to_string(info.need_value())}));
    // Puts the goal's target into the table text: "Spend {0}" with a need_value of 500 becomes
    // "Spend 500". The target therefore comes from the server, not from the table.
    if (_title1) _title1->setText(core::text::replaceAll(data.TaskConditions, "{0}", std::to_string(info.need_value())));
    if (_labelGoto) _labelGoto->setText(data.BtnLabelGo);
    if (_labelGet) _labelGet->setText(data.BtnLabelGet);
    // Runs before the template check below, so a row without reward slots still gets the right
    // buttons.
    Refresh(info.status());
    if (!_item || !_itemRoot) return;
    for (int k = 0; k < info.reward().props_list_size(); ++k) {
        const auto& p = info.reward().props_list(k);
        // The template is switched on just for the copy, so that the clone starts active while the
        // template itself stays hidden.
        _item->setActive(true);
        engine::GameObject* go = engine::instantiate(*_item, _itemRoot.get());
        _item->setActive(false);
        go->transform().setLocalScale({0.75f, 0.75f, 0.75f});
        // Rewards run to the right in steps of 90: the first is at x 0, the second at 90, the
        // third at 180.
        go->transform().setLocalPosition({90.0f * static_cast<float>(k), 0, 0});
        if (auto* card = go->getComponent<items::PackItemBase>())
            card->setItem(p.props_id(), p.props_info_id(), p.props_type(), p.props_num(), 0);
        ui::UIWidgetDepthFixer::setBaseDepth(*go, 5);
        mItems.emplace_back(go);
    }
}

// Shows at most one of the three markers, as each is tied to a different status; an unknown status
// hides them all. The stored value is also what placeRows() sorts by, so change a row's status
// through here.
void AwardTemplateConsumeActiveItem::Refresh(int status) {
    mStatus = status;
    if (_btnGet) _btnGet->setActive(status == my::GOAL_COMPLETE);
    if (_btnGoto) _btnGoto->setActive(status == my::GOAL_ING);
    if (_already) _already->setActive(status == my::GOAL_END);
}

// Opens the destination for this goal type and then closes the award popup. The close sits after
// the switch, so it also happens for None and when the shop hook is not set.
void AwardTemplateConsumeActiveItem::mOnGoto() {
    switch (consumeGoto(mGoalType)) {
        case ConsumeGoto::Plunder: {
            auto b = core::Bundle::create();
            b->setValue("item", 0);
            items::navEnter(items::entry::Plunder, b);
            break;
        }
        case ConsumeGoto::Arena:
            items::navEnter(items::entry::Arena);
            break;
        case ConsumeGoto::EliteStages: {
            auto b = core::Bundle::create();
            // Elite and story stages open the same panel; this bundle value is the only difference
            // between the two routes.
            b->setValue("battleType", 1);
            items::navChangePanel("panels/HeDengPanel", b);
            break;
        }
        case ConsumeGoto::StoryStages:
            items::navChangePanel("panels/HeDengPanel");
            break;
        case ConsumeGoto::ShopNormalDraw:
            // shopGetInfo is a replaceable hook that may be empty, so each shop route tests it
            // before the call.
            if (items::itemsServices().shopGetInfo) items::itemsServices().shopGetInfo(1, 7);
            break;
        case ConsumeGoto::ShopHardDraw:
            if (items::itemsServices().shopGetInfo) items::itemsServices().shopGetInfo(1, 8);
            break;
        case ConsumeGoto::ShopNormal:
            if (items::itemsServices().shopGetInfo) items::itemsServices().shopGetInfo(1, 1);
            break;
        case ConsumeGoto::LuckyCat: {
            auto b = core::Bundle::create();
            b->setValue("value", 1);
            items::navEnter(items::entry::LuckyCatBuy, b);
            break;
        }
        case ConsumeGoto::Palace:
            items::navEnter(items::entry::Palace);
            break;
        case ConsumeGoto::None: break;
    }
    ui::PanelManager::Instance().ClosePopup(std::string("panels/AwardPopup"));
}

void AwardTemplateConsumeActiveItem::describe(engine::Fields& f) {
    f.ref("_itemRoot", &AwardTemplateConsumeActiveItem::_itemRoot)
        .ref("_item", &AwardTemplateConsumeActiveItem::_item)
        .ref("_btnGet", &AwardTemplateConsumeActiveItem::_btnGet)
        .ref("_btnGoto", &AwardTemplateConsumeActiveItem::_btnGoto)
        .ref("_already", &AwardTemplateConsumeActiveItem::_already)
        .ref("_title1", &AwardTemplateConsumeActiveItem::_title1)
        .ref("_amount", &AwardTemplateConsumeActiveItem::_amount)
        .ref("_labelGoto", &AwardTemplateConsumeActiveItem::_labelGoto)
        .ref("_labelGet", &AwardTemplateConsumeActiveItem::_labelGet);
}

// ---- page ----

void AwardTemplateConsumeActive::setData(const activities::AwardPopup::AwardClass& info) {
    // Must be set before the request at the end, because HandleMessage() drops replies whose
    // active_id differs from it.
    mAwardId = info.awardId;
    int resId = 0;
    const std::string& tex = info.awardMainTexture;
    auto [p, ec] = std::from_chars(tex.data(), tex.data() + tex.size(), resId);
    // The texture string counts as a hero resource id only if all of it is a number. "1024" is
    // accepted; "1024a" parses to 1024 but stops before the end and is rejected, as are an empty
    // string and a value too large for int.
    if (!tex.empty() && ec == std::errc() && p == tex.data() + tex.size() && _role) {
        if (auto heroes =
                config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>())
            if (auto res = heroes->getHeroResConfigData(resId)) _role->loadImage(res->battleImage);
    }
    if (auto t = table())
        if (const auto* d = t->getAwardData(mAwardId)) {
            // Copied rather than kept as a pointer, so OnExplain() can use the texts later without
            // holding the table. mHasConf tells a real row from the default one.
            confData = *d;
            mHasConf = true;
            if (_talk) _talk->setText(confData.ConsumeDesc);
        }
    event_request::CusumeActiveEnter(mAwardId);
}

void AwardTemplateConsumeActive::start() {
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardTemplateConsumeActive> self(this);
    // One handler serves both messages and tells them apart by id. These subscriptions are the
    // page's only way to receive the goal list that setData() requests.
    for (int32_t id : {core::MsgID::CONSUME_ACTIVE_ENTER, core::MsgID::CONSUME_ACTIVE_GET})
        m_subs += bus.subscribe(
            id, [self](int32_t msg, const core::BundlePtr& b) { if (self) self->HandleMessage(msg, b); }, this,
            "AwardTemplateConsumeActive");
    clickOf(m_subs, explainBtn.get(), [self] { if (self) self->OnExplain(); }, this);
    if (explainBtnLabel) explainBtnLabel->setText(core::LanguageUtil::Get("Active_Explain"));
    if (consumeActiveItem) consumeActiveItem->setActive(false);
}

void AwardTemplateConsumeActive::setPanelDepth(int mainDepth) {
    activities::AwardTemplateBase::setPanelDepth(mainDepth);
    // Keeps the page's own layers in order under the given depth: with mainDepth 20, _panel gets
    // 18 and the content panel 19.
    if (_panel) _panel->setDepth(mainDepth - 2);
    if (_contentPanel2) _contentPanel2->setDepth(mainDepth - 1);
}

// Null means that no row was made for the goal, or that its row is gone. Callers have to check.
AwardTemplateConsumeActiveItem* AwardTemplateConsumeActive::row(int goalId) const {
    auto it = dic.find(goalId);
    return it == dic.end() ? nullptr : it->second.get();
}

void AwardTemplateConsumeActive::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    // Both messages name their event; another consume page's messages are not this page's.
    if (!bundle || !bundle->contains("active_id") || bundle->getValue<int32_t>("active_id") != mAwardId) return;
    if (msgID == core::MsgID::CONSUME_ACTIVE_ENTER) {
        auto act = bundle->contains("consumeAct") ? bundle->getValue<std::shared_ptr<const my::PBXiaohaoActive>>("consumeAct")
                                                  : nullptr;
        std::string start, end;
        // Both times must be set, otherwise the two labels are cleared. Times arrive in seconds
        // and getDateTime() is given milliseconds, so 90 becomes 90000; the int64_t parameter
        // keeps that product from overflowing.
        if (act && act->begin_time() >= 1 && act->end_time() >= 1) {
            const std::string format = core::LanguageUtil::Get("Consume_Active_Format");
            auto when = [&](int64_t s) { return core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(s * 1000), format); };
            start = core::LanguageUtil::Get("Consume_Active_StartTime", {when(act->begin_time())});
            end = core::LanguageUtil::Get("Consume_Active_EndTime", {when(act->end_time())});
        }
        // Rows are built from the first reply that carries the event. A later enter message
        // updates just the time labels, and row states then change through the claim reply.
        if (act && !mBuilt) {
            mBuilt = true;
            int index = 0;
            // Walks the goals once per status, with index running on across the passes. Goals A to
            // D with statuses 0, 1, 2, 1 end up as B, D, A, C. A goal with any other status gets
            // no row.
            for (int status : {1, 0, 2})
                for (const auto& goal : act->goal_info())
                    if (goal.status() == status) CreateItem(goal, index++);
        }
        if (_activeTime) _activeTime->setText(start);
        if (_endTime) _endTime->setText(end);
    } else if (msgID == core::MsgID::CONSUME_ACTIVE_GET) {
        auto res = bundle->contains("getRewardRes")
                       ? bundle->getValue<std::shared_ptr<const my::PBMsgXiaohaoActiveGetRewardRes>>("getRewardRes")
                       : nullptr;
        if (!res) return;
        AwardTemplateConsumeActiveItem* r = row(res->goal_id());
        if (!r) return;
        // The status has to change before placeRows(), which reads it to move the claimed row
        // down.
        r->Refresh(my::GOAL_END);
        placeRows();
    }
}

void AwardTemplateConsumeActive::CreateItem(const my::PBXiaohaoGoalInfo& goal, int index) {
    auto t = table();
    const auto* data = t ? t->getAwardData(mAwardId, goal.goal_type()) : nullptr;
    // A goal whose type has no table row for this event is left out, since its texts and button
    // labels would be missing.
    if (!data || !consumeActiveItem || !_contentRoot) return;
    consumeActiveItem->setActive(true);
    engine::GameObject* go = engine::instantiate(*consumeActiveItem, _contentRoot.get());
    consumeActiveItem->setActive(false);
    go->setName("Goal" + std::to_string(goal.goal_id()));  // scripts and tests name each goal
    go->transform().setLocalScale({1, 1, 1});
    // Rows go downwards, 150 apart: index 0 is at y 0 and index 2 at -300.
    go->transform().setLocalPosition({0, -kRowStep * static_cast<float>(index), 0});
    auto* item = go->getComponent<AwardTemplateConsumeActiveItem>();
    if (!item) return;
    engine::Ref<AwardTemplateConsumeActive> self(this);
    item->SetData(mAwardId, *data, goal, [self](AwardTemplateConsumeActiveItem& r) { if (self) self->OnGet(r); });
    // The same row is stored twice: dic finds it by goal id when a claim is answered, while
    // mItemList keeps creation order for placeRows(). If a goal id repeats, dic keeps the later
    // row.
    dic[goal.goal_id()] = engine::Ref<AwardTemplateConsumeActiveItem>(item);
    mItemList.emplace_back(item);
}

// Moves rows without reordering mItemList, so rows of equal status keep their relative order. With
// A and B claimable and C in progress, claiming A puts B at 0, C at -150 and A at -300.
void AwardTemplateConsumeActive::placeRows() {
    int a = 0;
    for (int status : {1, 0, 2})
        for (auto& r : mItemList)
            if (r && r->Status() == status) r->transform().setLocalPosition({0, -kRowStep * static_cast<float>(a++), 0});
}

void AwardTemplateConsumeActive::OnGet(AwardTemplateConsumeActiveItem& row) {
    const int goal = row.ItemId();
    const int id = mAwardId;
    // The ids are captured by value, so the request does not depend on the row or the page still
    // existing when it runs.
    mClaim.send([id, goal] { event_request::ConsumeActiveGet(id, goal); });
}

void AwardTemplateConsumeActive::OnExplain() {
    // Without a table row there is no text to show, so the button does nothing.
    if (!mHasConf) return;
    const std::string text = core::text::expandNewLines(core::text::trim(confData.ExplainContent));
    auto b = core::Bundle::create();
    b->setValue("notice", text);
    b->setValue("title", confData.ExplainTitle);
    ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", b);
}

void AwardTemplateConsumeActive::describe(engine::Fields& f) {
    // Adds the inherited references first; leaving this out would drop them for this page.
    activities::HubPage::describe(f);
    f.ref("_talk", &AwardTemplateConsumeActive::_talk)
        .ref("_activeTime", &AwardTemplateConsumeActive::_activeTime)
        .ref("_endTime", &AwardTemplateConsumeActive::_endTime)
        .ref("explainBtnLabel", &AwardTemplateConsumeActive::explainBtnLabel)
        .ref("_role", &AwardTemplateConsumeActive::_role)
        .ref("_contentRoot", &AwardTemplateConsumeActive::_contentRoot)
        .ref("consumeActiveItem", &AwardTemplateConsumeActive::consumeActiveItem)
        .ref("explainBtn", &AwardTemplateConsumeActive::explainBtn)
        .ref("_panel", &AwardTemplateConsumeActive::_panel)
        .ref("_contentPanel2", &AwardTemplateConsumeActive::_contentPanel2);
}

// The row type is registered along with the page because CreateItem() looks for that component on
// each clone.
void registerConsumePage() {
    engine::ComponentTypes::add<AwardTemplateConsumeActive>("AwardTemplateConsumeActive");
    engine::ComponentTypes::add<AwardTemplateConsumeActiveItem>("AwardTemplateConsumeActiveItem");
}

}  // namespace features::events

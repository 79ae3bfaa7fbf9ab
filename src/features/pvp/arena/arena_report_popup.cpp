/*
 * Builds one row per logged arena fight, slides the rows in one after another and lets each row
 * replay its fight. A click in a row goes through its onReplay callback to OnClickReplay, which
 * plays a report the player data already holds or requests it; the answer comes back as
 * ARENA_REPLAYER. Both paths end in replay. Two states keep replays from overlapping:
 * m_replayGuard covers the wait for a requested report, m_replaying the playback until FIGHT_END.
 */
#include "features/pvp/arena/arena_report_popup.h"

#include <algorithm>
#include <cstdlib>

#include "app/player_data.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/arena/arena_net.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"

namespace features::pvp {

namespace {

namespace ma = module_arena;

using gsa_ui::text;

// Wraps the report in an arena fight reply, so a replay enters ArenaFight::StartFight with a
// result and a report in its bundle; isReplay marks it as a replay. The reply holds its own copy
// of the record, because on the cached path the caller's record is a local.
void startReplay(const module_fight::PBMsgS2CLoadFightReport& record, int result) {
    auto res = std::make_shared<ma::PBMsgArenaFightRes>();
    res->set_fight_result(result);
    *res->mutable_fight_report() = record;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const ma::PBMsgArenaFightRes>(res));
    bundle->setValue("isReplay", true);
    ArenaFight::StartFight(record.report(), bundle);
}

}  // namespace

std::string ArenaReportItem::ageText(std::int64_t seconds) {
    // The sign of the difference is dropped, so a time slightly ahead of the clock still reads as
    // an age. The divisions round down: 3599 seconds give 0 hours and the "moment ago" text, 7200
    // give 2 hours, and 90000 give 25 hours, shown as 1 day.
    const std::int64_t hours = std::llabs(seconds) / 3600;
    if (hours < 1) return text("Arena_Moment_Ago");
    if (hours < 24) return text("Arena_Hour_Ago", {std::to_string(hours)});
    return text("Arena_Day_Ago1", {std::to_string(hours / 24)});
}

void ArenaReportItem::SetArenaFightLog(const ma::PBArenaFightLog2* log) {
    if (!log) {
        engine::Log::error("ArenaReportItem.SetArenaFightLog -> log : PBArenaFightLog2 is null");
        return;
    }
    mLogId = log->log_id();
    mIsWin = log->is_win();
    if (auto* result = FindChildComp<gui::UILabel>("Result"))
        result->setText(text(log->is_challenger() ? "Arena_Attack" : "Arena_Defence") +
                        text(mIsWin ? "Arena_Success" : "Arena_Lose"));
    // The log's time is in seconds and the helper is given milliseconds; widening before the
    // multiplication keeps the product in 64 bits.
    if (auto* age = FindChildComp<gui::UILabel>("Time"))
        age->setText(ageText(core::TimeUtil::getTimeDeltaSec(static_cast<std::int64_t>(log->time()) * 1000)));
    std::string name = log->enemy_name();
    // A non-player opponent is named from the NPC config by its face id; the name in the log stays
    // if the config or the entry is missing.
    if (log->enemy_role_type() == kArenaNpcType) {
        if (auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>())
            if (auto team = npcs->getNPCConfigData(log->enemy_face_id())) name = team->npcName();
    }
    // The opponent's name is escaped before it goes into the template.
    name = gui::escapeMarkup(name);
    std::string desc;
    if (log->is_challenger()) {
        desc = mIsWin ? text("Arena_Report_Atk_Win", {name, std::to_string(log->rank_change())})
                      : text("Arena_Report_Atk_Lose", {name});
    } else {
        // A lost defence shows the size of the rank change without its sign, so -3 reads as 3.
        desc = mIsWin ? text("Arena_Report_Def_Win", {name})
                      : text("Arena_Report_Def_Lose", {name, std::to_string(std::abs(log->rank_change()))});
    }
    if (auto* label = FindChildComp<gui::UILabel>("Desc")) label->setText(desc);
    if (auto* replay = FindChildComp<gui::UIButton>("ButtonReplay")) {
        engine::Ref<ArenaReportItem> self(this);
        // onReplay is looked up at the click, not here, so initialize can assign it after this
        // call.
        m_subs += replay->onClicked.subscribe([self] {
            if (self && self->onReplay) self->onReplay(*self);
        }, this);
    }
}

// Puts the row at its start position at once, so it does not show at its final place while it
// waits out its delay.
void ArenaReportItem::slideIn(float y, double delay) {
    m_y = y;
    m_delay = delay;
    m_elapsed = 0;
    m_sliding = true;
    cachedTransform()->setLocalPosition({kEnterX, y, 0});
}

void ArenaReportItem::update() {
    if (!m_sliding) return;
    m_elapsed += engine::World::current().time().deltaTime();
    // Negative during the delay, so the clamp holds the row at kEnterX; at t = 0.5 it is halfway
    // to x = 0. The upper clamp makes the last step land exactly on 0 before the sliding stops.
    const double t = std::clamp((m_elapsed - m_delay) / kSlideSeconds, 0.0, 1.0);
    cachedTransform()->setLocalPosition({static_cast<float>(kEnterX * (1.0 - t)), m_y, 0});
    if (t >= 1.0) m_sliding = false;
}

void ArenaReportPopup::start() {
    engine::Transform* center = cachedTransform()->find("Center");
    mScrollFrame = engine::Ref(ui::ScrollFrame::Create(center ? center : cachedTransform()));
    if (mScrollFrame) {
        engine::Ref<ArenaReportPopup> self(this);
        mScrollFrame->OnButtonCloseClick([self](engine::GameObject&) { if (self) self->close(); });
        mScrollFrame->SetTitleKey("Arena_Fright");
        mScrollFrame->ResizeHeight(kFrameHeight);
        // In front of the frame's own touch box, which its new height stretches over it.
        mScrollFrame->AdjustButtonCloseZAxis(-1);
    }
    ui::PanelBase::start();
}

void ArenaReportPopup::bindWidgets() {
    m_template = engine::Ref(bindObject("Center/Lines/Template"));
    m_parent = engine::Ref(bindObject("Center/Lines"));
    _topClick = engine::Ref(bindObject("TopClick"));
    _bottomClick = engine::Ref(bindObject("BottomClick"));
}

void ArenaReportPopup::bindEvents() {
    subscribe(core::MsgID::ARENA_REPLAYER, [this](int32_t, const core::BundlePtr& b) { onReplayer(b); });
    // Reacts to the end of a fight whichever it was, and allows the next replay.
    subscribe(core::MsgID::FIGHT_END, [this](int32_t, const core::BundlePtr&) { m_replaying = false; });
    onClick(_topClick.get(), [this] { close(); });
    onClick(_bottomClick.get(), [this] { close(); });
}

// Needs the template and its parent from bindWidgets, and does nothing without them or without the
// log in the bundle.
void ArenaReportPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("arenaFightLog") || !m_template || !m_parent) return;
    auto log = bundle->getValue<std::shared_ptr<const ma::PBMsgArenaFightLogRes>>("arenaFightLog");
    if (!log) return;
    engine::Ref<ArenaReportPopup> self(this);
    int i = 0;
    for (const ma::PBArenaFightLog2& entry : log->battle_log().log_list()) {
        engine::GameObject* clone = engine::instantiate(*m_template, m_parent.get());
        clone->setName("Line" + std::to_string(i));
        clone->setActive(true);
        clone->transform().setLocalScale({1, 1, 1});
        auto* line = clone->getComponent<ArenaReportItem>();
        // Skipped before the index advances, so a clone without the component leaves no gap in the
        // positions and delays.
        if (!line) continue;
        // The row copies what it shows and does not keep the pointer, so the log may go away after
        // this method.
        line->SetArenaFightLog(&entry);
        line->onReplay = [self](ArenaReportItem& item) { if (self) self->OnClickReplay(item); };
        // Row 0 starts at once at y = 0; row 3 sits at three times ITEM_SPACE and waits three
        // times kDelayPerLine.
        line->slideIn(ITEM_SPACE * static_cast<float>(i), ArenaReportItem::kDelayPerLine * i);
        mReportItemList.emplace_back(line);
        ++i;
    }
    m_template->setActive(false);
}

void ArenaReportPopup::OnClickReplay(ArenaReportItem& item) {
    // One replay at a time: not while a report is on its way or a replay plays.
    if (m_replayGuard.pending() || m_replaying) return;
    auto cached = app::PlayerData::Instance().GetFightEndReport(item.ReportId());
    if (cached) {
        module_fight::PBMsgS2CLoadFightReport record;
        record.set_report_id(item.ReportId());
        *record.mutable_report() = *cached;
        replay(record, item.Result());
        return;
    }
    const std::int64_t id = item.ReportId();
    // The id is remembered only when the guard lets the request out, so a refused send does not
    // change which answer onReplayer accepts.
    if (m_replayGuard.send([id] { ArenaRequest::ArenaReplayer(id, 0); })) m_waitingId = id;
}

void ArenaReportPopup::onReplayer(const core::BundlePtr& bundle) {
    auto record = bundle ? bundle->getValue<std::shared_ptr<const module_fight::PBMsgS2CLoadFightReport>>(
                               "fightReport")
                         : nullptr;
    // Only the report this popup asked for: the guild matches fetch theirs through the same
    // message, and a late answer after a refusal is not replayed either.
    if (!record || !m_replayGuard.pending() || record->report_id() != m_waitingId) return;
    m_replayGuard.release();
    m_waitingId = 0;
    // Passed on when no row carries the report's id.
    int result = 2;
    for (const auto& line : mReportItemList) {
        if (line && line->ReportId() == record->report_id()) {
            result = line->Result();
            break;
        }
    }
    replay(*record, result);
}

void ArenaReportPopup::replay(const module_fight::PBMsgS2CLoadFightReport& record, int result) {
    // Set before the fight starts, so a FIGHT_END raised during the start still clears it.
    m_replaying = true;
    startReplay(record, result);
}

void ArenaReportPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool ArenaReportPopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::pvp

/*
 * Chooses the single activity icon for the home screen, builds it from a template and links its
 * click to the matching feature. CreateIcon runs the checks of m_List in order, and the first one
 * to return a kind ends the search. A check reads the activity's record from ActiveData, weighs it
 * against the clock at that moment, and calls build, which hands the new icon to setIconObj in
 * place of the old one. Server times are in seconds and the clock in milliseconds, so the checks
 * convert before comparing.
 */
#include "features/activities/active_icon_checker.h"

#include "app/player_data.h"
#include "app/app_state.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/items/item_navigation.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::activities {

// ---- the icon widget ----

void GuildMatchIcon::setCDTime(int32_t seconds) {
    // The "Time" child is switched on before its countdown is set. A target already past gives a
    // negative number, which is shown as 0: -5 becomes 0. Without a "Time" child nothing happens.
    setTimeActive(true);
    if (engine::Transform* time = transform().find("Time"))
        ui::UILabelCountDown::Set(*time->gameObject(), seconds < 0 ? 0 : seconds);
}

void GuildMatchIcon::setTimeActive(bool active) {
    if (engine::Transform* time = transform().find("Time")) time->gameObject()->setActive(active);
}

void GuildMatchIcon::setIconTxt(const std::string& text) {
    // A template without a "Text" child, or with one that has no label, just keeps its look.
    if (engine::Transform* label = transform().find("Text"))
        if (auto* l = label->gameObject()->getComponent<gui::UILabel>()) l->setText(text);
}

// ---- the rules ----

bool ActiveIconChecker::examDue(int64_t startMs, int64_t endMs, int64_t nowMs) {
    // Due from five minutes before the start until just before the end, all in milliseconds. With
    // a start at 1000000, now = 700000 is due and 699999 isn't; at the exact end it is over.
    return startMs - nowMs <= 300000 && endMs - nowMs > 0;
}

// The first time is in seconds, the second in milliseconds. Calendar days are compared, not a
// 24-hour distance, so 23:59 and 00:01 two minutes later are different dates.
bool ActiveIconChecker::sameLocalDate(int64_t unixSeconds, int64_t nowMs) {
    const core::DateTime a = core::TimeUtil::getDateTime(unixSeconds * 1000);
    const core::DateTime b = core::TimeUtil::getDateTime(nowMs);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The number of parameters decides: exactly one means never due, none or more than two means
// always due, and two are a window in seconds that opens 900 early. For {10000, 20000} it is due
// from 9100 to 20000, both included; since the milliseconds are cut off, 20000999 ms still counts
// as 20000.
bool ActiveIconChecker::singleArenaDue(const std::vector<int32_t>& params, int64_t nowMs) {
    if (params.size() == 1) return false;
    if (params.size() != 2) return true;
    const int64_t n = nowMs / 1000;
    return static_cast<int64_t>(params[0]) - 900 <= n && n <= params[1];
}

// ---- the checks ----

namespace {

// Null both for an unknown activity and for a cell without open data. The pointer leads into
// ActiveData's own cell, so use it at once and don't keep it.
const module_core::PBActiveOpen* record(int id) {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(id);
    return cell && cell->hasOpenData ? &cell->ActiveOpenData : nullptr;
}

// Whole seconds to the named timer's target, or none without that timer.
std::optional<int32_t> secondsTo(const char* timer) {
    const core::TimeMeter* meter = core::QMTime::GetTimeMeter(timer);
    if (!meter) return std::nullopt;
    // Division cuts towards zero, so 2500 ms gives 2, and a target passed by 2500 ms gives -2,
    // which setCDTime turns into 0.
    return static_cast<int32_t>((meter->targetTime - core::TimeUtil::getUTCTimeNow()) / 1000);
}

// A missing timer hides the countdown; showing 0 would look like a time that had just run out.
void countdownOrHide(GuildMatchIcon* icon, const char* timer) {
    if (!icon) return;
    if (const auto s = secondsTo(timer))
        icon->setCDTime(*s);
    else
        icon->setTimeActive(false);
}

}  // namespace

ActiveIconChecker::ActiveIconChecker() {
    // The order is the priority, so moving an entry changes which icon wins when several
    // activities are due. The lambdas hold this object's address, so a copied or moved checker
    // would still run its checks on the first one.
    m_List = {[this] { return checkExam(); },       [this] { return checkGuildMatch(); },
              [this] { return checkWorldBoss(); },  [this] { return checkMultiPve(); },
              [this] { return checkGuildGlobalMatch(); }, [this] { return checkSingleArena(); }};
}

// Owns the shown icon: the former one is destroyed at once unless the same object is passed again.
// Null just removes it.
void ActiveIconChecker::setIconObj(engine::GameObject* icon) {
    if (m_icon && m_icon.get() != icon) engine::destroyNow(m_icon.get());
    m_icon = icon ? engine::Ref<engine::GameObject>(icon) : engine::Ref<engine::GameObject>();
}

// With the root gone too, build returns null until CreateIcon supplies a new one.
void ActiveIconChecker::clear() {
    setIconObj(nullptr);
    iconRoot = {};
    m_nowActive = EActiveType::None;
}

// Returns null without a root, without a template of that name or when instantiating fails, and in
// those cases leaves the current icon alone. The old icon is replaced only at the end, once the
// new one is placed and clickable.
engine::GameObject* ActiveIconChecker::build(const char* name, std::function<void()> click) {
    const std::string path = std::string(kTemplateFolder) + name;
    if (!iconRoot || !engine::Templates::exists(path)) return nullptr;
    engine::GameObject* icon = engine::Templates::instantiate(path, iconRoot.get());
    if (!icon) return nullptr;
    // Puts the icon on the root's origin at full size, whatever offset or scale the template was
    // saved with.
    icon->transform().setLocalPosition({0, 0, 0});
    icon->transform().setLocalScale({1, 1, 1});
    gui::UIEventListener::Get(*icon)->setOnClick([click = std::move(click)](engine::GameObject&) { click(); });
    setIconObj(icon);
    return icon;
}

ActiveIconChecker::EActiveType ActiveIconChecker::CreateIcon(engine::GameObject* root) {
    // The root has to be stored before the loop, because the checks build under it.
    iconRoot = root ? engine::Ref<engine::GameObject>(root) : engine::Ref<engine::GameObject>();
    m_nowActive = EActiveType::None;
    // Stops at the first kind found. If the exam and the world boss are both due, only the exam
    // icon is built and checkWorldBoss isn't even called.
    for (const CheckFunc& check : m_List) {
        const EActiveType kind = check();
        if (kind != EActiveType::None) {
            m_nowActive = kind;
            return kind;
        }
    }
    // Nothing is due, so an icon left from an earlier call has to go.
    setIconObj(nullptr);
    return EActiveType::None;
}

ActiveIconChecker::EActiveType ActiveIconChecker::checkExam() {
    const module_core::PBActiveOpen* r = record(ACTIVE_ARTS_EXAM);
    if (!r) return EActiveType::None;
    const int64_t now = core::TimeUtil::getUTCTimeNow();
    // Milliseconds until the start, zero or negative once the exam is running.
    const int64_t b = static_cast<int64_t>(r->start_time()) * 1000 - now;
    if (!examDue(static_cast<int64_t>(r->start_time()) * 1000, static_cast<int64_t>(r->end_time()) * 1000, now)) {
        setIconObj(nullptr);
        return EActiveType::None;
    }
    engine::GameObject* icon = build("QuestionExam", [] { items::navEnter(items::entry::Quiz); });
    if (auto* widget = icon ? icon->getComponent<GuildMatchIcon>() : nullptr) {
        // Running exams show a text without a countdown. Before the start, b is at most 300000
        // because examDue let it through, so the cast can't overflow: b = 240000 counts down from
        // 240.
        if (b < 1) {
            widget->setTimeActive(false);
            widget->setIconTxt(core::LanguageUtil::Get("QuestionOpenIng"));
        } else {
            widget->setCDTime(static_cast<int32_t>(b / 1000));
            widget->setIconTxt(core::LanguageUtil::Get("QuestionOpenPre"));
        }
    }
    return EActiveType::Exam;
}

ActiveIconChecker::EActiveType ActiveIconChecker::checkGuildMatch() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(ACTIVE_GUILD_MATCH);
    // The size test has to come before param(0) and param(1) are read below.
    if (!cell || cell->ActiveOpenData.open() < 1 || cell->ActiveOpenData.param_size() < 2) return EActiveType::None;
    const int p0 = cell->ActiveOpenData.param(0);
    const int64_t now = core::TimeUtil::getUTCTimeNow();
    // State 1 counts only when less than 900 seconds remain until param(1). With param(1) = 10000,
    // now = 9100000 ms gives 0 and isn't soon, while 9100001 gives -1 and is. It stays true after
    // that time for as long as the state is 1.
    const bool bidSoon = p0 == 1 && static_cast<int64_t>(cell->ActiveOpenData.param(1)) * 1000 - now - 900000 < 0;
    if (p0 != 2 && p0 != 3 && !bidSoon) return EActiveType::None;
    engine::GameObject* icon =
        build("GuildMatch", [] { items::navEnter(items::entry::GuildMatch); });
    if (auto* widget = icon ? icon->getComponent<GuildMatchIcon>() : nullptr) {
        // States 1 and 2 count down to the named timer, not to param(1); state 3 is the fight
        // itself and has no countdown.
        if (p0 == 2 || p0 == 1) {
            countdownOrHide(widget, "GuildMatchTime");
            widget->setIconTxt(core::LanguageUtil::Get(p0 == 2 ? "GuildMatch_Icon_Ready" : "GuildMatch_Icon_Bid"));
        } else {
            widget->setTimeActive(false);
            widget->setIconTxt(core::LanguageUtil::Get("GuildMatch_Icon_Fighting"));
        }
    }
    return EActiveType::GuildMatch;
}

ActiveIconChecker::EActiveType ActiveIconChecker::checkWorldBoss() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(ACTIVE_WORLD_BOSS);
    if (!cell || cell->ActiveOpenData.open() < 1 || cell->ActiveOpenData.param_size() < 1) return EActiveType::None;
    // The icon stays for the whole calendar day of param(0), before and after the hour itself.
    if (!sameLocalDate(cell->ActiveOpenData.param(0), core::TimeUtil::getUTCTimeNow())) return EActiveType::None;
    build("WorldBoss", [] {
        auto bundle = core::Bundle::create();
        bundle->setValue("value", 0);
        items::navEnter(items::entry::WorldBoss, bundle);
    });
    return EActiveType::WorldBoss;
}

ActiveIconChecker::EActiveType ActiveIconChecker::checkMultiPve() {
    const module_core::PBActiveOpen* r = record(ACITVE_MULTI_PVE);
    // No time window here: the icon shows for as long as the record says open.
    if (!r || r->open() < 1) return EActiveType::None;
    build("MultiPve", [] { items::navEnter(items::entry::TeamMission); });
    return EActiveType::MultiPve;
}

ActiveIconChecker::EActiveType ActiveIconChecker::checkGuildGlobalMatch() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(ACITVE_GLOBAL_GUILD_MATCH);
    if (!cell || cell->ActiveOpenData.open() < 1 || cell->ActiveOpenData.param_size() < 2) return EActiveType::None;
    const int p0 = cell->ActiveOpenData.param(0);
    const int64_t now = core::TimeUtil::getUTCTimeNow();
    // Same 900-second rule as in checkGuildMatch, but here the bidding state is 2.
    const bool bidSoon = p0 == 2 && static_cast<int64_t>(cell->ActiveOpenData.param(1)) * 1000 - now - 900000 < 0;
    if (!(p0 >= 3 && p0 <= 10) && !bidSoon) return EActiveType::None;
    engine::GameObject* icon =
        build("GuildGlobalMatch", [] { items::navEnter(items::entry::GuildGlobalMatch); });
    if (auto* widget = icon ? icon->getComponent<GuildMatchIcon>() : nullptr) {
        // States 3 to 6 are the preparation and 7 to 10 the fight: 6 still counts down with the
        // ready text, 7 hides the timer. State 2 gets here only when bidSoon held.
        if (p0 == 2 || (p0 >= 3 && p0 <= 6)) {
            countdownOrHide(widget, "GuildGlobalMatchTime");
            widget->setIconTxt(core::LanguageUtil::Get(p0 == 2 ? "GuildGlobalMatch_Icon_Bid" : "GuildGlobalMatch_Icon_Ready"));
        } else {
            widget->setTimeActive(false);
            widget->setIconTxt(core::LanguageUtil::Get("GuildGlobalMatch_Icon_Fighting"));
        }
    }
    return EActiveType::GuildGlobalMatch;
}

ActiveIconChecker::EActiveType ActiveIconChecker::checkSingleArena() {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    // If the unlock table isn't available, level 100 is required.
    const int level = unlocks ? unlocks->GetModuleUnlockLevel("ACTIVE_GLOBAL_SINGLE_ARENA") : 100;
    if (app::PlayerData::Instance().level < level) return EActiveType::None;
    const module_core::PBActiveOpen* r = record(ACTIVE_GLOBAL_SINGLE_ARENA);
    if (!r || r->open() == 0) return EActiveType::None;
    const std::vector<int32_t> params(r->param().begin(), r->param().end());
    if (!singleArenaDue(params, core::TimeUtil::getUTCTimeNow())) return EActiveType::None;
    // Here a failed build counts as not due, so CreateIcon goes on to remove any old icon.
    if (!build("IconGSA", [] { items::navEnter(items::entry::SingleArena); }))
        return EActiveType::None;
    return EActiveType::GlobalSingleArena;
}

// Registers the widget under its class name and clears the checker at logout, so the next account
// starts without an icon or root until CreateIcon runs again.
void installActiveIconChecker() {
    engine::ComponentTypes::add<GuildMatchIcon>("GuildMatchIcon");
    // The icon belongs to the home screen; nothing of it outlives an account.
    app::addLogoutHook("ActiveIconChecker", app::LogoutStage::Caches, [] { ActiveIconChecker::Instance().clear(); });
}

}  // namespace features::activities

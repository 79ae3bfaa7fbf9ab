/*
 * Runs the world boss screen: the boss's health, the fight with its cooldown, the two paid
 * inspirations and the damage ranking. Replies reach the panel as local messages; handlers copy
 * them into fields, and refresh redraws the widgets from those fields. Taps go the other way,
 * through decideFight or a confirmation popup to a request held behind a guard. Cooldown and
 * escape time are worked out again from the clock in update, so no countdown is stored and
 * decremented. The rules that need no widgets stand apart in world_boss_rules, and the player's
 * "do not ask again" answers are kept in the preferences by role.
 */
#include "features/challenges/world_boss_panel.h"

#include <algorithm>
#include <cstdio>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "battle/logic/report_provider.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_scale_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/battle/fight_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/world_boss.h"
#include "features/challenges/world_boss_battle_config.h"
#include "features/heroes/hero_card_tables.h"
#include "features/items/pack_data.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/toggle.h"
#include "gui/tweens.h"
#include "protocol/module_boss.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::challenges {

namespace mb = module_boss;
namespace wb = world_boss_request;

namespace world_boss_rules {

// waitingCd is the end time in seconds and nowMs the clock in milliseconds. With waitingCd 100 and
// nowMs 97500 the target is 101000, 3500 ms are left and 3 seconds show. At 100000 it still shows
// 1; from 100001 on the cooldown is over, so 0 seconds is never shown as waiting. A waitingCd of 0
// lies far in the past and means no cooldown.
Cooldown cooldownAt(int32_t waitingCd, int64_t nowMs) {
    // Widened before the multiplication, as a present-day time in milliseconds does not fit in 32
    // bits.
    const int64_t target = (static_cast<int64_t>(waitingCd) + 1) * 1000;
    const int64_t left = target - nowMs;
    if (left < 1000) return {};
    return {true, left / 1000};
}

// The order of the tests settles which answer wins: a dead boss in a closed activity reports the
// dead boss, and a cooldown counts only while the boss lives and the activity is open. ClearNow is
// the case where the player has chosen not to be asked, so it goes straight to the paid clearing.
FightAction decideFight(const FightInput& in) {
    if (in.guarded) return FightAction::Ignore;
    if (in.bossHp <= 0) return FightAction::BossDead;
    if (in.activityOpen < 1) return FightAction::ActivityOver;
    if (in.inCd) return in.askClear ? FightAction::OfferClear : FightAction::ClearNow;
    return FightAction::Fight;
}

// Compares calendar dates, not a span of 24 hours: 23:59 and 00:01 two minutes later are different
// days.
bool sameLocalDay(int64_t aMs, int64_t bMs) {
    const core::DateTime a = core::TimeUtil::getDateTime(aMs);
    const core::DateTime b = core::TimeUtil::getDateTime(bMs);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The text carries only hours and minutes, so the choice of key is what tells an opening today
// from one on another day.
std::string nextOpenText(int64_t openSeconds, int64_t nowMs) {
    const int64_t openMs = openSeconds * 1000;
    const core::DateTime open = core::TimeUtil::getDateTime(openMs);
    const std::string time = core::LanguageUtil::FormatTime(open, "{hh}:{mm}");
    return core::LanguageUtil::Get(
        sameLocalDay(openMs, nowMs) ? "World_Boss_Next_OpenTime" : "World_Boss_Next_OpenTime2",
        {time});
}

// Ranks 1 to 3 have colours of their own and all others share -2. The flag becomes the end of a
// language key in setData; -1 is kept for the player's own row.
int32_t colorFlag(int32_t rank) {
    return rank >= 1 && rank <= 3 ? rank : -2;
}

// Builds the sprite names for the rising value. The buff is in hundredths of a percent and is
// split over the inspirations bought: buff 2000 after 2 of them gives "bao_10". The divisions drop
// remainders.
std::vector<std::string> inspireSprites(int32_t buff, int32_t num) {
    // Guards the division below; the caller takes an empty list as nothing to show.
    if (num == 0) return {};
    return {"gongji", "jiantou_huang", "bao_" + std::to_string(buff / 100 / num), "txt_%"};
}

// 3725 gives 01:02:05. Hours are not wrapped into days, so 90000 gives 25:00:00, and a time
// already past shows as 00:00:00.
std::string countdownText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace world_boss_rules

namespace rules = world_boss_rules;

namespace {

// Unscaled time keeps the tap guard at its real length when the game's time scale is changed.
// Without a world it returns 0.
double unscaledNow() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().unscaledTime() : 0.0;
}

// The role id leads the key, so several roles on one device keep separate answers: role 42 gets
// "42:GoldInspireFlag".
std::string flagKey(WorldBossPanel::FlagType type) {
    return std::to_string(app::PlayerData::Instance().roleId) +
           (type == WorldBossPanel::GoldInspire ? ":GoldInspireFlag" : ":ClearCDFlag");
}

std::string versionKey() {
    return std::to_string(app::PlayerData::Instance().roleId) + ":version";
}

// Points into ActiveData's own record, so callers use it at once and do not keep it. Null means
// the activity is unknown or has no opening data.
const module_core::PBActiveOpen* activityRecord() {
    const auto* cell = activities::ActiveData::Instance().getActive(WorldBossPanel::kActivity);
    return cell && cell->hasOpenData ? &cell->ActiveOpenData : nullptr;
}

void toast(const char* key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get(key)));
}

}  // namespace

// ---- WorldBossPowerRankItem -------------------------------------------------------------------

void WorldBossPowerRankItem::describe(engine::Fields& f) {
    f.ref("_rank", &WorldBossPowerRankItem::_rank);
    f.ref("_name", &WorldBossPowerRankItem::_name);
    f.ref("_damage", &WorldBossPowerRankItem::_damage);
    f.ref("_lightBg", &WorldBossPowerRankItem::_lightBg);
}

void WorldBossPowerRankItem::setData(int32_t rank, const std::string& name, int64_t damage,
                                     int32_t flag) {
    colorFlag = flag;
    const std::string key = "World_Boss_Rank_Color_" + std::to_string(flag);
    // The colour comes from the language text, which wraps the value passed as its argument, so
    // every column goes through the same key.
    auto coloured = [&key](const std::string& text) {
        return core::LanguageUtil::Get(key, {text});
    };
    // A rank below 1 means unranked and shows a dash.
    if (_rank) _rank->setText(coloured(rank > 0 ? std::to_string(rank) : "-"));
    // The name is chosen by a player; escaping it first keeps markup inside it from acting on the
    // label.
    if (_name) _name->setText(coloured(gui::escapeMarkup(name)));
    if (_damage) _damage->setText(coloured(std::to_string(damage)));
    // Odd ranks sit on the light background.
    if (_lightBg) ui::setShown(_lightBg, rank % 2 == 1);
}

// ---- WorldBossSpriteMove ----------------------------------------------------------------------

void WorldBossSpriteMove::start() {
    m_elapsed = 0;
}

void WorldBossSpriteMove::update() {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return;
    // Unscaled, so the sprites keep their pace while a fight's speed-up changes the time scale.
    m_elapsed += world->time().unscaledDeltaTime();
    if (m_elapsed < kStepSeconds) return;
    // Reset to 0 instead of reduced by the step, so a long frame causes one step and not several
    // in a row.
    m_elapsed = 0;
    engine::Transform& root = gameObject()->transform();
    // Copes with fewer children than kSprites, and the modulo below wraps within that count: with
    // 3 children, 2 is followed by 0.
    const int count = std::min<int>(kSprites, static_cast<int>(root.childCount()));
    if (count == 0) return;
    // The sprite that rose sinks back, the next one rises.
    engine::Transform* was = root.child(m_current % count);
    m_current = (m_current + 1) % count;
    engine::Transform* next = root.child(m_current);
    if (was)
        gui::TweenPosition::Begin(*was->gameObject(), kStepSeconds,
                                  was->localPosition() - engine::Vec3{0, kRise, 0});
    if (next)
        gui::TweenPosition::Begin(*next->gameObject(), kStepSeconds,
                                  next->localPosition() + engine::Vec3{0, kRise, 0});
}

// ---- WorldBossInspirePopup --------------------------------------------------------------------

void WorldBossInspirePopup::describe(engine::Fields& f) {
    ui::AlertCommon::describe(f);
    f.ref("_dontAsk", &WorldBossInspirePopup::_dontAsk);
}

// A popup without the toggle counts as "keep asking".
bool WorldBossInspirePopup::dontAskAgain() const {
    return _dontAsk && _dontAsk->value();
}

// ---- WorldBossPanel: stored answers -----------------------------------------------------------

bool WorldBossPanel::getWorldBossFlag(FlagType type) {
    return engine::Preferences::getInt(flagKey(type), 1) != 0;
}

void WorldBossPanel::setWorldBossFlag(FlagType type, bool ask) {
    engine::Preferences::setInt(flagKey(type), ask ? 1 : 0);
    // Saved at once, so the answer does not depend on a later save.
    engine::Preferences::save();
}

// Reads 0 when nothing is stored, so the first reply with another version sets the default
// answers.
int WorldBossPanel::getWorldBossVersion() {
    return engine::Preferences::getInt(versionKey(), 0);
}

void WorldBossPanel::setWorldBossVersion(int version) {
    engine::Preferences::setInt(versionKey(), version);
    engine::Preferences::save();
}

void WorldBossPanel::setFlagDefult() {
    setWorldBossFlag(GoldInspire, true);
    setWorldBossFlag(ClearCD, true);
}

// Takes milliseconds, as getUTCTimeNow gives them.
bool WorldBossPanel::CheckDayIsToday(int64_t ms) {
    return rules::sameLocalDay(ms, core::TimeUtil::getUTCTimeNow());
}

// The buff counts hundredths of a percent: 2550 shows as 25.
std::string WorldBossPanel::BuffText(int32_t buff) {
    return core::LanguageUtil::Get("World_Boss_Buff", {std::to_string(buff / 100)});
}

// The colour depends only on whether the player holds at least 1, not on whether that covers max:
// 3 of 10 still takes the non-zero colour.
std::string WorldBossPanel::BuildSupportLabelColor(int64_t now, int64_t max) {
    return core::LanguageUtil::Get(now < 1 ? "World_Boss_Zero_Color" : "World_Boss_NotZero_Color") +
           core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(now), std::to_string(max)});
}

void WorldBossPanel::onEnable() {
    PanelBase::onEnable();
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayMusic(kMusic);
    // Enabling the panel again after the scene has loaded only restarts the music.
    if (m_sceneReady) return;
    // The panel builds once the main scene behind it has loaded.
    increaseInitCount();
    // The scene may finish loading after the panel is gone, so the callback holds a Ref and tests
    // it instead of capturing this.
    engine::Ref<WorldBossPanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_MAIN, [self] {
        if (!self || self->m_sceneReady) return;
        // Set before the count drops, so that whatever the decrease sets off already finds the
        // scene ready.
        self->m_sceneReady = true;
        self->decreaseInitCount();
    });
}

void WorldBossPanel::onDestroy() {
    // The boss picture goes with the panel.
    if (m_bossPicture) m_bossPicture->setMainTexture(nullptr);
    PanelBase::onDestroy();
}

// ---- WorldBossPanel: screen -------------------------------------------------------------------

void WorldBossPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void WorldBossPanel::bindWidgets() {
    m_bossName = bind<gui::UILabel>("Boss/Name");
    m_bossHp = bind<gui::UILabel>("Boss/Hp");
    m_hpBar = bind<gui::UISprite>("Boss/HpBar");
    // The full width has to be taken here, before refresh first resizes the bar, because each
    // later width is a fraction of it.
    if (m_hpBar) m_hpBarWidth = static_cast<float>(m_hpBar->width());
    m_fighting = bindObject("Fighting");
    m_btnFight = bind<gui::UIButton>("Fighting/BtnFight");
    m_auto = bind<gui::UIToggle>("Fighting/Auto");
    m_cdRoot = bindObject("Fighting/Cd");
    m_cdLabel = bind<gui::UILabel>("Fighting/Cd/Time");
    m_btnClearCd = bind<gui::UIButton>("Fighting/Cd/BtnClear");
    m_btnGold = bind<gui::UIButton>("Fighting/BtnGold");
    m_goldBuff = bind<gui::UILabel>("Fighting/BtnGold/Buff");
    m_goldCount = bind<gui::UILabel>("Fighting/BtnGold/Count");
    m_goldPrice = bind<gui::UILabel>("Fighting/BtnGold/Price");
    m_tokenPrice = bind<gui::UILabel>("Fighting/BtnToken/Price");
    m_totalBonus = bind<gui::UILabel>("Fighting/TotalBonus");
    m_bossPicture = bind<gui::UITexture>("Boss/Picture");
    m_btnToken = bind<gui::UIButton>("Fighting/BtnToken");
    m_tokenBuff = bind<gui::UILabel>("Fighting/BtnToken/Buff");
    m_tokenCount = bind<gui::UILabel>("Fighting/BtnToken/Count");
    m_tokenHeld = bind<gui::UILabel>("Fighting/BtnToken/Held");
    m_escapeLabel = bind<gui::UILabel>("Fighting/Escape");
    m_myDamage = bind<gui::UILabel>("Fighting/MyDamage");
    m_myRankLabel = bind<gui::UILabel>("Fighting/MyRank");
    m_nextOpenRoot = bindObject("NextOpen");
    m_nextOpen = bind<gui::UILabel>("NextOpen/Time");
    m_rankRoot = bindObject("Rank");
    m_btnRank = bind<gui::UIButton>("Rank/BtnRank");
    m_rowParent = bindObject("Rank/Rows");
    m_rowTemplate = bindObject("Rank/Rows/Row");
    // The player's own row is part of the layout, unlike the ranking rows, which CreateRank copies
    // from the template.
    if (engine::GameObject* mine = bindObject("Rank/Mine"))
        m_myRow = mine->getComponent<WorldBossPowerRankItem>();
    m_valueUp = bindObject("ValueUp");
    m_btnBack = bind<gui::UIButton>("BtnBack");
    m_btnRule = bind<gui::UIButton>("BtnRule");
}

void WorldBossPanel::bindEvents() {
    onClick(m_btnFight.get(), [this] { OnClickFight(); });
    onClick(m_btnClearCd.get(), [this] { OnClickClearCD(); });
    onClick(m_btnGold.get(), [this] { OnClickGoldInspire(); });
    onClick(m_btnToken.get(), [this] { OnClickTokenInspire(); });
    onClick(m_btnBack.get(), [this] { OnClickBack(); });
    onClick(m_btnRank.get(), [this] { RankStatus(!rankOpen); });
    onClick(m_btnRule.get(), [] {
        auto bundle = core::Bundle::create();
        bundle->setValue("notice", core::LanguageUtil::Get("World_Boss_Award_Des_Content"));
        bundle->setValue("title", core::LanguageUtil::Get("World_Boss_Award_Des"));
        ui::PanelManager::Instance().ShowPopup(kNoticePath, bundle);
    });
    // The toggle's subscription is put in m_subs by hand, and its handler goes through a Ref, so a
    // change after the panel is gone does nothing.
    if (m_auto) {
        engine::Ref<WorldBossPanel> self(this);
        m_subs += m_auto->onChange.subscribe([self] {
            if (self && self->m_auto) self->OnClickAuto(self->m_auto->value());
        });
    }
    using core::MsgID;
    // SetData has to run before refresh, which draws from the fields it fills, and before the test
    // below, which needs the new status and cooldown.
    subscribe(MsgID::WORLD_BOSS_UPDATE_INFO, [this](int32_t, const core::BundlePtr& b) {
        auto res =
            b ? b->getValue<std::shared_ptr<mb::PBMsgEnterWorldBossRes>>("WorldBossRes") : nullptr;
        if (!res) return;
        SetData(*res);
        refresh();
        // Automatic fighting goes on after each update that leaves no cooldown.
        if (isAutoFight && status == Underway && !isInCd) fight();
    });
    subscribe(MsgID::WORLD_BOSS_RANK_UPDATE, [this](int32_t, const core::BundlePtr& b) {
        if (!b) return;
        // Two reply types share this message; the key present in the bundle tells the answer to a
        // request from a pushed ranking.
        if (auto res = b->getValue<std::shared_ptr<mb::PBMsgWorldBossDamageRankRes>>("damageRank"))
            UpdateRank(res->damage_rank());
        else if (auto note =
                     b->getValue<std::shared_ptr<mb::PBMsgWorldBossDamageRankRefreshNoitfy>>(
                         "damageRankData"))
            UpdateRank(note->damage_rank());
    });
    subscribe(MsgID::WORLD_BOSS_INSPIRE,
              [this](int32_t, const core::BundlePtr& b) { onInspireReply(b); });
    subscribe(MsgID::WORLD_BOSS_CLEARCD, [this](int32_t, const core::BundlePtr&) {
        // All three are cleared before refresh. If waitingCd kept its old value, refreshCooldown
        // would work the cooldown out again. With isInCd already false it also sees no cooldown
        // ending, so it does not start a fight of its own ahead of the one below.
        isInCd = false;
        cdSecondsLeft = 0;
        waitingCd = 0;
        refresh();
        // A cleared cooldown fights at once.
        if (status == Underway) fight();
    });
    subscribe(MsgID::WORLD_BOSS_HP_REFRESH, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<mb::PBMsgWorldBossHpRefreshNotify>>("bossCurHp")
                     : nullptr;
        // A notify without boss information is dropped, which keeps the last known health instead
        // of showing 0.
        if (!res || !res->has_boss_info()) return;
        bossCurHp = res->boss_info().cur_hp();
        bossMaxHp = res->boss_info().max_hp();
        refresh();
    });
    subscribe(MsgID::WORLD_BOSS_ENTER_FIGHT,
              [this](int32_t, const core::BundlePtr& b) { onFightReply(b); });
    // Refreshes of other activities are ignored. For this one the whole state is asked for again,
    // and the reply comes back through EnterWorldBossRes.
    subscribe(MsgID::ACTIVE_DATA_REFRESH, [](int32_t, const core::BundlePtr& b) {
        if (activities::ActiveData::RefreshIdsContains(b, kActivity))
            challenge_request::EnterWorldBossReq(1);
    });
}

void WorldBossPanel::initialize(const core::BundlePtr& bundle) {
    // Automatic fighting is off on every opening.
    isAutoFight = false;
    if (m_auto) m_auto->setValue(false);
    // Closes the list and sets rankOpen to match, so the first tap on the rank button opens it.
    RankStatus(false);
    auto res = bundle
                   ? bundle->getValue<std::shared_ptr<mb::PBMsgEnterWorldBossRes>>("WorldBossRes")
                   : nullptr;
    if (!res) {
        engine::Log::error("WorldBossPanel: no WorldBossRes");
        return;
    }
    // Must precede the picture lookup, which needs the bossId it sets.
    SetData(*res);
    // The boss's picture, from its hero picture record, on the first opening only.
    auto table = config::ProtoManager::Instance().getProto<WorldBossBattleConfig>();
    // -1 stands both for a missing table and for a boss the table lacks; the test for above 0
    // skips the picture in either case.
    const int32_t resId = table ? table->getWorldBossResId(bossId) : -1;
    if (m_bossPicture && resId > 0)
        if (auto picture = heroes::herotables::picture(resId);
            picture && !picture->imageName.empty())
            // A downloaded picture: it arrives later, and a panel gone by then gives it back.
            ui::loadPictureInto(m_bossPicture.get(), picture->imageName);
}

// Copies a reply into the fields. The boss, player and damage parts are taken only when present,
// so a partial reply leaves the earlier values standing. It draws little itself, and refresh does
// the rest.
void WorldBossPanel::SetData(const mb::PBMsgEnterWorldBossRes& res) {
    // A new boss asks again before spending.
    if (res.version() != getWorldBossVersion()) {
        setFlagDefult();
        // Stored along with the reset; otherwise each further reply of the same version would wipe
        // the player's answers again.
        setWorldBossVersion(res.version());
    }
    status = res.status();
    if (res.has_boss_info()) {
        bossId = res.boss_info().boss_id();
        bossCurHp = res.boss_info().cur_hp();
        bossMaxHp = res.boss_info().max_hp();
    }
    if (res.has_player_info()) {
        const mb::PBCurrPlayerInfo& p = res.player_info();
        waitingCd = p.waiting_cd();
        clearCdCost = p.clear_cd_cost();
        propsInspireNum = p.props_inspire_num();
        goldInspireNum = p.gold_inspire_num();
        propsInspireBuff = p.props_inspire_buff();
        goldInspireBuff = p.gold_inspire_buff();
        propsInspireMax = p.props_inspire_max_num();
        goldInspireMax = p.gold_inspire_max_num();
        // The price is the amount of the first entry of the cost list; with an empty list the
        // former price stays.
        if (p.has_gold_consume() && p.gold_consume().props_list_size() > 0)
            goldInspireCost = p.gold_consume().props_list(0).props_num();
    }
    // Runs after status and waitingCd are taken over, because it reads both and may start an
    // automatic fight.
    refreshCooldown();
    if (res.has_damage_info()) CreateRank(res.damage_info());
}

// Works the cooldown out anew from waitingCd and the clock, so it can be called as often as
// wanted. Both update and refresh use it, and it may send a fight as well as draw.
void WorldBossPanel::refreshCooldown() {
    const rules::Cooldown cd = rules::cooldownAt(waitingCd, core::TimeUtil::getUTCTimeNow());
    // Compared with the former state before that is overwritten: only the change from waiting to
    // free counts, so an automatic fight starts once and not on every frame.
    const bool ended = isInCd && !cd.inCd;
    isInCd = cd.inCd;
    cdSecondsLeft = cd.secondsLeft;
    if (m_cdRoot) ui::setShown(m_cdRoot, isInCd);
    if (m_cdLabel)
        m_cdLabel->setText(core::LanguageUtil::Get("World_Boss_CD_Label",
                                                   {rules::countdownText(cdSecondsLeft)}));
    // Automatic fighting resumes when the cooldown ends.
    if (ended && isAutoFight && status == Underway) fight();
}

void WorldBossPanel::CreateRank(const mb::PBWorldBossDamageRank& rank) {
    // The rows are built once and reused by later replies; m_rows being filled is the sign that it
    // is done.
    if (m_rows.empty() && m_rowTemplate && m_rowParent) {
        ui::setShown(m_rowTemplate, false);
        for (int i = 0; i < kRankRows; ++i) {
            engine::GameObject* row = engine::instantiate(*m_rowTemplate, m_rowParent.get());
            if (!row) break;
            row->setName("Row" + std::to_string(i));
            // Rows run downwards from the parent's origin: row 0 at y 0, row 2 at twice the pitch
            // below it.
            row->transform().setLocalPosition({0, -kRankPitch * static_cast<float>(i), 0});
            row->setActive(false);
            // A copy without the component leaves an empty Ref in the list, so that index still
            // equals row; this is why the loops test each entry.
            m_rows.emplace_back(row->getComponent<WorldBossPowerRankItem>());
        }
    }
    // UpdateRank only switches rows on, so the hiding has to come before it.
    for (auto& row : m_rows)
        if (row) row->gameObject()->setActive(false);
    UpdateRank(rank);
}

// Fills the rows from the top and the player's own line. It makes no rows: before CreateRank has
// run, m_rows is empty, n is 0 and only the player's own figures change.
void WorldBossPanel::UpdateRank(const mb::PBWorldBossDamageRank& rank) {
    myRank = rank.rank();
    myDamage = rank.damage();
    const auto& list = rank.damage_list().boss_damage();
    // Bounded by both sides: 50 entries on 10 rows draw 10, and 3 entries draw 3.
    const int n = std::min<int>(list.size(), static_cast<int>(m_rows.size()));
    for (int i = 0; i < n; ++i) {
        if (!m_rows[i]) continue;
        const mb::PBBossDamage& entry = list[i];
        m_rows[i]->gameObject()->setActive(true);
        // The place in the list is taken as the rank, so the entries have to arrive sorted by
        // damage. Entry 0 is shown as rank 1.
        m_rows[i]->setData(i + 1, entry.role_display().role_name(), entry.damage(),
                           rules::colorFlag(i + 1));
    }
    // The player's row takes rank and damage from the reply but the name from PlayerData, and the
    // flag -1 gives it a colour no other row has.
    if (m_myRow) m_myRow->setData(myRank, app::PlayerData::Instance().roleName, myDamage, -1);
    refreshMine();
}

void WorldBossPanel::refreshMine() {
    if (m_myDamage) m_myDamage->setText(myDamageText(myDamage));
    if (m_myRankLabel) m_myRankLabel->setText(myRankText(myRank));
}

std::string WorldBossPanel::myDamageText(int64_t damage) {
    return core::LanguageUtil::Get("World_Boss_My_Damege", {std::to_string(damage)});
}

std::string WorldBossPanel::myRankText(int32_t rank) {
    // Below 1 the player has not hit the boss yet.
    if (rank < 1) return core::LanguageUtil::Get("Rank_UnRanks");
    return core::LanguageUtil::Get("World_Boss_My_Rank", {std::to_string(rank)});
}

// Slides the list by moving x only; y and z are read from the present position and kept. Since the
// start is wherever the list now stands, a tap in mid-slide turns it round without a jump.
void WorldBossPanel::RankStatus(bool open) {
    rankOpen = open;
    if (!m_rankRoot) return;
    engine::Vec3 target = m_rankRoot->transform().localPosition();
    target.x = open ? kRankOpenX : kRankClosedX;
    gui::TweenPosition::Begin(*m_rankRoot, kRankSlideSeconds, target);
    // Asked for on opening only; the list shows its former rows until the answer arrives as a rank
    // update.
    if (open) wb::WorldBossDamageRankReq();
}

// The two sections exclude each other: any status other than Underway shows the next opening time
// instead of the fight controls.
void WorldBossPanel::UIChangeActive() {
    const bool underway = status == Underway;
    ui::setShown(m_fighting, underway);
    ui::setShown(m_nextOpenRoot, !underway);
}

// Draws the whole screen from the fields, so every handler can change its fields and call it
// without knowing which labels depend on them. Each widget is tested, as a layout may lack it.
void WorldBossPanel::refresh() {
    UIChangeActive();
    if (m_bossName) {
        auto table = config::ProtoManager::Instance().getProto<WorldBossBattleConfig>();
        m_bossName->setText(table ? table->getWorldBossName(bossId) : std::string());
    }
    if (m_bossHp) m_bossHp->setText(std::to_string(bossCurHp) + "/" + std::to_string(bossMaxHp));
    // A maximum of 0 would divide by zero, so the bar then keeps its width. With a full width of
    // 300 and 25 of 100 health it becomes 75; at 0 or negative health it is held at 1 so the width
    // never reaches 0.
    if (m_hpBar && bossMaxHp > 0)
        m_hpBar->setWidth(
            std::max(1, static_cast<int>(m_hpBarWidth * std::max(0, bossCurHp) / bossMaxHp)));
    if (m_goldBuff) m_goldBuff->setText(BuffText(goldInspireBuff));
    if (m_tokenBuff) m_tokenBuff->setText(BuffText(propsInspireBuff));
    const int64_t tokens = items::PackData::Instance().GetPropNumById(kInspireToken, true);
    // Each price against what the player holds: gold, and the inspiration tokens.
    if (m_goldPrice)
        m_goldPrice->setText(
            BuildSupportLabelColor(app::PlayerData::Instance().gold, goldInspireCost));
    if (m_tokenPrice) m_tokenPrice->setText(BuildSupportLabelColor(tokens, perPropsInspire));
    if (m_totalBonus)
        m_totalBonus->setText(core::LanguageUtil::Get(
            "World_Boss_Total_Support",
            {core::LanguageUtil::Get("Common_Percent", {std::to_string(goldInspireBuff / 100)}),
             core::LanguageUtil::Get("Common_Percent",
                                     {std::to_string(propsInspireBuff / 100)})}));
    if (m_goldCount)
        m_goldCount->setText(std::to_string(goldInspireNum) + "/" + std::to_string(goldInspireMax));
    if (m_tokenCount)
        m_tokenCount->setText(std::to_string(propsInspireNum) + "/" +
                              std::to_string(propsInspireMax));
    if (m_tokenHeld)
        m_tokenHeld->setText(
            "×" + std::to_string(items::PackData::Instance().GetPropNumById(kInspireToken, true)));
    const module_core::PBActiveOpen* active = activityRecord();
    // The same parameter has two meanings: while the boss is up it is the time it escapes,
    // otherwise the time of the next opening. Both are in seconds, and 0 stands for unknown.
    const int64_t when = active && active->param_size() > 0 ? active->param(0) : 0;
    if (status == Underway) {
        // Only kept here; update turns it into the running countdown.
        m_escapeSeconds = when;
    } else if (m_nextOpen) {
        m_nextOpen->setText(when > 0 ? rules::nextOpenText(when, core::TimeUtil::getUTCTimeNow())
                                     : std::string());
    }
    refreshMine();
    refreshCooldown();
    // Comes last, after all counts and guards that decide the buttons have settled.
    resetBtnStatus();
}

// An inspiration button is off while its request is unanswered and once its count has reached the
// maximum. Any code that changes a guard or a count has to call this afterwards, or the button
// keeps its old state.
void WorldBossPanel::resetBtnStatus() {
    if (m_btnGold)
        m_btnGold->setIsEnabled(!m_goldGuard.pending() && goldInspireNum < goldInspireMax);
    if (m_btnToken)
        m_btnToken->setIsEnabled(!m_tokenGuard.pending() && propsInspireNum < propsInspireMax);
    if (m_btnClearCd) m_btnClearCd->setIsEnabled(!m_clearGuard.pending());
}

void WorldBossPanel::update() {
    ui::PanelBase::update();
    // Skipped without a cooldown, so the label is not rewritten on every frame; the call that
    // finds the cooldown over clears isInCd and so ends these calls.
    if (isInCd) refreshCooldown();
    if (status == Underway && m_escapeSeconds > 0 && m_escapeLabel) {
        // Kept in seconds and turned into milliseconds for the time helper. A negative result is
        // shown as 00:00:00.
        const int64_t left = core::TimeUtil::getTimeDeltaSec(m_escapeSeconds * 1000);
        m_escapeLabel->setText(
            core::LanguageUtil::Get("World_Boss_Escape_Tip", {rules::countdownText(left)}));
        // The boss escapes: ask for the state once.
        if (left <= 0 && !m_escapeAsked) {
            // Marks the question as asked before sending it, otherwise each following frame would
            // send another. The mark is lifted below once a later escape time puts the countdown
            // above 0 again.
            m_escapeAsked = true;
            challenge_request::EnterWorldBossReq(1);
        }
        if (left > 0) m_escapeAsked = false;
    }
}

// Gathers the present state into a FightInput, lets decideFight choose, and carries the choice
// out. The rules themselves belong in decideFight, not here.
void WorldBossPanel::OnClickFight() {
    const double now = unscaledNow();
    const module_core::PBActiveOpen* active = activityRecord();
    rules::FightInput in;
    in.guarded = now - m_lastFightTap < kFightGuardSeconds;
    in.bossHp = bossCurHp;
    // A missing activity record counts as closed, which leads to the "over" toast and not to a
    // request.
    in.activityOpen = active ? active->open() : 0;
    in.inCd = isInCd;
    in.askClear = getWorldBossFlag(ClearCD);
    const rules::FightAction action = rules::decideFight(in);
    // Only a tap that was acted on starts the guard time. If ignored taps renewed it, steady
    // tapping would never get through.
    if (action != rules::FightAction::Ignore) m_lastFightTap = now;
    switch (action) {
        case rules::FightAction::Ignore:
            return;
        case rules::FightAction::BossDead:
            toast("World_Boss_ZZZZ_Boss_Die");
            return;
        case rules::FightAction::ActivityOver:
            toast("World_Boss_ZZZZ_Over");
            return;
        case rules::FightAction::OfferClear:
            // Leads to the prompt, because this case arises only while the ClearCD flag still says
            // to ask.
            OnClickClearCD();
            return;
        case rules::FightAction::ClearNow:
            clearCd();
            return;
        case rules::FightAction::Fight:
            fight();
            return;
    }
}

// The one place a fight is requested, shared by the button, automatic fighting and a cleared
// cooldown. Going through the guard is what lets onBackKey know that an answer is awaited.
void WorldBossPanel::fight() {
    m_fightGuard.send([] { wb::WorldBossFightReq(); });
}

void WorldBossPanel::clearCd() {
    m_clearGuard.send([] { wb::WorldBossClearCDReq(); });
    // Called right after sending so that the clear button goes dark while the request is pending.
    resetBtnStatus();
}

void WorldBossPanel::OnClickClearCD() {
    // The cooldown may have run out between drawing the button and the tap; there is then nothing
    // to pay for.
    if (!isInCd || m_clearGuard.pending()) return;
    if (!getWorldBossFlag(ClearCD)) {
        clearCd();
        return;
    }
    // The prompt's answer can come after the panel is gone, so the callback checks a Ref before it
    // acts.
    engine::Ref<WorldBossPanel> self(this);
    showPrompt(WorldBossInspirePopup::ButtonType::ClearCD,
               core::LanguageUtil::Get("World_Boss_ClearCD_Tips", {std::to_string(clearCdCost)}),
               [self] {
                   if (self) self->clearCd();
               });
}

void WorldBossPanel::OnClickGoldInspire() {
    if (m_goldGuard.pending()) return;
    engine::Ref<WorldBossPanel> self(this);
    // Shared by both paths below, at once or after the OK. It checks the panel itself, since the
    // prompt may outlive it.
    auto send = [self] {
        if (!self) return;
        // Type 1 is the gold inspiration; the reply carries the type back, and onInspireReply uses
        // it to release this same guard.
        self->m_goldGuard.send([] { wb::WorldBossInspireReq(1); });
        self->resetBtnStatus();
    };
    if (!getWorldBossFlag(GoldInspire)) {
        send();
        return;
    }
    showPrompt(WorldBossInspirePopup::ButtonType::Inspire,
               core::LanguageUtil::Get("World_Boss_Inspire_Tips", {std::to_string(goldInspireCost)}),
               send);
}

void WorldBossPanel::OnClickTokenInspire() {
    // The token inspiration never asks.
    m_tokenGuard.send([] { wb::WorldBossInspireReq(2); });
    resetBtnStatus();
}

// Shows a confirmation whose OK first stores the "do not ask again" answer and then runs onOk.
// Cancelling does neither, so a ticked box counts only together with the OK.
void WorldBossPanel::showPrompt(WorldBossInspirePopup::ButtonType type, const std::string& text,
                                std::function<void()> onOk) {
    auto data = std::make_shared<ui::AlertData>("", text, true);
    data->alertPerfab = WorldBossInspirePopup::kPath;
    // The OK names what it does: revive (clear the rest) or inspire.
    data->labelOK = core::LanguageUtil::Get(type == WorldBossInspirePopup::ButtonType::ClearCD
                                                ? "World_Boss_Revive_Label"
                                                : "World_Boss_Inspire_Label");
    // A second tap while the prompt shows is dropped rather than queued.
    data->alertMode = ui::AlertData::AlertMode::none;
    // The handler has to be set before the popup exists, so it shares this still empty Ref, which
    // is filled once ShowAlert has returned the popup.
    auto popup = std::make_shared<engine::Ref<WorldBossInspirePopup>>();
    data->setOKHandler<int>(
        [popup, type, onOk](int) {
            // An empty Ref means the box cannot be read; the action still runs and the stored
            // answer stays as it was.
            if (*popup && (*popup)->dontAskAgain())
                setWorldBossFlag(
                    type == WorldBossInspirePopup::ButtonType::Inspire ? GoldInspire : ClearCD,
                    false);
            onOk();
        },
        0);
    engine::GameObject* shown = ui::PanelManager::Instance().ShowAlert(data);
    // No popup was shown, for instance because one is already up, so there is nothing to connect.
    if (!shown) return;
    if (auto* component = shown->getComponent<WorldBossInspirePopup>()) {
        component->type = type;
        *popup = engine::Ref<WorldBossInspirePopup>(component);
    }
}

// Switching on fights at once if nothing stands in the way; during a cooldown the first fight
// waits for refreshCooldown. Switching off only clears the flag and does not recall a fight
// already requested.
void WorldBossPanel::OnClickAuto(bool on) {
    isAutoFight = on;
    if (on && status == Underway && !isInCd) fight();
}

// Hands the fight over to the battle side: the reply already holds the full report, so FIGHT_START
// replays a decided result. Rank and damage are kept for this panel and also passed on for the
// battle to use.
void WorldBossPanel::onFightReply(const core::BundlePtr& b) {
    auto res = b ? b->getValue<std::shared_ptr<mb::PBMsgWorldBossFightRes>>("fightRes") : nullptr;
    if (!res) return;
    myRank = res->role_rank();
    myDamage = res->role_damage();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("fightType", static_cast<int>(battle::FightData::WorldBoss));
    // The cast makes the stored pointer's type the provider interface; without it the bundle would
    // hold a pointer to the replay class.
    bundle->setValue(
        "report", std::shared_ptr<::battle::IFightReportProvider>(
                      std::make_shared<::battle::FightReportReplayProvider>(res->fight_report())));
    bundle->setValue("Damage", static_cast<int64_t>(res->role_damage()));
    bundle->setValue("Rank", static_cast<int>(res->role_rank()));
    // Passed along so the battle side knows whether this fight belongs to an automatic run.
    bundle->setValue("isAutoFight", isAutoFight);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
    if (isAutoFight)
        if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance())
            scale->AutoSkipByTime(30, 5);
}

// Takes over the new count and buff as totals, not as additions, so the same reply arriving twice
// changes nothing the second time. A type other than 1 is treated as the token inspiration.
void WorldBossPanel::onInspireReply(const core::BundlePtr& b) {
    auto res = b ? b->getValue<std::shared_ptr<mb::PBMsgInspireRes>>("inspireInfo") : nullptr;
    if (!res) return;
    if (res->inspire_type() == 1) {
        goldInspireNum = res->inspire_num();
        goldInspireBuff = res->inspire_buff();
        // Released before refresh, whose last step enables the button again only if the guard is
        // free and the maximum is not reached.
        m_goldGuard.release();
    } else {
        propsInspireNum = res->inspire_num();
        propsInspireBuff = res->inspire_buff();
        m_tokenGuard.release();
    }
    // Uses the buff and count of the inspiration just bought, not the sum of both kinds.
    const auto sprites = rules::inspireSprites(res->inspire_buff(), res->inspire_num());
    if (!sprites.empty()) {
        auto bundle = core::Bundle::create();
        bundle->setValue("value", sprites);
        bundle->setValue("autoClose", true);
        // Without the anchor object no position is passed, and the popup is shown all the same.
        if (m_valueUp) bundle->setValue("position", m_valueUp->transform().position());
        ui::PanelManager::Instance().ShowPopup(kValueUpPath, bundle);
    }
    refresh();
}

void WorldBossPanel::OnClickBack() {
    // The server is told only while the boss is up; the change of screen does not wait for its
    // answer.
    if (status == Underway) wb::LeaveWorldBossReq();
    ui::PanelManager::Instance().ChangePanel(kPvpPath);
}

bool WorldBossPanel::onBackKey() {
    // While the fight's answer is awaited the key is taken and does nothing: leaving then would
    // start the fight over another screen and lose its result.
    if (m_fightGuard.pending()) return true;
    OnClickBack();
    return true;
}

// The inspire popup has to be registered along with the panel, because showPrompt looks for that
// component on the alert it opens.
void registerWorldBossScreens() {
    engine::ComponentTypes::add<WorldBossPanel>("WorldBossPanel");
    engine::ComponentTypes::add<WorldBossPowerRankItem>("WorldBossPowerRankItem");
    engine::ComponentTypes::add<WorldBossSpriteMove>("WorldBossSpriteMove");
    engine::ComponentTypes::add<WorldBossInspirePopup>("WorldBossInspirePopup");
}

}  // namespace features::challenges

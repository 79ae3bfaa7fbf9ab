/*
 * Fills two popups from messages that arrive in their bundles. The report popup clears what it
 * built and builds again on both opening and refresh: it copies template objects for the headers
 * and rows, passes each copy its part of the message and then hides the templates. A row accepts
 * taps only after its fighters are placed and its report id is stored, and the tap passes that id
 * to the manager chosen by twin(). The result popup checks the end report before showing the two
 * sides, and on closing it announces the end of the fight and clears the Fighting flag of its
 * tournament.
 */
#include "features/guildmatch/match_reports.h"

#include "assets/audio_manager.h"
#include "battle/logic/report_provider.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "gui/drag_forwarder.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::guildmatch {

namespace {

using guild::guild_kit::setText;
using match_kit::turn;
namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using core::LanguageUtil;

constexpr int kShowAudio = 103;
constexpr int kCloseAudio = 8004;
constexpr int kResultAudio = 8086;
constexpr int kGuildMatchReport = 1;  // E_REPORT_TYPE_GUILD_MATCH
constexpr int kJumpNone = 0;          // BattleFinishJumpTo None


// Does nothing while there is no audio manager, so callers need no check of their own.
void play(int audio) {
    if (auto* a = assets::AudioManager::Instance()) a->PlayAudio(audio);
}


// Position and scale are local, so they are set once the copy is under its parent. The copy is
// activated explicitly because a refresh copies templates that the previous build has already
// hidden.
engine::GameObject* copyUnder(engine::GameObject& proto, engine::Transform* root, engine::Vec3 position) {
    engine::GameObject* go = engine::instantiate(proto, root ? root->gameObject() : nullptr);
    go->transform().setLocalPosition(position);
    go->transform().setLocalScale({1, 1, 1});
    go->setActive(true);
    return go;
}

}  // namespace

// ---- a fighter ----

void GuildMatchReportItemBrief::setData(const module_define::PBRoleDisplay* role, bool won) {
    // The mark is set before the null check, so it follows `won` even when there is no role to
    // show.
    if (WinSpt) WinSpt->setActive(won);
    if (role == nullptr) return;
    setCard(*role, "\n");
    setText(power, LanguageUtil::Get("PartnerChange_ProtyInfo_Power") + std::to_string(role->power()));
}

void GuildMatchReportItemBrief::describe(engine::Fields& f) {
    heroes::HeroItembase::describe(f);
    f.ref("WinSpt", &GuildMatchReportItemBrief::WinSpt).ref("power", &GuildMatchReportItemBrief::power);
}

// ---- a fight ----

GuildMatchReportItemBrief* GuildMatchReportItem::addFighter(engine::Transform* root, const module_define::PBRoleDisplay& role,
                                                            bool won) {
    // Without a template the row gets no fighter, yet its caller still goes on to ready().
    if (!_BriefItem) return nullptr;
    engine::GameObject* go = copyUnder(*_BriefItem, root, {0, 0, 0});
    auto* fighter = go->getComponent<GuildMatchReportItemBrief>();
    if (fighter == nullptr) return nullptr;
    fighter->setData(&role, won);
    m_fighters.emplace_back(fighter);
    return fighter;
}

// Both setData overloads end here, after placing the fighters. Until then m_clickable is false and
// a tap does nothing, so reportId must be stored before a row counts as ready.
void GuildMatchReportItem::ready(int64_t id, int number) {
    reportId = id;
    m_clickable = true;
    setText(_fightNumLb, LanguageUtil::Get("GuildMatch_FightNum", {std::to_string(number)}));
    // Hidden only now because addFighter copies it; otherwise it would stay visible beside its
    // copies.
    if (_BriefItem) _BriefItem->setActive(false);
}

// Each entry carries its own result, and 1 marks that entry as the winner. Entry 0 goes to the
// "me" side and later ones to the other. A null or empty pair returns before ready(), so the row
// stays untappable and its number label unchanged.
void GuildMatchReportItem::setData(const gm::PBGuildMatchReportPairDisplay* pair, int number) {
    if (pair == nullptr || pair->pair_display_size() == 0) return;
    for (int i = 0; i < pair->pair_display_size(); ++i) {
        const gm::PBGuildMatchReportDisplay& shown = pair->pair_display(i);
        addFighter(i == 0 ? briefMeRoot.get() : briefOtherRoot.get(), shown.role_display(), shown.fight_result() == 1);
    }
    ready(pair->report_id(), number);
}

// Here one result covers both sides, unlike the pair overload. If either role is absent, neither
// fighter is added and the row never becomes tappable.
void GuildMatchReportItem::setData(const ggm::PBCOneFightInfo* fight, int number) {
    if (fight == nullptr || !fight->has_src_role_display() || !fight->has_des_role_display()) return;
    // 1: the attacker won, 2: the defender; anything else marks nobody.
    addFighter(briefMeRoot.get(), fight->src_role_display(), fight->fight_result() == 1);
    addFighter(briefOtherRoot.get(), fight->des_role_display(), fight->fight_result() == 2);
    ready(fight->report_id(), number);
}

// The check keeps the initial reportId of 0 from being sent for a row whose data was refused.
// twin() is virtual, so the cross-server row reaches its own manager through this same method.
void GuildMatchReportItem::OnPlayFight() {
    if (m_clickable) twin().manager().GuildEnterFight(reportId);
}

// The handler holds a Ref and tests it on each click, because clear() can destroy the row while
// the popup stays open.
void GuildMatchReportItem::start() {
    engine::Ref<GuildMatchReportItem> self(this);
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self) self->OnPlayFight();
    });
    // Passes drags on to the scroll view, so the list can still be scrolled from a row that also
    // takes clicks.
    gameObject()->getOrAddComponent<gui::UIDragScrollView>();
}

void GuildMatchReportItem::describe(engine::Fields& f) {
    f.ref("briefMeRoot", &GuildMatchReportItem::briefMeRoot)
        .ref("briefOtherRoot", &GuildMatchReportItem::briefOtherRoot)
        .ref("_BriefItem", &GuildMatchReportItem::_BriefItem)
        .ref("_fightNumLb", &GuildMatchReportItem::_fightNumLb);
}

// ---- the report popup ----

void GuildMatchReportPopup::start() {
    // The frame is attached to "Center" if the popup has such an object, otherwise to the popup
    // itself.
    engine::GameObject* center = bindObject("Center");
    mRectFrame = ui::ScrollFrame::Create(center ? &center->transform() : &transform());
    if (mRectFrame) {
        mRectFrame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
        mRectFrame->SetTitleKey("GuildMatch_Popup_BtnReplay");
        mRectFrame->AdjustButtonCloseZAxis(-1);
    }
    ui::PanelBase::start();
}

// Tied to enabling rather than to start(), so the sound plays again if the popup is disabled and
// enabled later.
void GuildMatchReportPopup::onEnable() { play(kShowAudio); }

void GuildMatchReportPopup::PreDestroy() {
    play(kCloseAudio);
    ui::PanelBase::PreDestroy();
}

// Without this a refresh would lay a second set of copies over the first, since positions depend
// only on the index. Each reference is tested because its object may already be gone. On the first
// opening both lists are empty and nothing happens.
void GuildMatchReportPopup::clear() {
    for (auto& h : m_headers)
        if (h) engine::destroyNow(h.get());
    m_headers.clear();
    for (auto& r : m_rows)
        if (r) engine::destroyNow(r->gameObject());
    m_rows.clear();
}

// The copy is recorded before the caller looks for a brief component on it, so clear() removes it
// whether or not one is found.
engine::GameObject* GuildMatchReportPopup::addHeader(engine::Transform* root) {
    if (!_BriefItem) return nullptr;
    engine::GameObject* go = copyUnder(*_BriefItem, root, {0, 0, 0});
    m_headers.emplace_back(go);
    return go;
}

// Rows go downwards from the root in steps of kRowStep: index 0 sits at y 0 and index 2 at y -270.
GuildMatchReportItem* GuildMatchReportPopup::addRow(int index) {
    if (!_DetailItem) return nullptr;
    engine::GameObject* go = copyUnder(*_DetailItem, _DetailRoot.get(), {0, -kRowStep * static_cast<float>(index), 0});
    auto* row = go->getComponent<GuildMatchReportItem>();
    if (row) m_rows.emplace_back(row);
    return row;
}

// The message is held by a shared pointer for the whole build, so the addresses passed to the
// headers and rows stay valid during these calls. Without a message nothing is built.
void GuildMatchReportPopup::build(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const gm::PBGuildMatchReportListRes>>("res") : nullptr;
    if (!res) return;
    // Headers are made only when both guilds are present. With fewer than two briefs they are left
    // out, but the fight rows below are still built.
    if (res->match_brief_size() >= 2) {
        for (int i = 0; i < res->match_brief_size(); ++i) {
            engine::GameObject* go = addHeader(i == 0 ? briefMeRoot.get() : briefOtherRoot.get());
            if (auto* brief = go ? go->getComponent<GuildMatchBrief>() : nullptr) brief->SetItem(&res->match_brief(i));
        }
    }
    if (_BriefItem) _BriefItem->setActive(false);
    // The index places the row and index + 1 labels it, so the third report lies at y -270 and
    // reads as fight 3.
    for (int i = 0; i < res->match_report_size(); ++i)
        if (GuildMatchReportItem* row = addRow(i)) row->setData(&res->match_report(i), i + 1);
    if (_DetailItem) _DetailItem->setActive(false);
}

// Replaces the base build for the cross-server message, while clear(), addHeader() and addRow()
// are shared with it.
void GuildGlobalMatchReportPopup::build(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ggm::PBS2CMsgReportListRes>>("res") : nullptr;
    if (!res) return;
    // Protobuf accessors return a default message for an unset field, so neither pointer is null
    // and both headers are requested without a size check.
    const ggm::PBCGuildFightInfo* sides[] = {&res->src_guild_info(), &res->des_guild_info()};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* go = addHeader(i == 0 ? briefMeRoot.get() : briefOtherRoot.get());
        if (auto* brief = go ? go->getComponent<GuildGlobalMatchBrief>() : nullptr) brief->SetItem(sides[i]);
    }
    if (_BriefItem) _BriefItem->setActive(false);
    // The element type selects the setData overload that takes one result for both fighters.
    for (int i = 0; i < res->fight_list_size(); ++i)
        if (GuildMatchReportItem* row = addRow(i)) row->setData(&res->fight_list(i), i + 1);
    if (_DetailItem) _DetailItem->setActive(false);
}

// Clearing first makes a repeated initialize on the same popup replace the old content instead of
// adding to it.
void GuildMatchReportPopup::initialize(const core::BundlePtr& bundle) {
    clear();
    build(bundle);
    turn(glow);
    ui::PanelBase::initialize(bundle);
}

// Same rebuild as on opening, but the glow is left alone because initialize() has already passed
// it to turn().
void GuildMatchReportPopup::refreshPanel(const core::BundlePtr& bundle) {
    clear();
    build(bundle);
    ui::PanelBase::refreshPanel(bundle);
}

// Shared by the frame's close button and the back key, so both leave the same way.
void GuildMatchReportPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool GuildMatchReportPopup::onBackKey() {
    close();
    return true;
}

void GuildMatchReportPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("briefMeRoot", &GuildMatchReportPopup::briefMeRoot)
        .ref("briefOtherRoot", &GuildMatchReportPopup::briefOtherRoot)
        .ref("_BriefItem", &GuildMatchReportPopup::_BriefItem)
        .ref("_DetailItem", &GuildMatchReportPopup::_DetailItem)
        .ref("_DetailRoot", &GuildMatchReportPopup::_DetailRoot)
        .ref("glow", &GuildMatchReportPopup::glow);
}

// ---- the result popup ----

void GuildMatchResultRoleInfo::SetData(const module_define::PBRoleDisplay& role, bool attackerWon, bool isAttacker) {
    // True for exactly one side. With attackerWon false, the attacker compares false with true and
    // loses, while the defender compares false with false and wins.
    const bool won = attackerWon == isAttacker;
    // A second call replaces the previous card. The reference is emptied at once, so it does not
    // point to the destroyed card if no new one is created.
    if (m_card) engine::destroyNow(m_card->gameObject());
    m_card = {};
    // The second argument is true for the loser, whose card is shown grey.
    if (ui::CardBase* card = ui::CardCreater::CreateHeroFace(role, !won)) {
        card->transform().setParent(_roleIconRoot.get(), false);
        card->transform().setLocalPosition({0, 0, 0});
        card->transform().setLocalScale({1, 1, 1});
        m_card = engine::Ref<ui::CardBase>(card);
    }
    // Escaped so that markup characters in a role's name appear as text instead of changing the
    // label's formatting.
    setText(_roleNameLabel, gui::escapeMarkup(role.role_name()));
    setText(_roleLevelLabel, LanguageUtil::Get("Plunder_RoleLevel", {std::to_string(role.role_lvl())}));
    setText(_rolePowerLabel, std::to_string(role.power()));
    if (_flag) {
        // The sprite tells attack from defence and the saturation tells the outcome, so a losing
        // attacker shows the attack flag in grey.
        _flag->setSpriteName(isAttacker ? "icon_gong" : "icon_shou");
        _flag->setSaturation(won ? 1.0f : 0.0f);
    }
}

void GuildMatchResultRoleInfo::describe(engine::Fields& f) {
    f.ref("_roleIconRoot", &GuildMatchResultRoleInfo::_roleIconRoot)
        .ref("_roleNameLabel", &GuildMatchResultRoleInfo::_roleNameLabel)
        .ref("_roleLevelLabel", &GuildMatchResultRoleInfo::_roleLevelLabel)
        .ref("_rolePowerLabel", &GuildMatchResultRoleInfo::_rolePowerLabel)
        .ref("_flag", &GuildMatchResultRoleInfo::_flag);
}

void GuildMatchResultPopup::start() {
    play(kResultAudio);
    onClick(_mask.get(), [this] { onClose(); });
    ui::PanelBase::start();
}

void GuildMatchResultPopup::initialize(const core::BundlePtr& bundle) {
    ui::PanelBase::initialize(bundle);
    // Read before the report is checked, because onClose() needs the type to clear the right flag
    // even when the report is refused. A missing key gives 0.
    mGuildMatchType = bundle && bundle->contains(kGuildMatchTypeKey) ? bundle->getValue<int>(kGuildMatchTypeKey) : 0;
    auto report = bundle ? bundle->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("endReport") : nullptr;
    // Both clients must be present with at least one hero each, and the report must be of the
    // guild match type. Otherwise the labels and sides stay as they were and shown() remains
    // false.
    if (!report || !report->has_src_client() || !report->has_dec_client() || report->src_client().herolist_size() == 0 ||
        report->dec_client().herolist_size() == 0 || report->report_type() != kGuildMatchReport)
        return;
    // Any result other than 1 counts as a win for the defender: a result of 2 shows name2 as the
    // winning guild and RoleInfo2 in colour.
    const bool attackerWon = report->fight_result() == 1;
    if (RoleInfo1) RoleInfo1->SetData(report->role_display1(), attackerWon, true);
    if (RoleInfo2) RoleInfo2->SetData(report->role_display2(), attackerWon, false);
    setText(_guildName, LanguageUtil::Get("GuildMatch_ResultPopup_GuildName",
                                          {gui::escapeMarkup(attackerWon ? report->name1() : report->name2())}));
    turn(_glow);
    // Set last, so shown() is true only after both sides and the guild name have been filled.
    m_shown = true;
}

// Sends FIGHT_END even if the report was refused, so whoever waits for the end of the replay still
// hears of it. The Fighting flag is still set while the message is sent and is cleared only after
// the close request.
void GuildMatchResultPopup::onClose() {
    core::BundlePtr jump = core::Bundle::create();
    jump->setValue("jump", kJumpNone);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, jump);
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.2, this);
    // Each tournament keeps its own flag, and a popup clears only the one matching its type.
    if (mGuildMatchType == Global) GuildGlobalMatchManager::Instance().Fighting = false;
    if (mGuildMatchType == Normal) GuildMatchManager::Instance().Fighting = false;
}

void GuildMatchResultPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("RoleInfo1", &GuildMatchResultPopup::RoleInfo1)
        .ref("RoleInfo2", &GuildMatchResultPopup::RoleInfo2)
        .ref("_guildName", &GuildMatchResultPopup::_guildName)
        .ref("_mask", &GuildMatchResultPopup::_mask)
        .ref("_glow", &GuildMatchResultPopup::_glow);
}

// Registers each type under its own class name. The cross-server types need separate entries
// because most of them override twin() or build().
void registerMatchReportComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<GuildMatchReportItemBrief>("GuildMatchReportItemBrief");
    // Adds nothing to its base, but is still a distinct type with its own registered name.
    ComponentTypes::add<GuildGlobalMatchReportItemBrief>("GuildGlobalMatchReportItemBrief");
    ComponentTypes::add<GuildMatchReportItem>("GuildMatchReportItem");
    ComponentTypes::add<GuildGlobalMatchReportItem>("GuildGlobalMatchReportItem");
    ComponentTypes::add<GuildMatchReportPopup>("GuildMatchReportPopup");
    ComponentTypes::add<GuildGlobalMatchReportPopup>("GuildGlobalMatchReportPopup");
    ComponentTypes::add<GuildMatchResultRoleInfo>("GuildMatchResultRoleInfo");
    ComponentTypes::add<GuildMatchResultPopup>("GuildMatchResultPopup");
}

}  // namespace features::guildmatch

/*
 * Draws the score round of both tournaments as a scrolling list of pairings with a tip, a
 * countdown and the shared back and rank buttons. A reply arrives in a bundle; fromBundle restarts
 * the countdown, sets the tip and has CreateItems clone one row per pairing, and each row fills
 * its two guild halves. The local and cross-server messages share field names but no type, so
 * templates carry the common work and twin() supplies what differs. Rows are spaced by the height
 * that start() measures, so start() has to run before the first list is drawn.
 */
#include "features/guildmatch/match_integral.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "features/guildmatch/match_requests.h"
#include "gui/drag_forwarder.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/scroll_view.h"
#include "protocol/module_core.pb.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::guildmatch {

namespace {

using guild::guild_kit::setText;
using match_kit::myGuildId;
namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using core::LanguageUtil;
using GM = GuildMatchManager;
using GGM = GuildGlobalMatchManager;

using match_kit::kOpenAudio;



// Whether the activity exists with at least two parameters and its first is one of `stages`.
bool activityStage(int activityId, int from, int to) {
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(activityId);
    if (cell == nullptr || cell->ActiveOpenData.param_size() < 2) return false;
    // Both ends of the range count, so passing the same stage twice tests for exactly that stage,
    // as the local countdown does.
    const int64_t stage = cell->ActiveOpenData.param(0);
    return stage >= from && stage <= to;
}

}  // namespace

// Gives the language key of the tip, not the text; the panel looks it up. Both ended states share
// one tip, and a stage without a tip yields an empty key.
std::string GuildMatchIntegralRules::localTip(int stat) {
    switch (stat) {
        case GM::E_GUILD_MATCH_SET_SQUARE: return "GuildMatch_IntegralPopup_Tip_SetSquare";
        case GM::E_GUILD_MATCH_FIGHT: return "GuildMatch_IntegralPopup_Tip_Fight";
        case GM::E_GUILD_MATCH_FIGHT_END:
        case GM::E_GUILD_MATCH_STAT_END: return "GuildMatch_IntegralPopup_Tip_Final";
        default: return {};
    }
}

// The cross-server stages are sorted by the manager's own predicates, asked in this order, and the
// first that holds decides. The resulting keys are the same three the local tournament uses.
std::string GuildMatchIntegralRules::globalTip(int stat) {
    if (GGM::IsPrepare(stat)) return "GuildMatch_IntegralPopup_Tip_SetSquare";
    if (GGM::IsFight(stat)) return "GuildMatch_IntegralPopup_Tip_Fight";
    if (GGM::IsEnd(stat)) return "GuildMatch_IntegralPopup_Tip_Final";
    return {};
}

// ---- one guild half ----

void GuildMatchIntegralSessionPlayer::SetData(const gm::PBGuildMatchBrief* guild, uint32_t myGuildId) {
    fill(guild, myGuildId);
}
void GuildMatchIntegralSessionPlayer::SetData(const ggm::PBCGuildFightInfo* guild, uint32_t myGuildId) {
    fill(guild, myGuildId);
}

// Fills one half of a row from either tournament's guild message. The win and own-guild markers go
// off first, so an early return cannot leave a marker lit from an earlier guild. The separator in
// the name and the kind of leader face come from twin(), which keeps this code the same for both
// tournaments.
template <typename Guild>
void GuildMatchIntegralSessionPlayer::fill(const Guild* guild, uint32_t myGuildId) {
    if (_myGuild) _myGuild->setActive(false);
    if (_win) _win->setActive(false);
    if (guild == nullptr) return;
    // Each call creates a new face, so the previous one is destroyed first; otherwise the faces
    // would pile up under the same icon root.
    if (m_face) engine::destroyNow(m_face->gameObject());
    m_face = {};
    const MatchTwin& t = twin();
    ui::CardBase* face =
        t.manager().CreateHeroFace(&guild->role_display(), false, true, guild->guild_id(), t.leaderFaceIsGuild);
    if (face == nullptr) return;
    // Attached without keeping the world position, then reset to the origin at scale 1, so the
    // face sits exactly on the icon root whatever its template held.
    face->transform().setParent(_iconRoot.get(), false);
    face->transform().setLocalPosition({0, 0, 0});
    face->transform().setLocalScale({1, 1, 1});
    ui::UIWidgetDepthFixer::setBaseDepth(*face->gameObject(), 5);
    m_face = engine::Ref<ui::CardBase>(face);
    const std::optional<int> color = match_kit::heroColor(guild->role_display().main_hero_id());
    if (!color) return;
    // The guild's name is another player's text: escaped before the colour wraps it.
    setText(_guildName, core::ConstDefine::GetColoredString(
                            guild::GuildConstant::GetServerNameByEratingId(guild->erating_id()) +
                                t.nameSeparator + gui::escapeMarkup(guild->guild_name()),
                            *color));
    setText(_guildPower, LanguageUtil::Get("GuildMatch_GuildPower", {LanguageUtil::CompressNumber(guild->power())}));
    setText(_guildCount, LanguageUtil::Get("GuildMatch_LastTime", {std::to_string(guild->remain_num())}));
    // A result of 1 marks a win; any other value leaves the marker off.
    if (_win) _win->setActive(guild->fight_result() == 1);
    // An id of 0 means the player has no guild. Without the second test, a guild entry whose id is
    // also 0 would be marked as the player's own.
    if (_myGuild) _myGuild->setActive(static_cast<uint32_t>(guild->guild_id()) == myGuildId && myGuildId != 0);
}

// The strings are the names the engine binds the references by. Renaming a member is harmless as
// long as its string stays the same.
void GuildMatchIntegralSessionPlayer::describe(engine::Fields& f) {
    f.ref("_iconRoot", &GuildMatchIntegralSessionPlayer::_iconRoot)
        .ref("_guildName", &GuildMatchIntegralSessionPlayer::_guildName)
        .ref("_guildPower", &GuildMatchIntegralSessionPlayer::_guildPower)
        .ref("_guildCount", &GuildMatchIntegralSessionPlayer::_guildCount)
        .ref("_win", &GuildMatchIntegralSessionPlayer::_win)
        .ref("_myGuild", &GuildMatchIntegralSessionPlayer::_myGuild);
}

// ---- one pairing ----

void GuildMatchIntegralSessionItem::SetData(const gm::PBMatchPairBrief* pair, int index, OnClick click) {
    // A pairing needs both guilds. If one is missing the row is left as it was, and a freshly
    // cloned row then has no click callback, so tapping it does nothing.
    if (pair == nullptr || !pair->has_guild_1() || !pair->has_guild_2()) return;
    fill(&pair->guild_1(), &pair->guild_2(), index, std::move(click));
}

void GuildMatchIntegralSessionItem::SetData(const ggm::PBCMatchGroupFightInfo* pair, int index, OnClick click) {
    if (pair == nullptr || !pair->has_src_guild() || !pair->has_des_guild()) return;
    fill(&pair->src_guild(), &pair->des_guild(), index, std::move(click));
}

// Shared body of both overloads, which have already made sure that neither guild is null. The
// player's guild id is read once and used for both halves and for the background, so the three
// cannot disagree.
template <typename Guild>
void GuildMatchIntegralSessionItem::fill(const Guild* first, const Guild* second, int index, OnClick click) {
    const uint32_t mine = myGuildId();
    if (_player1) _player1->SetData(first, mine);
    if (_player2) _player2->SetData(second, mine);
    // The row is titled by the two guilds' ranks, not by its place in the list: ranks 1 and 8 give
    // a text with those two numbers in Chinese numerals.
    setText(_sessionText, LanguageUtil::Get("GuildMatch_IntegralPopup_Item_Session",
                                            {LanguageUtil::getChineseNumber(first->rank()),
                                             LanguageUtil::getChineseNumber(second->rank())}));
    mOnClick = std::move(click);
    m_index = index;
    // Exactly one of the two backgrounds is shown: the highlighted one if either guild is the
    // player's own, otherwise the plain one. A player without a guild never gets the highlight.
    const bool own = mine != 0 && (static_cast<uint32_t>(first->guild_id()) == mine ||
                                   static_cast<uint32_t>(second->guild_id()) == mine);
    if (_selfBackground) _selfBackground->setActive(own);
    if (_background) _background->setActive(!own);
}

void GuildMatchIntegralSessionItem::start() {
    engine::Ref<GuildMatchIntegralSessionItem> self(this);
    // The listener looks up the stored callback at the moment of the click, so SetData may run
    // before or after start(). It goes through a checked reference because rows are destroyed
    // whenever the list is rebuilt.
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self && self->mOnClick) self->mOnClick(*self);
    });
    // The row takes touches for its click, so without this component a drag that begins on a row
    // would not move the list.
    gameObject()->getOrAddComponent<gui::UIDragScrollView>();
}

void GuildMatchIntegralSessionItem::describe(engine::Fields& f) {
    f.ref("_player1", &GuildMatchIntegralSessionItem::_player1)
        .ref("_player2", &GuildMatchIntegralSessionItem::_player2)
        .ref("_sessionText", &GuildMatchIntegralSessionItem::_sessionText)
        .ref("_background", &GuildMatchIntegralSessionItem::_background)
        .ref("_selfBackground", &GuildMatchIntegralSessionItem::_selfBackground);
}

// ---- the panel ----

void MatchRoundPanel::startRound() {
    // The part of start() common to the round panels. The back button calls onBackKey, so the
    // button and the key leave in the same way. An activity refresh is handed to the manager,
    // which checks whether the time is up.
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kOpenAudio);
    onClick(_btnBack.get(), [this] { onBackKey(); });
    onClick(_btnRank.get(), [this] { twin().manager().ShowRank(false); });
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH,
              [this](int32_t, const core::BundlePtr& bundle) { twin().manager().CheckTimeUp(bundle); });
}

// restartRound creates only the checker of its own tournament, so at most one runs here, and none
// before the first valid reply.
void MatchRoundPanel::update() {
    const double delta = engine::World::current().time().deltaTime();
    if (m_localChecker) m_localChecker->Check(delta);
    if (m_globalChecker) m_globalChecker->Check(delta);
}

void GuildMatchIntegralPanel::start() {
    // The height of the template's touch box serves as the row spacing. Without the template or
    // its box there is nothing to space rows by, so the panel logs the error and stops before
    // wiring any button.
    auto* box = _sessionItem ? _sessionItem->gameObject()->getComponent<engine::BoxCollider>() : nullptr;
    if (box == nullptr) {
        engine::Log::error(templateName() + ": the row template or its touch box is missing");
        return;
    }
    // The template is only a source for copies and must not show up as an extra row.
    _sessionItem->gameObject()->setActive(false);
    mSizeY = box->size().y;
    startRound();
    onClick(_btnReadme.get(), [this] { twin().manager().ShowReadme(GuildMatchManager::Integral); });
    m_started = true;
    ui::PanelBase::start();
}

// A bundle without a match list changes nothing, so a refresh that brings no reply keeps the rows
// already shown. The tip follows the manager's status, which the reply does not carry to this
// point.
void GuildMatchIntegralPanel::fromBundle(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const gm::PBMsgMatchListRes>>("Res") : nullptr;
    if (!res || !res->has_match_list()) return;
    restartRound();
    setText(_tip, LanguageUtil::Get(GuildMatchIntegralRules::localTip(GuildMatchManager::Instance().MatchStatus)));
    CreateItems(&res->match_list().match_brief());
}

void GuildGlobalMatchIntegralPanel::fromBundle(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ggm::PBS2CMsgMatchGroupListRes>>("Res") : nullptr;
    if (!res) return;
    restartRound();
    setText(_tip, LanguageUtil::Get(GuildMatchIntegralRules::globalTip(GuildGlobalMatchManager::Instance().MatchStatus)));
    CreateItems(&res->score_group_list());
}

// Starts the time checks afresh for every new list and decides whether the countdown shows. The
// checker is replaced even if the label is missing or hidden, because noticing the end of a stage
// does not depend on showing the time.
void MatchRoundPanel::restartRound() {
    bool shown = false;
    const char* timerName = nullptr;
    if (twin().type == Global) {
        // The countdown shows while the cross-server activity is in a preparation stage.
        shown = activityStage(GGM::ACITVE_GLOBAL_GUILD_MATCH, GGM::E_STAT_PREPARE_SCORE, GGM::E_STAT_PREPARE_21);
        timerName = GGM::kStageTimer;
        m_globalChecker.emplace();
    } else {
        // The local tournament has a single preparation stage, so both ends of the range are the
        // same.
        shown = activityStage(GM::ACTIVE_GUILD_MATCH, GM::E_GUILD_MATCH_SET_SQUARE, GM::E_GUILD_MATCH_SET_SQUARE);
        timerName = "GuildMatchTime";
        m_localChecker.emplace();
    }
    if (!_timer) return;
    _timer->gameObject()->setActive(shown);
    if (!shown) return;
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter(timerName);
    if (timer == nullptr) return;
    // Computed from the stored target time and the current UTC time, so a panel opened late in the
    // stage starts at the time really left.
    const int64_t seconds = match_kit::secondsTo(timer->targetTime, core::TimeUtil::getUTCTimeNow());
    if (auto* cd = ui::UILabelCountDown::Set(*_timer->gameObject(), static_cast<int32_t>(seconds))) {
        engine::Ref<MatchRoundPanel> self(this);
        cd->onCountDown = [self](ui::UILabelCountDown& c) {
            if (self) self->OnCountDown(c.curSecs());
        };
    }
    // Writes the first value at once; otherwise the label would keep its old text until the first
    // tick.
    OnCountDown(seconds);
}

// Formats the time left into the label's sentence. A target already passed gives a negative
// number, which is raised to 0: -3 is shown as zero time.
void MatchRoundPanel::OnCountDown(int64_t seconds) {
    const std::string time = LanguageUtil::FormatTime(static_cast<int32_t>(std::max<int64_t>(seconds, 0)),
                                                      LanguageUtil::Get("Common_Time_HMS"));
    setText(_timer, LanguageUtil::Get("GuildMatch_FinalPopup_Timer", {time}));
}

// Rebuilds all rows from either tournament's list. The old rows are destroyed first, since a
// refresh brings the whole list again and would otherwise draw over them.
template <typename List>
void GuildMatchIntegralPanel::CreateItems(const List* list) {
    if (list == nullptr || !_sessionItem) return;
    // Copies take over the template's active state, so it is switched on while cloning and hidden
    // again after the loop.
    _sessionItem->gameObject()->setActive(true);
    for (auto& row : mItems)
        if (row) engine::destroyNow(row->gameObject());
    mItems.clear();
    // Without a separate root the rows go beside the template, under its own parent.
    engine::Transform* root = _itemRoot ? _itemRoot.get() : _sessionItem->transform().parent();
    for (int i = 0; i < list->size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_sessionItem->gameObject(), root ? root->gameObject() : nullptr);
        // Rows run downwards from the origin: with a height of 100, rows 0, 1 and 2 sit at y 0,
        // -100 and -200.
        go->transform().setLocalPosition({0, -static_cast<float>(i) * mSizeY, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* row = go->getComponent<GuildMatchIntegralSessionItem>();
        if (row == nullptr) {
            engine::destroyNow(go);
            return;
        }
        // The position in the reply becomes the row's index, which onItemClick later sends as the
        // room to open. Sorting or filtering the list here would make a tap open the wrong room.
        row->SetData(&list->Get(i), i, [this](GuildMatchIntegralSessionItem& r) { onItemClick(r); });
        mItems.emplace_back(row);
    }
    _sessionItem->gameObject()->setActive(false);
}

// The content is filled in before the base class runs its own step, and refreshPanel keeps the
// same order.
void GuildMatchIntegralPanel::initialize(const core::BundlePtr& bundle) {
    fromBundle(bundle);
    ui::PanelBase::initialize(bundle);
}

void GuildMatchIntegralPanel::refreshPanel(const core::BundlePtr& bundle) {
    fromBundle(bundle);
    ui::PanelBase::refreshPanel(bundle);
}

// Asks for the room of the tapped pairing. The cross-server request also needs the match type,
// because the row index alone identifies only a local room.
void GuildMatchIntegralPanel::onItemClick(GuildMatchIntegralSessionItem& row) {
    if (twin().type == Global) {
        GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(GuildGlobalMatchManager::Instance().MatchType, row.Index());
    } else {
        GuildMatchRequests::GuildMatchGetFightInfo(row.Index());
    }
}

// Leaving goes through the tournament's manager instead of closing just this panel, and the key is
// always reported as handled.
bool MatchRoundPanel::onBackKey() {
    twin().manager().Quit();
    return true;
}

void MatchRoundPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_btnReadme", &MatchRoundPanel::_btnReadme)
        .ref("_btnBack", &MatchRoundPanel::_btnBack)
        .ref("_btnRank", &MatchRoundPanel::_btnRank)
        .ref("_timer", &MatchRoundPanel::_timer);
}

// The base description comes first so that the shared buttons and the timer are bound along with
// the list's own references.
void GuildMatchIntegralPanel::describe(engine::Fields& f) {
    MatchRoundPanel::describe(f);
    f.ref("_sessionItem", &GuildMatchIntegralPanel::_sessionItem)
        .ref("_itemRoot", &GuildMatchIntegralPanel::_itemRoot)
        .ref("_tip", &GuildMatchIntegralPanel::_tip);
}

// The names are how templates refer to these types. Each tournament has its own panel, row and
// half, because twin() is chosen by the class.
void registerMatchIntegralComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<GuildMatchIntegralPanel>("GuildMatchIntegralPanel");
    ComponentTypes::add<GuildGlobalMatchIntegralPanel>("GuildGlobalMatchIntegralPanel");
    ComponentTypes::add<GuildMatchIntegralSessionItem>("GuildMatchIntegralSessionItem");
    ComponentTypes::add<GuildGlobalMatchIntegralSessionItem>("GuildGlobalMatchIntegralSessionItem");
    ComponentTypes::add<GuildMatchIntegralSessionPlayer>("GuildMatchIntegralSessionPlayer");
    ComponentTypes::add<GuildGlobalMatchIntegralSessionPlayer>("GuildGlobalMatchIntegralSessionPlayer");
}

}  // namespace features::guildmatch

/*
 * Runs the match room popups of both tournaments, the popup that confirms an inspiration, and the
 * two leader entries. A server reply reaches a room through initialize or refreshPanel and ends in
 * SetData, which first asks roundGate whether a round's replay must be shown before the new state,
 * then fills the two guild cards, the countdown and the button groups. MatchRoomRules holds the
 * decisions as functions of stage, own side and result, while MatchRoomPopupBase holds the steps
 * shared by the rooms and leaves the requests to its subclasses. Stage, round and current room
 * live in the manager singletons, so a room reads them afresh rather than from the reply. An
 * inspiration goes from the room to the confirmation popup and back to the room, which sends it.
 */
#include "features/guildmatch/match_room.h"

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "features/guildmatch/match_paths.h"
#include "features/guildmatch/match_requests.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::guildmatch {

namespace {

using match_kit::itemRecord;
using match_kit::myGuildId;
using ui::setShown;
using ui::setText;

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using core::LanguageUtil;
using GM = GuildMatchManager;
using GGM = GuildGlobalMatchManager;

using match_kit::kGoldInspire;
using match_kit::kPropsInspire;
constexpr int kInspireAudio = 8086;




// Copies the gold and the props entry out of the list into the room's own fields. An entry with no
// price for a next purchase is skipped, so the value noted earlier stays; if a type appears twice,
// the later entry wins.
template <typename Buff>
void noteBuffs(const google::protobuf::RepeatedPtrField<Buff>& buffs, Buff& gold, Buff& props) {
    for (const Buff& buff : buffs) {
        if (buff.next_consume().props_list_size() < 1) continue;
        if (buff.inspire_type() == kGoldInspire) gold = buff;
        if (buff.inspire_type() == kPropsInspire) props = buff;
    }
}

// Both prices must be known before either label changes. With only the gold entry noted, both
// labels keep their old text.
template <typename Buff>
void showPrices(const Buff& gold, const Buff& props, const engine::Ref<ui::UIRichLabel>& goldLabel,
                const engine::Ref<ui::UIRichLabel>& propsLabel) {
    if (gold.next_consume().props_list_size() < 1 || props.next_consume().props_list_size() < 1) return;
    ui::setIconText(goldLabel.get(), matchConsumeLabel(gold.next_consume().props_list(0)));
    ui::setIconText(propsLabel.get(), matchConsumeLabel(props.next_consume().props_list(0)));
}

}  // namespace

// ---- rules ----

int MatchRoomRules::localOwnSide(const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBrief>& sides,
                                 uint32_t guildId) {
    // Zero stands for having no guild. Without this test, a side whose guild id is unset would
    // count as the player's own.
    if (guildId == 0) return -1;
    int own = -1;
    // The loop does not stop at a match, so the last matching side is returned; -1 means the
    // player only watches.
    for (int i = 0; i < sides.size(); ++i)
        if (static_cast<uint32_t>(sides.Get(i).guild_id()) == guildId) own = i;
    return own;
}

// One side with a positive fight result is enough to settle the match for both.
bool MatchRoomRules::localDecided(const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBrief>& sides) {
    for (const auto& side : sides)
        if (side.fight_result() > 0) return true;
    return false;
}

// Tells whether the end text replaces the countdown. Past the fight stage it always does. During
// the fight it does once the match is decided or no next round is timed: undecided with
// nextRoundTime 0 gives true, with a positive time false. Before the fight only a decided match
// counts.
bool MatchRoomRules::localEndText(int stage, bool decided, int nextRoundTime) {
    if (stage > GM::E_GUILD_MATCH_FIGHT) return true;
    if (stage == GM::E_GUILD_MATCH_FIGHT) return decided || nextRoundTime < 1;
    return decided;
}

// Picks at most one button group. In the fight stage a member of an unfinished match gets the
// fight group, while a spectator (ownSide -1) or a finished match gets the end group. In the
// set-square stage a spectator gets no group at all.
MatchRoomButtons MatchRoomRules::localButtons(int ownSide, int stage, bool finished) {
    MatchRoomButtons b;
    b.setSquare = ownSide != -1 && stage == GM::E_GUILD_MATCH_SET_SQUARE;
    b.fight = ownSide != -1 && stage == GM::E_GUILD_MATCH_FIGHT && !finished;
    b.end = stage > GM::E_GUILD_MATCH_FIGHT || (stage == GM::E_GUILD_MATCH_FIGHT && !b.fight);
    return b;
}

std::string MatchRoomRules::localCountDownKey(int stage) {
    if (stage == GM::E_GUILD_MATCH_FIGHT) return "GuildMatch_Popup_CountDown_Fight";
    if (stage == GM::E_GUILD_MATCH_SET_SQUARE) return "GuildMatch_Popup_CountDown_SetSquare";
    // An empty key tells OnCountDown to blank the label instead of looking up a text.
    return {};
}

// Returns 0 for the source guild and 1 for the target guild, the same numbering the cards use, and
// -1 for a spectator or a player with no guild. The source is tested first.
int MatchRoomRules::globalOwnSide(const ggm::PBCGuildFightInfo& src, const ggm::PBCGuildFightInfo& des,
                                  uint32_t guildId) {
    if (guildId == 0) return -1;
    if (static_cast<uint32_t>(src.guild_id()) == guildId) return 0;
    if (static_cast<uint32_t>(des.guild_id()) == guildId) return 1;
    return -1;
}

// The target time matters only in a fight stage: an undecided fight with targetMs 0 shows the end
// text, while a preparation stage with the same 0 does not.
bool MatchRoomRules::globalEndText(int stage, bool decided, int64_t targetMs) {
    return stage > GGM::E_STAT_FIGHT_21 || decided || (GGM::IsFight(stage) && targetMs < 1);
}

// A decided match shows the end group at any stage, because it switches the other two off first.
// While undecided, a spectator sees nothing during preparation and the end group during a fight,
// since b.fight has to be worked out before b.end.
MatchRoomButtons MatchRoomRules::globalButtons(int ownSide, int stage, bool decided) {
    MatchRoomButtons b;
    b.setSquare = !decided && GGM::IsPrepare(stage) && ownSide != -1;
    b.fight = !decided && GGM::IsFight(stage) && ownSide != -1;
    b.end = decided || GGM::IsEnd(stage) || (GGM::IsFight(stage) && !b.fight);
    return b;
}

std::string MatchRoomRules::globalCountDownKey(int stage, bool decided) {
    if (decided) return {};
    if (GGM::IsPrepare(stage)) return "GuildMatch_Popup_CountDown_SetSquare";
    if (GGM::IsFight(stage)) return "GuildMatch_Popup_CountDown_Fight";
    return {};
}

std::vector<std::string> MatchRoomRules::valueUpSprites(int value) {
    // The value is in hundredths of a percent and the division drops the rest: 1250 gives
    // "bao_12", and anything below 100 gives "bao_0". The order of the names is the order in the
    // list handed to the popup.
    return {"gongji", "jiantou_huang", "bao_" + std::to_string(value / 100), "txt_%"};
}

// Builds the price text from icon, name, amount held and amount needed. The two known props types
// differ in where the held amount comes from and in what a missing item record does: type 1 goes
// on with a blank icon and name, type 2 gives an empty label. Any other type leaves icon, name and
// held blank but still shows the needed amount.
std::string matchConsumeLabel(const module_props::PBPropsInfo& consume) {
    std::string icon, name, held;
    if (consume.props_type() == 1) {
        if (auto record = itemRecord(consume.props_info_id())) {
            icon = record->ItemResSmall;
            name = record->ItemName;
        }
        held = LanguageUtil::CompressNumber(app::PlayerData::Instance().GetCountByNumericalType(consume.props_info_id()));
    } else if (consume.props_type() == 2) {
        auto record = itemRecord(consume.props_info_id());
        if (!record) return {};
        icon = record->ItemResSmall;
        name = record->ItemName;
        held = std::to_string(
            items::PackData::Instance().GetPropNumById(consume.props_info_id(), true));
    }
    return LanguageUtil::Get("GuildMatch_Popup_Player_Inspire_Consume",
                             {icon, name, held, std::to_string(consume.props_num())});
}

// ---- the shared room ----

void MatchRoomPopupBase::bindEvents() {
    // The sequence and team buttons are missing here because their requests differ between the
    // tournaments; each subclass binds them after calling this method.
    onClick(_btnBack.get(), [this] { onBackKey(); });
    onClick(_btnReadme.get(), [this] { twin().manager().ShowReadme(GuildMatchManager::Fight); });
    onClick(_btnReplayFight.get(), [this] { sendReportList(); });
    onClick(_btnReplayEnd.get(), [this] { sendReportList(); });
    onClick(_btnInspireGold.get(), [this] { onInspire(kGoldInspire); });
    onClick(_btnInspireSpecial.get(), [this] { onInspire(kPropsInspire); });
}

void MatchRoomPopupBase::start() {
    match_kit::turn(_glow);
    if (_playerGuild1) _playerGuild1->gameObject()->setActive(false);
    if (_playerGuild2) _playerGuild2->gameObject()->setActive(false);
    ui::PanelBase::start();
}

// The flag is raised by roundGate when it holds a reply back, and lowered by the next SetData that
// gets past the gate. Until then, each time the room is enabled it asks for its data again.
void MatchRoomPopupBase::onEnable() {
    ui::PanelBase::onEnable();
    // Back from a round's replay: the room reloads what it held back.
    if (mNeedRefresh) sendRoom();
}

bool MatchRoomPopupBase::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Returns true when the new state must wait for a round's replay. Say a member opened the room in
// round 2 and a refresh arrives with RoundIndex 3: the round is stored, its report requested, and
// the caller stops. The reload then finds 3 equal to 3 and passes.
bool MatchRoomPopupBase::roundGate(int ownSide, bool decided, bool init) {
    // A spectator is never held back, and the stored round and finish flag stay untouched.
    if (ownSide < 0) return false;
    MatchManagerBase& manager = twin().manager();
    // On opening, the current round becomes the baseline, so the comparison below finds no change
    // and a freshly opened room always shows its data at once.
    if (init) {
        mIsFinish = decided;
        mCurrentRound = manager.RoundIndex;
    }
    // The finish flag tested here is the one stored earlier, not the new result. That way the
    // round that decides the match still gets its replay, and later round changes do not.
    if (!mIsFinish && mCurrentRound != manager.RoundIndex) {
        mIsFinish = decided;
        // The round must be stored before sendRoundReport, because the local room puts
        // mCurrentRound into that request.
        mCurrentRound = manager.RoundIndex;
        // While the manager is marked as fighting, no replay is requested; the round has been
        // noted, so it will not be asked for later either, and the room goes straight on to the
        // new state.
        if (!manager.Fighting) {
            sendRoundReport();
            mNeedRefresh = true;
            return true;
        }
    } else {
        mCurrentRound = manager.RoundIndex;
    }
    return false;
}

// Clears the groups left from the previous state before SetData decides on new ones. If SetData
// returns before showButtons, none of them is visible.
void MatchRoomPopupBase::hideGroups() {
    setShown(_fightBtns, false);
    setShown(_endBtns, false);
    setShown(_setSquareBtns, false);
}

void MatchRoomPopupBase::showCards() {
    if (_playerGuild1) _playerGuild1->gameObject()->setActive(true);
    if (_playerGuild2) _playerGuild2->gameObject()->setActive(true);
}

void MatchRoomPopupBase::showButtons(const MatchRoomButtons& buttons) {
    setShown(_setSquareBtns, buttons.setSquare);
    setShown(_fightBtns, buttons.fight);
    setShown(_endBtns, buttons.end);
}

// Reads the state back from the scene objects rather than from the last rules result; a group that
// is not assigned counts as hidden.
MatchRoomButtons MatchRoomPopupBase::shownButtons() const {
    MatchRoomButtons b;
    b.setSquare = _setSquareBtns && _setSquareBtns->activeSelf();
    b.fight = _fightBtns && _fightBtns->activeSelf();
    b.end = _endBtns && _endBtns->activeSelf();
    return b;
}

void MatchRoomPopupBase::showEndText(const std::string& key) {
    // The running countdown is stopped before the text is set, otherwise its next tick would write
    // the time over the end text.
    if (mCountDown) mCountDown->stop();
    mCountDown = nullptr;
    setText(_countDown, LanguageUtil::Get(key));
}

// Takes an absolute UTC time in milliseconds and turns it into the seconds left from now. The
// countdown component sits on the label's own object, hence the check that the label exists.
void MatchRoomPopupBase::startCountDown(int64_t targetMs) {
    if (!_countDown) return;
    const int64_t seconds = match_kit::secondsTo(targetMs, core::TimeUtil::getUTCTimeNow());
    ui::UILabelCountDown* countDown = ui::UILabelCountDown::Set(*_countDown->gameObject(), static_cast<int32_t>(seconds));
    if (countDown == nullptr) return;
    // The callback belongs to the countdown component, not to the room, so it holds an engine
    // reference and tests it on each tick before using the room.
    engine::Ref<MatchRoomPopupBase> self(this);
    countDown->onCountDown = [self](ui::UILabelCountDown& cd) {
        if (self) self->OnCountDown(cd.curSecs());
    };
    mCountDown = countDown;
    // Fills the label right away instead of leaving the old text until the first tick.
    OnCountDown(seconds);
}

void MatchRoomPopupBase::OnCountDown(int64_t seconds) {
    // The key is asked for on every tick, so when the manager's stage changes while the countdown
    // runs, the wording follows at the next tick.
    const std::string key = countDownKey();
    if (key.empty()) {
        setText(_countDown, "");
        return;
    }
    const std::string time =
        LanguageUtil::FormatTime(static_cast<int32_t>(seconds), LanguageUtil::Get("Common_Time_HMS"));
    setText(_countDown, LanguageUtil::Get(key, {time}));
}

void MatchRoomPopupBase::describe(engine::Fields& f) {
    // The base class adds its fields first. Each string is the name under which a field is
    // registered, so it has to change together with whatever data refers to it, not just with the
    // member.
    ui::PanelBase::describe(f);
    f.ref("_btnBack", &MatchRoomPopupBase::_btnBack)
        .ref("_btnReadme", &MatchRoomPopupBase::_btnReadme)
        .ref("_btnReplayFight", &MatchRoomPopupBase::_btnReplayFight)
        .ref("_btnReplayEnd", &MatchRoomPopupBase::_btnReplayEnd)
        .ref("_btnInspireGold", &MatchRoomPopupBase::_btnInspireGold)
        .ref("_btnInspireSpecial", &MatchRoomPopupBase::_btnInspireSpecial)
        .ref("_btnSetSequence", &MatchRoomPopupBase::_btnSetSequence)
        .ref("_btnSelectTeam", &MatchRoomPopupBase::_btnSelectTeam)
        .ref("_fightBtns", &MatchRoomPopupBase::_fightBtns)
        .ref("_endBtns", &MatchRoomPopupBase::_endBtns)
        .ref("_setSquareBtns", &MatchRoomPopupBase::_setSquareBtns)
        .ref("_labelInspireGoldConsume", &MatchRoomPopupBase::_labelInspireGoldConsume)
        .ref("_labelInspireSpecialConsume", &MatchRoomPopupBase::_labelInspireSpecialConsume)
        .ref("_countDown", &MatchRoomPopupBase::_countDown)
        .ref("_playerGuild1", &MatchRoomPopupBase::_playerGuild1)
        .ref("_playerGuild2", &MatchRoomPopupBase::_playerGuild2)
        .ref("_glow", &MatchRoomPopupBase::_glow);
}

// ---- the local room ----

void GuildMatchPopup::bindEvents() {
    // Binds the shared buttons first, then adds the two whose requests belong to the local
    // tournament, and the inspiration result, which this room shows itself.
    MatchRoomPopupBase::bindEvents();
    onClick(_btnSetSequence.get(), [] { GuildMatchRequests::OnSetSquraeInfo(); });
    onClick(_btnSelectTeam.get(), [] { GuildMatchRequests::OnSelectGuildMembers(); });
    subscribe(core::MsgID::GUILD_MATCH_INSPIRE,
              [this](int32_t id, const core::BundlePtr& bundle) { HandleMessage(id, bundle); });
}

void GuildMatchPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const gm::PBMsgEnterGuildMatchFightRes>>("Res") : nullptr;
    // The true marks the first fill, which sets the round baseline in roundGate. With no bundle or
    // no "Res" in it, the room opens without data.
    if (res) SetData(*res, true);
    ui::PanelBase::initialize(bundle);
}

void GuildMatchPopup::refreshPanel(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const gm::PBMsgEnterGuildMatchFightRes>>("Res") : nullptr;
    // The false lets roundGate compare rounds, so this reply may be held back in favour of a
    // replay.
    if (res) SetData(*res, false);
    ui::PanelBase::refreshPanel(bundle);
}

int GuildMatchPopup::getMyGuildIndex(const gm::PBMsgEnterGuildMatchFightRes& res) {
    return MatchRoomRules::localOwnSide(res.stat().guild_square(), myGuildId());
}

bool GuildMatchPopup::isFinish(const gm::PBMsgEnterGuildMatchFightRes& res) {
    return MatchRoomRules::localDecided(res.stat().guild_square());
}

void GuildMatchPopup::SetData(const gm::PBMsgEnterGuildMatchFightRes& res, bool init) {
    // Both cards read from the same list, sides 0 and 1, so a reply with fewer than two guilds is
    // dropped and the room stays as it was.
    if (!res.has_stat() || res.stat().guild_square_size() < 2) return;
    GuildMatchManager& manager = GuildMatchManager::Instance();
    const int own = getMyGuildIndex(res);
    const bool decided = isFinish(res);
    // Set before the gate, because sendRoundReport uses it when the gate holds this reply back.
    m_roomIndex = res.stat().guild_match_index();
    // Nothing on screen has been touched yet, so a held-back reply leaves the earlier state
    // visible.
    if (roundGate(own, decided, init)) return;
    mNeedRefresh = false;
    hideGroups();
    showCards();
    manager.SetRoomInfo(m_roomIndex);
    m_decided = decided;
    // The cards get the end stage as soon as the match is decided, even if the tournament as a
    // whole is still fighting. The countdown and the buttons below work with the manager's own
    // stage instead.
    m_stage = decided ? GM::E_GUILD_MATCH_FIGHT_END : manager.MatchStatus;
    if (_playerGuild1)
        _playerGuild1->SetData(m_stage, 0, &res.stat().guild_square(), &res.square_info(), &res.result_role_list(),
                               own == 0);
    if (_playerGuild2)
        _playerGuild2->SetData(m_stage, 1, &res.stat().guild_square(), &res.square_info(), &res.result_role_list(),
                               own == 1);
    const int stage = manager.MatchStatus;
    if (MatchRoomRules::localEndText(stage, decided, manager.NextRoundTime)) {
        showEndText("GuildMatch_Popup_CountDown_End");
    } else {
        // NextRoundTime is in seconds while startCountDown expects milliseconds.
        startCountDown(SecondsToMs(manager.NextRoundTime));
    }
    // The buttons go by mIsFinish, which roundGate updates on opening and when the round changes,
    // not by the result in this reply.
    showButtons(MatchRoomRules::localButtons(own, stage, mIsFinish));
    // The own index was found in guild_square but is used on square_info; equal sizes make it
    // valid there too. Prices matter only to a member during the fight, so other cases skip this.
    if (own >= 0 && stage == GM::E_GUILD_MATCH_FIGHT && res.square_info_size() == res.stat().guild_square_size()) {
        const auto& square = res.square_info(own);
        if (square.has_buff_list()) SetBuffInfo(square.buff_list().buff_list());
    }
}

std::string GuildMatchPopup::countDownKey() const {
    return MatchRoomRules::localCountDownKey(GuildMatchManager::Instance().MatchStatus);
}

void GuildMatchPopup::SetBuffInfo(const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBuff>& buffs) {
    // The entries have to be noted before the prices are shown, because showPrices reads the
    // stored fields and not the new list.
    noteBuffs(buffs, mInspireGold, mInspireProps);
    showPrices(mInspireGold, mInspireProps, _labelInspireGoldConsume, _labelInspireSpecialConsume);
}

// Handles the result of an inspiration in three steps that depend on their order: compare the new
// buffs with the stored ones, announce a gain, then store the new ones and refresh the cards.
void GuildMatchPopup::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (msgID != core::MsgID::GUILD_MATCH_INSPIRE || !bundle) return;
    auto res = bundle->getValue<std::shared_ptr<const gm::PBMsgGuildMatchInspireRes>>("Res");
    if (!res || !res->has_buff_list()) return;
    const auto& buffs = res->buff_list().buff_list();
    int noted = 0;
    for (const auto& buff : buffs) {
        if (buff.next_consume().props_list_size() < 1) continue;
        // Points at the stored entry of the same type; other types give null and are ignored.
        const gm::PBGuildMatchBuff* seen = buff.inspire_type() == kGoldInspire    ? &mInspireGold
                                           : buff.inspire_type() == kPropsInspire ? &mInspireProps
                                                                                  : nullptr;
        // A changed role_buff_value means a purchase of this type went through. The gain shown
        // comes from the stored entry, the one the confirmation offered, not from the new entry,
        // which describes the next purchase. With a stored value of 500 the popup gets "bao_5". If
        // both types changed, the later one in the list is shown.
        if (seen && seen->role_buff_value() != buff.role_buff_value()) noted = seen->value();
    }
    // Stays 0 when nothing changed or when no entry had been stored yet, and then neither popup
    // nor sound appears.
    if (noted > 0) {
        core::BundlePtr effect = core::Bundle::create();
        effect->setValue("value", MatchRoomRules::valueUpSprites(noted));
        ui::PanelManager::Instance().ShowPopup(match_paths::kValueUpPopup, effect);
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kInspireAudio);
    }
    // Must follow the comparison above: storing the new entries earlier would make every value
    // equal and no gain would ever be announced.
    SetBuffInfo(buffs);
    if (_playerGuild1) _playerGuild1->RefreshInspire(buffs);
    if (_playerGuild2) _playerGuild2->RefreshInspire(buffs);
}

void GuildMatchPopup::onInspire(int type) {
    core::BundlePtr bundle = core::Bundle::create();
    // Hands over the noted entry of the chosen type. The popup builds its text from this one, so
    // the price and gain it names are those of the last reply.
    bundle->setValue("Buff", type == kGoldInspire ? mInspireGold : mInspireProps);
    bundle->setValue("Type", type);
    ui::PanelManager::Instance().ShowPopup(match_paths::kConfirmPopup, bundle);
}

// Called by the confirmation popup, not by the room's own buttons. The request runs inside
// m_inspire, which decides whether it goes out, and the result is passed on to the caller. The
// room id is read at the moment of sending.
bool GuildMatchPopup::requestInspire(int type) {
    return m_inspire.send([type] {
        GuildMatchRequests::GuildMatchInspire(type, GuildMatchManager::Instance().CurrentRoomId);
    });
}

// Uses the index and round stored from the reply that triggered the replay, while the two requests
// below ask for the manager's current room.
void GuildMatchPopup::sendRoundReport() { GuildMatchRequests::GuildMatchGetReportByIndex(m_roomIndex, mCurrentRound); }
void GuildMatchPopup::sendRoom() { GuildMatchRequests::GuildMatchGetFightInfo(GuildMatchManager::Instance().CurrentRoomId); }
void GuildMatchPopup::sendReportList() { GuildMatchRequests::GuildMatchReportReq(GuildMatchManager::Instance().CurrentRoomId); }

void GuildMatchPopup::PreDestroy() {
    // The manager outlives this popup, so the room has to be taken out of it here.
    GuildMatchManager::Instance().ClearRoomInfo();
    MatchRoomPopupBase::PreDestroy();
}

// ---- the cross-server room ----

void GuildGlobalMatchPopup::bindEvents() {
    MatchRoomPopupBase::bindEvents();
    onClick(_btnSetSequence.get(), [] { GuildGlobalMatchRequests::GuildGlobalMatchOnSetSquraeInfo(); });
    onClick(_btnSelectTeam.get(), [] { GuildGlobalMatchRequests::GuildGlobalMatchOnSelectGuildMembers(); });
    // Registered as the local room is; the cross-server tournament has no inspiration result.
    subscribe(core::MsgID::GUILD_MATCH_INSPIRE, [](int32_t, const core::BundlePtr&) {});
}

void GuildGlobalMatchPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ggm::PBS2CMsgMatchGroupInfoRes>>("Res") : nullptr;
    if (res) SetData(*res, true);
    ui::PanelBase::initialize(bundle);
}

void GuildGlobalMatchPopup::refreshPanel(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ggm::PBS2CMsgMatchGroupInfoRes>>("Res") : nullptr;
    if (res) SetData(*res, false);
    ui::PanelBase::refreshPanel(bundle);
}

int GuildGlobalMatchPopup::getMyGuildIndex(const ggm::PBS2CMsgMatchGroupInfoRes& res) const {
    // Side 0 is the source guild and side 1 the target guild, matching the first and second card
    // in SetData.
    return MatchRoomRules::globalOwnSide(res.stat().src_guild_info(), res.stat().des_guild_info(), myGuildId());
}

// A room also counts as finished when its match type is no longer the manager's current one: the
// tournament has moved on, whatever the results say. This relies on mMatchType having been taken
// from the same reply first.
bool GuildGlobalMatchPopup::isFinish(const ggm::PBS2CMsgMatchGroupInfoRes& res) const {
    return mMatchType != GuildGlobalMatchManager::Instance().MatchType ||
           res.stat().src_guild_info().fight_result() > 0 || res.stat().des_guild_info().fight_result() > 0;
}

void GuildGlobalMatchPopup::SetData(const ggm::PBS2CMsgMatchGroupInfoRes& res, bool init) {
    // Each card shows one of the two guilds, so a reply missing either is dropped before any state
    // changes.
    if (!res.has_stat() || !res.stat().has_src_guild_info() || !res.stat().has_des_guild_info()) return;
    GuildGlobalMatchManager& manager = GuildGlobalMatchManager::Instance();
    // Has to come before isFinish, which compares this field with the manager's match type. The
    // index and type are also needed by the requests that roundGate and onEnable send.
    mMatchType = res.stat().match_type();
    m_roomIndex = res.stat().guild_match_index();
    manager.SetRoomInfo(mMatchType, m_roomIndex);
    const int own = getMyGuildIndex(res);
    const bool decided = isFinish(res);
    if (roundGate(own, decided, init)) return;
    mNeedRefresh = false;
    hideGroups();
    showCards();
    m_decided = decided;
    // As in the local room, a decided match puts the cards into their end stage ahead of the
    // tournament.
    m_stage = decided ? GGM::E_STAT_END : manager.MatchStatus;
    // Optional parts are passed as null when the reply lacks them, so the card can tell missing
    // data from an empty message, which a plain protobuf getter would return.
    if (_playerGuild1)
        _playerGuild1->SetData(m_stage, &res.stat().src_guild_info(),
                               res.has_src_player_fight_info() ? &res.src_player_fight_info() : nullptr,
                               res.has_src_guild_fight_result() ? &res.src_guild_fight_result() : nullptr, true,
                               own == 0);
    if (_playerGuild2)
        _playerGuild2->SetData(m_stage, &res.stat().des_guild_info(),
                               res.has_des_player_fight_info() ? &res.des_player_fight_info() : nullptr,
                               res.has_des_guild_fight_result() ? &res.des_guild_fight_result() : nullptr, false,
                               own == 1);
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter(GGM::kStageTimer);
    // Without the stage timer there is no target time, so the method ends here: the cards are
    // filled, but the countdown text stays as it was and the button groups remain hidden.
    if (timer == nullptr) return;
    const int stage = manager.MatchStatus;
    if (MatchRoomRules::globalEndText(stage, decided, timer->targetTime)) {
        showEndText("GuildGlobalMatch_Popup_CountDown_End");
    } else {
        // The timer's target is already in milliseconds and needs no conversion, unlike the local
        // room's NextRoundTime.
        startCountDown(timer->targetTime);
    }
    showButtons(MatchRoomRules::globalButtons(own, stage, decided));
    // The own side picks which guild's buffs set the prices. Both sides' fight info must be
    // present, even though only one is read.
    if (own >= 0 && GGM::IsFight(stage) && res.has_src_player_fight_info() && res.has_des_player_fight_info())
        SetBuffInfo(own == 0 ? res.src_player_fight_info().buff_list() : res.des_player_fight_info().buff_list());
}

std::string GuildGlobalMatchPopup::countDownKey() const {
    // Uses the stored m_decided, since this is called from countdown ticks when no reply is at
    // hand.
    return MatchRoomRules::globalCountDownKey(GuildGlobalMatchManager::Instance().MatchStatus, m_decided);
}

void GuildGlobalMatchPopup::SetBuffInfo(const google::protobuf::RepeatedPtrField<ggm::PBCInspireBuff>& buffs) {
    noteBuffs(buffs, mInspireGold, mInspireProps);
    showPrices(mInspireGold, mInspireProps, _labelInspireGoldConsume, _labelInspireSpecialConsume);
}

// Either inspiration button ends in a toast, so this room never opens the confirmation popup and
// sends no inspiration request.
void GuildGlobalMatchPopup::onInspire(int) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(LanguageUtil::Get("GuildGlobalMatch_InspireNotOpen"), 2.0f));
}

// Sends the room alone; the stored round plays no part in this request.
void GuildGlobalMatchPopup::sendRoundReport() { GuildGlobalMatchRequests::GuildGlobalMatchGetReportByIndex(m_roomIndex); }
void GuildGlobalMatchPopup::sendRoom() {
    GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(mMatchType, GuildGlobalMatchManager::Instance().CurrentRoomId);
}
void GuildGlobalMatchPopup::sendReportList() {
    // Takes the room first and the match type second, the opposite of sendRoom above.
    GuildGlobalMatchRequests::GuildGlobalMatchReportReq(GuildGlobalMatchManager::Instance().CurrentRoomId, mMatchType);
}

void GuildGlobalMatchPopup::PreDestroy() {
    GuildGlobalMatchManager::Instance().ClearRoomInfo();
    MatchRoomPopupBase::PreDestroy();
}

// ---- the inspiration confirmation ----

void GuildMatchConfirmPopup::bindEvents() {
    onClick(_btnBack.get(), [this] { onClickClose(); });
    onClick(_btnOk.get(), [this] { onClickOk(); });
    engine::Ref<GuildMatchConfirmPopup> self(this);
    // The picture may arrive after the popup has closed. The loader is given a test that returns
    // true once the popup is gone or mDestroy is set, so a late picture can be dropped.
    match_kit::loadNoticePicture(_picture, [self] { return !self || self->mDestroy; });
}

// Builds the question from the price and the gain. Dividing by 100 drops the rest, so a value of
// 550 reads as 5. An entry without a price gives an empty text.
std::string GuildMatchConfirmPopup::GetConsumeLabel(const gm::PBGuildMatchBuff& buff) {
    if (buff.next_consume().props_list_size() < 1) return {};
    const module_props::PBPropsInfo& consume = buff.next_consume().props_list(0);
    std::string icon, name;
    if (consume.props_type() == 1 || consume.props_type() == 2) {
        auto record = itemRecord(consume.props_info_id());
        if (!record) {
            // A missing record empties the text for type 2 only; type 1 keeps the sentence with a
            // blank icon and name, the same split as in matchConsumeLabel.
            if (consume.props_type() == 2) return {};
        } else {
            icon = record->ItemResSmall;
            name = record->ItemName;
        }
    }
    return LanguageUtil::Get("GuildMatch_InspirePopup_Content",
                             {icon, std::to_string(consume.props_num()), name, std::to_string(buff.value() / 100)});
}

void GuildMatchConfirmPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mInspireType = bundle->getValue<int>("Type");
        // The content is set only when a buff was handed over, while the type is read in either
        // case because onClickOk needs it.
        if (bundle->contains("Buff"))
            ui::setIconText(_content.get(), GetConsumeLabel(bundle->getValue<gm::PBGuildMatchBuff>("Buff")));
    }
    ui::PanelBase::initialize(bundle);
}

void GuildMatchConfirmPopup::onClickOk() {
    // The room holds the guard: the confirmation closes at once, the room waits for the result.
    ui::PanelBase* panel = ui::PanelManager::Instance().CheckPanelBase(match_paths::kMatchPopup);
    // The cast gives null both when no room is open and when the open panel is of another class;
    // the popup then logs and closes without sending.
    if (auto* room = dynamic_cast<GuildMatchPopup*>(panel)) {
        room->requestInspire(mInspireType);
    } else {
        engine::Log::warning("GuildMatchConfirmPopup: no match room is open, nothing sent");
    }
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void GuildMatchConfirmPopup::onClickClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool GuildMatchConfirmPopup::onBackKey() {
    onClickClose();
    return true;
}

void GuildMatchConfirmPopup::PreDestroy() {
    // The picture is taken off the widget and mDestroy raised before the base class tears the
    // panel down, so the loader's test already reports the popup as gone.
    if (_picture) _picture->setMainTexture(nullptr);
    mDestroy = true;
    ui::PanelBase::PreDestroy();
}

void GuildMatchConfirmPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_picture", &GuildMatchConfirmPopup::_picture)
        .ref("_content", &GuildMatchConfirmPopup::_content)
        .ref("_btnBack", &GuildMatchConfirmPopup::_btnBack)
        .ref("_btnOk", &GuildMatchConfirmPopup::_btnOk);
}

// ---- the leader entries ----

void GuildMatchBrief::SetItem(const gm::PBGuildMatchBrief* brief) {
    // Without a leader to display the entry is left untouched, including any text from an earlier
    // item.
    if (brief == nullptr || !brief->has_role_display()) return;
    // The text receives the members remaining first and the total second, for example 7 and 10.
    setText(remainNum, LanguageUtil::Get("GuildMatch_ReportPopup_LastTime",
                                         {std::to_string(brief->remain_num()), std::to_string(brief->member_num())}));
    setCard(brief->role_display(), "");
}

void GuildMatchBrief::describe(engine::Fields& f) {
    heroes::HeroItembase::describe(f);
    f.ref("remainNum", &GuildMatchBrief::remainNum);
}

void GuildGlobalMatchBrief::SetItem(const ggm::PBCGuildFightInfo* brief) {
    if (brief == nullptr || !brief->has_role_display()) return;
    setText(remainNum, LanguageUtil::Get("GuildMatch_ReportPopup_LastTime",
                                         {std::to_string(brief->remain_num()), std::to_string(brief->member_num())}));
    const std::optional<engine::Color> color =
        guild::guild_kit::faceColor(brief->role_display().main_hero_id());
    // No colour for the leader's main hero ends the method here, so the guild name and the card
    // keep their earlier content although the remaining count has already been updated.
    if (!color) return;
    if (guildName) {
        guildName->setColor(*color);
        // The guild name is free text and is escaped so that markup characters in it appear as
        // written. The server name in front is joined on unescaped.
        guildName->setText(guild::GuildConstant::GetServerNameByEratingId(brief->erating_id()) +
                           gui::escapeMarkup(brief->guild_name()));
    }
    setCard(brief->role_display(), "");
}

void GuildGlobalMatchBrief::describe(engine::Fields& f) {
    heroes::HeroItembase::describe(f);
    f.ref("remainNum", &GuildGlobalMatchBrief::remainNum).ref("guildName", &GuildGlobalMatchBrief::guildName);
}

// Registers the popups and entries by name. The string is the key, not the C++ class name, so
// renaming a class must leave its string alone unless the users of that key change too.
void registerMatchRoomComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<GuildMatchPopup>("GuildMatchPopup");
    ComponentTypes::add<GuildGlobalMatchPopup>("GuildGlobalMatchPopup");
    ComponentTypes::add<GuildMatchConfirmPopup>("GuildMatchConfirmPopup");
    ComponentTypes::add<GuildMatchBrief>("GuildMatchBrief");
    ComponentTypes::add<GuildGlobalMatchBrief>("GuildGlobalMatchBrief");
}

}  // namespace features::guildmatch

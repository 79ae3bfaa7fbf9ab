/*
 * Turns the match messages of both tournaments into the guild cards of a pairing and into the
 * popup listing a guild's members. A guild card first hides its stage views, stores status and
 * guild id, then fills and shows the one view its status calls for; that view destroys its old
 * hero cards and builds new ones. The differences between the local and the cross-server match
 * come from a MatchTwin: stage tests, manager, name separator and member request. Clicks run the
 * other way: they end in OnClickFrame, which acts on the status and ids kept from the last
 * SetData.
 */
#include "features/guildmatch/match_team_views.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "protocol/module_core.pb.h"
#include "gui/drag_forwarder.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "features/guildmatch/match_requests.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::guildmatch {

namespace {

using guild::guild_kit::setText;
using match_kit::heroColor;

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using core::LanguageUtil;

using match_kit::kGoldInspire;
using match_kit::kPropsInspire;
// Distance between the origins of neighbouring cards in a row, in the row's local units: the card
// at index 3 sits at x = 240.
constexpr float kCardStep = 80;


// The parent is set first because the position and scale after it are relative to `root`. Leader
// faces are placed with base depth 15, row cards and list faces with 5.
void place(ui::CardBase* card, engine::Transform* root, engine::Vec3 position, float scale, int depth) {
    engine::Transform& t = card->transform();
    t.setParent(root, false);
    t.setLocalPosition(position);
    t.setLocalScale({scale, scale, scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), depth);
}

// Empties the caller's reference as well as destroying the object, so a second call on the same
// slot does nothing and a slot that was never filled is fine.
void destroyCard(engine::Ref<ui::CardBase>& card) {
    if (card) engine::destroyNow(card->gameObject());
    card = {};
}

// The vector is cleared too, because destroyCard alone would leave empty references behind and the
// next fill appends to the end.
void destroyCards(std::vector<engine::Ref<ui::CardBase>>& cards) {
    for (auto& card : cards) destroyCard(card);
    cards.clear();
}

// A card's press and drag go on to the view's scrolling area.
void forwardDrags(ui::CardBase& card, gui::UIScrollView* view) {
    // Without a scrolling area the card is left as it is, with no drag component added.
    if (view == nullptr) return;
    card.gameObject()->getOrAddComponent<gui::UIDragScrollView>()->setScrollView(view);
}

// The face of a view: local faces open the role's card; a cross-server leader face the guild's.
ui::CardBase* viewFace(const MatchTwin& twin, const module_define::PBRoleDisplay& display, int32_t guildId,
                       bool leader) {
    return twin.manager().CreateHeroFace(&display, false, true, guildId, leader && twin.leaderFaceIsGuild);
}

// The block two levels above a view (the view's object sits under the block's view root).
GuildMatchPlayerGuild* blockAbove(engine::GameObject* go) {
    // Each step up is tested, so an object with fewer than two ancestors, or a grandparent without
    // the block component, yields null and the click is dropped.
    engine::Transform* parent = go ? go->transform().parent() : nullptr;
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->gameObject()->getComponent<GuildMatchPlayerGuild>() : nullptr;
}

// The local message wraps its buffs in an optional submessage, so null here means that none were
// sent. The cross-server overload below never returns null, only a list that may be empty. Both
// pointers lead into `info` and last no longer than it does.
const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBuff>* buffsOf(const gm::PBGuildMatchHeroSquareInfo& info) {
    return info.has_buff_list() ? &info.buff_list().buff_list() : nullptr;
}
const google::protobuf::RepeatedPtrField<ggm::PBCInspireBuff>* buffsOf(const ggm::PBCPlayerFightInfo& info) {
    return &info.buff_list();
}

// These two overloads hide the different field names of the result messages, so one fill template
// can serve both. They return references into the message, not copies.
const auto& membersOf(const gm::PBGuildMatchResultRoleList& list) { return list.role_list(); }
const auto& membersOf(const ggm::PBCGuildFightResultInfo& list) { return list.player_list(); }

}  // namespace

// ---- the bar ----

void GuildMatchProgressBar::setValue(int value) {
    // The bar is drawn in cells: with a _cellWidth of 12, a value of 5 makes it 60 wide. Zero or
    // less hides the bar object, while the label is still written. The label prints mMax, so the
    // maximum has to be set before the value. Without a _progress widget only mValue changes.
    mValue = value;
    if (!_progress) return;
    _progress->gameObject()->setActive(value > 0);
    _progress->setWidth(value * _cellWidth);
    setText(_num, LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(value), std::to_string(mMax)}));
}

void GuildMatchProgressBar::describe(engine::Fields& f) {
    f.ref("_progress", &GuildMatchProgressBar::_progress)
        .value("_cellWidth", &GuildMatchProgressBar::_cellWidth)
        .ref("_num", &GuildMatchProgressBar::_num);
}

// ---- the line-up view ----

void GuildMatchTeamInfoSetSquare::SetData(const gm::PBGuildMatchBrief* brief) {
    // A message without a role display changes nothing: the view keeps the power and face it had.
    if (brief == nullptr || !brief->has_role_display()) return;
    fill(brief->role_display(), brief->power(), brief->guild_id());
}

void GuildMatchTeamInfoSetSquare::SetData(const ggm::PBCGuildFightInfo* info) {
    if (info == nullptr || !info->has_role_display()) return;
    fill(info->role_display(), info->power(), info->guild_id());
}

// Shared by both SetData overloads once they have unpacked their message. The old face goes before
// the new one is requested, so when no face can be made the view shows the new power and no face,
// rather than another leader's.
void GuildMatchTeamInfoSetSquare::fill(const module_define::PBRoleDisplay& display, int64_t power, int32_t guildId) {
    setText(_guildPower, LanguageUtil::Get("GuildMatch_GuildPower", {std::to_string(power)}));
    destroyCard(m_face);
    ui::CardBase* card = viewFace(twin(), display, guildId, true);
    if (card == nullptr) return;
    place(card, _leaderIconRoot.get(), {0, 0, 0}, 0.7f, 15);
    m_face = engine::Ref<ui::CardBase>(card);
}

void GuildMatchTeamInfoSetSquare::describe(engine::Fields& f) {
    f.ref("_guildPower", &GuildMatchTeamInfoSetSquare::_guildPower)
        .ref("_leaderIconRoot", &GuildMatchTeamInfoSetSquare::_leaderIconRoot);
}

// ---- the fight view ----

void GuildMatchTeamInfoFight::SetData(const gm::PBGuildMatchHeroSquareInfo* info) { fill(info); }
void GuildMatchTeamInfoFight::SetData(const ggm::PBCPlayerFightInfo* info) { fill(info); }

// One body for two unrelated message types that share their accessor names; only the buff list
// differs, and buffsOf evens that out. The early returns form steps: with no role display or no
// hero colour nothing changes, and with no hero list only the name and power do.
template <typename Info>
void GuildMatchTeamInfoFight::fill(const Info* info) {
    if (info == nullptr || !info->has_role_display()) return;
    const module_define::PBRoleDisplay& role = info->role_display();
    const std::optional<int> color = heroColor(role.main_hero_id());
    if (!color) return;
    // Another player's name: escaped before the colour wraps it.
    setText(_playerName, core::ConstDefine::GetColoredString(gui::escapeMarkup(role.role_name()), *color));
    setText(_power, LanguageUtil::Get("GuildMatch_Popup_Player_TotalPower_Fight", {std::to_string(role.power())}));
    if (!info->has_hero_list()) return;
    // Cleared only after the hero list is known to be present, so a message without one keeps the
    // cards on show.
    destroyCards(mCards);
    // The icons count the remaining energy from the front: with three icons and an energy of 2,
    // the first two keep full colour and the third turns grey. The order of _hps is therefore the
    // order on screen.
    for (size_t i = 0; i < _hps.size(); ++i)
        if (_hps[i]) _hps[i]->setSaturation(static_cast<int>(i) < info->remain_energy() ? 1.0f : 0.0f);
    const auto& heroes = info->hero_list().hero_list();
    for (int i = 0; i < heroes.size(); ++i) {
        ui::CardBase* card = ui::CardCreater::CreateHeroCard(heroes.Get(i).hero_id(), false);
        if (card == nullptr) continue;  // the gap keeps its place
        // The position follows the hero's index, not the number of cards made: if hero 1 of three
        // gets no card, the others stand at 0 and 160. For the same reason an index into mCards
        // need not match the index in the hero list.
        place(card, _iconRoot.get(), {kCardStep * static_cast<float>(i), 0, 0}, 0.6f, 5);
        forwardDrags(*card, _teamView.get());
        mCards.emplace_back(card);
    }
    // One buff alone leaves the labels and the click as they were.
    const auto* buffs = buffsOf(*info);
    if (buffs && buffs->size() >= 2) {
        applyBuffs(*buffs);
        // The click on the team area is bound on this path alone, so it starts to work with the
        // first message that carries two or more buffs.
        bindClick();
    }
}

// Writes one label per known inspiration type and skips other types. A label whose type is missing
// from the list keeps its text, and if a type occurs twice the later entry wins. A buff value of
// 1250 is shown as 12.
template <typename Buffs>
void GuildMatchTeamInfoFight::applyBuffs(const Buffs& buffs) {
    for (const auto& buff : buffs) {
        // Hundredths of a percent, shown as whole percents truncated toward zero.
        const std::string value = std::to_string(buff.role_buff_value() / 100);
        if (buff.inspire_type() == kGoldInspire) {
            setText(_inspireGold, LanguageUtil::Get("GuildMatch_Popup_Player_Inspire_Gold", {value}));
        } else if (buff.inspire_type() == kPropsInspire) {
            setText(_inspireSpecial, LanguageUtil::Get("GuildMatch_Popup_Player_Inspire_Special", {value}));
        }
    }
}

// Updates only the inspiration texts and leaves the hero cards standing. Unlike fill, it also
// accepts a list with a single buff.
void GuildMatchTeamInfoFight::refreshInspire(const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBuff>& buffs) {
    applyBuffs(buffs);
}
void GuildMatchTeamInfoFight::refreshInspire(const google::protobuf::RepeatedPtrField<ggm::PBCInspireBuff>& buffs) {
    applyBuffs(buffs);
}

// The team area is a click target of its own, so its click is handed to the enclosing guild card,
// which knows the stage and the ids. The card is looked up at the moment of the click, not when
// the listener is bound.
void GuildMatchTeamInfoFight::bindClick() {
    if (!_teamView) return;
    engine::Ref<GuildMatchTeamInfoFight> self(this);
    gui::UIEventListener::Get(*_teamView->gameObject())->setOnClick([self](engine::GameObject&) {
        if (!self) return;
        if (GuildMatchPlayerGuild* block = blockAbove(self->gameObject())) block->OnClickFrame();
    });
    m_clickBound = true;
}

void GuildMatchTeamInfoFight::describe(engine::Fields& f) {
    f.ref("_playerName", &GuildMatchTeamInfoFight::_playerName)
        .ref("_power", &GuildMatchTeamInfoFight::_power)
        .ref("_iconRoot", &GuildMatchTeamInfoFight::_iconRoot)
        .ref("_inspireGold", &GuildMatchTeamInfoFight::_inspireGold)
        .ref("_inspireSpecial", &GuildMatchTeamInfoFight::_inspireSpecial)
        .ref("_teamView", &GuildMatchTeamInfoFight::_teamView)
        .refs("_hps", &GuildMatchTeamInfoFight::_hps);
}

// ---- the finish view ----

void GuildMatchTeamInfoFinish::SetData(const gm::PBGuildMatchBrief* brief, const gm::PBGuildMatchResultRoleList* result) {
    fill(brief, result);
}

void GuildMatchTeamInfoFinish::SetData(const ggm::PBCGuildFightInfo* info, const ggm::PBCGuildFightResultInfo* result) {
    fill(info, result);
}

void GuildMatchTeamInfoFinish::clear() {
    destroyCard(m_leader);
    destroyCards(m_members);
}

// Shared by both tournaments. The win mark is switched off before the first check, so each early
// return leaves it hidden: no guild display, no leader face or no member list. After clear() has
// run, a failed leader face also means that no member cards are shown.
template <typename Guild, typename Members>
void GuildMatchTeamInfoFinish::fill(const Guild* guild, const Members* members) {
    if (_win) _win->setActive(false);
    if (guild == nullptr || !guild->has_role_display()) return;
    setText(_guildPower,
            LanguageUtil::Get("GuildMatch_Popup_Player_TotalPower_End", {std::to_string(guild->power())}));
    clear();
    ui::CardBase* leader = viewFace(twin(), guild->role_display(), guild->guild_id(), true);
    if (leader == nullptr) return;
    place(leader, _leaderIconRoot.get(), {0, 0, 0}, 0.8f, 15);
    m_leader = engine::Ref<ui::CardBase>(leader);
    if (members == nullptr) return;
    const auto& list = membersOf(*members);
    for (int i = 0; i < list.size(); ++i) {
        // A member without a display, or one whose face cannot be made, leaves a gap: the others
        // keep the place given by their index in the list.
        if (!list.Get(i).has_role_display()) continue;
        ui::CardBase* card = viewFace(twin(), list.Get(i).role_display(), guild->guild_id(), false);
        if (card == nullptr) continue;
        place(card, _memberIconRoot.get(), {kCardStep * static_cast<float>(i), 0, 0}, 0.65f, 5);
        forwardDrags(*card, _teamView.get());
        m_members.emplace_back(card);
    }
    // The mark appears only for a fight result of exactly 1, and only once the leader and the
    // member row have been built.
    if (_win && guild->fight_result() == 1) _win->setActive(true);
}

void GuildMatchTeamInfoFinish::describe(engine::Fields& f) {
    f.ref("_leaderIconRoot", &GuildMatchTeamInfoFinish::_leaderIconRoot)
        .ref("_memberIconRoot", &GuildMatchTeamInfoFinish::_memberIconRoot)
        .ref("_guildPower", &GuildMatchTeamInfoFinish::_guildPower)
        .ref("_win", &GuildMatchTeamInfoFinish::_win)
        .ref("_teamView", &GuildMatchTeamInfoFinish::_teamView);
}

// ---- the guild card ----

void GuildMatchPlayerGuild::hideViews(bool myGuild) {
    // All stage views go off before the status is examined, so an unknown status or missing stage
    // data leaves the card with no view instead of a stale one.
    if (_fightView) _fightView->gameObject()->setActive(false);
    if (_finishView) _finishView->gameObject()->setActive(false);
    if (_setSquareView) _setSquareView->gameObject()->setActive(false);
    if (_myGuild) _myGuild->setActive(myGuild);
}

// Writes the part of the card that is the same in each stage. The stored status and guild id are
// what OnClickFrame and ownGuild work with later, so this has to run before a click or an
// inspiration update can act on the right guild.
template <typename Guild>
void GuildMatchPlayerGuild::fillCommon(int status, const Guild& guild, const char* flagSprite) {
    mStatus = status;
    mGuildId = guild.guild_id();
    if (_bar) {
        // The maximum goes first because setValue prints both numbers: 18 remaining of 30 members
        // would otherwise appear beside the previous maximum.
        _bar->setMax(guild.member_num());
        _bar->setValue(guild.remain_num());
    }
    // The guild name is text chosen by players, so it is escaped to keep its characters from being
    // read as label markup. The separator is a space for the local match and empty for the
    // cross-server one.
    setText(_name, guild::GuildConstant::GetServerNameByEratingId(guild.erating_id()) +
                       twin().nameSeparator + gui::escapeMarkup(guild.guild_name()));
    if (_flag) _flag->setSpriteName(flagSprite);
}

void GuildMatchPlayerGuild::SetData(
    int status, int index, const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBrief>* briefs,
    const google::protobuf::RepeatedPtrField<gm::PBGuildMatchHeroSquareInfo>* simpleInfo,
    const google::protobuf::RepeatedPtrField<gm::PBGuildMatchResultRoleList>* resuleRoleInfo, bool myGuild) {
    // The three lists run parallel, and `index` picks the same side in each. Hiding comes before
    // the range check, so a bad index leaves the card without a view but with its previous name,
    // bar and ids.
    hideViews(myGuild);
    if (briefs == nullptr || index < 0 || index >= briefs->size()) return;
    const gm::PBGuildMatchBrief& brief = briefs->Get(index);
    // The local match reads the side's role from the square type: 1 gives icon_shou, other values
    // icon_gong. The cross-server overload gets the same choice from its `attacker` flag.
    fillCommon(status, brief, brief.sqaure_type() == 1 ? "icon_shou" : "icon_gong");
    const MatchTwin& t = twin();
    if (t.lineUpStage(status)) {
        if (_setSquareView) {
            _setSquareView->gameObject()->setActive(true);
            _setSquareView->SetData(&brief);
        }
    } else if (t.fightStage(status)) {
        if (simpleInfo && index < simpleInfo->size()) {
            const gm::PBGuildMatchHeroSquareInfo& info = simpleInfo->Get(index);
            // Kept even when there is no fight view, since a click on the card in the fight stage
            // asks for this role. If the message has no role display, protobuf hands out a default
            // instance and the id is the field's default.
            mCurrentRoleId = info.role_display().role_id();
            if (_fightView) {
                _fightView->gameObject()->setActive(true);
                _fightView->SetData(&info);
            }
        }
    } else if (t.finishStage(status)) {
        if (resuleRoleInfo && index < resuleRoleInfo->size() && _finishView) {
            _finishView->gameObject()->setActive(true);
            _finishView->SetData(&brief, &resuleRoleInfo->Get(index));
        }
    }
}

// Takes the same path as the local overload, but the caller has already picked the side, so a null
// pointer takes the place of the index checks. A null `fightInfo` or `resuleInfo` leaves that
// stage's view hidden.
void GuildMatchPlayerGuild::SetData(int status, const ggm::PBCGuildFightInfo* info,
                                    const ggm::PBCPlayerFightInfo* fightInfo,
                                    const ggm::PBCGuildFightResultInfo* resuleInfo, bool attacker, bool myGuild) {
    hideViews(myGuild);
    if (info == nullptr) return;
    fillCommon(status, *info, attacker ? "icon_gong" : "icon_shou");
    const MatchTwin& t = twin();
    if (t.lineUpStage(status)) {
        if (_setSquareView) {
            _setSquareView->gameObject()->setActive(true);
            _setSquareView->SetData(info);
        }
    } else if (t.fightStage(status)) {
        if (fightInfo) {
            mCurrentRoleId = fightInfo->role_display().role_id();
            if (_fightView) {
                _fightView->gameObject()->setActive(true);
                _fightView->SetData(fightInfo);
            }
        }
    } else if (t.finishStage(status)) {
        if (resuleInfo && _finishView) {
            _finishView->gameObject()->setActive(true);
            _finishView->SetData(info, resuleInfo);
        }
    }
}

// False while the player has no guild data. The id is cast because the card keeps its guild id as
// a signed 32-bit value.
bool GuildMatchPlayerGuild::ownGuild() const {
    const auto& base = app::PlayerData::Instance().guildBase;
    return base && static_cast<int32_t>(base->guild_id()) == mGuildId;
}

// The card of any other guild ignores the list, so its inspiration labels stay untouched. The
// texts are written even if the fight view is hidden at that moment.
void GuildMatchPlayerGuild::RefreshInspire(const google::protobuf::RepeatedPtrField<gm::PBGuildMatchBuff>& buffs) {
    if (ownGuild() && _fightView) _fightView->refreshInspire(buffs);
}
void GuildMatchPlayerGuild::RefreshInspire(const google::protobuf::RepeatedPtrField<ggm::PBCInspireBuff>& buffs) {
    if (ownGuild() && _fightView) _fightView->refreshInspire(buffs);
}

// What a click does depends on the stage of the last SetData: in the line-up it requests this
// guild's members for the manager's current room, in the fight it opens the role now fighting, and
// after the end it does nothing.
void GuildMatchPlayerGuild::OnClickFrame() {
    const MatchTwin& t = twin();
    if (t.lineUpStage(mStatus)) {
        t.requestMembers(t.manager().CurrentRoomId, mGuildId);
    } else if (t.fightStage(mStatus)) {
        MatchNeighbourRequests::onRoleInfo(mCurrentRoleId);
    }
}

// Binds the click on the card's own object. The fight view's team area reaches the same
// OnClickFrame through its own listener, so both spots behave alike.
void GuildMatchPlayerGuild::start() {
    engine::Ref<GuildMatchPlayerGuild> self(this);
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self) self->OnClickFrame();
    });
}

void GuildMatchPlayerGuild::describe(engine::Fields& f) {
    f.ref("_bar", &GuildMatchPlayerGuild::_bar)
        .ref("_fightView", &GuildMatchPlayerGuild::_fightView)
        .ref("_finishView", &GuildMatchPlayerGuild::_finishView)
        .ref("_setSquareView", &GuildMatchPlayerGuild::_setSquareView)
        .ref("_flag", &GuildMatchPlayerGuild::_flag)
        .ref("_name", &GuildMatchPlayerGuild::_name)
        .ref("_myGuild", &GuildMatchPlayerGuild::_myGuild);
}

// ---- the member list ----

void GuildMatchMemberInfoItem::Setdata(const module_define::PBRoleDisplay* display, int32_t guildId) {
    // The role id is stored before the face is made, so the row's click has its target even if no
    // face comes back. In that case the name, power and level are not written either.
    if (display == nullptr) return;
    mRoleId = display->role_id();
    destroyCard(m_face);
    ui::CardBase* card = twin().manager().CreateHeroFace(display, false, false, guildId, false);
    if (card == nullptr) return;
    place(card, _faceRoot.get(), {0, 0, 0}, 0.9f, 5);
    m_face = engine::Ref<ui::CardBase>(card);
    if (_name) {
        // The colour is taken from the new card, which is why the face has to exist before the
        // name is written. It is set on the label itself, so the name needs only escaping and no
        // colour markup.
        _name->setColor(core::ConstDefine::GetColor(card->CardColor()));
        _name->setText(gui::escapeMarkup(display->role_name()));
    }
    setText(_power,
            LanguageUtil::Get("GuildMatch_MemberInfoPopup_Item_Power", {LanguageUtil::CompressNumber(display->power())}));
    setText(_level, std::to_string(display->role_lvl()));
}

void GuildMatchMemberInfoItem::onClick() { MatchNeighbourRequests::onRoleInfo(mRoleId); }

void GuildMatchMemberInfoItem::start() {
    engine::Ref<GuildMatchMemberInfoItem> self(this);
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self) self->onClick();
    });
    // Presses and drags scroll the list from any row.
    gameObject()->getOrAddComponent<gui::UIDragScrollView>();
}

void GuildMatchMemberInfoItem::describe(engine::Fields& f) {
    f.ref("_faceRoot", &GuildMatchMemberInfoItem::_faceRoot)
        .ref("_name", &GuildMatchMemberInfoItem::_name)
        .ref("_power", &GuildMatchMemberInfoItem::_power)
        .ref("_level", &GuildMatchMemberInfoItem::_level);
}

// Prepares what CreateItems relies on: the frame, the row height and a hidden template. The frame
// is built in code under the "Center" object, or under the popup itself when there is none.
void GuildMatchMemberInfoPopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    m_frame = ui::ScrollFrame::Create(center ? &center->transform() : &transform());
    if (m_frame) {
        m_frame->SetTitleKey("GuildMatch_MemberInfoPopup_Title");
        m_frame->ResizeHeight(800);
        m_frame->AdjustButtonCloseZAxis(-1);
    }
    if (_itemTemplate) {
        // The height of the template's collider becomes the step between rows. Without a collider
        // mSizeY keeps the value it had.
        if (auto* box = _itemTemplate->getComponent<engine::BoxCollider>()) mSizeY = box->size().y;
        _itemTemplate->setActive(false);
    }
}

void GuildMatchMemberInfoPopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { OnClickBtnClose(); });
}

// The message travels in the bundle under "Res" as a shared pointer to const. If the bundle or the
// entry is missing, the rows already shown stay.
void GuildMatchMemberInfoPopup::fromBundle(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const gm::PBMsgMemberInfoRes>>("Res") : nullptr;
    if (res) CreateItems(*res);
}

void GuildMatchMemberInfoPopup::initialize(const core::BundlePtr& bundle) {
    fromBundle(bundle);
    ui::PanelBase::initialize(bundle);
}

void GuildMatchMemberInfoPopup::refreshPanel(const core::BundlePtr& bundle) {
    fromBundle(bundle);
    ui::PanelBase::refreshPanel(bundle);
}

// The comparison has to be strict: two equal powers must compare false both ways for the sort to
// be valid. As the sort is stable, such members keep the order of the message: powers 50, 90, 50
// become 90, first 50, second 50.
bool GuildMatchMemberInfoPopup::sortRoleByPower(const module_define::PBRoleDisplay& a,
                                                const module_define::PBRoleDisplay& b) {
    return a.power() > b.power();
}

// Rebuilds the list from nothing on each call. The count, the empty-state objects and the removal
// of old rows come before the early return, so an empty guild also clears the rows of the one
// shown before.
void GuildMatchMemberInfoPopup::CreateItems(const gm::PBMsgMemberInfoRes& res) {
    const int count = res.role_display_size();
    setText(_memberNum, LanguageUtil::Get("GuildMatch_MemberInfoPopup_MemberNum", {std::to_string(count)}));
    if (_noneMember) _noneMember->setActive(count == 0);
    if (_hasMember) _hasMember->setActive(count > 0);
    for (auto& item : mItems)
        if (item) engine::destroyNow(item->gameObject());
    mItems.clear();
    if (count == 0 || !_itemTemplate) return;
    // The message is const, so the sort works on copies. They live until this method returns, and
    // the rows are filled from them inside the loop.
    std::vector<module_define::PBRoleDisplay> roles(res.role_display().begin(), res.role_display().end());
    std::stable_sort(roles.begin(), roles.end(), sortRoleByPower);
    // Without an _itemRoot the rows become siblings of the template.
    engine::GameObject* root = _itemRoot ? _itemRoot->gameObject() : _itemTemplate->transform().parent()->gameObject();
    for (size_t i = 0; i < roles.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_itemTemplate, root);
        // The template is kept inactive, so each copy is switched on explicitly.
        go->setActive(true);
        // Rows run downward from the root's origin: with a row height of 110 the third row lies at
        // y = -220.
        go->transform().setLocalPosition({0, -static_cast<float>(i) * mSizeY, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<GuildMatchMemberInfoItem>();
        // All copies come from the same template, so if the first lacks the component the rest
        // would too. The stray copy is removed and the loop ends.
        if (item == nullptr) {
            engine::destroyNow(go);
            break;
        }
        item->Setdata(&roles[i], res.guild_id());
        mItems.emplace_back(item);
    }
    _itemTemplate->setActive(false);
}

void GuildMatchMemberInfoPopup::OnClickBtnClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// Leaves by the same way as the frame's close button, so both go through the panel manager.
bool GuildMatchMemberInfoPopup::onBackKey() {
    OnClickBtnClose();
    return true;
}

void GuildMatchMemberInfoPopup::describe(engine::Fields& f) {
    // The panel's own fields are described first, then the ones added here.
    ui::PanelBase::describe(f);
    f.ref("_itemTemplate", &GuildMatchMemberInfoPopup::_itemTemplate)
        .ref("_itemRoot", &GuildMatchMemberInfoPopup::_itemRoot)
        .ref("_memberNum", &GuildMatchMemberInfoPopup::_memberNum)
        .ref("_noneMember", &GuildMatchMemberInfoPopup::_noneMember)
        .ref("_hasMember", &GuildMatchMemberInfoPopup::_hasMember);
}

// The local and the cross-server class of each view are registered separately, each under its own
// class name. A new view class needs its line here as well.
void registerMatchTeamComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<GuildMatchProgressBar>("GuildMatchProgressBar");
    ComponentTypes::add<GuildGlobalMatchProgressBar>("GuildGlobalMatchProgressBar");
    ComponentTypes::add<GuildMatchTeamInfoSetSquare>("GuildMatchTeamInfoSetSquare");
    ComponentTypes::add<GuildGlobalMatchTeamInfoSetSquare>("GuildGlobalMatchTeamInfoSetSquare");
    ComponentTypes::add<GuildMatchTeamInfoFight>("GuildMatchTeamInfoFight");
    ComponentTypes::add<GuildGlobalMatchTeamInfoFight>("GuildGlobalMatchTeamInfoFight");
    ComponentTypes::add<GuildMatchTeamInfoFinish>("GuildMatchTeamInfoFinish");
    ComponentTypes::add<GuildGlobalMatchTeamInfoFinish>("GuildGlobalMatchTeamInfoFinish");
    ComponentTypes::add<GuildMatchPlayerGuild>("GuildMatchPlayerGuild");
    ComponentTypes::add<GuildGlobalMatchPlayerGuild>("GuildGlobalMatchPlayerGuild");
    ComponentTypes::add<GuildMatchMemberInfoItem>("GuildMatchMemberInfoItem");
    ComponentTypes::add<GuildGlobalMatchMemberInfoItem>("GuildGlobalMatchMemberInfoItem");
    ComponentTypes::add<GuildMatchMemberInfoPopup>("GuildMatchMemberInfoPopup");
    ComponentTypes::add<GuildGlobalMatchMemberInfoPopup>("GuildGlobalMatchMemberInfoPopup");
}

// ---- the traits ----

namespace {

// The twins store these functions instead of a manager reference, so building a twin does not
// touch the manager; Instance() runs only when twin.manager() is called.
MatchManagerBase& localManager() { return GuildMatchManager::Instance(); }
MatchManagerBase& globalManager() { return GuildGlobalMatchManager::Instance(); }

}  // namespace

// The values are matched to MatchTwin's members by position, so a change in the member order has
// to be repeated in both twins. The static is built on the first call and then shared, so the
// returned reference stays valid for its users.
const MatchTwin& localMatchTwin() {
    static const MatchTwin twin{
        Normal,
        localManager,
        [](int s) { return s == GuildMatchManager::E_GUILD_MATCH_SET_SQUARE; },
        [](int s) { return s == GuildMatchManager::E_GUILD_MATCH_FIGHT; },
        [](int s) {
            // Two stages count as finished here, and both show the finish view.
            return s == GuildMatchManager::E_GUILD_MATCH_FIGHT_END || s == GuildMatchManager::E_GUILD_MATCH_STAT_END;
        },
        GuildMatchManager::E_GUILD_MATCH_FIGHT_END,
        " ",
        [](int room, int32_t guild) { GuildMatchRequests::GetGuildMemberInfo(room, guild); },
        false};
    return twin;
}

// The stage tests are left to the manager's own predicates instead of being compared with single
// stages. The closing `true` affects leader faces only, as viewFace combines it with its `leader`
// argument.
const MatchTwin& globalMatchTwin() {
    static const MatchTwin twin{
        Global,
        globalManager,
        [](int s) { return GuildGlobalMatchManager::IsPrepare(s); },
        [](int s) { return GuildGlobalMatchManager::IsFight(s); },
        [](int s) { return GuildGlobalMatchManager::IsEnd(s); },
        GuildGlobalMatchManager::E_STAT_END,
        "",
        [](int room, int32_t guild) { GuildGlobalMatchRequests::GuildGlobalMatchGetMemberInfo(room, guild); },
        true};
    return twin;
}

// Any type other than the two known ones gives null, so the result has to be tested before use.
const MatchTwin* matchTwinOf(int type) {
    if (type == Normal) return &localMatchTwin();
    if (type == Global) return &globalMatchTwin();
    return nullptr;
}

}  // namespace features::guildmatch

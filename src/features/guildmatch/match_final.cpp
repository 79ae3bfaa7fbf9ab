/*
 * Draws the knockout and final brackets of the guild match, one panel for the local tournament and
 * one for the cross-server one. A server message arrives in the bundle; fromBundle checks it,
 * SetData restarts the round and redraws the header, then hands each block its guilds, and each
 * block fills its slots and colours the connecting lines. Who advances, which places feed a block
 * and which label an empty slot gets is decided in GuildMatchFinalRules, which reads nothing but
 * its arguments. The current round comes from the manager singletons, not from the message, so
 * they must be up to date before a panel is filled. Guild pointers passed down point into the
 * message and serve during the fill; for later clicks, slots and blocks keep plain ids and
 * indexes.
 */
#include "features/guildmatch/match_final.h"

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guildmatch/match_kit.h"
#include "features/guildmatch/match_requests.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/widget.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::guildmatch {

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using core::LanguageUtil;
using guild::guild_kit::setText;
using GM = GuildMatchManager;
using GGM = GuildGlobalMatchManager;
using Rules = GuildMatchFinalRules;

// Base widget depth given to the faces of both tournaments, applied in placeFace.
constexpr int32_t kFaceDepth = 15;

// An unset reference is skipped, so callers can pass optional widgets without checking them first.
void show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->setActive(shown);
}

// Parents a face under its root at the slot's scale, greyed for a guild that lost.
void placeFace(ui::CardBase& face, engine::Transform* root, float scale, bool lost) {
    // Parenting comes first and does not keep the world position; the local position and scale are
    // then set outright, so whatever transform the face was created with has no effect. Saturation
    // 0 gives the grey look.
    face.transform().setParent(root, false);
    face.transform().setLocalPosition({0, 0, 0});
    face.transform().setLocalScale({scale, scale, 1});
    face.setSaturation(lost ? 0.0f : 1.0f);
    ui::UIWidgetDepthFixer::setBaseDepth(*face.gameObject(), kFaceDepth);
}

// Destroys the face at once and clears the reference, so a slot can be refilled any number of
// times without stacking faces, and calling this on an empty slot does nothing.
void dropFace(engine::Ref<ui::CardBase>& face) {
    if (face) engine::destroyNow(face->gameObject());
    face = {};
}

// The server name and the guild name, the guild's part escaped (another player's text), in the
// colour of the leader's main hero when its record exists.
template <typename Guild>
std::string guildTitle(const Guild& guild, const char* separator) {
    // The escaping has to happen before the colour is wrapped around the text: escaping the
    // finished string would also escape the colour markup itself.
    const std::string text = guild::GuildConstant::GetServerNameByEratingId(guild.erating_id()) +
                             separator + gui::escapeMarkup(guild.guild_name());
    // Without a colour for the hero id the plain text is returned, so the title is still shown.
    const std::optional<int> color = match_kit::heroColor(guild.role_display().main_hero_id());
    return color ? core::ConstDefine::GetColoredString(text, *color) : text;
}

// Id 0 means an empty place on one side and a player without a guild on the other. Both are ruled
// out first; otherwise 0 == 0 would mark every empty place as the player's own.
bool isMine(int32_t guildId) {
    const uint32_t mine = match_kit::myGuildId();
    return guildId != 0 && mine != 0 && static_cast<uint32_t>(guildId) == mine;
}

// Exactly one of the two backgrounds is asked to show, so a reused slot cannot keep the highlight
// of its former guild.
void ownBackground(const engine::Ref<engine::GameObject>& self, const engine::Ref<engine::GameObject>& other,
                   bool mine) {
    show(self, mine);
    show(other, !mine);
}

// A place of the bracket; a missing place counts as empty.
const ggm::PBCGuildFightInfo* place(const ggm::PBS2CMsgMatchGroupListRes& res, int i) {
    // The pointer leads into the message, so it is valid no longer than `res`. Index -1, used by
    // the rules for "no place", comes out as null here.
    return i >= 0 && i < res.knockout_guild_list_size() ? &res.knockout_guild_list(i) : nullptr;
}

// Folds a place outside the list and a place with id 0 into the same answer, 0.
int32_t placeId(const ggm::PBS2CMsgMatchGroupListRes& res, int i) {
    const ggm::PBCGuildFightInfo* g = place(res, i);
    return g ? g->guild_id() : 0;
}

// The later of two places holding a guild, −1 when both are empty (or missing).
int lastFilled(const ggm::PBS2CMsgMatchGroupListRes& res, int a) {
    if (placeId(res, a + 1) != 0) return a + 1;
    if (placeId(res, a) != 0) return a;
    return -1;
}

}  // namespace

// ---- the rules ----

std::string GuildMatchFinalRules::localEmptyLabel(int type, int index, bool winnerSlot, bool hasGuild) {
    // The order of the tests matters. In the final round the winner slot of pair 0 is the
    // champion's and that of pair 1 the third place's; both must be caught before the general
    // winner label. What remains at the end is an ordinary slot without a guild.
    if (type == GM::E_GUILD_FINAL_MATCH && index == 0 && winnerSlot)
        return "GuildMatch_FinalPopup_WinerNoneLabel_Final_Champion";
    if (type == GM::E_GUILD_FINAL_MATCH && index == 1 && winnerSlot) return "GuildMatch_FinalPopup_WinerNoneLabel_Third";
    if (hasGuild || winnerSlot) return "GuildMatch_FinalPopup_WinerNoneLabel_KnockOut";
    return "GuildMatch_FinalPopup_WinerNoneLabel_Empty";
}

int GuildMatchFinalRules::localWinner(const gm::PBMatchPairBrief& pair) {
    // A fight_result of 1 marks the winner. Guild 1 is tested first, and a pair in which neither
    // side has a 1, such as a match not yet decided, gives kNeither.
    if (pair.has_guild_1() && pair.guild_1().fight_result() == 1) return kFirst;
    if (pair.has_guild_2() && pair.guild_2().fight_result() == 1) return kSecond;
    return kNeither;
}

// Turns a block's index in the panel into its group index within its round. Blocks 0 to 3 are the
// quarter finals, 4 and 5 the semi finals, 6 the final: position 5 with E_MATCH_TYPE_42 gives
// group 1, position 6 with E_MATCH_TYPE_21 gives group 0. The server's results and the fight
// request use this per-round index.
int GuildMatchFinalRules::groupOf(int matchType, int position) {
    switch (matchType) {
        case GGM::E_MATCH_TYPE_84: return position;
        case GGM::E_MATCH_TYPE_42: return position - 4;
        case GGM::E_MATCH_TYPE_21: return position - 6;
        default: return 0;
    }
}

// Finds the result and the two places of one block, as indexes into the message with -1 for none.
// Three sources are tried in order: a result of this very match, the pair of places at the block's
// own position, and, for a semi final, the quarter final places that feed it.
GuildMatchFinalRules::Block GuildMatchFinalRules::globalBlock(const ggm::PBS2CMsgMatchGroupListRes& res, int position,
                                                              int matchType) {
    Block b;
    b.group = groupOf(matchType, position);
    // The last result of this block decides its two guilds.
    for (int i = res.knockout_fight_result_size() - 1; i >= 0; --i) {
        // Round and group are compared together because group numbers restart in each round: group
        // 0 exists in the quarter finals, the semi finals and the final.
        const ggm::PBCKnockoutFightResult& r = res.knockout_fight_result(i);
        if (r.match_type() == matchType && r.match_group_idx() == b.group) {
            b.result = i;
            break;
        }
    }
    if (b.result >= 0) {
        const ggm::PBCKnockoutFightResult& r = res.knockout_fight_result(b.result);
        // The two places come out in list order, not in the order of the result. With the source
        // guild at place 3 and the other at place 2, first is 2 and second is 3. The line colours
        // stay right because globalAdvancing compares the winner's id with the guilds actually
        // placed.
        for (int i = 0; i < res.knockout_guild_list_size(); ++i) {
            const int32_t id = res.knockout_guild_list(i).guild_id();
            if (id != r.src_guild_id() && id != r.des_guild_id()) continue;
            if (b.first < 0) {
                b.first = i;
            } else {
                b.second = i;
            }
        }
        return b;
    }
    // Without a result, block p takes places 2p and 2p + 1. With eight places this serves blocks 0
    // to 3: block 3 takes 6 and 7, while block 4 would need place 9 and falls through.
    if (2 * position + 1 < res.knockout_guild_list_size()) {
        b.first = 2 * position;
        b.second = 2 * position + 1;
        return b;
    }
    // Group 0 draws its sides from places 0 and 1 and from 2 and 3, group 1 from 4 and 5 and from
    // 6 and 7. The check on the group keeps a semi final block standing before position 4 from
    // producing negative places. A final that gets this far keeps -1 on both sides.
    if (matchType == GGM::E_MATCH_TYPE_42 && b.group >= 0) {
        // Each side is the guild still standing of its two feeding places.
        b.first = lastFilled(res, 4 * b.group);
        b.second = lastFilled(res, 4 * b.group + 2);
    }
    return b;
}

// The last final result in the message decides, since the loop runs through without stopping. The
// place is then searched from the end, so a guild listed more than once is taken at its highest
// index. Returns -1 when there is no champion to show.
int GuildMatchFinalRules::championPlace(const ggm::PBS2CMsgMatchGroupListRes& res) {
    int32_t winner = 0;
    for (const ggm::PBCKnockoutFightResult& r : res.knockout_fight_result())
        if (r.match_type() == GGM::E_MATCH_TYPE_21) winner = r.win_guild_id();
    // Empty places carry guild id 0: only a real winner names a champion.
    if (winner <= 0) return -1;
    for (int i = res.knockout_guild_list_size() - 1; i >= 0; --i)
        if (res.knockout_guild_list(i).guild_id() == winner) return i;
    return -1;
}

// Null and empty are different here. Two null guilds mean that nothing is known of the block, and
// its lines keep their colours; two places with id 0 give kNeither, which paints both sides in the
// normal colour.
int GuildMatchFinalRules::globalAdvancing(const ggm::PBCGuildFightInfo* first, const ggm::PBCGuildFightInfo* second,
                                          const ggm::PBCKnockoutFightResult* result) {
    if (first == nullptr && second == nullptr) return kLeaveLines;
    if (first == nullptr) return kSecond;
    if (second == nullptr) return kFirst;
    const bool firstEmpty = first->guild_id() == 0, secondEmpty = second->guild_id() == 0;
    if (firstEmpty && secondEmpty) return kNeither;
    // A guild facing an empty place advances without a fight, so this is settled before the result
    // is looked at.
    if (firstEmpty) return kSecond;
    if (secondEmpty) return kFirst;
    if (result == nullptr) return kNeither;
    // The winner is matched by guild id, not by side. A winning id that fits neither guild, 0 for
    // instance, lights no line.
    if (result->win_guild_id() == first->guild_id()) return kFirst;
    if (result->win_guild_id() == second->guild_id()) return kSecond;
    return kNeither;
}

engine::Color MatchLineColors::winner() { return {1, 0.93f, 0, 1}; }
engine::Color MatchLineColors::normal() { return {0.5f, 0.5f, 0.5f, 1}; }

// Sets a colour in both cases, so lines lit by an earlier fill return to grey. Unset entries of
// the list are skipped.
void MatchLineColors::paint(const std::vector<engine::Ref<gui::UIWidget>>& lines, bool won) {
    for (const auto& line : lines)
        if (line) line->setColor(won ? winner() : normal());
}

// ---- local slot ----

void GuildMatchFinalMatchItem::SetData(int type, int status, const gm::PBGuildMatchBrief* guild, int index,
                                       bool isWinnerSlot) {
    (void)status;
    // The old face goes first, whatever comes next, so a slot that turns empty does not keep the
    // face of its former guild.
    dropFace(m_face);
    const bool finals = type == GM::E_GUILD_FINAL_MATCH;
    show(_champion, isWinnerSlot && index == 0 && finals);
    // Hidden in one case, a winner slot still without a winner. An ordinary slot keeps it even
    // when it has no guild.
    show(_hasWiner, !(isWinnerSlot && guild == nullptr));
    if (_noneWiner) {
        _noneWiner->gameObject()->setActive(guild == nullptr);
        // This branch runs with a null guild, which is why hasGuild is passed as false.
        if (guild == nullptr)
            _noneWiner->setText(LanguageUtil::Get(Rules::localEmptyLabel(type, index, isWinnerSlot, false)));
    }
    show(_win, isWinnerSlot && guild != nullptr && type == GM::E_GUILD_KNOCKOUT_MATCH);
    if (_guildRank) {
        // The rank's whole row, the label's parent, is switched, so anything beside the label goes
        // with it. The final round shows no rank.
        engine::Transform* row = _guildRank->transform().parent();
        if (row != nullptr) row->gameObject()->setActive(guild != nullptr && !finals);
    }
    if (guild != nullptr && guild->has_role_display()) {
        // The result is checked for null because placeFace takes a reference. In this slot the
        // face is scaled to 0.8, and a fight_result of 2, a lost fight, turns it grey.
        ui::CardBase* face = GuildMatchManager::Instance().CreateHeroFace(&guild->role_display(), true, true);
        if (face == nullptr) return;
        placeFace(*face, _iconRoot.get(), 0.8f, guild->fight_result() == 2);
        m_face = engine::Ref<ui::CardBase>(face);
        setText(_guildRank, LanguageUtil::Get("GuildMatch_FinalPopup_GuildRank",
                                              {LanguageUtil::getChineseNumber(guild->rank())}));
        setText(_guildName, guildTitle(*guild, " "));
        setText(_guildPower, LanguageUtil::Get("GuildMatch_GuildPower", {LanguageUtil::CompressNumber(guild->power())}));
        setText(_lastTime, LanguageUtil::Get("GuildMatch_LastTime", {std::to_string(guild->remain_num())}));
    }
    ownBackground(_selfBackground, _background, guild != nullptr && isMine(guild->guild_id()));
}

void GuildMatchFinalMatchItem::describe(engine::Fields& f) {
    f.ref("_hasWiner", &GuildMatchFinalMatchItem::_hasWiner)
        .ref("_noneWiner", &GuildMatchFinalMatchItem::_noneWiner)
        .ref("_iconRoot", &GuildMatchFinalMatchItem::_iconRoot)
        .ref("_guildRank", &GuildMatchFinalMatchItem::_guildRank)
        .ref("_guildName", &GuildMatchFinalMatchItem::_guildName)
        .ref("_guildPower", &GuildMatchFinalMatchItem::_guildPower)
        .ref("_lastTime", &GuildMatchFinalMatchItem::_lastTime)
        .ref("_champion", &GuildMatchFinalMatchItem::_champion)
        .ref("_win", &GuildMatchFinalMatchItem::_win)
        .ref("_background", &GuildMatchFinalMatchItem::_background)
        .ref("_selfBackground", &GuildMatchFinalMatchItem::_selfBackground);
}

// ---- local block ----

void GuildMatchFinalMatch::SetData(int type, int status, const gm::PBMatchPairBrief* pair, int index) {
    // A pair without its first guild leaves the block untouched. The panel hides both blocks
    // before filling them, so such a block stays hidden.
    if (pair == nullptr || !pair->has_guild_1() || !_item) return;
    gameObject()->setActive(true);
    // The slots are clones made by the previous fill. They must be destroyed before the list is
    // cleared, or they would stay under their roots beside the new ones.
    for (auto& slot : mItems)
        if (slot) engine::destroyNow(slot->gameObject());
    mItems.clear();
    mMatchType = type;
    mMatchStatus = status;
    mIndex = index;
    // The template is switched on while it is copied, so the clones start out active, and switched
    // off again after the loop.
    _item->gameObject()->setActive(true);
    const int w = Rules::localWinner(*pair);
    const gm::PBGuildMatchBrief* second = pair->has_guild_2() ? &pair->guild_2() : nullptr;
    // `second` cannot be null when it is chosen as the winner: localWinner returns kSecond only if
    // the pair has a second guild.
    const gm::PBGuildMatchBrief* winner = w == Rules::kFirst ? &pair->guild_1() : w == Rules::kSecond ? second : nullptr;
    const struct {
        engine::Transform* root;
        const gm::PBGuildMatchBrief* guild;
        bool winnerSlot;
    } slots[] = {{_guildRoot1.get(), &pair->guild_1(), false},
                 {_guildRoot2.get(), second, false},
                 {_guildWinerRoot.get(), winner, true}};
    // The same template serves the two contestants and the winner; the winnerSlot flag makes the
    // difference. The winner's slot is created even without a winner, so that it can show its
    // empty label.
    for (const auto& s : slots) {
        engine::GameObject* go = engine::instantiate(*_item->gameObject(), s.root ? s.root->gameObject() : nullptr);
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* slot = go->getComponent<GuildMatchFinalMatchItem>();
        if (slot == nullptr) continue;
        slot->SetData(type, 0, s.guild, index, s.winnerSlot);
        mItems.emplace_back(slot);
    }
    _item->gameObject()->setActive(false);
    // The single line follows the second guild: it lights when that one wins and is grey both when
    // the first wins and when nothing is decided.
    if (_line) _line->setColor(w == Rules::kSecond ? MatchLineColors::winner() : MatchLineColors::normal());
    MatchLineColors::paint(_lines2, w == Rules::kSecond);
    MatchLineColors::paint(_lines1, w == Rules::kFirst);
}

void GuildMatchFinalMatch::start() {
    if (!_btnEnterMatch) return;
    engine::Ref<GuildMatchFinalMatch> self(this);
    // mIndex is read when the click arrives, not when the handler is set, so the request names the
    // pair shown by the latest SetData.
    gui::UIEventListener::Get(*_btnEnterMatch)->setOnClick([self](engine::GameObject&) {
        if (self) GuildMatchRequests::GuildMatchGetFightInfo(self->mIndex);
    });
}

void GuildMatchFinalMatch::describe(engine::Fields& f) {
    f.ref("_item", &GuildMatchFinalMatch::_item)
        .ref("_guildRoot1", &GuildMatchFinalMatch::_guildRoot1)
        .ref("_guildRoot2", &GuildMatchFinalMatch::_guildRoot2)
        .ref("_guildWinerRoot", &GuildMatchFinalMatch::_guildWinerRoot)
        .ref("_line", &GuildMatchFinalMatch::_line)
        .refs("_lines1", &GuildMatchFinalMatch::_lines1)
        .refs("_lines2", &GuildMatchFinalMatch::_lines2)
        .ref("_btnEnterMatch", &GuildMatchFinalMatch::_btnEnterMatch);
}

// ---- the panels ----

void GuildMatchFinalPanel::start() {
    startRound();
    onClick(_btnFinalRank.get(), [this] { twin().manager().ShowRank(true); });
    onClick(_btnReadme.get(), [this] {
        MatchManagerBase& manager = twin().manager();
        // For the cross-server tournament this is a range test, so it relies on the enum values
        // running from E_MATCH_TYPE_84 up to E_MATCH_TYPE_21 with the semi finals between them.
        // These rounds share one readme; in any other round the button does nothing.
        if (twin().type == Global) {
            if (manager.MatchType >= GGM::E_MATCH_TYPE_84 && manager.MatchType <= GGM::E_MATCH_TYPE_21)
                manager.ShowReadme(GGM::GlobalFinal);
        } else if (manager.MatchType == GM::E_GUILD_KNOCKOUT_MATCH) {
            manager.ShowReadme(GM::SemiFinal);
        } else if (manager.MatchType == GM::E_GUILD_FINAL_MATCH) {
            manager.ShowReadme(GM::Final);
        }
    });
    ui::PanelBase::start();
}

void GuildMatchFinalPanel::initialize(const core::BundlePtr& bundle) {
    // The bundle is read before the base class initialises, and refreshPanel keeps the same order,
    // so opening and refreshing go through one path.
    fromBundle(bundle);
    ui::PanelBase::initialize(bundle);
}

void GuildMatchFinalPanel::refreshPanel(const core::BundlePtr& bundle) {
    fromBundle(bundle);
    ui::PanelBase::refreshPanel(bundle);
}

void GuildMatchFinalPanel::fromBundle(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const gm::PBMsgMatchListRes>>("Res") : nullptr;
    // A message without its match list is dropped before SetData, so neither the round nor the
    // blocks are touched.
    if (!res || !res->has_match_list()) {
        engine::Log::warning("GuildMatchFinalPanel: a match list without its pairings, left as shown");
        return;
    }
    SetData(*res);
}

void GuildMatchFinalPanel::drawHeader() {
    // The header depends on the manager's round alone. The two rank buttons exclude each other:
    // the final round offers _btnFinalRank, the others _btnRank.
    const bool finals = GuildMatchManager::Instance().MatchType == GM::E_GUILD_FINAL_MATCH;
    setText(_title, LanguageUtil::Get(finals ? "GuildMatch_FinalPopup_Title_Final" : "GuildMatch_FinalPopup_Title_KnockOut"));
    show(_btnFinalRank, finals);
    show(_btnRank, !finals);
}

void GuildMatchFinalPanel::SetData(const gm::PBMsgMatchListRes& res) {
    restartRound();
    // Both blocks are hidden first, and a block shows itself again when it gets a usable pair.
    // With one pair in the list the second block receives null and stays hidden; with none the
    // panel shows its header alone.
    if (_match1) _match1->gameObject()->setActive(false);
    if (_match2) _match2->gameObject()->setActive(false);
    drawHeader();
    const GuildMatchManager& manager = GuildMatchManager::Instance();
    const auto& pairs = res.match_list().match_brief();
    if (pairs.empty()) return;
    // The index passed along is more than a number for the fight request: in the final round pair
    // 0 is the match for the championship and pair 1 the one for third place, and the slots choose
    // their labels by it.
    if (_match1) _match1->SetData(manager.MatchType, manager.MatchStatus, &pairs.Get(0), 0);
    if (_match2) _match2->SetData(manager.MatchType, manager.MatchStatus, pairs.size() > 1 ? &pairs.Get(1) : nullptr, 1);
}

void GuildMatchFinalPanel::describe(engine::Fields& f) {
    MatchRoundPanel::describe(f);
    f.ref("_title", &GuildMatchFinalPanel::_title)
        .ref("_match1", &GuildMatchFinalPanel::_match1)
        .ref("_match2", &GuildMatchFinalPanel::_match2)
        .ref("_btnFinalRank", &GuildMatchFinalPanel::_btnFinalRank);
}

// ---- cross-server slot and champion ----

namespace {

// A click anywhere on a slot holding a guild asks for that guild's card.
template <typename Slot>
void askGuildCardOnClick(Slot& slot) {
    // Works for any component with an mGuildId. The id is read at click time, so one handler set
    // in start serves every later fill, and 0 makes the click do nothing.
    engine::Ref<Slot> self(&slot);
    gui::UIEventListener::Get(*slot.gameObject())->setOnClick([self](engine::GameObject&) {
        if (self && self->mGuildId != 0)
            guild::GuildRequests::GuildInfoCard(static_cast<uint32_t>(self->mGuildId));
    });
}

// Can return null, so callers must check before keeping the face. The caller also takes over the
// face and has to drop it at its next fill.
ui::CardBase* leaderFace(const ggm::PBCGuildFightInfo& guild, engine::Transform* root) {
    ui::CardBase* face =
        GuildGlobalMatchManager::Instance().CreateHeroFace(&guild.role_display(), true, true, guild.guild_id(), true);
    if (face != nullptr) placeFace(*face, root, 1.0f, guild.fight_result() == 2);
    return face;
}

}  // namespace

void GuildGlobalMatchFinalMatchItem::SetData(const ggm::PBCGuildFightInfo* guild) {
    // Null leaves the slot as it was, unlike a guild with id 0, which clears it and shows the
    // empty label.
    if (guild == nullptr || !_iconRoot) return;
    dropFace(m_face);
    // Stored even when it is 0: this is what stops the click handler from asking for the card of
    // the guild shown before.
    mGuildId = guild->guild_id();
    const bool real = mGuildId != 0;
    show(_hasGuild, real);
    if (_noneGuild) {
        _noneGuild->gameObject()->setActive(!real);
        if (!real) _noneGuild->setText(LanguageUtil::Get("GuildGlobalMatch_FinalPopup_WinerNoneLabel_Empty"));
    }
    show(_win, real && guild->fight_result() == 1);
    if (real && guild->has_role_display()) {
        ui::CardBase* face = leaderFace(*guild, _iconRoot.get());
        if (face == nullptr) return;
        m_face = engine::Ref<ui::CardBase>(face);
        setText(_guildRank, LanguageUtil::Get("GuildMatch_FinalPopup_GuildRank",
                                              {LanguageUtil::getChineseNumber(guild->rank())}));
        setText(_guildName, guildTitle(*guild, "\n"));
    }
    ownBackground(_selfBackground, _background, isMine(mGuildId));
}

void GuildGlobalMatchFinalMatchItem::start() { askGuildCardOnClick(*this); }

void GuildGlobalMatchFinalMatchItem::describe(engine::Fields& f) {
    f.ref("_hasGuild", &GuildGlobalMatchFinalMatchItem::_hasGuild)
        .ref("_noneGuild", &GuildGlobalMatchFinalMatchItem::_noneGuild)
        .ref("_iconRoot", &GuildGlobalMatchFinalMatchItem::_iconRoot)
        .ref("_guildRank", &GuildGlobalMatchFinalMatchItem::_guildRank)
        .ref("_guildName", &GuildGlobalMatchFinalMatchItem::_guildName)
        .ref("_win", &GuildGlobalMatchFinalMatchItem::_win)
        .ref("_background", &GuildGlobalMatchFinalMatchItem::_background)
        .ref("_selfBackground", &GuildGlobalMatchFinalMatchItem::_selfBackground);
}

// Here null is a normal input, meaning no champion yet, and it empties the box. That differs from
// the bracket slot, which ignores null.
void GuildGlobalMatchFinalMatchChampion::SetData(const ggm::PBCGuildFightInfo* guild) {
    dropFace(m_face);
    show(_hasGuild, guild != nullptr);
    show(_noneGuild, guild == nullptr);
    show(_win, guild != nullptr && guild->fight_result() == 1);
    // Without a champion the box asks for no card.
    mGuildId = guild ? guild->guild_id() : 0;
    if (guild == nullptr) return;
    // The face is optional: without a role display, or when none could be created, the champion's
    // name is still written.
    if (ui::CardBase* face = guild->has_role_display() ? leaderFace(*guild, _iconRoot.get()) : nullptr)
        m_face = engine::Ref<ui::CardBase>(face);
    setText(_guildName, guildTitle(*guild, ""));
}

void GuildGlobalMatchFinalMatchChampion::start() { askGuildCardOnClick(*this); }

void GuildGlobalMatchFinalMatchChampion::describe(engine::Fields& f) {
    f.ref("_hasGuild", &GuildGlobalMatchFinalMatchChampion::_hasGuild)
        .ref("_noneGuild", &GuildGlobalMatchFinalMatchChampion::_noneGuild)
        .ref("_iconRoot", &GuildGlobalMatchFinalMatchChampion::_iconRoot)
        .ref("_guildName", &GuildGlobalMatchFinalMatchChampion::_guildName)
        .ref("_win", &GuildGlobalMatchFinalMatchChampion::_win);
}

// ---- cross-server block ----

void GuildGlobalMatchFinalMatch::SetData(int status, const ggm::PBCKnockoutFightResult* result,
                                         const ggm::PBCGuildFightInfo* guild1, const ggm::PBCGuildFightInfo* guild2,
                                         int group) {
    (void)status;
    // The glow is created once, at the first fill that finds its record and template, and reused
    // after that. If either is absent, mEffect stays unset and the next fill tries again.
    if (!mEffect && _btnEnterMatch) {
        auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
        auto record = effects ? effects->getEffect(kGlowEffect) : nullptr;
        if (record && engine::Templates::exists(record->effecturl())) {
            if (engine::GameObject* glow = engine::Templates::instantiate(record->effecturl(), _btnEnterMatch.get())) {
                glow->transform().setLocalPosition({0, 0, 0});
                glow->transform().setLocalScale({1, 1, 1});
                glow->transform().setLocalEulerAngles({0, 0, 0});
                mEffect = engine::Ref<engine::GameObject>(glow);
            }
        }
    }
    // This is the group within the round, not the block's position in the panel. The click handler
    // sends it together with MatchType, and the pair names the match.
    mIndex = group;
    if (_item1) _item1->SetData(guild1);
    if (_item2) _item2->SetData(guild2);
    // The matches of the round being played glow.
    if (mEffect) mEffect->setActive(GuildGlobalMatchManager::Instance().MatchType == MatchType);
    const int w = Rules::globalAdvancing(guild1, guild2, result);
    // Leaves before painting, so the lines keep their present colours. kNeither goes on and turns
    // both sides grey.
    if (w == Rules::kLeaveLines) return;
    MatchLineColors::paint(_lines1, w == Rules::kFirst);
    MatchLineColors::paint(_lines2, w == Rules::kSecond);
}

void GuildGlobalMatchFinalMatch::start() {
    if (!_btnEnterMatch) return;
    engine::Ref<GuildGlobalMatchFinalMatch> self(this);
    gui::UIEventListener::Get(*_btnEnterMatch)->setOnClick([self](engine::GameObject&) {
        if (self) GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(self->MatchType, self->mIndex);
    });
}

// MatchType is described as a plain value beside the widget references. It tells the block its
// round: setMatch finds the block's guilds by it, the glow compares it with the current round, and
// the fight request sends it.
void GuildGlobalMatchFinalMatch::describe(engine::Fields& f) {
    f.ref("_item1", &GuildGlobalMatchFinalMatch::_item1)
        .ref("_item2", &GuildGlobalMatchFinalMatch::_item2)
        .refs("_lines1", &GuildGlobalMatchFinalMatch::_lines1)
        .refs("_lines2", &GuildGlobalMatchFinalMatch::_lines2)
        .ref("_btnEnterMatch", &GuildGlobalMatchFinalMatch::_btnEnterMatch)
        .value("MatchType", &GuildGlobalMatchFinalMatch::MatchType);
}

void GuildGlobalMatchFinalPanel::fromBundle(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ggm::PBS2CMsgMatchGroupListRes>>("Res") : nullptr;
    if (!res) {
        engine::Log::warning("GuildGlobalMatchFinalPanel: no match list, left as shown");
        return;
    }
    SetData(*res);
}

void GuildGlobalMatchFinalPanel::drawHeader() {
    const int type = GuildGlobalMatchManager::Instance().MatchType;
    // A round outside the three knockout ones has no title of its own; the label is then emptied,
    // so that it does not keep the previous round's text.
    const char* title = type == GGM::E_MATCH_TYPE_84   ? "GuildGlobalMatch_FinalPopup_Title_QuarterFinal"
                        : type == GGM::E_MATCH_TYPE_42 ? "GuildGlobalMatch_FinalPopup_Title_KnockOut"
                        : type == GGM::E_MATCH_TYPE_21 ? "GuildGlobalMatch_FinalPopup_Title_Final"
                                                       : nullptr;
    setText(_title, title ? LanguageUtil::Get(title) : std::string());
    show(_btnFinalRank, type != GGM::E_MATCH_TYPE_SCORE);
    show(_btnRank, type == GGM::E_MATCH_TYPE_SCORE);
}

void GuildGlobalMatchFinalPanel::SetData(const ggm::PBS2CMsgMatchGroupListRes& res) {
    restartRound();
    drawHeader();
    // The round and header are already renewed at this point, so a short list stops just the
    // bracket and the champion from being redrawn.
    if (res.knockout_guild_list_size() < 2) {
        engine::Log::warning("GuildGlobalMatchFinalPanel: fewer than two bracket places, the bracket left as shown");
        return;
    }
    const int status = GuildGlobalMatchManager::Instance().MatchStatus;
    for (int p = 0; p < static_cast<int>(_matchs.size()); ++p) setMatch(res, p, status);
    // Without a champion championPlace gives -1, place turns that into null, and the champion box
    // shows its empty state.
    if (_champion) _champion->SetData(place(res, Rules::championPlace(res)));
}

void GuildGlobalMatchFinalPanel::setMatch(const ggm::PBS2CMsgMatchGroupListRes& res, int position, int status) {
    if (position < 0 || position >= static_cast<int>(_matchs.size()) || !_matchs[position]) return;
    GuildGlobalMatchFinalMatch& m = *_matchs[position];
    // A block's index in _matchs and its MatchType must agree, quarter finals at 0 to 3, semi
    // finals at 4 and 5, the final at 6, because groupOf subtracts a fixed offset for each round.
    // Reordering the list would make blocks show and request other matches.
    const Rules::Block b = Rules::globalBlock(res, position, m.MatchType);
    m.SetData(status, b.result >= 0 ? &res.knockout_fight_result(b.result) : nullptr, place(res, b.first),
              place(res, b.second), b.group);
}

void GuildGlobalMatchFinalPanel::describe(engine::Fields& f) {
    GuildMatchFinalPanel::describe(f);
    f.refs("_matchs", &GuildGlobalMatchFinalPanel::_matchs).ref("_champion", &GuildGlobalMatchFinalPanel::_champion);
}

// The names are strings independent of the C++ types, so renaming a class does not change the name
// it is registered under.
void registerMatchFinalComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<GuildMatchFinalPanel>("GuildMatchFinalPanel");
    ComponentTypes::add<GuildMatchFinalMatch>("GuildMatchFinalMatch");
    ComponentTypes::add<GuildMatchFinalMatchItem>("GuildMatchFinalMatchItem");
    ComponentTypes::add<GuildGlobalMatchFinalPanel>("GuildGlobalMatchFinalPanel");
    ComponentTypes::add<GuildGlobalMatchFinalMatch>("GuildGlobalMatchFinalMatch");
    ComponentTypes::add<GuildGlobalMatchFinalMatchItem>("GuildGlobalMatchFinalMatchItem");
    ComponentTypes::add<GuildGlobalMatchFinalMatchChampion>("GuildGlobalMatchFinalMatchChampion");
}

}  // namespace features::guildmatch

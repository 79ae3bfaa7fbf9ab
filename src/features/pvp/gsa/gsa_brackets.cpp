/*
 * Draws the tournament's knockout screens, from the list of 32 and the bracket of eight to the
 * popups for one match, one player's heroes and buying fights. The screens hold little state: they
 * read the stage, target time and group list from GSAManager and redraw when a refresh message
 * arrives. Rows, cells and matches copy what a later tap needs, mostly a group index, and hand the
 * tap back to the manager. Each refresh may run many times over the same widgets, so tap handlers
 * are bound once and created cells are reused.
 */
#include "features/pvp/gsa/gsa_brackets.h"

#include <algorithm>
#include <cstdio>

#include "app/player_data.h"
#include "core/const_define.h"
#include "core/game_common.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/buzhen_popup.h"
#include "features/heroes/hero_info_cards.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "net/net_manager.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "assets/scenes/scene_manager.h"
#include "ui/framework/scene_wait.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::pvp {

namespace {

namespace pg = pb_gsa;
using core::MsgID;
using namespace gsa_ui;

// The players' face cards draw from these depths up, above the frame of the holder they sit in.
constexpr int kFaceCardDepth = 10;
constexpr int kChampionCardDepth = 50;

void setTitle(engine::GameObject* root, std::string_view path, const module_define::PBRoleDisplay& dis) {
    engine::GameObject* go = childAt(root, path);
    auto* sprite = go ? go->getComponent<gui::UISprite>() : nullptr;
    if (!sprite) return;
    // A player without a title shows none, whatever the sprite showed before.
    sprite->setSpriteName("");
    if (dis.has_title_display()) social::TitleManager::setTitleSprite(sprite, dis.title_display());
}

// The name in the card's quality colour, drawn as text inside the colour wrap.
std::string colouredName(const std::string& name, const ui::CardBase* card) {
    // Escaping comes before the wrap, because the wrap is itself markup and would be escaped too
    // if the order were turned round. Without a card the colour index is -1.
    return core::ConstDefine::GetColoredString(gui::escapeMarkup(name), card ? card->CardColor() : -1);
}

// Green marks the winner's side of a match; grey serves for the loser and for a match not yet
// decided.
void setLineColour(engine::GameObject* root, std::string_view path, bool green) {
    if (auto* go = childAt(root, path))
        if (auto* sprite = go->getComponent<gui::UISprite>())
            sprite->setColor(green ? engine::Color{0, 1, 0, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
}

bool isGreen(engine::GameObject* root, std::string_view path) {
    // Compares the floats exactly, which works because setLineColour writes exactly 0 and 1. The
    // grey line has a green part of 0.5 and fails the test. Changing the green there means
    // changing it here.
    if (auto* go = childAt(root, path))
        if (auto* sprite = go->getComponent<gui::UISprite>()) return sprite->color().g == 1 && sprite->color().r == 0;
    return false;
}

// "HH:mm:ss" of a Unix second in the device's time zone.
std::string localClock(std::int64_t seconds) {
    // The time helper takes milliseconds, hence the factor. On a device set to UTC, 3661 gives
    // "01:01:01".
    const core::DateTime t = core::TimeUtil::convertToLocal(core::TimeUtil::getUTCDateTime(seconds * 1000));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

}  // namespace

// ---- a top-32 player cell ----

void GSAPlayerSimpleItem::awake() {
    if (engine::GameObject* icon = childAt(gameObject(), "Icon")) {
        engine::Ref<GSAPlayerSimpleItem> self(this);
        // The callback is looked up at the moment of the tap, so the row may set or replace
        // DelClickHeroIcon long after this binding.
        onTap(m_subs, icon, [self] {
            if (self && self->DelClickHeroIcon) self->DelClickHeroIcon();
        }, this);
    }
}

void GSAPlayerSimpleItem::SetRoleEmpty(bool empty) {
    m_empty = empty;
    engine::GameObject* root = gameObject();
    // The five parts of a player and the "Empty" mark are exact opposites, so a cell that is
    // reused for another match switches fully between the two looks.
    for (const char* part : {"Title", "Name", "Power", "Server", "Icon"}) setShown(childAt(root, part), !empty);
    setShown(childAt(root, "Empty"), empty);
}

void GSAPlayerSimpleItem::ShowSelfTag(bool self) { setShown(childAt(gameObject(), "Self"), self); }

void GSAPlayerSimpleItem::SetRoleDisplay(const module_define::PBRoleDisplay* dis) {
    // An unset protobuf number reads as 0, so a default role message counts as an empty place just
    // like a null pointer.
    if (!dis || dis->role_id() == 0) {
        SetRoleEmpty(true);
        return;
    }
    SetRoleEmpty(false);
    engine::GameObject* root = gameObject();
    // The name another player chose: shown as written, never read as markup.
    setLabel(root, "Name", gui::escapeMarkup(dis->role_name()));
    setLabel(root, "Server",
             heroes::serverNameByEratingId(static_cast<uint32_t>(dis->erating_id())));
    placeCard(m_card, ui::CardCreater::CreateHeroFace(*dis, false), childAt(root, "Icon"), 1.0f, kFaceCardDepth);
    setTitle(root, "Title", *dis);
    setLabel(root, "Power", text("Text_Arena_Power") + std::to_string(dis->power()));
}

// ---- a top-32 row ----

GSAPlayerSimpleItem* GSATop32Group::cell(const char* path) {
    engine::GameObject* go = childAt(gameObject(), path);
    return go ? go->getComponent<GSAPlayerSimpleItem>() : nullptr;
}

void GSATop32Group::SetSelfTag(int status) {
    // The row's own mark shows when the player is on either side; the cell calls then mark at most
    // one of the two, and clear the other when a row is reused.
    setShown(childAt(gameObject(), "Self"), status != GSAManager::GROUP_OTHERS);
    if (auto* def = cell("Def")) def->ShowSelfTag(status == GSAManager::GROUP_DEFENDER);
    if (auto* atk = cell("Atk")) atk->ShowSelfTag(status == GSAManager::GROUP_ATTCKER);
}

void GSATop32Group::SetBtnStatus(int status) {
    engine::GameObject* button = childAt(gameObject(), "BtnView");
    bool show = false;
    // During and after the fights every row can be viewed, before the start none can, and while
    // teams are being prepared only the player's own row can. An unexpected stage is logged and
    // leaves the button as it was.
    switch (GSAManager::Instance().Status()) {
        case pg::E_STAT_FIGHT_NOW:
        case pg::E_STAT_FIGHT_END: show = true; break;
        case pg::E_STAT_START: show = false; break;
        case pg::E_STAT_PREPARE_NOW: show = status != GSAManager::GROUP_OTHERS; break;
        default:
            engine::Log::error("GSA : MatchGroupInfo status=" + std::to_string(GSAManager::Instance().Status()));
            return;
    }
    setShown(button, show);
    // This method runs on every refresh, so the flag keeps the button at one handler; a second one
    // would open the match twice for one tap. The binding waits until the button is first shown.
    if (show && button && !m_bound) {
        engine::Ref<GSATop32Group> self(this);
        onTap(m_subs, button, [self] { if (self) self->OnClickBtnView(); }, this);
        m_bound = true;
    }
}

bool GSATop32Group::viewShown() { return shown(gameObject(), "BtnView"); }

void GSATop32Group::SetMatchGroupInfo(const pg::PBMatchGroupInfo* info) {
    // Cleared before the null check, so a row without a match ignores portrait taps:
    // OnShowRoleInfo acts only on an index above 0.
    m_GroupIndex = -1;
    if (!info) {
        engine::Log::error("GSA : PBMatchGroupInfo is null.");
        return;
    }
    m_GroupIndex = info->group_index();
    const int s = GSAExtension::self_status(info);
    SetSelfTag(s);
    SetBtnStatus(s);
    setLabel(gameObject(), "Title",
             text("GSA_Match_Group_Title", {core::LanguageUtil::getChineseNumber(info->defense_rank()),
                                            core::LanguageUtil::getChineseNumber(info->attack_rank())}));
    engine::Ref<GSATop32Group> self(this);
    if (auto* atk = cell("Atk")) {
        // Assigning replaces the previous callback, so repeated refreshes do not pile up handlers.
        atk->DelClickHeroIcon = [self] { if (self) self->OnShowAtkRole(); };
        // Reading an unset protobuf sub-message yields a default object and not null, so the has_
        // test is what lets the cell see that the side is missing.
        atk->SetRoleDisplay(info->has_attack_role() ? &info->attack_role() : nullptr);
    }
    if (auto* def = cell("Def")) {
        def->DelClickHeroIcon = [self] { if (self) self->OnShowDefRole(); };
        def->SetRoleDisplay(info->has_defense_role() ? &info->defense_role() : nullptr);
    }
}

void GSATop32Group::OnShowRoleInfo(bool isAtk) {
    if (m_GroupIndex > 0) GSAManager::Instance().ShowGroupRoleSimpleInfo(m_GroupIndex, isAtk);
}

void GSATop32Group::OnClickBtnView() {
    GSAManager& gsa = GSAManager::Instance();
    // Asks for the match in the round the manager is in now, whereas a bracket match passes its
    // own stored round.
    gsa.ViewMatchGroup(gsa.FightType(), m_GroupIndex);
}

// ---- the top-32 screen ----

bool GSATop32Panel::Sorter(const pg::PBMatchGroupInfo& a, const pg::PBMatchGroupInfo& b) {
    // Orders by the defender's rank, then by group index, so the order does not depend on how the
    // server listed groups of equal rank.
    if (a.defense_rank() != b.defense_rank()) return a.defense_rank() < b.defense_rank();
    return a.group_index() < b.group_index();
}

std::vector<pg::PBMatchGroupInfo> GSATop32Panel::ReArrangeItem(const std::vector<pg::PBMatchGroupInfo>& list) {
    std::vector<pg::PBMatchGroupInfo> rows(list);
    std::stable_sort(rows.begin(), rows.end(), &GSATop32Panel::Sorter);
    auto own = std::find_if(rows.begin(), rows.end(), [](const pg::PBMatchGroupInfo& g) {
        return GSAExtension::self_status(&g) != GSAManager::GROUP_OTHERS;
    });
    // Moves the player's own match to the top and shifts those before it down by one, keeping
    // their order: defender ranks 1, 2, 3, 4 with the own match at 3 become 3, 1, 2, 4. A player
    // who is in no match leaves the sorted order alone.
    if (own != rows.end()) std::rotate(rows.begin(), own, own + 1);
    return rows;
}

void GSATop32Panel::onEnable() {
    PanelBase::onEnable();
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_CLEAR);
}

void GSATop32Panel::bindEvents() {
    onClick(bindObject("Top/BtnReturn"), [this] { OnClickReturn(); });
    onClick(bindObject("Top/BtnRank"), [] { GSAUICommon::OnGSAShowRank(nullptr); });
    onClick(bindObject("Top/BtnRule"), [] { GSAUICommon::OnGSAShowRule(nullptr); });
}

void GSATop32Panel::initialize(const core::BundlePtr&) {
    // The screen it replaced took the stage timer with it when it went; armed again here.
    GSAManager::Instance().RegisterTimer();
    // Draws at once from what the manager already holds; the subscription below then covers later
    // changes.
    RefreshInfo();
    subscribe(MsgID::GSA_MATCH_GROUP_REFRESH, [this](int32_t, const core::BundlePtr&) { RefreshInfo(); });
}

void GSATop32Panel::RefreshInfo() {
    setLabel(gameObject(), "Top/Title", GSAUICommon::GetTitleText());
    setSprite(gameObject(), "Top/Stage", GSAUICommon::GetStageSpriteName());
    GSAManager& gsa = GSAManager::Instance();
    // The title and stage above are already up to date at this point; the rows and the bottom line
    // keep their earlier content until a list has arrived.
    if (!gsa.hasGroupList) {
        engine::Log::error("GSA group list is null.");
        return;
    }
    // The rows show a sorted copy: the bracket reads the manager's list by position.
    const std::vector<pg::PBMatchGroupInfo> groups = ReArrangeItem(gsa.GroupList);
    engine::GameObject* proto = bindObject("List/Item");
    engine::GameObject* parent = bindObject("List");
    if (!proto || !parent) return;
    // The template sits under the same parent as its copies, so it is hidden to keep it from
    // showing as an extra row.
    proto->setActive(false);
    // The row pool grows to the longest list seen and never shrinks. An entry is added even when
    // the copy lacks the component, so the loop ends; the loop below skips such null entries.
    while (m_List.size() < groups.size()) {
        engine::GameObject* row = engine::instantiate(*proto, parent);
        row->setName("Row" + std::to_string(m_List.size()));
        m_List.emplace_back(row->getComponent<GSATop32Group>());
    }
    for (size_t i = 0; i < m_List.size(); ++i) {
        if (!m_List[i]) continue;
        engine::GameObject* row = m_List[i]->gameObject();
        const bool used = i < groups.size();
        // Rows beyond the list are hidden and kept for a later, longer list.
        row->setActive(used);
        if (!used) continue;
        // Rows stand 170 units apart going down, so the fourth row, index 3, lies at y = -510.
        row->transform().setLocalPosition({0, -170.0f * static_cast<float>(i), 0});
        row->transform().setLocalScale({1, 1, 1});
        m_List[i]->SetMatchGroupInfo(&groups[i]);
    }
    BottomText();
}

void GSATop32Panel::BottomText() {
    GSAManager& gsa = GSAManager::Instance();
    // The stage is tested first, so no countdown is started while fights are running. In that
    // stage, or when countdownTo returns false, control falls through to stopping the old
    // countdown and blanking its label; otherwise the running timer would write over the empty
    // text.
    if (gsa.Status() != pg::E_STAT_FIGHT_NOW &&
        countdownTo(gameObject(), "Bottom/Time", gsa.TargetTime(), "GSA_Fight_Prepare_Timer"))
        return;
    stopCountdown(gameObject(), "Bottom/Time");
    setLabel(gameObject(), "Bottom/Time", "");
}

void GSATop32Panel::OnClickReturn() { GSAManager::Instance().ReturnToGSA(); }

bool GSATop32Panel::onBackKey() {
    OnClickReturn();
    return true;
}

void GSATop32Panel::PreDestroy() {
    PanelBase::PreDestroy();
    // Asks isInstance() before Instance(), so a screen torn down after the manager does not call
    // on it.
    if (GSAManager::isInstance()) GSAManager::Instance().ScreenClosed(kGsaTop32Panel);
}

// ---- a bracket cell ----

GSATop8Item* GSATop8Item::CreateItem() {
    // Gives null when the prefab cannot be created or lacks the component; the caller has to test
    // for it.
    engine::GameObject* go = core::GameCommon::InstByPath(kGsaTop8Item);
    return go ? go->getComponent<GSATop8Item>() : nullptr;
}

void GSATop8Item::awake() {
    if (engine::GameObject* head = childAt(gameObject(), "Head")) {
        engine::Ref<GSATop8Item> self(this);
        onTap(m_subs, head, [self] { if (self) self->OnClickHeroHead(); }, this);
    }
}

void GSATop8Item::OnClickHeroHead() {
    if (DelClickHeroIcon) DelClickHeroIcon();
}

void GSATop8Item::RoleDisplay(const module_define::PBRoleDisplay* dis) {
    engine::GameObject* root = gameObject();
    // A null role is logged and blanks both labels, while a role with id 0 is an ordinary empty
    // place and gets the placeholder name.
    if (!dis) {
        engine::Log::error("GSATop8Item : PBRoleDisplay is null.");
        setLabel(root, "Name", "");
        setLabel(root, "Server", "");
        return;
    }
    if (dis->role_id() > 0) {
        ui::CardBase* card = ui::CardCreater::CreateHeroFace(*dis, false);
        if (card) {
            card->frameSaturation = true;
            card->contentSaturation = true;
        }
        // The card is placed before the name is written, because the name takes its quality colour
        // from m_HeroCard.
        placeCard(m_HeroCard, card, childAt(root, "Head"), 0.8f, kFaceCardDepth);
        setLabel(root, "Name", colouredName(dis->role_name(), m_HeroCard.get()));
        setLabel(root, "Server",
                 heroes::serverNameByEratingId(static_cast<uint32_t>(dis->erating_id())));
        // The card may be new, so the grey state remembered from an earlier result is applied to
        // it again.
        setGray(m_gray);
    } else {
        setLabel(root, "Name", text("GSA_Player_Empty"));
        setLabel(root, "Server", "");
    }
}

void GSATop8Item::SetScoreRank(int rank) {
    setLabel(gameObject(), "Rank", text("GuildMatch_FinalPopup_GuildRank", {core::LanguageUtil::getChineseNumber(rank)}));
}

void GSATop8Item::SetSelfTag(bool isSelf) {
    // The two backgrounds are opposites; exactly one of them is shown after a call.
    setShown(childAt(gameObject(), "BkgSelf"), isSelf);
    setShown(childAt(gameObject(), "BkgOthers"), !isSelf);
}

void GSATop8Item::setGray(bool gray) {
    // Stored even while there is no card, so that RoleDisplay can apply it once one is placed.
    m_gray = gray;
    if (m_HeroCard) m_HeroCard->setSaturation(gray ? 0.0f : 1.0f);
}

// ---- a bracket match ----

void GSATop8Group::Init() {
    // SetData calls this on every refresh, and the flag keeps the view icon at one tap handler. It
    // is set before the icon is looked up, so a missing icon is not searched for again.
    if (m_Inited) return;
    m_Inited = true;
    if (engine::GameObject* view = childAt(gameObject(), "ResultNode/IconMainYuan")) {
        engine::Ref<GSATop8Group> self(this);
        onTap(m_subs, view, [self] { if (self) self->OnClickView(); }, this);
    }
}

void GSATop8Group::RefreshLabel() {
    const std::int64_t t = GSAManager::Instance().GetTop8StartTime(FightType);
    // A start time below 1 means none is set, and the label then offers viewing; any other value
    // is shown as a local clock time.
    setLabel(gameObject(), "ResultNode/Label",
             t < 1 ? text("GSA_Fight_View") : text("GSA_Fight_Target_Time", {localClock(t)}));
}

void GSATop8Group::SetData(const pg::PBMatchGroupInfo* info) {
    Init();
    // Done before the null check, so a match whose players are not known yet still shows its start
    // time.
    RefreshLabel();
    m_hasInfo = info != nullptr;
    // The message is copied, because taps use it later and the manager's list may have been
    // replaced by then. m_hasInfo tells a real match from the default message stored for null.
    m_Info = info ? *info : pg::PBMatchGroupInfo{};
    if (!info) {
        SetWinRole(0);
        return;
    }
    engine::GameObject* root1 = childAt(gameObject(), "Root1");
    engine::GameObject* root2 = childAt(gameObject(), "Root2");
    engine::Ref<GSATop8Group> self(this);
    // Only the first round draws portraits. Later rounds show who advanced through the colour of
    // the lines coming from their feeder matches.
    if (FightType == pg::E_FIGHT_TYPE_8_TO_4 && root1 && root2) {
        auto make = [](engine::Ref<GSATop8Item>& item, engine::GameObject* holder, std::function<void()> tap) {
            // The cell is created once and reused by later refreshes. If creation fails the member
            // stays null, so the next SetData tries again, and the null checks below skip that
            // side.
            if (!item) {
                GSATop8Item* made = GSATop8Item::CreateItem();
                if (!made) return;
                made->transform().setParent(&holder->transform(), false);
                made->transform().setLocalPosition({0, 0, 0});
                item = engine::Ref(made);
            }
            item->DelClickHeroIcon = std::move(tap);
        };
        // The first cell is the defender and the second the attacker. SetWinRole's flags 1 and 2
        // and SetSelfTag rely on this pairing.
        make(m_Item1, root1, [self] { if (self) self->OnShowDefRole(); });
        make(m_Item2, root2, [self] { if (self) self->OnShowAtkRole(); });
        if (m_Item1) {
            m_Item1->RoleDisplay(info->has_defense_role() ? &info->defense_role() : nullptr);
            m_Item1->SetScoreRank(info->defense_rank());
        }
        if (m_Item2) {
            m_Item2->RoleDisplay(info->has_attack_role() ? &info->attack_role() : nullptr);
            m_Item2->SetScoreRank(info->attack_rank());
        }
    }
    // 0 means undecided, 1 that the Root1 side won and 2 that the Root2 side won. A winner id that
    // matches neither side also stays 0.
    int flag = 0;
    const int win = info->win_role();
    if (win != 0) {
        if (FightType == pg::E_FIGHT_TYPE_8_TO_4) {
            if (info->has_defense_role() && info->defense_role().role_id() == win) flag = 1;
            else if (info->has_attack_role() && info->attack_role().role_id() == win) flag = 2;
        } else {
            // In later rounds the side comes from the feeder the winner came out of, not from
            // attack or defence. With feeders won by roles 501 and 777, a winner of 777 gives flag
            // 2. The feeders' results are read here, so they must be filled before this match.
            const int left = Left ? Left->winRole() : kNoFeeder;
            const int right = Right ? Right->winRole() : kNoFeeder;
            if (win == left) flag = 1;
            else if (win == right) flag = 2;
        }
    }
    SetWinRole(flag);
    SetSelfTag(GSAExtension::self_status(info));
}

void GSATop8Group::SetWinRole(int flag) {
    m_flag = flag;
    setLineColour(gameObject(), "Root1/Line", flag == 1);
    setLineColour(gameObject(), "Root2/Line", flag == 2);
    if (FightType != pg::E_FIGHT_TYPE_8_TO_4 || !m_Item1 || !m_Item2 || flag == 0) return;
    // Greys the loser: flag 1 leaves the defender's portrait coloured and drains the attacker's,
    // flag 2 the reverse. Undecided matches and later rounds have returned above.
    m_Item1->setGray(flag != 1);
    m_Item2->setGray(flag != 2);
}

bool GSATop8Group::lineGreen(int line) { return isGreen(gameObject(), line == 1 ? "Root1/Line" : "Root2/Line"); }

void GSATop8Group::SetSelfTag(int status) {
    // Later rounds have no portrait cells to mark, so the player's own place is shown in the first
    // round only.
    if (status == GSAManager::GROUP_OTHERS || FightType != pg::E_FIGHT_TYPE_8_TO_4) return;
    if (status == GSAManager::GROUP_ATTCKER) {
        if (m_Item2) m_Item2->SetSelfTag(true);
    } else if (status == GSAManager::GROUP_DEFENDER) {
        if (m_Item1) m_Item1->SetSelfTag(true);
    } else {
        engine::Log::error("GSA : PBMatchGroupInfo self_status() error.");
    }
}

void GSATop8Group::OnClickView() {
    // Group indices count from 1, so 0, the value of an unset field, opens nothing. The match's
    // own FightType is passed, which lets earlier rounds be viewed after the manager has moved on.
    if (m_hasInfo && m_Info.group_index() > 0) GSAManager::Instance().ViewMatchGroup(FightType, m_Info.group_index());
}

void GSATop8Group::OnShowRoleInfo(bool isAtk) {
    if (m_hasInfo && m_Info.group_index() > 0)
        GSAManager::Instance().ShowGroupRoleSimpleInfo(m_Info.group_index(), isAtk);
}

// ---- the champion ----

void GSAChampion::SetEmpty(bool empty) {
    setShown(childAt(gameObject(), "Empty"), empty);
    setShown(childAt(gameObject(), "Filled"), !empty);
}

void GSAChampion::SetRoleDisplay(const module_define::PBRoleDisplay* dis, bool isAtk, int groupIndex) {
    SetEmpty(dis == nullptr);
    if (!dis) {
        // With no champion the index becomes -1, which makes OnShowRoleInfo ignore taps.
        m_GroupIndex = -1;
        m_IsAtk = false;
        return;
    }
    m_GroupIndex = groupIndex;
    m_IsAtk = isAtk;
    engine::GameObject* root = gameObject();
    placeCard(m_HeroCard, ui::CardCreater::CreateHeroFace(*dis, false), childAt(root, "Filled/Head"), 0.8f,
              kChampionCardDepth);
    setLabel(root, "Filled/Name", colouredName(dis->role_name(), m_HeroCard.get()));
    setLabel(root, "Filled/Server",
             heroes::serverNameByEratingId(static_cast<uint32_t>(dis->erating_id())));
    // Bound once, on the first champion shown. The handler reads the stored index and side when
    // tapped, so it stays right if another champion is set later.
    if (engine::GameObject* head = childAt(root, "Filled/Head"); head && !m_bound) {
        m_bound = true;
        engine::Ref<GSAChampion> self(this);
        onTap(m_subs, head, [self] { if (self) self->OnShowRoleInfo(); }, this);
    }
}

void GSAChampion::OnShowRoleInfo() {
    if (m_GroupIndex >= 1) GSAManager::Instance().ShowGroupRoleSimpleInfo(m_GroupIndex, m_IsAtk);
}

// ---- the top-8 screen ----

void GSATop8Panel::onEnable() {
    PanelBase::onEnable();
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_CLEAR);
}

void GSATop8Panel::bindWidgets() {
    for (int i = 0; i < kGroups; ++i) {
        engine::GameObject* go = bindObject("Bracket/Group" + std::to_string(i));
        // A missing object still adds a null entry, so the position in m_Groups keeps matching the
        // number in the object's name; group() and its callers rely on that.
        m_Groups.emplace_back(go ? go->getComponent<GSATop8Group>() : nullptr);
    }
    if (engine::GameObject* go = bindObject("Bracket/Champion")) m_Champion = engine::Ref(go->getComponent<GSAChampion>());
}

void GSATop8Panel::bindEvents() {
    onClick(bindObject("Top/BtnReturn"), [this] { OnClickReturn(); });
    onClick(bindObject("Top/BtnRank"), [] { GSAUICommon::OnGSAShowRank(nullptr); });
    onClick(bindObject("Top/BtnRule"), [] { GSAUICommon::OnGSAShowRule(nullptr); });
}

GSATop8Group* GSATop8Panel::group(int i) const {
    // Gives null for an index out of range as well as for a missing match, so one null test covers
    // both.
    return i >= 0 && i < static_cast<int>(m_Groups.size()) ? m_Groups[static_cast<size_t>(i)].get() : nullptr;
}

void GSATop8Panel::initialize(const core::BundlePtr&) {
    // The screen it replaced took the stage timer with it when it went; armed again here.
    GSAManager::Instance().RegisterTimer();
    // Wires the tree by position: 0 to 3 are the first round, 4 is fed by 0 and 1, 5 by 2 and 3,
    // and 6 by 4 and 5. This has to happen before SetDatas, because SetData chooses its branch by
    // FightType and finds winners through Left and Right.
    for (int i = 0; i < kGroups; ++i) {
        GSATop8Group* g = group(i);
        if (!g) continue;
        if (i < 4) {
            g->FightType = pg::E_FIGHT_TYPE_8_TO_4;
        } else if (i < 6) {
            g->FightType = pg::E_FIGHT_TYPE_4_TO_2;
            g->Left = group(i == 4 ? 0 : 2);
            g->Right = group(i == 4 ? 1 : 3);
        } else {
            g->FightType = pg::E_FIGHT_TYPE_2_TO_1;
            g->Left = group(4);
            g->Right = group(5);
        }
    }
    SetDatas();
    subscribe(MsgID::GSA_MATCH_GROUP_REFRESH, [this](int32_t, const core::BundlePtr&) { SetDatas(); });
}

void GSATop8Panel::SetDatas() {
    setLabel(gameObject(), "Top/Title", GSAUICommon::GetTitleText());
    setSprite(gameObject(), "Top/Stage", GSAUICommon::GetStageSpriteName());
    setLabel(gameObject(), "Top/Rank", text("GuildGlobaleMatch_Final_Rank"));
    GSAManager& gsa = GSAManager::Instance();
    if (!gsa.hasGroupList) {
        engine::Log::error("GSA : GSATop8Page.SetDatas param error.");
        return;
    }
    // Groups by position in the server's list: four quarter-finals, two semi-finals, the final.
    const auto& list = gsa.GroupList;
    // Ascending order matters: each match reads its feeders' winners, and feeders have lower
    // indices. A short list is allowed: with four groups, matches 4 to 6 receive null and appear
    // undecided.
    for (int i = 0; i < kGroups; ++i)
        if (GSATop8Group* g = group(i)) g->SetData(i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr);
    if (!m_Champion) return;
    // Index 6 is the final, and a winner of 0 means it has not been decided, so the champion's
    // place is then shown empty. The side and group index go along with the role so that a tap on
    // the champion can ask for that player's details.
    if (list.size() > 6 && list[6].win_role() != 0) {
        const pg::PBMatchGroupInfo& final = list[6];
        if (final.has_defense_role() && final.defense_role().role_id() == final.win_role())
            m_Champion->SetRoleDisplay(&final.defense_role(), false, final.group_index());
        else if (final.has_attack_role() && final.attack_role().role_id() == final.win_role())
            m_Champion->SetRoleDisplay(&final.attack_role(), true, final.group_index());
        return;
    }
    m_Champion->SetRoleDisplay(nullptr);
}

void GSATop8Panel::OnClickReturn() { GSAManager::Instance().ReturnToGSA(); }

bool GSATop8Panel::onBackKey() {
    OnClickReturn();
    return true;
}

void GSATop8Panel::PreDestroy() {
    PanelBase::PreDestroy();
    if (GSAManager::isInstance()) GSAManager::Instance().ScreenClosed(kGsaTop8Panel);
}

// ---- the match popup ----

void GSAFightItem::SetInfo(int rank, const module_define::PBRoleDisplay* dis,
                           const module_hero::PBHeroSimpleInfoList* heros, bool isAtk) {
    // Needs both the player and the hero list; with either one missing nothing in the item is
    // written.
    if (!dis || !heros) return;
    m_RoleId = dis->role_id();
    engine::GameObject* root = gameObject();
    setLabel(root, "Rank", text("GSA_Fight_Rank", {core::LanguageUtil::getChineseNumber(rank)}));
    // The server's name, then the player's name drawn as text.
    setLabel(root, "Name",
             heroes::serverNameByEratingId(static_cast<uint32_t>(dis->erating_id())) +
                 gui::escapeMarkup(dis->role_name()));
    setLabel(root, "Power", text("GSA_Score_Power", {std::to_string(dis->power())}));
    setTitle(root, "Title", *dis);
    // Looked up on the first call and kept. A holder that does not carry the list component is
    // given one, so the prefab may leave it out.
    if (!m_Heros) {
        if (engine::GameObject* holder = childAt(root, "Heros")) {
            m_Heros = engine::Ref(holder->getComponent<heroes::HeroSimpleInfoListCreater>());
            if (!m_Heros)
                m_Heros = engine::Ref(holder->addComponent<heroes::HeroSimpleInfoListCreater>());
        }
    }
    if (m_Heros) {
        m_Heros->m_IconBaseDepth = 10;
        m_Heros->SetHeroSimpleInfoList(heros);
    }
    setSprite(root, "Tag", isAtk ? "icon_gong" : "icon_shou");
}

void GSAFightPopup::bindEvents() {
    onClick(bindObject("BtnReturn"), [this] { OnClickReturn(); });
    onClick(bindObject("BtnRule"), [] { GSAUICommon::OnGSAShowRule(nullptr); });
    onClick(bindObject("BtnBuzhen"), [this] { OnClickBuzhen(); });
    onClick(bindObject("BtnCommit"), [this] { OnClickCommit(); });
    onClick(bindObject("BtnReplay"), [this] { OnClickReplay(); });
}

void GSAFightPopup::initialize(const core::BundlePtr& bundle) {
    setLabel(gameObject(), "Title", GSAUICommon::GetTitleText());
    setSprite(gameObject(), "Stage", GSAUICommon::GetStageSpriteName());
    auto res = bundle ? bundle->getValue<std::shared_ptr<const pg::PBMsgS2CGroupInfoRes>>("res") : nullptr;
    // res stays in scope during the call and keeps the message alive behind the raw pointer. A
    // null one makes RefreshInfo return without drawing.
    RefreshInfo(res.get());
    subscribe(MsgID::GSA_FIGHT_SINGLE_GROUP_REQUEST, [this](int32_t, const core::BundlePtr&) {
        GSAManager& gsa = GSAManager::Instance();
        // The stored group index belongs to the round it was loaded for. If the manager has since
        // moved to another round, the index could name a different match, so the popup closes and
        // does not ask again.
        if (m_FightType == gsa.FightType()) {
            gsa.GetSingleMatchGroupInfo(m_GroupIndex);
        } else {
            OnClickReturn();
        }
    });
    subscribe(MsgID::GSA_FIGHT_SINGLE_GROUP_INFO, [this](int32_t, const core::BundlePtr& b) {
        auto next = b ? b->getValue<std::shared_ptr<const pg::PBMsgS2CGroupInfoRes>>("res") : nullptr;
        RefreshInfo(next.get());
    });
}

void GSAFightPopup::RefreshInfo(const pg::PBMsgS2CGroupInfoRes* res) {
    // A reply without a group changes nothing, so the popup keeps showing the match it had.
    if (!res || !res->has_group_info()) return;
    const pg::PBMatchGroupInfo& group = res->group_info();
    m_FightType = res->gsa_fight_type();
    m_GroupIndex = group.group_index();
    engine::GameObject* root = gameObject();
    // The attacker goes into the first item and the defender into the second, the opposite of the
    // bracket's cells.
    if (auto* go = childAt(root, "Item1"))
        if (auto* item = go->getComponent<GSAFightItem>())
            item->SetInfo(group.attack_rank(), group.has_attack_role() ? &group.attack_role() : nullptr,
                          group.has_attack_hero() ? &group.attack_hero() : nullptr, true);
    if (auto* go = childAt(root, "Item2"))
        if (auto* item = go->getComponent<GSAFightItem>())
            item->SetInfo(group.defense_rank(), group.has_defense_role() ? &group.defense_role() : nullptr,
                          group.has_defense_hero() ? &group.defense_hero() : nullptr, false);
    // Kept as a member because OnClickCommit checks it again when tapped.
    m_IsConfirm = GSAExtension::is_confirm_square(&group);
    GSAManager& gsa = GSAManager::Instance();
    const pg::EGSAStatus s = gsa.Status();
    setShown(childAt(root, "BtnReplay"), s == pg::E_STAT_FIGHT_NOW);
    // Arranging and confirming the team are offered only in the preparation stage and only until
    // the line-up is confirmed. A refresh after the confirmation therefore hides both buttons.
    const bool arranging = s == pg::E_STAT_PREPARE_NOW && !m_IsConfirm;
    setShown(childAt(root, "BtnBuzhen"), arranging);
    setShown(childAt(root, "BtnCommit"), arranging);
    // Both waiting stages count down to the same target time and differ only in the text; in other
    // stages the timer is hidden.
    if (s == pg::E_STAT_START || s == pg::E_STAT_PREPARE_NOW) {
        setShown(childAt(root, "Timer"), true);
        countdownTo(root, "Timer", gsa.TargetTime(),
                    s == pg::E_STAT_START ? "GSA_Fight_Start_Timer" : "GSA_Fight_Prepare_Timer");
    } else {
        setShown(childAt(root, "Timer"), false);
    }
}

void GSAFightPopup::OnClickBuzhen() {
    ui::PanelManager::Instance().ShowPopup(campaign::BuZhenPopup::kPath);
}

void GSAFightPopup::OnClickCommit() {
    if (m_IsConfirm) {
        engine::Log::info("GSA : Already confirm square.");
        return;
    }
    GSARequest::GSAConfirmConfirmSquareReq();
}

void GSAFightPopup::OnClickReplay() {
    GSAManager& gsa = GSAManager::Instance();
    // Checks the stage again at the tap, since it may have changed after the button was last shown
    // or hidden.
    if (m_GroupIndex < 0 || gsa.Status() != pg::E_STAT_FIGHT_NOW) return;
    // The lambda carries copies of the round and index and not the popup itself, so the request
    // does not depend on the popup still being open.
    const pg::EGSAFightType type = m_FightType;
    const int group = m_GroupIndex;
    m_replayGuard.send([&gsa, type, group] { gsa.C2SReportReq(type, group); });
}

void GSAFightPopup::OnClickReturn() { ui::PanelManager::Instance().ClosePopup(kGsaFightPopup); }

bool GSAFightPopup::onBackKey() {
    OnClickReturn();
    return true;
}

void GSAFightPopup::PreDestroy() {
    PanelBase::PreDestroy();
    if (GSAManager::isInstance()) GSAManager::Instance().ScreenClosed(kGsaFightPopup);
}

// ---- the hero-list popup ----

void GSAHeroListPopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    // Falls back to the popup's own transform when there is no "Center". The frame has to exist
    // before bindEvents runs, because that hooks its close button.
    mScrollFrame = engine::Ref(ui::ScrollFrame::Create(center ? &center->transform() : &transform()));
    if (mScrollFrame) mScrollFrame->ResizeHeight(kFrameHeight);
}

void GSAHeroListPopup::bindEvents() {
    if (mScrollFrame) mScrollFrame->OnButtonCloseClick([this](engine::GameObject&) { OnClickBack(); });
}

void GSAHeroListPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    // The role and the heroes are read independently, and each setter ignores null, so a bundle
    // with only one of them still fills its half. The local pointers keep the messages alive
    // during the calls.
    auto role = bundle->getValue<std::shared_ptr<const module_define::PBRoleDisplay>>("role");
    auto heros = bundle->getValue<std::shared_ptr<const module_hero::PBHeroSimpleInfoList>>("heros");
    SetRoleDisplay(role.get());
    SetSimpleHeroList(heros.get());
}

void GSAHeroListPopup::SetRoleDisplay(const module_define::PBRoleDisplay* info) {
    if (!info) return;
    if (mScrollFrame) mScrollFrame->SetTitleText("ID:" + std::to_string(info->role_id()));
    engine::GameObject* root = gameObject();
    placeCard(m_card, ui::CardCreater::CreateHeroFace(*info, false), childAt(root, "Info/Icon"), 1.0f);
    setTitle(root, "Info/Title", *info);
    setLabel(root, "Info/Name", gui::escapeMarkup(info->role_name()));
    setLabel(root, "Info/Power", text("GSA_Score_Power", {std::to_string(info->power())}));
    setLabel(root, "Info/Server",
             text("GSA_Server_Com",
                  {heroes::serverNameByEratingId(static_cast<uint32_t>(info->erating_id()))}));
}

void GSAHeroListPopup::SetSimpleHeroList(const module_hero::PBHeroSimpleInfoList* list) {
    if (!list) return;
    engine::GameObject* row = childAt(gameObject(), "Heros");
    // Uses only a component the prefab already carries; unlike GSAFightItem::SetInfo it adds none,
    // and without one no heroes are drawn.
    auto* creater = row ? row->getComponent<heroes::HeroSimpleInfoListCreater>() : nullptr;
    if (!creater) return;
    creater->m_IconBaseDepth = 10;
    creater->SetHeroSimpleInfoList(list);
}

std::string GSAHeroListPopup::frameTitle() const {
    return mScrollFrame && mScrollFrame->m_textTitle ? mScrollFrame->m_textTitle->text() : std::string();
}

int GSAHeroListPopup::heroCount() const {
    // childAt works on a non-const object, so constness is cast away just for the lookup; nothing
    // is modified.
    auto* self = const_cast<GSAHeroListPopup*>(this);
    engine::GameObject* row = childAt(self->gameObject(), "Heros");
    auto* creater = row ? row->getComponent<heroes::HeroSimpleInfoListCreater>() : nullptr;
    if (!creater) return 0;
    // Counts the cards actually on display: null entries and inactive cards are left out.
    return static_cast<int>(std::count_if(creater->cards().begin(), creater->cards().end(),
                                          [](const auto& c) { return c && c->gameObject()->activeSelf(); }));
}

void GSAHeroListPopup::OnClickBack() { ui::PanelManager::Instance().ClosePopup(kGsaHeroListPopup); }

bool GSAHeroListPopup::onBackKey() {
    OnClickBack();
    return true;
}

// ---- the fight purchase ----

void GSABuyTokenPopup::bindEvents() {
    onClick(bindObject("BtnBuy"), [this] { OnBtnBuy(); });
    onClick(bindObject("BtnCancel"), [this] { OnBtnCancel(); });
    onClick(bindObject("BtnClose"), [this] { OnBtnCancel(); });
    // A change of the player's info updates only the number of fights held; the chosen amount and
    // its cost stay as they are.
    subscribe(MsgID::GSA_SCORE_SELF_INFO_REFRESH, [this](int32_t, const core::BundlePtr&) { RefreshCurrentTimes(); });
}

void GSABuyTokenPopup::initialize(const core::BundlePtr&) {
    const pg::PBRoleInfo* info = GSAManager::Instance().ScoreRoleInfo();
    // Without the player's info there is no price, so neither the item card nor the number
    // selector is set up.
    if (!info) return;
    // Read before the selector is created, because OnNumChanged multiplies by it.
    m_Price = info->buy_fight_times_cost();
    int itemId = 0;
    // The item id is kept in the language table as text. std::stoi throws when the text does not
    // start with a number or the number does not fit an int; the id then falls back to 0 and the
    // popup still opens.
    try {
        itemId = std::stoi(core::LanguageUtil::Get("GSA_Score_Fight_Times_ID"));
    } catch (const std::exception&) {
        itemId = 0;
    }
    if (ui::CardBase* card = ui::CardCreater::CreateCard(itemId, itemId, 1))
        placeCard(m_card, card, childAt(gameObject(), "ItemRoot"), 1.0f);
    if (ui::NumSelectModule* select = ui::NumSelectModule::Create()) {
        if (engine::GameObject* holder = childAt(gameObject(), "SelectRoot"))
            select->transform().setParent(&holder->transform(), false);
        m_SelectMudule = engine::Ref(select);
        // The range is set before Init hands over the starting value, kMin, and the change
        // callback.
        select->SetNumRange(kMin, kMax);
        engine::Ref<GSABuyTokenPopup> self(this);
        select->Init([self](int n) { if (self) self->OnNumChanged(n); }, kMin);
    }
    RefreshCurrentTimes();
    // Writes the first cost explicitly, so the label is filled before the player touches the
    // selector. Without a selector it shows the price of kMin fights.
    OnNumChanged(m_SelectMudule ? m_SelectMudule->CurNum() : kMin);
}

void GSABuyTokenPopup::RefreshCurrentTimes() {
    setLabel(gameObject(), "Num", text("GSA_Score_Buy_Curr", {std::to_string(GSAManager::Instance().FightTimes)}));
}

void GSABuyTokenPopup::OnNumChanged(int value) {
    // Widened to 64 bits before multiplying, so a large product does not overflow an int. Three
    // fights at a price of 50 show 150.
    setLabel(gameObject(), "Cost", text("Common_Rich_Gold", {std::to_string(static_cast<std::int64_t>(value) * m_Price)}));
}

void GSABuyTokenPopup::OnBtnBuy() {
    // Guards against a second tap while the popup is closing, which would otherwise send another
    // purchase.
    if (m_closed) return;
    // A missing selector counts as 0, which is logged and buys nothing.
    const int n = m_SelectMudule ? m_SelectMudule->CurNum() : 0;
    if (n < 1) {
        engine::Log::error("GSA : Current buy fight times = " + std::to_string(n));
    } else {
        GSARequest::BuyFightTimesReq(n);
    }
    // Closes right after sending, without waiting for the reply, and also when nothing was sent.
    OnBtnCancel();
}

void GSABuyTokenPopup::OnBtnCancel() {
    if (m_closed) return;
    // Set before the close call, so cancel, the close button, the back key and a finished purchase
    // together close the popup once.
    m_closed = true;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool GSABuyTokenPopup::onBackKey() {
    OnBtnCancel();
    return true;
}

// Files the component classes under strings equal to their class names. Renaming a class does not
// change its string, so the two have to be kept in step by hand.
void registerGsaBracketComponents() {
    engine::ComponentTypes::add<GSAPlayerSimpleItem>("GSAPlayerSimpleItem");
    engine::ComponentTypes::add<GSATop32Group>("GSATop32Group");
    engine::ComponentTypes::add<GSATop32Panel>("GSATop32Panel");
    engine::ComponentTypes::add<GSATop8Item>("GSATop8Item");
    engine::ComponentTypes::add<GSATop8Group>("GSATop8Group");
    engine::ComponentTypes::add<GSAChampion>("GSAChampion");
    engine::ComponentTypes::add<GSATop8Panel>("GSATop8Panel");
    engine::ComponentTypes::add<GSAFightItem>("GSAFightItem");
    engine::ComponentTypes::add<GSAFightPopup>("GSAFightPopup");
    engine::ComponentTypes::add<GSAHeroListPopup>("GSAHeroListPopup");
    engine::ComponentTypes::add<GSABuyTokenPopup>("GSABuyTokenPopup");
}

}  // namespace features::pvp

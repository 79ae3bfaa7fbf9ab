/*
 * Draws the arena's stage cards and sign-up screen, its score screen with the opponent rows, and
 * the popup that closes a fight. The two panels read the manager's cache and keep little of their
 * own: a click sends a request, the manager stores the reply, and a message such as
 * GSA_SCORE_REFRESH_ALL makes the open panel read the cache again. The popup gets its data once,
 * through the bundle it is opened with. Both panels report to the manager when they are destroyed,
 * because its stage timer depends on which arena screens are still open.
 */
#include "features/pvp/gsa/gsa_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/activities/active_data.h"
#include "features/heroes/hero_card.h"
#include "features/pvp/gsa/gsa_brackets.h"
#include "features/items/item_controls.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/pvp/gsa/gsa_result_hero.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "assets/scenes/scene_manager.h"
#include "ui/framework/scene_wait.h"

namespace features::pvp {

namespace {

namespace pg = pb_gsa;
using core::MsgID;

using namespace gsa_ui;

}  // namespace

// ---- the stage card ----

void GSAStageItem::SetStageData(const pg::PBStageData* data) {
    if (!data) {
        engine::Log::error("Current PBStageData is null.");
        return;
    }
    // Stored before the checks below, because OnClickEnter later asks for the groups of this
    // stage.
    m_Stage = data->stage();
    engine::GameObject* root = gameObject();
    const std::string icon = GSAUICommon::GetStageIconName(m_Stage);
    // An unknown stage is logged but not fatal: the old sprites stay and the numbers below are
    // still filled in.
    if (icon.empty()) {
        engine::Log::error("GSA : PBStageData stage error=" + std::to_string(m_Stage));
    } else {
        setSprite(root, "Icon", icon);
        setSprite(root, "", GSAUICommon::GetStageFrameName(m_Stage));
    }
    GSAManager& gsa = GSAManager::Instance();
    // The flag marks the stage the player belongs to, so at most one of the cards for different
    // stages carries it.
    setShown(childAt(root, "Flag"), m_Stage == gsa.SelfStage);
    setLabel(root, "LvLimit", text("GSA_Num_Range", {std::to_string(data->lower_level()), std::to_string(data->upper_level())}));
    setLabel(root, "SignUpNum", std::to_string(data->cur_role_num()));
    const pg::EGSAFightType phase = gsa.GetFitghtType(m_Stage);
    // Returning here leaves the status sprite and m_enter as the previous call set them.
    if (phase == pg::E_FIGHT_TYPE_NONE || phase == pg::E_FIGHT_TYPE_END) {
        engine::Log::error("GSA : FightType error.");
        return;
    }
    // While the score phase still runs there are no knockout groups to look at, so the card only
    // tells whether its stage is fighting or waiting, and a click does nothing. Once the score
    // phase reports E_STAT_FIGHT_END, or the stage is in a knockout phase, the card turns into an
    // entrance.
    if (phase == pg::E_FIGHT_TYPE_SCORE && gsa.Status() != pg::E_STAT_FIGHT_END) {
        m_statusSprite = data->stage_status() == pg::E_STAGE_UI_STATUS_FIGHTING ? "txt_jidouzhong"
                         : data->stage_status() == pg::E_STAGE_UI_STATUS_WATING ? "txt_dengdaizhong"
                                                                                : "";
        m_enter = false;
    } else {
        m_statusSprite = "txt_jinru";
        m_enter = true;
    }
    setSprite(root, "Status", m_statusSprite);
}

void GSAStageItem::OnClickEnter() {
    // The request goes through the manager and not straight to GSARequest, so the manager decides
    // how the groups are fetched and shown.
    if (m_enter) GSAManager::Instance().MatchGroupReq(m_Stage);
}

// ---- the sign-up screen ----

GSASignUpPanel::GSASignUpPanel()
    : m_signUp({MsgID::GSA_REFRESH_SIGN_UP, MsgID::GSA_SCORE_REFRESH_ALL}, net::NetManager::waitTimeOut(),
               "arena sign-up") {}

void GSASignUpPanel::bindEvents() {
    onClick(bindObject("Top/BtnRank"), [] { GSAUICommon::OnGSAShowRank(nullptr); });
    onClick(bindObject("Top/BtnRule"), [] { GSAUICommon::OnGSAShowRule(nullptr); });
    onClick(bindObject("Top/BtnReturn"), [] { GSAUICommon::OnGSAReturn(); });
    onClick(bindObject("Bottom/BtnSignUp"), [this] { OnClickSignUp(); });
    subscribe(MsgID::GSA_REFRESH_SIGN_UP, [this](int32_t, const core::BundlePtr&) { RefreshInfos(); });
}

void GSASignUpPanel::initialize(const core::BundlePtr&) {
    setSprite(gameObject(), "Top/Stage", GSAUICommon::GetSelfStageSpriteName());
    RefreshInfos();
}

bool GSASignUpPanel::InitStages() {
    // Runs its work once: a second pass would clone the cards again and bind their clicks twice.
    if (m_Inited) return true;
    engine::GameObject* proto = bindObject("Stages/Item");
    // m_Inited is still false here, so a later refresh tries again.
    if (!proto) return false;
    m_Stages.emplace_back(proto->getComponent<GSAStageItem>());
    // The template itself is the first card and each offset adds a copy, which makes three.
    // RefreshInfos indexes m_Stages up to MAX_STAGE_COUNT, so a change to that count needs a
    // matching change here.
    const float xs[] = {0.0f, -200.0f};
    for (float x : xs) {
        engine::GameObject* copy = engine::instantiate(*proto, proto->transform().parent()->gameObject());
        // The size is read before the copy is added, so the copies become "Item1" and "Item2".
        copy->setName("Item" + std::to_string(m_Stages.size()));
        copy->transform().setLocalPosition({x, 0, 0});
        m_Stages.emplace_back(copy->getComponent<GSAStageItem>());
    }
    for (auto& card : m_Stages) {
        if (!card) continue;
        // The click holds a checked reference instead of a raw pointer, so a click that comes
        // after the card is gone does nothing.
        engine::Ref<GSAStageItem> item = card;
        onClick(childAt(card->gameObject(), "Status"), [item] { if (item) item->OnClickEnter(); });
    }
    m_Inited = true;
    return true;
}

void GSASignUpPanel::RefreshInfos() {
    const auto& info = GSAManager::Instance().signUpInfo();
    // No reply yet, or one without stages, is a normal state and passes silently; a wrong number
    // of stages is logged. In both cases the screen keeps what it showed.
    if (!info || info->stage_data_size() == 0) return;
    if (info->stage_data_size() != MAX_STAGE_COUNT) {
        engine::Log::error("Current stagets count or stage_data error.");
        return;
    }
    if (!InitStages()) return;
    int total = 0;
    for (int i = 0; i < MAX_STAGE_COUNT; ++i) {
        if (m_Stages[static_cast<size_t>(i)]) m_Stages[static_cast<size_t>(i)]->SetStageData(&info->stage_data(i));
        // Counted from the reply and not from the cards, so a missing card does not lower the
        // total: stages with 120, 80 and 40 players give 240.
        total += info->stage_data(i).cur_role_num();
    }
    setLabel(gameObject(), "Bottom/Members", text("GSA_Sign_Up_Members_Count", {std::to_string(total)}));
    // Signing up is offered only during the score phase and only to a player who has not done so;
    // the refresh after the sign-up reply hides the button.
    setShown(childAt(gameObject(), "Bottom/BtnSignUp"),
             !info->is_sign_up() && GSAManager::Instance().FightType() == pg::E_FIGHT_TYPE_SCORE);
}

bool GSASignUpPanel::signUpShown() const {
    auto* self = const_cast<GSASignUpPanel*>(this);
    engine::GameObject* button = childAt(self->gameObject(), "Bottom/BtnSignUp");
    return button && button->activeSelf();
}

void GSASignUpPanel::OnClickSignUp() {
    const auto& info = GSAManager::Instance().signUpInfo();
    // While a sign-up is pending a further click is dropped before the price is asked again.
    if (!info || m_signUp.pending()) return;
    // A free sign-up is sent at once; from a cost of 1 upwards the player has to confirm the price
    // first.
    if (info->sign_up_cost() < 1) {
        SignUpReq(0);
        return;
    }
    // The alert can outlive this panel, so its callback checks the reference before it sends
    // anything.
    engine::Ref<GSASignUpPanel> self(this);
    paidAlert(text("GSA_Sign_Up_Cost", {std::to_string(info->sign_up_cost()), GSAUICommon::GetSelfStageWord()}),
              [self] { if (self) self->SignUpReq(0); });
}

void GSASignUpPanel::SignUpReq(int) {
    m_signUp.send([] { GSARequest::SignUpReq(); });
}

bool GSASignUpPanel::onBackKey() {
    GSAUICommon::OnGSAReturn();
    return true;
}

void GSASignUpPanel::onEnable() {
    PanelBase::onEnable();
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_CLEAR);
}

void GSASignUpPanel::PreDestroy() {
    PanelBase::PreDestroy();
    // GSAManager::Clear may have dropped the manager before this screen goes, hence the check
    // before it is told.
    if (GSAManager::isInstance()) GSAManager::Instance().ScreenClosed(kGsaSignUpPanel);
}

// ---- the score screen ----

GSAScorePanel::GSAScorePanel()
    : m_fight({MsgID::FIGHT_START}, net::NetManager::waitTimeOut(), "arena score fight"),
      m_refresh({MsgID::GSA_SCORE_REFRESH_ALL}, net::NetManager::waitTimeOut(), "arena new opponents") {}

// Opponents still to be beaten come first, then the weaker before the stronger, then the lower
// role id. With powers 900 and 500 unbeaten and 300 beaten, the order is 500, 900, 300.
bool GSAScorePanel::Sorter(const pg::PBOppoData& a, const pg::PBOppoData& b) {
    const bool ha = a.has_player_info(), hb = b.has_player_info();
    if (ha != hb) return ha;  // entries without a player last
    // Two entries without a player count as equal; answering true both ways would break the strict
    // ordering that std::stable_sort requires.
    if (!ha) return false;
    if (a.is_won() != b.is_won()) return !a.is_won();
    if (a.player_info().power() != b.player_info().power()) return a.player_info().power() < b.player_info().power();
    return a.player_info().role_id() < b.player_info().role_id();
}

void GSAScorePanel::bindEvents() {
    onClick(bindObject("Top/BtnRank"), [] { GSAUICommon::OnGSAShowRank(nullptr); });
    onClick(bindObject("Top/BtnRule"), [] { GSAUICommon::OnGSAShowRule(nullptr); });
    onClick(bindObject("Top/BtnBack"), [] { GSAUICommon::OnGSAReturn(); });
    onClick(bindObject("Bottom/BtnRandomOpponents"), [this] { OnClickRandomOpponents(); });
    onClick(bindObject("Bottom/BtnAdd"), [this] { OnClickAdd(); });
    subscribe(MsgID::GSA_SCORE_REFRESH_ALL, [this](int32_t, const core::BundlePtr&) { RefreshInfo(); });
    subscribe(MsgID::GSA_SCORE_SELF_INFO_REFRESH, [this](int32_t, const core::BundlePtr&) { RefreshScoreSelfInfo(); });
    registerRefreshTimer();
}

void GSAScorePanel::onEnable() {
    PanelBase::onEnable();
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_CLEAR);
}

void GSAScorePanel::registerRefreshTimer() {
    // The old timer is removed even when no new one follows, so a changed activity cannot leave a
    // stale one behind.
    core::QMTime::Unregister(clockKey);
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(kActivityId);
    // Without the activity, or with any number of parameters other than one, there is no time to
    // wait for and no timer is set.
    if (!cell || cell->ActiveOpenData.param_size() != 1) return;
    // Three seconds after the Unix time the activity names, in 64-bit milliseconds.
    const std::int64_t at = (static_cast<std::int64_t>(cell->ActiveOpenData.param(0)) + 3) * 1000;
    // An activity time of 1700000000 gives 1700000003000 here, far beyond 32 bits. The callback
    // touches only the manager; the panel redraws when the manager's messages arrive.
    core::QMTime::RegisterEndTime(clockKey, at, [] { GSAManager::Instance().RefreshDataByStatus(); },
                                  gameObject());
}

void GSAScorePanel::initialize(const core::BundlePtr&) {
    // The screen it replaced took the stage timer with it when it went; armed again here.
    GSAManager::Instance().RegisterTimer();
    setSprite(gameObject(), "Top/Stage", GSAUICommon::GetSelfStageSpriteName());
    RefreshInfo();
}

// Split from RefreshInfo so that GSA_SCORE_SELF_INFO_REFRESH can update the three counters without
// sorting and redrawing the opponents.
void GSAScorePanel::RefreshScoreSelfInfo() {
    GSAManager& gsa = GSAManager::Instance();
    setLabel(gameObject(), "Info/LeftTimes", text("GSA_Score_Left_Times", {std::to_string(gsa.FightTimes)}));
    setLabel(gameObject(), "Info/Points", text("GSA_Score_My_Points", {std::to_string(gsa.OwnScore)}));
    setLabel(gameObject(), "Info/Combo", text("GSA_Score_Win_Combo", {std::to_string(gsa.WinTimes)}));
}

void GSAScorePanel::RefreshInfo() {
    const pg::PBRoleInfo* info = GSAManager::Instance().ScoreRoleInfo();
    if (!info) {
        engine::Log::error("GSAScorePanel.RefreshInfo PBRoleInfo is null.");
        return;
    }
    setLabel(gameObject(), "Info/Power", text("GSA_Score_My_Power", {std::to_string(app::PlayerData::Instance().power)}));
    RefreshScoreSelfInfo();
    engine::GameObject* proto = bindObject("List/Item");
    engine::GameObject* root = bindObject("List");
    if (!proto || !root) return;
    // The template is only cloned from, so it stays hidden, and each row in use is switched on
    // below.
    proto->setActive(false);
    // The rows show a sorted copy; the stored reply keeps the server's order.
    std::vector<pg::PBOppoData> oppos(info->oppo_data().begin(), info->oppo_data().end());
    std::stable_sort(oppos.begin(), oppos.end(), &GSAScorePanel::Sorter);
    // Rows are added when needed and never removed; a shorter list hides the surplus. With 5 rows
    // and 3 opponents, rows 3 and 4 are switched off. The handlers capture the row's index and
    // look the role up at click time, because a refresh can put another opponent in the same row.
    while (m_List.size() < oppos.size()) {
        engine::GameObject* row = engine::instantiate(*proto, root);
        const int index = static_cast<int>(m_List.size());
        row->setName("Row" + std::to_string(index));
        onClick(childAt(row, "BtnFight"), [this, index] {
            if (index < static_cast<int>(m_roles.size())) OnClickFight(m_roles[static_cast<size_t>(index)]);
        });
        onClick(childAt(row, "Icon"), [this, index] {
            // A row without a player holds -1, and its icon does not react.
            if (index < static_cast<int>(m_roles.size()) && m_roles[static_cast<size_t>(index)] > 0)
                GSAManager::Instance().ShowScoreRoleSimpleInfo(m_roles[static_cast<size_t>(index)]);
        });
        m_List.emplace_back(row);
    }
    // Reset before the rows are filled, so hidden rows and rows without a player cannot keep the
    // role id of an earlier opponent.
    m_roles.assign(m_List.size(), -1);
    for (size_t i = 0; i < m_List.size(); ++i) {
        engine::GameObject* row = m_List[i].get();
        if (!row) continue;
        const bool used = i < oppos.size();
        row->setActive(used);
        if (!used) continue;
        // Rows stand 100 units apart going down: row 0 at 0, row 2 at -200.
        row->transform().setLocalPosition({0, -100.0f * static_cast<float>(i), 0});
        const pg::PBOppoData& oppo = oppos[i];
        // m_roles stays -1 for this row, so neither of its clicks reaches the server. Sorter has
        // put such entries at the end.
        if (!oppo.has_player_info()) {
            engine::Log::error("GSAScoreItem : PBOppoData is error.");
            continue;
        }
        const auto& player = oppo.player_info();
        m_roles[i] = player.role_id();
        setShown(childAt(row, "BtnFight"), !oppo.is_won());
        setShown(childAt(row, "Win"), oppo.is_won());
        // The server's name, then the player's own name drawn as text.
        setLabel(row, "Name", text("Server_Name", {std::to_string(player.erating_id())}) +
                                  gui::escapeMarkup(player.role_name()));
        // The opponent's face on a small card in the icon holder, the name in its quality colour.
        if (i >= m_cards.size()) m_cards.resize(i + 1);
        // The card belongs to the row and is attached once; later refreshes only give it another
        // face.
        if (!m_cards[i])
            if (engine::GameObject* holder = childAt(row, "Icon"))
                m_cards[i] = engine::Ref(heroes::HeroCard::attachSmallCard(holder->transform(), 10));
        if (heroes::HeroCard* card = m_cards[i].get()) {
            // The face is set first, since the name colour below is read from the card.
            card->SetHeroCardFace(&player);
            if (engine::GameObject* name = childAt(row, "Name"))
                if (auto* label = name->getComponent<gui::UILabel>())
                    label->setColor(ui::GetCardColor::GetCardColorByIndex(card->CardColor()));
        }
        // An opponent without a title shows none, whatever the row showed before.
        setSprite(row, "Title", "");
        setLabel(row, "Power", text("GSA_Score_Power", {std::to_string(player.power())}));
        setLabel(row, "Score", text("GSA_Score_Gain_Points", {std::to_string(oppo.win_score())}));
    }
}

int GSAScorePanel::shownRows() const {
    return static_cast<int>(std::count_if(m_List.begin(), m_List.end(),
                                          [](const auto& row) { return row && row->activeSelf(); }));
}

int GSAScorePanel::rowRole(int i) const {
    // Gives -1 for an index out of range as well as for a row without an opponent.
    return i >= 0 && i < static_cast<int>(m_roles.size()) ? m_roles[static_cast<size_t>(i)] : -1;
}

void GSAScorePanel::OnClickFight(int roleId) {
    // Also catches the -1 that m_roles holds for rows without a player.
    if (roleId < 1) {
        engine::Log::warning("Target is error.");
        return;
    }
    m_fight.send([roleId] { GSARequest::FightOppoReq(roleId); });
}

void GSAScorePanel::OnClickAdd() {
    // Without the score reply nothing opens.
    if (GSAManager::Instance().ScoreRoleInfo()) ui::PanelManager::Instance().ShowPopup(kGsaBuyTokenPopup);
}

void GSAScorePanel::OnClickRandomOpponents() {
    const pg::PBRoleInfo* info = GSAManager::Instance().ScoreRoleInfo();
    // A refresh already under way blocks the question, so the player is not asked to pay for a
    // second one meanwhile.
    if (!info || m_refresh.pending()) return;
    engine::Ref<GSAScorePanel> self(this);
    paidAlert(text("GSA_Score_Refresh_Oppo_Cost", {std::to_string(info->refresh_oppo_cost())}), [self] {
        // The panel may have closed while the alert was open; then the confirmation sends nothing.
        if (self) self->m_refresh.send([] { GSARequest::RefreshOppoReq(); });
    });
}

bool GSAScorePanel::onBackKey() {
    // While the fight's answer is awaited the key is taken and does nothing: leaving then would
    // clear the arena's state under the fight its answer starts.
    if (m_fight.pending()) return true;
    GSAUICommon::OnGSAReturn();
    return true;
}

void GSAScorePanel::PreDestroy() {
    PanelBase::PreDestroy();
    // Ends the timer set in registerRefreshTimer, so it does not ask for new data after the player
    // has left this screen.
    core::QMTime::Unregister(clockKey);
    if (GSAManager::isInstance()) GSAManager::Instance().ScreenClosed(kGsaScorePanel);
}

// ---- the result popup ----

std::string GSAResultPopup::titleSprite(int result) {
    // An unknown result yields an empty name, which setResult passes on as the title sprite.
    switch (result) {
        case RESULT_WANSHENG: return "txt_wansheng";
        case RESULT_SHENGLI: return "txt_shengli";
        case RESULT_JIESHU: return "txt_zhandoujieshu";
        case RESULT_SHIBAI: return "txt_shibai";
        case RESULT_WANBAI: return "txt_wanbai";
        default: return {};
    }
}

void GSAResultPopup::bindEvents() { onClick(bindObject("Mask"), [this] { OnClickBack(); }); }

void GSAResultPopup::setResult(int result) {
    m_result = result;
    setSprite(gameObject(), "Offset/Title", titleSprite(result));
}

// Null when the side's object or its component is absent; the callers then skip that side and fill
// in the rest.
GSAResultHero* GSAResultPopup::hero(const char* side) const {
    engine::GameObject* root = childAt(gameObject(), side);
    return root ? root->getComponent<GSAResultHero>() : nullptr;
}

void GSAResultPopup::initialize(const core::BundlePtr& bundle) {
    // A default title, which stays when the bundle is missing, has neither key or holds a null
    // pointer. Otherwise the setters below replace it.
    setResult(RESULT_SHENGLI);
    if (!bundle) return;
    // A knockout replay comes as "groupInfo" and a score fight as "fightOppoRes"; if both were
    // present, the group would win.
    if (bundle->contains("groupInfo")) {
        if (auto info = bundle->getValue<std::shared_ptr<const pg::PBMatchGroupInfo>>("groupInfo")) SetMatchGroupInfo(*info);
    } else if (bundle->contains("fightOppoRes")) {
        if (auto res = bundle->getValue<std::shared_ptr<const pg::PBMsgS2CFightOppoRes>>("fightOppoRes")) SetOppoData(*res);
    }
}

void GSAResultPopup::SetOppoData(const pg::PBMsgS2CFightOppoRes& res) {
    // The reply carries only the opponent's id; name, power and face come from the manager's list.
    // If the opponent is not there, the popup keeps its default title and nothing else is filled
    // in.
    const pg::PBOppoData* oppo = GSAManager::Instance().GetOppoData(res.oppo_role_id());
    if (!oppo) return;
    const int self = app::PlayerData::Instance().roleId;
    // Stays -1 when the fight was neither won nor lost. The opponent then matches no winner and
    // the player's side gets false, so both cards are grey.
    int winner = -1;
    if (res.fight_result() == module_define::E_FIGHT_WIN) {
        setResult(RESULT_WANSHENG);
        winner = self;
    } else if (res.fight_result() == module_define::E_FIGHT_LOSE) {
        setResult(RESULT_WANBAI);
        winner = res.oppo_role_id();
    } else {
        setResult(RESULT_JIESHU);
    }
    if (GSAResultHero* def = hero(kRoleDef)) def->SetData(&oppo->player_info(), winner);
    if (GSAResultHero* atk = hero(kRoleAtk)) atk->SetSelfInfo(res.fight_result() == module_define::E_FIGHT_WIN);
    const int change = res.own_score();  // the manager keeps the change here
    setShown(childAt(gameObject(), "Offset/Score"), true);
    // The sign is carried by the choice of text and the number is shown without it: -15 uses the
    // "Sub" text with 15, while 0 uses the "Add" text with 0.
    setLabel(gameObject(), "Offset/Score/Label",
             text(change < 0 ? "GSA_Result_Score_Sub" : "GSA_Result_Score_Add", {std::to_string(std::abs(change))}));
    engine::GameObject* drops = childAt(gameObject(), "Offset/Drops");
    engine::GameObject* tpl = childAt(gameObject(), "Offset/Drops/Template");
    if (!drops || !tpl) return;
    // Hidden before the loop, so a fight without drops shows no empty icon; the copies are
    // switched on one by one.
    tpl->setActive(false);
    const int n = res.drop_list().props_list_size();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* item = engine::instantiate(*tpl, drops);
        item->setName("Drop" + std::to_string(i));
        item->setActive(true);
        // The position depends on the index and on the total, so n has to be known before the
        // first item is placed.
        item->transform().setLocalPosition({dropX(i, n), 0, 0});
        item->transform().setLocalScale({1, 1, 1});
        if (auto* icon = item->getComponent<items::ItemIcon>())
            icon->SetPropsInfo(res.drop_list().props_list(i));
    }
}

void GSAResultPopup::SetMatchGroupInfo(const pg::PBMatchGroupInfo& info) {
    setShown(childAt(gameObject(), "Offset/Score"), false);
    const int winner = info.win_role();
    // An unset protobuf message reads as a default object, so a missing side is passed as null.
    // SetData then leaves that slot alone instead of showing an empty player.
    if (GSAResultHero* def = hero(kRoleDef)) def->SetData(info.has_defense_role() ? &info.defense_role() : nullptr, winner);
    if (GSAResultHero* atk = hero(kRoleAtk)) atk->SetData(info.has_attack_role() ? &info.attack_role() : nullptr, winner);
    std::string line;
    // Only a player who fought in this group sees a victory or a defeat. Someone watching a replay
    // of others gets the neutral title, and the line stays empty.
    if (GSAExtension::self_status(&info) != GSAManager::GROUP_OTHERS) {
        setResult(winner == app::PlayerData::Instance().roleId ? RESULT_WANSHENG : RESULT_WANBAI);
        // The line names the winner, whichever side the player fought on.
        if (info.has_attack_role() && info.attack_role().role_id() == winner) line = info.attack_role().role_name();
        else if (info.has_defense_role() && info.defense_role().role_id() == winner) line = info.defense_role().role_name();
    } else {
        setResult(RESULT_JIESHU);
    }
    // Knockout fights show the winner's line in place of score and drops.
    setShown(childAt(gameObject(), "Offset/Drops"), false);
    setShown(childAt(gameObject(), "Offset/Cong"), true);
    // The line is a player's own name, so it is escaped and its markup cannot take effect in the
    // label.
    setLabel(gameObject(), "Offset/Cong", gui::escapeMarkup(line));
}

void GSAResultPopup::OnClickBack() {
    // The mask click and the back key both end here, and the guard makes sure FIGHT_END is sent
    // once even if both come before the popup is gone.
    if (m_closed) return;
    m_closed = true;
    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool GSAResultPopup::onBackKey() {
    OnClickBack();
    return true;
}

}  // namespace features::pvp

// The cross-server single arena's knockout screens (the rows of the last 32 and 16, the bracket
// of the last eight with its champion), the match popup of the player's own group, the popup of
// one player's heroes and the popup that buys score fights. They draw from GSAManager; the
// bracket reads the manager's groups in the server's order, the rows sort a copy.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "protocol/pb_gsa.pb.h"
#include "ui/framework/panel_base.h"

namespace ui {
class CardBase;
class NumSelectModule;
class ScrollFrame;
}  // namespace ui

namespace features::heroes {
class HeroSimpleInfoListCreater;
}  // namespace features::heroes
namespace features::pvp {

inline constexpr const char* kGsaBuyTokenPopup = "panels/global_single_arena/GSABuyTokenPopup";
inline constexpr const char* kGsaTop8Item = "panels/global_single_arena/GSATop8Item";

// One player cell of a top-32 row: face, title, server, name and power, or the empty label.
class GSAPlayerSimpleItem : public core::MonoBase {
public:
    std::function<void()> DelClickHeroIcon;
    void awake() override;
    void SetRoleDisplay(const module_define::PBRoleDisplay* dis);
    void SetRoleEmpty(bool empty);
    void ShowSelfTag(bool self);
    bool isEmpty() const { return m_empty; }

private:
    engine::Subscriptions m_subs;
    engine::Ref<ui::CardBase> m_card;
    bool m_empty = true;
};

// One pairing of the last 32 or 16.
class GSATop32Group : public core::MonoBase {
public:
    void SetMatchGroupInfo(const pb_gsa::PBMatchGroupInfo* info);
    void SetSelfTag(int status);
    void SetBtnStatus(int status);
    void OnShowAtkRole() { OnShowRoleInfo(true); }
    void OnShowDefRole() { OnShowRoleInfo(false); }
    void OnShowRoleInfo(bool isAtk);
    void OnClickBtnView();
    int groupIndex() const { return m_GroupIndex; }
    bool viewShown();

private:
    engine::Subscriptions m_subs;
    GSAPlayerSimpleItem* cell(const char* path);
    int m_GroupIndex = -1;
    bool m_bound = false;
};

class GSATop32Panel : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    void RefreshInfo();
    // The rows' order: lower defender seed first, ties by group index. A strict weak order.
    static bool Sorter(const pb_gsa::PBMatchGroupInfo& a, const pb_gsa::PBMatchGroupInfo& b);
    // A sorted copy with the player's first group moved to the front; the list is untouched.
    static std::vector<pb_gsa::PBMatchGroupInfo> ReArrangeItem(const std::vector<pb_gsa::PBMatchGroupInfo>& list);
    void BottomText();
    void OnClickReturn();
    const std::vector<engine::Ref<GSATop32Group>>& rows() const { return m_List; }

protected:
    void bindEvents() override;
    // Draws over the plain scene: the build waits until it has loaded.
    void onEnable() override;

private:
    std::vector<engine::Ref<GSATop32Group>> m_List;
};

// A player cell of the bracket's first column, made from its own template.
class GSATop8Item : public core::MonoBase {
public:
    std::function<void()> DelClickHeroIcon;
    static GSATop8Item* CreateItem();
    void awake() override;
    void RoleDisplay(const module_define::PBRoleDisplay* dis);
    void SetScoreRank(int rank);
    void SetSelfTag(bool isSelf);
    void setGray(bool gray);
    bool isGray() const { return m_gray; }
    void OnClickHeroHead();

private:
    engine::Subscriptions m_subs;
    engine::Ref<ui::CardBase> m_HeroCard;
    bool m_gray = false;
};

// One match of the bracket: its phase, the two feeders whose winners meet in it, the two lines
// that tell which side won and, in the first column, the two player cells.
class GSATop8Group : public core::MonoBase {
public:
    static constexpr int kNoFeeder = -1;
    pb_gsa::EGSAFightType FightType = pb_gsa::E_FIGHT_TYPE_NONE;
    GSATop8Group* Left = nullptr;
    GSATop8Group* Right = nullptr;

    void Init();
    void SetData(const pb_gsa::PBMatchGroupInfo* info);
    void RefreshLabel();
    void SetWinRole(int flag);
    void SetSelfTag(int status);
    void OnShowAtkRole() { OnShowRoleInfo(true); }
    void OnShowDefRole() { OnShowRoleInfo(false); }
    void OnShowRoleInfo(bool isAtk);
    void OnClickView();
    // The winner of the match shown, -1 without one.
    int winRole() const { return m_hasInfo ? m_Info.win_role() : kNoFeeder; }
    int winFlag() const { return m_flag; }
    bool lineGreen(int line);
    GSATop8Item* defender() const { return m_Item1.get(); }
    GSATop8Item* attacker() const { return m_Item2.get(); }

private:
    engine::Subscriptions m_subs;
    bool m_Inited = false;
    bool m_hasInfo = false;
    int m_flag = 0;
    pb_gsa::PBMatchGroupInfo m_Info;
    engine::Ref<GSATop8Item> m_Item1, m_Item2;
};

// The champion's slot of the bracket.
class GSAChampion : public core::MonoBase {
public:
    void SetRoleDisplay(const module_define::PBRoleDisplay* dis, bool isAtk, int groupIndex);
    void SetRoleDisplay(const module_define::PBRoleDisplay* dis) { SetRoleDisplay(dis, false, -1); }
    void SetEmpty(bool empty);
    void OnShowRoleInfo();
    int groupIndex() const { return m_GroupIndex; }
    bool isAtk() const { return m_IsAtk; }

private:
    engine::Subscriptions m_subs;
    engine::Ref<ui::CardBase> m_HeroCard;
    int m_GroupIndex = -1;
    bool m_IsAtk = false;
    bool m_bound = false;
};

class GSATop8Panel : public ui::PanelBase {
public:
    static constexpr int kGroups = 7;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    void SetDatas();
    void OnClickReturn();
    GSATop8Group* group(int i) const;
    GSAChampion* champion() const { return m_Champion.get(); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void onEnable() override;

private:
    std::vector<engine::Ref<GSATop8Group>> m_Groups;
    engine::Ref<GSAChampion> m_Champion;
};

// One side of the match popup.
class GSAFightItem : public core::MonoBase {
public:
    void SetInfo(int rank, const module_define::PBRoleDisplay* dis,
                 const module_hero::PBHeroSimpleInfoList* heros, bool isAtk);
    int roleId() const { return m_RoleId; }

private:
    int m_RoleId = 0;
    engine::Ref<heroes::HeroSimpleInfoListCreater> m_Heros;
};

// The player's own knockout match while its phase prepares.
class GSAFightPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    void RefreshInfo(const pb_gsa::PBMsgS2CGroupInfoRes* res);
    void OnClickReturn();
    void OnClickBuzhen();
    void OnClickCommit();
    // While the match is being fought: watch it (its report, then the replay), once until the
    // replay starts.
    void OnClickReplay();
    bool confirmed() const { return m_IsConfirm; }
    int groupIndex() const { return m_GroupIndex; }

protected:
    void bindEvents() override;

private:
    bool m_IsConfirm = false;
    pb_gsa::EGSAFightType m_FightType = pb_gsa::E_FIGHT_TYPE_NONE;
    int m_GroupIndex = -1;
    net::PendingRequest m_replayGuard{{core::MsgID::FIGHT_START}, 5, "GSA match replay"};
};

// One player's card, title, name, power, server and heroes.
class GSAHeroListPopup : public ui::PanelBase {
public:
    static constexpr int kFrameHeight = 350;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetRoleDisplay(const module_define::PBRoleDisplay* info);
    void SetSimpleHeroList(const module_hero::PBHeroSimpleInfoList* list);
    void OnClickBack();
    std::string frameTitle() const;
    int heroCount() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<ui::ScrollFrame> mScrollFrame;
    engine::Ref<ui::CardBase> m_card;
};

// Buys score fights: a number from 1 to 100 at the fight's price.
class GSABuyTokenPopup : public ui::PanelBase {
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 100;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void RefreshCurrentTimes();
    void OnNumChanged(int value);
    void OnBtnBuy();
    void OnBtnCancel();
    ui::NumSelectModule* selector() const { return m_SelectMudule.get(); }
    int price() const { return m_Price; }

protected:
    void bindEvents() override;

private:
    engine::Ref<ui::NumSelectModule> m_SelectMudule;
    engine::Ref<ui::CardBase> m_card;
    int m_Price = 0;
    bool m_closed = false;
};

void registerGsaBracketComponents();

}  // namespace features::pvp

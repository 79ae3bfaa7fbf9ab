// The cross-server single arena's sign-up screen, with its three stage cards, and its score
// screen, with the offered opponents. Both draw from GSAManager; the sign-up, the score fights
// and the paid opponent refresh each hold the shared pending-action guard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/pb_gsa.pb.h"
#include "ui/framework/panel_base.h"

namespace features::heroes {
class HeroCard;
}

namespace features::pvp {

class GSAResultHero;

// One stage card of the sign-up screen.
class GSAStageItem : public core::MonoBase {
public:
    void SetStageData(const pb_gsa::PBStageData* data);
    void OnClickEnter();
    pb_gsa::EGSAStage stage() const { return m_Stage; }
    const std::string& statusSprite() const { return m_statusSprite; }
    bool enterable() const { return m_enter; }

private:
    pb_gsa::EGSAStage m_Stage = pb_gsa::E_STAGE_NONE;
    std::string m_statusSprite;
    bool m_enter = false;
};

class GSASignUpPanel : public ui::PanelBase {
public:
    static constexpr int MAX_STAGE_COUNT = 3;
    GSASignUpPanel();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    void RefreshInfos();
    void OnClickSignUp();
    void SignUpReq(int);
    const std::vector<engine::Ref<GSAStageItem>>& stages() const { return m_Stages; }
    bool signUpShown() const;

protected:
    void bindEvents() override;
    // Draws over the plain scene: the build waits until it has loaded.
    void onEnable() override;

private:
    bool InitStages();
    std::vector<engine::Ref<GSAStageItem>> m_Stages;
    bool m_Inited = false;
    net::PendingRequest m_signUp;
};

class GSAScorePanel : public ui::PanelBase {
public:
    static constexpr const char* clockKey = "GSA_Score_Refresh_Key";
    static constexpr int kActivityId = 70;  // ACTIVE_GLOBAL_SINGLE_ARENA
    GSAScorePanel();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    void RefreshInfo();
    void RefreshScoreSelfInfo();
    // The opponents' order: unbeaten first, then lower power, then lower role id; entries
    // without a player last. A strict weak order.
    static bool Sorter(const pb_gsa::PBOppoData& a, const pb_gsa::PBOppoData& b);
    void OnClickFight(int roleId);
    void OnClickRandomOpponents();
    // Opens the purchase of score fights.
    void OnClickAdd();
    int shownRows() const;
    // The role id shown in row i, or -1.
    int rowRole(int i) const;

protected:
    void bindEvents() override;
    void onEnable() override;

private:
    void registerRefreshTimer();
    std::vector<engine::Ref<engine::GameObject>> m_List;
    // Each row's opponent card, made on the row's first fill.
    std::vector<engine::Ref<heroes::HeroCard>> m_cards;
    std::vector<int> m_roles;
    net::PendingRequest m_fight;
    net::PendingRequest m_refresh;
};

// The popup after an arena replay: the outcome from the player's side, both players, the score
// change and the drops of a score fight, or the name of a knockout match's winner.
class GSAResultPopup : public ui::PanelBase {
public:
    static constexpr const char* kRoleDef = "Offset/RoleDef";
    static constexpr const char* kRoleAtk = "Offset/RoleAtk";
    static constexpr int RESULT_WANSHENG = 3;
    static constexpr int RESULT_SHENGLI = 2;
    static constexpr int RESULT_JIESHU = 0;
    static constexpr int RESULT_SHIBAI = -1;
    static constexpr int RESULT_WANBAI = -2;
    // The title sprite of a result (GSAResultTitle); empty for 1 and anything outside -2..3.
    static std::string titleSprite(int result);
    // The x of drop i of n: centred, 120 apart, right to left.
    static float dropX(int i, int n) { return (static_cast<float>(i) - (n - 1) / 2.0f) * -120.0f; }

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void OnClickBack();
    void SetOppoData(const pb_gsa::PBMsgS2CFightOppoRes& res);
    void SetMatchGroupInfo(const pb_gsa::PBMatchGroupInfo& info);
    int result() const { return m_result; }

protected:
    void bindEvents() override;

private:
    void setResult(int result);
    // The card of a side: the left (the opponent or the defender), the right (the player or the
    // attacker).
    GSAResultHero* hero(const char* side) const;
    int m_result = RESULT_SHENGLI;
    bool m_closed = false;
};

}  // namespace features::pvp

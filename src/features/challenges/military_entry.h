// The way into the military exam: one entry request at a time. The pending entry waits for the
// enter reply's local message, asks for confirmation when the server wants it, opens the exam
// panel, and ends on that message, on any server refusal (also posted when the connection is
// lost), after a time-out and at logout, so a later call sends again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui
namespace module_kungfuexam {
class PBKungfuInfo;
class PBKungfuSquareList;
}  // namespace module_kungfuexam

namespace ui {
class CardBase;
}
namespace features::battle {
class MilitaryControlMove;
}

namespace features::social {
class PlayerNameInfo;
}  // namespace features::social
namespace features::challenges {

class MilitaryListHero;
class BoxStatus;

// The exam's scene panel as well: view 1 the march (resets, shop, chests, progress, the next
// opponent and the way in), view 2 the line-up (both rows, fight, cure-all and formation).
class MilitaryHero;

class MilitaryPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/MilitaryPanel";
    static constexpr const char* kAlertPath = "panels/MilitaryAlert";
    static constexpr const char* kPvpPath = "panels/PvpPanel";
    // Seconds of unscaled time after which an unanswered entry counts as lost.
    static constexpr double kEntryTimeout = 15.0;

    // The pending entry: listens for PANELENTER_MILITARY and ON_SERVER_ERROR.
    class MilitaryPanelHandle {
    public:
        MilitaryPanelHandle();
        bool expired() const;

    private:
        void onMessage(int32_t id, const core::BundlePtr& bundle);
        double m_since = 0;
        engine::Subscriptions m_subs;
    };

    // Sends 13393 and makes the pending entry, unless one is pending.
    static void EnterPanel();
    // The pending entry, null when none.
    static MilitaryPanelHandle* handle();
    // Ends the pending entry without opening anything (logout, the layer's reset).
    static void dropHandle();
    // Opens the exam panel for an enter bundle, asking first when "alert" is set.
    static void openFromEntry(const core::BundlePtr& bundle);

    // ---- the screen ----
    static constexpr float mProgressLengthDefault = 440;
    // View: 1 the march, 2 the line-up.
    int mflood = 1;
    bool mIsFinished = false;
    bool isNpc = false;
    bool walking() const { return m_walking; }
    // The cure effect shown on an own hero slot, or null.
    engine::GameObject* cureEffect(int slot) const {
        return slot >= 0 && slot < static_cast<int>(m_cureEffects.size()) ? m_cureEffects[static_cast<size_t>(slot)].get()
                                                                        : nullptr;
    }
    float mProgressLength = mProgressLengthDefault;
    std::shared_ptr<module_kungfuexam::PBKungfuInfo> mInfo;
    std::shared_ptr<module_kungfuexam::PBKungfuSquareList> mSquareList;

    // Adopts a record (both hero lists sorted by hero_index) and redraws.
    void SetInfo(std::shared_ptr<module_kungfuexam::PBKungfuInfo> info);
    void Flood(int view);
    void OnClickEnter();
    // Back from the line-up: both rows slide out, then the march walks up again.
    void OnClickBackToMarch();
    void OnClickFight();
    void OnClickCureAll();
    // A wounded or fallen hero of the own row tapped: its cure, or the purchase of cures when
    // none is left.
    void OnClickCureOne(const MilitaryHero& hero);
    void OnClickReset();
    void OnClickBox(int index);
    void OnClickPassBox();
    // Sends the formation the player set: package position per square (-1 empty).
    void SubmitFormation(const std::vector<int32_t>& packPosBySquare);
    // The formation popup on the exam's formation; its answer is sent as the exam's.
    void OpenFormation();
    void SubmitFormation(const std::vector<int>& heroposes, const std::vector<int>& squareposes);
    const net::PendingRequest& fightGuard() const { return m_fightGuard; }
    std::string titleText() const;
    int barWidth() const;
    // The opponent as the march reaches it: its name plate, made once and refilled (a
    // non-player team by its table row, nothing without one; a player by its display).
    void ShowEnemyInfo();
    // The opponent's name plate under mEnemyInfoRoot, made on its first showing; null before.
    social::PlayerNameInfo* enemyNamePlate() const { return titleGroup.get(); }
    // The opponent's card under cardRoot (with its level and power labels), refreshed with the
    // plate; null before it is first shown or when the opponent has no role.
    ui::CardBase* enemyCard() const { return m_enemyCard.get(); }
    // A tap on the opponent's card: a toast for a non-player team, a player's information
    // otherwise.
    void OnClickEnemyCard();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;
    bool onBackKey() override;
    void onEnable() override;
    // The lap's march scene behind the panel, loaded anew when asked (after each battle).
    void loadMarchScene(bool reenter);
    // The scene is placed: the march is posed at the record's step, then (with the scene's
    // battle root) walks one step toward the opponent, whose card shows when it arrives.
    void onSceneLoaded();
    void startWalk();
    void onDestroy() override;
    static constexpr const char* kMusic = "audio/music/arena";
    bool start = false;  // the march scene has been asked for once

private:
    // An exam question on the exam's alert template; dropped while another alert shows.
    void alert(const char* title, const std::string& content, std::function<void()> onOk,
               const char* ok = nullptr, const char* cancel = nullptr,
               const std::string& tips = {});
    void hideAll();

    engine::Ref<gui::UILabel> m_title, m_resetCount, m_cureInfo;
    engine::Ref<engine::GameObject> mEnemyInfoRoot;
    engine::Ref<social::PlayerNameInfo> titleGroup;
    engine::Ref<engine::GameObject> cardRoot;
    engine::Ref<gui::UILabel> labelBossLevel, labelFightValue;
    engine::Ref<ui::CardBase> m_enemyCard;
    void showEnemyCard();
    engine::Ref<gui::UISprite> m_bar;
    engine::Ref<engine::GameObject> m_march, m_lineUp, m_passWindow, m_versus, m_opponent;
    engine::Ref<gui::UIButton> m_btnEnter, m_btnReset, m_btnShop, m_btnHome, m_btnBack, m_btnFight,
        m_btnCureAll, m_btnFormation, m_btnPassBox, m_btnAddCure;
    engine::Ref<MilitaryListHero> m_ownRow, m_enemyRow;
    std::vector<engine::Ref<BoxStatus>> m_boxes;
    int32_t m_cureCost = 0;
    // The march control of the loaded scene; the opponent's card waits while it walks.
    engine::Ref<battle::MilitaryControlMove> mControl;
    bool m_walking = false;
    engine::Subscription m_slideOut;
    // The cure effect of each own hero slot, made from its template on first use.
    static constexpr const char* kCureEffect = "effects/UI/UI_chongsheng";
    std::vector<engine::Ref<engine::GameObject>> m_cureEffects;
    void playCureEffect(int slot);

    // Fights, cures, resets and chests wait for their reply (or a refusal) before sending again.
    net::PendingRequest m_fightGuard{{core::MsgID::FIGHT_START_NOTIFY}, 0, "exam fight"};
    net::PendingRequest m_cureGuard{{core::MsgID::MILITARY_CURE}, 0, "exam cure"};
    net::PendingRequest m_resetGuard{{core::MsgID::MILITARY_RESET}, 0, "exam reset"};
    net::PendingRequest m_buyResetGuard{{core::MsgID::MILITARY_BUY_RESET_NUM}, 0, "exam buy reset"};
    net::PendingRequest m_boxGuard{{core::MsgID::MILITARY_OBTAIN_BOX_AWARD}, 0, "exam chest"};
};

}  // namespace features::challenges

// The campaign's screens on the main road: the lotus-pond stage picker panel, the chapter map
// popup with its page of battle nodes, and the battle information popup with its start button.
// Each binds its template's widgets once, holds its subscriptions in m_subs and redraws from
// the progress cache in refresh().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/math.h"
#include "features/campaign/campaign_types.h"
#include "features/campaign/gate_map_paging.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace module_battle {
class PBStageBattleInfo;
class PBBattleInfo;
class PBStageInfo;
class PBStageBox;
}  // namespace module_battle

namespace module_props {
class PBPropsInfo;
}

namespace features {

class GateInfoPictures;
class GateMapPool;
class HeTangManager;

// "panels/HeDengPanel": the stage picker over the pond.
class HeDengPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeDengPanel";
    // The last unlocked stage of the list; a list of one gives that stage whatever its status;
    // 0 for none.
    static int32_t getLastStageId(
        const std::vector<std::shared_ptr<module_battle::PBStageInfo>>& stages);

    void initialize(const core::BundlePtr& bundle) override;
    BattleType battleType() const { return m_battleType; }
    void setBattleType(BattleType type);
    int32_t shownStageId() const { return m_stageId; }

protected:
    void bindWidgets() override;
    void refresh() override;

private:
    void SetStage();
    void onAreaMap();

    BattleType m_battleType = BattleType::Normal;
    int32_t m_stageId = 0;
    int32_t jumpStageId = 0;
    bool isCanJump = false;
    bool m_startPending = true;
    engine::Ref<HeTangManager> m_pond;
    engine::Ref<gui::UILabel> m_name;
    engine::Ref<gui::UILabel> m_lockLabel;
    // The stars block, shown while the pond's camera idles on the stage ("view").
    bool m_view = false;
    engine::Ref<engine::GameObject> m_starGo;
    engine::Ref<gui::UILabel> m_textStars;
    // Redraws the currency bar; empty without one.
    std::function<void()> m_redrawMoney;
};

// One battle node of a chapter map page.
class GateItem : public core::MonoBase {
public:
    int32_t battleId = 0;
    bool unlocked = false;
    bool isBoss = false;
    std::shared_ptr<module_battle::PBBattleInfo> data;
    void onClick() override;
};

// A stage box on a chapter map page.
class GateBoxItem : public core::MonoBase {
public:
    int32_t boxId = 0;
    int32_t status = 0;
    // The box's record as the page was filled, for its award preview.
    std::shared_ptr<module_battle::PBStageBox> record;
    void onClick() override;
};

// "panels/GateMapPopup": one stage's battles as nodes; a node opens its information popup.
class GateMapPopup : public ui::PanelBase {
public:
    // The bar's length in map units (the progress bar's valueMax).
    static constexpr float kBarLength = 400;
    // A chest's x on the bar; a stage without battles puts every chest at the bar's start.
    static float chestX(int32_t star, int32_t battles);
    void initialize(const core::BundlePtr& bundle) override;
    void PreDestroy() override;
    void update() override;
    int32_t stageId() const { return m_stageId; }
    bool unlockPending() const { return m_unlockPending; }

    // Sideways paging and vertical scrolling of the touch area (the screen's background).
    void onStageMapPress(bool pressed);
    void onStageMapDrag(engine::Vec2 delta);
    // A slide gesture: 8 right, 4 left.
    void onSlide(int direction);
    // The neighbour page of a step (−1 previous, +1 next); none outside a sideways drag.
    engine::GameObject* neighbourPage(int step) const;
    // Makes a stage the current page: drops the neighbour pages and asks for uncached
    // neighbours.
    void setCurrentStage(int32_t stageId);

protected:
    void bindWidgets() override;
    void refresh() override;

private:
    // Draws the line leading to an unlocked battle, replacing a line of the same name.
    void drawLine(engine::GameObject* page, int32_t battleId, bool animated);
    // The battle nodes of a stage on a page; gives the unlocked battles in list order.
    std::vector<int32_t> fillNodes(engine::GameObject* page,
                                   const module_battle::PBStageBattleInfo& info);
    // The vertical fit of a page; `reset` fits it from y 0.
    void fitPage(engine::GameObject* page, const module_battle::PBStageBattleInfo& info,
                 bool reset);
    // The star bar's chests: placed by threshold along the bar, styled by the stage's stars.
    void CreateAwards(const module_battle::PBStageBattleInfo& info);
    // Stage boxes: a visible unopened box claims, any other previews.
    void CreateGateBox(engine::GameObject* page, const module_battle::PBStageBattleInfo& info);
    // Builds the neighbour pages of the cached, unlocked near stages.
    void createNeighbourPages();
    void dropNeighbourPages();
    // Hands a page's nodes and boxes back to the pool and destroys the rest of it.
    void clearPage(engine::GameObject& page);
    void requestNeighbours();
    void updateSlide();
    std::vector<std::shared_ptr<module_battle::PBStageInfo>> kindStages() const;

    int32_t m_stageId = 0;
    bool m_press = false;
    GateDragAxis m_axis = GateDragAxis::Undecided;
    int32_t m_nearIds[2] = {0, 0};  // previous, next
    engine::Ref<engine::GameObject> m_nearPages[2];
    // The 0.2 s slide after a release: every page moves by the same amount.
    struct Slide {
        bool running = false;
        int step = 0;
        float from = 0, to = 0;
        double elapsed = 0;
    } m_slide;
    // A stage unlocked while the map is open: acted on once the map is the top popup again.
    bool m_unlockPending = false;
    int m_activeFrames = 0;
    std::vector<int32_t> m_unlocked;
    engine::Ref<engine::GameObject> m_page;
    engine::Ref<GateMapPool> m_pool;
    engine::Ref<engine::GameObject> m_dotTemplate;
    engine::Ref<engine::GameObject> m_starBar;
    engine::Ref<gui::UILabel> m_title;
    engine::Ref<gui::UILabel> m_stars;
    std::function<void()> m_redrawMoney;
};

// "panels/GateInfoPopup": a battle's cost, power and attempts, and the start button.
class GateInfoPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    int32_t battleId() const { return mBattleId; }
    const net::PendingRequest& startGuard() const;
    // Shown again after being hidden: the battle picture is loaded again.
    void SetPanelVisiableByScale(bool value) override;

    // The effect on the start button of a battle not won yet.
    static constexpr int kStartEffect = 3000004;

protected:
    void bindWidgets() override;
    void refresh() override;

    // A sweep with a wished number of runs, as the sweep buttons ask.
    void sweep(int32_t wish);

private:
    void onStart();
    // The picture, description, title and energy texts of the battle row; false without the
    // row or its picture record.
    bool showBattleRow();
    // The item the battle costs, as one line: its name, icon, held and needed counts.
    void showConsume();
    // The where-to-go boss: the hunt's jigsaw, its hint bubble, and the fight button enabled
    // only with the whole jigsaw.
    void showWhereGo();
    bool initFrag = false;

    int32_t mBattleId = 0;
    int32_t mLeftTimes = -1;
    int32_t mBaseTimes = -1;
    // The opener's parameter: for the tower, the stage to sweep (0: none).
    int32_t mBattleParam = 0;
    // The opener's fight, called with the battle id by the active button.
    std::shared_ptr<std::function<void(int32_t)>> mFightCall;
    BattleType mType = BattleType::Normal;
    std::shared_ptr<module_battle::PBBattleInfo> mRecord;
    // An item the battle costs (the palace's secret battle).
    std::shared_ptr<module_props::PBPropsInfo> mBattleConsume;
    engine::Ref<GateInfoPictures> m_pictures;
    engine::Ref<gui::UILabel> m_name;
    engine::Ref<gui::UILabel> m_desc;
    engine::Ref<gui::UILabel> m_consume;
    engine::Ref<engine::GameObject> m_tili;
    engine::Ref<engine::GameObject> m_starGroup;
    engine::Ref<gui::UILabel> m_power;
    engine::Ref<gui::UILabel> m_eliteCount;
    engine::Ref<gui::UILabel> m_tickets;
    engine::Ref<engine::GameObject> m_sweep, m_sweep10, m_reset, m_start, m_active;
};

// "panels/StageUnlockPopup": a new stage is open; go on or stay (or look at the star awards).
// "on_back" is a std::shared_ptr<core::FCallBack>, called by the next button.
class StageUnlockPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

protected:
    void bindWidgets() override;

private:
    std::shared_ptr<std::function<void()>> mOnBack;
    engine::Ref<gui::UILabel> labelContent;
    engine::Ref<gui::UILabel> labelStay;
};

// Registers the campaign's component types for templates.
void registerCampaignComponents();

}  // namespace features

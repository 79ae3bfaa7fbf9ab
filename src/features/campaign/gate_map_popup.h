// "panels/GateMapPopup": one stage's battles as nodes on a page that pages sideways to the
// neighbour stages; a node opens its information popup, the star bar's chests and the stage
// boxes claim or preview their awards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/campaign/gate_map_paging.h"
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

namespace features::campaign {

class GateMapPool;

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
    // The map covers the screen with its own currency bar: the home's bars hide each time it
    // shows.
    void onEnable() override;
    // Closes the popup as its back button does; the key counts as handled.
    bool onBackKey() override;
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
    void bindEvents() override;
    // The current page from the progress cache: its nodes, chests, boxes, arrow and lines, the
    // title and stars, and the task button's badge.
    void refresh() override;

private:
    // The task button's badge from the task cache.
    void refreshTaskBadge();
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
    engine::Ref<engine::GameObject> m_background;
    engine::Ref<gui::UIButton> m_back;
    engine::Ref<gui::UIButton> m_team;
    engine::Ref<gui::UIButton> m_task;
    std::function<void()> m_redrawMoney;
};

}  // namespace features::campaign

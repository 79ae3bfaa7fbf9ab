// "panels/HeDengPanel": the stage picker over the lotus pond, with its normal and elite tabs,
// the stage's name, lock and stars, and the currency bar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "features/campaign/campaign_types.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace module_battle {
class PBStageInfo;
}

namespace features::campaign {

class HeTangManager;

class HeDengPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeDengPanel";
    HeDengPanel();
    // The last unlocked stage of the list; a list of one gives that stage whatever its status;
    // 0 for none.
    static int32_t getLastStageId(
        const std::vector<std::shared_ptr<module_battle::PBStageInfo>>& stages);

    // Each activation changes to the pond's 3D scene; `initialize` waits for it the first time,
    // and a later activation (the return from a battle) rebuilds the pond once it is loaded.
    void onEnable() override;
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    BattleType battleType() const { return m_battleType; }
    void setBattleType(BattleType type);
    int32_t shownStageId() const { return m_stageId; }
    // Back (the button and the back key) leaves for the home screen.
    bool onBackKey() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The stage's name, lock text and stars, from the progress cache.
    void refresh() override;

private:
    // The lanterns of the shown type with the camera at `currentStageId`.
    void SetStage(int32_t currentStageId);
    void SetStage();
    void onAreaMap();
    // The pond scene is loaded: a screen shown again refreshes its pond, then the init gate
    // counts down.
    void onSceneLoaded(bool shownAgain);

    BattleType m_battleType = BattleType::Normal;
    int32_t m_stageId = 0;
    int32_t jumpStageId = 0;
    bool isCanJump = false;
    bool m_startPending = true;
    bool mStarted = false;
    engine::Ref<HeTangManager> m_pond;
    engine::Ref<gui::UILabel> m_name;
    engine::Ref<gui::UILabel> m_lockLabel;
    // The stars block, shown while the pond's camera idles on the stage ("view").
    bool m_view = false;
    engine::Ref<engine::GameObject> m_starGo;
    engine::Ref<engine::GameObject> m_star;
    engine::Ref<gui::UILabel> m_textStars;
    engine::Ref<gui::UIButton> m_back;
    engine::Ref<gui::UIButton> m_storyReview;
    engine::Ref<gui::UIButton> m_next;
    engine::Ref<gui::UIButton> m_prev;
    engine::Ref<gui::UIButton> m_tabNormal;
    engine::Ref<gui::UIButton> m_tabElite;
    // Redraws the currency bar; empty without one.
    std::function<void()> m_redrawMoney;
};

}  // namespace features::campaign

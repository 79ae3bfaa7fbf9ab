// "panels/GateInfoPopup": a battle's picture and story, its enemies and drops, cost, power and
// attempts, and the start, sweep, reset, formation and activity buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object.h"
#include "features/campaign/campaign_types.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace features::guide {
class TalkPop;
}
namespace module_battle {
class PBBattleInfo;
}
namespace module_props {
class PBPropsInfo;
}

namespace features::challenges {
class IrregularFrag;
}  // namespace features::challenges
namespace features::campaign {

class BuZhenView;
class GateInfoPictures;

// "panels/GateInfoPopup": a battle's cost, power and attempts, and the start button.
class GateInfoPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    int32_t battleId() const { return mBattleId; }
    const net::PendingRequest& startGuard() const;
    // Shown again after being hidden: the battle picture is loaded again.
    void SetPanelVisiableByScale(bool value) override;
    // Closes the popup as its close button does; the key counts as handled.
    bool onBackKey() override;

    // The effect on the start button of a battle not won yet.
    static constexpr int kStartEffect = 3000004;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The buttons, counts, stars and cost from the battle's record; on the first draw also the
    // battle row's picture and texts, its enemy and drop slots, the hunt's jigsaw and the start
    // button's effect.
    void refresh() override;

    // The close button's and the back key's close.
    void close();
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
    engine::Ref<gui::UIButton> m_formation, m_close;
    // The formation preview under its root; a tap on the root opens the formation popup.
    engine::Ref<engine::GameObject> m_formationRoot;
    engine::Ref<BuZhenView> m_formationView;
    engine::Ref<gui::UILabel> m_tiliCost, m_tiliCostText;
    engine::Ref<engine::GameObject> m_starGos[3];
    engine::Ref<engine::GameObject> m_slotTemplate, m_enemies, m_drops;
    engine::Ref<engine::GameObject> m_whereGo, m_pintuCell;
    engine::Ref<challenges::IrregularFrag> m_pintu;
    engine::Ref<guide::TalkPop> m_talk;
    // The opener asked for the hunt's jigsaw ("whereGo").
    bool m_showWhereGo = false;
    // The battle row, its slots, the jigsaw and the start effect are drawn once.
    bool m_firstDrawDone = false;
};

}  // namespace features::campaign

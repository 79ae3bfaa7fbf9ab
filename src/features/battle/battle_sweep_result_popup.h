// The sweep result "panels/BattleSweepResultPopup": one entry per swept fight, appended one
// after another with its drops landing in turn, the team row with its experience, and the
// background taps that first hurry the entries and then close. It involves no battle and posts
// no FIGHT_END.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "features/battle/result_rules.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
}
namespace module_battle {
class PBBattleDrop;
}

namespace features::battle {

class BattleWinHeroItem;

class BattleSweepResultPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickBg();
    void onBack();
    int32_t shownEntries() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t queuedEntries() const { return static_cast<int32_t>(mSweepDatas.size()); }
    bool draggable() const { return m_draggable; }
    int64_t playerAddExp = 0;
    int64_t heroAddExp = 0;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The team row or its absence, and the empty note of a sweep without fights.
    void refresh() override;

private:
    struct Entry {
        engine::GameObject* go = nullptr;
        std::shared_ptr<module_battle::PBBattleDrop> drop;
        int32_t ranking = 0;
        int32_t height = 0;
    };
    void appendNext(double delay);
    void showEntry(Entry entry);
    void onSweepItemFinish();

    engine::Ref<engine::GameObject> m_list;
    engine::Ref<engine::GameObject> m_entryTpl;
    engine::Ref<engine::GameObject> m_topCollider;
    engine::Ref<engine::GameObject> m_bottomCollider;
    engine::Ref<engine::GameObject> m_heroRoot;
    engine::Ref<engine::GameObject> m_empty;
    engine::Ref<gui::UIButton> m_close;

    int32_t mBattleType = 0;
    bool m_heroRowShown = false;
    bool m_emptyShown = false;
    std::deque<Entry> mSweepDatas;
    std::vector<Entry> m_entries;
    int32_t m_clickTimes = 0;
    double appendDeltaTime = 0.2;
    double m_durationTime = 0.1;       // flight time of one drop
    double m_noDropFinishDelty = 0.5;  // wait of an entry without drops
    bool m_draggable = false;
    bool m_closing = false;
    // The team row, placed on the first draw.
    std::vector<HeroCardPlan> m_heroPlan;
    bool m_heroRowPending = false;
    std::vector<BattleWinHeroItem*> m_heroes;
};

}  // namespace features::battle

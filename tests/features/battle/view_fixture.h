// The battle presentation's test world: a fresh engine world with the battle tables (skills with
// attack, bullet and hit scripts), the battle-speed control, recording presentation hooks, and
// every piece of process-wide state the presentation touches reset before and after.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../config/config_fixture.h"
#include "../../battle/logic/test_kit.h"
#include "config/config_package_builder.h"
#include "app/battle_hand_over.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/battle_root.h"
#include "features/battle/battle_view.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "core/bundle.h"
#include "core/msg_manager.h"
#include "core/time_scale_manager.h"
#include "engine/services.h"
#include "script/action_player.h"

namespace viewtest {

// Skill ids of the fixture's tables: the kit's skills, plus one with bullets and one whose
// scripts are missing.
inline constexpr int32_t kBulletSkill = 10001;
inline constexpr int32_t kSplitSkill = 20005;  // the hit in parts: 30 %, 30 %, the rest
inline constexpr int32_t kSlowSkill = 20006;   // halves the time scale while it plays

// One frame of the driven clock, in seconds.
inline constexpr double kDt = 1.0 / 30;

inline void resetProcessState() {
    engine::resetAllServices();
}

// The visible card object of a fighter (null for an adviser's empty card or no object).
inline features::battle::BattleCardModel* modelOf(const features::battle::BattleCardPtr& card) {
    return card && card->model ? dynamic_cast<features::battle::BattleCardModel*>(card->model.get())
                               : nullptr;
}

// Records the messages of the given ids with their bundles.
class BusLog : public core::IMsgHandler {
public:
    explicit BusLog(std::vector<int32_t> ids) {
        for (int32_t id : ids) core::MsgManager::Instance().AddMsgHandler(id, this);
    }
    ~BusLog() override {
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override {
        ids.push_back(msgID);
        bundles.push_back(bundle);
    }
    std::vector<int32_t> ids;
    std::vector<core::BundlePtr> bundles;
};

// A provider that answers nothing and records the skills pushed to it; tests override the rest.
class FakeProvider : public battle::IFightReportProvider {
public:
    battle::Ret getSection(std::optional<battle::SectionList>&) override {
        return battle::Ret::Empty;
    }
    battle::Ret getSquare(std::optional<battle::FSquare>&) override { return battle::Ret::Empty; }
    int32_t RequestFightReport(module_fight::PBFightEndReportList&, int32_t&, int32_t&) override {
        return 0;
    }
    void pushHeroForSkill(int32_t side, int32_t index, bool autoRequest) override {
        pushes.push_back(std::to_string(index) + (autoRequest ? " auto" : " tap") +
                         (side > 0 ? " own" : " enemy"));
    }
    void disableHeroSkill() override {}
    void setAutoFight(bool) override {}
    void resetData() override {}
    const std::vector<module_drop::PBDropList>* dropBoxes() const override { return nullptr; }
    int32_t decs() const override { return 1; }
    const std::vector<int32_t>& heroIds() const override { return mHeroIds; }
    const module_drop::PBDropList* getHeroDrop(int32_t) const override { return nullptr; }
    std::vector<std::string> pushes;
};

class ViewTest : public configtest::ConfigTest {
protected:
    ViewTest();
    ~ViewTest() override;

    // Writes the battle tables (and the rows `more` adds) and loads them.
    void loadTables(const std::function<void(config::ConfigPackageBuilder&)>& more = {});
    void frames(int n, double dt = 1.0 / 30) { world.runFrames(n, dt); }
    // Steps frames until pred holds; false after `limit` frames.
    bool runUntil(const std::function<bool()>& pred, int limit = 20000, double dt = 1.0 / 30);

    // A fighter of the wave table.
    static battle::FCard fighter(int32_t index, int32_t side, int32_t point, int32_t morale = 0,
                                 int32_t heroId = 0);
    // A scene root with the given fighters as card objects (built, shown).
    void stage(const std::vector<battle::FCard>& cards);

    std::vector<std::string> hud;  // what the recording hooks saw
    features::battle::BattleHooks& hooks() {
        return features::battle::BattleView::Instance().hooks;
    }
};

}  // namespace viewtest

// What road tests put in place of the battle screen: each FIGHT_START bundle is kept, its report
// "plays" for a second of game time, then the battle ends through FightData and its end route
// with the result the report gives.
#pragma once

#include <memory>
#include <vector>

#include "battle/logic/report_provider.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/battle/fight_data.h"
#include "protocol/module_fight.pb.h"

namespace battletest {

class ReplayStandIn {
public:
    // `isReplay` is what FightData is told about the battle kind's replays.
    ReplayStandIn(engine::World& world, engine::Subscriptions& subs, bool isReplay = false) {
        subs += core::MsgManager::Instance().subscribe(
            core::MsgID::FIGHT_START, [this, &world](int32_t, const core::BundlePtr& bundle) {
                started.push_back(bundle);
                m_ends = world.time().time() + 1.0;
                m_playing = bundle;
            });
        subs += world.subscribeFrameHook(engine::FramePhase::Update, "replay", [this, &world, isReplay] {
            if (!m_playing || world.time().time() < m_ends) return;
            core::BundlePtr bundle = std::move(m_playing);
            auto provider = bundle->getValue<std::shared_ptr<battle::IFightReportProvider>>("report");
            module_fight::PBFightEndReportList list;
            int32_t own = 0, enemy = 0;
            if (provider) provider->RequestFightReport(list, own, enemy);
            const bool won = list.end_report_size() > 0 && list.end_report(0).fight_result() == 1;
            auto& data = features::battle::FightData::Instance();
            data.SetFightData(bundle, -1, bundle->getValue<int>("fightType"), isReplay);
            data.FightEnd(won, &list, own, enemy);
        });
    }
    std::vector<core::BundlePtr> started;

private:
    core::BundlePtr m_playing;
    double m_ends = 0;
};

}  // namespace battletest

// Records the console builds to feed screens without the server: a test battle report, a
// pass-battle drop, gained items, a cross-server arena sign-up, a VIP purchase reply and the
// sample values of the banner templates. Random fields come from a draw of [lo, hi) that tests
// may replace.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/pb_gsa.pb.h"
#include "ui/widgets/game_string_enricher.h"

namespace debug {

// A uniform integer in [lo, hi).
using Draw = std::function<int32_t(int32_t lo, int32_t hi)>;
Draw defaultDraw();

struct TestFight {
    // Three squares of six heroes against one square of six, three waves with walking.
    static module_fight::PBFightReport MakePB();
};

// A won pass of battle 2011 with three stars, with one hero line for each of `teamHeroes`.
std::shared_ptr<module_battle::PBMsgPassBattleDrop> makePassBattleDrop(int teamHeroes, const Draw& draw);
// `num` gained items (none below 1).
std::vector<module_props::PBPropsInfo> makeGainProps(int32_t num, const Draw& draw);
// A middle-stage sign-up with 100 opponents of six heroes each.
std::shared_ptr<pb_gsa::PBMsgS2CSignUpInfoRes> makeSignUpInfo(const Draw& draw);
std::shared_ptr<module_core::PBMsgVipBuyInfoRes> makeVipBuyInfo(int32_t buyType, const Draw& draw);
ui::GameStringEnricher::CommonData bannerSample();

}  // namespace debug

/*
 * Keeps the exam's single cache object and derives positions, maps and progress from its record.
 * The cache is created on first use and destroyed by the filed reset callback. The rules are plain
 * functions without state: they take a fight number or a record and never read the cache
 * themselves.
 */
#include "features/challenges/military_info.h"

#include "features/activities/active_data.h"
#include "features/base/layer_services.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_kungfuexam.pb.h"

namespace features::challenges {

namespace {
std::unique_ptr<MilitaryInfo>& militaryInfoStore() {
    static std::unique_ptr<MilitaryInfo> instance;
    return instance;
}
}  // namespace

int32_t MilitaryBaseDesc::remain_reset_num() const {
    return activities::ActiveData::Instance().getActiveRedPoint(kActiveKungfu);
}

void MilitaryBaseDesc::takeResetCost(const module_drop::PBConsume* consume) {
    if (consume && consume->props_list_size() > 0)
        buy_reset_num_cost = consume->props_list(0).props_num();
}

MilitaryInfo& MilitaryInfo::Instance() {
    if (!militaryInfoStore()) militaryInfoStore() = std::make_unique<MilitaryInfo>();
    // The reference dies with clearInstance, so fetch it anew instead of keeping it across a
    // reset.
    return *militaryInfoStore();
}

void MilitaryInfo::clearInstance() {
    militaryInfoStore().reset();
}

namespace military_rules {

int step(int32_t n) {
    // Fights 1 to 5 give 0 to 4, and fight 6 starts again at 0.
    if (n == 0) return 4;
    // The remainder of a negative fight number stays within the lap too.
    return (((n - 1) % kLapLength) + kLapLength) % kLapLength;
}

bool isBoss(int32_t n) {
    return n % kLapLength == 0;
}

std::string marchScene(int32_t n) {
    if (n >= 1 && n <= 5) return "map_quillhall_02";
    if (n >= 6 && n <= 10) return "map_yhy_01";
    return "map_hg_02";
}

int32_t battleMapId(int32_t n) {
    if (n < 6) return 17;
    if (n <= 10) return 15;
    return 16;
}

bool isFinished(const module_kungfuexam::PBKungfuInfo& info) {
    return !info.has_enemy();
}

double progress(const module_kungfuexam::PBKungfuInfo& info) {
    if (isFinished(info)) return 1.0;
    // The cast comes before the division, which would otherwise cut to 0: fight 6 gives 5 / 15,
    // about 0.33.
    return static_cast<double>(info.cur_battle_num() - 1) / kFightCount;
}

uint32_t boxState(const module_kungfuexam::PBKungfuInfo& info, uint32_t battleNum) {
    for (const auto& state : info.box_state().box_state())
        if (state.battle_num() == battleNum) return state.box_state();
    return 0;
}

}  // namespace military_rules

}  // namespace features::challenges

namespace {
[[maybe_unused]] const bool kFiledMilitaryInfo = features::base::services().onReset(
    "features::MilitaryInfo", [] { features::challenges::MilitaryInfo::clearInstance(); });
}  // namespace

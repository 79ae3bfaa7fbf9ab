/*
 * Keeps one cache per holiday event in a single static holder and applies the rules for updating
 * it. Reply handlers write through the Init, Set and Store methods, and screens read the result.
 * Rejected records leave the earlier state in place, and a reset hook empties both caches
 * together.
 */
#include "features/events/holiday_data.h"

#include <fmt/format.h>

#include "core/time_util.h"
#include "engine/log.h"
#include "features/base/layer_services.h"

namespace features::events {

namespace {
struct HolidayData {
    SnowManActiveData snowman;
    DumplingActiveData dumpling;
};
HolidayData& data() {
    static HolidayData holder;
    return holder;
}
}  // namespace

// Camp 2 with rank type 1 gives "2_1"; the underscore keeps 1 and 12 apart from 11 and 2.
std::string HolidayActiveData::GetRankItemKey(int32_t campId, int32_t rankType) {
    return fmt::format("{}_{}", campId, rankType);
}

void HolidayActiveData::InitSelfInfo(const std::optional<HolidaySelfInfo>& info) {
    if (!info) {
        engine::Log::error("self info is null!");
        return;
    }
    m_self = *info;
}

void HolidayActiveData::InitActiveInfo(const std::optional<HolidayActiveInfo>& info) {
    if (!info || info->camps.empty()) {
        engine::Log::error("active info is null!");
        return;
    }
    m_active = *info;
    m_activeReceivedMs = core::TimeUtil::isInited() ? core::TimeUtil::getUTCTimeNow() : 0;
    ++m_activeVersion;
}

void HolidayActiveData::SetSuggest(int32_t suggested) {
    m_suggest = m_self.campId != 0 ? 0 : suggested;
}

void HolidayActiveData::StoreRankList(int32_t campId, int32_t rankType,
                                      std::vector<HolidayRankItem> items) {
    m_ranks[GetRankItemKey(campId, rankType)] = std::move(items);
}

void HolidayActiveData::SetOwnRanks(int32_t contributionRank, int32_t decontributionRank) {
    m_self.contribution_rank = contributionRank;
    m_self.decontribution_rank = decontributionRank;
}

const HolidayCamp* HolidayActiveData::GetCampById(int32_t id) const {
    // The result points into m_active.camps, so it must not be kept past the next accepted
    // InitActiveInfo or a reset.
    if (id != 1 && id != 2) return nullptr;
    const HolidayCamp* found = nullptr;
    for (const HolidayCamp& camp : m_active.camps)
        if (camp.id == id) found = &camp;
    return found;
}

const std::vector<HolidayCampBuff>* HolidayActiveData::GetBuffListById(int32_t id) const {
    const HolidayCamp* camp = GetCampById(id);
    return camp ? &camp->buff_list : nullptr;
}

bool HolidayActiveData::IsThisLoopFinished() const {
    bool progressDone = false;
    for (const HolidayCamp& camp : m_active.camps)
        progressDone = progressDone || camp.progress >= camp.max_progress;
    // Widened before multiplying: 1,700,000,000 seconds times 1000 does not fit in an int.
    const int64_t endMs = static_cast<int64_t>(EndTime) * 1000;
    const bool timeDone = core::TimeUtil::getTimeDeltaMS(endMs) <= 0;
    return progressDone || timeDone;
}

SnowManActiveData& snowManActiveData() { return data().snowman; }
DumplingActiveData& dumplingActiveData() { return data().dumpling; }
// Assigns defaults in place, so references from the two accessors stay valid while their contents
// start over.
void resetHolidayData() { data() = {}; }

}  // namespace features::events

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists only to run the registration during static initialisation.
[[maybe_unused]] const bool kFiledHolidayData0 = features::base::services().onReset(
    "features::HolidayData", [] { features::events::resetHolidayData(); });
}  // namespace

/*
 * Answers two platform queries, an activity's times and a gift code error's text, through
 * functions placed in the shared PlatformServices slots. The error table's lookups, cached in
 * mConfigs, are defined here as well.
 */
#include "features/activities/activity_platform_install.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/activities/active_code_error_config.h"
#include "features/activities/active_data.h"
#include "platform/platform_services.h"

namespace features::activities {

namespace {

// The activity's open parameters are its times (Unix seconds); nothing when the server never
// listed the activity.
std::optional<std::vector<int64_t>> activityTimes(int activityType) {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(activityType);
    if (!cell) return std::nullopt;
    const auto& param = cell->ActiveOpenData.param();
    // A copy, so the caller holds no reference into the registry. A listed activity without
    // parameters gives an empty list, not nullopt.
    return std::vector<int64_t>(param.begin(), param.end());
}

std::optional<std::string> giftCodeErrorText(int code) {
    auto table = config::ProtoManager::Instance().getProto<ActiveCodeErrorConfig>();
    const ActiveCodeErrorConfig::ActiveCodeData* row = table ? table->getErrorNotifyData(code) : nullptr;
    // The caller can tell a missing row from one with an empty text; getErrorNotify returns an
    // empty string for both.
    if (!row) return std::nullopt;
    return row->notify;
}

}  // namespace

const ActiveCodeErrorConfig::ActiveCodeData* ActiveCodeErrorConfig::getErrorNotifyData(int error) {
    // A code already converted skips getRecord. A missing row is not remembered, so it is looked
    // up again next time.
    if (auto it = mConfigs.find(error); it != mConfigs.end()) return &it->second;
    std::shared_ptr<const db_configs::active_code_error_config> row = getRecord(error);
    if (!row) return nullptr;
    auto [it, added] = mConfigs.emplace(row->errorcode(), ActiveCodeData{row->errorcode(), row->notify()});
    (void)added;
    return &it->second;
}

std::string ActiveCodeErrorConfig::getErrorNotify(int error) {
    const ActiveCodeData* row = getErrorNotifyData(error);
    return row ? row->notify : std::string();
}

void installActivityPlatformSlots() {
    platform::PlatformServices& services = platform::platformServices();
    services.activityTimes = activityTimes;
    services.giftCodeErrorText = giftCodeErrorText;
}

}  // namespace features::activities

#include "features/challenges/military_info.h"

#include "features/base/layer_services.h"
#include "protocol/module_kungfuexam.pb.h"

namespace features {

namespace {
std::unique_ptr<MilitaryInfo>& storage() {
    static std::unique_ptr<MilitaryInfo> instance;
    return instance;
}
}  // namespace

MilitaryInfo& MilitaryInfo::Instance() {
    if (!storage()) storage() = std::make_unique<MilitaryInfo>();
    return *storage();
}

void MilitaryInfo::clearInstance() {
    storage().reset();
}

}  // namespace features

namespace {
[[maybe_unused]] const bool kFiledMilitaryInfo = features::services().onReset(
    "features::MilitaryInfo", [] { features::MilitaryInfo::clearInstance(); });
}  // namespace

#include <optional>
#include <vector>

#include "app/hero_data/layer_services.h"
#include "app/fashion_data/fashion_manager.h"
#include "protocol/module_fashion.pb.h"

namespace features {

namespace {

std::optional<FashionData>& countDown() {
    static std::optional<FashionData> running;
    return running;
}

void SetCountDown(FashionData d) {
    countDown() = d;
}

}  // namespace

void FashionManager::CreateFashionTime(
    int nowFashionId, const std::vector<module_fashion::PBFashionInfo>* myFashions) {
    if (nowFashionId == 0 || !myFashions) return;
    for (const module_fashion::PBFashionInfo& entry : *myFashions) {
        if (entry.fashion_id() != nowFashionId) continue;
        if (entry.valid_time() == 0) return;  // permanent
        SetCountDown({nowFashionId, entry.deadline()});
        return;
    }
}

const std::optional<FashionData>& FashionManager::CountDown() {
    return countDown();
}

void FashionManager::StopCountDown() {
    countDown().reset();
}

}  // namespace features

// Back to its default with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledFashionTime0 = app::services().onReset(
    "features::FashionManager count-down", [] { features::FashionManager::StopCountDown(); });
}  // namespace

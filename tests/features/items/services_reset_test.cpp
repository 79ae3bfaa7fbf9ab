// A feature's managers and installed services go back to their defaults with the one reset call;
// they are filed under the features layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/base/layer_services.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"

namespace {

TEST(FeatureServicesTest, TheBagAndItsInstalledServicesAreBackToTheirDefaults) {
    (void)features::items::PackData::Instance();
    features::items::itemsServices().tokenTeamPosAtPackPos = [](int) { return 2; };
    const auto names = features::base::services().names();
    EXPECT_NE(std::find(names.begin(), names.end(), "features::items::PackData"), names.end());

    engine::resetAllServices();

    EXPECT_FALSE(features::items::PackData::isInstance());
    EXPECT_FALSE(features::items::itemsServices().tokenTeamPosAtPackPos);
}

}  // namespace

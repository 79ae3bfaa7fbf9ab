// The preset face ids, read whole when the loader is created.
#pragma once

#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::hero_data {

class HeroFaceConfig : public config::TableLoader<db_configs::hero_face_config> {
public:
    HeroFaceConfig();

    // Every face id in table order; empty when the table is absent.
    const std::vector<int>& getFaceIds() const { return mFaceIds; }

private:
    std::vector<int> mFaceIds;
};

}  // namespace app::hero_data

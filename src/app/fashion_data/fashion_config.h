// The fashion definitions (table fashion_config) by fashion id, and the suit definitions (table
// fashion_suit_config) by row, read whole when the loader is created. A fashion id is also an
// item id; its name and colour come from the item table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::fashion_data {

class FashionConfig : public config::TableLoader<db_configs::fashion_config> {
public:
    // Field names as the fashion screens read them.
    struct FashionConfigData {
        int FashionId = 0;
        int ResId = 0;
        int SuitId = 0;
        int Type1 = 0, Type2 = 0, Type3 = 0, Type4 = 0;
        int Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0;
        int Sort = 0;
        std::string Desc;
        std::string ImageName;  // "textures/fashion/" + the table's ImagePath
        int Link = 0;
        std::string TimeDesc;
        int Sound = 0;
        // The bonus pairs whose type is above 0, in column order.
        std::vector<std::pair<int, int>> bonuses() const;
    };
    using DataPtr = std::shared_ptr<const FashionConfigData>;

    FashionConfig();
    DataPtr getDataById(int fashionId) const;
    // Every definition, in table order.
    std::vector<DataPtr> getAllAwardData() const { return m_ordered; }

private:
    std::map<int, DataPtr> m_byId;
    std::vector<DataPtr> m_ordered;
};

}  // namespace app::fashion_data

// The fashion suits (table fashion_suit_config), kept by row: a suit id is looked up by a scan
// that finds the first row carrying it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace app::fashion_data {

class FashionSuitConfig : public config::TableLoader<db_configs::fashion_suit_config> {
public:
    struct FashionSuitConfigData {
        int SuitId = 0;
        std::vector<int> Fashions;
        int Type1 = 0, Type2 = 0, Type3 = 0, Type4 = 0;
        int Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0;
        std::string Name;
        std::string Desc;
        int Sort = 0;
        // The bonus pairs whose type is above 0, in column order.
        std::vector<std::pair<int, int>> bonuses() const;
    };
    using DataPtr = std::shared_ptr<const FashionSuitConfigData>;

    FashionSuitConfig();
    DataPtr getDataById(int suitId) const;
    std::vector<DataPtr> getAllConfigData() const { return m_rows; }

private:
    std::vector<DataPtr> m_rows;
};

}  // namespace app::fashion_data

// The loader of the fragment table, read whole when created: which item each fragment makes,
// with that item's name taken from the item loader (registered before this one).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::pvp {

class FragmentConfig : public config::TableLoader<db_configs::fragment_config> {
public:
    struct FragmentData {
        int32_t fragmentId = 0;
        int32_t itemId = 0;
        std::string name;
    };

    // Throws when the item loader is not registered yet: the loader order is wrong.
    FragmentConfig();

    // The fragment of the id, or none.
    const FragmentData* getFragmentData(int32_t fragmentId) const;
    const std::vector<FragmentData>& fragments() const { return m_fragments; }

private:
    std::vector<FragmentData> m_fragments;
    std::unordered_map<int32_t, size_t> m_byId;
};

}  // namespace features::pvp

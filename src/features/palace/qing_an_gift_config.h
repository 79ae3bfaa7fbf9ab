// The loader of the qingan_gift_config table: its qingan_gift_config records, read whole when the
// loader is created, and the gifts of the three greeting recipients by level.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class QingAnGiftConfig : public config::TableLoader<db_configs::qingan_gift_config> {
public:
    // One recipient's gift of one greeting level; the field names are the greeting screen's.
    struct QingAnGiftData {
        int Level = 0;
        int ItemId = 0;
        int ItemNum = 0;
        int ItemType = 0;
        int exp = 0;
    };
    using GiftList = std::vector<QingAnGiftData>;

    QingAnGiftConfig()
        : TableLoader(config::ConfigFile::qingan_gift_config, config::TableRead::WholeAtCreation) {}

    // The gifts of recipient 1, 2 or 3 in table order; null for any other key.
    const GiftList* getQingAnConfigData(int targetId);
    // The experience of the level (recipient 1's column), 0 when the table has no such level.
    int getQingAnExp(int level);
    // The experience of every level up to and including `level`.
    int getQingAnMaxExp(int level);

private:
    const std::map<int, GiftList>& configs();
    std::map<int, GiftList> mConfigs;
    bool m_built = false;
};

}  // namespace features::palace

/*
 * Copies the rows of the fashion and suit tables into plain shared records when each loader is
 * constructed, and answers lookups from those copies. Fashions are kept both in table order and in
 * a map by id, while suits are kept in row order only. Both record types build their bonus list
 * through one helper.
 */
#include "app/fashion_data/fashion_config.h"

#include "app/fashion_data/fashion_suit_config.h"
#include "config/db_configs.pb.h"

namespace app::fashion_data {

namespace {

// Drops unused columns and keeps the order of the rest: types 3, 0, 5, 0 with values 10, 0, 20, 0
// give {3, 10} and {5, 20}. A pair with a value of 0 stays if its type is above 0.
std::vector<std::pair<int, int>> pairs(std::initializer_list<std::pair<int, int>> all) {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : all)
        if (p.first > 0) out.push_back(p);
    return out;
}

}  // namespace

std::vector<std::pair<int, int>> FashionConfig::FashionConfigData::bonuses() const {
    return pairs({{Type1, Value1}, {Type2, Value2}, {Type3, Value3}, {Type4, Value4}});
}

std::vector<std::pair<int, int>> FashionSuitConfig::FashionSuitConfigData::bonuses() const {
    return pairs({{Type1, Value1}, {Type2, Value2}, {Type3, Value3}, {Type4, Value4}});
}

FashionConfig::FashionConfig()
    : TableLoader(config::ConfigFile::fashion_config, config::TableRead::WholeAtCreation) {
    for (const auto& r : getAllRecords()) {
        if (!r) continue;
        auto d = std::make_shared<FashionConfigData>();
        d->FashionId = r->fashionid();
        d->ResId = r->resid();
        d->SuitId = r->suitid();
        d->Type1 = r->type1();
        d->Value1 = r->value1();
        d->Type2 = r->type2();
        d->Value2 = r->value2();
        d->Type3 = r->type3();
        d->Value3 = r->value3();
        d->Type4 = r->type4();
        d->Value4 = r->value4();
        d->Sort = r->sort();
        d->Desc = r->desc();
        d->ImageName = "textures/fashion/" + r->imagepath();
        d->Link = r->link();
        d->TimeDesc = r->timedesc();
        d->Sound = r->sound();
        // The list and the map share one record. Should an id repeat, the list holds both rows
        // while the lookup finds the first.
        m_ordered.push_back(d);
        m_byId.emplace(d->FashionId, d);  // shipped ids are unique; the first row is kept
    }
}

FashionConfig::DataPtr FashionConfig::getDataById(int fashionId) const {
    auto it = m_byId.find(fashionId);
    return it == m_byId.end() ? nullptr : it->second;
}

FashionSuitConfig::FashionSuitConfig()
    : TableLoader(config::ConfigFile::fashion_suit_config, config::TableRead::WholeAtCreation) {
    for (const auto& r : getAllRecords()) {
        if (!r) continue;
        auto d = std::make_shared<FashionSuitConfigData>();
        d->SuitId = r->suitid();
        // The repeated field is copied in its order, so the record doesn't depend on the table
        // row's lifetime.
        d->Fashions.assign(r->fashionids().begin(), r->fashionids().end());
        d->Type1 = r->type1();
        d->Value1 = r->value1();
        d->Type2 = r->type2();
        d->Value2 = r->value2();
        d->Type3 = r->type3();
        d->Value3 = r->value3();
        d->Type4 = r->type4();
        d->Value4 = r->value4();
        d->Name = r->name();
        d->Desc = r->desc();
        d->Sort = r->sort();
        m_rows.push_back(d);
    }
}

// Scans from the first row, so the earliest match wins; an unknown id gives null.
FashionSuitConfig::DataPtr FashionSuitConfig::getDataById(int suitId) const {
    for (const DataPtr& row : m_rows)
        if (row->SuitId == suitId) return row;
    return nullptr;
}

}  // namespace app::fashion_data

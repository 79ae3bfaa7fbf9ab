/*
 * Registers the module's tables with the shared loader list and turns their rows into attribute
 * pairs and resonance levels. The token, refine and gem lookups build a fresh list on each call,
 * while the jewel resonance table converts its rows into shared records. Those records sit in
 * mConfigs for lookup by level and in eData in table order, and the level search and the minimum
 * both read eData through ordered().
 */
#include "features/jewels/jewels_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_transform_config.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_refine_config.h"
#include "features/jewels/xi_lian_prefix_config.h"

namespace features::jewels {

void registerJewelsConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<TokenConfig>();
    loaders.provide<GemConfig>();
    loaders.provide<JewelTransformConfig>();
    loaders.provide<JewelResonateConfig>();
    loaders.provide<TokenDefineConfig>();
    loaders.provide<TokenRefineConfig>();
    loaders.provide<XiLianPrefixConfig>();
}

}  // namespace features::jewels

namespace features::jewels {

std::vector<base::AttrPair> TokenConfig::getPropety(int tokenId, int tokenLevel) {
    std::vector<base::AttrPair> pairs;
    auto row = getRecord(tokenId, tokenLevel);
    if (!row) return pairs;
    if (row->value1() > 0) pairs.emplace_back(row->type1(), row->value1());
    if (row->value2() > 0) pairs.emplace_back(row->type2(), row->value2());
    return pairs;
}

std::vector<base::AttrPair> TokenRefineConfig::getPropety(int tokenId, int degree) {
    std::vector<base::AttrPair> pairs;
    auto row = getRecord(tokenId, degree);
    if (row && row->value() > 0) pairs.emplace_back(row->type(), row->value());
    return pairs;
}

namespace {
// The braces fill JewelResonateData by position, so the order here must match the order of its
// fields.
std::shared_ptr<const JewelResonateConfig::JewelResonateData> resonateData(
    const db_configs::jewel_resonate_config& row) {
    return std::make_shared<const JewelResonateConfig::JewelResonateData>(
        JewelResonateConfig::JewelResonateData{row.resonatelevel(), row.jewellevel(), row.property1(),
                                               row.value1(), row.property2(), row.value2()});
}
}  // namespace

std::vector<base::AttrPair> GemConfig::getAttrPairs(int gemID) {
    std::vector<base::AttrPair> pairs;
    if (auto row = GetGemItem(gemID)) pairs.emplace_back(row->attrtype(), row->attrvalue());
    return pairs;
}

std::shared_ptr<const JewelResonateConfig::JewelResonateData> JewelResonateConfig::GetJewelResonateData(
    int resonateLevel) {
    // A level missing from the table is not cached, so asking for it again goes back to getRecord.
    if (auto it = mConfigs.find(resonateLevel); it != mConfigs.end()) return it->second;
    auto row = getRecord(resonateLevel);
    if (!row) return nullptr;
    auto data = resonateData(*row);
    mConfigs.emplace(data->resonateLevel, data);
    return data;
}

const std::vector<std::shared_ptr<const JewelResonateConfig::JewelResonateData>>&
JewelResonateConfig::ordered() {
    // Filled on first use. emplace leaves a record already cached by GetJewelResonateData in
    // place, so a level can have two equal copies, one per container.
    if (eData.empty()) {
        for (const auto& row : getAllRecords()) {
            auto data = resonateData(*row);
            mConfigs.emplace(data->resonateLevel, data);
            eData.push_back(std::move(data));
        }
    }
    return eData;
}

// Finds the highest threshold the jewel level reaches, provided the rows ascend by equipLevel.
// With thresholds 3, 5 and 7 for levels 1, 2 and 3, a jewel level of 6 stops at 7 and steps back
// to level 2, while 2 gives 0 and 9 gives 3.
int JewelResonateConfig::getResonateLevel(int jewelLevel) {
    const auto& rows = ordered();
    if (rows.empty()) return 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->equipLevel < jewelLevel) continue;
        if (rows[i]->equipLevel == jewelLevel) return rows[i]->resonateLevel;
        return i == 0 ? 0 : rows[i - 1]->resonateLevel;
    }
    return rows.back()->resonateLevel;
}

int JewelResonateConfig::getMinResonateLevel() {
    const auto& rows = ordered();
    return rows.empty() ? 0 : rows.front()->resonateLevel;
}

}  // namespace features::jewels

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

namespace features {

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

}  // namespace features

namespace features {

std::vector<AttrPair> TokenConfig::getPropety(int tokenId, int tokenLevel) {
    std::vector<AttrPair> pairs;
    auto row = getRecord(tokenId, tokenLevel);
    if (!row) return pairs;
    if (row->value1() > 0) pairs.emplace_back(row->type1(), row->value1());
    if (row->value2() > 0) pairs.emplace_back(row->type2(), row->value2());
    return pairs;
}

std::vector<AttrPair> TokenRefineConfig::getPropety(int tokenId, int degree) {
    std::vector<AttrPair> pairs;
    auto row = getRecord(tokenId, degree);
    if (row && row->value() > 0) pairs.emplace_back(row->type(), row->value());
    return pairs;
}

int JewelResonateConfig::getResonateLevel(int jewelLevel) {
    int level = 0;
    for (const auto& row : getAllRecords()) {
        if (row->jewellevel() > jewelLevel) break;
        level = row->resonatelevel();
    }
    return level;
}

}  // namespace features

// The keepsake refine materials text of the refine table: groups of id, type and count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/db_configs.pb.h"
#include "features/jewels/token_refine_config.h"

namespace {

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct MaterialsCase {
    const char* name;
    const char* text;
    std::vector<std::vector<int>> expected;  // id, type, count
};

class RefineMaterials : public ::testing::TestWithParam<MaterialsCase> {};

TEST_P(RefineMaterials, ReadsGroupsOfThreeNumbers) {
    // Flattened to plain numbers so that a failure prints readable lists and the order of the
    // groups is compared too.
    std::vector<std::vector<int>> got;
    for (const module_props::PBPropsInfo& m :
         features::jewels::TokenRefineConfig::getMaterialsByConfigString(GetParam().text))
        got.push_back({m.props_id(), m.props_type(), m.props_num()});
    EXPECT_EQ(got, GetParam().expected);
}

// A bar separates groups and a comma the numbers within one. A group that is too short or holds
// "70x" is dropped whole, and reading goes on with the next.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefineMaterials,
    ::testing::Values(MaterialsCase{"Empty", "", {}},
                      MaterialsCase{"Two", "700,2,3|701,2,1", {{700, 2, 3}, {701, 2, 1}}},
                      MaterialsCase{"ShortGroupSkipped", "700,2|701,2,1", {{701, 2, 1}}},
                      MaterialsCase{"EmptyGroupsIgnored", "|700,2,3||", {{700, 2, 3}}},
                      MaterialsCase{"NotANumber", "70x,2,3|1,2,3", {{1, 2, 3}}}),
    [](const ::testing::TestParamInfo<MaterialsCase>& info) { return std::string(info.param.name); });

}  // namespace

#include "core/hash_string.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using core::HashString;
using core::HashStringGroup;

TEST(HashStringTest, EqualTextsShareOneEntryPerGroup) {
    auto names = std::make_shared<HashStringGroup>();
    auto talks = std::make_shared<HashStringGroup>();
    HashString a("Lady Zhen", names);
    HashString b(std::string("Lady ") + "Zhen", names);
    HashString c("Consort Hua", names);
    HashString d("Lady Zhen", talks);

    EXPECT_EQ(a.value(), "Lady Zhen");
    EXPECT_EQ(a.index(), b.index());
    EXPECT_EQ(&a.value(), &b.value());  // one stored copy
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);  // groups are independent
    EXPECT_EQ(names->size(), 2u);
    EXPECT_EQ(talks->size(), 1u);

    // Many more texts do not move the ones already stored.
    const std::string* before = &a.value();
    for (int i = 0; i < 1000; ++i) HashString("name" + std::to_string(i), names);
    EXPECT_EQ(&a.value(), before);
    EXPECT_EQ(HashString("name999", names).value(), "name999");

    EXPECT_EQ(HashString().value(), "");
    EXPECT_EQ(HashString("x", nullptr).value(), "");
    EXPECT_EQ(names->text(-1), "");
    EXPECT_EQ(names->text(5000), "");
}

// The indices of probing one index at a time from the base, as the group's indices are defined.
class ProbingOneAtATime {
public:
    int get(const std::string& text) {
        int index = HashStringGroup::getBaseHash(text);
        for (auto it = m_held.find(index); it != m_held.end(); it = m_held.find(++index)) {
            if (it->second == text) return index;
        }
        m_held.emplace(index, text);
        return index;
    }

private:
    std::map<int, std::string> m_held;
};

// Names whose chains meet: "c<N>_text" share a few bases that lie close together, so their runs
// of indices merge; the others start inside or just after those runs, or far from them, and
// some names come again between new ones.
TEST(HashStringTest, TextsOfMeetingChainsGetTheIndicesOfProbingOneAtATime) {
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i) {
        names.push_back("c" + std::to_string(i) + "_text");
        if (i % 7 == 0) names.push_back("c" + std::to_string(i / 2) + "_text");  // again
        if (i % 50 == 0) names.push_back("c" + std::to_string(i) + "_tex");      // a base nearby
        if (i % 90 == 0) names.push_back("abx" + std::to_string(i) + "c");
        if (i % 120 == 0) names.push_back("\xe5\xae\xab" + std::to_string(i));  // not ASCII
    }
    names.push_back("");
    names.push_back("a");

    HashStringGroup group;
    ProbingOneAtATime probing;
    std::map<std::string, int> given;
    for (const std::string& name : names) {
        const int index = group.GetHash(name);
        EXPECT_EQ(index, probing.get(name)) << name;
        auto [at, added] = given.emplace(name, index);
        if (!added) {
            EXPECT_EQ(index, at->second) << name << " asked again";
        }
    }
    EXPECT_EQ(group.size(), given.size());
}

// 10,000 names of one chain (names from a downloaded table may be made so): each keeps its own
// index, and each is found again and read back.
TEST(HashStringTest, TenThousandNamesOfOneChainEachKeepTheirOwnIndex) {
    auto group = std::make_shared<HashStringGroup>();
    std::vector<int> indices;
    std::set<int> distinct;
    for (int i = 0; i < 10000; ++i) {
        indices.push_back(group->GetHash("c" + std::to_string(i) + "_text"));
        distinct.insert(indices.back());
    }
    EXPECT_EQ(distinct.size(), 10000u);
    EXPECT_EQ(group->size(), 10000u);
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "c" + std::to_string(i) + "_text";
        ASSERT_EQ(group->GetHash(name), indices[i]) << name;
        ASSERT_EQ(group->GetString(indices[i]), name);
        ASSERT_EQ(HashString(name, group).index(), indices[i]);
    }
    EXPECT_EQ(group->size(), 10000u);
}

}  // namespace

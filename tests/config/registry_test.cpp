/*
 * Covers the parts that create and hold the configuration loaders, without reading any package.
 * ConfigLoaders keeps an order of names and a creating function for each, and createAll runs those
 * functions in that order. ProtoManager holds the finished loaders, one per class. The remaining
 * tests cover number parsing, the insertion-ordered cache and the standard order itself.
 */
#include <algorithm>
#include <map>
#include <set>

#include "config/base_proto_data.h"
#include "config_fixture.h"

namespace {

using config::ConfigLoaders;
using config::ProtoManager;

struct LoaderA : config::BaseProtoData {
    int value = 0;
};
// Never registered, so a lookup of it must stay null while LoaderA is present.
struct LoaderB : config::BaseProtoData {};

class RegistryTest : public configtest::ConfigTest {};

TEST_F(RegistryTest, LoadersAreRegisteredOncePerClass) {
    ProtoManager& registry = ProtoManager::Instance();
    EXPECT_EQ(registry.getProto<LoaderA>(), nullptr);
    auto first = std::make_shared<LoaderA>();
    // The flag decides what happens when the class already has a loader: false keeps the present
    // one and returns false, true replaces it. Replacing does not add an entry, so the count stays
    // at 1.
    EXPECT_TRUE(registry.setProto(first, false));
    auto second = std::make_shared<LoaderA>();
    EXPECT_FALSE(registry.setProto(second, false));
    EXPECT_EQ(registry.getProto<LoaderA>(), first);
    EXPECT_TRUE(registry.setProto(second, true));
    EXPECT_EQ(registry.getProto<LoaderA>(), second);
    EXPECT_EQ(registry.getProto<LoaderB>(), nullptr);
    EXPECT_EQ(registry.protoCount(), 1);
    EXPECT_EQ(ProtoManager::protoName<LoaderA>(), "(anonymous namespace)::LoaderA");
}

// The whole text must be a decimal number. One step beyond either limit gives 0, not a clamped
// value, and a leading blank is refused too, unlike in the number fields of an index line.
TEST(BaseProtoDataTest, ParseIntGivesZeroForAnythingButA32BitDecimal) {
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"12a", 0},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"-7", -7},
        {"2147483647", INT32_MAX},
        {"0012", 12},
        {" 5", 0},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(config::BaseProtoData::ParseInt(text), expected) << '"' << text << '"';
    }
}

TEST(DefaultConfigDataTest, GivesTheFirstEntryAdded) {
    // The first entry is the first one inserted, 5, not the smallest key. An empty cache gives
    // null.
    config::OrderedCache<int, std::string> cache;
    EXPECT_EQ(config::DefaultConfigData::Get(cache), nullptr);
    cache.insert(5, "five");
    cache.insert(2, "two");
    cache.insert(9, "nine");
    cache.insert(5, "again");  // an existing key is kept
    ASSERT_NE(config::DefaultConfigData::Get(cache), nullptr);
    EXPECT_EQ(*config::DefaultConfigData::Get(cache), "five");
    EXPECT_EQ(*cache.find(5), "five");
    // An ordered map's own order is its key order.
    std::map<int, std::string> sorted{{5, "five"}, {2, "two"}};
    EXPECT_EQ(*config::DefaultConfigData::Get(sorted), "two");
}

TEST_F(RegistryTest, TheLoadCreatesProvidedLoadersInTheOrder) {
    ConfigLoaders& loaders = ConfigLoaders::Instance();
    std::vector<std::string> created;
    loaders.setOrder({"GameConfig", "ItemConfig", "FragmentConfig"});
    for (const char* name : {"FragmentConfig", "GameConfig", "ItemConfig"}) {
        // The function runs later, in createAll, so it copies the loop's name and refers only to
        // the list that outlives the loop. Providing in a different order from setOrder shows that
        // the set order wins.
        EXPECT_TRUE(
            loaders.provide(name, [&created, name](ProtoManager&) { created.push_back(name); }));
    }
    std::string failure;
    EXPECT_TRUE(loaders.createAll(ProtoManager::Instance(), failure)) << failure;
    EXPECT_EQ(created, (std::vector<std::string>{"GameConfig", "ItemConfig", "FragmentConfig"}));

    EXPECT_FALSE(loaders.provide("NoSuchConfig", [](ProtoManager&) {}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "config loader NoSuchConfig is not in the loader order"));
}

TEST_F(RegistryTest, AMissingLoaderStopsTheSequence) {
    ConfigLoaders& loaders = ConfigLoaders::Instance();
    int created = 0;
    // GameConfig is created, ItemConfig has no function, and the sequence stops there.
    // BackgroundTexConfig is provided but not reached, hence a count of 1.
    loaders.setOrder({"GameConfig", "ItemConfig", "BackgroundTexConfig"});
    loaders.provide("GameConfig", [&](ProtoManager&) { ++created; });
    loaders.provide("BackgroundTexConfig", [&](ProtoManager&) { ++created; });
    std::string failure;
    EXPECT_FALSE(loaders.createAll(ProtoManager::Instance(), failure));
    EXPECT_EQ(failure, "no config loader provided for ItemConfig");
    EXPECT_EQ(created, 1);
}

TEST(LoaderOrderTest, HoldsTheHundredAndTwentyFiveLoadersOnce) {
    auto order = ConfigLoaders::standardOrder();
    ASSERT_EQ(order.size(), 125u);
    EXPECT_EQ(order.front(), "GameConfig");
    EXPECT_EQ(order.back(), "XiLianPrefixConfig");
    std::set<std::string_view> unique(order.begin(), order.end());
    EXPECT_EQ(unique.size(), 125u);
    // Gives the place counted from zero, so NPCHeroConfig at 3 is the fourth loader.
    auto at = [&](std::string_view name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    // The fragment loader takes its item names from the item loader while it is created, so this
    // order must hold.
    EXPECT_LT(at("ItemConfig"), at("FragmentConfig"));
    EXPECT_EQ(at("NPCHeroConfig"), 3);
    EXPECT_EQ(at("ModuleUnlockConfig"), 74);
}

}  // namespace

// The one door to process-wide state: a layer's services object resets what was filed with it,
// the last filed first; every layer resets with one call, upper layers first; the engine's own
// state (folders, preferences, web requests, registered templates) is back to its defaults after
// that call; and a world installs the services the engine adds without naming them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/filesystem.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/web_request.h"
#include "engine/world.h"

namespace {

using engine::Services;

TEST(ServicesTest, ALayerResetsItsPiecesLastFiledFirstAndKeepsOnePlacePerName) {
    Services layer("test layer", 1000);
    std::vector<std::string> calls;
    layer.onReset("a", [&] { calls.push_back("a"); });
    layer.onReset("b", [&] { calls.push_back("b"); });
    // Filing a name again replaces its step but keeps its position. The order stays a, b, so the
    // backward reset runs b and then a2, and the first step of "a" is dropped.
    layer.onReset("a", [&] { calls.push_back("a2"); });  // same place, newer step
    layer.reset();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a2"}));
    EXPECT_EQ(layer.names(), (std::vector<std::string>{"a", "b"}));
}

TEST(ServicesTest, APieceFiledDuringTheResetIsResetToo) {
    Services layer("test layer", 1000);
    int late = 0;
    layer.onReset("first", [&] {
        // This files a new step while the reset is already running. It must run within that same
        // call and just once, so the count is 1, not 0 or 2.
        layer.onReset("late", [&] { ++late; });
    });
    layer.reset();
    EXPECT_EQ(late, 1);
}

TEST(ServicesTest, OwnedStateIsOnePerNameAndBackToItsDefaultAfterReset) {
    Services layer("test layer", 1000);
    using Table = std::map<std::string, int>;
    auto& table = layer.own<Table>("table");
    table["gold"] = 5;
    EXPECT_EQ(&layer.own<Table>("table"), &table);
    layer.reset();
    // The reference taken before the reset is still used here: owned state is emptied in place, so
    // callers may keep a reference across resets.
    EXPECT_TRUE(table.empty());
}

TEST(ServicesTest, EveryLayerResetsWithOneCallUpperLayersFirst) {
    std::vector<std::string> calls;
    Services lower("test lower", 1001);
    Services upper("test upper", 1002);
    lower.onReset("x", [&] { calls.push_back("lower"); });
    upper.onReset("x", [&] { calls.push_back("upper"); });
    std::vector<Services*> all = engine::allServices();
    // The two layers made here plus at least one that was there before. This is an ASSERT because
    // the indexing below would read past the end of a shorter list.
    ASSERT_GE(all.size(), 3u);
    // This holds as long as no other living layer has a rank of 1002 or more.
    EXPECT_EQ(all[0], &upper);
    EXPECT_EQ(all[1], &lower);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const Services* a, const Services* b) {
        return a->rank() > b->rank();
    }));
    engine::resetAllServices();
    EXPECT_EQ(calls, (std::vector<std::string>{"upper", "lower"}));
}

TEST(ServicesTest, ALayerGoneLeavesTheListOfLayers) {
    {
        Services gone("test gone", 1003);
    }
    // The list holds plain pointers, so a layer that stayed in it after its destruction would
    // leave a dangling one for the next reset.
    for (Services* layer : engine::allServices()) EXPECT_NE(layer->layer(), "test gone");
}

TEST(ServicesTest, TheEnginesStateIsBackToItsDefaultsAfterTheOneCall) {
    // Kept as a copy, so the folder changes below can't alter the value compared after the reset.
    const engine::FileSystem::Path defaultData = engine::FileSystem::dataFolder();
    engine::FileSystem::setDataFolder(defaultData / "elsewhere");
    engine::Preferences::setFolder(defaultData / "elsewhere");
    engine::Preferences::setInt("services_test", 3);
    engine::WebRequests::registerFakeText("http://example.invalid/a", "x");
    engine::WebRequests::setRecording(true);
    engine::Templates::registerTemplate("test/servicesProbe", nlohmann::json{{"name", "Probe"}});

    engine::resetAllServices();

    EXPECT_EQ(engine::FileSystem::dataFolder(), defaultData);
    // Preferences had been given a folder of its own, and after the reset its file is directly in
    // the default data folder again.
    EXPECT_EQ(engine::Preferences::filePath().parent_path(), defaultData);
    EXPECT_FALSE(engine::Preferences::hasKey("services_test"));
    EXPECT_FALSE(engine::Templates::exists("test/servicesProbe"));
    EXPECT_TRUE(engine::WebRequests::history().empty());
    const std::vector<std::string> names = engine::services().names();
    // The pieces are looked up by the exact names they were filed under, in no particular order,
    // so renaming one means changing it here too.
    for (const char* piece : {"engine::FileSystem folders", "engine::Preferences",
                              "engine::WebRequests", "engine::Templates registered"})
        EXPECT_NE(std::find(names.begin(), names.end(), piece), names.end()) << piece;
}

TEST(ServicesTest, AWorldInstallsTheServicesTheEngineAdds) {
    const std::vector<engine::WorldService>& services = engine::worldServices();
    // Returns an iterator, which is end() for an unknown name, hence the ASSERT before each group
    // of checks that dereferences it.
    auto named = [&](const std::string& name) {
        return std::find_if(services.begin(), services.end(),
                            [&](const engine::WorldService& s) { return s.name == name; });
    };
    ASSERT_NE(named("web requests"), services.end());
    EXPECT_EQ(named("web requests")->phase, engine::FramePhase::Routines);
    EXPECT_TRUE(named("web requests")->onFrame);
    ASSERT_NE(named("preferences"), services.end());
    EXPECT_TRUE(named("preferences")->onQuit);

    // A fake answer arrives through the world's frame, with nobody polling by hand.
    engine::resetAllServices();
    engine::WebRequests::registerFakeText("http://example.invalid/b", "answer");
    engine::World world;
    auto request = engine::WebRequest::get("http://example.invalid/b");
    // The limit of ten frames makes a request that never finishes fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !request->isDone(); ++i) world.step(0.1);
    EXPECT_TRUE(request->isDone());
    // The fake answer is process-wide state and would otherwise remain for tests that run later in
    // the same process.
    engine::resetAllServices();
}

}  // namespace

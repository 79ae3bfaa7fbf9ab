/*
 * Tests a loader that parses "key=value" lines into a map and fetches such text by URL. The parse
 * test calls the static parser directly; the fixture tests put the loader on a game object,
 * register a fake web answer, call Load and step the world until the callback has run. The fakes
 * are registered statically and not on the loader, so the fixture's destructor resets them.
 */
#include "core/key_value_loader.h"

#include "core_fixture.h"

#include "engine/web_request.h"

namespace {

using core::KeyValueLoader;

TEST(KeyValueLoaderParseTest, StopsAtTheFirstEmptyLine) {
    engine::LogCapture log;
    auto values = KeyValueLoader::parse(
        "channel = vela\r\n"
        "url=http://host/a?b=c\n"
        "no separator\n"
        "channel=again\n"
        "\n"
        "after=empty line\n");
    // Only channel and url remain. The first '=' splits a line, so the later '=' in the url stays
    // in its value.
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values["channel"], "vela");  // a repeated key is skipped
    EXPECT_EQ(values["url"], "http://host/a?b=c");
    EXPECT_EQ(values.count("after"), 0u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "settings line 3 has no '='"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "settings line 4 repeats the key"));

    EXPECT_TRUE(KeyValueLoader::parse("").empty());
    // A lone carriage return ends a line too, so the second one makes an empty line and b=2 is not
    // read.
    EXPECT_EQ(KeyValueLoader::parse("a=1\r\rb=2").size(), 1u);
}

class KeyValueLoaderTest : public coretest::CoreWorldTest {
protected:
    ~KeyValueLoaderTest() override { engine::WebRequests::reset(); }
    KeyValueLoader* loader = engine::GameObject::create("Loader")->addComponent<KeyValueLoader>();
    int finished = 0;
};

TEST_F(KeyValueLoaderTest, LoadsTheFileAndCallsBack) {
    engine::WebRequests::registerFakeText("file:///data/gameconfig/serviceConfig.txt",
                                          "Platform = android\nDebug=0\n");
    loader->Load("file:///data/gameconfig/serviceConfig.txt", [&] { ++finished; });
    EXPECT_EQ(finished, 0);  // never inside the call
    EXPECT_EQ(loader->getValue("Platform"), "");
    // Three frames bound the wait: if the callback does not come, the next check fails instead of
    // the loop hanging.
    for (int i = 0; i < 3 && finished == 0; ++i) world.step(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(loader->getValue("Platform"), "android");
    EXPECT_EQ(loader->getValue("Debug"), "0");
    EXPECT_EQ(loader->getValue("Missing"), "");
}

TEST_F(KeyValueLoaderTest, AFailedFetchKeepsTheValuesAndStillCallsBack) {
    engine::WebRequests::registerFakeText("file:///first.txt", "a=1\n");
    loader->Load("file:///first.txt", nullptr);
    for (int i = 0; i < 3; ++i) world.step(0.1);
    ASSERT_EQ(loader->getValue("a"), "1");

    engine::FakeWebAnswer failure;
    failure.error = "not found";
    engine::WebRequests::registerFake("file:///missing.txt", failure);
    loader->Load("file:///missing.txt", [&] { ++finished; });
    for (int i = 0; i < 3 && finished == 0; ++i) world.step(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(loader->getValue("a"), "1");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "fail to load 'file:///missing.txt'"))
        << log.text();
}

}  // namespace

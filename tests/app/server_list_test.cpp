// The server list: which list of the document is read, which servers are kept, the default
// server, and the loader over loopback HTTP (callback before message 72, failure alternation
// with the packaged file, time-out in frame time, malformed documents as "no list").
#include <gtest/gtest.h>

#include "app/login/server_list.h"
#include "app_fixture.h"
#include "core/msg_id.h"
#include "testing/http/loopback_server.h"

namespace apptest {
namespace {

using app::ServerList;
using app::ServerListLoader;
using app::ServerListPtr;

// Keeps the order of the list, so the comparisons below check the sequence of servers as well as
// which ones are there.
std::vector<std::string> ids(const std::vector<ServerList::ItemPtr>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item->id);
    return out;
}

// One document and the ids it must yield. The name becomes part of the test's name, so it has to
// be unique and made of letters and digits only.
struct ParseCase {
    std::string name;
    std::string xml;
    bool special;
    std::vector<std::string> servers;  // empty: no usable list
};

class ServerListParseTest : public AppTest, public ::testing::WithParamInterface<ParseCase> {};

// A null list and a list without servers both turn into an empty vector here, so a case that
// expects {} accepts either outcome.
TEST_P(ServerListParseTest, PicksTheListAndKeepsTheValidServers) {
    const ParseCase& c = GetParam();
    ServerListPtr list = ServerListLoader::ParseServerList(nullptr, c.xml, c.special);
    std::vector<std::string> got = list ? ids(list->servers) : std::vector<std::string>{};
    EXPECT_EQ(got, c.servers);
}

// Both lists are open and each holds one valid server, so the id that comes out tells which list
// was read: "2" means the later one. The download test below serves the same document.
const std::string kTwo =
    R"(<servers><serverlist open="1"><server gateway_id="1" addr="h:1" tag="1"/></serverlist>)"
    R"(<serverlist open="1"><server gateway_id="2" addr="h:2" tag="1"/></serverlist></servers>)";

// Each case changes one thing against a plain open list. In EarlierWhenLaterHasNoValidServer the
// address "h" has no port, so the second list is left empty and the first one counts. The two game
// id cases together show that 70 is the id looked for and that pieces are compared unchanged:
// "70,71" matches, while "71, 70" yields the piece " 70" with its blank and does not.
// SpecialTakesNegativeOpen puts an open="1" list last, which would win if special were false. In
// BadAddressesDropped the surviving servers keep document order, whatever their tag.
INSTANTIATE_TEST_SUITE_P(
    Documents, ServerListParseTest,
    ::testing::Values(
        ParseCase{"LaterListWins", kTwo, false, {"2"}},
        ParseCase{"EarlierWhenLaterHasNoValidServer",
                  R"(<servers><serverlist open="1"><server gateway_id="1" addr="h:1" tag="1"/>)"
                  R"(</serverlist><serverlist open="1"><server gateway_id="2" addr="h" tag="1"/>)"
                  R"(</serverlist></servers>)",
                  false,
                  {"1"}},
        ParseCase{"OpenZeroNever",
                  R"(<servers><serverlist open="0"><server gateway_id="1" addr="h:1" tag="1"/>)"
                  R"(</serverlist></servers>)",
                  false,
                  {}},
        ParseCase{"SpecialTakesNegativeOpen",
                  R"(<servers><serverlist open="-1"><server gateway_id="7" addr="h:1" tag="1"/>)"
                  R"(</serverlist><serverlist open="1"><server gateway_id="8" addr="h:1" tag="1"/>)"
                  R"(</serverlist></servers>)",
                  true,
                  {"7"}},
        ParseCase{"GameIdListedExactly",
                  R"(<servers><serverlist open="1" gameid="70,71"><server gateway_id="1" )"
                  R"(addr="h:1" tag="1"/></serverlist></servers>)",
                  false,
                  {"1"}},
        ParseCase{"GameIdWithBlankDoesNotMatch",
                  R"(<servers><serverlist open="1" gameid="71, 70"><server gateway_id="1" )"
                  R"(addr="h:1" tag="1"/></serverlist></servers>)",
                  false,
                  {}},
        ParseCase{"AdidListsPassedOver",
                  R"(<servers><serverlist open="1" adid="x"><server gateway_id="1" )"
                  R"(addr="h:1" tag="1"/></serverlist></servers>)",
                  false,
                  {}},
        ParseCase{"BadAddressesDropped",
                  R"(<servers><serverlist open="1"><server gateway_id="1" addr="a:b:c" tag="1"/>)"
                  R"(<server gateway_id="2" addr="" tag="1"/><server gateway_id="3" addr="h:3" )"
                  R"(tag="1"/><server gateway_id="4" addr="h:4" tag="2"/></serverlist></servers>)",
                  false,
                  {"3", "4"}},
        ParseCase{"MissingOpenIsNoList",
                  R"(<servers><serverlist><server gateway_id="1" addr="h:1" tag="1"/>)"
                  R"(</serverlist></servers>)",
                  false,
                  {}},
        ParseCase{"BadTagIsNoList",
                  R"(<servers><serverlist open="1"><server gateway_id="1" addr="h:1" tag="x"/>)"
                  R"(</serverlist></servers>)",
                  false,
                  {}},
        ParseCase{"NotXml", "<servers><serverlist", false, {}},
        ParseCase{"NoServersElement", R"(<other/>)", false, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// The DOCTYPE must not make the document unreadable: the list still has to come back with its one
// server, and only the entity stays unresolved.
TEST_F(AppTest, ServerListEntitiesAreNeverExpanded) {
    ServerListPtr list = ServerListLoader::ParseServerList(
        nullptr,
        R"(<!DOCTYPE s [<!ENTITY e SYSTEM "file:///etc/passwd">]><servers>)"
        R"(<serverlist open="1"><server gateway_id="1" addr="h:1" label="&e;" )"
        R"(tag="1"/></serverlist></servers>)",
        false);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->servers.size(), 1u);
    // The reference has to survive as its literal four-character-or-shorter text; an empty label
    // would also mean that the parser had acted on the entity.
    EXPECT_EQ(list->servers[0]->label, "&e;");
}

// Server 0 has tag 1 and the other three have tag 2; only the latter are recommended. They are
// stored in reverse document order, C, B, A, so the first ones of the document sit at the end of
// recommendServers.
TEST_F(AppTest, RandomServersPicksAmongTheFirstRecommendedOfTheDocument) {
    const std::string xml =
        R"(<servers><serverlist open="1" random_count="RC"><server gateway_id="0" addr="h:0" )"
        R"(tag="1"/><server gateway_id="A" addr="h:1" tag="2"/><server gateway_id="B" )"
        R"(addr="h:2" tag="2"/><server gateway_id="C" addr="h:3" tag="2"/></serverlist></servers>)";
    // Works on a copy, so every call starts again from the RC placeholder. Without the placeholder
    // find would give npos and replace would throw.
    auto with = [&](const std::string& rc) {
        std::string doc = xml;
        doc.replace(doc.find("RC"), 2, rc);
        return ServerListLoader::ParseServerList(nullptr, doc, false);
    };
    ServerListPtr two = with("2");
    ASSERT_TRUE(two);
    EXPECT_EQ(ids(two->recommendServers), (std::vector<std::string>{"C", "B", "A"}));
    std::set<std::string> picked;
    // The picker receives the number of candidates and returns an index below it. With a count of
    // 2 it must be offered 2, and the indexes 0 and 1 together must reach A and B but never C.
    for (int i = 0; i < 2; ++i) picked.insert(two->RandomServers([i](int n) {
        EXPECT_EQ(n, 2);
        return i;
    })->id);
    EXPECT_EQ(picked, (std::set<std::string>{"A", "B"}));
    // A count above the number of recommended servers takes them all: index 0 gives C, the head of
    // the stored order, and the last index gives A.
    ServerListPtr five = with("5");
    EXPECT_EQ(five->RandomServers([](int n) { return n - 1; })->id, "A");
    EXPECT_EQ(five->RandomServers([](int) { return 0; })->id, "C");
    EXPECT_EQ(with("")->RandomServers()->id, "0") << "no count: the first server";
    EXPECT_EQ(ServerList{}.RandomServers(), nullptr);
}

// Records callbacks and the finish message in one list, so a test can check their order relative
// to each other.
class ServerListLoaderTest : public AppTest {
protected:
    void useRemote(const std::string& url) { useServerListUrl(url); }
    // Frames until the loader object is gone, letting each real transfer finish first.
    void runLoad() {
        // The holder is looked up by name again in every frame, because the loader may have
        // destroyed it during the last step. The bound of 400 frames, 20 seconds of frame time,
        // keeps a stuck loader from hanging the test.
        for (int i = 0; i < 400; ++i) {
            engine::GameObject* holder = engine::GameObject::find("load server list");
            if (!holder) return;
            // Waiting for the transfer happens between steps, while the frame clock stands still,
            // so a slow machine does not use up the loader's time-out. The request can be null in
            // a frame, hence the check.
            if (auto* loader = holder->getComponent<ServerListLoader>(); loader && loader->request())
                engine::WebRequests::pollUntil(*loader->request(), 3000);
            world.step(0.05);
        }
    }
    // Declared before the subscription whose handler writes to it: members are destroyed in
    // reverse order, so the list outlives the subscription.
    std::vector<std::string> order;
    engine::Subscription finished = core::MsgManager::Instance().subscribe(
        core::MsgID::SERVERLIST_LOAD_FINISH, [this](int32_t, const core::BundlePtr&) {
            order.push_back("72");
        });
};

TEST_F(ServerListLoaderTest, DownloadedListReachesTheCallbackBeforeMessage72) {
    server.serveText("/serverlist.xml", kTwo, "text/xml");
    useRemote(server.http().url("/serverlist.xml"));
    ServerListPtr got;
    ServerListLoader::load([&](ServerListPtr list) {
        got = list;
        order.push_back("loaded");
    });
    // The status changes inside load itself, before any frame has run.
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_loading);
    // A load requested while one is running is dropped together with its callback: "second" never
    // shows up in the order checked below, and message 72 comes once.
    ServerListLoader::load([&](ServerListPtr) { order.push_back("second"); });
    runLoad();
    ASSERT_TRUE(got);
    EXPECT_EQ(ids(got->servers), std::vector<std::string>{"2"});
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "72"}));
    EXPECT_EQ(engine::GameObject::find("load server list"), nullptr);
}

TEST_F(ServerListLoaderTest, AFailedDownloadIsFollowedByThePackagedFile) {
    useRemote(server.http().url("/missing.xml"));
    int calls = 0;
    ServerListLoader::load([&](ServerListPtr) { ++calls; });
    runLoad();
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_load_failure);
    // On failure the callback is not called at all; message 72 is the only sign that the load has
    // ended.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(order, std::vector<std::string>{"72"});

    // The second load starts from the em_load_failure left by the first one, and that makes it
    // turn to the packaged file although the remote address is still set. The last recorded
    // request shows which source was used.
    engine::WebRequests::setRecording(true);
    ServerListLoader::load([&](ServerListPtr) { ++calls; });
    runLoad();
    auto history = engine::WebRequests::history();
    ASSERT_FALSE(history.empty());
    EXPECT_NE(history.back().url.find("nonexistent-packaged/gameconfig/serverlist.xml"),
              std::string::npos);
    // A failed local load ends in em_unload, not em_load_failure, so the two kinds of failure can
    // be told apart by the status. Message 72 is posted for both.
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_unload) << "local failure";
    EXPECT_EQ(order, (std::vector<std::string>{"72", "72"}));
}

// Steps the world directly instead of calling runLoad, since the frames have to be counted and no
// real waiting is wanted.
TEST_F(ServerListLoaderTest, SixSecondsOfFrameTimeWithoutAnswerIsATimeOut) {
    engine::WebRequests::registerFake("http://held.invalid/list.xml",
                                      engine::FakeWebAnswer{{}, {}, {}, 200, true});
    useRemote("http://held.invalid/list.xml");
    ServerListLoader::load([](ServerListPtr) {});
    // 119 steps of 0.05 make 5.95 seconds, just short of the limit. The three further steps reach
    // 6.10, which leaves room for rounding in the summed frame times.
    for (int i = 0; i < 119; ++i) world.step(0.05);
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_loading);
    for (int i = 0; i < 3; ++i) world.step(0.05);
    EXPECT_EQ(ServerListLoader::status, ServerListLoader::em_load_failure);
    EXPECT_TRUE(log.contains(" serverlist time out !! "));
    // A time-out ends like any other failed download, with a single message 72.
    EXPECT_EQ(order, std::vector<std::string>{"72"});
}

}  // namespace
}  // namespace apptest

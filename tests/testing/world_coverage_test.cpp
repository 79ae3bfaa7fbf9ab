// What the sandbox world answers beside what the client can ask: every request of the protocol
// is answered by a world of `--world all` or is on the written list with its feature and why,
// and the list never goes stale; a request no world answers is logged and kept once per id and
// account instead of being dropped without a word.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/log.h"
#include "protocol/catalogue.h"
#include "protocol/module_auction.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/coverage.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace fs = std::filesystem;

const fs::path kListFile = fs::path(VERMILION_SOURCE_DIR) / "tests/testing/unanswered_requests.txt";
// Requests the client sends that no world answers yet.
const std::string kAsked = "asked";
// Requests of the schema that no code of the client sends.
const std::string kNeverAsked = "never asked";

std::string nameOf(protocol::MessageId id) { return protocol::describeId(id); }

TEST(WorldCoverage, EveryRequestIsAnsweredByAWorldOrListedWithItsFeatureAndWhy) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "all"), "");

    std::string problem;
    const std::vector<testserver::GapEntry> list = testserver::readGapList(kListFile, problem);
    ASSERT_EQ(problem, "");
    std::map<protocol::MessageId, const testserver::GapEntry*> listed;
    for (const auto& entry : list) listed[entry.id] = &entry;

    const std::set<protocol::MessageId> asked = testserver::idsNamedIn(
        {fs::path(VERMILION_SOURCE_DIR) / "src"}, protocol::Direction::ToServer);
    std::set<protocol::MessageId> requests;
    for (const protocol::IdInfo& info : protocol::messageIds()) {
        if (info.direction == protocol::Direction::ToServer) requests.insert(info.id);
    }
    ASSERT_GT(requests.size(), 400u);

    std::ostringstream faults;
    for (protocol::MessageId id : requests) {
        const bool answered = server.answers(id);
        auto entry = listed.find(id);
        if (entry == listed.end()) {
            if (!answered) {
                faults << "\n  " << nameOf(id) << ": no world answers it; answer it in a world "
                       << "or list it with its feature and why";
            }
            continue;
        }
        const testserver::GapEntry& e = *entry->second;
        if (answered) {
            faults << "\n  line " << e.line << ", " << nameOf(id)
                   << ": a world answers it now; take it off the list";
        } else if (e.section == kAsked && asked.count(id) == 0) {
            faults << "\n  line " << e.line << ", " << nameOf(id)
                   << ": no code of the client sends it; it belongs under [" << kNeverAsked << "]";
        } else if (e.section == kNeverAsked && asked.count(id) != 0) {
            faults << "\n  line " << e.line << ", " << nameOf(id)
                   << ": the client sends it now; answer it or list it under [" << kAsked << "]";
        } else if (e.section != kAsked && e.section != kNeverAsked) {
            faults << "\n  line " << e.line << ": no section [" << e.section << "]";
        }
    }
    for (const auto& entry : list) {
        if (requests.count(entry.id) == 0) {
            faults << "\n  line " << entry.line << ": " << entry.id
                   << " is no request of the protocol";
        }
    }
    EXPECT_EQ(faults.str(), "") << "in " << kListFile.string();
}

// The reader names the line of a malformed list and gives no entries, so a typo never silently
// drops the rest of the list.
TEST(WorldCoverage, AMalformedListIsRefusedWithItsLine) {
    const fs::path file = fs::temp_directory_path() / "vermilion-gap-list-test.txt";
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"[asked]\n2134  growth: no training\n", ""},
        {"2134  growth: no training\n", ":1: an entry before the first section"},
        {"[asked]\n\n# note\nabc  growth: why\n", ":4: an entry opens with its message id"},
        {"[asked]\n2134  growth\n", ":2: an entry reads \"ID  owner: why\""},
        {"[asked]\n2134  growth:   \n", ":2: an entry reads \"ID  owner: why\""},
        {"[asked]\n2134  a: b\n[never asked]\n2134  c: d\n", ":4: 2134 is listed twice"},
        {"[asked\n", ":1: a section header is \"[name]\""},
        {"[asked]\n70000  a: b\n", ":2: no message id is 70000"},
    };
    for (const auto& c : cases) {
        std::ofstream(file) << c.text;
        std::string problem;
        const auto entries = testserver::readGapList(file, problem);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.text;
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].owner, "growth");
            EXPECT_EQ(entries[0].why, "no training");
            EXPECT_EQ(entries[0].section, "asked");
        } else {
            EXPECT_TRUE(entries.empty()) << c.text;
            EXPECT_EQ(problem, file.string() + c.problem) << c.text;
        }
    }
    std::string problem;
    EXPECT_TRUE(testserver::readGapList(file.string() + ".none", problem).empty());
    EXPECT_NE(problem.find("cannot read"), std::string::npos);
    fs::remove(file);
}

// A request no world answers is logged and kept once per id and account: again from the same
// account it adds nothing, from another account (or before the login) it is one more. An
// answered request is not kept.
TEST(WorldCoverage, AnUnansweredRequestIsLoggedOncePerIdAndAccount) {
    engine::LogCapture log;
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "all"), "");
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    world->addAccount(testserver::sampleAccount("bob", "Lan Xi", 20002));
    ASSERT_FALSE(server.answers(module_auction::ID_C2S_AH_SEARCH_REQ));

    testserver::WorldClient stranger(server.port());
    stranger.send(module_auction::ID_C2S_AH_SEARCH_REQ, module_auction::PBMsgAHSearchReq{});
    testserver::WorldClient alice(server.port());
    ASSERT_TRUE(alice.login("alice"));
    for (int i = 0; i < 3; ++i) {
        alice.send(module_auction::ID_C2S_AH_SEARCH_REQ, module_auction::PBMsgAHSearchReq{});
    }
    testserver::WorldClient bob(server.port());
    ASSERT_TRUE(bob.login("bob"));
    bob.send(module_auction::ID_C2S_AH_SEARCH_REQ, module_auction::PBMsgAHSearchReq{});
    ASSERT_TRUE(server.waitForFrames(7));

    const auto unanswered = world->unanswered();
    ASSERT_EQ(unanswered.size(), 3u);
    EXPECT_EQ(unanswered[0].account, "");
    EXPECT_EQ(unanswered[1].account, "alice");
    EXPECT_EQ(unanswered[2].account, "bob");
    for (const auto& u : unanswered) {
        EXPECT_EQ(u.request, module_auction::ID_C2S_AH_SEARCH_REQ);
        EXPECT_EQ(u.message, "PBMsgAHSearchReq");
    }
    EXPECT_EQ(log.count("unanswered: 8449 PBMsgAHSearchReq from 'alice'"), 1) << log.text();
    EXPECT_EQ(log.count("unanswered: 8449 PBMsgAHSearchReq from 'bob'"), 1);
    EXPECT_EQ(log.count("unanswered: 8449 PBMsgAHSearchReq from ''"), 1);
    // The logins were answered: only the auction searches are kept.
    EXPECT_EQ(log.count("unanswered: "), 3);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace

// The sample game world on the test server, through bare client connections: the login of an
// account with a role and of a new one through role creation, the world's own refusals, and its
// check of first answers against the client's list of awaited requests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "net/holding_requests.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/http/loopback_server.h"
#include "testing/server/world/service_worlds.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mc = module_core;

// Gives a test its own server and a world that already knows one account, alice, whose role is Su
// Yun with id 20001. No world modules are installed here, so a test that needs battles answered
// installs "campaign" itself.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        world = testserver::GameWorld::create(server);
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    }
    // Declared before the world because the constructor body creates the world from it. Members
    // are destroyed in reverse order, so the fixture lets go of its world pointer before the
    // server ends.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(WorldTest, AnAccountWithARoleLogsStraightInWithItsState) {
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    auto base = client.waitFor(mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    auto role = base->as<mc::PBMsgRoleBaseInfoRes>();
    ASSERT_TRUE(role);
    EXPECT_EQ(role->rolename(), "Su Yun");
    EXPECT_EQ(role->roleid(), 20001);
    // The 880 gold, the two bag entries and the two heroes of the team are what sampleAccount
    // gives a role. The test checks that they reach the client unchanged through the login,
    // without asking for them in a request.
    EXPECT_EQ(role->numerical().gold(), 880);
    EXPECT_EQ(role->props_pack().player_pack_().grid_list_size(), 2);
    EXPECT_EQ(role->all_hero_info().hero_team_list().hero_team_size(), 2);
    EXPECT_TRUE(client.waitFor(module_battle::ID_S2C_SEND_WORLD_INFO));
    // Connections are numbered from 0 in the order they are made, so 0 is this test's one client.
    EXPECT_EQ(world->accountOf(0), "alice");
}

TEST_F(WorldTest, ANewAccountCreatesItsRoleAndATakenNameIsRefused) {
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("bob"));
    ASSERT_TRUE(client.waitFor(mc::ID_CREATE_ROLE_RES));
    // The login of an unknown name already makes an account record. What it lacks is the role,
    // which the creation request below adds to that same record.
    ASSERT_TRUE(world->account("bob"));
    EXPECT_FALSE(world->account("bob")->hasRole);

    mc::PBMsgCreateRoleReq taken;
    // Su Yun is the role name of alice, whom the fixture added, so this creation has to fail on
    // the name alone.
    taken.set_rolename("Su Yun");
    taken.set_leader(1);
    client.send(mc::ID_CREATE_ROLE_REQ, taken);
    ASSERT_TRUE(client.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(client.errorCodes().back(), err_code::E_USER_ACCOUNT_CREATE_DUPLICATE_NAME);

    // Sent on the same connection as the refused one: a refused name leaves the client logged in
    // and free to try again.
    mc::PBMsgCreateRoleReq mine;
    mine.set_rolename("Yu Zhu");
    mine.set_leader(1);
    client.send(mc::ID_CREATE_ROLE_REQ, mine);
    auto base = client.waitFor(mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->as<mc::PBMsgRoleBaseInfoRes>()->rolename(), "Yu Zhu");
    // A new role starts at the first level with no experience, where the new players' guides
    // are.
    EXPECT_EQ(base->as<mc::PBMsgRoleBaseInfoRes>()->numerical().level(), 1);
    EXPECT_EQ(base->as<mc::PBMsgRoleBaseInfoRes>()->numerical().exp(), 0);
    // Looked up again after the creation, so that the checks see the account as the world now
    // holds it and not as it stood before the role existed.
    auto bob = world->account("bob");
    EXPECT_TRUE(bob->hasRole);
    EXPECT_EQ(bob->leader, 1);
    EXPECT_NE(bob->roleId, 20001) << "every role has its own id";
}

TEST_F(WorldTest, RequestsAreCheckedBeforeAnyWorldSeesThem) {
    // The campaign world answers the enter-battle request. With it installed, the two refusals
    // below come from the world's own checks and not from a request nobody handles.
    ASSERT_TRUE(testserver::installWorlds(*world, "campaign").empty());
    testserver::WorldClient stranger(server.port());
    module_battle::PBMsgEnterBattle enter;
    enter.set_battle_id(10101);
    stranger.send(module_battle::ID_C2S_ENTER_BATTLE, enter);  // before any login
    ASSERT_TRUE(stranger.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(stranger.errorCodes().back(), err_code::ERR_PLAYER_SESSION_FAIL);

    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    // The session is valid this time, so the refusal comes from the body. Each byte has its
    // continuation bit set, which means the first field tag never ends and the parse fails.
    client.sendBody(module_battle::ID_C2S_ENTER_BATTLE, "\xff\xff\xff");  // no message
    ASSERT_TRUE(client.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(client.errorCodes().back(), err_code::ERR_INVALID_PARAME);

    const auto refusals = world->refusals();
    // Refusals are recorded in the order they happened. The first has an empty account name
    // because its connection never logged in; the second names alice, since the login came before
    // the bad body.
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].account, "");
    EXPECT_EQ(refusals[1].account, "alice");
    EXPECT_EQ(refusals[1].request, module_battle::ID_C2S_ENTER_BATTLE);
}

// A long-running server refused at every request keeps only the last refusals, and a reader
// that took some earlier goes on from where it stopped, told how many it missed.
TEST_F(WorldTest, ABoundedRefusalRecordKeepsTheLastAndNumbersThemAmongAll) {
    ASSERT_TRUE(testserver::installWorlds(*world, "campaign").empty());
    // The bound is lower than the five refusals made below, so the two oldest have to give way.
    world->keepRefusals(3);
    testserver::WorldClient stranger(server.port());
    for (int battle = 1; battle <= 5; ++battle) {
        module_battle::PBMsgEnterBattle enter;
        enter.set_battle_id(battle);
        stranger.send(module_battle::ID_C2S_ENTER_BATTLE, enter);  // never logged in
        // Waiting for each notice before sending the next request keeps the refusals in order and
        // makes sure that all five are recorded before the counts are checked.
        ASSERT_TRUE(stranger.waitFor(mc::ID_ERR_CODE_NOTICE));
    }
    EXPECT_EQ(world->refusals().size(), 3u);

    // A start value that no call below should give back, so the checks of `from` show that the
    // call wrote it.
    std::size_t from = 99;
    // The five refusals are numbered 0 to 4 and the record holds 2, 3 and 4. A reader asking from
    // 0 is started at 2, and the difference, 2 - 0, is how many it missed.
    EXPECT_EQ(world->refusalsFrom(0, &from).size(), 3u);
    EXPECT_EQ(from, 2u);  // the first two are gone
    // Number 4 is still held, so the reader starts just where it asked and gets that one refusal.
    EXPECT_EQ(world->refusalsFrom(4, &from).size(), 1u);
    EXPECT_EQ(from, 4u);
    // Number 5 is the next refusal to come. A reader that is up to date gets an empty list and
    // keeps its place, so it can ask again with the same number.
    EXPECT_TRUE(world->refusalsFrom(5, &from).empty());
    EXPECT_EQ(from, 5u);
}

TEST(WorldModules, AnUnknownWorldNameInstallsNothing) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    // The known name stands first on purpose: installing name by name until one fails would leave
    // "campaign" behind. The empty module list below shows that a list is taken whole or not at
    // all.
    const std::string problem = testserver::installWorlds(*world, "campaign,nowhere");
    EXPECT_NE(problem.find("unknown world \"nowhere\""), std::string::npos) << problem;
    EXPECT_TRUE(world->moduleNames().empty());
    // The same world is used again, which shows that the failed call left nothing in the way of a
    // later one. "all" then gives one module for each entry of the world table.
    EXPECT_TRUE(testserver::installWorlds(*world, "all").empty());
    EXPECT_EQ(world->moduleNames().size(), testserver::worldEntries().size());
}

// The demo's full world list serves the exchange shop and the rank event: both are listed as
// open after the activities world's login list (which replaces every earlier listing), and the
// shop answers.
TEST(WorldModules, TheFullListServesTheEventShopAfterTheLoginList) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    ASSERT_TRUE(testserver::installWorlds(*world, "all").empty());
    ASSERT_NE(world->module("eventshop"), nullptr);
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    // The listings are looked for in the frames received up to this one, so both have to arrive by
    // the time the login's world info does.
    ASSERT_TRUE(client.waitFor(module_battle::ID_S2C_SEND_WORLD_INFO));
    // -1 stands for not seen. The indexes are places in the list of received frames, so comparing
    // them compares the order of arrival.
    int loginList = -1, shopList = -1;
    const auto& frames = client.received();
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        if (frames[i].id == mc::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN) loginList = i;
        if (frames[i].id != mc::ID_S2C_ACTIVE_LIST_NOTIFY) continue;
        auto list = frames[i].as<mc::PBMsgActiveListNotify>();
        ASSERT_TRUE(list);
        std::vector<std::int32_t> ids;
        for (const auto& a : list->active_list()) ids.push_back(a.active_id());
        // The whole list is compared, in order: a notice that names 76 and 77 among other ids, or
        // the other way round, does not count as the shop's own listing.
        if (ids == std::vector<std::int32_t>{76, 77}) shopList = i;
    }
    ASSERT_GE(loginList, 0);
    ASSERT_GE(shopList, 0) << "76 and 77 are listed";
    // The login list replaces what the client was told before it. If it came at index 5 and the
    // shop's notice at index 4, the client would forget 76 and 77 and show neither.
    EXPECT_LT(loginList, shopList) << "the login list would replace an earlier listing";

    client.send(module_shop::ID_C2S_CHANGE_SHOP_GOODS_REQ, module_shop::PBMsgChangeShopReq{});
    auto shop = client.waitFor(module_shop::ID_S2C_CHANGE_SHOP_GOODS_RES);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->as<module_shop::PBMsgChangeShopRes>()->goods_list().shop_goods_size(), 3);
}

// The demo's side services as worlds: the invite peer refuses everything without a signing value
// in the environment, the question peer answers on its loopback address.
TEST(WorldModules, TheInviteAndQuestionPeersServeOnTheLoopback) {
    const char* saved = std::getenv("VERMILION_FRIEND_INVITE_KEY");
    // Copied before the variable is unset, because the pointer from getenv may no longer be valid
    // after that. From here on `saved` serves only to tell whether the variable was set at all.
    const std::string keep = saved ? saved : "";
    ::unsetenv("VERMILION_FRIEND_INVITE_KEY");
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    // Installed after the variable is gone, so that the invite world finds no signing value
    // whatever the environment of the test run holds.
    ASSERT_TRUE(testserver::installWorlds(*world, "invite,questions").empty());
    auto* invite = dynamic_cast<testserver::InviteWorld*>(world->module("invite"));
    auto* questions = dynamic_cast<testserver::QuestionWorld*>(world->module("questions"));
    ASSERT_NE(invite, nullptr);
    ASSERT_NE(questions, nullptr);
    EXPECT_FALSE(invite->hasSigningKey());
    // rfind with a start position of 0 can match only at the beginning, so a result of 0 means
    // that the address starts with this text. The port is left open because it differs from run to
    // run.
    EXPECT_EQ(invite->generateUrl().rfind("http://127.0.0.1:", 0), 0u) << invite->generateUrl();

    // Both peers are reached through the one HTTP port of the test server and are told apart by
    // their paths.
    httplib::Client client("127.0.0.1", server.http().port());
    auto generated = client.Get(std::string(testserver::kInviteGeneratePath) +
                                "?type=1&userName=u&gameId=100&gatewayId=3001&ts=1&nonce=n&sign=x");
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->status, 403) << "no signing value: refused";
    // The refusal is also counted in the service's log, so a test or a person at the demo can see
    // it without reading the HTTP answer.
    EXPECT_GE(invite->service().log()->refused.load(), 1);
    auto listed = client.Get(std::string(testserver::kQuestionListPath));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 200);
    // Restored for the tests that follow in the same process. It is set only when it was set
    // before, since a variable with an empty value is not the same as no variable.
    if (saved) ::setenv("VERMILION_FRIEND_INVITE_KEY", keep.c_str(), 1);
}

}  // namespace

namespace {

// Gives a test a folder of its own to save states in and removes it afterwards. The worlds are
// made by the tests themselves, often two on the one server, so that what was saved by one can be
// loaded by another that starts empty.
class StateFile : public ::testing::Test {
protected:
    StateFile() {
        // The process id and the test's name together make the folder unique, so that tests run
        // side by side in several processes do not write into each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("vermilion-world-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "state.json").string();
    }
    ~StateFile() override { std::filesystem::remove_all(dir); }

    // The temporary file this process saves through.
    std::string temporary() const { return path + ".tmp." + std::to_string(::getpid()); }

    // Reads the bytes as they are, without line-end conversion, so that two reads can be compared
    // exactly. A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testserver::TestServer server;
    std::filesystem::path dir;
    std::string path;
};

TEST_F(StateFile, AccountsComeBackAsTheyWereSaved) {
    auto first = testserver::GameWorld::create(server);
    testserver::PlayerState alice = testserver::sampleAccount("alice", "Su Yun", 20001);
    // The fields set here are of different shapes: maps with number keys, a list of records, a
    // list of names and a plain number. Each has to survive the way to JSON and back.
    alice.passedBattles[10101] = 3;
    alice.values[module_props::NUMERICAL_HONOUR] = 12;
    alice.mail.push_back(testserver::Mail{1, "court", "Welcome", "A gift", false});
    alice.friends = {"bob"};
    alice.guildId = 7;
    first->addAccount(alice);
    // An account in the state before role creation, with no name and no role. It has to come back
    // without a role, or bob's next login would skip the creation.
    testserver::PlayerState bob = testserver::sampleAccount("bob", "", 20002);
    bob.hasRole = false;
    first->addAccount(bob);
    std::string error;
    ASSERT_TRUE(first->saveState(path, error)) << error;

    auto second = testserver::GameWorld::create(server);
    ASSERT_TRUE(second->loadState(path, error)) << error;
    EXPECT_EQ(second->accountNames(), (std::vector<std::string>{"alice", "bob"}));
    auto back = second->account("alice");
    ASSERT_TRUE(back);
    // Compared through toJson, so a difference in whatever field the state file carries shows up,
    // without a list of the fields here.
    EXPECT_EQ(testserver::toJson(*back), testserver::toJson(alice));
    EXPECT_FALSE(second->account("bob")->hasRole);
    // The state is first written to the temporary file, which is then renamed over the real one.
    // After a good save nothing of it is left.
    EXPECT_FALSE(std::filesystem::exists(temporary()));
}

TEST_F(StateFile, ACorruptOrUnreadableFileIsRefusedAndChangesNothing) {
    auto world = testserver::GameWorld::create(server);
    // The account that must still be there after each refused load. One world serves for every
    // case, so harm done by an early case would also show in the later ones.
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    // The same account twice, another between them: loading the second would drop the first.
    const std::string twice =
        nlohmann::json{{"version", 1},
                       {"accounts",
                        {testserver::toJson(testserver::sampleAccount("ann", "Ann", 20003)),
                         testserver::toJson(testserver::sampleAccount("bob", "Bob", 20004)),
                         testserver::toJson(testserver::sampleAccount("ann", "Other", 20005))}}}
            .dump(2);
    // Each case is a file text and a piece of the message expected for it. The pieces tell apart
    // an empty file, a corrupt one and one of another version.
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "is empty"},
        {"only white space", " \n\t\n", "is empty"},
        {"an account named twice", twice,
         "is corrupt: account 3 names 'ann', as an earlier entry does"},
        {"not JSON", "{not json", "is corrupt"},
        {"cut short", R"({"version": 1, "accounts": [{"account": "x")", "is corrupt"},
        {"an account without its fields", R"({"version": 1, "accounts": [{"account": "x"}]})",
         "is corrupt"},
        {"a value of the wrong kind",
         R"({"version": 1, "accounts": [{"account": "x", "has_role": "yes"}]})", "is corrupt"},
        {"another version", R"({"version": 9, "accounts": []})", "has version 9"},
    };
    // The file is written anew for each case. The stream is a temporary, so it is flushed and
    // closed at the end of its statement, before the load reads the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text; }
        std::string error;
        EXPECT_FALSE(world->loadState(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message has to fit on one line of a log, even where the file it speaks of has line
        // breaks, as the white-space case and the indented account list do.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_EQ(world->accountNames(), std::vector<std::string>{"alice"});
        // A refused load must not rewrite, empty or move the file, so that whoever runs the server
        // can still repair it by hand.
        EXPECT_EQ(read(path), c.text) << "the file stays as it was";
    }
    std::string error;
    EXPECT_FALSE(world->loadState((dir / "missing.json").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // A folder opens as a file and fails at its first read: refused in one line, not thrown.
    const std::string folder = (dir / "folder").string();
    std::filesystem::create_directory(folder);
    error.clear();
    EXPECT_FALSE(world->loadState(folder, error));
    // The whole message is compared here and not a piece of it, so it cannot carry a second, less
    // helpful reason after the first.
    EXPECT_EQ(error, "the state file " + folder + " is a folder");
    EXPECT_EQ(world->accountNames(), std::vector<std::string>{"alice"});
}

TEST_F(StateFile, ABinaryFileIsRefusedWithAMessageOfPrintableText) {
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    // The length is given because these are bytes and not text. Among them are control bytes and
    // an escape sequence that a terminal would act on if the message repeated them raw.
    const std::string binary("\xff\xfe\x01\x1b[2J\n", 8);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << binary; }
    std::string error;
    EXPECT_FALSE(world->loadState(path, error));
    EXPECT_NE(error.find("is corrupt"), std::string::npos) << error;
    // Read as unsigned char so that a high byte is reported as, say, 255 and not as a negative
    // number. The range from 0x20 up to but not including 0x7f is printable ASCII.
    for (const unsigned char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in " << error;
    // The doubled backslash makes this the four characters \, x, f and f, which is how the message
    // has to spell the byte.
    EXPECT_NE(error.find("\\xff"), std::string::npos) << "the byte read is quoted as its code: " << error;
    EXPECT_EQ(world->accountNames(), std::vector<std::string>{"alice"});
}

TEST_F(StateFile, AFailedSaveLeavesThePreviousFile) {
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    std::string error;
    ASSERT_TRUE(world->saveState(path, error)) << error;
    const std::string before = read(path);
    // A directory where the temporary file would go: the write fails before the rename.
    std::filesystem::create_directory(temporary());
    // A second account makes the new state differ from the saved one, so a save that did reach the
    // real file could not pass the comparison below.
    world->addAccount(testserver::sampleAccount("bob", "Mu Qin", 20002));
    EXPECT_FALSE(world->saveState(path, error));
    // The temporary file's name and the system's own reason are both in the message, which tells
    // the reader which path is in the way and why.
    EXPECT_NE(error.find("cannot write " + temporary() + ": Is a directory"), std::string::npos)
        << "the failure says why: " << error;
    EXPECT_EQ(read(path), before);
}

TEST_F(StateFile, TheTemporaryFileIsThisProcesssOwn) {
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    // Other processes' temporaries beside the file, half written (one under the name a single
    // shared temporary would have): this save neither writes into them nor renames them.
    const std::string half = "{\"version\": 1, \"acc";
    // The two names are built in the loop's own list, which lives until the loop ends, so the
    // reference stays valid.
    for (const std::string& other : {path + ".tmp", path + ".tmp.1"}) {
        std::ofstream(other, std::ios::binary) << half;
    }
    std::string error;
    ASSERT_TRUE(world->saveState(path, error)) << error;
    EXPECT_EQ(read(path + ".tmp"), half);
    EXPECT_EQ(read(path + ".tmp.1"), half);
    EXPECT_FALSE(std::filesystem::exists(temporary()));
    // Loading the result shows that the real file holds this world's complete state and not the
    // half-written text of one of the neighbours.
    auto back = testserver::GameWorld::create(server);
    ASSERT_TRUE(back->loadState(path, error)) << error;
    EXPECT_EQ(back->accountNames(), std::vector<std::string>{"alice"});
}

// A number the field cannot hold refuses the whole file, which stays as it was; each case puts
// one value (as JSON text) at a place of an otherwise valid account.
TEST_F(StateFile, ANumberItsFieldCannotHoldIsRefusedAndChangesNothing) {
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    // An account with hero training, a mail and an attachment, so that the places named in the
    // cases below exist. It goes only into the files; the world itself keeps just alice.
    testserver::PlayerState trained = testserver::sampleAccount("x", "Lan Xi", 20009);
    trained.heroes.front().training.emplace();
    trained.mail.push_back(testserver::Mail{1, "court", "Welcome", "A gift", false});
    trained.mail.back().attachments.push_back(testserver::BagItem{0, 1, 40001, 2});
    const nlohmann::json valid = testserver::toJson(trained);
    // Several values are picked to look harmless if cut to 32 bits: 4294967297 is 2^32 + 1 and
    // would become level 1, and 4294967299 would become 3 stars. The load has to refuse them and
    // name the number as written.
    const struct {
        const char* what;
        const char* pointer;  // where in the account
        const char* value;    // the JSON text put there
        const char* says;
    } cases[] = {
        {"a level past the range of an int", "/level", "4294967297",
         "account 1: 'level' is 4294967297, not a whole number from -2147483648 to 2147483647"},
        {"a level below it", "/level", "-2147483649", "'level' is -2147483649"},
        {"a float beyond the range of an int", "/level", "1e300", "'level' is 1e+300"},
        {"a fraction", "/level", "12.5", "'level' is 12.5"},
        {"a whole number written as a float", "/role_id", "20009.0", "'role_id' is 20009.0"},
        {"a number written as text", "/bag_limit", "\"100\"", "'bag_limit' is \"100\""},
        {"an optional field out of range", "/vip_level", "2147483648", "'vip_level' is 2147483648"},
        {"a value past 64 bits", "/values/gold", "9223372036854775808", "value 'gold' is 9223372036854775808"},
        {"a bag count", "/bag/1/count", "4294967297", "bag entry 2 'count' is 4294967297"},
        {"a hero level", "/heroes/0/level", "3.5", "hero entry 1 'level' is 3.5"},
        {"a training value", "/heroes/0/training/attr/2", "1e10", "'attr'[2] is 10000000000.0"},
        {"a training list too short", "/heroes/0/training/attr", "[1, 2, 3]", "'attr' has 3 values, not 4"},
        {"a team square", "/team/0/square_pos", "0.5", "team entry 1 'square_pos' is 0.5"},
        {"a battle's stars", "/passed_battles/10101", "4294967299", "'passed_battles' entry \"10101\" is 4294967299"},
        {"a battle id with more after it", "/passed_battles/10101x", "3", "'passed_battles' key \"10101x\""},
        {"a battle id past the range", "/passed_battles/99999999999", "3", "key \"99999999999\""},
        {"a value type with more after it", "/values/12abc", "5", "'values' key \"12abc\""},
        {"a stage box", "/stage_boxes_opened", "[1, 2.5]", "'stage_boxes_opened'[1] is 2.5"},
        {"a negative send time", "/mail/0/send_ms", "-1",
         "mail entry 1 'send_ms' is -1, not a whole number from 0 to 18446744073709551615"},
        {"an attachment count", "/mail/0/items/0/count", "2147483648", "mail entry 1 item 1 'count'"},
        {"a guild id", "/guild", "true", "'guild' is true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that the file differs from a valid one in just the one
        // place under test.
        nlohmann::json account = valid;
        // The pointer counts list places from 0 while the messages count entries from 1, so
        // "/bag/1/count" is reported as bag entry 2. A key that is not there yet, such as
        // "10101x", is added. Parsing the value from text keeps its kind: 20009.0 stays a float
        // and is refused although it is whole.
        account[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        // The inner braces make a list of one account, which is why the messages speak of account
        // 1.
        const std::string text = nlohmann::json{{"version", 1}, {"accounts", {account}}}.dump(2);
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
        std::string error;
        EXPECT_FALSE(world->loadState(path, error));
        EXPECT_NE(error.find("the state file " + path + " is corrupt: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_EQ(world->accountNames(), std::vector<std::string>{"alice"});
        EXPECT_EQ(read(path), text) << "the file stays as it was";
    }
}

TEST_F(StateFile, AVersionIsTakenOnlyAsTheWholeNumberItIs) {
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    // Each of these could pass for 1 through a loose conversion: 1.9 by dropping its fraction, 1.0
    // and true by their value, the quoted "1" by reading the text, and 4294967297 by being cut to
    // 32 bits.
    for (const char* version : {"1.9", "1.0", "\"1\"", "4294967297", "true"}) {
        SCOPED_TRACE(version);
        // The rest of the file is valid, so the version is the one reason to refuse it. Were it
        // accepted, the empty account list would be loaded.
        const std::string text = std::string(R"({"version": )") + version + R"(, "accounts": []})";
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
        std::string error;
        EXPECT_FALSE(world->loadState(path, error));
        // The message repeats the version in the form it has in the file, quotes and fraction
        // included, so the reader can find it there.
        EXPECT_NE(error.find(std::string("has version ") + version + ", not 1"), std::string::npos) << error;
        EXPECT_EQ(world->accountNames(), std::vector<std::string>{"alice"});
    }
}

// The ends of each field's range are held, and saved back as they were read.
TEST_F(StateFile, TheEndsOfEachRangeLoadAndSaveBackUnchanged) {
    testserver::PlayerState s = testserver::sampleAccount("x", "Lan Xi", 20009);
    s.level = 2147483647;
    // Written as a difference because 2147483648 does not fit an int, so the smallest int cannot
    // be written as one negated int literal. The same holds for the 64-bit minimum below.
    s.guildId = -2147483647 - 1;
    s.values[module_props::NUMERICAL_GOLD] = 9223372036854775807;
    s.values[module_props::NUMERICAL_SILVER] = -9223372036854775807 - 1;
    // Here the smallest int is a map key. Keys are text in the file, so this also tests that a
    // negative key is read back as a number.
    s.passedBattles[-2147483647 - 1] = 2147483647;
    s.mail.push_back(testserver::Mail{1, "court", "Welcome", "A gift", false});
    // The largest unsigned 64-bit value. It is past the signed range and cannot be held exactly by
    // a double, so it survives only if it is kept as an unsigned whole number on the whole way.
    s.mail.back().sendTimeMs = 18446744073709551615ULL;
    auto world = testserver::GameWorld::create(server);
    world->addAccount(s);
    std::string error;
    ASSERT_TRUE(world->saveState(path, error)) << error;
    const std::string saved = read(path);
    auto back = testserver::GameWorld::create(server);
    ASSERT_TRUE(back->loadState(path, error)) << error;
    EXPECT_EQ(testserver::toJson(*back->account("x")), testserver::toJson(s));
    ASSERT_TRUE(back->saveState(path, error)) << error;
    // Saving what was loaded gives the same bytes, so neither the order of the entries nor the way
    // numbers are written changes from one save to the next.
    EXPECT_EQ(read(path), saved);
}

TEST(WorldHold, ARequestRepeatedWhileTheFirstWaitsIsBusyAndTheFirstIsAnsweredOnRelease) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    ASSERT_TRUE(testserver::installWorlds(*world, "campaign").empty());
    testserver::WorldClient client(server.port());
    ASSERT_TRUE(client.login("alice"));
    // Held only after the login, whose answers would otherwise wait as well.
    world->hold();
    module_battle::PBMsgEnterBattle enter;
    enter.set_battle_id(10101);
    client.send(module_battle::ID_C2S_ENTER_BATTLE, enter);
    // The same request again while the first is still waiting. It is turned away at once as busy
    // and does not queue behind the first.
    client.send(module_battle::ID_C2S_ENTER_BATTLE, enter);
    ASSERT_TRUE(client.waitFor(mc::ID_ERR_CODE_NOTICE));
    // Exactly one error: the second request was refused, and the first was not.
    EXPECT_EQ(client.errorCodes(), std::vector<std::int32_t>{err_code::ERR_BUSY});
    // Nothing should arrive, so a passing test sits out the full wait. That is why it is as short
    // as 20 ms.
    EXPECT_FALSE(client.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO,
                                testserver::WorldClient::Millis(20)));
    world->release();
    auto info = client.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->as<module_battle::PBMsgBattleInfo>()->battle_id(), 10101);
}

}  // namespace

// A client whose line dropped comes back on a new connection with its session's id and no login,
// and goes on as its account; an id that is not the account's latest login lets nobody in.
class SessionResume : public WorldTest {
protected:
    // EXPECT and not ASSERT, because the ASSERT macros return from the function they are in, which
    // a constructor does not allow.
    SessionResume() { EXPECT_TRUE(testserver::installWorlds(*world, "campaign").empty()); }

    // Sends the request and does not wait for an answer, since the tests expect a battle from some
    // connections and a refusal from others.
    static void enterBattle(testserver::WorldClient& client) {
        module_battle::PBMsgEnterBattle enter;
        enter.set_battle_id(10101);
        client.send(module_battle::ID_C2S_ENTER_BATTLE, enter);
    }
};

TEST_F(SessionResume, ADroppedClientGoesOnInItsSessionOnTheNextConnection) {
    testserver::WorldClient first(server.port());
    ASSERT_TRUE(first.login("alice"));
    // 0 means that there is no session, so the resumed connection below would have nothing to show
    // if the login had not given an id.
    ASSERT_NE(first.session(), 0u);
    // Set up before the request it applies to. The answer is still delivered and the connection is
    // closed after it; the session is kept.
    world->dropAfterAnswer(module_battle::ID_C2S_ENTER_BATTLE);
    enterBattle(first);
    ASSERT_TRUE(first.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO)) << "answered, then dropped";
    // The client can have its answer before the server has closed the line, so the test waits for
    // the close before it connects again.
    ASSERT_TRUE(server.waitUntil([this] { return !server.isOpen(0); }));

    testserver::WorldClient again(server.port());
    // This takes the place of a login: the new connection knows nothing but the session id, and
    // the world finds the account by it.
    again.setSession(first.session());
    enterBattle(again);
    EXPECT_TRUE(again.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO));
    EXPECT_TRUE(again.errorCodes().empty());
    // The second connection has number 1, and the world counts it as alice's although no login was
    // sent on it.
    EXPECT_EQ(world->accountOf(1), "alice");
    EXPECT_TRUE(world->refusals().empty());
    // Once only: the second connection stays open after its answer.
    EXPECT_TRUE(server.isOpen(1));
    EXPECT_EQ(server.heldConnections(), 1) << "the dropped connection is let go, its session kept";
}

TEST_F(SessionResume, AnIdThatIsNotTheAccountsLatestLoginIsRefused) {
    testserver::WorldClient earlier(server.port());
    ASSERT_TRUE(earlier.login("alice"));
    const std::uint64_t earlierId = earlier.session();
    // A second login of the same account gets a new id, and from then on the earlier id no longer
    // lets a client in.
    testserver::WorldClient latest(server.port());
    ASSERT_TRUE(latest.login("alice"));
    ASSERT_NE(latest.session(), earlierId);
    struct Case {
        const char* name;
        std::uint64_t session;
    };
    // The neighbouring ids show that a session has to match exactly: being close to a real one, or
    // lying between two real ones, is not enough.
    const std::vector<Case> cases = {
        {"no session id", 0},
        {"the id of an earlier login of the account", earlierId},
        {"an id next to the latest login's", latest.session() + 1},
        {"an id next to the earlier login's", earlierId + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a connection of its own, so a refusal in one cannot influence the next.
        testserver::WorldClient stranger(server.port());
        stranger.setSession(c.session);
        enterBattle(stranger);
        ASSERT_TRUE(stranger.waitFor(mc::ID_ERR_CODE_NOTICE));
        EXPECT_EQ(stranger.errorCodes(),
                  std::vector<std::int32_t>{err_code::ERR_PLAYER_SESSION_FAIL});
    }
    // The latest login keeps its account all the while.
    EXPECT_EQ(world->accountOf(1), "alice");
    // The connection that holds the latest login still gets its battle after the refused attempts
    // under its account's ids.
    enterBattle(latest);
    EXPECT_TRUE(latest.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO));
}

TEST_F(SessionResume, ADropThatEndsTheSessionLetsTheClientBackOnlyThroughALogin) {
    testserver::WorldClient first(server.port());
    ASSERT_TRUE(first.login("alice"));
    // With true as the second argument the session ends together with the connection. The answer
    // itself is delivered as before.
    world->dropAfterAnswer(module_battle::ID_C2S_ENTER_BATTLE, true);
    enterBattle(first);
    ASSERT_TRUE(first.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO));
    ASSERT_TRUE(server.waitUntil([this] { return !server.isOpen(0); }));

    testserver::WorldClient again(server.port());
    // The same step that worked when the session was kept. Here the id is no longer known, so the
    // request is refused as if the client had never logged in.
    again.setSession(first.session());
    enterBattle(again);
    ASSERT_TRUE(again.waitFor(mc::ID_ERR_CODE_NOTICE));
    EXPECT_EQ(again.errorCodes(), std::vector<std::int32_t>{err_code::ERR_PLAYER_SESSION_FAIL});
    // The refusal does not close the connection, so the client can log in on it and then have the
    // same request answered.
    ASSERT_TRUE(again.login("alice"));
    enterBattle(again);
    EXPECT_TRUE(again.waitFor(module_battle::ID_S2C_SEND_BATTLE_INFO));
}

// The world against the client's list of requests that spend or gain what the player holds: a
// first answer that changes what the player holds goes only to a request the client awaits, and
// an awaited request's answer carries what the client waits for; and a retry of a frame whose
// answer the line lost is answered as before, also after other requests, within a bounded window.
namespace awaited_answers {


namespace mh = module_hero;
using testserver::GameWorld;
using testserver::Reply;
using testserver::TestServer;

constexpr protocol::MessageId kUnlisted = mh::ID_USE_PROPS_INFO_REQ;  // changes nothing held
// A request the client awaits. Its answer has to contain the sale's result frame: a bag notice by
// itself is reported as an answer that lacks it.
constexpr protocol::MessageId kListed = mh::ID_BULK_SELL_REQ;

// These three build finished frames that a handler can return as they are. The message bodies of
// the first two are empty, because the check looks at which frames an answer has.
std::string sale() { return TestServer::frame(mh::ID_BULK_SELL_RES, mh::PBMsgBulkSellRes{}); }
std::string useInfo() { return TestServer::frame(mh::ID_USE_PROPS_INFO_RES, mh::PBMsgUsePropsInfoRes{}); }
// The 3 is the pack position that send() names in the sale request.
std::string bagNotice() { return GameWorld::bagNotice({}, {3}); }

// Meant for the two ids above: an id other than kListed is sent with the body of a use-info
// request.
void send(testserver::WorldClient& client, protocol::MessageId id) {
    if (id == kListed) {
        mh::PBMsgBulkSellReq request;
        request.add_pack_pos(3);
        client.send(id, request);
    } else {
        client.send(id, mh::PBMsgUsePropsInfoReq{});
    }
}

TEST(AwaitedAnswers, TheWorldsFirstAnswersAreCheckedAgainstTheClientsList) {
    struct Case {
        const char* name;
        protocol::MessageId request;
        std::vector<std::string> answer;
        bool refused;
        protocol::MessageId arrives;  // the frame the client waits for
        // A piece of the one failure that the server is expected to record for the case.
        std::string failure;          // empty: none
    };
    const std::vector<Case> cases = {
        {"a change of the bag answered to a request the client does not await", kUnlisted,
         {useInfo(), bagNotice()}, false, mh::ID_USE_PROPS_INFO_RES, "changes what the player holds, but the client does not await it"},
        {"a request that changes nothing held", kUnlisted, {useInfo()}, false, mh::ID_USE_PROPS_INFO_RES, ""},
        {"an awaited request answered with what the client waits for", kListed, {sale(), bagNotice()}, false,
         mh::ID_BULK_SELL_RES, ""},
        {"an awaited request answered without it", kListed, {bagNotice()}, false, module_props::ID_PROPS_NOTIFY,
         "which its answer lacks"},
        {"a refusal", kListed, {}, true, module_core::ID_ERR_CODE_NOTICE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so the list of failures starts empty and what is in it
        // belongs to this case.
        TestServer server;
        auto world = GameWorld::create(server);
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
        // The case is captured by reference. That holds because `cases` is declared outside the
        // loop and outlives the server and its handler.
        world->handle(c.request, [&c](testserver::Session&, const testserver::ClientFrame&) {
            return c.refused ? Reply::refuse(err_code::ERR_INVALID_PARAME, "refused") : Reply{c.answer};
        });
        testserver::WorldClient client(server.port());
        ASSERT_TRUE(client.login("alice"));
        send(client, c.request);
        // The frame also arrives in the two cases that end in a failure: the check records what is
        // wrong with an answer but does not hold the answer back.
        ASSERT_TRUE(client.waitFor(c.arrives));
        const std::vector<std::string> failures = server.failures();
        if (c.failure.empty()) {
            EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.front());
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures.front().find(c.failure), std::string::npos) << failures.front();
        }
    }
}

// Every request on the list is one the worlds answer, so the client's wait for it ends.
TEST(AwaitedAnswers, EveryListedRequestIsAnsweredByTheWorlds) {
    TestServer server;
    auto world = GameWorld::create(server);
    ASSERT_TRUE(testserver::installWorlds(*world, "all").empty());
    // The list comes from the client's own code, so a request added there without a handler in the
    // worlds fails here under its name. No client connects, as looking up the handlers is enough.
    for (const net::HoldingRequest& entry : net::holdingRequests()) {
        EXPECT_TRUE(static_cast<bool>(world->handlerOf(entry.request))) << entry.requestMember;
    }
}

// A sale whose answer the line lost: the client connects again in its session, sends what it had
// queued, then the sale's frame again; the world answers it as before and sells nothing twice.
// The window is bounded: after more requests than it keeps, the same frame is a new request.
TEST(AwaitedAnswers, ARetryAfterOtherRequestsIsAnsweredAsBeforeWithinTheWindow) {
    TestServer server;
    auto world = GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    // Shared with the handler, whose copy keeps the counter alive for as long as the world may
    // call it. It is atomic so that it can be read here whichever thread the handler runs on.
    auto sales = std::make_shared<std::atomic<int>>(0);
    world->handle(kListed, [sales](testserver::Session&, const testserver::ClientFrame&) {
        ++*sales;
        return Reply{{sale(), bagNotice()}};
    });
    world->handle(kUnlisted, [](testserver::Session&, const testserver::ClientFrame&) { return Reply{{useInfo()}}; });
    testserver::WorldClient first(server.port());
    ASSERT_TRUE(first.login("alice"));
    // The false keeps the session for the next connection. With the last argument the sale's
    // answer does not reach the client, so the test waits for the line to close and not for a sale
    // frame.
    world->dropAfterAnswer(kListed, false, true);
    // Taken before sending, because sending moves the counter on. The retry has to carry this same
    // number.
    const std::uint32_t saleSequence = first.nextSequence();
    send(first, kListed);
    ASSERT_TRUE(server.waitUntil([&server] { return !server.isOpen(0); })) << "the line went down";
    // The handler ran although the client heard nothing. This is the state in which a retry
    // treated as a new request would sell twice.
    EXPECT_EQ(*sales, 1);

    testserver::WorldClient again(server.port());
    again.setSession(first.session());
    // The numbering goes on after the sale, as it would for a client with requests queued behind
    // it. If the sale had number 10, the three below get 11, 12 and 13.
    again.setNextSequence(saleSequence + 1);
    for (int i = 0; i < 3; ++i) {
        send(again, kUnlisted);
        ASSERT_TRUE(again.waitFor(mh::ID_USE_PROPS_INFO_RES));
    }
    // Remembered because each retry sets the counter back to the sale's number.
    const std::uint32_t next = again.nextSequence();
    auto retry = [&] {
        // The same number with the same request is what makes this a repeat to the world. With a
        // new number it would be another sale.
        again.setNextSequence(saleSequence);
        send(again, kListed);
        return again.waitFor(mh::ID_BULK_SELL_RES).has_value();
    };
    ASSERT_TRUE(retry()) << "the retry gets the first answer";
    EXPECT_EQ(*sales, 1) << "sold once";

    // Goes on from where the queue ended. Left at the number after the sale, the counter would
    // give the next requests numbers already used, and they would count as repeats themselves.
    again.setNextSequence(next);
    // The sale was still remembered after 3 later requests and has to be forgotten after these 40
    // more. A window changed to hold more than that needs a larger number here.
    for (std::size_t i = 0; i < 40; ++i) {
        send(again, kUnlisted);
        ASSERT_TRUE(again.waitFor(mh::ID_USE_PROPS_INFO_RES));
    }
    ASSERT_TRUE(retry());
    EXPECT_EQ(*sales, 2) << "past the window the frame is answered anew";
    // The answers repeated from memory and the second sale also pass the check against the
    // client's list.
    EXPECT_TRUE(server.failures().empty());
}

}  // namespace awaited_answers

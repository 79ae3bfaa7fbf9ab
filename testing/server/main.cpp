// The test server as a program, for the demo and the sandbox: a game world with one player
// state per account, the feature worlds `--world` names (all by default), the login of the
// sample role (or, with --no-role, the role creation of a new account, with --first-battle
// after its first battle), more accounts with --account, the accounts kept in a JSON file with
// --state, and every request it reads printed.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "battle/logic/fight_manager.h"
#include "config/db_proto_manager.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "protocol/catalogue.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/http/loopback_server.h"
#include "testing/server/campaign_world.h"
#include "testing/server/save_schedule.h"
#include "testing/server/test_server.h"
#include "testing/server/world/holiday_world.h"
#include "testing/server/world/activity_world.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/card_luck_world.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/debug_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/gsa_world.h"
#include "testing/server/world/role_world.h"
#include "testing/server/world/gift_code_world.h"
#include "testing/server/world/equipment_world.h"
#include "testing/server/world/face_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/jewel_world.h"
#include "testing/server/world/team_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/palace_world.h"
#include "testing/server/world/plunder_world.h"
#include "testing/server/world/scheme_world.h"
#include "testing/server/world/wardrobe_world.h"
#include "testing/server/world/service_worlds.h"
#include "testing/server/world/shop_world.h"
#include "testing/server/world/smithy_world.h"
#include "testing/server/world/social_sample.h"
#include "testing/server/world/team_mission_world.h"
#include "testing/server/world/tower_world.h"
#include "testing/server/world/where_go_world.h"
#include "testing/server/world/world_boss_world.h"
#include "testing/server/world/world_modules.h"

namespace {

// The account the client logs in as unless a script says otherwise (the desktop stand-in's
// user id), and its role.
constexpr const char* kDemoAccount = "10001";
constexpr std::int32_t kDemoRoleId = 10001;

// The palace intrigue's sample: a friend of the demo account with two producing palaces, the
// demo account's incense-free bag with a pearl for a curse and gold for the paid boosts, and the
// palace world's state of both (a producing palace, two ladder rungs used, a cooldown to clear).
void addPalaceIntrigueSample(testserver::GameWorld& world, const std::string& demo) {
    auto* palace = dynamic_cast<testserver::PalaceWorld*>(world.module("palace"));
    if (!palace || !world.account(demo)) return;
    if (!world.account("qin")) {
        testserver::PlayerState qin = testserver::sampleAccount("qin", "Lady Qin", 90002);
        qin.level = 40;
        qin.friends = {demo};
        world.addAccount(std::move(qin));
    }
    world.editAccount(demo, [](testserver::PlayerState& p) {
        if (std::find(p.friends.begin(), p.friends.end(), "qin") == p.friends.end()) p.friends.push_back("qin");
        if (p.itemCount(40002) < 1) p.addItem(40002, 1);
        p.values[module_props::NUMERICAL_GOLD] = std::max<std::int64_t>(p.values[module_props::NUMERICAL_GOLD], 1000);
    });
    palace->addIntrigueSample(*world.account(demo), "qin");
}

// The plunder sample: the demo account holds three of the treasure's four fragments, no token,
// no avoid-war item and gold for both, and a second role (account ying, VIP 5, a title and a
// month card) stands among the targets beside the two non-player teams.
testserver::PlunderWorldSettings plunderSampleSettings() {
    testserver::PlunderWorldSettings plunder;
    plunder.tokens = 0;
    plunder.fragmentsHeld = 3;
    plunder.otherAccount = "ying";
    plunder.otherTitle = 1;
    plunder.otherMonthCard = true;
    return plunder;
}

void addPlunderSample(testserver::GameWorld& world, const std::string& demo) {
    const testserver::PlunderWorldSettings plunder = plunderSampleSettings();
    if (!world.account("ying")) {
        testserver::PlayerState ying = testserver::sampleAccount("ying", "Lady Ying", 90003);
        ying.level = 38;
        ying.vipLevel = 5;
        world.addAccount(std::move(ying));
    }
    world.editAccount(demo, [&](testserver::PlayerState& p) {
        for (size_t i = 0; i < 3; ++i)
            if (p.itemCount(plunder.fragmentIds[i]) < 1) p.addItem(plunder.fragmentIds[i], 1);
        p.values[module_props::NUMERICAL_GOLD] = std::max<std::int64_t>(p.values[module_props::NUMERICAL_GOLD], 1000);
    });
}

// Set by SIGTERM and SIGINT: the serving loop ends at its next wake-up, so the exit status can
// still say whether the state file was kept.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int) { stopRequested = 1; }

// Why the state file's folder cannot take the file (empty: it can): a server that cannot save
// would otherwise run and keep nothing.
std::string stateFolderProblem(const std::string& statePath) {
    std::filesystem::path folder = std::filesystem::path(statePath).parent_path();
    if (folder.empty()) folder = ".";
    const std::string why = engine::FileSystem::unwritableReason(folder);
    return why.empty() ? why : "cannot write the state file's folder " + folder.string() + ": " + why;
}

// How many of the last request frames, and of each record a world keeps of what a road checks,
// the server keeps for its printing: enough that the printing never falls behind by more, few
// enough that a server running for hours under load holds flat memory.
constexpr std::size_t kKeptFrames = 8192;

// A burst of changes is saved once: at most one save in this time, so the last change is in the
// file at the latest this long after it (and at the end of the run).
constexpr std::chrono::milliseconds kSaveInterval(250);
// The longest the loop sleeps: how soon it sees a stop signal or a change made outside a request.
constexpr std::chrono::milliseconds kLongestWait(100);

// Takes the lock beside the state file (FILE.lock) for the rest of the run: two servers on one
// file would each save their own accounts over the other's. Empty when taken, else why not. The
// descriptor stays open, so the system releases the lock however the process ends.
std::string lockStateFile(const std::string& statePath) {
    const std::string lockPath = statePath + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot open the state file's lock " + lockPath + ": " + std::strerror(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return "the state file " + statePath + " is in use by another test server (" + lockPath +
                   " is locked)";
        }
        return "cannot lock the state file's lock " + lockPath + ": " + std::strerror(error);
    }
    return {};
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The guild leader's sample: the demo account, past the level guilds open at, leads the
// reviewing sample guild, with two applications waiting, materials, silver left by students and
// the currencies a build costs.
void seedGuildLeader(testserver::GameWorld& world, testserver::PlayerState& demo) {
    auto* guilds = dynamic_cast<testserver::GuildWorld*>(world.module("guild"));
    if (guilds == nullptr) return;
    demo.level = std::max(demo.level, 25);
    demo.values[module_props::NUMERICAL_SILVER] = std::max<std::int64_t>(demo.values[module_props::NUMERICAL_SILVER], 50000);
    guilds->seatSampleLeader(demo);
}

// The charge world's sample for every account with a role: a month card running for twenty
// more days, and one stamina purchase of the day left at the account's VIP level.
void addChargeSample(testserver::GameWorld& world, testserver::ChargeWorld& charge) {
    constexpr std::int32_t kStaminaKind = 1;
    for (const std::string& name : world.accountNames()) {
        const std::optional<testserver::PlayerState> account = world.account(name);
        if (!account || !account->hasRole) continue;
        charge.runMonthCard(name, 20);
        const std::int32_t allowed = charge.purchasesAllowed(kStaminaKind, account->vipLevel).value_or(0);
        if (allowed > 1) charge.setPurchasesToday(name, kStaminaKind, allowed - 1);
    }
}

// The second of the day of "HH:MM:SS"; nothing for any other text.
std::optional<std::int64_t> secondOfDay(const std::string& text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    std::int64_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char a = text[i * 3];
        const char b = text[i * 3 + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
        parts[i] = (a - '0') * 10 + (b - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Game server of the tests and the demo"};
    int port = 20000;
    double seconds = 0;
    testserver::WorldSettings settings;
    std::string roleName = "Lan Ruo";
    app.add_option("--port", port, "TCP port on 127.0.0.1 (0: a free one)");
    app.add_option("--seconds", seconds, "Stop after this many seconds (0: run until killed)");
    int dropAfter = 0;
    app.add_option("--drop-after", dropAfter,
                   "Close the client's connection once the first answer to this request id is "
                   "written, as a line that drops does; the client reconnects and goes on in its "
                   "session");
    bool dropLosesAnswer = false;
    app.add_flag("--drop-loses-answer", dropLosesAnswer,
                 "With --drop-after: the answer is not written, as when the line drops before it "
                 "gets through; the server has changed the account all the same, and answers the "
                 "same frame sent again as it did the first time");
    bool dropEndsSession = false;
    app.add_flag("--drop-ends-session", dropEndsSession,
                 "With --drop-after: the account's session ends with the dropped connection, as "
                 "on a server that keeps none, so the client's next request is refused (-10000)");
    std::string clockStart;
    app.add_option("--clock-start", clockStart,
                   "The world's clock starts at this time of the sample day (HH:MM:SS, UTC) "
                   "instead of 22:13:20; it moves on with the wall clock either way");
    app.add_option("--sequence", settings.sequenceBase, "Sequence base of the session notice");
    app.add_option("--role-name", roleName, "Name of the sample role of the demo account");
    std::string worlds = "all";
    app.add_option("--world", worlds,
                   "The feature worlds to run: all, or names separated by commas");
    std::vector<std::string> accounts;
    app.add_option("--account", accounts,
                   "NAME or NAME:LEVEL: one more account with the sample role, its role named as "
                   "the account, at the level that opens every feature or at LEVEL (repeatable; "
                   "the demo account's name sets its level), with the social sample (a friend, a "
                   "suggested player, a mail with an item, two titles); a client logs in as it "
                   "with the script's account command");
    std::vector<std::string> debugAccounts;
    app.add_option("--debug-account", debugAccounts,
                   "An account whose debug commands (1033) the server takes and whose console it "
                   "switches on at login (repeatable); every other account's are refused");
    std::vector<std::string> vipOffAccounts;
    app.add_option("--vip-off-account", vipOffAccounts,
                   "An account whose login switches the VIP module (12) off, so that its client "
                   "hides the VIP entries and counts the month card as not running (repeatable)");
    std::vector<std::string> reservedAccounts;
    app.add_option("--reserved-account", reservedAccounts,
                   "An account whose role is reserved on a server that opens a day after the "
                   "world's start: its logins before then get the role-list notice (repeatable)");
    std::string gmNotice;
    app.add_option("--gm-notice", gmNotice,
                   "A GM notice (1045) the chat world sends every account online and at every login");
    std::vector<std::string> guildMembers;
    app.add_option("--guild-member", guildMembers,
                   "An account seated in the open sample guild as a member (repeatable)");
    std::string statePath;
    app.add_option("--state", statePath,
                   "Load the accounts from this JSON file when it exists and save them to it as "
                   "they change; a file that cannot be read is refused");
    bool noRole = false;
    app.add_flag("--no-role", noRole,
                 "The demo account has no role yet: the login goes through role creation (first "
                 "battle skipped) and logs in the role under the name the client chose");
    bool firstBattle = false;
    app.add_flag("--first-battle", firstBattle,
                 "With --no-role: the first battle is played (is_show 1, the sample battle) "
                 "before role creation");
    bool matchDaily = false;
    app.add_flag("--match-daily", matchDaily,
                 "With --match-demo: the local guild match is at its daily round's line-up stage "
                 "(three pairings) instead of the semi-finals'");
    bool matchDemo = false;
    app.add_flag("--match-demo", matchDemo,
                 "The demo account is a member of the open sample guild holding two order tokens, "
                 "and the local guild match's semi-finals are at their line-up stage (with the "
                 "guild and match worlds)");
    bool matchReportDemo = false;
    app.add_flag("--match-report-demo", matchReportDemo,
                 "The demo account is a member of the open sample guild holding gold and two "
                 "inspiration items; both guild matches are at their bidding stage on the quick "
                 "schedule, each stage ending once the guild has done its part (with the guild and "
                 "match worlds)");
    bool matchFinalsDemo = false;
    app.add_flag("--match-finals-demo", matchFinalsDemo,
                 "The demo account is a member of the open sample guild as for --match-report-demo; "
                 "the local guild match stands at its decided finals (the final and the third "
                 "place) and the cross-server one at its decided final, the bracket's every round "
                 "fought (with the guild and match worlds)");
    bool guildDemo = false;
    app.add_flag("--guild-demo", guildDemo,
                 "The demo account is of the level at which guilds open and in no guild, and the "
                 "open sample guild's leader is a role of its own (account mei), whose card the "
                 "guild's member list shows");
    bool guildLeaderDemo = false;
    app.add_flag("--guild-leader-demo", guildLeaderDemo,
                 "The demo account leads the reviewing sample guild, which has two applications "
                 "waiting, materials and silver left by its students (with the guild world)");
    bool gsaDemo = false;
    app.add_flag("--gsa-demo", gsaDemo,
                 "The demo account is at level 40 and the cross-server arena's activity (70) is "
                 "open, so the PvP hub lists the arena (with the activity and gsa worlds)");
    std::int32_t gsaPassed = 0;
    app.add_option("--gsa-passed", gsaPassed,
                   "The cross-server arena's schedule began this many seconds before the start (600: "
                   "the score phase is over and the last 32 prepare; with the gsa world)")
        ->check(CLI::NonNegativeNumber);
    bool arenaDemo = false;
    app.add_flag("--arena-demo", arenaDemo,
                 "The arena's ladder holds ten teams above the demo account, whose fight log "
                 "lists ten past fights, each replayable by its report (with the arena world)");
    bool soulBoxDemo = false;
    app.add_flag("--soul-box-demo", soulBoxDemo,
                 "The demo account is of the VIP level at which the card draw's soul box opens "
                 "(28) and holds gold for its rolls (with the shop world)");
    bool shopDemo = false;
    app.add_flag("--shop-demo", shopDemo,
                 "The demo account holds gold for a diamond ten draw (with the shop world)");
    bool currencyShopsDemo = false;
    app.add_flag("--currency-shops-demo", currencyShopsDemo,
                 "The demo account, at level 30 and a plain member of the open sample guild with "
                 "300 contribution, holds honour, prestige, beads and pet souls for the currency "
                 "shops and two arena shop tokens (20813)");
    bool growthLevelUp = false;
    app.add_flag("--growth-level-up", growthLevelUp,
                 "A won campaign battle raises the role (with the growth world), and the demo "
                 "account is at level 12, one battle short of its next level");
    bool campaignDefeat = false;
    app.add_flag("--campaign-defeat", campaignDefeat,
                 "The enemy of campaign battle 10101 is too strong for the player's team, so "
                 "the battle is lost (with the campaign world)");
    bool jewelResonanceDemo = false;
    app.add_flag("--jewel-resonance-demo", jewelResonanceDemo,
                 "The demo account holds one second-level jewel of each of four colours instead "
                 "of the violet ones, enough for one team position's four slots (with the jewel "
                 "world)");
    bool palaceDemo = false;
    app.add_flag("--palace-demo", palaceDemo,
                 "The demo account's first palace produces and its second waits for a heroine, its "
                 "log holds two robberies, its bag shields, blessing incense and secret realm keys, "
                 "and the palace secret realm's activity (38) is listed (with the palace and "
                 "activity worlds)");
    bool palaceRivalShielded = false;
    app.add_flag("--palace-rival-shielded", palaceRivalShielded,
                 "The palace rival's producing runs are under a war-avoidance shield, so none "
                 "of her palaces can be robbed (with the palace world)");
    bool challengesDemo = false;
    app.add_flag("--challenges-demo", challengesDemo,
                 "The demo account climbed the tower's first chapter in an earlier run (its "
                 "stages and the chapter sweep), used one of three vein attempts, and the "
                 "chapter's vein is held by another role (account qing) (with the tower world)");
    bool huntFinished = false;
    app.add_flag("--hunt-finished", huntFinished,
                 "The demo account's where-to-go hunt has every node passed and holds one of "
                 "each jigsaw piece, so its boss may be fought (with the wherego world)");
    bool palaceIntrigueDemo = false;
    app.add_flag("--palace-intrigue-demo", palaceIntrigueDemo,
                 "The demo account has a friend with producing palaces, a palace one period into "
                 "its run, a plunder cooldown to clear and gold for the palace's paid boosts "
                 "(with the palace world)");
    bool promotionDemo = false;
    app.add_flag("--promotion-demo", promotionDemo,
                 "The demo account's role base names the promotions 3 and 1, so the promotion "
                 "popup greets it after the login");
    bool plunderDemo = false;
    app.add_flag("--plunder-demo", plunderDemo,
                 "The demo account holds three of the plunder treasure's four fragments, no "
                 "plunder token, no avoid-war item and gold for both, and a second role (account "
                 "ying) with a title, VIP and a month card is among the plunder targets (with the "
                 "plunder world)");
    std::string serverList;
    app.add_option("--serverlist", serverList,
                   "A server list file to serve over loopback HTTP at /serverlist.xml (\"@ADDRESS@\" "
                   "in it: this server's address)")
        ->check(CLI::ExistingFile);
    std::string notices;
    app.add_option("--notices", notices,
                   "A login notice board file to serve over loopback HTTP at /login_notice.xml")
        ->check(CLI::ExistingFile);
    std::string chargeStore;
    app.add_option("--charge-store", chargeStore,
                   "The payment stand-in's record of paid orders (its setting sdk.pay.store): the "
                   "charge world credits a payment only when it finds the order there");
    std::string fightConfig;
    app.add_option("--fight-config", fightConfig,
                   "The package's battle-skill file (fight_config.qmr): the campaign world's "
                   "pass check computes the battle with these lines")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    // The battle code the pass check shares with the client writes its debugging lines at the
    // debug level; the server's console shows what it did, from info up, as the client's does.
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "test server: --port %d is not a TCP port (0 to 65535)\n", port);
        return 2;
    }
    if (app.count("--drop-after") != 0 && (dropAfter < 1 || dropAfter > 65535)) {
        std::fprintf(stderr, "test server: --drop-after %d is not a request id (1 to 65535)\n",
                     dropAfter);
        return 2;
    }

    if (!clockStart.empty()) {
        const std::optional<std::int64_t> second = secondOfDay(clockStart);
        if (!second) {
            std::fprintf(stderr, "test server: --clock-start '%s' is no time of day (HH:MM:SS, 00:00:00 to 23:59:59)\n",
                         clockStart.c_str());
            return 2;
        }
        const std::uint64_t midnightMs = settings.serverTimeMs - settings.serverTimeMs % 86'400'000ULL;
        settings.serverTimeMs = midnightMs + static_cast<std::uint64_t>(*second) * 1000;
    }
    // The worlds' time moves on with the wall clock, as the client's does from the login's server
    // time, so meals, daily resets and event windows turn when the client shows them turning.
    settings.clockMs = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };

    if (!fightConfig.empty()) {
        settings.skillLines = config::DBProtoManager::decodeFightLines(readFile(fightConfig));
        std::printf("campaign world: %zu battle-skill lines\n", settings.skillLines.size());
    }
    settings.verifyPrefix = std::string(battle::builtInVerifyPrefix());
    if (firstBattle) settings.firstBattle = testserver::sampleFightReport(true);

    // A port another program holds (or one this user may not take) is refused as every other
    // unusable address is, not thrown out of main.
    std::unique_ptr<testserver::TestServer> listening;
    try {
        listening = std::make_unique<testserver::TestServer>(port);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "test server: cannot listen on 127.0.0.1:%d: %s\n", port,
                     e.code().message().c_str());
        return 2;
    }
    testserver::TestServer& server = *listening;
    std::shared_ptr<testserver::GameWorld> world =
        testserver::GameWorld::create(server, settings);
    // The growth world that raises the role after a battle takes the place of the plain one.
    if (growthLevelUp) world->addModule(std::make_unique<testserver::GrowthWorld>(*world, true));
    // So does the campaign world whose first battle the player loses.
    if (campaignDefeat)
        world->addModule(std::make_unique<testserver::CampaignWorld>(
            *world, testserver::CampaignWorldSettings{.playerWins = false}));
    // So does the plunder world of the plunder sample; the shop world added after it passes it
    // the purchases of the plunder goods.
    if (plunderDemo) world->addModule(std::make_unique<testserver::PlunderWorld>(*world, plunderSampleSettings()));
    if (const std::string problem = testserver::installWorlds(*world, worlds); !problem.empty()) {
        std::fprintf(stderr, "test server: %s\n", problem.c_str());
        return 2;
    }
    if (dropAfter != 0)
        world->dropAfterAnswer(static_cast<protocol::MessageId>(dropAfter), dropEndsSession,
                               dropLosesAnswer);
    if (!chargeStore.empty())
        if (auto* charge = dynamic_cast<testserver::ChargeWorld*>(world->module("charge")))
            charge->setStore([chargeStore] { return testserver::readStoreOrders(chargeStore); });
    if (!statePath.empty()) {
        // Refused before its lock is taken, so that nothing is left beside the folder.
        std::error_code kindError;
        if (std::filesystem::is_directory(statePath, kindError)) {
            std::fprintf(stderr, "test server: the state file %s is a folder\n", statePath.c_str());
            return 2;
        }
        if (const std::string problem = stateFolderProblem(statePath); !problem.empty()) {
            std::fprintf(stderr, "test server: %s\n", problem.c_str());
            return 2;
        }
        if (const std::string problem = lockStateFile(statePath); !problem.empty()) {
            std::fprintf(stderr, "test server: %s\n", problem.c_str());
            return 2;
        }
    }
    bool loaded = false;
    // Whatever is at the path is loaded, a file the server cannot open included, so that it is
    // refused rather than replaced by fresh accounts on the first save.
    std::error_code statusError;
    if (!statePath.empty() && std::filesystem::status(statePath, statusError).type() !=
                                  std::filesystem::file_type::not_found) {
        std::string error;
        if (!world->loadState(statePath, error)) {
            std::fprintf(stderr, "test server: %s; the file is left as it is\n", error.c_str());
            return 2;
        }
        loaded = true;
        std::printf("state: %zu accounts from %s\n", world->accountNames().size(),
                    statePath.c_str());
    }
    if (!loaded) {
        testserver::PlayerState demo =
            testserver::sampleAccount(kDemoAccount, roleName, kDemoRoleId);
        demo.hasRole = !noRole;
        if (noRole) demo.roleName.clear();
        // A role that is already made opens every feature; a new one starts at the first level.
        if (!noRole) testserver::openEveryFeature(demo);
        if (world->module("wardrobe") != nullptr) {
            testserver::addWardrobeSample(
                demo, static_cast<std::int64_t>(world->settings().serverTimeMs / 1000));
        }
        if (world->module("faces") != nullptr) {
            testserver::addFaceSample(demo, static_cast<std::int64_t>(world->settings().serverTimeMs / 1000));
        }
        if (world->module("jewels") != nullptr) {
            if (jewelResonanceDemo) testserver::addJewelResonanceSample(demo);
            else testserver::addJewelSample(demo);
        }
        if (world->module("equipment") != nullptr) testserver::addEquipmentSample(demo);
        // One keepsake to wear, one to feed it and one to refine it with, and a refining stone.
        if (world->module("jewels") != nullptr) testserver::addKeepsakeSample(demo, 3);
        if (world->module("campaign") != nullptr) testserver::addCampaignSample(demo);
        if (guildDemo) demo.level = 25;
        if (guildLeaderDemo) seedGuildLeader(*world, demo);
        if (gsaDemo) demo.level = 40;
        if (soulBoxDemo) {
            demo.vipLevel = 28;
            demo.values[module_props::NUMERICAL_GOLD] = std::max<std::int64_t>(demo.values[module_props::NUMERICAL_GOLD], 20000);
        }
        if (shopDemo)
            demo.values[module_props::NUMERICAL_GOLD] = std::max<std::int64_t>(demo.values[module_props::NUMERICAL_GOLD], 5000);
        if (currencyShopsDemo) {
            demo.level = std::max(demo.level, 30);
            demo.values[module_props::NUMERICAL_HONOUR] = 500;
            demo.values[module_props::NUMERICAL_WEIWANG] = 400;
            demo.values[module_props::NUMERICAL_BEAD] = 300;
            demo.values[module_props::NUMERICAL_PET_SOUL_X] = 300;
            demo.addItem(testserver::kArenaShopToken, 2);
            if (auto* guilds = dynamic_cast<testserver::GuildWorld*>(world->module("guild")))
                guilds->seatSampleMember(demo, 300);
        }
        if (world->module("smithy") != nullptr) testserver::addSmithySample(demo);
        // After the smithy's heroines, whose Consort Lin then stays the one outside the team.
        if (world->module("team") != nullptr) testserver::addTeamSample(demo);
        // Every heroine the server keeps holds her schemes.
        if (world->module("schemes") != nullptr) testserver::giveEveryHeroSchemes(demo);
        if (growthLevelUp) {
            // At the sample role's level 12, one won battle's experience short of the next.
            demo.level = 12;
            demo.values[module_props::NUMERICAL_EXP] = std::max<std::int64_t>(
                testserver::roleLevelExp(demo.level), testserver::roleUpgradeExp(demo.level) - testserver::kGrowthBattleExp);
        }
        if (palaceDemo) testserver::addPalaceSample(demo);
        if (promotionDemo) demo.adverts = {3, 1};
        if (matchDemo) {
            demo.guildId = static_cast<std::int32_t>(testserver::kOpenGuildId);
            demo.level = std::max(demo.level, 20);  // the level the guild opens at
            demo.addItem(testserver::MatchWorld::kOrderCostItem, 2);
        }
        if (matchReportDemo || matchFinalsDemo) testserver::addMatchReportSample(demo);
        // A member of the open guild sits in its member list too, or every member action is
        // refused as from one without a guild.
        if (matchDemo || matchReportDemo || matchFinalsDemo) {
            if (auto* guilds = dynamic_cast<testserver::GuildWorld*>(world->module("guild")))
                guilds->seatSampleMember(demo, 0);
        }
        // After the other samples, so that every heroine they add carries a training record.
        if (world->module("growth") != nullptr) testserver::addTrainingSample(demo);
        if (world->module("holiday") != nullptr) testserver::addHolidaySample(demo);
        if (world->module("worldboss") != nullptr) testserver::addWorldBossSample(demo);
        world->addAccount(std::move(demo));
    }
    if (challengesDemo && !loaded) testserver::addTowerSample(*world, kDemoAccount);
    if (huntFinished && !loaded)
        if (auto* hunt = dynamic_cast<testserver::WhereGoWorld*>(world->module("wherego")))
            hunt->finishHunt(kDemoAccount);
    if (guildDemo && !world->account("mei")) {
        // The open sample guild's leader, as a role the role-card request can find.
        testserver::PlayerState mei = testserver::sampleAccount("mei", "Elder Mei", 90001);
        mei.guildId = static_cast<std::int32_t>(testserver::kOpenGuildId);
        mei.level = 40;
        world->addAccount(std::move(mei));
    }
    if (palaceIntrigueDemo && !loaded) addPalaceIntrigueSample(*world, kDemoAccount);
    if (plunderDemo && !loaded) addPlunderSample(*world, kDemoAccount);
    std::int32_t nextRole = kDemoRoleId + 1;
    bool demoNamed = false;
    for (const std::string& spec : accounts) {
        std::string name;
        std::optional<std::int32_t> level;
        std::string why;
        if (!testserver::parseAccountSpec(spec, name, level, why)) {
            std::fprintf(stderr, "test server: --account %s\n", why.c_str());
            return 2;
        }
        if (name == kDemoAccount) demoNamed = true;
        if (world->account(name)) {
            // An account of the state file keeps what it saved; one made in this run (the demo
            // account) takes the level asked for.
            if (!level) continue;
            if (loaded) {
                std::printf("account %s: kept from the state file\n", name.c_str());
            } else {
                world->editAccount(name, [&](testserver::PlayerState& p) { testserver::settleRoleLevel(p, *level); });
            }
            continue;
        }
        testserver::PlayerState state = testserver::sampleAccount(name, name, nextRole++);
        testserver::openEveryFeature(state);
        if (world->module("team") != nullptr) testserver::addTeamSample(state);
        if (world->module("growth") != nullptr) testserver::addTrainingSample(state);
        if (world->module("campaign") != nullptr) testserver::addCampaignSample(state);
        if (world->module("schemes") != nullptr) testserver::addSchemeSample(state);
        if (world->module("worldboss") != nullptr) testserver::addWorldBossSample(state);
        if (world->module("faces") != nullptr) {
            testserver::addFaceSample(state, static_cast<std::int64_t>(world->settings().serverTimeMs / 1000));
        }
        if (level) testserver::settleRoleLevel(state, *level);
        if (world->module("growth") != nullptr) {
            testserver::addGrowthSample(state);
            testserver::addSoulComposeSample(state);
        }
        if (world->module("cardluck") != nullptr) testserver::addBondSample(state);
        if (world->module("holiday") != nullptr) testserver::addHolidaySample(state);
        if (world->module("chat") != nullptr) testserver::addLoudSpeakerSample(state);
        world->addAccount(std::move(state));
        // A friend to give stamina to, a player to suggest, a mail with an item and two titles.
        if (world->module("friends") != nullptr) testserver::addSocialSample(*world, name);
    }
    for (const std::string& name : guildMembers) {
        auto* guilds = dynamic_cast<testserver::GuildWorld*>(world->module("guild"));
        const bool seated = guilds != nullptr && world->editAccount(name, [&](testserver::PlayerState& p) {
            if (p.guildId == 0) guilds->seatSampleMember(p, 0);
        });
        if (!seated) std::printf("guild member %s: no such account or no guild world\n", name.c_str());
    }
    if (auto* chat = dynamic_cast<testserver::ChatWorld*>(world->module("chat")); chat && !gmNotice.empty())
        chat->setGmNotice(*world, gmNotice);
    // With accounts of its own that leave the demo account out, the client logs in as one of
    // them, and the demo account is the other player whose team their role cards show.
    if (!loaded && !accounts.empty() && !demoNamed && world->module("cardluck") != nullptr) {
        world->editAccount(kDemoAccount, testserver::addShownTeamSample);
        // A first-level violet jewel in the front seat's first slot.
        if (auto* jewels = dynamic_cast<testserver::JewelWorld*>(world->module("jewels")))
            jewels->inlaySample(kDemoAccount, 0, 1, 70001);
    }
    for (const std::string& name : debugAccounts) {
        if (!world->editAccount(name, [](testserver::PlayerState& p) { p.debugCommands = true; }))
            std::printf("debug account %s: no such account\n", name.c_str());
    }
    for (const std::string& name : vipOffAccounts) {
        if (!world->editAccount(name, [](testserver::PlayerState& p) { p.vipOpen = false; }))
            std::printf("VIP-off account %s: no such account\n", name.c_str());
    }
    if (auto* roles = dynamic_cast<testserver::RoleWorld*>(world->module("roles"))) {
        for (const std::string& name : reservedAccounts) {
            if (world->account(name)) roles->reserve(name, world->nowSeconds() + 86400);
            else std::printf("reserved account %s: no such account\n", name.c_str());
        }
    }
    if (auto* charge = dynamic_cast<testserver::ChargeWorld*>(world->module("charge")))
        addChargeSample(*world, *charge);
    if (auto* activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities")); activities && gsaDemo)
        activities->openActivity(70);
    if (auto* gsa = dynamic_cast<testserver::GsaWorld*>(world->module("gsa")); gsa && gsaPassed > 0)
        gsa->passSeconds(gsaPassed);
    if (auto* arena = dynamic_cast<testserver::ArenaWorld*>(world->module("arena")); arena && arenaDemo)
        arena->addLadderSample(kDemoAccount);
    if (palaceDemo) {
        if (auto* palaces = dynamic_cast<testserver::PalaceWorld*>(world->module("palace")))
            palaces->addPalaceDemo(kDemoAccount);
        if (auto* activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities")))
            activities->openActivity(38);
    }
    if (auto* palaces = dynamic_cast<testserver::PalaceWorld*>(world->module("palace")); palaces && palaceRivalShielded)
        palaces->shieldRival();
    if (auto* matches = dynamic_cast<testserver::MatchWorld*>(world->module("match")); matches && matchDemo)
        matches->setMatchStage(false, {1, 1, 2, matchDaily ? 1 : 2});
    if (auto* matches = dynamic_cast<testserver::MatchWorld*>(world->module("match")); matches && matchReportDemo)
        testserver::startMatchReportSample(*matches);
    if (auto* matches = dynamic_cast<testserver::MatchWorld*>(world->module("match")); matches && matchFinalsDemo)
        testserver::startMatchFinalsSample(*matches);
    std::printf("worlds: ");
    for (const std::string& name : world->moduleNames()) std::printf("%s ", name.c_str());
    std::printf("\n");
    std::printf("test server listening on %s\n", server.address().c_str());
    // The side services' addresses, which the demo writes into the client's settings.
    if (auto* invite = dynamic_cast<testserver::InviteWorld*>(world->module(testserver::InviteWorld::kName))) {
        std::printf("invite service at %s %s %s%s\n", invite->generateUrl().c_str(), invite->useUrl().c_str(),
                    invite->amountUrl().c_str(), invite->hasSigningKey() ? "" : " (no signing value: refusing)");
    }
    if (auto* questions = dynamic_cast<testserver::QuestionWorld*>(world->module(testserver::QuestionWorld::kName))) {
        std::printf("question service at %s %s\n", questions->submitUrl().c_str(), questions->listUrl().c_str());
    }
    if (auto* codes = dynamic_cast<testserver::GiftCodeWorld*>(world->module(testserver::GiftCodeWorld::kName)))
        std::printf("gift code service at %s\n", codes->serviceUrl().c_str());
    if (!serverList.empty()) {
        std::string text = readFile(serverList);
        // "@ADDRESS@" in the list stands for this server's own address, so a caller can start
        // it on port 0 and never race another program for a port it picked beforehand.
        const std::string token = "@ADDRESS@";
        for (std::size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at)) {
            text.replace(at, token.size(), server.address());
            at += server.address().size();
        }
        server.serveText("/serverlist.xml", std::move(text), "text/xml");
        std::printf("server list at %s\n", server.http().url("/serverlist.xml").c_str());
    }
    if (!notices.empty()) {
        server.serveText("/login_notice.xml", readFile(notices), "text/xml");
        std::printf("notices at %s\n", server.http().url("/login_notice.xml").c_str());
    }
    std::fflush(stdout);

    auto start = std::chrono::steady_clock::now();
    server.keepFrames(kKeptFrames);
    server.keepFailures(kKeptFrames);
    world->keepRefusals(kKeptFrames);
    // The worlds' own records of what a road checks: as bounded as the frames.
    if (auto* campaign = dynamic_cast<testserver::CampaignWorld*>(world->module("campaign")))
        campaign->keepPassChecks(kKeptFrames);
    if (auto* growth = dynamic_cast<testserver::GrowthWorld*>(world->module("growth")))
        growth->keepTrainings(kKeptFrames);
    if (auto* shops = dynamic_cast<testserver::ShopWorld*>(world->module("shop")))
        shops->keepCurrencyShopEvents(kKeptFrames);
    if (auto* activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities")))
        activities->keepTaskClaims(kKeptFrames);
    // And those only in-process tests read, which would otherwise grow with every request.
    if (auto* missions = dynamic_cast<testserver::TeamMissionWorld*>(world->module("teammission")))
        missions->keepFights(kKeptFrames);
    if (auto* codes = dynamic_cast<testserver::GiftCodeWorld*>(world->module(testserver::GiftCodeWorld::kName)))
        codes->keepServiceAnswers(kKeptFrames);
    if (auto* chat = dynamic_cast<testserver::ChatWorld*>(world->module("chat"))) chat->keepSpoken(kKeptFrames);
    if (auto* debugWorld = dynamic_cast<testserver::DebugWorld*>(world->module("debug")))
        debugWorld->keepCommands(kKeptFrames);
    if (auto* shops = dynamic_cast<testserver::ShopWorld*>(world->module("shop"))) shops->keepDraws(kKeptFrames);
    if (auto* plunder = dynamic_cast<testserver::PlunderWorld*>(world->module("plunder")))
        plunder->keepChallenges(kKeptFrames);
    std::size_t printed = 0;  // the frames printed: the index of the next one
    std::size_t passesPrinted = 0;
    std::size_t failuresPrinted = 0;
    std::size_t refusalsPrinted = 0;
    std::size_t trainingsPrinted = 0;
    std::size_t shopEventsPrinted = 0;
    std::size_t taskClaimsPrinted = 0;
    testserver::SaveSchedule saves(kSaveInterval);
    // A record whose first entry taken is past the next one to print let some go unprinted.
    auto noteUnprinted = [](const char* what, std::size_t next, std::size_t first) {
        if (first > next)
            std::printf("%s %zu to %zu not printed: the server keeps the last %zu\n", what, next,
                        first - 1, kKeptFrames);
    };
    std::string guidesPrinted;
    std::string facesPrinted;
    // The last save's failure (empty: the file holds the latest state); printed once per reason.
    std::string saveFailure;
    auto save = [&] {
        saves.saved(world->revision(), std::chrono::steady_clock::now());
        std::string error;
        if (!world->saveState(statePath, error)) {
            if (error != saveFailure) std::printf("state not saved: %s\n", error.c_str());
            saveFailure = error;
        } else if (!saveFailure.empty()) {
            std::printf("state saved again to %s\n", statePath.c_str());
            saveFailure.clear();
        }
    };
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    while (stopRequested == 0) {
        // Woken by a frame, at the latest when a change is due to be saved.
        const auto wait = statePath.empty()
                              ? std::chrono::steady_clock::duration(kLongestWait)
                              : saves.wait(world->revision(), std::chrono::steady_clock::now(), kLongestWait);
        server.waitUntil([&] { return server.frameCount() > printed; },
                         std::chrono::ceil<std::chrono::milliseconds>(wait));
        // The refusals before the frames: each refusal taken is then of a frame taken now or
        // printed before, and goes right after its frame, so the log keeps the order in which
        // they happened, however late this loop wakes.
        std::size_t refusalsFirst = 0;  // the number of refusals[0] among every refusal made
        const std::vector<testserver::Refusal> refusals =
            world->refusalsFrom(refusalsPrinted, &refusalsFirst);
        refusalsPrinted = refusalsFirst;
        auto nextRefusal = [&]() -> const testserver::Refusal* {
            const std::size_t at = refusalsPrinted - refusalsFirst;
            return at < refusals.size() ? &refusals[at] : nullptr;
        };
        auto printRefusal = [](const testserver::Refusal& r) {
            std::printf("refused: %s from '%s' with %d: %s\n", protocol::describeId(r.request).c_str(),
                        r.account.c_str(), r.code, r.why.c_str());
        };
        const std::vector<testserver::ClientFrame> frames = server.framesFrom(printed);
        if (!frames.empty()) noteUnprinted("frames", printed, frames.front().index);
        for (const testserver::ClientFrame& f : frames) {
            printed = f.index + 1;
            // Whether the frame carries a session, never its id: the id lets a connection in
            // as the account.
            std::printf("connection %d: %s %s sequence %u, %zu body bytes%s\n", f.connection,
                        protocol::describeId(f.id).c_str(),
                        f.sessionId != 0 ? "in a session" : "without a session", f.sequence,
                        f.body.size(), f.decodeFailed ? " (body did not decode)" : "");
            // The face a face change asks for, so a road can check the face and its kind.
            if (f.id == module_change_info::ID_C2S_FACE_REPLACE_REQ) {
                if (auto req = f.as<module_change_info::PBMsgFaceReplaceReq>()) {
                    std::printf("face change asked: face %u, type %u\n", req->face().face_id(),
                                req->face().face_type());
                }
            }
            // The role a new account asks for, so a road can check the lead and the name.
            if (f.id == module_core::ID_CREATE_ROLE_REQ) {
                if (auto req = f.as<module_core::PBMsgCreateRoleReq>()) {
                    std::printf("create role asked: name '%s', leader %d\n",
                                req->rolename().c_str(), req->leader());
                }
            }
            if (const testserver::Refusal* r = nextRefusal();
                r && r->connection == f.connection && r->request == f.id) {
                printRefusal(*r);
                ++refusalsPrinted;
            }
        }
        if (auto* campaign =
                dynamic_cast<testserver::CampaignWorld*>(world->module("campaign"))) {
            std::size_t first = 0;
            const auto checks = campaign->passChecksFrom(passesPrinted, &first);
            noteUnprinted("pass checks", passesPrinted, first);
            passesPrinted = first + checks.size();
            for (const auto& c : checks) {
                std::printf(
                    "pass check: battle %d, digest %s, loops %d/%d, result %d/%d, "
                    "return code %d, stars %d\n",
                    c.battleId, c.digestMatched ? "matched" : "DIFFERS", c.clientLoops,
                    c.serverLoops, c.clientResult, c.serverResult, c.returnCode, c.stars);
            }
        }
        // The guides the demo role has finished, as the client keeps them on the server.
        if (auto demo = world->account(kDemoAccount)) {
            std::string done;
            for (auto id : demo->clientData.guide_record().guide_list())
                done += " " + std::to_string(id);
            if (done != guidesPrinted) {
                guidesPrinted = done;
                std::printf("guides done:%s\n", done.c_str());
            }
            // The demo role's avatar as the server keeps it: the face worn and the portrait state.
            const std::string faces = "face held: " + std::to_string(demo->curFaceId) + ", portrait version " +
                                      std::to_string(demo->faceVersion) + ", next portrait from " +
                                      std::to_string(demo->faceCommitTime);
            if (faces != facesPrinted) {
                facesPrinted = faces;
                std::printf("%s\n", faces.c_str());
            }
        }
        // What each training took, so a road can follow the training items running out.
        if (auto* growth = dynamic_cast<testserver::GrowthWorld*>(world->module("growth"))) {
            std::size_t first = 0;
            const auto trainings = growth->trainingsFrom(trainingsPrinted, &first);
            noteUnprinted("trainings", trainingsPrinted, first);
            trainingsPrinted = first + trainings.size();
            for (const auto& t : trainings) {
                std::printf("training spent: '%s' hero %d method %d x%d: %d of %d and %d of %d, %d and %d left\n",
                            t.account.c_str(), t.heroPos, t.type, t.times, t.items,
                            testserver::kGrowthTrainItem, t.secondItems, testserver::kGrowthTrainSecondItem,
                            t.itemsLeft, t.secondItemsLeft);
            }
        }
        // The currency shops' purchases and refreshes, so a road can check what was paid.
        if (auto* shops = dynamic_cast<testserver::ShopWorld*>(world->module("shop"))) {
            std::size_t first = 0;
            const auto events = shops->currencyShopEventsFrom(shopEventsPrinted, &first);
            noteUnprinted("currency shop events", shopEventsPrinted, first);
            shopEventsPrinted = first + events.size();
            for (const auto& e : events) {
                std::printf("currency shop %d: '%s' %s paid %lld of %d, %lld left\n", e.shopType,
                            e.account.c_str(),
                            e.goodsId == 0 ? "refresh" : ("goods " + std::to_string(e.goodsId)).c_str(),
                            static_cast<long long>(e.paid), e.paidType, static_cast<long long>(e.left));
            }
        }
        // The task claims granted, so a road can check which task the server gave out.
        if (auto* activities = dynamic_cast<testserver::ActivityWorld*>(world->module("activities"))) {
            std::size_t first = 0;
            const auto claims = activities->taskClaimsFrom(taskClaimsPrinted, &first);
            noteUnprinted("task claims", taskClaimsPrinted, first);
            taskClaimsPrinted = first + claims.size();
            for (const auto& c : claims) std::printf("task claimed: '%s' task %d\n", c.account.c_str(), c.taskId);
        }
        if (server.failureCount() > failuresPrinted) {
            std::size_t first = 0;
            const auto failures = server.failuresFrom(failuresPrinted, &first);
            noteUnprinted("failures", failuresPrinted, first);
            failuresPrinted = first + failures.size();
            for (const auto& f : failures) std::printf("failure: %s\n", f.c_str());
        }
        // Those answered later than their frame (a held world's).
        for (const testserver::Refusal* r = nextRefusal(); r; r = nextRefusal()) {
            printRefusal(*r);
            ++refusalsPrinted;
        }
        if (!statePath.empty() && saves.due(world->revision(), std::chrono::steady_clock::now())) save();
        std::fflush(stdout);
        if (seconds > 0 &&
            std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) {
            break;
        }
    }
    // The last changes, which the interval may have held back.
    if (!statePath.empty() && saves.unsaved(world->revision())) save();
    std::fflush(stdout);
    if (!saveFailure.empty()) {
        std::fprintf(stderr, "test server: the latest state was not saved: %s\n", saveFailure.c_str());
        return 1;
    }
    return 0;
}

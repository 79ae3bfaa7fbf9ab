// The test server as a program, for the demo: it serves the login of an existing role on every
// connection (or, with --no-role, the role creation of a new account, with --first-battle after
// its first battle), answers the time
// verification, serves the campaign world (its pass check computes the battle from the
// package's battle-skill lines), and prints each request it reads.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "battle/logic/fight_manager.h"
#include "config/db_proto_manager.h"
#include "protocol/catalogue.h"
#include "protocol/module_core.pb.h"
#include "testing/http/loopback_server.h"
#include "testing/server/campaign_world.h"
#include "testing/server/sample_bag.h"
#include "testing/server/sample_team.h"
#include "testing/server/new_role.h"
#include "testing/server/scripts.h"
#include "testing/server/test_server.h"

int main(int argc, char** argv) {
    CLI::App app{"Game server of the tests and the demo"};
    int port = 20000;
    double seconds = 0;
    testserver::LoginScript script;
    // The sample role has two heroines in its team and a few materials in its bag, so the demo's
    // home scene shows them and the demo can open the bag on something.
    script.editRole = [](module_core::PBMsgRoleBaseInfoRes& role) {
        testserver::addSampleTeam(role);
        testserver::addSampleBag(role);
    };
    app.add_option("--port", port, "TCP port on 127.0.0.1 (0: a free one)");
    app.add_option("--seconds", seconds, "Stop after this many seconds (0: run until killed)");
    app.add_option("--session", script.sessionId, "Session id of the session notice");
    app.add_option("--sequence", script.sequenceBase, "Sequence base of the session notice");
    app.add_option("--role-name", script.roleName, "Name of the sample role");
    bool noRole = false;
    app.add_flag("--no-role", noRole,
                 "The account has no role yet: the login goes through role creation (first "
                 "battle skipped) and logs in the role under the name the client chose");
    bool firstBattle = false;
    app.add_flag("--first-battle", firstBattle,
                 "With --no-role: the first battle is played (is_show 1, the sample battle) "
                 "before role creation");
    std::string serverList;
    app.add_option("--serverlist", serverList,
                   "A server list file to serve over loopback HTTP at /serverlist.xml (\"@ADDRESS@\" "
                   "in it: this server's address)")
        ->check(CLI::ExistingFile);
    std::string notices;
    app.add_option("--notices", notices,
                   "A login notice board file to serve over loopback HTTP at /login_notice.xml")
        ->check(CLI::ExistingFile);
    std::string fightConfig;
    app.add_option("--fight-config", fightConfig,
                   "The package's battle-skill file (fight_config.qmr): serves the campaign "
                   "world, whose pass check computes the battle with these lines")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);

    testserver::TestServer server(port);
    testserver::NewRoleScript newRole{script};
    if (firstBattle) newRole.firstBattle = testserver::sampleFightReport(true);
    if (noRole) testserver::answerRoleCreation(server, newRole);
    server.onConnection([&server, &script, &newRole, noRole](int) {
        server.awaitConnection();
        if (noRole) testserver::addNewRoleSteps(server, newRole);
        else testserver::addLoginSteps(server, script);
    });
    testserver::answerTimeVerification(server, script.serverTimeMs);
    std::unique_ptr<testserver::CampaignWorld> campaign;
    if (!fightConfig.empty()) {
        std::ifstream file(fightConfig, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        std::vector<std::string> lines = config::DBProtoManager::decodeFightLines(text);
        std::printf("campaign world: %zu battle-skill lines\n", lines.size());
        testserver::CampaignWorldSettings settings{
            lines, std::string(battle::builtInVerifyPrefix()), script.roleId, true};
        campaign = std::make_unique<testserver::CampaignWorld>(server, std::move(settings));
    }
    std::printf("test server listening on %s\n", server.address().c_str());
    if (!serverList.empty()) {
        std::ifstream file(serverList, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
        std::ifstream file(notices, std::ios::binary);
        server.serveText("/login_notice.xml",
                         std::string((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>()),
                         "text/xml");
        std::printf("notices at %s\n", server.http().url("/login_notice.xml").c_str());
    }
    std::fflush(stdout);

    auto start = std::chrono::steady_clock::now();
    std::size_t printed = 0;
    std::size_t passesPrinted = 0;
    while (true) {
        server.waitUntil([&] { return server.frameCount() > printed; },
                         std::chrono::milliseconds(500));
        std::vector<testserver::ClientFrame> frames = server.frames();
        for (; printed < frames.size(); ++printed) {
            const testserver::ClientFrame& f = frames[printed];
            std::printf("connection %d: %s session %llu sequence %u, %zu body bytes%s\n",
                        f.connection, protocol::describeId(f.id).c_str(),
                        static_cast<unsigned long long>(f.sessionId), f.sequence, f.body.size(),
                        f.decodeFailed ? " (body did not decode)" : "");
            // The role a new account asks for, so a road can check the lead and the name.
            if (f.id == module_core::ID_CREATE_ROLE_REQ) {
                if (auto req = f.as<module_core::PBMsgCreateRoleReq>()) {
                    std::printf("create role asked: name '%s', leader %d\n",
                                req->rolename().c_str(), req->leader());
                }
            }
        }
        if (campaign) {
            const auto checks = campaign->passChecks();
            for (; passesPrinted < checks.size(); ++passesPrinted) {
                const auto& c = checks[passesPrinted];
                std::printf(
                    "pass check: battle %d, digest %s, loops %d/%d, result %d/%d, "
                    "return code %d, stars %d\n",
                    c.battleId, c.digestMatched ? "matched" : "DIFFERS", c.clientLoops,
                    c.serverLoops, c.clientResult, c.serverResult, c.returnCode, c.stars);
            }
        }
        for (const std::string& failure : server.failures()) {
            std::printf("failure: %s\n", failure.c_str());
        }
        std::fflush(stdout);
        if (seconds > 0 &&
            std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) {
            break;
        }
    }
    return 0;
}

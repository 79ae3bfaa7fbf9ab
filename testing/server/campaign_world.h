// A scripted campaign on the test server: stage 1 with battles 10101 and 10102, the area and
// stage replies, the battle entry with a fight report built from the player's and the enemy's
// teams, and the pass check: the server computes the same battle from the teams it sent and
// accepts the pass only when the client's verification digest, loop count and result agree.
// A won pass answers the drop, then the pass notice with the battle's stars and the next
// battle unlocked.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

// The sample battle of the campaign's first battle: the player's heroine against one enemy,
// who falls to her when playerWins.
module_fight::PBFightReport sampleFightReport(bool playerWins);

struct CampaignWorldSettings {
    // The battle-skill lines both sides compute with.
    std::vector<std::string> skillLines;
    // The verification text's first field and the role id, as the client is configured.
    std::string verifyPrefix = "abc";
    int32_t roleId = 0;
    // The enemy of battle 10101 falls to the player's heroine; false makes it too strong.
    bool playerWins = true;
};

class CampaignWorld {
public:
    // Installs the standing answers of 5123, 5143, 5127 and 5129 on the server.
    CampaignWorld(TestServer& server, CampaignWorldSettings settings);

    struct PassCheck {
        int32_t battleId = 0;
        bool digestMatched = false;
        std::string clientKey, serverKey;
        int32_t clientLoops = 0, serverLoops = 0;
        int32_t clientResult = 0, serverResult = 0;
        int32_t returnCode = 0, stars = 0;
    };
    std::vector<PassCheck> passChecks() const;

private:
    std::vector<std::string> onEnterArea(const ClientFrame& frame);
    std::vector<std::string> onStagesInfo(const ClientFrame& frame);
    std::vector<std::string> onEnterBattle(const ClientFrame& frame);
    std::vector<std::string> onPassBattle(const ClientFrame& frame);

    CampaignWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::vector<PassCheck> m_checks;
    int32_t m_lastBattle = 0;
    int32_t m_firstStars = 0;
    bool m_firstPassed = false;
};

}  // namespace testserver

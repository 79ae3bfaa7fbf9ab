// The campaign world: stage 1 with battles 10101 and 10102 (the second unlocked by the first),
// the area and stage replies from the account's progress, the battle entry with a fight report
// built from the player's and the enemy's teams, and the pass check: the server computes the
// same battle from the teams it sent and accepts the pass only when the client's verification
// digest, loop count and result agree. A won pass costs the battle's stamina and answers the
// drop, then the pass notice with the battle's stars and the next battle unlocked, and the
// drop goes into the bag with the bag and numerical notices. The drop carries the team's
// experience (what each seat had and has), which the team's heroines keep; the first win of a
// stage's last battle adds the stage's first-clear drop with its notice. A three-star battle can be swept:
// stamina for each sweep, the drops into the bag. Entering a battle that is locked or unknown,
// without the stamina, or sweeping into a full bag is refused.
//
// Stage 1 has star chests at 2, 4 and 6 of its 6 stars and two stage boxes that open once battle
// 10101 is passed; stage 2 waits for the role's level 3; the elite stage 11 has one battle, 11101,
// of three attempts that a won pass or a sweep spends and gold resets restore, as many resets as
// the VIP level allows. The battle look-ups answer the account's records of the battles asked
// and which of them are open.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_fight.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

// The sample battle of the campaign's first battle: the player's heroine against one enemy,
// who falls to her when playerWins.
module_fight::PBFightReport sampleFightReport(bool playerWins);

// The stamina a battle or a sweep of it costs, and what it drops.
inline constexpr int32_t kCampaignBattleEnergy = 6;
inline constexpr int32_t kCampaignDropItem = 40001;
inline constexpr int32_t kCampaignDropCount = 2;
// The experience a won pass gives each heroine of the team but the main heroine, who rises with
// the role. A heroine's level stays at most the role's.
inline constexpr int32_t kCampaignHeroExp = 120;

// A stage's first-clear drop: sent with the first-pass notice and put in the bag the first time
// the stage's last battle is won (10102 for stage 1, 10201 for stage 2, 11101 for the elite
// stage 11); nothing for a battle that does not close its stage.
struct CampaignFirstDrop {
    int32_t item = 0;
    int32_t count = 0;
};
std::optional<CampaignFirstDrop> campaignFirstDrop(int32_t battle);

// The elite battle, its attempts, and the gold a reset of them costs.
inline constexpr int32_t kCampaignEliteBattle = 11101;
inline constexpr int32_t kCampaignEliteAttempts = 3;
inline constexpr int32_t kCampaignEliteResetGold = 50;
// The resets of an elite battle the VIP level allows: one, and one more every four levels.
constexpr int32_t campaignEliteResets(int32_t vipLevel) {
    return 1 + (vipLevel > 0 ? vipLevel : 0) / 4;
}

// The sandbox's accounts: the elite battle passed with three stars and no attempts left, so that
// the reset is there to try.
void addCampaignSample(PlayerState& player);

struct CampaignWorldSettings {
    // The enemy of battle 10101 falls to the player's heroine; false makes it too strong.
    bool playerWins = true;
};

// The pass check computes with the world's battle-skill lines and verification prefix, and the
// role id of the account that fought.
class CampaignWorld : public WorldModule {
public:
    // Handles 5123, 5143, 5127, 5129, the sweep 5139, the star chests 5137, the stage boxes
    // 5149, the elite resets 5145 and 5147, and the battle look-ups 5135 and 5151 on the world.
    explicit CampaignWorld(GameWorld& world, CampaignWorldSettings settings = {});
    std::string name() const override { return "campaign"; }

    struct PassCheck {
        int32_t battleId = 0;
        bool digestMatched = false;
        std::string clientKey, serverKey;
        int32_t clientLoops = 0, serverLoops = 0;
        int32_t clientResult = 0, serverResult = 0;
        int32_t returnCode = 0, stars = 0;
    };
    // Every pass check the record keeps, in order; passChecksFrom reads those numbered `first`
    // and on, and keepPassChecks bounds the record, as GameWorld's refusals.
    std::vector<PassCheck> passChecks() const;
    std::vector<PassCheck> passChecksFrom(std::size_t first, std::size_t* from = nullptr) const;
    void keepPassChecks(std::size_t count);

    // The elite resets as the VIP purchase sells them: why a battle has no resets (unknown, or
    // not an elite battle), the resets of a battle the player used, one reset (5147's answer:
    // the gold taken, the attempts restored, the battle's record and the gold notice, or the
    // refusal with nothing changed), and a new day, when every battle's resets start again.
    static std::optional<Reply> eliteRefusal(int32_t battle);
    static int32_t eliteResetsUsed(const PlayerState& player, int32_t battle);
    static Reply resetElite(PlayerState& player, int32_t battle);
    static void startEliteResetDay(PlayerState& player);

private:
    Reply onEnterArea(Session& session, const ClientFrame& frame);
    Reply onStagesInfo(Session& session, const ClientFrame& frame);
    Reply onEnterBattle(Session& session, const ClientFrame& frame);
    Reply onPassBattle(Session& session, const ClientFrame& frame);
    Reply onSweep(Session& session, const ClientFrame& frame);
    Reply onStarAward(Session& session, const ClientFrame& frame);
    Reply onOpenBox(Session& session, const ClientFrame& frame);
    Reply onEliteResetInfo(Session& session, const ClientFrame& frame);
    Reply onEliteReset(Session& session, const ClientFrame& frame);
    Reply onBattlesInfo(Session& session, const ClientFrame& frame);
    Reply onBattleStatus(Session& session, const ClientFrame& frame);

    GameWorld& m_world;
    CampaignWorldSettings m_settings;
    mutable std::mutex m_mutex;
    RecordWindow<PassCheck> m_checks;
    std::map<std::string, int32_t> m_lastBattle;  // per account: the battle it entered last
};

}  // namespace testserver

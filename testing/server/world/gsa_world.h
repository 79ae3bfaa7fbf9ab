// The cross-server single arena world: one stage (the middle one) that runs through a fixed
// schedule of phases, each status lasting a set time from the world's start: the score fights,
// then the knockouts from the last 32 to the final, each preparing, fighting and over. The
// world's clock moves only when a test passes time, so the client's stage timers and the
// world agree. Signed-up players get four opponents to fight for points; the knockout groups
// are 32 seeds paired best against worst, the lower seed winning except in the player's own
// match, which the player wins. Bought fights and new opponents cost the gold the sign-up reply
// names; a role below the arena's opening level neither enters nor signs up. What the state does
// not allow is refused.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "protocol/pb_gsa.pb.h"
#include "testing/server/world/game_world.h"

namespace testserver {

struct GsaWorldSettings {
    std::int32_t scoreSeconds = 600;   // the score phase
    std::int32_t prepareSeconds = 300; // each knockout phase: preparing, fighting, over
    std::int32_t fightSeconds = 60;
    std::int32_t endSeconds = 60;
    std::int32_t signUpCost = 0;
    std::int32_t fightTimes = 5;
    std::int32_t fightTimePrice = 20;  // gold for one bought fight
    // The fights an entrant may buy in the score phase: this many, and as many more for each VIP
    // level.
    std::int32_t fightBuysBase = 10;
    std::int32_t fightBuysPerVip = 10;
    std::int32_t refreshOppoCost = 10; // gold for a new set of opponents
    std::int32_t winScore = 30;
    std::int32_t playerSeed = 5;       // the player's seed in the knockouts
};

class GsaWorld : public WorldModule {
public:
    explicit GsaWorld(GameWorld& world, GsaWorldSettings settings = {});
    std::string name() const override { return "gsa"; }
    // Moves the world's clock on.
    void passSeconds(std::int32_t seconds);
    std::int64_t nowSeconds() const;
    // The phase and status at the world's clock, and when that status ends (Unix seconds).
    pb_gsa::EGSAFightType fightType() const;
    pb_gsa::EGSAStatus status() const;
    std::int64_t statusEnd() const;
    bool signedUp(const std::string& account) const;
    bool confirmed(const std::string& account) const;

private:
    struct Step {
        pb_gsa::EGSAFightType type;
        pb_gsa::EGSAStatus status;
        std::int64_t end;
    };
    struct Entrant {
        bool signedUp = false;
        bool confirmed = false;
        std::int32_t fightTimes = 0;
        std::int32_t score = 0;
        std::int32_t winTimes = 0;
        std::int32_t refreshes = 0;
        std::int32_t fightsBought = 0;
        std::set<std::int32_t> beaten;
    };
    const Step& step() const;
    void fillStat(pb_gsa::PBCGSAStat& stat) const;
    pb_gsa::PBMsgS2CSignUpInfoRes signUpInfo(const Session& session);
    std::vector<pb_gsa::PBMatchGroupInfo> groups(const Session& session, pb_gsa::EGSAFightType type) const;
    module_define::PBRoleDisplay seed(const Session& session, std::int32_t rank) const;
    module_fight::PBFightEndReport report(const Session& session, bool won, const module_define::PBRoleDisplay& other) const;

    Reply onSignUpInfo(Session&, const ClientFrame&);
    Reply onSignUp(Session&, const ClientFrame&);
    Reply onRefreshOppo(Session&, const ClientFrame&);
    Reply onBuyFightTimes(Session&, const ClientFrame&);
    Reply onFightOppo(Session&, const ClientFrame&);
    Reply onMatchGroup(Session&, const ClientFrame&);
    Reply onGroupInfo(Session&, const ClientFrame&);
    Reply onConfirm(Session&, const ClientFrame&);
    Reply onReport(Session&, const ClientFrame&);
    Reply onLookHeroList(Session&, const ClientFrame&);

    GameWorld& m_world;
    GsaWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::int64_t m_offset = 0;
    std::vector<Step> m_steps;
    std::map<std::string, Entrant> m_entrants;
};

}  // namespace testserver

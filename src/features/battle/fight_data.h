// The record of the battle in progress (type, id, replay flag, music, the start bundle with the
// features' own keys, round and stars) and the end routing by battle type. Each feature installs
// its own end route in the registry; a type without one ends the battle with no result screen.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/bundle.h"
#include "core/singleton.h"
#include "features/battle/layer_services.h"
#include "protocol/module_fight.pb.h"

namespace features::battle {

class FightData : public core::Singleton<FightData> {
public:
    // Values as the server and the end routes use them; a type outside 0 to 17 routes as the
    // last row (no result screen).
    enum BattleType : int32_t {
        FirstBattle = 0,
        Normal = 1,
        Plunder = 2,
        Arena = 3,
        Active = 4,
        Military = 5,
        GuildBoss = 6,
        WhereGo = 7,
        PalaceFight = 8,
        ActiveQingliang = 9,
        ServerFight = 10,
        Friend = 11,
        GuildMatch = 12,
        WorldBoss = 13,
        TowerStage = 14,
        TowerVein = 15,
        MultiPve = 16,
        GSAFight = 17,
    };
    static constexpr int32_t kFirstBattleId = 9999;
    static constexpr int32_t kDefaultAudioId = 101;

    // What an end route gets.
    struct EndContext {
        bool isWin = false;
        const module_fight::PBFightEndReportList* report = nullptr;  // null: no report
        int32_t srcDie = 0;
        int32_t decDie = 0;
        int32_t battleType = Normal;
        int32_t battleId = -1;
        int32_t star = 3;
        bool isReplay = false;
        core::BundlePtr bundle;  // the start bundle
    };
    using EndRoute = std::function<void(const EndContext&)>;

    void SetFightData(const core::BundlePtr& bundle, int32_t battleId, int32_t type,
                      bool isReplay);
    void ClearCurrentData();
    void SetStar(bool isWin, int32_t srcDie, int32_t decDie);
    static int32_t starsFor(bool isWin, int32_t srcDie, int32_t decDie);
    // Routes the outcome by battle type; `report` may be null.
    void FightEnd(bool isWin, const module_fight::PBFightEndReportList* report, int32_t srcDie,
                  int32_t decDie);
    // The two challenge-mode results below are defined by features/challenges, which owns the
    // caches they read and installs the routes that call them.
    // The military exam's result: both sides' hero states from the first end report against
    // the exam's cached hero lists (a hero of the cache that did not fight keeps its hit
    // points); nothing is sent without an end report.
    void MilitaryFightEnd(bool isWin, const module_fight::PBFightEndReportList* report);
    // The where-to-go hunt's result with the hunt's boss flag and the difficulty; nothing is
    // sent without an end report.
    void WhereGoFightEnd(bool isWin, const module_fight::PBFightEndReportList* report,
                         int32_t whereGoDifficult);
    // The first entry whose HeroID is heroId, or null.
    static const module_fight::PBClientHeroInfo* getHeroInfoByHeroId(
        const google::protobuf::RepeatedPtrField<module_fight::PBClientHeroInfo>& list,
        int32_t heroId);
    // 0 draw or not the player's report, else 1 won and 2 lost from the player's side.
    static int32_t IsWin(const module_fight::PBFightEndReport& report, int32_t roleId);

    // ---- the end-route registry: a later registration of a type replaces the earlier one ----
    void setEndRoute(int32_t type, EndRoute route);
    void clearEndRoutes();
    bool hasEndRoute(int32_t type) const { return m_routes.count(type) != 0; }

    static bool isAutoType(int32_t type);
    static bool isNonAutoType(int32_t type);

    int32_t decId = -1;
    int32_t loop = -1;
    bool IsFighting = false;
    int32_t Star = -1;
    int32_t mAudioId = -1;
    int32_t battleId = -1;
    core::BundlePtr fightData;
    bool isBattleReplay = false;
    int32_t fightType = Normal;
    const std::vector<int32_t> autoFightTypes{Plunder,     Arena,      GuildBoss, PalaceFight,
                                              ServerFight, Friend,     GuildMatch, WorldBoss,
                                              TowerVein,   MultiPve};
    const std::vector<int32_t> nonautoFightTypes{FirstBattle, Normal,         Active,    Military,
                                                 WhereGo,     ActiveQingliang, TowerStage};

private:
    friend class core::Singleton<FightData>;
    FightData() = default;
    std::map<int32_t, EndRoute> m_routes;
};

// Posts FIGHT_END without a bundle: the end of a battle with no result screen.
void postFightEndNow();

}  // namespace features::battle

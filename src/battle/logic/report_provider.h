// The one source from which battle playback pulls a battle: one FSquare per wave and one list
// of sections per step, with a Ret that says whether the wave or the battle has ended. The
// live provider computes the battle with the engine; the replay provider hands out a finished
// server report; FightReportReader runs any provider to its end without playback.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/logic/fight_types.h"
#include "battle/logic/report_parse.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"

namespace battle {

class CFightManager;

// What the card models read of the hero, non-player hero and fashion tables; installed at
// start-up by the module that owns the tables (inert until then: cards keep their defaults).
struct HeroCardRecord {
    int32_t heroId = 0;
    std::string heroName;
    int32_t color = 0;
    int32_t resId = 0;
    int32_t orientationId = 0;
};
struct NpcHeroCardRecord {
    int32_t resId = 0;
    int32_t color = 0;
    std::string npcName;
    bool isBoss = false;
    int32_t orientationId = 0;
};
struct CardTables {
    std::function<std::optional<HeroCardRecord>(int32_t heroId)> hero;
    std::function<std::optional<NpcHeroCardRecord>(int32_t npcHeroId)> npcHero;
    // The picture that a fashion puts on the main heroine.
    std::function<std::optional<int32_t>(int32_t fashionId)> fashionResId;
};
void setCardTables(CardTables tables);
const CardTables& cardTables();

using SectionList = std::vector<FSection>;

class IFightReportProvider {
public:
    virtual ~IFightReportProvider() = default;

    virtual Ret getSection(std::optional<SectionList>& sections) = 0;
    virtual Ret getSquare(std::optional<FSquare>& square) = 0;
    virtual int32_t RequestFightReport(pb::PBFightEndReportList& report_list, int32_t& src_hero_die,
                                       int32_t& dec_hero_die) = 0;
    virtual void pushHeroForSkill(int32_t heroSquare, int32_t heroIndex, bool autoRequest) = 0;
    virtual void disableHeroSkill() = 0;
    virtual void setAutoFight(bool autoFight) = 0;
    virtual void resetData() = 0;
    // None for a replay.
    virtual const std::vector<module_drop::PBDropList>* dropBoxes() const = 0;
    virtual int32_t decs() const = 0;
    virtual const std::vector<int32_t>& heroIds() const = 0;
    virtual const module_drop::PBDropList* getHeroDrop(int32_t index) const = 0;

    // The skip rules' battle type, 0 without rules.
    int32_t BattleType() const { return m_SkipControl ? m_SkipControl->fight_type() : 0; }
    int32_t mapId() const { return mMapId; }
    void setMapId(int32_t id) { mMapId = id; }
    bool isWalk() const { return decs() > 1; }
    const std::optional<pb::PBFightPlayerControl>& SkipControl() const { return m_SkipControl; }

    // The card models of one presentation formation (side 1 the source, -1 the target).
    static void InitSquareHero(const pb::PBClientSquare* square, std::vector<FCard>& cards,
                               int32_t type);

protected:
    int32_t mMapId = 0;
    std::optional<pb::PBFightPlayerControl> m_SkipControl;
    std::vector<int32_t> mHeroIds;
};

class FightReportProvider final : public IFightReportProvider {
public:
    // Starts the battle on the engine, which keeps the report for the battle.
    FightReportProvider(std::shared_ptr<const pb::PBFightReport> fight,
                        std::optional<std::vector<module_drop::PBDropList>> boxes,
                        CFightManager& engine);
    FightReportProvider(const pb::PBFightReport& fight,
                        std::optional<std::vector<module_drop::PBDropList>> boxes,
                        CFightManager& engine);
    // The same on the process-wide engine.
    FightReportProvider(const pb::PBFightReport& fight,
                        std::optional<std::vector<module_drop::PBDropList>> boxes);

    Ret getSection(std::optional<SectionList>& sections) override;
    Ret getSquare(std::optional<FSquare>& square) override;
    int32_t RequestFightReport(pb::PBFightEndReportList& report_list, int32_t& src_hero_die,
                               int32_t& dec_hero_die) override;
    void pushHeroForSkill(int32_t heroSquare, int32_t heroIndex, bool autoRequest) override;
    void disableHeroSkill() override { canHeroSkill = false; }
    void setAutoFight(bool value) override { autoFight = value; }
    void resetData() override {}
    const std::vector<module_drop::PBDropList>* dropBoxes() const override {
        return mDropBoxes ? &*mDropBoxes : nullptr;
    }
    int32_t decs() const override { return mDecs; }
    const std::vector<int32_t>& heroIds() const override { return mHeroIds; }
    const module_drop::PBDropList* getHeroDrop(int32_t index) const override;

    // Whether any wave started: a report without waves is a failed battle, not a won one.
    bool playedAnyWave() const { return m_playedWave; }

private:
    CFightManager* m_engine;
    bool autoFight = true;
    bool canHeroSkill = true;
    std::optional<std::vector<module_drop::PBDropList>> mDropBoxes;
    int32_t mDecs = 0;
    std::vector<std::map<int32_t, std::optional<module_drop::PBDropList>>> mHeroDrops;
    bool m_playedWave = false;
};

class FightReportReplayProvider final : public IFightReportProvider {
public:
    explicit FightReportReplayProvider(const pb::PBFightEndReport& fightEndReport);

    Ret getSection(std::optional<SectionList>& sections) override;
    Ret getSquare(std::optional<FSquare>& square) override;
    // Appends the replayed report and counts its Dead units per side (the engine's counters
    // belong to the last live battle, not to this one).
    int32_t RequestFightReport(pb::PBFightEndReportList& report_list, int32_t& src_hero_die,
                               int32_t& dec_hero_die) override;
    void pushHeroForSkill(int32_t, int32_t, bool) override {}
    void disableHeroSkill() override {}
    void setAutoFight(bool) override {}
    void resetData() override { mCurrentReportIndex = -1; }
    const std::vector<module_drop::PBDropList>* dropBoxes() const override { return nullptr; }
    int32_t decs() const override { return static_cast<int32_t>(mReportList.size()); }
    const std::vector<int32_t>& heroIds() const override { return mHeroIds; }
    const module_drop::PBDropList* getHeroDrop(int32_t) const override { return nullptr; }

private:
    std::vector<pb::PBFightEndReport> mReportList;
    int32_t mCurrentReportIndex = -1;
    std::vector<SectionList> mSections;
    size_t m_nextSection = 0;
};

class FightReportReader {
public:
    static module_define::E_FIGHT_RESULT read(IFightReportProvider& provider,
                                              pb::PBFightEndReportList& report);
};

}  // namespace battle

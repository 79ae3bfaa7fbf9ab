// The engine of one wave: one source formation against one target formation, pulled one step at
// a time. A step is one queued anger skill or the next turn of the round's order, followed by
// the passive reactions to what happened; each step yields its command record.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "battle/logic/fight_types.h"
#include "battle/logic/passive.h"

namespace battle {

class BattleLog;
class CFightManager;
class CSkillMgr;
class CSquare;
class CSquareHero;
class IBattleRandom;

struct stActionPoint {
    int32_t point = 0;
    CSquare* src = nullptr;
    CSquare* des = nullptr;
};

// The step records of a wave as plain units: every step's units end to end, and where each
// step ends. The protobuf form is written from it only when a caller reads the wave's records.
struct WaveRecord {
    std::vector<CmdUnit> units;
    std::vector<uint32_t> stepEnds;

    void clear() {
        units.clear();
        stepEnds.clear();
    }
    // Appends one PBCmdAct per step to `to`.
    void writeTo(pb::PBCmdActAll& to) const;
};

struct stPoint {
    CSquare* square = nullptr;
    int32_t point = 0;
};

class CFightLogic {
public:
    static constexpr int32_t LIST_MAX_COUNT = 12;
    // The points of a formation (CSquare::HERO_MAX_COUNT).
    static constexpr size_t kFormationPoints = 7;
    // How deeply skill uses, passive firings and buff reactions may nest inside one another,
    // and how many nested ones one step may run. Only configuration that chains them without
    // end (a repeat with a certain chance, passives that answer each other) gets there: chains
    // that rest on chances end long before, and must, since the server computes the same
    // battle without a cut. The depth also keeps the recursion well inside the stack.
    static constexpr int32_t kMaxNesting = 64;
    static constexpr int32_t kMaxNestedPerStep = 256;

    CFightLogic(CFightManager& driver, const CSkillMgr& skills, IBattleRandom& random,
                BattleLog& log);

    // Back to the state of a new engine, keeping the storage of the records for reuse.
    void Reset();
    int32_t InitFight(CSquare* src, const pb::PBSquareReport* src_report, CSquare* dec,
                      const pb::PBSquareReport* dec_report, bool isPlot);
    // One step; the record is the one this step filled. Once the wave has ended, a further
    // call answers the same result with an empty record and changes nothing.
    Ret RequestCommand(pb::PBCmdAct& record);
    // The same, with the step's units as the engine keeps them instead of a protobuf record
    // (which costs more to fill than the rest of a step's record keeping): `units` stays
    // valid until the next step is asked for or the next wave starts.
    Ret requestStep(std::span<const CmdUnit>& units);
    // Fills a protobuf record with a step's units (the record's earlier units are reused).
    void writeStepRecord(pb::PBCmdAct& to, std::span<const CmdUnit> step) const;
    int32_t AddCommadAll();
    // Queues an anger skill: -1 when no fighter of the wave has this index or the fighter has
    // no anger skill, else 0 (queued, already queued, or anger not full).
    int32_t PushPlayerCommand(int32_t heroIndex);
    // Written for every unit from all over the engine, so it is defined here and always inlined
    // (the compiler keeps it out of line otherwise, with a full call frame for a few stores);
    // a death or a hurt is also counted for the battle.
    [[gnu::always_inline]] int32_t SetCommand(int32_t code, int32_t src_type, int32_t heroIndex,
                                              int32_t param) {
        const int32_t actionId =
            clampToInt32(static_cast<int64_t>(code) + 1000 * int64_t{src_type});
        m_wave.units.push_back({loop, actionId, heroIndex, param});
        // The unit's code is the one given whenever the id was formed without a carry (most
        // call sites pass constants, so this folds away).
        const int32_t ucode = (src_type == 0 || src_type == 1) && code >= 0 && code < 1000
                                  ? code
                                  : unitCode(actionId);
        if ((m_answerableCodes & passiveCaseBit(ucode)) != 0) {
            m_answerable.push_back(static_cast<uint32_t>(m_wave.units.size() - 1));
        }
        if (code == pb::Dead || code == pb::Hurt) countDeathOrHurt(code, heroIndex, param);
        return 0;
    }
    // The fighter of the wave with this index (the source formation's first), or none.
    CSquareHero* GetHeroByIndex(int32_t index) const {
        const IndexedHero* entry = findIndex(index);
        return entry != nullptr ? entry->hero : nullptr;
    }
    static void RefreshClientSquareReport(const CSquare& square, pb::PBClientSquare& snapshot);
    void RefreshClientSquareReports();
    int32_t GetFightEndReport(pb::PBFightEndReport& report) const;
    // The same for an ended wave, moving the wave's records and snapshots out instead of
    // copying them (they are no longer needed once the wave has ended).
    void MoveFightEndReport(pb::PBFightEndReport& report);
    // The same, but the step records go into `record` as plain units (its earlier storage is
    // kept for the next wave) and the report's command list is left empty, for the caller to
    // fill from `record` if the report is ever read.
    void MoveFightEndReport(pb::PBFightEndReport& report, WaveRecord& record);

    Ret FightResult() const { return fight_result_; }
    int32_t Loop() const { return loop; }
    int32_t LoopMax() const { return loop_max; }
    void setLoopMax(int32_t value) { loop_max = value; }
    bool waveEnded() const { return m_waveEnded; }
    bool hasWave() const { return src_square != nullptr && dec_square != nullptr; }

    // The other formation of the wave.
    CSquare* otherSquare(const CSquare* square) const {
        return square == src_square ? dec_square : src_square;
    }
    // Called by every action that writes a fighter's one-action attribute layer: the pass
    // after each step clears those layers, and skips a formation none of whose layers was
    // written and none of whose fighters has an entry to fire then.
    void noteTempAttrWritten(const CSquare* square) {
        if (square != dec_square) m_afterStepWork[0] = true;
        if (square != src_square) m_afterStepWork[1] = true;
    }
    IBattleRandom& random() const { return *m_random; }
    const CSkillMgr& skills() const { return *m_skills; }
    BattleLog& log() const { return *m_log; }
    int32_t breakDefCoeff() const;
    // The wave's step records so far (written from the plain units when asked).
    const pb::PBCmdActAll& reportCmd() const;
    // The units written so far in the step being computed.
    const pb::PBCmdAct& stepRecord() const;
    void clearStepRecord() {
        m_wave.units.resize(stepBegin());
        m_answerable.clear();
    }
    const pb::PBClientSquare& srcClientSquare() const { return src_client_square_report; }
    const pb::PBClientSquare& decClientSquare() const { return dec_client_square_report; }
    size_t queuedAngerSkills() const { return conList.size(); }

    // Nesting guard: false (with a warning) when the limit is reached; every true must be
    // matched by leaveNesting.
    bool enterNesting() {
        if (m_nesting >= kMaxNesting || (m_nesting > 0 && m_nestedThisStep >= kMaxNestedPerStep)) {
            return refuseNesting();
        }
        if (m_nesting > 0) ++m_nestedThisStep;
        ++m_nesting;
        return true;
    }
    void leaveNesting() { --m_nesting; }

    CSquare* src_square = nullptr;
    CSquare* dec_square = nullptr;
    bool add_action_show_ = true;

private:
    // Warns once that the nesting limit was reached; false.
    bool refuseNesting();
    void ClearFight();
    void BuildTurnOrder();
    Ret ControlAction();
    Ret CommonAction();
    // The reactions to the step's units before `end` (the ones written by the step's action).
    void CommandActionEvent(size_t end);
    // The passiveCaseBit of every unit code the reactions after a step must look at: the
    // attacks (they name the attacker of the units after them), the deaths (they always have
    // reactions to run), the hurts when a fighter of the wave answers a hurt dealt or taken,
    // and every other code a fighter of the wave has a command entry for.
    static uint64_t answerableCodes(uint64_t waveCmdCases) {
        constexpr uint64_t kHurtCases = passiveCaseBit(pb::AttackHurt) | passiveCaseBit(pb::Hurt);
        uint64_t codes = waveCmdCases & ~passiveCaseBit(pb::Hurt);
        if ((waveCmdCases & kHurtCases) != 0) codes |= passiveCaseBit(pb::Hurt);
        return codes | passiveCaseBit(pb::Attack) | passiveCaseBit(pb::Dead);
    }
    void AdviserAddAnger();
    void FightEnd(Ret ret);
    void SquareBackAttr();
    void AfterStepEvents(CSquare* square);
    CSquare* squareOfIndex(int32_t heroIndex) const;
    void countDeathOrHurt(int32_t code, int32_t heroIndex, int32_t param);
    // The code of a unit's action id (the id less 1000 times its source type), as the
    // remainder by 1000 gives it, without the division for the source types 0 and 1.
    static int32_t unitCode(int32_t actionId) {
        if (actionId >= 0 && actionId < 1000) return actionId;
        if (actionId >= 1000 && actionId < 2000) return actionId - 1000;
        return actionId % 1000;
    }
    // The fighters of the wave's two formations by index, source first, each in point order,
    // so that the first match is the one a search of the source and then the target formation
    // finds. Built when the wave starts: a wave's formations keep their fighters while it runs.
    struct IndexedHero {
        int32_t index = 0;
        CSquareHero* hero = nullptr;
        CSquare* square = nullptr;
    };
    void indexHeroes();
    const IndexedHero* findIndex(int32_t index) const {
        if (index >= 0 && index < kDirectIndices) {
            const uint8_t entry = m_direct[static_cast<size_t>(index)];
            return entry != 0 ? &m_indexed[entry - 1u] : nullptr;
        }
        for (size_t i = 0; i < m_indexedCount; ++i) {
            if (m_indexed[i].index == index) return &m_indexed[i];
        }
        return nullptr;
    }
    std::array<IndexedHero, 2 * kFormationPoints> m_indexed{};
    size_t m_indexedCount = 0;
    // Indices below kDirectIndices (all of them in the reports the server sends) are found
    // without a search: 1 + the position in m_indexed of the first fighter with the index, or 0.
    static constexpr int32_t kDirectIndices = 64;
    std::array<uint8_t, kDirectIndices> m_direct{};

    CFightManager* m_driver;
    const CSkillMgr* m_skills;
    IBattleRandom* m_random;
    BattleLog* m_log;

    const pb::PBSquareReport* src_square_report = nullptr;
    const pb::PBSquareReport* dec_square_report = nullptr;
    pb::PBClientSquare src_client_square_report;
    pb::PBClientSquare dec_client_square_report;
    int32_t loop_max = 0;
    int32_t loop = 0;
    bool loopBegin = true;
    // The round's turn order, built at the start of the round (at most every point of both
    // formations) and taken from the front.
    struct TurnOrder {
        std::array<stActionPoint, 2 * kFormationPoints> entries{};
        size_t head = 0;
        size_t end = 0;

        bool empty() const { return head == end; }
        void clear() { head = end = 0; }
        void push_back(const stActionPoint& entry) { entries[end++] = entry; }
        const stActionPoint& front() const { return entries[head]; }
        void pop_front() { ++head; }
    };
    TurnOrder comList;
    std::vector<stActionPoint> conList;
    // Every step's units of the wave, and its protobuf form, written when a caller asks for it
    // (m_reportCmdSteps is the number of steps it holds). The units after the last step's end
    // are those written since that step: those written outside a step (the wave's start
    // events), with which the next step's record opens, then the step's own. Each unit is
    // written here once, where it stays.
    WaveRecord m_wave;
    size_t stepBegin() const { return m_wave.stepEnds.empty() ? 0 : m_wave.stepEnds.back(); }
    std::span<const CmdUnit> stepUnits() const {
        return std::span<const CmdUnit>(m_wave.units).subspan(stepBegin());
    }
    // The passiveCaseBit of every command entry's case of the wave's fighters: a unit whose
    // dispatch no fighter answers is passed over without looking its fighter up. A wave's
    // fighters keep their entries while it runs.
    uint64_t m_waveCmdCases = 0;
    uint64_t m_answerableCodes = answerableCodes(0);
    // The positions in m_wave.units of the units since the last step that the reactions after
    // the step must look at (the attacks, and the units some fighter of the wave may answer),
    // in order: the reactions walk these instead of every unit of the step.
    std::vector<uint32_t> m_answerable;
    mutable pb::PBCmdActAll report_cmd_;
    mutable size_t m_reportCmdSteps = 0;
    // The protobuf form of the units since the last step, made when a caller asks for it.
    mutable pb::PBCmdAct m_unitsRecord;
    // Units taken off the end of a shorter step record, kept whole for the next longer one: a
    // unit put back has all four fields written again, so it needs no clearing in between.
    struct SpareUnits {
        std::vector<pb::PBCmdUnit*> units;
        SpareUnits() = default;
        SpareUnits(const SpareUnits&) = delete;
        SpareUnits& operator=(const SpareUnits&) = delete;
        ~SpareUnits() {
            for (pb::PBCmdUnit* unit : units) delete unit;
        }
    };
    mutable SpareUnits m_spareUnits;
    bool isplot = false;
    Ret fight_result_ = Ret::Lose;
    bool m_waveEnded = false;
    // Per formation (source, then target): whether the pass after a step has anything to do,
    // either a one-action layer that may have been written or a fighter's entries to fire.
    std::array<bool, 2> m_afterStepWork{true, true};
    std::array<bool, 2> m_hasStepEntries{true, true};
    int32_t m_nesting = 0;
    int32_t m_nestedThisStep = 0;
    bool m_nestingWarned = false;
};

// Writing units and using skills on behalf of fighters.
class CFightProcess {
public:
    static int32_t addReport(CFightLogic& fight, const CSquareHero& hero, int32_t code,
                             int32_t src_type, int32_t param);
    static int32_t UseSkill(CFightLogic& fight, CSquare* src, CSquare* des, int32_t point,
                            int32_t skill_id, bool is_add_anger);
    static CSquareHero* GetSquareHero(const stPoint& point);
};

}  // namespace battle

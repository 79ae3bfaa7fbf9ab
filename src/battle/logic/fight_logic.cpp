/*
 * Runs one wave of a battle between two squares, step by step. InitFight sets the wave up, and
 * each requestStep lets one fighter act, runs the reactions and closes the step. Everything that
 * happens is appended as units to m_wave, with stepEnds marking where each step stops; protobuf
 * records are written from that list when asked for. m_answerable holds the positions of the open
 * step's units that passives may answer. CFightProcess::UseSkill is the way a skill enters this
 * flow, and the report methods copy or move the finished wave out.
 */
#include "battle/logic/fight_logic.h"

#include <fmt/format.h>

#include <span>
#include <utility>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/buff.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/skill_mgr.h"
#include "battle/logic/square.h"
#include "engine/log.h"

namespace battle {

namespace {
// Declared ahead because the record writers below use it before its definition.
void writeRecord(std::span<const CmdUnit> from, pb::PBCmdAct& to);
}  // namespace

// The four collaborators are kept as pointers, so they must outlive this object.
CFightLogic::CFightLogic(CFightManager& driver, const CSkillMgr& skills, IBattleRandom& random,
                         BattleLog& log)
    : m_driver(&driver), m_skills(&skills), m_random(&random), m_log(&log) {
    m_wave.units.reserve(128);
    m_answerable.reserve(64);
}

// Const, yet it rewrites one shared record: the reference shows the new content after the next
// call, so copy it to keep a step.
const pb::PBCmdAct& CFightLogic::stepRecord() const {
    writeStepRecord(m_unitsRecord, stepUnits());
    return m_unitsRecord;
}

void CFightLogic::writeStepRecord(pb::PBCmdAct& to, std::span<const CmdUnit> step) const {
    auto* units = to.mutable_cmd_list();
    // Units of a record on an arena belong to that arena and must not be mixed with the heap-made
    // spare units, so such a record is simply overwritten.
    if (to.GetArena() != nullptr) {
        writeRecord(step, to);
        return;
    }
    // The units of a shorter record are kept here rather than in the caller's record, so that
    // a record the caller makes anew (one a battle) is filled from them without allocations.
    const int n = static_cast<int>(step.size());
    // Example: a record of 10 units and a step of 4 move 6 units to the spares; if the same record
    // next needs 7, it takes 3 of them back. When the spares run out, writeRecord adds the rest.
    std::vector<pb::PBCmdUnit*>& spare = m_spareUnits.units;
    // The record has no arena (checked above) and the spare units were made on the heap, so
    // the moves need none of the arena checks of the safe forms.
    if (units->size() > n) {
        const size_t kept = spare.size();
        // The spare list grows first, as the extraction writes the pointers into that room and
        // hands over their ownership.
        spare.resize(kept + static_cast<size_t>(units->size() - n));
        units->UnsafeArenaExtractSubrange(n, units->size() - n, spare.data() + kept);
    }
    while (units->size() < n && !spare.empty()) {
        units->UnsafeArenaAddAllocated(spare.back());
        spare.pop_back();
    }
    writeRecord(step, to);
}

// Step ends of 3, 3 and 7 give three records: units 0 to 2, none, and units 3 to 6. A step without
// units thus keeps its place. Records are appended, so a caller that wants just this wave clears
// the target first.
void WaveRecord::writeTo(pb::PBCmdActAll& to) const {
    const std::span<const CmdUnit> all(units);
    uint32_t begin = 0;
    for (uint32_t end : stepEnds) {
        writeRecord(all.subspan(begin, end - begin), *to.add_all_cmd_list());
        begin = end;
    }
}

const pb::PBCmdActAll& CFightLogic::reportCmd() const {
    // The number of steps serves as the version of the cached record. That works because a wave's
    // steps are only appended, and because starting or moving out a wave sets the count back to 0;
    // otherwise a new wave of equal length would get the old records.
    if (m_reportCmdSteps != m_wave.stepEnds.size()) {
        report_cmd_.Clear();
        m_wave.writeTo(report_cmd_);
        m_reportCmdSteps = m_wave.stepEnds.size();
    }
    return report_cmd_;
}

int32_t CFightLogic::breakDefCoeff() const {
    return m_driver->break_def_coeff_;
}

// Warns once per wave, as ClearFight resets the flag, and answers false on each call.
bool CFightLogic::refuseNesting() {
    if (!m_nestingWarned) {
        engine::Log::warningf(
            "battle: skill and passive chain nested {} deep ({} nested "
            "uses) in round {}; the further uses are skipped",
            m_nesting, m_nestedThisStep, loop);
        m_nestingWarned = true;
    }
    return false;
}

// Drops what belongs to one wave. The limit of rounds, the plot flag and the last result are left
// alone; Reset clears those too.
void CFightLogic::ClearFight() {
    loop = 0;
    loopBegin = true;
    comList.clear();
    conList.clear();
    src_square = nullptr;
    dec_square = nullptr;
    m_indexedCount = 0;
    m_direct.fill(0);
    src_square_report = nullptr;
    dec_square_report = nullptr;
    // Cleared rather than replaced: a cleared list keeps its storage for the next wave to
    // fill, so a wave's records cost no allocation once a battle has run.
    m_wave.clear();
    m_answerable.clear();
    if (m_reportCmdSteps != 0) report_cmd_.Clear();
    m_reportCmdSteps = 0;
    m_waveCmdCases = 0;
    m_answerableCodes = answerableCodes(0);
    src_client_square_report.Clear();
    dec_client_square_report.Clear();
    m_waveEnded = false;
    m_afterStepWork = {true, true};
    m_hasStepEntries = {true, true};
    m_nesting = 0;
    m_nestedThisStep = 0;
    m_nestingWarned = false;
}

// Both squares and both reports must be non-null. Their addresses are kept, so they must stay
// alive for the whole wave; the reports are read again for their owner ids at the end.
int32_t CFightLogic::InitFight(CSquare* src, const pb::PBSquareReport* src_report, CSquare* dec,
                               const pb::PBSquareReport* dec_report, bool isPlot) {
    ClearFight();
    src->ClearFight();
    dec->ClearFight();
    src_square = src;
    dec_square = dec;
    // Comes before the begin events, because looking up a fighter by index during them needs the
    // table.
    indexHeroes();
    // The union of the cases that the fighters' passives answer; CommandActionEvent uses it to
    // pass over units nobody reacts to.
    for (size_t i = 0; i < m_indexedCount; ++i) {
        m_waveCmdCases |= m_indexed[i].hero->hero_logic_mgr.cmdCases();
    }
    m_answerableCodes = answerableCodes(m_waveCmdCases);
    src_square_report = src_report;
    dec_square_report = dec_report;
    isplot = isPlot;
    src->SquareBeginEvent(*this, dec);
    dec->SquareBeginEvent(*this, src);
    // A wave's fighters and their entries stay as they are until the next wave starts.
    m_hasStepEntries = {src->hasStepEntries(), dec->hasStepEntries()};
    m_afterStepWork = {true, true};
    // Taken after the begin events, so the snapshots include what those events changed.
    src->GetClientSquarePB(*src_report, src_client_square_report);
    dec->GetClientSquarePB(*dec_report, dec_client_square_report);
    return 0;
}

void CFightLogic::Reset() {
    ClearFight();
    loop_max = 0;
    isplot = false;
    fight_result_ = Ret::Lose;
    add_action_show_ = true;
}

// Lists the fighters of a round by turns from both sides, lowest point first. The side with more
// power begins, and src does on a tie. If the first side has points 0 and 2 and the second has
// point 1, the order is 0, 1, 2; once one side runs out, the other's remaining fighters follow one
// another.
void CFightLogic::BuildTurnOrder() {
    comList.clear();
    CSquare* first = src_square;
    CSquare* second = dec_square;
    if (dec_square->power > src_square->power) std::swap(first, second);
    int32_t a = 0;
    int32_t b = 0;
    while (a < CSquare::HERO_MAX_COUNT || b < CSquare::HERO_MAX_COUNT) {
        while (a < CSquare::HERO_MAX_COUNT && first->getSquareHero(a) == nullptr) ++a;
        if (a < CSquare::HERO_MAX_COUNT) comList.push_back({a++, first, second});
        while (b < CSquare::HERO_MAX_COUNT && second->getSquareHero(b) == nullptr) ++b;
        if (b < CSquare::HERO_MAX_COUNT) comList.push_back({b++, second, first});
    }
}

namespace {
void writeUnit(const CmdUnit& unit, pb::PBCmdUnit& out) {
    out.set_loop(unit.loop);
    out.set_actionid(unit.actionId);
    out.set_heroindex(unit.heroIndex);
    out.set_param(unit.param);
}

void writeRecord(std::span<const CmdUnit> from, pb::PBCmdAct& to) {
    auto* units = to.mutable_cmd_list();
    const int n = static_cast<int>(from.size());
    // The caller's units are overwritten in place (all four fields, so nothing of the old
    // content stays); the surplus is removed but kept cleared, for the next steps to fill.
    while (units->size() > n) units->RemoveLast();
    const int kept = units->size();
    for (int i = 0; i < kept; ++i) writeUnit(from[static_cast<size_t>(i)], *units->Mutable(i));
    for (int i = kept; i < n; ++i) writeUnit(from[static_cast<size_t>(i)], *units->Add());
}
}  // namespace

// The record is overwritten in full. After an error or on an ended wave it is left with no units.
Ret CFightLogic::RequestCommand(pb::PBCmdAct& record) {
    std::span<const CmdUnit> units;
    const Ret result = requestStep(units);
    writeStepRecord(record, units);
    return result;
}

// Plays one step and returns its result. The span points into the wave's list, so use it before
// more units are written or the wave is cleared or moved. Asking with no wave, or after the wave
// has ended, closes no step and gives an empty span.
Ret CFightLogic::requestStep(std::span<const CmdUnit>& units) {
    units = {};
    if (!hasWave()) {
        engine::Log::error("battle: a step was asked for before any wave started");
        return Ret::Error;
    }
    // An ended wave answers its result again and records nothing more.
    if (m_waveEnded) return fight_result_;
    // Units written since the last step (the wave's start events) open the step's record.
    m_nesting = 0;
    m_nestedThisStep = 0;
    // An empty queue means that all turns of the round are spent, so a new round begins and
    // loopBegin holds for this one step.
    if (comList.empty()) {
        loopBegin = true;
        loop = wrapAdd(loop, 1);
        BuildTurnOrder();
    } else {
        loopBegin = false;
    }
    Ret result;
    // Checked first, so a wave in which both sides have lost counts as a loss.
    if (src_square->isLost()) {
        fight_result_ = Ret::Lose;
        result = Ret::Lose;
    } else if (dec_square->isLost()) {
        // May write units for restored life and anger, which still belong to this step because it
        // is closed further down.
        FightEnd(Ret::Win);
        result = Ret::Win;
    } else if (loop >= loop_max) {
        fight_result_ = Ret::Lose;
        result = Ret::Lose;
    } else {
        if (loopBegin) {
            src_square->TriggerEveryAction(*this);
            dec_square->TriggerEveryAction(*this);
        }
        // Queued anger skills go first; a negative result hands the step to the turn order.
        result = ControlAction();
        if (static_cast<int32_t>(result) < 0) result = CommonAction();
        // The size is taken before the reactions run, so the units they add are not answered in
        // turn.
        CommandActionEvent(m_wave.units.size());
        // An empty queue here means that the round's last turn has just been taken.
        if (comList.empty()) AdviserAddAnger();
        add_action_show_ = false;
        AfterStepEvents(src_square);
        AfterStepEvents(dec_square);
        add_action_show_ = true;
    }
    if (result == Ret::Win || result == Ret::Lose) m_waveEnded = true;
    // Taken while the step is open. The push then closes it at the current size, so units written
    // later count towards the next step, and the answered positions are dropped.
    units = stepUnits();
    m_wave.stepEnds.push_back(static_cast<uint32_t>(m_wave.units.size()));
    m_answerable.clear();
    return result;
}

// Clears each fighter's temporary data, then lets its entries act. The pass is skipped when
// nothing was written for this side since the last one and its fighters have no step entries.
void CFightLogic::AfterStepEvents(CSquare* square) {
    const size_t side = square == src_square ? 0 : 1;
    if (!m_afterStepWork[side] && !m_hasStepEntries[side]) return;
    // Set again by any write during the pass below (an entry that fires may write a layer that
    // this pass has already cleared); the next pass then runs in full.
    m_afterStepWork[side] = false;
    for (int32_t p = 0; p < CSquare::HERO_MAX_COUNT; ++p) {
        CSquareHero* hero = square->GetSquareHero(p);
        if (hero == nullptr) continue;
        hero->ClearLogicTempData();
        hero->hero_logic_mgr.HeroActioneEvent(*this, *hero, nullptr);
    }
}

int32_t CFightLogic::AddCommadAll() {
    // Each step's record already stands in the wave's list, in step order.
    return 0;
}

// Uses the first queued skill that works. An entry whose fighter is gone or no longer has full
// anger is dropped, while one whose action fails stays queued and the next is tried.
Ret CFightLogic::ControlAction() {
    size_t i = 0;
    while (i < conList.size()) {
        // Copied, because the action below may change conList and invalidate a reference.
        const stActionPoint entry = conList[i];
        CSquareHero* hero = entry.src != nullptr ? entry.src->getSquareHero(entry.point) : nullptr;
        if (hero == nullptr || !hero->angerFull()) {
            conList.erase(conList.begin() + static_cast<std::ptrdiff_t>(i));
            // The next entry has moved to position i, so i stays as it is.
            continue;
        }
        if (hero->Action(*this, entry.src, entry.des, true) >= 0) {
            // The reactions of the skill may have changed the queue; remove this entry by value.
            for (auto it = conList.begin(); it != conList.end(); ++it) {
                if (it->point == entry.point && it->src == entry.src && it->des == entry.des) {
                    conList.erase(it);
                    break;
                }
            }
            return Ret::Success;
        }
        ++i;
    }
    return Ret::Empty;
}

// Takes fighters off the turn order until one acts, so those who cannot act do not cost a step
// each. If none does, Repeated is returned, which does not end the wave.
Ret CFightLogic::CommonAction() {
    for (int32_t tries = 0; tries < LIST_MAX_COUNT && !comList.empty(); ++tries) {
        const stActionPoint entry = comList.front();
        comList.pop_front();
        CSquareHero* hero = entry.src != nullptr ? entry.src->getSquareHero(entry.point) : nullptr;
        if (hero == nullptr) continue;
        // Units already written in this step also end the search, even when the action itself
        // failed; this includes units from the start of the wave or round.
        if (hero->Action(*this, entry.src, entry.des, false) >= 0 ||
            m_wave.units.size() != stepBegin()) {
            return Ret::Success;
        }
    }
    return Ret::Repeated;
}

// Queues a fighter's anger skill for a coming step. A result of -1 means no wave, an unknown index
// or no such skill. A result of 0 does not prove that an entry was added: it is also returned when
// anger is not full or the fighter is already queued.
int32_t CFightLogic::PushPlayerCommand(int32_t heroIndex) {
    if (!hasWave()) return -1;
    const IndexedHero* entry = findIndex(heroIndex);
    if (entry == nullptr) return -1;
    CSquare* own = entry->square;
    CSquareHero* hero = entry->hero;
    // A fighter without an anger skill is not queued: its queued step would be empty, so a
    // caller that asks before every step would hold the round's order still for ever.
    if (hero->conSkill.id == 0) return -1;
    if (!hero->angerFull()) return 0;
    CSquare* other = otherSquare(own);
    for (const stActionPoint& e : conList) {
        if (e.point == hero->heroPoint && e.src == own && e.des == other) return 0;
    }
    conList.push_back({hero->heroPoint, own, other});
    return 0;
}

// Lets passives answer the step's units in order. The attacker is the fighter of the latest Attack
// unit, and units before the first one are passed over. For an Attack by 1 and a Hurt on 2,
// fighter 1 answers AttackHurt first and then fighter 2 answers Hurt.
void CFightLogic::CommandActionEvent(size_t end) {
    CSquareHero* attacker = nullptr;
    // The units the reactions add stand after `end`, and so do their positions in the list.
    for (size_t k = 0; k < m_answerable.size() && m_answerable[k] < end; ++k) {
        // By value: the reactions below add units, which may move the list.
        const CmdUnit unit = m_wave.units[m_answerable[k]];
        const int32_t code = unitCode(unit.actionId);
        const int32_t index = unit.heroIndex;
        CSquareHero* hero = GetHeroByIndex(index);
        if (code == pb::Attack) attacker = hero;
        if (hero == nullptr || attacker == nullptr) continue;
        // A case no fighter of the wave answers (but a death) has nothing to run.
        const auto answered = [this](int32_t c) {
            return (m_waveCmdCases & passiveCaseBit(c)) != 0;
        };
        switch (code) {
            case pb::Hurt:
                if (answered(pb::AttackHurt)) {
                    attacker->hero_logic_mgr.HeroCmdEvent(*this, *attacker, hero, pb::AttackHurt);
                }
                if (answered(pb::Hurt)) {
                    hero->hero_logic_mgr.HeroCmdEvent(*this, *hero, attacker, pb::Hurt);
                }
                break;
            case pb::Dead:
                // Buffs that depend on the dead fighter go before its death passives run. This
                // needs doing even if no passive answers a death, so the case is not tested here.
                hero->ClearBuffByRelySrcBuff(*this);
                hero->hero_logic_mgr.HeroCmdEvent(*this, *hero, attacker, pb::Dead);
                break;
            case pb::Killer:
                attacker->hero_logic_mgr.HeroCmdEvent(*this, *attacker, hero, pb::Killer);
                break;
            default:
                if (answered(code)) hero->hero_logic_mgr.HeroCmdEvent(*this, *hero, attacker, code);
                break;
        }
    }
}

void CFightLogic::AdviserAddAnger() {
    CSquareHero* srcAdviser = src_square->getSquareAdviser();
    if (srcAdviser == nullptr) return;
    srcAdviser->AddAnger(1);
    // The unit carries the total after the gain, not the gain itself, so it must follow AddAnger.
    SetCommand(pb::AngerAdd, 0, srcAdviser->heroIndex, srcAdviser->Anger());
    if (CSquareHero* decAdviser = dec_square->getSquareAdviser()) {
        decAdviser->AddAnger(1);
        SetCommand(pb::AngerAdd, 0, decAdviser->heroIndex, decAdviser->Anger());
    }
}

// Only a win outside a plot fight restores the source side; other results are just stored.
void CFightLogic::FightEnd(Ret ret) {
    fight_result_ = ret;
    if (ret == Ret::Win && !isplot) SquareBackAttr();
}

void CFightLogic::SquareBackAttr() {
    for (int32_t p = 0; p <= 5; ++p) {
        CSquareHero* hero = src_square->getSquareHero(p);
        if (hero == nullptr) continue;
        // The two units differ in meaning: Cure carries the amount restored, AngerAdd the new
        // total. A fighter that gains nothing gets no unit.
        const int32_t angerGained = hero->AddAnger(hero->AddAnger4FightEnd());
        const int32_t lifeRestored = hero->CureArmy(hero->AddLife4FightEnd());
        if (lifeRestored > 0) SetCommand(pb::Cure, 0, hero->heroIndex, lifeRestored);
        if (angerGained > 0) SetCommand(pb::AngerAdd, 0, hero->heroIndex, hero->Anger());
    }
}

// Fills m_indexed with both sides, src first, and m_direct as a shortcut for small indices. The
// shortcut stores the position plus one, as 0 means no entry: the third fighter, with index 7,
// gives m_direct[7] = 3 if 7 is below kDirectIndices.
void CFightLogic::indexHeroes() {
    static_assert(kFormationPoints == static_cast<size_t>(CSquare::HERO_MAX_COUNT));
    m_indexedCount = 0;
    m_direct.fill(0);
    for (CSquare* square : {src_square, dec_square}) {
        if (square == nullptr) continue;
        for (int32_t p = 0; p < CSquare::HERO_MAX_COUNT; ++p) {
            CSquareHero* hero = square->GetSquareHero(p);
            if (hero == nullptr) continue;
            const int32_t index = hero->heroIndex;
            // The first fighter with an index keeps the shortcut, so a duplicate does not replace
            // it.
            if (index >= 0 && index < kDirectIndices && m_direct[static_cast<size_t>(index)] == 0) {
                m_direct[static_cast<size_t>(index)] = static_cast<uint8_t>(m_indexedCount + 1);
            }
            m_indexed[m_indexedCount++] = {index, hero, square};
        }
    }
}

CSquare* CFightLogic::squareOfIndex(int32_t heroIndex) const {
    const IndexedHero* entry = findIndex(heroIndex);
    return entry != nullptr ? entry->square : nullptr;
}

// Passes deaths and damage on to the driver's totals. A death whose index belongs to neither side
// is not counted, while damage is handed on without that lookup.
void CFightLogic::countDeathOrHurt(int32_t code, int32_t heroIndex, int32_t param) {
    if (code == pb::Dead) {
        CSquare* side = squareOfIndex(heroIndex);
        if (side != nullptr && side == src_square) {
            m_driver->SrcHeroDie();
        } else if (side != nullptr) {
            m_driver->DecHeroDie();
            m_driver->CurBattleDecHeroDie();
        }
    } else if (code == pb::Hurt) {
        m_driver->fight_result.SetResult(heroIndex, code, param);
    }
}

// Updates just anger and army count. An entry whose point is outside 0 to 5, or has no fighter,
// keeps its earlier values.
void CFightLogic::RefreshClientSquareReport(const CSquare& square, pb::PBClientSquare& snapshot) {
    for (pb::PBClientHeroInfo& info : *snapshot.mutable_herolist()) {
        if (info.squarepoint() < 0 || info.squarepoint() > 5) continue;
        const CSquareHero* hero = square.GetSquareHero(info.squarepoint());
        if (hero == nullptr) continue;
        info.set_anger(hero->Anger());
        info.set_armycount(hero->CurArmy());
    }
}

// The report methods hand out the snapshots as they stand, so this must run first if they are to
// show the current state.
void CFightLogic::RefreshClientSquareReports() {
    if (!hasWave()) return;
    RefreshClientSquareReport(*src_square, src_client_square_report);
    RefreshClientSquareReport(*dec_square, dec_client_square_report);
}

// Hands the wave over without copying its units. The caller's record is cleared and swapped in, so
// its storage serves the next units written here. The steps go into record, and the report
// receives an empty command list.
void CFightLogic::MoveFightEndReport(pb::PBFightEndReport& report, WaveRecord& record) {
    report.mutable_src_client()->Swap(&src_client_square_report);
    report.mutable_dec_client()->Swap(&dec_client_square_report);
    report.mutable_command()->mutable_all_cmd_list();
    record.clear();
    std::swap(record, m_wave);
    // Units written since the wave's last step stay here, as they stood before.
    const size_t ended = record.stepEnds.empty() ? 0 : record.stepEnds.back();
    // With 12 units and a last step end of 10, the final 2 are copied back here and the record is
    // cut to 10.
    if (record.units.size() > ended) {
        m_wave.units.assign(record.units.begin() + static_cast<std::ptrdiff_t>(ended),
                            record.units.end());
        record.units.resize(ended);
    }
    // The positions of those units, now from the start of the list.
    for (uint32_t& position : m_answerable) position -= static_cast<uint32_t>(ended);
    if (m_reportCmdSteps != 0) report_cmd_.Clear();
    m_reportCmdSteps = 0;
    if (src_square_report != nullptr) report.set_src_id(src_square_report->owner_id());
    if (dec_square_report != nullptr) report.set_dec_id(dec_square_report->owner_id());
}

// Writes the steps into the report itself; the list is cleared first because writeTo appends.
void CFightLogic::MoveFightEndReport(pb::PBFightEndReport& report) {
    WaveRecord record;
    MoveFightEndReport(report, record);
    pb::PBCmdActAll& all = *report.mutable_command()->mutable_all_cmd_list();
    all.Clear();
    record.writeTo(all);
}

// Copies instead of moving, so the wave stays in place and can be reported again.
int32_t CFightLogic::GetFightEndReport(pb::PBFightEndReport& report) const {
    *report.mutable_src_client() = src_client_square_report;
    *report.mutable_dec_client() = dec_client_square_report;
    *report.mutable_command()->mutable_all_cmd_list() = reportCmd();
    if (src_square_report != nullptr) report.set_src_id(src_square_report->owner_id());
    if (dec_square_report != nullptr) report.set_dec_id(dec_square_report->owner_id());
    return 0;
}

// ---- CFightProcess ----

int32_t CFightProcess::addReport(CFightLogic& fight, const CSquareHero& hero, int32_t code,
                                 int32_t src_type, int32_t param) {
    return fight.SetCommand(code, src_type, hero.heroIndex, param);
}

// Returns 0 once the skill has run, or -1 for a zero or unknown id, a missing fighter or a refused
// nesting.
int32_t CFightProcess::UseSkill(CFightLogic& fight, CSquare* src, CSquare* des, int32_t point,
                                int32_t skill_id, bool is_add_anger) {
    // Tested first so that the text is not formatted when nobody wants it.
    if (fight.log().wantsDebug()) {
        fight.log().outputDebug(fmt::format("point {} Use Skill {}", point, skill_id));
    }
    if (skill_id == 0) {
        fight.log().outputError("skill's id is 0!");
        return -1;
    }
    const CSkillTpl* tpl = fight.skills().GetSkillTpl(skill_id);
    if (tpl == nullptr) {
        fight.log().outputError(fmt::format("skill's configdata does not exsit{}", skill_id));
        return -1;
    }
    CSquareHero* hero = src != nullptr ? src->getSquareHero(point) : nullptr;
    if (hero == nullptr) return -1;
    // The last check that can fail, so each accepted nesting reaches leaveNesting below.
    if (!fight.enterNesting()) return -1;
    hero->action_use_skill_id_ = skill_id;
    // Written before the target groups run, because CommandActionEvent takes the latest Attack
    // unit as the source of the hurts after it.
    fight.SetCommand(pb::Attack, 0, hero->heroIndex, skill_id);
    for (const CSkillTargetAction& group : tpl->target_action_list_) {
        group.ActionDoing(fight, src, des, *hero, skill_id, nullptr, is_add_anger);
    }
    fight.leaveNesting();
    return 0;
}

CSquareHero* CFightProcess::GetSquareHero(const stPoint& point) {
    return point.square != nullptr ? point.square->GetSquareHero(point.point) : nullptr;
}

}  // namespace battle

/*
 * Runs a whole battle as a sequence of waves, feeding one reused step engine with the formations
 * that each wave names. InitFightMsg loads a battle report, InitFight starts the next wave, and
 * steps are then pulled through RequestCommand or requestStep until a win or a loss. The step that
 * ends a wave adds its target and rounds to the verification totals and files an end report. Step
 * records are kept as plain units and turned into protobuf only when the end reports are read.
 * Clear puts formations and end reports aside, so the next battle reuses their storage.
 */
#include "battle/logic/fight_manager.h"

#include <fmt/format.h>

#include <cassert>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_md5.h"
#include "battle/logic/layer_services.h"
#include "battle/logic/skill_mgr.h"
#include "battle/logic/square.h"
#include "engine/log.h"

namespace battle {

namespace {

BattleEnvironment& environment() {
    // A function-local static is built on first use, so code that runs during static
    // initialization can already call this.
    static BattleEnvironment env{nullptr, std::string(VERMILION_FIGHT_VERIFY_PREFIX)};
    return env;
}

bool validPrefix(std::string_view prefix) {
    // Exactly three characters from 'a' to 'z' pass: "abc" does, while "ab", "abcd" and "aBc" do
    // not.
    if (prefix.size() != 3) return false;
    for (char c : prefix) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

SeededRandom& processRandom() {
    // Managers built with the default constructor draw from this one generator, so each battle
    // continues the sequence where the previous one left it.
    static SeededRandom random;
    return random;
}

FightVerifySettings environmentVerifySettings() {
    // Read while a manager is being constructed; a prefix set afterwards reaches only managers
    // built later.
    const BattleEnvironment& env = battleEnvironment();
    return FightVerifySettings{env.verifyPrefix, env.roleId};
}

std::shared_ptr<CSkillMgr> loadedSharedSkills() {
    std::shared_ptr<CSkillMgr> skills = CSkillMgr::sharedInstance();
    skills->LoadSkill();
    return skills;
}

}  // namespace

void setBattleEnvironment(BattleEnvironment env) {
    environment() = std::move(env);
}

const BattleEnvironment& battleEnvironment() {
    return environment();
}

std::string_view builtInVerifyPrefix() {
    return VERMILION_FIGHT_VERIFY_PREFIX;
}

// ---- CFightResult ----

void CFightResult::SetResult(int32_t hero_index, int32_t code, int32_t param) {
    if (code != pb::Hurt) return;
    // src_num is the fighter count summed over all source formations, and the boundary index
    // belongs to the source. With src_num 6, a hurt on index 6 adds to src_get_damage and one on
    // index 7 to src_kill_damage.
    if (hero_index <= src_num) {
        src_get_damage += param;
    } else {
        src_kill_damage += param;
    }
}

// ---- CFightVerify ----

CFightVerify::CFightVerify(FightVerifySettings settings) : m_settings(std::move(settings)) {
    string_buffer_.reserve(256);
    string_target_list_.reserve(64);
    // A bad prefix is only logged: the object stays usable and still builds its keys with that
    // prefix.
    if (!validPrefix(m_settings.prefix)) {
        engine::Log::error("battle verify: the agreed prefix is not three lower-case letters");
    }
}

void CFightVerify::Init(const pb::PBFightVerifyClient* client) {
    // Without client data the earlier state stays. After a Clear that means verify_type_ 0, for
    // which no key is made.
    if (client == nullptr) return;
    clear();
    verify_type_ = client->verify_type();
    rand_value_ = client->rand_value();
    add_fight_time_ = client->fight_verify_time();
    send_key_ = client->send_key();
}

void CFightVerify::clear() {
    loop_ = 0;
    verify_type_ = 0;
    add_fight_time_ = 0;
    rand_value_ = 0;
    target_list_.clear();
    string_buffer_.clear();
}

int32_t CFightVerify::AddFightLoop(int32_t target_id, int32_t loop) {
    // A wave that ended before its first round leaves neither its target nor any rounds in the
    // totals. Otherwise the return value is the number of targets so far: waves of 3 and 2 rounds
    // return 1 and 2 and leave loop_ at 5.
    if (loop < 1) return 0;
    target_list_.push_back(target_id);
    loop_ = wrapAdd(loop_, loop);
    return static_cast<int32_t>(target_list_.size());
}

const std::string& CFightVerify::TargetList2String() {
    // Each id is followed by a colon, the last one too: 12 and 34 give "12:34:". The returned
    // reference is to a reused buffer that the next call overwrites.
    string_target_list_.clear();
    for (int32_t id : target_list_)
        fmt::format_to(std::back_inserter(string_target_list_), "{}:", id);
    return string_target_list_;
}

std::string CFightVerify::MakeFightVerifyMd5(const CFightLogic& fight) {
    TargetList2String();
    // Cleared before the type check, so a battle without verification leaves no text from an
    // earlier key behind.
    string_buffer_.clear();
    if (verify_type_ != 1) return {};
    // With no role callback set, the text carries role id 0.
    const int32_t roleId = m_settings.roleId ? m_settings.roleId() : 0;
    const bool won = fight.FightResult() == Ret::Win;
    // Everything after the agreed word; the word itself stays out of the log.
    const std::string rest =
        fmt::format(";{};{};{};{};{};{}", roleId, add_fight_time_, string_target_list_,
                    won ? "true" : "false", loop_, rand_value_);
    string_buffer_ = m_settings.prefix + rest;
    engine::Log::debugf("fight verify text : ***{}", rest);
    return md5UpperHex(string_buffer_);
}

int32_t CFightVerify::RequeceFightVerify(const CFightLogic& fight, pb::PBFightVerify& out) {
    out = pb::PBFightVerify();
    // Must come before string_buffer_ is read below, because making the key is what fills that
    // buffer.
    out.set_key(MakeFightVerifyMd5(fight));
    out.set_index(loop_);
    out.set_fight_result(fight.FightResult() == Ret::Win ? 1 : 0);
    if (send_key_ != 0) out.set_key_string(string_buffer_);
    return 0;
}

// ---- CFightManager ----

CFightManager::CFightManager(const CSkillMgr& skills, IBattleRandom& random, BattleLog& log,
                             FightVerifySettings verify)
    : m_skills(&skills), m_random(&random), m_log(&log), fight_verify_(std::move(verify)) {
    CSkillTarget::RegisterTarget();
    // The first call finds no engine and creates it; later calls reset the same one. The skills,
    // random source and log are held by address, so they must outlive the manager.
    Clear();
}

CFightManager::CFightManager()
    : CFightManager(*loadedSharedSkills(), processRandom(), FLog::shared(),
                    environmentVerifySettings()) {
    // m_skills is a plain pointer, so the manager also takes a share in the skill table to keep it
    // alive.
    m_skillsHold = CSkillMgr::sharedInstance();
}

CFightManager::~CFightManager() = default;

void CFightManager::Clear() {
    // A shared empty report stands in between battles, so pbFight is never null and can be
    // dereferenced without a check.
    static const auto kEmpty = std::make_shared<const pb::PBFightReport>();
    pbFight = kEmpty;
    if (fightLogic == nullptr) {
        fightLogic = std::make_unique<CFightLogic>(*this, *m_skills, *m_random, *m_log);
    } else {
        fightLogic->Reset();
    }
    curIndex = 0;
    maxRound = 0;
    // The ended battle's reports are cleared and kept: the next battle's waves fill them
    // again without allocating their units anew.
    for (pb::PBFightEndReport& report : end_report_list_) {
        report.Clear();
        m_spareEndReports.push_back(std::move(report));
    }
    end_report_list_.clear();
    m_recordsWritten = 0;
    src_hero_die_ = 0;
    dec_hero_die_ = 0;
    cur_battle_dec_hero_die_ = 0;
    fight_verify_.clear();
    // The formations and their fighters are kept aside too, for the next battle to reuse: the
    // last one first, so that the next battle takes them back in the same order (its first
    // formation gets this battle's first), and a formation that fights again finds its
    // fighters' passive entries standing as they were built.
    for (auto* list : {&dec_square_list, &src_square_list}) {
        // Walking both lists backwards makes the stack pop in loading order. Sources A, B and
        // target C are stored as C, B, A, and takeSquare then hands out A, B, C.
        for (auto square = list->rbegin(); square != list->rend(); ++square) {
            (*square)->ResetKeepingStorage();
            m_spareSquares.push_back(std::move(*square));
        }
        list->clear();
    }
    m_waveSrcIndex = -1;
    m_waveDecIndex = -1;
}

std::unique_ptr<CSquare> CFightManager::takeSquare() {
    if (m_spareSquares.empty()) return std::make_unique<CSquare>(*m_skills);
    std::unique_ptr<CSquare> square = std::move(m_spareSquares.back());
    m_spareSquares.pop_back();
    return square;
}

int32_t CFightManager::InitFightMsg(const pb::PBFightReport& report) {
    // Copies the report, so the caller's object may go away while the battle runs.
    return InitFightMsg(std::make_shared<const pb::PBFightReport>(report));
}

int32_t CFightManager::InitFightMsg(std::shared_ptr<const pb::PBFightReport> report) {
    assert(report != nullptr);
    // Has to run first: it replaces pbFight with the empty report and resets the engine, which
    // would undo the assignments below.
    Clear();
    pbFight = std::move(report);
    const pb::PBFightReport& fight = *pbFight;
    maxRound = fight.control_list().control_size();
    fightLogic->setLoopMax(fight.fight_loop_max());
    fight_result.Clear();
    for (const pb::PBSquareReport& squareReport : fight.square().src()) {
        std::unique_ptr<CSquare> square = takeSquare();
        square->Init4Square(squareReport);
        src_square_list.push_back(std::move(square));
        fight_result.src_num = wrapAdd(fight_result.src_num, squareReport.herolist_size());
    }
    if (fight.square().dec().empty()) engine::Log::error("dec square is empty");
    for (const pb::PBSquareReport& squareReport : fight.square().dec()) {
        std::unique_ptr<CSquare> square = takeSquare();
        square->Init4Square(squareReport);
        dec_square_list.push_back(std::move(square));
    }
    if (maxRound == 0) engine::Log::error("battle report has no waves");
    break_def_coeff_ = fight.break_def_coeff();
    fight_verify_.Init(fight.has_fight_verify() ? &fight.fight_verify() : nullptr);
    return 0;
}

int32_t CFightManager::InitFight(pb::PBClientSquareAll& all, int32_t& src_id, int32_t& dec_id) {
    all.Clear();
    all.mutable_src();
    all.mutable_des();
    src_id = 0;
    dec_id = 0;
    // Once every wave has been started, or when the report has none, the caller gets -1 with empty
    // formations and both ids 0.
    if (curIndex < 0 || curIndex >= maxRound) return -1;
    const pb::PBFightReport& fight = *pbFight;
    const pb::PBFightControl& control = fight.control_list().control(curIndex);
    const int32_t srcIndex = control.srcindex();
    const int32_t desIndex = control.desindex();
    if (srcIndex < 0 || srcIndex >= static_cast<int32_t>(src_square_list.size()) || desIndex < 0 ||
        desIndex >= static_cast<int32_t>(dec_square_list.size())) {
        engine::Log::errorf(
            "battle report: wave {} names formations {} and {}, which the "
            "report does not hold; the battle ends here",
            curIndex, srcIndex, desIndex);
        // curIndex has not moved yet, so asking again fails on the same wave instead of skipping
        // it.
        return -1;
    }
    if (fight.fight_drop_list_size() > 0) {
        if (curIndex < fight.fight_drop_list_size()) {
            *all.mutable_drop_list() = fight.fight_drop_list(curIndex);
        } else {
            engine::Log::warningf("battle report: wave {} has no drop list", curIndex);
        }
    }
    // Advanced only after the control entry and the drop list have been looked up with the wave's
    // own index.
    curIndex += 1;
    all.set_walk(control.walk());
    all.set_isplot(control.isplot());
    CSquare* src = src_square_list[srcIndex].get();
    CSquare* dec = dec_square_list[desIndex].get();
    const pb::PBSquareReport& srcReport = fight.square().src(srcIndex);
    const pb::PBSquareReport& decReport = fight.square().dec(desIndex);
    // Both snapshots are taken before the engine starts the wave, so they do not show what its
    // start events change.
    src->GetClientSquarePB(srcReport, *all.mutable_src());
    dec->GetClientSquarePB(decReport, *all.mutable_des());
    // The engine receives pointers into the battle report, which pbFight keeps alive for as long
    // as the waves run.
    fightLogic->InitFight(src, &srcReport, dec, &decReport, control.isplot());
    m_waveSrcIndex = srcIndex;
    m_waveDecIndex = desIndex;
    src_id = srcReport.owner_id();
    dec_id = decReport.owner_id();
    cur_battle_dec_hero_die_ = 0;
    return 0;
}

Ret CFightManager::RequestCommand(pb::PBCmdAct& record) {
    // Asked again after the wave ended (a skip pressed in the pause after it), the logic gives
    // the same answer with an empty record, and nothing is recorded a second time here.
    const bool ended = fightLogic->waveEnded();
    const Ret ret = fightLogic->RequestCommand(record);
    return ended ? ret : afterStep(ret);
}

Ret CFightManager::requestStep(std::span<const CmdUnit>& units) {
    // Read before the step, since the step itself may end the wave. The ending step thus still
    // sees false and is recorded, exactly once.
    const bool ended = fightLogic->waveEnded();
    const Ret ret = fightLogic->requestStep(units);
    return ended ? ret : afterStep(ret);
}

Ret CFightManager::afterStep(Ret ret) {
    fightLogic->AddCommadAll();
    if ((ret == Ret::Win || ret == Ret::Lose) && m_waveDecIndex >= 0) {
        fight_verify_.AddFightLoop(pbFight->square().dec(m_waveDecIndex).owner_id(),
                                   fightLogic->Loop());
        // The snapshots must be refreshed before MoveFightEndReport moves them out of the engine.
        fightLogic->RefreshClientSquareReports();
        pb::PBFightEndReport endReport;
        if (!m_spareEndReports.empty()) {
            endReport = std::move(m_spareEndReports.back());
            m_spareEndReports.pop_back();
        }
        // Taken before the push, so record i always belongs to end report i. m_waveRecords never
        // shrinks, which lets later battles reuse its storage.
        const size_t wave = end_report_list_.size();
        if (m_waveRecords.size() <= wave) m_waveRecords.resize(wave + 1);
        fightLogic->MoveFightEndReport(endReport, m_waveRecords[wave]);
        end_report_list_.push_back(std::move(endReport));
    }
    return ret;
}

int32_t CFightManager::PushPlayerCommand(int32_t heroIndex) {
    return fightLogic->PushPlayerCommand(heroIndex);
}

void CFightManager::writePendingRecords() const {
    // m_recordsWritten counts the reports whose command list is already filled, so each wave is
    // converted once. With 3 reports and 2 written, only index 2 is handled, and a repeated call
    // does nothing.
    for (; m_recordsWritten < end_report_list_.size(); ++m_recordsWritten) {
        m_waveRecords[m_recordsWritten].writeTo(
            *end_report_list_[m_recordsWritten].mutable_command()->mutable_all_cmd_list());
    }
}

const std::vector<pb::PBFightEndReport>& CFightManager::endReports() const {
    // The reference is to the live list: a later wave adds to it and Clear empties it.
    writePendingRecords();
    return end_report_list_;
}

int32_t CFightManager::RequestFightReport(pb::PBFightEndReportList& list, int32_t& src_hero_die,
                                          int32_t& dec_hero_die) const {
    writePendingRecords();
    // Reports are appended as copies to whatever the list already holds, so a caller that reuses a
    // list must clear it first.
    for (const pb::PBFightEndReport& report : end_report_list_) *list.add_end_report() = report;
    src_hero_die = src_hero_die_;
    dec_hero_die = dec_hero_die_;
    return 0;
}

int32_t CFightManager::GetFightVerifyPB(pb::PBFightVerify& out) {
    // The win flag comes from the engine's current result, while rounds and targets cover every
    // wave recorded so far.
    return fight_verify_.RequeceFightVerify(*fightLogic, out);
}

}  // namespace battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
// The constant exists only for its initializer, which registers the callback during static
// initialization.
[[maybe_unused]] const bool kFiledFightManager0 = battle::services().onReset(
    "battle::BattleEnvironment", [] { battle::setBattleEnvironment({}); });
}  // namespace

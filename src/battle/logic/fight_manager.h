// The driver of a client-computed battle: builds every formation of the server's report once,
// hands the waves to the wave engine one after another, lets its caller pull each wave step by
// step, keeps battle totals and one end report per wave, and builds the verification block
// whose digest the campaign's result request carries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/logic/fight_logic.h"
#include "battle/logic/fight_types.h"
#include "battle/logic/layer_services.h"
#include "core/singleton.h"

namespace battle {

class BattleLog;
class CSkillMgr;
class CSquare;
class IBattleRandom;

// What the verification digest needs besides the battle.
struct FightVerifySettings {
    // The first field of the digest text: three lower-case letters agreed with the server.
    std::string prefix;
    // The player's role id (the player state's roleId).
    std::function<int32_t()> roleId;
};

// What the process-wide engine is built with; installed at start-up by the modules that own
// the configuration and the player state.
struct BattleEnvironment {
    std::function<int32_t()> roleId;
    std::string verifyPrefix;
};
void setBattleEnvironment(BattleEnvironment environment);
const BattleEnvironment& battleEnvironment();
// The prefix the build was configured with.
std::string_view builtInVerifyPrefix();

class CFightResult {
public:
    int32_t src_num = 0;
    int64_t src_get_damage = 0;
    int64_t src_kill_damage = 0;

    int32_t SrcNum() const { return src_num; }
    int64_t SrcGetDamage() const { return src_get_damage; }
    int64_t SrcKillDamage() const { return src_kill_damage; }
    void Clear() { src_num = 0, src_get_damage = 0, src_kill_damage = 0; }
    // Counts a Hurt unit: damage taken by fighters 1 to src_num, else damage dealt.
    void SetResult(int32_t hero_index, int32_t code, int32_t param);
};

class CFightVerify {
public:
    explicit CFightVerify(FightVerifySettings settings);

    void Init(const pb::PBFightVerifyClient* client);
    // Keeps send_key_.
    void clear();
    // The number of targets recorded; a round counter below 1 records nothing and gives 0.
    int32_t AddFightLoop(int32_t target_id, int32_t loop);
    const std::string& TargetList2String();
    // The upper-case hex MD5 of the plain text, or empty text unless the digest was asked for.
    std::string MakeFightVerifyMd5(const CFightLogic& fight);
    int32_t RequeceFightVerify(const CFightLogic& fight, pb::PBFightVerify& out);

    int32_t loop() const { return loop_; }
    const std::vector<int32_t>& targetList() const { return target_list_; }
    const std::string& plainText() const { return string_buffer_; }
    int32_t verifyType() const { return verify_type_; }
    int32_t sendKey() const { return send_key_; }

private:
    FightVerifySettings m_settings;
    int32_t loop_ = 0;
    int32_t verify_type_ = 0;
    int32_t add_fight_time_ = 0;
    int32_t rand_value_ = 0;
    int32_t send_key_ = 0;
    std::vector<int32_t> target_list_;
    std::string string_buffer_;
    std::string string_target_list_;
};

class CFightManager : public core::Singleton<CFightManager> {
public:
    CFightManager(const CSkillMgr& skills, IBattleRandom& random, BattleLog& log,
                  FightVerifySettings verify);
    ~CFightManager();
    CFightManager(const CFightManager&) = delete;
    CFightManager& operator=(const CFightManager&) = delete;

    int32_t InitFightMsg(const pb::PBFightReport& report);
    // The same without copying: the driver keeps the received report for the whole battle.
    int32_t InitFightMsg(std::shared_ptr<const pb::PBFightReport> report);
    // 0, or -1 when no wave is left (or the wave's control names no formation).
    int32_t InitFight(pb::PBClientSquareAll& all, int32_t& src_id, int32_t& dec_id);
    Ret RequestCommand(pb::PBCmdAct& record);
    // The same with the step's units as the engine keeps them (no protobuf record to fill):
    // `units` stays valid until the next step is asked for or the next wave starts.
    Ret requestStep(std::span<const CmdUnit>& units);
    int32_t PushPlayerCommand(int32_t heroIndex);
    int32_t RequestFightReport(pb::PBFightEndReportList& list, int32_t& src_hero_die,
                               int32_t& dec_hero_die) const;
    int32_t GetFightVerifyPB(pb::PBFightVerify& out);
    int32_t Loop() const { return fightLogic ? fightLogic->Loop() : 0; }
    int32_t CurIndex() const { return curIndex - 1; }

    // Each adds 1 to its counter and returns the new value.
    int32_t SrcHeroDie() { return ++src_hero_die_; }
    int32_t DecHeroDie() { return ++dec_hero_die_; }
    int32_t CurBattleDecHeroDie() { return ++cur_battle_dec_hero_die_; }
    void ClearCurBattleDecHeroDie() { cur_battle_dec_hero_die_ = 0; }
    int32_t srcHeroDieCount() const { return src_hero_die_; }
    int32_t decHeroDieCount() const { return dec_hero_die_; }
    int32_t curBattleDecHeroDieCount() const { return cur_battle_dec_hero_die_; }

    void Clear();

    const CFightLogic& logic() const { return *fightLogic; }
    CFightLogic& logic() { return *fightLogic; }
    const CFightVerify& verify() const { return fight_verify_; }
    const std::vector<pb::PBFightEndReport>& endReports() const;
    int32_t waveCount() const { return maxRound; }
    const std::vector<std::unique_ptr<CSquare>>& srcSquares() const { return src_square_list; }
    const std::vector<std::unique_ptr<CSquare>>& decSquares() const { return dec_square_list; }

    CFightResult fight_result;
    int32_t break_def_coeff_ = 0;

private:
    friend class core::Singleton<CFightManager>;
    friend class CFightLogic;
    // The process-wide engine: the shared skill store (loaded here), a process generator, the
    // discarding log sink and the installed environment.
    CFightManager();
    // What a step of a running wave leaves behind once the logic has computed it: when the
    // step ended the wave, its verification loop and its end report.
    Ret afterStep(Ret ret);

    std::shared_ptr<CSkillMgr> m_skillsHold;
    const CSkillMgr* m_skills;
    IBattleRandom* m_random;
    BattleLog* m_log;

    std::unique_ptr<CFightLogic> fightLogic;
    // The report of the battle in progress; the wave controls and drop lists are read from it.
    std::shared_ptr<const pb::PBFightReport> pbFight;
    CFightVerify fight_verify_;
    int32_t curIndex = 0;
    int32_t maxRound = 0;
    // One report per ended wave. Their step records are kept as plain units in
    // m_waveRecords and written into the reports' command lists only when a caller reads the
    // reports (most battles are checked by their digest and never read back); the reports
    // below m_recordsWritten hold theirs already.
    mutable std::vector<pb::PBFightEndReport> end_report_list_;
    std::vector<WaveRecord> m_waveRecords;
    mutable size_t m_recordsWritten = 0;
    void writePendingRecords() const;
    // Cleared reports of earlier battles, whose storage the next waves reuse.
    std::vector<pb::PBFightEndReport> m_spareEndReports;
    int32_t src_hero_die_ = 0;
    int32_t dec_hero_die_ = 0;
    int32_t cur_battle_dec_hero_die_ = 0;
    std::vector<std::unique_ptr<CSquare>> src_square_list;
    std::vector<std::unique_ptr<CSquare>> dec_square_list;
    // Formations of earlier battles, reset, with their fighters kept for reuse.
    std::vector<std::unique_ptr<CSquare>> m_spareSquares;
    std::unique_ptr<CSquare> takeSquare();
    // The report entries of the wave in progress (owner ids, snapshots).
    int32_t m_waveSrcIndex = -1;
    int32_t m_waveDecIndex = -1;
};

}  // namespace battle

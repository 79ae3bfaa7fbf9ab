// The military exam's cache: the exam record last received with both sides' hero lists, the
// contents of the three chests, and the exam's counters and costs, as the exam's replies leave
// them; and the rules the screens derive from the record's fight number. The server decides all
// of it; nothing here is a table of the exam. The cache outlives a logout: the next entry
// overwrites it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace module_kungfuexam {
class PBKungfuInfo;
}
namespace module_drop {
class PBDropList;
class PBConsume;
}

namespace features::challenges {

// The exam's counters, all 0 until a reply sets them. Field names as the exam's replies spell
// them.
struct MilitaryBaseDesc {
    static constexpr int kActiveKungfu = 30;  // ACTIVE_KUNGFU

    int32_t vip_lvl = 0;
    int32_t next_cure_cost = 0;
    int32_t remain_reset_num2 = 0;
    int32_t remain_cure_num = 0;
    int32_t left_buy_reset_num = 0;
    int32_t buy_reset_num_cost = 0;

    // The resets left today: the exam activity's red-point count (0 when the activity is not
    // listed or not open).
    int32_t remain_reset_num() const;
    // The first item's count of a buy-reset consume; the cost stays when the consume is absent
    // or holds no item.
    void takeResetCost(const module_drop::PBConsume* consume);
};

class MilitaryInfo {
public:
    static MilitaryInfo& Instance();
    static void clearInstance();

    // The exam record; null before the exam was entered.
    std::shared_ptr<module_kungfuexam::PBKungfuInfo> KungfuInfo;
    // The three chests' contents, by chest index 0, 1, 2.
    std::vector<module_drop::PBDropList> dropList;
    MilitaryBaseDesc BaseInfo;
};

// What the screens derive from the record's fight number n (the fight the player faces next).
namespace military_rules {
inline constexpr int kFightCount = 15;
inline constexpr int kLapLength = 5;
// The march position within the lap: 4 for n = 0, else (n - 1) mod 5.
int step(int32_t n);
// Fights 5, 10 and 15 are bosses; n = 0 counts as one too.
bool isBoss(int32_t n);
// The march scene of the lap.
std::string marchScene(int32_t n);
// The battle map: 17 for the first lap, 15 for the second, 16 after.
int32_t battleMapId(int32_t n);
// The fight after which chest i (0 to 2) opens: 5, 10, 15.
inline int32_t chestFightNumber(int i) { return kLapLength * i + kLapLength; }
// 1 once the exam is finished (no opponent left), else (n - 1) / 15.
double progress(const module_kungfuexam::PBKungfuInfo& info);
bool isFinished(const module_kungfuexam::PBKungfuInfo& info);
// The chest state for a fight number; a fight without an entry counts as 0 (not earned).
uint32_t boxState(const module_kungfuexam::PBKungfuInfo& info, uint32_t battleNum);
}  // namespace military_rules

}  // namespace features::challenges

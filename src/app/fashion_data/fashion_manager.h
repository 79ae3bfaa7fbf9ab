// The fashion rules: lookups in a list of the player's fashion entries, the five statuses, the
// complete-suit rule, the one expiry timer of the worn fashion, the lead's default fashion and
// the merge of server entries. The model sits below the player state, so the player's entry
// list is handed in by the caller (the player state's `fashionList`).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace module_fashion {
class PBFashionInfo;
}

namespace app::fashion_data {

// The fashion whose expiry is counted down, and its deadline (Unix seconds).
struct FashionData {
    int id = 0;
    int time = 0;
};

// The statuses of a fashion, and where a fashion can be got (declared, read nowhere). The
// fashion carousel (`FashionMine`) carries them as its own names.
struct FashionMineStatus {
    enum class FashionStatus : int { MyFashion = 1, InCountDown = 2, NotActive = 3, TimeOver = 4, Other = 5 };
    enum class TargetLink : int { GuildShop = 1, VipShop = 2, SnowMan = 3, LimitTimeShop = 4 };
};

using FashionList = std::vector<module_fashion::PBFashionInfo>;

class FashionManager {
public:
    static constexpr int kMaleDefaultFashion = 19501;    // maleDefaultFashionId
    static constexpr int kFemaleDefaultFashion = 19001;  // femaleDefaultFashionId
    static constexpr const char* kTimerName = "FashionStatusRefresh";
    // The timer is armed only for deadlines at most this many seconds ahead (two days less one).
    static constexpr int kTimerWindowSeconds = 172799;

    static const module_fashion::PBFashionInfo* FindFashionById(int id, const FashionList& myFashions);
    static bool CheckFashionIsMine(int id, const FashionList& myFashions);
    // The entry's deadline, -1 when there is none.
    static int getFashionDeadTime(int id, const FashionList& myFashions);
    // The status against the player's entries at the current server time.
    static FashionMineStatus::FashionStatus GetFashionStatus(int fashionId, const FashionList& playerFashions);
    // Whether the fashion's suit is complete: every piece owned for ever or still counting.
    static bool FashionIsActive(int id, const FashionList& playerFashions);
    // The suit piece with the earliest deadline, starting from `id` (absent entries count -1).
    static FashionData FindMinCountDownId(int id, const FashionList& myFashions);
    // Arms "FashionStatusRefresh" at one second after the deadline when it lies within the
    // window; otherwise removes it, so no timer of an earlier state outlives a recount.
    static void SetCountDown(FashionData d);
    // Recounts the worn fashion's expiry (its suit's earliest piece when the suit is complete);
    // a fashion with nothing to count removes the timer.
    static void CreateFashionTime(int nowFashionId, const FashionList* myFashions);
    // The countdown armed, if any; logout stops it.
    static const std::optional<FashionData>& CountDown();
    static void StopCountDown();

    // The default fashion of the lead hero: the male dress for a hero table row of gender 1,
    // the female one otherwise; 0 when the hero id has no row.
    static int GetPlayerDefaultFashionId(int leadHeroId);
    // The picture resource of a fashion (its definition's ResId), or none.
    static std::optional<int> GetFashionResId(int fashionId);

    // Replaces the first entry with the same id in place, or appends.
    static void AddFashionToPlayer(const module_fashion::PBFashionInfo& fashion, FashionList& playerFashions);
    static void AddFashionsToPlayer(const FashionList& fashions, FashionList& playerFashions);
};

// The fashion requests; none awaits a reply.
class FashionRequests {
public:
    static bool EnterFashionReq();                          // 17923
    static bool ChangeFashionReq(int fashionId);            // 17921; 0 asks for the default
    static bool RenewFashionInfoReq(int fashionId);         // 17925
    static bool RenewFashionReq(int fashionId, int index);  // 17927
    static bool SynHeroFashionReq(const std::vector<int>& fashions);  // 17929
};

}  // namespace app::fashion_data

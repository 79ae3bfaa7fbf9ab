/*
 * Works out the state of a player's fashions and keeps one process-wide count-down for the worn
 * one. CreateFashionTime chooses the piece to watch, either the worn fashion or a piece of its
 * suit, and hands it to SetCountDown. SetCountDown stores the choice and registers a named timer,
 * whose callback clears the stored value and sends a request with that piece's id. Deadlines are
 * in seconds while the clock and the timer use milliseconds, hence the factors of 1000.
 */
#include <optional>
#include <vector>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "app/fashion_data/fashion_suit_config.h"
#include "app/hero_data/layer_services.h"
#include "config/proto_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "protocol/module_fashion.pb.h"

namespace app::fashion_data {

namespace {

// The pending count-down shared by SetCountDown, StopCountDown, CountDown and the timer callback;
// empty means that nothing is counted. As a function-local static it is built on first use,
// whatever the order of static initialisation.
std::optional<FashionData>& countDown() {
    static std::optional<FashionData> running;
    return running;
}

template <typename T>
std::shared_ptr<T> table() {
    // Callers get null while the manager does not exist, so they test the table before using it.
    if (!config::ProtoManager::isInstance()) return nullptr;
    return config::ProtoManager::Instance().getProto<T>();
}

}  // namespace

// The result points into myFashions itself, so it must not be kept once that list changes or goes
// away.
const module_fashion::PBFashionInfo* FashionManager::FindFashionById(int id,
                                                                     const FashionList& myFashions) {
    for (const module_fashion::PBFashionInfo& entry : myFashions)
        if (entry.fashion_id() == id) return &entry;
    return nullptr;
}

bool FashionManager::CheckFashionIsMine(int id, const FashionList& myFashions) {
    return FindFashionById(id, myFashions) != nullptr;
}

// An absent fashion gives -1, which would win the minimum in FindMinCountDownId. CreateFashionTime
// therefore calls that method only after FashionIsActive has found each suit piece in the list.
int FashionManager::getFashionDeadTime(int id, const FashionList& myFashions) {
    const module_fashion::PBFashionInfo* entry = FindFashionById(id, myFashions);
    return entry ? entry->deadline() : -1;
}

FashionMineStatus::FashionStatus FashionManager::GetFashionStatus(int fashionId,
                                                            const FashionList& playerFashions) {
    using S = FashionMineStatus::FashionStatus;
    const module_fashion::PBFashionInfo* entry = FindFashionById(fashionId, playerFashions);
    if (entry == nullptr) return S::Other;
    // This test comes before the deadline is read: a zero valid_time means owned without a limit,
    // whatever the deadline says.
    if (entry->valid_time() == 0) return S::MyFashion;
    if (entry->deadline() == 0) return S::NotActive;
    // Widened before multiplying, because a present-day time in seconds times 1000 overflows 32
    // bits. For a deadline of 1000, a clock of 999500 leaves 500 and still counts down; at 1000000
    // nothing is left and the time is over.
    const int64_t left = static_cast<int64_t>(entry->deadline()) * 1000 - core::TimeUtil::getUTCTimeNow();
    return left > 0 ? S::InCountDown : S::TimeOver;
}

// A missing table, fashion or suit gives false, and CreateFashionTime then watches the worn
// fashion's own deadline.
bool FashionManager::FashionIsActive(int id, const FashionList& playerFashions) {
    auto fashions = table<FashionConfig>();
    auto suits = table<FashionSuitConfig>();
    FashionConfig::DataPtr def = fashions ? fashions->getDataById(id) : nullptr;
    if (!def || !suits) return false;
    FashionSuitConfig::DataPtr suit = suits->getDataById(def->SuitId);
    if (!suit) return false;
    for (int piece : suit->Fashions) {
        const FashionMineStatus::FashionStatus s = GetFashionStatus(piece, playerFashions);
        if (s != FashionMineStatus::FashionStatus::MyFashion && s != FashionMineStatus::FashionStatus::InCountDown)
            return false;
    }
    return true;
}

FashionData FashionManager::FindMinCountDownId(int id, const FashionList& myFashions) {
    FashionData best{id, getFashionDeadTime(id, myFashions)};
    auto fashions = table<FashionConfig>();
    auto suits = table<FashionSuitConfig>();
    FashionConfig::DataPtr def = fashions ? fashions->getDataById(id) : nullptr;
    FashionSuitConfig::DataPtr suit = def && suits ? suits->getDataById(def->SuitId) : nullptr;
    if (!suit) return best;
    for (int piece : suit->Fashions) {
        if (piece == id) continue;
        const int deadline = getFashionDeadTime(piece, myFashions);
        // Strictly smaller, so a tie keeps the piece found first. If id 11 ends at 5000 and pieces
        // 12 and 13 both end at 4000, the result is piece 12.
        if (deadline < best.time) best = FashionData{piece, deadline};
    }
    return best;
}

void FashionManager::SetCountDown(FashionData d) {
    const int now = static_cast<int>(core::TimeUtil::getUTCTimeNow() / 1000);
    const int secondsLeft = d.time - now;
    // Both ends belong to the window: a deadline equal to now is still registered.
    if (secondsLeft < 0 || secondsLeft > kTimerWindowSeconds) {
        // Nothing to count in the window: a timer of an earlier worn fashion must not fire.
        StopCountDown();
        return;
    }
    countDown() = d;
    const int id = d.id;
    // The end time lies one second past the deadline: 1000 becomes 1001000 ms, when
    // GetFashionStatus already answers TimeOver.
    core::QMTime::RegisterEndTime(
        kTimerName, (static_cast<int64_t>(d.time) + 1) * 1000,
        [id] {
            countDown().reset();
            FashionRequests::SynHeroFashionReq({id});
        },
        nullptr);
}

void FashionManager::CreateFashionTime(int nowFashionId, const FashionList* myFashions) {
    const module_fashion::PBFashionInfo* worn =
        myFashions && nowFashionId != 0 ? FindFashionById(nowFashionId, *myFashions) : nullptr;
    // A null list, id 0, a fashion not owned and one without a time limit all end here, which also
    // drops a count-down left from before.
    if (worn == nullptr || worn->valid_time() == 0) {
        StopCountDown();
        return;
    }
    const FashionData d = FashionIsActive(nowFashionId, *myFashions)
                              ? FindMinCountDownId(nowFashionId, *myFashions)
                              : FashionData{nowFashionId, worn->deadline()};
    SetCountDown(d);
}

const std::optional<FashionData>& FashionManager::CountDown() {
    return countDown();
}

void FashionManager::StopCountDown() {
    // The stored value and the timer go together; clearing only one would leave a callback without
    // its value or a value that no timer clears.
    countDown().reset();
    core::QMTime::Unregister(kTimerName);
}

void FashionManager::AddFashionToPlayer(const module_fashion::PBFashionInfo& fashion,
                                        FashionList& playerFashions) {
    for (module_fashion::PBFashionInfo& entry : playerFashions) {
        if (entry.fashion_id() == fashion.fashion_id()) {
            // Overwritten in place, so the entry keeps its position and no second entry for the id
            // appears.
            entry = fashion;
            return;
        }
    }
    playerFashions.push_back(fashion);
}

void FashionManager::AddFashionsToPlayer(const FashionList& fashions, FashionList& playerFashions) {
    for (const module_fashion::PBFashionInfo& f : fashions) AddFashionToPlayer(f, playerFashions);
}

}  // namespace app::fashion_data

// Back to its default with the rest of the layer (app::services().reset()).
namespace {
// The initialiser runs for its side effect, filing the callback during static initialisation; the
// value itself is not needed.
[[maybe_unused]] const bool kFiledFashionTime0 =
    app::services().onReset("features::FashionManager count-down",
                            [] { app::fashion_data::FashionManager::StopCountDown(); });
}  // namespace

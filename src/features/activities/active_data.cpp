/*
 * Keeps the registry of activities by id and answers whether one is open and how many red points
 * it has. Server lists enter through `setLoginList` or `RefreshData`, which store or erase cells,
 * run the operations registered for an activity and then post one refresh message with the touched
 * ids. For an activity with a coming start or end, a timer is set that asks the server for its
 * state again. The level-award cell is the exception: it is built from the task list on the client
 * and updated through its own methods.
 */
#include "features/activities/active_data.h"

#include <array>
#include <charconv>
#include <string_view>

#include "app/game_status.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "features/activities/active_battle_list_config.h"
#include "features/activities/active_operations.h"
#include "features/activities/award_config.h"
#include "net/net_manager.h"

namespace features::activities {

namespace {

// The enumerators' names by id, as the server's tables spell them; empty where the enumeration
// has no value (5, 72 to 79).
constexpr std::array<std::string_view, 81> kTypeNames = {
    "ACTIVE_INVALID", "ACTIVE_CHRISTMAS_TREE", "ACTIVE_YE_XIAO", "ACTIVE_BATTLE_NEI_WU_FU",
    "ACTIVE_BATTLE_YU_SHAN_FANG", "", "ACTIVE_DIAMOND_HALF", "ACTIVE_OPEN_BOX",
    "ACTIVE_SIGNIN_AWARD", "ACTIVE_LOGIN_AWARD", "ACTIVE_GROW_UP", "ACTIVE_EMPEROR_KITCHEN",
    "ACTIVE_INVITE_CODE", "ACTIVE_BUY_MONEY_AWARD", "ACTIVE_BUY_MONEY_ADD",
    "ACTIVE_TIME_LIMIT_CONSUME", "ACTIVE_RECRUIT_REWARD", "ACTIVE_TEMPLE_FAIR",
    "ACTIVE_YUAN_XIAO_LANTERN", "ACTIVE_EMPEROR_CHEER", "ACTIVE_CONSUME_RANK",
    "ACTIVE_SOUL_ADD_DIAMOND", "ACTIVE_LUCKY_WHEEL", "ACTIVE_ARENA", "ACTIVE_FIND_EMPEROR",
    "ACTIVE_COMMON_CARD_FREE_TIME", "ACTIVE_DIAMOND_CARD_FREE_TIME", "ACTIVE_LEVEL_AWARD",
    "ACTIVE_PALACE", "ACTIVE_LUCKY_CAT", "ACTIVE_KUNGFU", "ACTIVE_QING_LIANG_TAI",
    "ACTIVE_TIAO_ZHAN_ORVEL", "ACTIVE_BATTLE_JING_HONG_WU", "ACTIVE_FRIENDS_APPLY_LIST",
    "ACTIVE_FRIENDS_OBTAIN_ENERGY", "ACTIVE_MONTH_CARD", "ACTIVE_FIRST_CHARGE_GIFT",
    "ACTIVE_BATTLE_HOUGONG_MIJING", "ACTIVE_CHARGE_ACTIVE", "ACTIVE_ONLINE_AWARD",
    "ACTIVE_XIAOHAO", "ACTIVE_DUOBAO", "ACTIVE_JINGJI", "ACTIVE_FUBEN", "ACTIVE_ZHAOMU",
    "ACTIVE_BAOXIANG", "ACTIVE_ZHAOCAI", "ACTIVE_YUANBAO", "ACTIVE_XINJI", "ACITVE_YY_RANK",
    "ACTIVE_GUILD_BOX_AWARD", "ACTIVE_GUILD_BOSS_FIGHT", "ACTIVE_GUILD_MATCH",
    "ACTIVE_WORLD_BOSS", "ACTIVE_CHANGE_GOODS", "ACTIVE_ARTS_EXAM", "ACTIVE_ALL_REFRESH_TIME",
    "ACTIVE_VIP_SHOP", "ACTIVE_TOWER", "ACTIVE_SNOWMAN", "ACTIVE_SHOW_SWITCH",
    "ACITVE_MULTI_PVE", "ACITVE_SHIQIN", "ACITVE_GLOBAL_GUILD_MATCH", "ACTIVE_HAPPY_ROLL",
    "ACTIVE_CONTINUOUE_SIGNIN", "ACTIVE_CLEAR_FIRST_CHARGE", "ACTIVE_NEW_YEAR", "ACTIVE_INVEST",
    "ACTIVE_GLOBAL_SINGLE_ARENA", "ACTIVE_MAKE_DUMPLING", "", "", "", "", "", "", "", "",
    "ACTIVE_END"};

// Milliseconds; the server's start and end times are in seconds, so callers convert one side with
// `MSToS` before comparing.
int64_t nowMs() {
    return core::TimeUtil::getUTCTimeNow();
}

}  // namespace

// The name serves both as the key for the unlock level and as the name of the activity's refresh
// timer. Id 3 gives "ACTIVE_BATTLE_NEI_WU_FU"; the gap at 5 and ids outside the table, such as -1
// or 81, give their decimal text, so different ids keep different names.
std::string activeTypeName(int activeId) {
    if (activeId >= 0 && activeId < static_cast<int>(kTypeNames.size()) &&
        !kTypeNames[static_cast<std::size_t>(activeId)].empty())
        return std::string(kTypeNames[static_cast<std::size_t>(activeId)]);
    return std::to_string(activeId);
}

// The order of the tests matters: a player below the required level gets `LEVEL` whatever the
// times say, and the open data is not read until it is known to be there.
ActiveData::UnLockStatus ActiveData::ActiveCell::getActiveOpen() const {
    auto unlock = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int openLevel = unlock ? unlock->GetModuleUnlockLevel(activeTypeName(ActiveId))
                                 : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    if (app::PlayerData::Instance().level < openLevel) return UnLockStatus::LEVEL;
    if (!hasOpenData) return UnLockStatus::NONE;
    const int64_t start = ActiveOpenData.start_time();
    const int64_t end = ActiveOpenData.end_time();
    // A zero on either side means the activity has no time window, so it counts as open.
    if (start == 0 || end == 0) return UnLockStatus::OPEN;
    const int64_t n = nowMs() / MSToS;
    // The start belongs to the window and the end does not. With start 100 and end 200, second 99
    // is `NotUntilTime`, 100 and 199 are `OPEN`, and 201 is `OverTime`.
    if (start <= n && n < end) return UnLockStatus::OPEN;
    if (n > start && n > end) return UnLockStatus::OverTime;
    if (n < start) return UnLockStatus::NotUntilTime;
    return UnLockStatus::NONE;
}

// A locked or expired activity reports 0 even when the server sent a count, so callers need no
// lock test of their own before showing a dot.
int ActiveData::ActiveCell::getRedPoint() const {
    if (!hasOpenData || getActiveOpen() != UnLockStatus::OPEN) return 0;
    return ActiveOpenData.red_point();
}

// The pointer goes into the registry, and a refresh may erase the cell behind it. Look the cell up
// by id again rather than keep it.
const ActiveData::ActiveCell* ActiveData::getActive(int activeId) const {
    auto it = mActives.find(activeId);
    return it == mActives.end() ? nullptr : &it->second;
}

ActiveData::UnLockStatus ActiveData::CheckActiveOpen(int activeId) const {
    const ActiveCell* cell = getActive(activeId);
    return cell ? cell->getActiveOpen() : UnLockStatus::NONE;
}

int ActiveData::getActiveRedPoint(int activeId) const {
    const ActiveCell* cell = getActive(activeId);
    return cell ? cell->getRedPoint() : 0;
}

// Meant for receivers of the refresh message: tells whether the activity was in the list just
// handled. A message without "RefreshIds" counts as no.
bool ActiveData::RefreshIdsContains(const core::BundlePtr& bundle, int activeId) {
    if (!bundle || !bundle->contains("RefreshIds")) return false;
    const auto ids = bundle->getValue<std::vector<int>>("RefreshIds");
    return std::find(ids.begin(), ids.end(), activeId) != ids.end();
}

// Copies the cells, so the result stays valid when the registry changes but doesn't follow it.
std::vector<ActiveData::ActiveCell> ActiveData::GetAllActive() const {
    std::vector<ActiveCell> cells;
    for (const auto& [id, cell] : mActives) cells.push_back(cell);
    return cells;
}

// Gives the registered activities that also have a row in the award table; without the table the
// list is empty.
std::vector<int> ActiveData::getAllAward() const {
    std::vector<int> ids;
    auto table = config::ProtoManager::Instance().getProto<AwardConfig>();
    if (!table) return ids;
    for (const auto& [id, cell] : mActives)
        if (table->getRecord(id)) ids.push_back(id);
    return ids;
}

// Walks the battle-list table, so the result follows its record order, and ids without a registry
// cell are passed over. The pointers go into the registry and share its lifetime rule.
std::vector<const ActiveData::ActiveCell*> ActiveData::getAllActiveBattle() const {
    std::vector<const ActiveCell*> cells;
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleListConfig>();
    if (!table) return cells;
    for (const auto& record : table->getAllRecords()) {
        const int id = record->activebattlelistid();
        if (id == ACTIVE_LUCKY_CAT) continue;
        if (const ActiveCell* cell = getActive(id)) cells.push_back(cell);
    }
    return cells;
}

void ActiveData::RemoveActive(int activeId) {
    mActives.erase(activeId);
}

// Replaces where `RefreshData` merges: an activity absent from the list is dropped here, but would
// stay untouched in an ordinary refresh.
void ActiveData::setLoginList(const module_core::PBMsgActiveListNotify& list) {
    // The level-award cell comes from the task cache, not from the server's list: it stays.
    std::erase_if(mActives, [](const auto& entry) { return entry.first != ACTIVE_LEVEL_AWARD; });
    RefreshData(list);
}

void ActiveData::RefreshData(const module_core::PBMsgActiveListNotify& list) {
    // The operation tables are filled once, before the loop, because handling the first entry may
    // already look into them.
    if (!mInit) {
        ActiveRegisterOperationManager::RegisterOperation(mRegisterOperationDic);
        ActiveUnregisterOperationManager::UnregisterOperation(mUnregisterOperationDic);
        mInit = true;
    }
    std::vector<int> ids;
    for (const module_core::PBActiveOpen& open : list.active_list()) {
        const int id = open.active_id();
        if (app::GameStatus::IsAppStoreShielding && id == ACTIVE_INVITE_CODE) continue;
        // Recorded for removed activities too, so that receivers of the message also learn of a
        // closing.
        ids.push_back(id);
        // An open value of -1 takes the activity out; other values, 0 included, store or overwrite
        // its cell. The cell is stored before its operation runs, so the operation can already
        // find it in the registry.
        if (open.open() != -1) {
            ActiveCell& cell = mActives[id];
            cell.ActiveId = id;
            cell.ActiveOpenData = open;
            cell.hasOpenData = true;
            activeOperation(open);
        } else if (mActives.erase(id) > 0) {
            unActiveOperation(open);
        }
    }
    // Sent once after the whole list, so receivers see the finished registry and not a
    // half-updated one.
    postRefresh(std::move(ids));
}

// The timer is set for each stored activity first. The login and sign-in awards then ask for their
// details, even without parameters, while a registered operation runs only when the entry has
// some.
void ActiveData::activeOperation(const module_core::PBActiveOpen& open) {
    activeDefaultOperation(open);
    if (open.active_id() == ACTIVE_LOGIN_AWARD) {
        active_request::GetNewHandGiftInfo();
    } else if (open.active_id() == ACTIVE_SIGNIN_AWARD) {
        active_request::ReqSignInInfo();
    }
    if (open.param_size() == 0) return;
    auto it = mRegisterOperationDic.find(open.active_id());
    if (it != mRegisterOperationDic.end()) it->second(open.active_id(), open);
}

void ActiveData::unActiveOperation(const module_core::PBActiveOpen& open) {
    // Uses the same name as `activeDefaultOperation`, so the timer set there is the one stopped.
    core::QMTime::Unregister(activeTypeName(open.active_id()));
    auto it = mUnregisterOperationDic.find(open.active_id());
    if (it != mUnregisterOperationDic.end()) it->second(open.active_id(), open);
}

// Picks the next moment at which the state should change. With start 1000 and end 2000, an entry
// not yet open at second 900 aims at 1000, and an open one at 1500 aims at 2000. If neither case
// fits, the target stays 0, which cancels a timer left from an earlier refresh.
void ActiveData::activeDefaultOperation(const module_core::PBActiveOpen& open) {
    const int64_t now = nowMs();
    // Widened to 64 bits before multiplying, because a present-day time in milliseconds doesn't
    // fit in 32.
    const int64_t start = static_cast<int64_t>(open.start_time()) * MSToS;
    const int64_t end = static_cast<int64_t>(open.end_time()) * MSToS;
    int64_t target = 0;
    if (open.start_time() >= 1 && now < start && open.open() == 0) {
        target = start;
    } else if (open.end_time() >= 1 && open.open() == 1 && now < end) {
        target = end;
    }
    RegisterRefreshActiveDataTimerByEndTime(activeTypeName(open.active_id()), target,
                                            open.active_id());
}

namespace {
// The returned function owns the callback and the id, so it can outlive the caller. The callback,
// if there is one, runs before the request goes out.
core::QMTime::CallFunc refreshCall(int activeId, ActiveData::FCallBack callback) {
    return [activeId, callback = std::move(callback)] {
        if (callback) callback();
        active_request::RefreshActive(activeId);
    };
}
}  // namespace

// `time` is a moment in milliseconds. A value below 1 cancels the named timer, which is how the
// default operation clears one. The configured delay is added so that the request goes out
// somewhat after that moment.
void ActiveData::RegisterRefreshActiveDataTimerByEndTime(const std::string& timerName,
                                                         int64_t time, int activeId,
                                                         FCallBack callback) {
    if (time < 1) {
        core::QMTime::Unregister(timerName);
        return;
    }
    core::QMTime::RegisterEndTime(timerName, time + RefreshDelay(),
                                  refreshCall(activeId, std::move(callback)), nullptr);
}

// The same rules as for the end-time variant, but `time` is a span to wait and not a moment.
void ActiveData::RegisterRefreshActiveDataTimerByDelay(const std::string& timerName, int64_t time,
                                                       int activeId, FCallBack callback) {
    if (time < 1) {
        core::QMTime::Unregister(timerName);
        return;
    }
    core::QMTime::Register(timerName, time + RefreshDelay(),
                           refreshCall(activeId, std::move(callback)), nullptr);
}

int64_t ActiveData::RefreshDelay() {
    // -1 marks a delay not yet read. The whole text must be a number: "5000" gives 5000, while
    // "5s" or an empty text gives 0, so a bad entry means no extra delay.
    if (refreshDelay == -1) {
        const std::string text = core::LanguageUtil::Get("Active_RefreshDelay");
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        refreshDelay = (error == std::errc{} && end == text.data() + text.size()) ? value : 0;
    }
    return refreshDelay;
}

// Builds an open cell without the server. Its start and end times stay at the default 0, so
// `getActiveOpen` sees no time window and the level alone decides. An existing cell is replaced,
// and no message is posted; `levelRefresh` does that.
void ActiveData::InitLevelTaskActive(const LevelTasks& levelAwards) {
    ActiveCell cell;
    cell.ActiveId = ACTIVE_LEVEL_AWARD;
    cell.ActiveOpenData.set_active_id(ACTIVE_LEVEL_AWARD);
    cell.ActiveOpenData.set_open(1);
    cell.ActiveOpenData.set_red_point(getLevelTaskRed(&levelAwards));
    cell.hasOpenData = true;
    cell.ModuleData = levelAwards;
    mActives.insert_or_assign(ACTIVE_LEVEL_AWARD, std::move(cell));
}

// Updates an existing cell and does nothing without one, so `InitLevelTaskActive` has to come
// first. The red point and the stored tasks are set together to keep the count in step with the
// list.
void ActiveData::setLevelTaskInfo(const LevelTasks& levelAwards) {
    auto it = mActives.find(ACTIVE_LEVEL_AWARD);
    if (it == mActives.end()) return;
    it->second.ActiveOpenData.set_red_point(getLevelTaskRed(&levelAwards));
    it->second.ModuleData = levelAwards;
}

void ActiveData::clearLevelTaskInfo() {
    mActives.erase(ACTIVE_LEVEL_AWARD);
}

// Null without a level-award cell. The list belongs to the cell and goes with it on
// `clearLevelTaskInfo`.
const ActiveData::LevelTasks* ActiveData::getLevelTaskInfo() const {
    const ActiveCell* cell = getActive(ACTIVE_LEVEL_AWARD);
    return cell ? cell->getModuleData<LevelTasks>() : nullptr;
}

// The red point is the number of tasks in the complete state: three tasks of which two are
// complete give 2. A null list gives 0.
int ActiveData::getLevelTaskRed(const LevelTasks* levelAwards) {
    if (!levelAwards) return 0;
    int red = 0;
    for (const module_task::PBTaskInfo& task : *levelAwards)
        if (task.task_statu() == module_task::TASK_COMPLATE) ++red;
    return red;
}

void ActiveData::levelRefresh() {
    postRefresh({ACTIVE_LEVEL_AWARD});
}

// The ids are stored as a vector of int under "RefreshIds", the key and type that
// `RefreshIdsContains` reads; change both together.
void ActiveData::postRefresh(std::vector<int> ids) {
    auto bundle = core::Bundle::create();
    bundle->setValue("RefreshIds", std::move(ids));
    core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_DATA_REFRESH, bundle);
}

namespace active_request {

// Asks the server for one activity's current state; the refresh timers end here. The registry is
// not touched by the request itself.
bool RefreshActive(int32_t activeId) {
    engine::Log::info("RefreshActive : " + std::to_string(activeId));
    module_core::PBMsgActiveOpenReq message;
    message.set_active_id(activeId);
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_ACTIVE_OPEN_REQ,
                                                        message);
}

}  // namespace active_request

}  // namespace features::activities

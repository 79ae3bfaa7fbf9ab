// The feature dots outside the team: the bag, the PvP hub, the activity battles, friends, the
// guild boss, the palaces and the shop. Each computes from the caches at the moment it is
// called and posts its dot at once (the shop dot is returned instead).
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "protocol/module_shop.pb.h"
#include "features/home/dot_sources.h"
#include "features/home/jump_to_module.h"
#include "features/home/red_dot_manager.h"

namespace features::home {

namespace {

// Activity ids.
constexpr int ACTIVE_BATTLE_NEI_WU_FU = 3;
constexpr int ACTIVE_BATTLE_YU_SHAN_FANG = 4;
constexpr int ACTIVE_ARENA = 23;
constexpr int ACTIVE_COMMON_CARD_FREE_TIME = 25;
constexpr int ACTIVE_DIAMOND_CARD_FREE_TIME = 26;
constexpr int ACTIVE_PALACE = 28;
constexpr int ACTIVE_LUCKY_CAT = 29;
constexpr int ACTIVE_KUNGFU = 30;
constexpr int ACTIVE_FRIENDS_APPLY_LIST = 34;
constexpr int ACTIVE_FRIENDS_OBTAIN_ENERGY = 35;
constexpr int ACTIVE_GUILD_BOX_AWARD = 51;
constexpr int ACTIVE_GUILD_BOSS_FIGHT = 52;
constexpr int ACTIVE_GUILD_MATCH = 53;
constexpr int ACTIVE_WORLD_BOSS = 54;
constexpr int ACTIVE_ARTS_EXAM = 56;
constexpr int ACITVE_MULTI_PVE = 62;
constexpr int ACITVE_SHIQIN = 63;
constexpr int ACITVE_GLOBAL_GUILD_MATCH = 64;
constexpr int ACTIVE_SNOWMAN = 60;
constexpr int ACTIVE_MAKE_DUMPLING = 71;

// PvpConfig::PvpType values.
enum PvpType { Arena = 1, Plunder = 2, Military = 3, ImperialExamination = 4, GuildMatch = 5,
               WorldBoss = 6, Pve = 7, GuildGlobalMatch = 8 };

constexpr int Plunder_Token_Item = 21706;

enum RecommendType { Power = 1, Level = 2 };

// Bools and ints come in separate lists so that each value reaches setValue with its own type; the
// ints may be left out.
void post(int32_t msgId, std::initializer_list<std::pair<const char*, bool>> flags,
          std::initializer_list<std::pair<const char*, int>> ints = {}) {
    core::BundlePtr bundle = core::Bundle::create();
    for (const auto& [key, value] : flags) bundle->setValue(key, value);
    for (const auto& [key, value] : ints) bundle->setValue(key, value);
    core::MsgManager::Instance().SendMsg(msgId, bundle);
}

// The red point of an activity while it is unlocked; 0 for an activity never sent.
int gatedRedPoint(const DotSources& src, int activeId) {
    // redPoint is already 0 while the activity is locked for the player, so callers need no level
    // check of their own; rawRedPoint would need one.
    const std::optional<DotActive> a = src.active(activeId);
    return a ? a->redPoint : 0;
}

}  // namespace

// Lights the bag dot when the bag holds at least one box whose opening item is owned. The first
// such box ends the search; an empty bag or boxes without their opener send false, which clears an
// earlier dot.
void RedDotManager::calcBagDotStatus() {
    DotSources& src = sources();
    for (int itemId : src.bagItemGridIds()) {
        const std::optional<int> opener = src.boxOpener(itemId);
        if (opener && src.itemCount(*opener) >= 1) {
            sendMessage(core::MsgID::BASE_UI_BAG_DOT, true);
            return;
        }
    }
    sendMessage(core::MsgID::BASE_UI_BAG_DOT, false);
}

// Answers a count, not a flag; callers treat 1 or more as red. An unknown type gives 0.
int32_t RedDotManager::pvpDotStatus(int type) {
    DotSources& src = sources();
    auto redPoint = [&src](int activeId) { return gatedRedPoint(src, activeId); };
    switch (type) {
        case Arena: return redPoint(ACTIVE_ARENA);
        // Plunder has no activity count: its number is the tokens owned, and only while the mode
        // is open. Five tokens give 5 when it is open and 0 when it is closed.
        case Plunder: return src.pvpOpen(Plunder) ? src.itemCount(Plunder_Token_Item) : 0;
        case Military: return redPoint(ACTIVE_KUNGFU);
        case ImperialExamination: return redPoint(ACTIVE_ARTS_EXAM);
        case GuildMatch: return redPoint(ACTIVE_GUILD_MATCH);
        case WorldBoss: return redPoint(ACTIVE_WORLD_BOSS);
        case Pve: return redPoint(ACITVE_MULTI_PVE);
        case GuildGlobalMatch: return redPoint(ACITVE_GLOBAL_GUILD_MATCH);
        default: return 0;
    }
}

void RedDotManager::calcPvpDotStatus() {
    bool red = false;
    // One mode with a count is enough, so the order affects only how early the loop stops.
    // ImperialExamination is not in the list, so a count there alone leaves the hub dot off.
    for (int type : {Plunder, Arena, Military, WorldBoss, Pve, GuildMatch, GuildGlobalMatch}) {
        if (pvpDotStatus(type) >= 1) {
            red = true;
            break;
        }
    }
    sendMessage(core::MsgID::BASE_UI_PVP_DOT, red);
}

// Whether the player meets the recommendation of the activity's first battle. For a recommended
// power of 5000, a best power of 5000 passes and 4999 does not; no record or another type fails.
bool RedDotManager::checkAvtiveBattleListDotStatus(int activeId) {
    DotSources& src = sources();
    const std::optional<DotBattleRecommend> r = src.activeBattleRecommend(activeId);
    if (!r) return false;
    if (r->type == Power) return src.playerMaxPower() >= r->value;
    if (r->type == Level) return src.playerLevel() >= r->value;
    return false;
}

// Looks for the first activity that deserves the dot, sends true and stops; false goes out only
// after the whole list has failed. Two battles also need the player to be strong enough, and the
// lucky cat needs its draw limit, while for the others a positive count is enough.
void RedDotManager::calcActiveBattleDotStatus() {
    DotSources& src = sources();
    std::vector<int> ids = src.activeBattleIds();
    // The source leaves the cat out of its list, so it is added here, and last: its information is
    // requested only when no earlier activity has lit the dot.
    if (src.active(ACTIVE_LUCKY_CAT)) ids.push_back(ACTIVE_LUCKY_CAT);
    for (int id : ids) {
        const int red = gatedRedPoint(src, id);
        if (red <= 0) continue;
        if (id == ACTIVE_BATTLE_NEI_WU_FU || id == ACTIVE_BATTLE_YU_SHAN_FANG) {
            if (checkAvtiveBattleListDotStatus(id)) {
                sendMessage(core::MsgID::BASE_UI_ACTIVE_DOT, true);
                return;
            }
            // A battle that is too hard does not settle the answer; later activities can still
            // light the dot.
            continue;
        }
        if (id == ACTIVE_LUCKY_CAT) {
            const std::optional<int> maxTimes = src.luckyCatMaxTimes();
            if (!maxTimes) {
                // Asked once; the answer (or a server error) lets a later dot ask again.
                if (!mLuckyCatAsk)
                    mLuckyCatAsk = std::make_unique<net::PendingRequest>(
                        std::vector<int32_t>{}, 0, "lucky cat information");
                // The requestBuyMoneyInfo callback is preferred when set; otherwise the message is
                // sent directly. The cat cannot light the dot in this pass. When the information
                // arrives, afterMoneyGoodsNotify releases the request and computes the dot again.
                mLuckyCatAsk->send([this] {
                    if (requestBuyMoneyInfo) requestBuyMoneyInfo();
                    else
                        navigationActions().sendRequest(module_shop::ID_GET_MONEY_GOODS_CONSUME,
                                                        module_shop::PBMsgMoneyGoodsConsumeGet{});
                });
                continue;
            }
            // The cat counts only when its red point reaches the limit: with a limit of 10, a
            // count of 10 lights the dot and 9 does not.
            if (red >= *maxTimes) {
                sendMessage(core::MsgID::BASE_UI_ACTIVE_DOT, true);
                return;
            }
            continue;
        }
        sendMessage(core::MsgID::BASE_UI_ACTIVE_DOT, true);
        return;
    }
    sendMessage(core::MsgID::BASE_UI_ACTIVE_DOT, false);
}

void RedDotManager::onLuckyCatInfo() {
    // The request object exists only after a first ask, so information that arrives unasked must
    // pass the null test.
    if (mLuckyCatAsk) mLuckyCatAsk->release();
}

void RedDotManager::calcFriendDotStatus() {
    DotSources& src = sources();
    // Below the opening level nothing is posted at all, not even false, so listeners keep the
    // state they had.
    if (src.playerLevel() < src.unlockLevel("FRIENDS_OPEN")) return;
    const std::optional<DotActive> a = src.active(ACTIVE_FRIENDS_APPLY_LIST);
    // The raw count is enough here because the level was checked above. DotType tells the two
    // friend dots apart in the shared message: 0 for applications, 1 for energy.
    post(core::MsgID::MAINMENU_FRIEND_DOT, {{"mainmenu", a && a->rawRedPoint > 0}}, {{"DotType", 0}});
}

void RedDotManager::calcGainEneryDotStatus() {
    DotSources& src = sources();
    if (src.playerLevel() < src.unlockLevel("FRIENDS_OPEN")) return;
    const std::optional<DotActive> a = src.active(ACTIVE_FRIENDS_OBTAIN_ENERGY);
    post(core::MsgID::MAINMENU_FRIEND_DOT, {{"mainmenu", a && a->rawRedPoint > 0}}, {{"DotType", 1}});
}

void RedDotManager::calcGuildBossAwardDotStatus() {
    DotSources& src = sources();
    if (src.playerLevel() < src.unlockLevel("GUILD_OPEN")) return;
    const std::optional<DotActive> a = src.active(ACTIVE_GUILD_BOX_AWARD);
    // The guild boss dots also need the activity to be open: a count of 2 with open 0 posts false.
    // An activity that was never sent posts false too.
    post(core::MsgID::GUILD_BOSS_AWARD_DOT, {{"guildAward", a && a->open > 0 && a->rawRedPoint > 0}});
}

void RedDotManager::calcGuildBossFightNumDotStatus() {
    DotSources& src = sources();
    if (src.playerLevel() < src.unlockLevel("GUILD_OPEN")) return;
    const std::optional<DotActive> a = src.active(ACTIVE_GUILD_BOSS_FIGHT);
    post(core::MsgID::GUILD_BOSS_FITHT_NUM_DOT,
         {{"guildFightNum", a && a->open > 0 && a->rawRedPoint > 0}});
}

void RedDotManager::calcPalaceDotStatus() {
    DotSources& src = sources();
    const std::optional<DotActive> palace = src.active(ACTIVE_PALACE);
    const std::optional<DotActive> shiqin = src.active(ACITVE_SHIQIN);
    // Both records must have arrived before either count matters; with both present, counts of 0
    // and 1 light the dot.
    const bool red = palace && shiqin && (palace->rawRedPoint >= 1 || shiqin->rawRedPoint > 0);
    sendMessage(core::MsgID::PALACE_SHOW_RED_DOT, red);
}

void RedDotManager::calcPalaceShiqinDotStatus() {
    const std::optional<DotActive> shiqin = sources().active(ACITVE_SHIQIN);
    sendMessage(core::MsgID::PALACE_SHIQIN_RED_DOT, shiqin && shiqin->rawRedPoint > 0);
}

// Posts one message for both holiday events, even when neither is open, so that the listener can
// clear its icon. The snowman is handled first and the dumplings second, and this order decides
// which one shows.
void RedDotManager::calcChristmasSnowmanDotStatus() {
    DotSources& src = sources();
    bool red = false, open = false, jiaozi = false;
    if (const std::optional<DotActive> snowman = src.active(ACTIVE_SNOWMAN); snowman && snowman->open > 0) {
        // The times are handed to the source before it is asked about the layout and the props.
        src.setHolidayTimes(ACTIVE_SNOWMAN, snowman->startTime, snowman->endTime);
        open = src.holidayLayoutOpen();
        red = src.holidayPropInBag() && !src.holidayFinished(ACTIVE_SNOWMAN);
    }
    if (const std::optional<DotActive> dumpling = src.active(ACTIVE_MAKE_DUMPLING);
        dumpling && dumpling->open > 0) {
        src.setHolidayTimes(ACTIVE_MAKE_DUMPLING, dumpling->startTime, dumpling->endTime);
        open = src.holidayLayoutOpen();
        jiaozi = true;
        // Assigns instead of combining, so with both events open the dumplings win: a red snowman
        // with the dumplings already finished ends as not red.
        red = src.holidayPropInBag() && !src.holidayFinished(ACTIVE_MAKE_DUMPLING);
    }
    post(core::MsgID::SNOWMAN_RED_DOT, {{"reddot", red}, {"isopen", open}, {"isJiaozi", jiaozi}});
}

bool RedDotManager::calcShopDotStatus() {
    DotSources& src = sources();
    auto redPoint = [&src](int activeId) { return gatedRedPoint(src, activeId); };
    // Either free draw is enough, for example counts of 0 and 1 give true. Nothing is posted; the
    // caller shows the result.
    return redPoint(ACTIVE_COMMON_CARD_FREE_TIME) + redPoint(ACTIVE_DIAMOND_CARD_FREE_TIME) > 0;
}

// Looks at the diamond draw alone, so it can be false while calcShopDotStatus is true through the
// common draw.
bool RedDotManager::diamondDrawAvailable() {
    return gatedRedPoint(sources(), ACTIVE_DIAMOND_CARD_FREE_TIME) >= 1;
}

}  // namespace features::home

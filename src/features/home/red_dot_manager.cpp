/*
 * Computes the notification dots from cached player, bag and table data and posts them as local
 * messages. Each team position has a record of dictionaries, one per rule family; the refresh
 * methods replace one family or all of them in every cached record, and then onrefreshStatus
 * broadcasts the result. Records are built on first request and kept until the player object
 * changes, which checkPlayer detects at the start of a computation. The hero rule also reads the
 * experience total that calExpBook stores, so that total has to be updated before the hero
 * dictionaries are recomputed.
 */
#include "features/home/red_dot_manager.h"

#include <algorithm>
#include <set>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace features::home {

namespace {

template <typename Map>
bool holdsDot(const Map& dictionary) {
    // An empty dictionary gives false, so a family with nothing computed counts as having no dot.
    return std::any_of(dictionary.begin(), dictionary.end(),
                       [](const auto& entry) { return entry.second; });
}

}  // namespace

// Guide triggers reach the tutorial at once, inside the computation.
void RedDotManager::sendTrigger(int trigger, core::BundlePtr extra) {
    // The caller's bundle is extended in place and not copied, so a "trigger" value already in it
    // is replaced.
    core::BundlePtr bundle = extra ? extra : core::Bundle::create();
    bundle->setValue("trigger", trigger);
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, bundle);
}


void RedDotManager::checkPlayer() {
    // Compares player objects by identity. The weak pointer does not keep a dropped player alive:
    // once the old object is gone, lock() gives null, which differs from the new player, and the
    // caches are emptied. The first call has nothing to compare with and only remembers the
    // player. Clearing InitDot makes the next refresh build all positions again.
    std::shared_ptr<app::PlayerData> current = app::PlayerData::sharedInstance();
    if (m_playerSeen && mPlayer.lock() != current) {
        mDicEquips.clear();
        mDicTeamStatu.clear();
        m_equipNotify = m_TokenNotify = false;
        mBagEquipQuality.clear();
        mBagEquipPoses.clear();
        mBagTokenQuality.clear();
        mBagTokenPoses.clear();
        mDicTypeBagQuality.clear();
        mDicTypeBagPoses.clear();
        mAllExps = 0;
        InitDot = false;
        canSoulCombine = false;
        mLuckyCatAsk.reset();
    }
    mPlayer = current;
    m_playerSeen = true;
}

DotSources& RedDotManager::sources() {
    // The live source is created on first use, so one given to setSources earlier is used instead.
    // Setting null brings back a live source at the next call.
    if (!m_sources) m_sources = makeLiveDotSources();
    return *m_sources;
}

RedDotManager::TeamPosStatus& RedDotManager::getStatusByTeam(int team) {
    // This has to come before the lookup, or a record of the previous player could be returned.
    checkPlayer();
    auto it = mDicTeamStatu.find(team);
    if (it != mDicTeamStatu.end()) return it->second;
    TeamPosStatus record = buildRecord(team);
    // Building sends guide triggers synchronously, so a receiver could already have cached this
    // position; insert_or_assign then keeps the record built here. The returned reference survives
    // later insertions, as std::map does not move its elements, but not the clearing in
    // checkPlayer.
    return mDicTeamStatu.insert_or_assign(team, std::move(record)).first->second;
}

RedDotManager::TeamPosStatus RedDotManager::buildRecord(int p) {
    TeamPosStatus record;
    record.mDicHeroInfos = refreshHeroInfos(p);
    record.mDicEquipAndTokens = refresEquipAndTokens(p);
    record.mDicJewels = refreshJewdls(p);
    record.mDicXinjis = refreshXinjis(p);
    record.mDicAdvances = refershAdvance(p);
    record.mDicXiLian.clear();
    // The overall flag is the OR of all six families, so one true entry anywhere is enough.
    record.mStatus = holdsDot(record.mDicHeroInfos) || holdsDot(record.mDicEquipAndTokens) ||
                     holdsDot(record.mDicJewels) || holdsDot(record.mDicXinjis) ||
                     holdsDot(record.mDicAdvances) || holdsDot(record.mDicXiLian);
    return record;
}

void RedDotManager::InitRedDot() {
    checkPlayer();
    for (int p = 0; p < 6; ++p) {
        // Positions already cached are skipped, which avoids sending their guide triggers a second
        // time.
        if (!mDicTeamStatu.contains(p)) getStatusByTeam(p);
    }
    InitDot = true;
}

std::map<std::string, bool> RedDotManager::refreshHeroInfos(int p) {
    std::map<std::string, bool> dic;
    DotSources& src = sources();
    if (!src.hasHeroTeam()) return dic;
    // Positions below the hero count hold a hero and are judged for levelling and evolution. The
    // others are free places, judged only for whether a hero could be put there.
    if (p < src.teamHeroCount()) {
        const int packPos = src.packPosAtTeamIndex(p);
        std::optional<DotHero> hero = src.heroAtPack(packPos);
        // A missing hero or table row gives an empty dictionary, which reads as no dot, and the
        // trigger at the end is not sent.
        if (!hero) {
            engine::Log::error(" the teamPos is Error : " + std::to_string(p));
            return dic;
        }
        std::optional<DotHeroRecord> record = src.heroRecord(hero->heroId);
        if (!record) {
            engine::Log::error(" the hero Id is Errow : " + std::to_string(hero->heroId));
            return dic;
        }
        dic["canChange"] = false;
        bool canUp = false;
        // Position 0 never gets a level-up dot, whatever books the player owns.
        if (p != 0) {
            std::optional<std::int64_t> next = src.heroLevelExp(hero->level + 1);
            // The rule counts in 32 bits, as the experience books' sum does.
            const auto need = static_cast<int32_t>(static_cast<uint32_t>(next.value_or(0)) -
                                                   static_cast<uint32_t>(hero->exp));
            // With 1000 needed for the next level and 400 gained, need is 600: books worth 500 are
            // not enough, books worth 1000 are. A missing next level blocks the dot even though
            // need was computed from 0, and the hero must be strictly below the player's level.
            canUp = next && mAllExps >= need && hero->level < src.playerLevel();
        }
        dic["canUp"] = canUp;
        bool canEvo = false;
        // A next hero id below 1 means there is no further evolution.
        if (record->nextHeroId >= 1) {
            canEvo = src.soulCount(record->soulId) >= record->soulNum &&
                     hero->level >= record->evoLevel && src.playerSilver() > record->silver;
            // The trigger goes out at every recomputation while evolution is possible, not just on
            // the change.
            if (canEvo) {
                core::BundlePtr bundle = core::Bundle::create();
                bundle->setValue("teampos", p);
                sendTrigger(hero_evolution_avaliable, bundle);
            }
        }
        dic["canEvo"] = canEvo;
    } else {
        // Positions count from 0 but the unlock names from 1: p = 3 reads "TeamPos_Pos4". The
        // package must then hold more than 3 heroes, so that one is left over for this place.
        const int openLevel = src.unlockLevel("TeamPos_Pos" + std::to_string(p + 1));
        dic["canChange"] = src.playerLevel() >= openLevel && src.heroPackageCount() > p;
        dic["canUp"] = false;
        dic["canEvo"] = false;
    }
    sendTrigger(hero_to_team_index);
    return dic;
}

// The equipment, keepsake, jewel and scheme rules are not computed yet: their dictionaries
// stay empty, so those tabs show no dot.

bool RedDotManager::onCheckZbCombine(int itemId) {
    // The set holds the items on the current path of the recursion and starts empty for each
    // question.
    std::set<int> visiting;
    return checkCombine(itemId, visiting);
}

bool RedDotManager::checkCombine(int itemId, std::set<int>& visiting) {
    DotSources& src = sources();
    std::optional<DotRecipe> recipe = src.awakeRecipe(itemId);
    if (!recipe) return false;
    // An item that needs no composing ends the recursion: it counts when at least one is owned.
    if (!recipe->needCombine) return src.itemCount(itemId) > 0;
    // A recipe that needs itself (directly or further down) cannot be composed.
    if (!visiting.insert(itemId).second) {
        engine::Log::error("awakening recipe of item " + std::to_string(itemId) + " needs itself");
        return false;
    }
    bool all = true;
    for (const auto& [id, num] : recipe->ingredients) {
        if (id > 0 && num > 0 && !checkCombine(id, visiting)) {
            all = false;
            break;
        }
    }
    // Removing the item on the way out keeps the set to the current path. An ingredient shared by
    // two branches would otherwise be taken for a loop on its second use.
    visiting.erase(itemId);
    return all;
}

std::map<int, bool> RedDotManager::refershAdvance(int p) {
    // Every early exit returns all three keys as false: 0 for an owned item to wear, 1 for enough
    // materials, 2 for an item that can be composed.
    std::map<int, bool> none{{0, false}, {1, false}, {2, false}};
    DotSources& src = sources();
    if (!src.hasHeroTeam() || p >= src.teamHeroCount()) return none;
    const int pack = src.packPosAtTeamIndex(p);
    std::optional<DotHero> hero = src.heroAtPack(pack);
    if (!hero) return none;
    std::optional<DotAwakening> awakening = src.heroAwakening(pack);
    if (!awakening || !awakening->canWaken) return none;
    if (hero->level < src.unlockLevel("HERO_AWAKE_LEVEL")) return none;
    std::optional<DotHeroRecord> record = src.heroRecord(hero->heroId);
    if (!record) return none;
    std::optional<DotAwakeRecord> awake =
        src.awakeRecord(record->seriesId, awakening->star, awakening->level);
    if (!awake) return none;

    bool owned = false, composable = false, allWorn = true;
    for (const DotAwakening::Pos& pos : awakening->positions) {
        // Worn positions are skipped, and the search stops at the next unworn one after a hit, so
        // both flags describe the same position. An unworn position without a table id still
        // clears allWorn, which rules out the materials dot.
        if (pos.worn) continue;
        allWorn = false;
        if (owned || composable) break;
        auto it = awake->idsByIndex.find(pos.index);
        if (it == awake->idsByIndex.end()) continue;
        owned = src.itemCount(it->second) > 0;
        composable = onCheckZbCombine(it->second);
    }
    // Souls are counted apart from bag items, so the material's id decides which count is read.
    auto count = [&src](int id) { return src.isSoulItem(id) ? src.soulCount(id) : src.itemCount(id); };
    bool materials = false;
    if (allWorn) {
        // Materials count when the player holds at least the number asked, as the other rules do.
        materials = true;
        // A material with id or number 0 asks for nothing. With 10 asked, 10 held passes and 9
        // fails.
        if (awake->stuff1Id > 0 && awake->stuff1Num > 0 && count(awake->stuff1Id) < awake->stuff1Num)
            materials = false;
        if (materials && awake->stuff2Id >= 1 && awake->stuff2Num >= 1) {
            materials = count(awake->stuff2Id) >= awake->stuff2Num &&
                        src.playerSilver() >= awake->costSilver;
        }
    }
    return {{0, owned}, {1, materials}, {2, composable}};
}

template <typename Fn>
void RedDotManager::refreshFamily(Fn&& replace) {
    checkPlayer();
    // The full build runs before the loop, so the first refresh of one family still fills the
    // others. The broadcast comes last so that receivers read the replaced dictionaries.
    if (!InitDot) InitRedDot();
    for (auto& [pos, record] : mDicTeamStatu) replace(pos, record);
    onrefreshStatus();
}

void RedDotManager::onRefreshAll(bool force) {
    checkPlayer();
    DotSources& src = sources();
    // Leaving early changes no record and posts nothing; the cached dots stay as they were until a
    // later refresh gets through.
    if (!src.hasHeroTeam() || !src.hasEquipTeam()) return;
    if (!force && src.currentScene() != kHomeScene) return;
    if (!InitDot) InitRedDot();
    for (auto& [pos, record] : mDicTeamStatu) {
        record.mDicHeroInfos = refreshHeroInfos(pos);
        record.mDicEquipAndTokens = refresEquipAndTokens(pos);
        record.mDicJewels = refreshJewdls(pos);
        record.mDicXinjis = refreshXinjis(pos);
        record.mDicAdvances = refershAdvance(pos);
        record.mDicXiLian.clear();
    }
    onrefreshStatus();
}

void RedDotManager::onRefreshInfo() {
    refreshFamily([this](int p, TeamPosStatus& r) { r.mDicHeroInfos = refreshHeroInfos(p); });
}
void RedDotManager::onRefreshEquip() {
    refreshFamily(
        [this](int p, TeamPosStatus& r) { r.mDicEquipAndTokens = refresEquipAndTokens(p); });
}
void RedDotManager::onRefreshJewel() {
    refreshFamily([this](int p, TeamPosStatus& r) { r.mDicJewels = refreshJewdls(p); });
}
void RedDotManager::onRefreshXinji() {
    refreshFamily([this](int p, TeamPosStatus& r) { r.mDicXinjis = refreshXinjis(p); });
}
void RedDotManager::onRefreshAdvance() {
    refreshFamily([this](int p, TeamPosStatus& r) { r.mDicAdvances = refershAdvance(p); });
}

void RedDotManager::onrefreshStatus() {
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROTEAM_REDDOT);
    // Only the hero information dictionaries decide the team button's dot. A position whose sole
    // dot is for awakening is announced by the first message but leaves this one false.
    bool red = false;
    for (const auto& [pos, record] : mDicTeamStatu) {
        if (holdsDot(record.mDicHeroInfos)) {
            red = true;
            break;
        }
    }
    sendMessage(core::MsgID::BASE_UI_TEAM_DOT, red);
}

std::vector<bool> RedDotManager::getTabRedDot(HeroTeamType type) {
    std::vector<bool> result;
    const int t = static_cast<int>(type);
    for (int p = 0; p < 6; ++p) {
        // Missing records are built here, so a query can send guide triggers.
        const TeamPosStatus& r = getStatusByTeam(p);
        switch (t) {
            case 1: result.push_back(holdsDot(r.mDicHeroInfos)); break;
            case 2: result.push_back(holdsDot(r.mDicEquipAndTokens)); break;
            case 3: result.push_back(holdsDot(r.mDicJewels)); break;
            case 4: result.push_back(holdsDot(r.mDicXinjis)); break;
            case 5: result.push_back(holdsDot(r.mDicAdvances)); break;
            case 6: result.push_back(holdsDot(r.mDicXiLian)); break;
            default: break;
        }
    }
    return result;
}

const std::map<int, RedDotManager::EquipPartData>* RedDotManager::getEquipIndexData(
    int teamPos) const {
    // Reads the cache without checking for a new player. The pointer stays valid only until
    // checkPlayer clears mDicEquips.
    auto it = mDicEquips.find(teamPos);
    return it == mDicEquips.end() ? nullptr : &it->second;
}

void RedDotManager::calExpBook() {
    checkPlayer();
    DotSources& src = sources();
    // Ids and experience values pair up by index: three of item 21401 and one of 21403 give 3 *
    // 500 + 10000 = 11500. The sum is unsigned because unsigned overflow wraps, where signed
    // overflow would be undefined. Nothing is posted; the total takes effect at the next hero
    // refresh.
    uint32_t sum = 0;
    for (size_t i = 0; i < expBooKIds.size(); ++i) {
        sum += static_cast<uint32_t>(src.itemCount(expBooKIds[i])) *
               static_cast<uint32_t>(expCounts[i]);
    }
    mAllExps = static_cast<int32_t>(sum);
}

void RedDotManager::setSoulCombine() {
    checkPlayer();
    DotSources& src = sources();
    // Ownership is compared by series and not by hero id, so an evolved form of a hero also rules
    // out its soul stack.
    std::set<int> ownedSeries;
    for (const auto& [pack, heroId] : src.ownedHeroes()) {
        if (std::optional<DotHeroRecord> record = src.heroRecord(heroId))
            ownedSeries.insert(record->seriesId);
    }
    bool can = false;
    for (const auto& [soulId, count] : src.soulStacks()) {
        // A stack whose table rows are missing is logged and passed over, so one bad row does
        // not freeze the dot.
        std::optional<DotSoulRecord> soul = src.soulRecord(soulId);
        if (!soul) {
            engine::Log::error(" the soulId is Error : " + std::to_string(soulId));
            continue;
        }
        if (src.isPetSoul(soulId)) continue;
        std::optional<DotHeroRecord> hero = src.heroRecord(soul->heroId);
        if (!hero) {
            engine::Log::error(" the heroId is Error : " + std::to_string(soul->heroId));
            continue;
        }
        // Series 3001 and 3002 never light the dot, even when the player owns neither.
        if (ownedSeries.contains(hero->seriesId) || hero->seriesId == 3001 || hero->seriesId == 3002)
            continue;
        // The stack must reach the full number: with 30 asked, 30 counts and 29 does not. The
        // first stack that qualifies settles the answer.
        if (count < soul->count) continue;
        can = true;
        break;
    }
    // The state is stored before the message goes out, so a receiver that calls
    // getSoulCombineState sees the new value. The message is sent for false as well, which is what
    // turns the dot off.
    canSoulCombine = can;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("mainmenu", can);
    core::MsgManager::Instance().SendMsg(core::MsgID::MAINMENU_HEROS_DOT, bundle);
    if (can) sendTrigger(soul_combine_avaliable);
}

void RedDotManager::sendMessage(int32_t msgId, bool red) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("active", red);
    core::MsgManager::Instance().SendMsg(msgId, bundle);
}

void RedDotButtonBase::setRedDotVisiable(bool value) {
    // The value is remembered even when no dot object is bound, so RedDotVisiable still answers
    // correctly.
    m_RedDotVisiable = value;
    if (m_RedDot) m_RedDot->setActive(value);
}

int32_t MailButton::RefreshRedDotStatus() {
    const auto unread = app::PlayerData::Instance().mUnreadMail;
    // The flag lives in the manager because this method is static and has no button to keep it in.
    // Going from 0 to 3 unread plays the sound, 3 to 5 is silent, and a return to 0 arms it again.
    // The flag is set even without an audio manager, so the sound is not made up for later.
    bool& hasDot = RedDotManager::Instance().mailHasDot;
    if (unread > 0 && !hasDot) {
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(3012);
        hasDot = true;
    } else if (unread == 0) {
        hasDot = false;
    }
    return static_cast<int32_t>(unread);
}

void RedDotButtonBase::describe(engine::Fields& f) {
    f.ref("m_RedDot", &RedDotButtonBase::m_RedDot);
}

}  // namespace features::home

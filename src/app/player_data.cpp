/*
 * Merges server updates into the player's fields and answers questions about them, from amounts
 * held to open slots, battle reports and mails. Heroes are reached in two hops: the team maps an
 * index to a pack position, and the package maps that position to the hero, so power and the
 * default fashion depend on both being filled. Level gates compare the level field with
 * openLevelOf, so they are as current as the last numerical update. Battle reports live in an id
 * list and a map that must be trimmed together. At logout, ClearData runs hooks that other modules
 * registered, in two stages.
 */
#include "app/player_data.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/app_state.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "app/hero_data/hero_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_props.pb.h"

namespace app {

namespace {

// The open level of a module unlock key; keys without a row (or no table) need level 100.
int openLevelOf(const std::string& key) {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    if (!table) return config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    return table->GetModuleUnlockLevel(key);
}

// The key's number is one ahead of a zero-based team position: position 1 asks for "TeamPos_Pos2".
// Support slots continue the same series from 7.
std::string teamPosKey(int slot) {
    return "TeamPos_Pos" + std::to_string(slot);
}

// Integer fields of an update carry -1 for "unchanged".
template <typename T, typename V>
void takeIfSet(T& field, V value) {
    // Zero is a real value and is stored, so a spent balance does reach 0. The test needs a signed
    // V, since an unsigned value is never below zero.
    if (value >= 0) field = static_cast<T>(value);
}

}  // namespace

// Defined here because the header only declares the record types; building and destroying the
// members that hold them needs the full definitions included above.
PlayerData::PlayerData() = default;
PlayerData::~PlayerData() = default;

void PlayerData::setNumericalValue(const module_core::PBRoleNumericalValue& val) {
    takeIfSet(level, val.level());
    takeIfSet(exp, val.exp());
    takeIfSet(upgradeExp, val.upgrade_exp());
    takeIfSet(silver, val.silver());
    takeIfSet(gold, val.gold());
    takeIfSet(goldVol, val.gold_vol());
    // Sub-records are read only when the update carries them: an absent one reads as a default
    // record, whose values could pass takeIfSet and overwrite the energy fields.
    if (val.has_energy()) {
        takeIfSet(energy, val.energy().energy());
        takeIfSet(energyMax, val.energy().energy_max());
        takeIfSet(energyRefreshTime, val.energy().refresh_time());
        takeIfSet(energyFullTime, val.energy().refresh_max());
    }
    takeIfSet(friendship, val.friendship());
    takeIfSet(vipLevel, val.vip_lvl());
    takeIfSet(vipExp, val.vip_exp());
    takeIfSet(vipUpgradeExp, val.vip_upgrade());
    takeIfSet(reiki, val.reiki());
    takeIfSet(soulValue, val.hero_soul_x());
    takeIfSet(petSoulValue, val.pet_soul_x());
    if (val.has_endurance()) {
        takeIfSet(endurance, val.endurance().endurance());
        takeIfSet(enduranceMax, val.endurance().endurance_max());
        takeIfSet(enduranceRefreshTime, val.endurance().refresh_time());
        takeIfSet(enduranceFullTime, val.endurance().refresh_max());
    }
    takeIfSet(honour, val.honour());
    // Unlike the fields above, a power of 0 also counts as unchanged, so the sum from
    // calcRolePower survives an update that brings no power.
    if (val.power() > 0) power = val.power();
    if (val.cur_face_id() != 0) cur_face_id = static_cast<int>(val.cur_face_id());
    if (val.has_guild()) guildBase = val.guild();
    if (val.has_action_energy()) {
        takeIfSet(actionEnergy, val.action_energy().action_energy());
        takeIfSet(actionMaxEnergy, val.action_energy().action_energy_max());
        takeIfSet(actionRefreshTime, val.action_energy().refresh_time());
        takeIfSet(actionFullTime, val.action_energy().refresh_max());
    }
    takeIfSet(glamour, val.attractive());
    takeIfSet(governmentLevel, val.government_class_id());
    takeIfSet(xinjiExp, val.xinji_exp());
    takeIfSet(weiwang, val.wei_wang());
    takeIfSet(bead, val.bead());
    takeIfSet(maxPower, val.max_power());
    // The title is replaced as a whole, without the -1 test. The id and the record are set
    // together, and calcRolePower later takes the title's power from the record.
    if (val.has_title()) {
        titleId = val.title().title_id();
        titleDisplay = val.title();
    }
    if (val.fashion_id() >= 0) {
        // Fashion 0 means nothing special is worn, so the lead hero's default is stored instead.
        // Without a team the 0 itself is kept, and getPlayerResId then falls back to the lead. The
        // team and package must therefore be filled before this update for the default to be
        // found.
        if (val.fashion_id() == 0 && heroTeam) {
            const module_hero::PBHero* lead = heroAtTeamIndex(0);
            fashionId = lead ? app::fashion_data::FashionManager::GetPlayerDefaultFashionId(
                                   lead->base_info().hero_id())
                             : 0;
        } else {
            fashionId = val.fashion_id();
        }
    }
}

std::int64_t PlayerData::GetCountByNumericalType(int type) const {
    switch (type) {
        case NUMERICAL_EXP:
            return exp;
        case NUMERICAL_SILVER:
            return silver;
        case NUMERICAL_GOLD:
        case NUMERICAL_BIND_GOLD:
        case NUMERICAL_GOLD_VOLUME:
            // All three gold kinds answer the gold field; shops add goldVol themselves.
            return gold;
        case NUMERICAL_ENERGY:
            return energy;
        case NUMERICAL_FRIEND_NUM:
            return FriendNum;
        case NUMERICAL_VIPEXP:
            return vipExp;
        case NUMERICAL_HERO_SOUL_X:
            return soulValue;
        case NUMERICAL_HONOUR:
            return honour;
        case NUMERICAL_REIKI:
            return reiki;
        case NUMERICAL_XINJI_EXP:
            return xinjiExp;
        case NUMERICAL_WEIWANG:
            return weiwang;
        case NUMERICAL_MATERIALS:
            // A guild record with id 0 counts as no guild, so its materials are not reported.
            return guildBase && guildBase->guild_id() != 0 ? guildBase->guild_total_materials() : 0;
        case NUMERICAL_PET_SOUL_X:
            return petSoulValue;
        default:
            return 0;
    }
}

void PlayerData::calcRolePower() {
    // With no team the power stays 0 and no message is posted, so listeners hear only about sums
    // taken from a known team.
    power = 0;
    if (!heroTeam) return;
    // Every slot counts: the members may stand in sparse slots.
    for (int index = 0; index < app::hero_data::HeroTeam::team_heros; ++index) {
        if (const module_hero::PBHero* hero = heroAtTeamIndex(index)) {
            power += hero->fight_info().power();
        }
    }
    if (titleDisplay) power += titleDisplay->title_power();
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_PLAYER_POWER);
}

const module_hero::PBHero* PlayerData::getHeroPkgInfoAt(int heroPos) const {
    auto it = heroPackage.find(heroPos);
    return it == heroPackage.end() ? nullptr : &it->second;
}

const module_hero::PBHero* PlayerData::heroAtTeamIndex(int teamIndex) const {
    if (!heroTeam) return nullptr;
    // A negative position marks an empty slot. The result points into heroPackage, so it must not
    // be kept once that entry is erased or the map replaced.
    const int pos = heroTeam->GetPackPos(teamIndex);
    return pos < 0 ? nullptr : getHeroPkgInfoAt(pos);
}

std::vector<module_hero::PBHero> PlayerData::getHerosPkgByOrientation(int orientation) const {
    std::vector<module_hero::PBHero> out;
    // The table is fetched only when filtering. If it is missing, a filtered call returns an empty
    // list, while a negative orientation still returns each owned hero.
    auto heroes = orientation >= 0
                      ? config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>()
                      : nullptr;
    for (const auto& [pos, hero] : heroPackage) {
        if (orientation >= 0) {
            auto record = heroes ? heroes->getHeroConfigData(hero.base_info().hero_id()) : nullptr;
            if (!record || record->orientationId != orientation) continue;
        }
        out.push_back(hero);
    }
    return out;
}

bool PlayerData::checkRole(int seriesId) {
    return app::hero_data::CheckRole::checkRoleBySeriesId(seriesId);
}

int PlayerData::getSoulNumBySoulId(int soulId) const {
    int count = 0;
    for (const auto& [pos, grid] : soulPackage) {
        const module_props::PBPropsInfo& info = grid.props().props_info();
        if (info.props_info_id() == soulId) count += info.props_num();
    }
    return count;
}

std::vector<module_props::PBPropsGrid2> PlayerData::getSoulPkgInfo() const {
    std::vector<module_props::PBPropsGrid2> out;
    out.reserve(soulPackage.size());
    for (const auto& [pos, grid] : soulPackage) out.push_back(grid);
    return out;
}

int PlayerData::getVipTier(int vLevel) {
    if (vLevel < 1) return 1;
    if (vLevel > 59) return 10;
    // Rounds up, so each tier spans six levels: level 6 gives 11 / 6 = 1 and level 7 gives 12 / 6
    // = 2. The guards above hold the result between 1 and 10.
    return (vLevel + VIP_LevelPerTeam - 1) / VIP_LevelPerTeam;
}

int PlayerData::getVipLevel(int vLevel) {
    if (vLevel == 0) return 0;
    // The last level of a tier has remainder 0 and must show as 6: level 12 gives 6, level 13
    // gives 1. Level 0 is answered earlier so that it is not taken for a full tier.
    const int rest = vLevel % VIP_LevelPerTeam;
    return rest == 0 ? VIP_LevelPerTeam : rest;
}

int PlayerData::getFaceId(int heroId, int faceId, bool justVip) {
    if (heroId < 300000 || heroId > 300999) return heroId;
    // With justVip, only faces from 390000 to 399999 replace the lead's own id; otherwise any
    // positive face does.
    if (justVip) return faceId >= 390000 && faceId <= 399999 ? faceId : heroId;
    return faceId >= 1 ? faceId : heroId;
}

void PlayerData::SetFightReportIds(std::vector<std::int64_t> ids) {
    // The new list must be in place before the erase, because the predicate looks up each stored
    // report in it. Reports whose id is no longer listed are dropped; ids without a report are
    // allowed.
    mFightReportIds = std::move(ids);
    std::erase_if(mFightEndReports, [this](const auto& entry) {
        return std::find(mFightReportIds.begin(), mFightReportIds.end(), entry.first) ==
               mFightReportIds.end();
    });
}

std::shared_ptr<const module_fight::PBFightEndReport> PlayerData::GetFightEndReport(
    std::int64_t reportId) const {
    auto it = mFightEndReports.find(reportId);
    return it == mFightEndReports.end() ? nullptr : it->second;
}

void PlayerData::AddFightEndReport(std::int64_t reportId,
                                   std::shared_ptr<const module_fight::PBFightEndReport> report) {
    // A new id goes to the front to keep the newest first. An id already listed, for example by
    // SetFightReportIds, keeps its place and only gains its report.
    if (std::find(mFightReportIds.begin(), mFightReportIds.end(), reportId) ==
        mFightReportIds.end()) {
        mFightReportIds.insert(mFightReportIds.begin(), reportId);
    }
    if (mFightEndReports.count(reportId) != 0) {
        engine::Log::error("PlayerDada->FightEndReport dictionary : Key already is exist.");
    } else {
        mFightEndReports.emplace(reportId, std::move(report));
    }
    // Cutting the list removes the oldest ids: an eleventh entry pushes out the last one. Passing
    // the list back through SetFightReportIds also drops the reports of the ids cut off.
    if (static_cast<int>(mFightReportIds.size()) > CACHE_MAX) {
        mFightReportIds.resize(CACHE_MAX);
        SetFightReportIds(std::move(mFightReportIds));
    }
}

bool PlayerData::UnlockTeamPos(int teamPos) const {
    if (teamPos < 0) return false;
    if (teamPos == 0) return true;
    return level >= openLevelOf(teamPosKey(teamPos + 1));
}

int PlayerData::UnlockLevelByPos(int teamPos) const {
    return teamPos <= 0 ? 1 : openLevelOf(teamPosKey(teamPos + 1));
}

// Counts from the first slot, which needs no level, and asks for "TeamPos_Pos2" to "TeamPos_Pos6"
// in turn. It stops at the first locked key, so a later slot with a lower level is not counted.
int PlayerData::UnlockArmCount() const {
    int count = 1;
    while (count < 6 && level >= openLevelOf(teamPosKey(count + 1))) ++count;
    return count;
}

// Works like UnlockArmCount but starts at 0, since no support slot is free: counts 0 to 5 ask for
// "TeamPos_Pos7" to "TeamPos_Pos12".
int PlayerData::UnlockSupportCount() const {
    int count = 0;
    while (count < 6 && level >= openLevelOf(teamPosKey(count + 7))) ++count;
    return count;
}

bool PlayerData::getPvpOpenStatus(int type, int& openLevel) const {
    static constexpr const char* kKeys[] = {"",  // None
                                            "ACTIVE_ARENA",
                                            "Plunder",
                                            "ACTIVE_KUNGFU",
                                            "ACTIVE_ARTS_EXAM",
                                            "ACTIVE_GUILD_MATCH",
                                            "ACTIVE_WORLD_BOSS",
                                            // These two as the tables spell them.
                                            "ACITVE_MULTI_PVE",
                                            "ACITVE_GLOBAL_GUILD_MATCH",
                                            "ACTIVE_GLOBAL_SINGLE_ARENA"};
    // The range is checked before the array is indexed, and the order of kKeys must match the type
    // values. openLevel is written whether or not the mode is open, so the caller can show the
    // level needed.
    const bool known = type >= 0 && type < static_cast<int>(std::size(kKeys));
    openLevel = openLevelOf(known ? kKeys[type] : "");
    return level >= openLevel;
}

void PlayerData::setMailList(const std::vector<module_mail::PBMailInfo>& list) { mails = list; }

void PlayerData::RemoveMailList(const module_mail::PBMailInfo& mail) {
    std::erase_if(mails, [&](const module_mail::PBMailInfo& m) {
        // Both parts must match, as mails of different types may share an id.
        return m.mailtype() == mail.mailtype() && m.mailid() == mail.mailid();
    });
}

int PlayerData::BattleIsShowName() {
    // -1 means not loaded yet. The key contains the role id, so the first call should come after
    // login has set it; later calls return the cached value.
    if (battleIsShowName == -1) {
        const std::string key = "ShowName" + std::to_string(roleId);
        if (engine::Preferences::hasKey(key)) {
            battleIsShowName = engine::Preferences::getInt(key);
        } else {
            setBattleIsShowName(1);
        }
        // Without a valid role id, a stored value is overridden and names are shown.
        if (roleId < 1) setBattleIsShowName(1);
    }
    return battleIsShowName;
}

void PlayerData::setBattleIsShowName(int value) {
    battleIsShowName = value;
    engine::Preferences::setInt("ShowName" + std::to_string(roleId), value);
}

void PlayerData::ClearData() {
    // The Always hooks run even when the protocol was never initialised; the rest is skipped in
    // that case. The Caches hooks run after the network manager is cleared.
    runLogoutHooks(LogoutStage::Always);
    if (!appState().g_isProtoInited) return;
    hasDailyTask = 0;
    core::QMTime::Clear();
    net::NetManager::Instance().Clear();
    runLogoutHooks(LogoutStage::Caches);
    isShowActiveDisplay = false;
}

std::string PlayerData::getGovernmentClassName(int gender, int level) {
    // The name comes through a slot that another module fills; until then the answer is an empty
    // string.
    const auto& name = roleBaseServices().governmentClassName;
    return name ? name(gender, level) : std::string();
}

}  // namespace app

// The player state's table lookups: the VIP badge, avatar resources and the uploaded photo.
#include <string>

#include "app/player_data.h"
#include "config/config_file.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/game_common.h"
#include "core/language_util.h"
#include "app/hero_data/hero_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_hero.pb.h"

namespace app {

namespace {

// The hero table's resource id of a hero, or none.
std::optional<int> heroResId(int heroId) {
    // A missing table and a missing row both end as none, so callers choose their own fallback.
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto row = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    if (!row) return std::nullopt;
    return row->resId;
}

std::optional<int> fashionResId(int fashionId) {
    return app::fashion_data::FashionManager::GetFashionResId(fashionId);
}

}  // namespace

// Levels of one tier share a badge: level 7 belongs to tier 2 and reads row 2. Level 0 reads row
// 1, because getVipTier never goes below 1.
std::optional<std::string> PlayerData::getVipIconName(int vLevel) {
    auto row = config::DBProtoManager::Instance().GetConfigItem<db_configs::vip_config>(
        config::ConfigFile::vip_config, getVipTier(vLevel));
    if (!row) return std::nullopt;
    return row->pic();
}

int PlayerData::getPlayerResId() const {
    // A worn fashion without a resource gives the default avatar directly; the team lead is
    // consulted only when fashionId is 0.
    if (fashionId != 0) return fashionResId(fashionId).value_or(kDefaultResId);
    const module_hero::PBHero* lead = heroAtTeamIndex(0);
    if (!lead) return kDefaultResId;
    return heroResId(lead->base_info().hero_id()).value_or(kDefaultResId);
}

int PlayerData::getTargetResId(int heroId, int fashionId) {
    // The hero row is checked first, so an unknown hero gives -1 even when the fashion has a
    // resource.
    const std::optional<int> hero = heroResId(heroId);
    if (!hero) return -1;
    if (core::GameCommon::IsMainHero(heroId)) {
        if (std::optional<int> dress = fashionResId(fashionId)) return *dress;
    }
    return *hero;
}

int PlayerData::getTargetResId(int heroId, int fahsionId, int faceId) {
    const std::optional<int> hero = heroResId(heroId);
    if (!hero) return -1;
    const std::optional<int> face = heroResId(faceId);
    // When the face id is the hero's own id, as getFaceId returns for heroes without a face, both
    // resources are equal and the fashion decides. A face without a row is passed over in the same
    // way.
    if (face && *face != *hero) return *face;
    return fashionResId(fahsionId).value_or(*hero);
}

const module_hero::PBHero* PlayerData::GetMainHero() const {
    return getHeroPkgInfoAt(1);
}

int PlayerData::getHeroNumByHeroId(int heroId) const {
    int count = 0;
    for (const auto& [pos, hero] : heroPackage) {
        if (hero.base_info().hero_id() == heroId) ++count;
    }
    return count;
}

std::optional<std::string> PlayerData::getPathById() const {
    return getPathById(platform::PlatFormInterface::Instance().getServerId(), roleId,
                       Face_Version);
}

std::optional<std::string> PlayerData::getPathById(const std::string& serverId, int roleId,
                                                   int faceVersion) {
    // The key is tested first so that a missing text is reported as none. The values are handed
    // over as server id, role id, face version, and that order must be kept.
    if (!core::LanguageUtil::ContainsKey("PhotoUrl")) return std::nullopt;
    return core::LanguageUtil::Get(
        "PhotoUrl", {serverId, std::to_string(roleId), std::to_string(faceVersion)});
}

std::string PlayerData::getPhotoName() const {
    return getPhotoName(platform::PlatFormInterface::Instance().getServerId(), roleId,
                        Face_Version);
}

// Server "5", role 12 and version 3 give "photo/5_12_3.png". Because the version is part of the
// name, a changed photo gets a new file name instead of reusing the old one.
std::string PlayerData::getPhotoName(const std::string& serverId, int roleId, int faceVersion) {
    return getFolder() + "/" + serverId + "_" + std::to_string(roleId) + "_" +
           std::to_string(faceVersion) + ".png";
}

std::string PlayerData::getPhotoCombineName() const {
    return platform::PlatFormInterface::Instance().getServerId() + "_" + std::to_string(roleId);
}

bool PlayerData::checkSelfPhoto(int faceVersion) const {
    // Version 3 counts as an uploaded photo, versions 0 and 4 do not. Comparing with 0 rather than
    // 1 also accepts negative odd numbers, whose remainder is -1.
    return faceVersion % 2 != 0 && isPhotoDataOpen;
}

}  // namespace app

#include "features/heroes/hero_card_tables.h"

#include "app/game_status.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "features/heroes/data/hero_config.h"
#include "features/heroes/data/hero_orientation_config.h"
#include "features/heroes/data/hero_res_config.h"

namespace features::herotables {

namespace {

template <typename Loader>
std::shared_ptr<Loader> loader() {
    return config::ProtoManager::isInstance()
               ? config::ProtoManager::Instance().getProto<Loader>()
               : nullptr;
}

engine::Vec4 rectOf(const db_basic_ds::rec4& r) { return {r.x(), r.y(), r.z(), r.w()}; }

template <typename Record>
HeroPicture pictureOf(int32_t resId, const Record& r) {
    HeroPicture p;
    p.resId = resId;
    p.imageName = "textures/heros/" + r.imgname();
    p.iconName = "textures/icons/hero/" + r.imgname();
    p.battleImage = "textures/heros/" + r.battleimg();
    p.rectBig = rectOf(r.rectbig());
    return p;
}

}  // namespace

std::optional<HeroCardInfo> hero(int32_t heroId) {
    if (heroId < 0) return std::nullopt;
    auto heroes = loader<HeroConfig>();
    auto r = heroes ? heroes->getRecord(heroId) : nullptr;
    if (!r) return std::nullopt;
    return HeroCardInfo{r->heroid(), r->heroname(), r->color(), r->resid(), r->orientationid()};
}

std::optional<HeroCardInfo> npc(int32_t npcId) {
    auto npcs = loader<config::NPCHeroConfig>();
    auto r = npcs ? npcs->getNPCHeroConfigData(npcId) : nullptr;
    if (!r) return std::nullopt;
    return HeroCardInfo{r->npcHeroId, r->npcName(), r->color, r->resId, r->orientationId};
}

std::string orientationDetail(int32_t orientationId) {
    auto orientations = loader<HeroOrientationConfig>();
    auto r = orientations ? orientations->getRecord(orientationId) : nullptr;
    return r ? r->orientationdetail() : std::string();
}

std::optional<HeroPicture> picture(int32_t resId) {
    auto pictures = loader<HeroResConfig>();
    if (!pictures) return std::nullopt;
    if (app::GameStatus::IsAppStoreShielding) {
        auto special = pictures->getSpecialRecord(resId);
        if (special) return pictureOf(resId, *special);
        return std::nullopt;
    }
    auto r = pictures->getRecord(resId);
    if (!r) return std::nullopt;
    return pictureOf(resId, *r);
}

std::optional<int32_t> fashionResId(int32_t fashionId) {
    if (!config::DBProtoManager::isInstance()) return std::nullopt;
    auto r = config::DBProtoManager::Instance().GetItem<db_configs::fashion_config>(
        config::ConfigFile::fashion_config, config::DBProtoManager::keyText(fashionId));
    if (!r) return std::nullopt;
    return r->resid();
}

}  // namespace features::herotables

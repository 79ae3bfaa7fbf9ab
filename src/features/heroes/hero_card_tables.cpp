#include "features/heroes/hero_card_tables.h"

#include "app/game_status.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "config/table_loader.h"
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
    p.backImage = "textures/heros/" + r.backimg();
    p.rectBig = rectOf(r.rectbig());
    return p;
}

// The fashion table, read whole once per configuration load.
class FashionPictures : public config::TableLoader<db_configs::fashion_config> {
public:
    FashionPictures() : TableLoader(config::ConfigFile::fashion_config) {}
};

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
    if (!config::ProtoManager::isInstance() || !config::DBProtoManager::isInstance()) return std::nullopt;
    config::ProtoManager& protos = config::ProtoManager::Instance();
    auto fashions = protos.getProto<FashionPictures>();
    if (!fashions) {
        fashions = std::make_shared<FashionPictures>();
        protos.setProto(fashions, false);
    }
    // The fashion table is keyed by position: its records are searched by their own id.
    for (const auto& r : fashions->getAllRecords())
        if (r && r->fashionid() == fashionId) return r->resid();
    return std::nullopt;
}

}  // namespace features::herotables

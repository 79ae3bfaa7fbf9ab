/*
 * Looks up records through the config manager and copies the parts the hero widgets need into
 * plain structs, so callers hold no pointer into the tables. A missing manager, table or record
 * ends in an empty result instead of an error.
 */
#include "features/heroes/hero_card_tables.h"

#include "app/game_status.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "config/table_loader.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/fashion_data/fashion_manager.h"

namespace features::heroes::herotables {

namespace {

// Null while the config manager does not exist; the lookups below test the result before they ask
// for a record.
template <typename Loader>
std::shared_ptr<Loader> loader() {
    return config::ProtoManager::isInstance()
               ? config::ProtoManager::Instance().getProto<Loader>()
               : nullptr;
}


}  // namespace

std::optional<HeroCardInfo> hero(int32_t heroId) {
    // Negative ids, such as a card's initial -1, are turned away before the table is asked; 0 is
    // still looked up.
    if (heroId < 0) return std::nullopt;
    auto heroes = loader<app::hero_data::HeroConfig>();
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
    auto orientations = loader<app::hero_data::HeroOrientationConfig>();
    auto r = orientations ? orientations->getRecord(orientationId) : nullptr;
    // No record and an empty text look the same to the caller.
    return r ? r->orientationdetail() : std::string();
}

std::optional<HeroPicture> picture(int32_t resId) {
    auto pictures = loader<app::hero_data::HeroResConfig>();
    auto r = pictures ? pictures->findHeroResConfigData(resId, app::GameStatus::IsAppStoreShielding)
                      : nullptr;
    if (!r) return std::nullopt;
    HeroPicture p;
    // Taken from the argument, so it is the id that was asked for.
    p.resId = resId;
    p.imageName = r->imageName;
    p.iconName = r->iconName;
    p.battleImage = r->battleImage;
    p.backImage = r->backImage;
    // The order matters: readers of the Vec4 find the width in z and the height in w, as the large
    // card does when it computes its uv.
    p.rectBig = {r->rectBig.x, r->rectBig.y, r->rectBig.width, r->rectBig.height};
    return p;
}

std::optional<int32_t> fashionResId(int32_t fashionId) {
    return app::fashion_data::FashionManager::GetFashionResId(fashionId);
}

}  // namespace features::heroes::herotables

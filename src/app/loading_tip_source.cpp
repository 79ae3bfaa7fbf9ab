/*
 * Picks the loading cover's tip for the player's current level and installs that choice as the
 * mask layer's source.
 */
#include "app/loading_tip_source.h"

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/world.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/loading_tip_config.h"

namespace app {

namespace {
// Both kinds: the plain tips and the mottos.
constexpr int32_t kAllTipKinds = static_cast<int32_t>(ui::LoadingTipType::Tips) |
                                 static_cast<int32_t>(ui::LoadingTipType::Motto);
}  // namespace

std::string loadingTipForPlayer() {
    auto tips = config::ProtoManager::Instance().getProto<ui::LoadingTipConfig>();
    engine::World* world = engine::World::currentOrNull();
    // A tip needs both the table and a world, whose random source is passed to the draw.
    if (!tips || !world) return {};
    auto tip = tips->getTip(kAllTipKinds, PlayerData::Instance().level, world->random());
    return tip ? tip->content : std::string();
}

void installLoadingTipSource() {
    // Passes the function, not a text, so level and table are read when a tip is asked for.
    ui::GameMasks::setTipSource(&loadingTipForPlayer);
}

}  // namespace app

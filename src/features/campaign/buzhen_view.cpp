/*
 * Builds the formation picture from its template and resets its placement under the parent; the
 * hero and team setters have empty bodies, so callers may call them at any time and in any order.
 */
#include "features/campaign/buzhen_view.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace features::campaign {

BuZhenView* BuZhenView::create(engine::GameObject* parent) {
    engine::GameObject* go = engine::Templates::instantiate(kPath, parent);
    if (!go) return nullptr;
    auto* view = go->getComponent<BuZhenView>();
    if (!view) {
        engine::Log::error(std::string(kPath) + ": the template's root carries no BuZhenView");
        // By now the instance already exists under the parent, so it is destroyed here; returning
        // null alone would leave an object there that no caller knows of.
        engine::destroyNow(go);
        return nullptr;
    }
    engine::Transform& t = go->transform();
    t.setLocalPosition({0, 0, 0});
    t.setLocalRotation(engine::Quat::identity());
    t.setLocalScale({1, 1, 1});
    return view;
}

void BuZhenView::setCurrentHeroByHeroPos(int) {}
void BuZhenView::setCurrentHeroByHeroPos(int, const app::hero_data::HeroTeam&) {}
void BuZhenView::setCurrentHeroByTeamPos(int) {}
void BuZhenView::setCurrentHeroByTeamPos(int, const app::hero_data::HeroTeam&) {}
void BuZhenView::setCurrentHeroBySquarePos(int) {}
void BuZhenView::setCurrentHeroBySquarePos(int, const app::hero_data::HeroTeam&) {}
void BuZhenView::updateTeam(const app::hero_data::HeroTeam&, int) {}

}  // namespace features::campaign

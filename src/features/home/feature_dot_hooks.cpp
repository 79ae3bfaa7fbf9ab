#include "features/home/feature_dot_hooks.h"

#include "features/activities/active_data.h"
#include "features/activities/active_icon_checker.h"
#include "features/activities/seven_day_info.h"
#include "features/home/menu_top_icons.h"
#include "features/equipment/equipment_net.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/items/items_services.h"
#include "features/jewels/jewel_net.h"
#include "features/items/pack_data.h"
#include "features/home/home_least_forms.h"
#include "features/home/red_dot_manager.h"
#include "features/home/team_dot_source.h"
#include "features/wardrobe/pets.h"

namespace features::home {

void installFeatureDotHooks() {
    // The pet button: the hero id of the pet the shown team position carries.
    petHeroByTeamPos() = [](int teamPos) -> std::optional<int> {
        const module_pet::PBPet* pet = features::wardrobe::Pets::getPetHeroByTeamPos(teamPos);
        if (pet == nullptr) return std::nullopt;
        return pet->hero().base_info().hero_id();
    };
    features::heroes::HeroDotHooks& heroes = features::heroes::heroDotHooks();
    heroes.onRefreshInfo = [] { RedDotManager::Instance().onRefreshInfo(); };
    heroes.onRefreshXinji = [] { RedDotManager::Instance().onRefreshXinji(); };
    heroes.onEquipChangeRefresh = [](bool sameMemberCount) {
        if (!sameMemberCount) RedDotManager::Instance().onEquipChangeRefresh();
    };
    heroes.onRefreshAll = [](bool force) { RedDotManager::Instance().onRefreshAll(force); };
    heroes.setSoulCombine = [] { RedDotManager::Instance().setSoulCombine(); };
    heroes.getSoulCombineState = [] { return RedDotManager::Instance().getSoulCombineState(); };
    heroes.onCheckZbCombine = [](int itemId) { return RedDotManager::Instance().onCheckZbCombine(itemId); };

    features::items::BagDotHooks& bag = features::items::itemsServices().dots;
    bag.calcBagDotStatus = [] { RedDotManager::Instance().calcBagDotStatus(); };
    bag.calExpBook = [] { RedDotManager::Instance().calExpBook(); };
    bag.onRefreshAll = [](bool force) { RedDotManager::Instance().onRefreshAll(force); };
    bag.setSoulCombine = [] { RedDotManager::Instance().setSoulCombine(); };
    bag.onBagChangeRefresh = [] { RedDotManager::Instance().onBagChangeRefresh(); };
    bag.onBagChangeRefershToken = [] { RedDotManager::Instance().onBagChangeRefershToken(); };
    bag.onBagChangeRefreshJewel = [] { RedDotManager::Instance().onBagChangeRefreshJewel(); };

    // Worn items count: the home's cells and dots ask what the player owns.
    bagItemCount() = [](int itemId) {
        return features::items::PackData::Instance().GetPropNumById(itemId, true);
    };
    installTeamDotSource();
    // The top icons: the seven-day event and the award hub's red points.
    MenuIconSources& icons = menuIconSources();
    icons.sevenDayOpen = [] { return features::activities::SevenDayInfo::Instance().IsOpen(); };
    icons.sevenDayDot = [] { return features::activities::SevenDayInfo::Instance().isDot(); };
    icons.awardRedPoints = [] {
        const features::activities::ActiveData& actives =
            features::activities::ActiveData::Instance();
        int red = 0;
        for (int id : actives.getAllAward()) red += actives.getActiveRedPoint(id);
        return red;
    };
    // The timed activity icon under the top row's icon node.
    icons.createActivityIcon = [](engine::GameObject* root) {
        features::activities::ActiveIconChecker::Instance().CreateIcon(root);
    };
    // The equipment's wear reply: equipment dots, then the bag dots.
    features::equipment::equipmentDotHooks().afterWearEquip = [] {
        RedDotManager::Instance().onRefreshEquip();
        RedDotManager::Instance().onBagChangeRefresh();
    };
    // The jewel replies' dots and the jewel page's "can be filled" hint.
    features::jewels::jewelTeamHooks().onRefreshJewel = [] {
        RedDotManager::Instance().onRefreshJewel();
    };
    // The keepsake wear reply: equipment dots, then the keepsake suggestions.
    features::jewels::jewelTeamHooks().afterWearKeepsake = [] {
        RedDotManager::Instance().onRefreshEquip();
        RedDotManager::Instance().onBagChangeRefershToken();
    };
    features::jewels::jewelTeamHooks().canInlayAtTeamPos = [](int teamPos) {
        return RedDotManager::Instance().CalcJewelInlayByTeamPos(teamPos);
    };
    // The keepsake screen's tab dots.
    features::jewels::jewelTeamHooks().tokenUpgradeDot = [](int teamPos, int slot) {
        return RedDotManager::Instance().checkTokenUpgrade(teamPos, slot);
    };
    features::jewels::jewelTeamHooks().tokenRefineDot = [](int teamPos, int slot) {
        return RedDotManager::Instance().checkTokenRefine(teamPos, slot);
    };
}

}  // namespace features::home

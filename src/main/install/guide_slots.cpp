/*
 * Fills the function slots through which the guide and the features call each other. One half
 * gives the guide its reads and actions: bag, equipment team, draws, heroes, chat, battle. The
 * other half gives the campaign, team, home and battle code their questions to the guide manager.
 * The lambdas look up the shared objects when they are called, so each answer reflects the state
 * at that moment, not at installation. Where a source object may be absent, the slots that test
 * for it answer false, null or an empty optional.
 */
#include "main/install/guide_slots.h"

#include "app/battle_hand_over.h"
#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "features/battle/battle_view.h"
#include "features/battle/result_screens.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/he_deng_panel.h"
#include "features/campaign/player_fb_data.h"
#include "features/chat/chat_mini_manager.h"
#include "features/battle/battle_root.h"
#include "features/guide/first_skip.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_services.h"
#include "features/guide/guide_view.h"
#include "features/guide/story_manager.h"
#include "features/guide/story_screens.h"
#include "features/home/home_least_forms.h"
#include "features/home/red_dot_manager.h"
#include "features/activities/active_data.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/qinpu_data.h"
#include "features/heroes/hero_join_calc.h"
#include "features/items/hero_picture.h"
#include "features/items/item_config.h"
#include "features/social/share_button.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/team/team_services.h"

namespace client {

namespace {

// Called inside the slots rather than once at installation, so no lambda holds a reference to the
// manager.
features::guide::GuideManager& guides() {
    return features::guide::GuideManager::Instance();
}

// First argument of the shop request made by commonShopInfo; the guide itself passes only the
// index.
constexpr int kCommonShop = 1;

// A bag position held by a slot of the equipment team: positions below 1 hold nothing.
bool holds(int packPos) { return packPos >= 1; }

// What the guide's conditions read of the equipment, keepsakes and jewels of the team.
void installTeamGearReads(features::guide::GuideServices& g) {
    // True as soon as one jewel slot of the team position holds something; without a current team
    // the answer is false.
    g.teamJewelInlaid = [](int teamIndex) {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        if (!team) return false;
        // Slots count from 1 and team_Jewel is itself the last slot, so the bound is inclusive;
        // starting at 0 or stopping short would ask about the wrong slots.
        for (int slot = 1; slot <= features::equipment::EquipTeam::team_Jewel; ++slot)
            if (holds(team->getJewelPackPosAtTeamPos(teamIndex, slot))) return true;
        return false;
    };
    g.equipSlotFilled = [](int teamIndex, int equipPos) {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        // The null test comes first, so the position is read only when a team exists.
        return team && holds(team->getEquipPackPosAtTeamPos(teamIndex, equipPos));
    };
    // Equipment for a slot is any piece of that wear position that no team position wears.
    g.bagHasEquipFor = [](int, int equipPos) {
        return !features::equipment::TpEquip::freePieces(equipPos).empty();
    };
    g.freeKeepsakeOfKind = [](int slotKind) {
        // Asked before Instance(), so that without a bag the condition is simply not met and the
        // bag is not touched.
        if (!features::items::PackData::isInstance()) return false;
        for (const features::items::GridPtr& grid :
             features::items::PackData::Instance().getTokenpkgInfoByPos(slotKind))
            if (grid && !features::items::PackData::isWorn(*grid)) return true;
        return false;
    };
    // Follows a chain: team slot to bag position, position to grid, grid to item id, id to item
    // record, record to colour. A break at any link gives an empty optional, which keeps "no
    // colour known" apart from a real colour value. A position of 0, for example, ends the chain
    // before the bag is asked.
    g.wornKeepsakeColour = [](int teamIndex, int slot) -> std::optional<int> {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        if (!team || !features::items::PackData::isInstance()) return std::nullopt;
        const int packPos = team->getTokenPackPosAtTeamPos(teamIndex, slot);
        if (!holds(packPos)) return std::nullopt;
        features::items::GridPtr grid = features::items::PackData::Instance().GetPropByPos(packPos);
        if (!grid) return std::nullopt;
        auto record = features::items::itemRecordOf(grid->props().props_info().props_info_id());
        if (!record) return std::nullopt;
        return record->ItemColor;
    };
    g.equipEvolutionStatus = [](int equipId) {
        return features::equipment::EquipConfigDataTool::GetEquipEvoStatus(equipId);
    };
}

// What they read of the draws, activities, heroes and music scores.
void installProgressReads(features::guide::GuideServices& g) {
    g.activityNotifyCount = [](int activityType) {
        return features::activities::ActiveData::Instance().getActiveRedPoint(activityType);
    };
    g.normalFreeDrawReady = [] {
        const features::shop::DrawCardInfo& draw = features::shop::DrawCardInfo::Instance();
        // Both parts must hold: a time of 0 with 2 draws left is ready, a time of 30 with 2 left
        // is not, and neither is a time of 0 with none left.
        return draw._normalFreeTime <= 0 && draw._normalFreeTimes > 0;
    };
    g.supportSlotAvailable = [] { return features::heroes::HeroJoinCalc::Instance().canSupport(); };
    g.poemUnlockable = [](int poemId) {
        return features::growth::QinpuData::Instance().CanUnlockPoem(poemId);
    };
    g.ownsHeroSeries = [](int seriesId) {
        // Walks the owned heroes and compares the series in each one's configuration record; a
        // hero without a record is passed over.
        for (const auto& [packPos, hero] : app::PlayerData::Instance().heroPackage) {
            auto record = app::hero_data::heroRecord(hero.base_info().hero_id());
            if (record && record->seriesId == seriesId) return true;
        }
        return false;
    };
}

}  // namespace

// The slots are assigned, so installing again replaces them. One order counts here: the share
// button's hold is a copy of g.holdMiniChat, which must therefore be filled first, and a later
// change of the guide's slot does not reach the copy.
void installGuideSlots() {
    features::guide::installStoryManager();
    // What the guide's conditions read.
    features::guide::GuideServices& g = features::guide::guideServices();
    g.bagItemCount = [](int itemId) {
        return features::items::PackData::Instance().GetPropNumById(itemId, true);
    };
    g.bagHasItemType = [](int itemType) {
        return !features::items::PackData::Instance().GetPropsByType(itemType, false).empty();
    };
    g.soulCombineState = [] {
        return features::home::RedDotManager::Instance().getSoulCombineState();
    };
    installTeamGearReads(g);
    installProgressReads(g);
    // Where the jump hints lead.
    g.enterFeature = [](const std::string& name, core::BundlePtr bundle) {
        features::items::ItemEntries::run(name, std::move(bundle));
    };
    g.commonShopInfo = [](int index) {
        // The shop's slot is looked up at the call, so it may be filled after this function has
        // run; while it is empty the request is dropped.
        if (auto& info = features::items::itemsServices().shopGetInfo) info(kCommonShop, index);
    };
    // Closing and showing are paired by key: a release shows the chat only if that key holds it,
    // so a release without an earlier hold changes nothing.
    g.holdMiniChat = [](const char* key, bool hide) {
        features::chat::ChatMiniManager* chat = features::chat::ChatMiniManager::Instance();
        if (!chat) return;
        if (hide)
            chat->CloseChatMini(key);
        else if (chat->isHeld(key))
            chat->ShowChatMini(key);
    };
    g.createShareButton =
        [](engine::GameObject& panelRoot, engine::GameObject& anchor,
           std::vector<engine::GameObject*> hideWhileSharing) -> engine::GameObject* {
        features::social::ShareButton* button =
            features::social::ShareButton::Create(panelRoot, anchor, std::move(hideWhileSharing));
        // Hands back the plain object, so the guide needs no knowledge of the button's component;
        // null when no button was made.
        return button ? button->gameObject() : nullptr;
    };
    // The share's hold on the mini chat goes the same way as the guide's.
    features::social::ShareButton::miniChatHold() = g.holdMiniChat;
    g.focusBattleId = [] { return features::campaign::CampaignState::Instance().focusBattleID; };
    g.lastNormalStageId = [] {
        auto stages = features::campaign::playerFbData().getStageInfoList(
            features::campaign::BattleType::Normal);
        const int id = features::campaign::HeDengPanel::getLastStageId(stages);
        // Folds every id below 1 into the single answer -1: 0 becomes -1, while 12 stays 12.
        return id > 0 ? id : -1;
    };

    // The guide's state, asked by the features.
    features::campaign::CampaignServices& campaign = features::campaign::campaignServices();
    // Copies the guide's row into the campaign's own type. Both returns spell out the optional
    // because a lambda without a declared return type must deduce the same type from each.
    campaign.forcedPanel = [] {
        auto row = guides().EnterGameForceChangePanel();
        if (!row) return std::optional<features::campaign::ForcedPanel>{};
        return std::optional<features::campaign::ForcedPanel>{
            features::campaign::ForcedPanel{row->forceToPanel, row->param}};
    };
    campaign.guideRunning = [] { return guides().IsGuiding(); };
    campaign.guideJumping = [] { return guides().IsJumpping(); };
    campaign.guideTriggerType = [] { return guides().TriggerType(); };
    features::team::TeamServices& team = features::team::teamServices();
    team.heroTeamPanelData = [] {
        auto target = guides().HeroTeamPanelData();
        if (!target) return std::optional<features::team::HeroTeamPanelData>{};
        // The fields are filled by position, so their order here must match the order declared in
        // HeroTeamPanelData.
        return std::optional<features::team::HeroTeamPanelData>{
            features::team::HeroTeamPanelData{target->teamindex, target->heroteamtype}};
    };
    team.teamState = [] { return guides().TeamState(); };
    features::home::isGuiding() = [] { return guides().IsGuiding(); };
    features::battle::BattleHooks& hooks = features::battle::BattleView::Instance().hooks;
    hooks.instantGuide = [](int32_t guideId, const core::BundlePtr& bundle) {
        return guides().TryInstantGuide(guideId, bundle);
    };
    hooks.guideTrigger = [](const core::BundlePtr& bundle) { return guides().TryInstantGuide(bundle); };
    hooks.guideRunning = [] { return guides().IsGuiding(); };
    hooks.storyTrigger = [](int32_t trigger, int32_t id, std::function<void(bool)> done) {
        // Shared, because the callback can outlive this call and needs a result known only once
        // TryToTrigger returns. A callback run before that return reports false; one run later
        // reports what TryToTrigger answered.
        auto shown = std::make_shared<bool>(false);
        features::guide::StoryTrigger t;
        t.triggerType = static_cast<features::guide::eStoryTrigger>(trigger);
        t.triggerValue = id;
        t.callBack = [shown, done] {
            if (done) done(*shown);
        };
        *shown = features::guide::StoryManager::Instance().TryToTrigger(std::move(t));
    };
    features::battle::resultServices().guideRunning = [] { return guides().IsGuiding(); };
    g.inBattle = [] { return features::battle::Battle3DRoot::Instance() != nullptr; };
    g.battleCamera = [] {
        features::battle::Battle3DRoot* root = features::battle::Battle3DRoot::Instance();
        // A borrowed pointer, null outside a battle; the root keeps its own hold on the camera.
        return root ? root->battleCamera.get() : nullptr;
    };
    app::battleServices().setSkipVisible = [](bool visible) {
        // Hiding stops here when no skip object exists, so Instance() is reached only to show the
        // button or to hide one that is already there.
        if (!visible && !features::guide::FirstSkipMnager::existing()) return;
        if (features::guide::FirstSkipMnager* skip = features::guide::FirstSkipMnager::Instance())
            skip->SetSkipVisible(visible);
    };
}

}  // namespace client

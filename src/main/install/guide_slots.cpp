#include "main/install/guide_slots.h"

#include "app/battle_hand_over.h"
#include "core/bundle.h"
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
#include "features/items/pack_data.h"
#include "features/team/team_services.h"

namespace client {

namespace {

guide::GuideManager& guides() { return guide::GuideManager::Instance(); }

}  // namespace

void installGuideSlots() {
    guide::installStoryManager();
    // What the guide's conditions read.
    guide::GuideServices& g = guide::guideServices();
    g.bagItemCount = [](int itemId) {
        return features::PackData::Instance().GetPropNumById(itemId, true);
    };
    g.bagHasItemType = [](int itemType) {
        return !features::PackData::Instance().GetPropsByType(itemType, false).empty();
    };
    g.soulCombineState = [] { return ui::home::RedDotManager::Instance().getSoulCombineState(); };
    g.holdMiniChat = [](const char* key, bool hide) {
        features::ChatMiniManager* chat = features::ChatMiniManager::Instance();
        if (!chat) return;
        if (hide) chat->CloseChatMini(key);
        else if (chat->isHeld(key)) chat->ShowChatMini(key);
    };
    g.focusBattleId = [] { return features::CampaignState::Instance().focusBattleID; };
    g.lastNormalStageId = [] {
        auto stages = features::playerFbData().getStageInfoList(features::BattleType::Normal);
        const int id = features::HeDengPanel::getLastStageId(stages);
        return id > 0 ? id : -1;
    };

    // The guide's state, asked by the features.
    features::CampaignServices& campaign = features::campaignServices();
    campaign.forcedPanel = [] {
        auto row = guides().EnterGameForceChangePanel();
        if (!row) return std::optional<features::ForcedPanel>{};
        return std::optional<features::ForcedPanel>{features::ForcedPanel{row->forceToPanel, row->param}};
    };
    campaign.guideRunning = [] { return guides().IsGuiding(); };
    campaign.guideJumping = [] { return guides().IsJumpping(); };
    campaign.guideTriggerType = [] { return guides().TriggerType(); };
    features::TeamServices& team = features::teamServices();
    team.heroTeamPanelData = [] {
        auto target = guides().HeroTeamPanelData();
        if (!target) return std::optional<features::HeroTeamPanelData>{};
        return std::optional<features::HeroTeamPanelData>{
            features::HeroTeamPanelData{target->teamindex, target->heroteamtype}};
    };
    team.teamState = [] { return guides().TeamState(); };
    ui::home::isGuiding() = [] { return guides().IsGuiding(); };
    battle::BattleHooks& hooks = battle::BattleView::Instance().hooks;
    hooks.instantGuide = [](int32_t guideId, const core::BundlePtr& bundle) {
        return guides().TryInstantGuide(guideId, bundle);
    };
    hooks.guideTrigger = [](const core::BundlePtr& bundle) { return guides().TryInstantGuide(bundle); };
    hooks.guideRunning = [] { return guides().IsGuiding(); };
    hooks.storyTrigger = [](int32_t trigger, int32_t id, std::function<void(bool)> done) {
        auto shown = std::make_shared<bool>(false);
        guide::StoryTrigger t;
        t.triggerType = static_cast<guide::eStoryTrigger>(trigger);
        t.triggerValue = id;
        t.callBack = [shown, done] {
            if (done) done(*shown);
        };
        *shown = guide::StoryManager::Instance().TryToTrigger(std::move(t));
    };
    battle::resultServices().guideRunning = [] { return guides().IsGuiding(); };
    g.inBattle = [] { return battle::Battle3DRoot::Instance() != nullptr; };
    app::battleServices().setSkipVisible = [](bool visible) {
        if (!visible && !guide::FirstSkipMnager::existing()) return;
        if (guide::FirstSkipMnager* skip = guide::FirstSkipMnager::Instance()) skip->SetSkipVisible(visible);
    };
}

}  // namespace client

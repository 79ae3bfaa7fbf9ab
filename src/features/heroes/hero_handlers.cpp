/*
 * Connects the hero module to the rest of the client: it fills hooks of the portrait screen and
 * hero tables, and registers the network handlers that change the player's data. Each handler
 * first drops an empty message, then works on the shared PlayerData or just passes the news on
 * through local messages. The team and notice handlers also call the dot hooks, after their
 * messages have been sent. Teams are built against the hero package, which the notice handler
 * edits in place, keyed by pack position.
 */
#include "features/heroes/hero_handlers.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_photo.h"
#include "features/wardrobe/change_face_panel.h"

#include "app/game_status.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "app/hero_data/hero_table_services.h"
#include "features/heroes/hero_dot_hooks.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"

namespace features::heroes {

namespace {


void send(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// A hook that has not been filled in is skipped, so these handlers work without the dot features
// installed.
template <typename F, typename... Args>
void callHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

// Copies into the stored hero the parts the notice carries; pet refining is never taken from a
// notice.
void mergeHero(module_hero::PBHero& stored, const module_hero::PBHero& update) {
    // Each part present replaces the stored one whole, not field by field, so a field unset inside
    // a carried part goes back to its default. A notice with only luck_info leaves the other parts
    // as they were.
    if (update.has_base_info()) *stored.mutable_base_info() = update.base_info();
    if (update.has_fight_info()) *stored.mutable_fight_info() = update.fight_info();
    if (update.has_xinji()) *stored.mutable_xinji() = update.xinji();
    if (update.has_hero_train()) *stored.mutable_hero_train() = update.hero_train();
    if (update.has_hero_waken()) *stored.mutable_hero_waken() = update.hero_waken();
    if (update.has_luck_info()) *stored.mutable_luck_info() = update.luck_info();
}

}  // namespace

void installHeroHandlers() {
    // The portrait screen's version change follows the hero photo's version rule.
    wardrobe::portraitHooks().changeVersion = [](bool useSelf) {
        HeroPhotoLoad::onChangeVersion(useSelf);
    };
    // The portrait screen's preset faces and own portrait are small hero cards.
    wardrobe::portraitHooks().faceCard = [](engine::Transform& parent, int depth, int heroId,
                                            int faceId) -> ui::CardBase* {
        HeroCard* card = HeroCard::attachSmallCard(parent, depth);
        if (!card) return nullptr;
        // A positive face id picks that preset face; with zero or less the card shows the hero by
        // its id alone.
        if (faceId > 0) {
            card->setHeroCard(heroId, faceId, -1);
        } else {
            card->heroId(heroId);
        }
        return card;
    };
    wardrobe::portraitHooks().ownPortrait = [](ui::CardBase& card, int heroId) {
        // The hook receives the base card type, so a card that is not a HeroCard is left
        // unchanged.
        if (auto* hero = dynamic_cast<HeroCard*>(&card)) hero->setResPhotoName(heroId);
    };
    // The switch is read on each call, not copied at install time, so a later change of it is
    // seen.
    app::hero_data::heroTableServices().isStoreReview = [] {
        return app::GameStatus::IsAppStoreShielding;
    };
    net::NetGameReceive::installHandlers(net::ReplyOwner::Heroes, [](net::NetManager& manager) {
        manager.Register<module_hero::PBMsgSetHeroTeamRes>(module_hero::ID_SET_HERO_TEAM_RES,
                                                           &HeroReceive::onSetHeroTeam);
        // Both replies carry the same message type and share one handler; the id it receives tells
        // them apart in its warnings.
        manager.Register<module_hero::PBMsgSetHeroTeamRes>(module_hero::ID_SET_HERO_SQUARE_RES,
                                                           &HeroReceive::onSetHeroTeam);
        manager.Register<module_hero::PBMsgSetSupportTeamRes>(
            module_hero::ID_SET_SUPPORT_TEAM_RES, &HeroReceive::onSetHeroSupportTeam);
        manager.Register<module_hero::PBMsgSetHeroProtectRes>(module_hero::ID_SET_HERO_PROTECT_RES,
                                                              &HeroReceive::onSetHeroProtect);
        manager.Register<module_hero::PBMsgHeroComposeRes>(module_hero::ID_HERO_COMPOSE_RES,
                                                           &HeroReceive::onSoulCombine);
        manager.Register<module_hero::PBMsgHeroNotify>(module_hero::ID_HERO_NOTIFY,
                                                       &HeroReceive::onHeroNotify);
    });
}

void HeroReceive::onSetHeroTeam(protocol::MessageId id,
                                std::shared_ptr<module_hero::PBMsgSetHeroTeamRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    app::PlayerData& player = app::PlayerData::Instance();
    // Counted before the team is replaced, because the comparison at the end needs the old size.
    const int oldCount = player.heroTeam ? player.heroTeam->heros() : 0;
    // A reply without one of its lists keeps that team as it was rather than emptying it.
    if (res->has_hero_team()) {
        player.heroTeam =
            std::make_unique<app::hero_data::HeroTeam>(res->hero_team(), &player.heroPackage);
    } else {
        engine::Log::warningf("hero team reply {} without hero_team; the main team is kept", id);
    }
    if (res->has_support_team()) {
        player.heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
            res->support_team(), &player.heroPackage);
    } else {
        engine::Log::warningf("hero team reply {} without support_team; the support team is kept",
                              id);
    }
    // Runs once both teams are in place and before the message goes out, so receivers find the new
    // power.
    player.calcRolePower();
    send(core::MsgID::UPDATE_HERO_TEAM);

    const int newCount = player.heroTeam ? player.heroTeam->heros() : 0;
    const HeroDotHooks& dots = heroDotHooks();
    callHook(dots.onRefreshInfo);
    callHook(dots.onRefreshXinji);
    // The argument is true when the team size did not change: swapping one hero for another in a
    // team of five passes true, growing from five to six passes false.
    callHook(dots.onEquipChangeRefresh, oldCount == newCount);
}

void HeroReceive::onSetHeroSupportTeam(protocol::MessageId,
                                       std::shared_ptr<module_hero::PBMsgSetSupportTeamRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    app::PlayerData& player = app::PlayerData::Instance();
    if (res->has_support_team()) {
        player.heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
            res->support_team(), &player.heroPackage);
    } else {
        engine::Log::warning("support team reply without support_team; the support team is kept");
    }
    // Sent even when the reply had no list and the old support team was kept.
    send(core::MsgID::UPDATE_HERO_SUPPORTTEAM);
}

void HeroReceive::onSetHeroProtect(protocol::MessageId,
                                   std::shared_ptr<module_hero::PBMsgSetHeroProtectRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Nothing is stored from this reply; it only tells the screens that the request was answered.
    send(core::MsgID::HERO_PROTECT);
}

void HeroReceive::onSoulCombine(protocol::MessageId,
                                std::shared_ptr<module_hero::PBMsgHeroComposeRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Stored as a pointer to const: receivers share the reply without a copy and cannot change it
    // through this pointer. A reader has to expect this exact type.
    bundle->setValue("res", std::shared_ptr<const module_hero::PBMsgHeroComposeRes>(res));
    send(core::MsgID::SOUL_COMBINE_FINISHED, bundle);
}

void HeroReceive::onHeroNotify(protocol::MessageId,
                               std::shared_ptr<module_hero::PBMsgHeroNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    app::PlayerData& player = app::PlayerData::Instance();
    // Decided against the team before this notice; notices never change the team.
    bool touchesTeam = false;
    for (const module_hero::PBMsgHeroNotifyInfo& entry : notify->notify()) {
        // Pack positions start at 1, so an unset position, which reads as 0, is caught here too. A
        // skipped entry does not stop the ones after it.
        if (!entry.has_hero() || entry.hero().pack_pos() < 1) {
            engine::Log::warningf("hero notice entry of type {} without a hero or pack position "
                                  "is skipped",
                                  static_cast<int>(entry.type()));
            continue;
        }
        const int key = entry.hero().pack_pos();
        // One match is enough, so the team is no longer searched once it is found. A deleted hero
        // counts as well, since the check comes before the package is changed.
        if (!touchesTeam && player.heroTeam && player.heroTeam->getTeamIndex(key) != -1) {
            touchesTeam = true;
        }
        // Looked up afresh for each entry, so a later entry for the same position sees what an
        // earlier one did: an add followed by a modify merges into the hero just added.
        auto stored = player.heroPackage.find(key);
        switch (entry.type()) {
            case module_define::E_NOTIFY_ADD:
                // An add for a position already filled is ignored: the stored hero is not
                // overwritten and the position is not listed as new a second time.
                if (stored == player.heroPackage.end()) {
                    player.heroPackage.emplace(key, entry.hero());
                    player.newHeroPos.push_back(key);
                }
                break;
            case module_define::E_NOTIFY_MODIFY:
                if (stored != player.heroPackage.end()) {
                    mergeHero(stored->second, entry.hero());
                } else {
                    // A change to a hero not yet in the package stores it whole, without the
                    // part-by-part merge. Unlike an add, it is not put in newHeroPos.
                    player.heroPackage.emplace(key, entry.hero());
                }
                break;
            case module_define::E_NOTIFY_DELETE:
                // Deleting an unknown position does nothing; erasing the end iterator would be
                // undefined behaviour.
                if (stored != player.heroPackage.end()) player.heroPackage.erase(stored);
                break;
            default:
                break;
        }
    }
    // These messages go out once per notice, after all entries are applied, and also when each
    // entry was skipped.
    send(core::MsgID::UPDATE_ROLE_BASE_INFO);
    send(core::MsgID::HERO_BAG_UPDATE);
    send(core::MsgID::HEROTRAIN_NOTIFY);
    const HeroDotHooks& dots = heroDotHooks();
    callHook(dots.onRefreshAll, true);
    callHook(dots.setSoulCombine);
    if (touchesTeam) player.calcRolePower();
}

}  // namespace features::heroes

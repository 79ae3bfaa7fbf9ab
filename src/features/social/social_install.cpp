/*
 * Connects the social features to the engine and the app in two separate steps. One ties component
 * classes to the name strings they are registered under. The other runs the installers of the
 * single features, fills an app service slot and adds clean-up hooks for logout. The two functions
 * do not call each other, so start-up code has to call both.
 */
#include "features/social/social_install.h"

#include "engine/component_types.h"
#include "features/social/add_friend_popup.h"
#include "features/social/friend_handlers.h"
#include "features/social/friends_popup.h"
#include "features/social/mail_handlers.h"
#include "features/social/mail_popup.h"
#include "features/social/player_info_popup.h"
#include "features/social/player_settings_handlers.h"
#include "features/social/role_card_entry.h"
#include "features/social/role_card_popup.h"
#include "features/social/player_name_info.h"
#include "features/social/recommend_friend_popup.h"
#include "features/social/title_manager.h"
#include "features/social/title_popup.h"
#include "features/social/share_button.h"
#include "features/social/friend_fight.h"
#include "features/social/e_service.h"
#include "features/social/friend_invite.h"
#include "features/social/friend_invite_page.h"
#include "features/social/friend_share.h"
#include "app/app_services.h"
#include "app/app_state.h"

namespace features::social {

void registerSocialComponents() {
    registerProfileComponents();
    // The name is a plain string that the compiler does not compare with the class. Unusual
    // spellings such as tipsProterityDes or FriendFrightResultPopup are part of the key, so
    // correcting one here changes the name that lookups must use.
    engine::ComponentTypes::add<MailPopup>("MailPopup");
    engine::ComponentTypes::add<MailListItem>("MailListItem");
    engine::ComponentTypes::add<MailContentPopup>("MailContentPopup");
    engine::ComponentTypes::add<RoleCardInfoPopup>("RoleCardInfoPopup");
    engine::ComponentTypes::add<TitleTips>("TitleTips");
    engine::ComponentTypes::add<tipsProterityDes>("tipsProterityDes");
    engine::ComponentTypes::add<TitleSpt>("TitleSpt");
    engine::ComponentTypes::add<PlayerNameInfo>("PlayerNameInfo");
    engine::ComponentTypes::add<FriendsPopup>("FriendsPopup");
    engine::ComponentTypes::add<FriendsItem>("FriendsItem");
    engine::ComponentTypes::add<AddFriendPopup>("AddFriendPopup");
    engine::ComponentTypes::add<TitlePopup>("TitlePopup");
    engine::ComponentTypes::add<TitleTabItem>("TitleTabItem");
    engine::ComponentTypes::add<TitleTemplate>("TitleTemplate");
    engine::ComponentTypes::add<TitleItem>("TitleItem");
    engine::ComponentTypes::add<ShareShowPopup>("ShareShowPopup");
    engine::ComponentTypes::add<FriendFrightResultPopup>("FriendFrightResultPopup");
    engine::ComponentTypes::add<FriendFightRoleInfo>("FriendFightRoleInfo");
    engine::ComponentTypes::add<FriendInviteHelper>("FriendInviteHelper");
    engine::ComponentTypes::add<FriendGeneralize>("FriendGeneralize");
    engine::ComponentTypes::add<FriendInviteAcceptPopup>("FriendInviteAcceptPopup");
    engine::ComponentTypes::add<FriendInviteAwardPage>("FriendInviteAwardPage");
    engine::ComponentTypes::add<FriendInviteAwardItem>("FriendInviteAwardItem");
    engine::ComponentTypes::add<FriendShareButton>("FriendShareButton");
    engine::ComponentTypes::add<ShareButton>("ShareButton");
    engine::ComponentTypes::add<FriendShareShowPopup>("FriendShareShowPopup");
    engine::ComponentTypes::add<RecommendFriendPopup>("RecommendFriendPopup");
    engine::ComponentTypes::add<FriendRecommeItem>("FriendRecommeItem");
    engine::ComponentTypes::add<EServiceConfigLoading>("EServiceConfigLoading");
    engine::ComponentTypes::add<EServicePopup>("EServicePopup");
    engine::ComponentTypes::add<EServiceQuestonPopup>("EServiceQuestonPopup");
    engine::ComponentTypes::add<E_GMPage>("E_GMPage");
    engine::ComponentTypes::add<E_MyQuestionPage>("E_MyQuestionPage");
}

void installSocial() {
    installMailHandlers();
    installFriendHandlers();
    installFriendFight();
    installPlayerSettingsHandlers();
    // Fills the title slots of the team services and the activity board, and sets the hook that
    // passes the alert layer to the title tip.
    installTitleServices();
    installTitleHandlers();
    // The app layer starts this load through a function slot, without naming the social loader.
    // The callback is moved on to Load and is not run here.
    app::appServices().loadServiceConfig = [](std::function<void()> done) {
        EServiceConfigLoader::Load(std::move(done));
    };
    // The list is a shared instance that does not belong to one login, so it is dropped at logout
    // and not carried over to the next player.
    app::addLogoutHook("chat shield list", app::LogoutStage::Caches,
                       [] { ChatShieldList::clearInstance(); });
    // The invite page's state is shared in the same way and is reset in the same logout stage.
    app::addLogoutHook("invite page", app::LogoutStage::Caches, [] { FriendGeneralize::resetShared(); });
}

}  // namespace features::social

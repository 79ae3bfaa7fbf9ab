#include "features/social/social_install.h"

#include "engine/component_types.h"
#include "features/social/mail_handlers.h"
#include "features/social/mail_popup.h"
#include "features/social/player_info_popup.h"
#include "features/social/player_settings_handlers.h"

namespace features {

void registerSocialComponents() {
    registerProfileComponents();
    engine::ComponentTypes::add<MailPopup>("MailPopup");
    engine::ComponentTypes::add<MailListItem>("MailListItem");
    engine::ComponentTypes::add<MailContentPopup>("MailContentPopup");
}

void installSocial() {
    installMailHandlers();
    installPlayerSettingsHandlers();
}

}  // namespace features

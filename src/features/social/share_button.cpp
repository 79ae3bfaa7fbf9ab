#include "features/social/share_button.h"

#include "engine/game_object.h"
#include "platform/plat_form_interface.h"

namespace features {

ShareButton* ShareButton::Create(engine::GameObject& panelRoot, engine::GameObject& buttonRoot,
                                 std::vector<engine::GameObject*> hideWhileSharing) {
    platform::PlatFormInterface& platform = platform::PlatFormInterface::Instance();
    if (platform.isAppStoreShielding()) return nullptr;
    std::optional<std::vector<int>> kinds = platform.getshowButtonArr();
    if (!kinds || kinds->empty()) return nullptr;
    engine::GameObject* go = engine::GameObject::create(kName, &buttonRoot);
    auto* button = go->addComponent<ShareButton>();
    button->m_kinds = *kinds;
    button->m_panelRoot = &panelRoot;
    for (engine::GameObject* hide : hideWhileSharing)
        if (hide) button->m_hidden.emplace_back(hide);
    return button;
}

}  // namespace features

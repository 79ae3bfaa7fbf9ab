// The share button a screen places on itself: it knows the share kinds the channel offers and
// the objects the screen hides while its picture is taken. None is made when sharing is shut off
// for the build or the channel offers no kinds, so a screen shows no button then.
#pragma once

#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"

namespace features {

class ShareButton : public core::MonoBase {
public:
    static constexpr const char* kName = "ShareButton";

    // A button under `buttonRoot` of the screen at `panelRoot`; null when sharing is off.
    static ShareButton* Create(engine::GameObject& panelRoot, engine::GameObject& buttonRoot,
                               std::vector<engine::GameObject*> hideWhileSharing);
    const std::vector<int>& kinds() const { return m_kinds; }
    const std::vector<engine::Ref<engine::GameObject>>& hidden() const { return m_hidden; }
    engine::GameObject* panelRoot() const { return m_panelRoot.get(); }

private:
    std::vector<int> m_kinds;
    std::vector<engine::Ref<engine::GameObject>> m_hidden;
    engine::Ref<engine::GameObject> m_panelRoot;
};

}  // namespace features

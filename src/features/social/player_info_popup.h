// The player's profile popup ("panels/PlayerInfoPopup"), opened from the home screen's player
// area. This least form shows the role name and carries the rename button, which opens the paid
// rename popup without a bundle, the settings button, the titles button, which asks the server for the title list
// (its answer opens the title screen), and the close button.
#pragma once

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
}

namespace features {

class PlayerInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PlayerInfoPopup";

    bool onBackKey() override;
    void onRename();
    void onClose();
    // Asks for the title list; its answer opens the title screen.
    void onTitle();
    // Opens the player's settings.
    void onSetting();

    engine::Ref<gui::UILabel> m_labName;
    engine::Ref<engine::GameObject> m_btnRename, m_btnClose, m_btnTitle, m_btnSetting;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The role name as the player state holds it.
    void refresh() override;
};

// Registers the profile's component types with the engine's templates.
void registerProfileComponents();

}  // namespace features

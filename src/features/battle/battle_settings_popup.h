// The battle's pause dialog "panels/BattleSettingsPopup": the name switch, the music and sound
// volumes, back and OK (which resume the battle) and quit (which ends it as a defeat).
#pragma once

#include <functional>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UISlider;
class UIToggle;
}  // namespace gui

namespace features::battle {

class BattleSettingsPopup : public ui::PanelBase {
public:
    using FCallBack = std::function<void()>;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onBack();
    void onOK();
    void onQuit();
    void onNameSwitch(bool on);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The name switch from the player's setting and the sliders from the audio manager's
    // volumes (as the template has them without one).
    void refresh() override;

private:
    void close(const char* sound);

    engine::Ref<gui::UIToggle> m_nameToggle;
    engine::Ref<gui::UISlider> m_music;
    engine::Ref<gui::UISlider> m_sound;
    engine::Ref<gui::UIButton> m_back;
    engine::Ref<gui::UIButton> m_ok;
    engine::Ref<gui::UIButton> m_quit;
    FCallBack mOnBack;
    bool m_closed = false;
    // Set while refresh() moves the controls, so their change handlers do not write back.
    bool m_drawing = false;
};

}  // namespace features::battle

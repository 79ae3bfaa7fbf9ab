#include "features/growth/level_up_result.h"

#include "app/player_data.h"
#include "features/battle/result_screens.h"
#include "features/items/items_services.h"
#include "features/pvp/question_panel.h"
#include "script/ftimer.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace features {

bool LevelUpResultPopup::CheckLevelUp(float delay1, float /*delay2*/) {
    app::PlayerData& player = app::PlayerData::Instance();
    // During an exam the mark stays: the quiz checks again when it closes.
    if (QuestionPanel::IsInExam() || !player.isLevelUp) return false;
    player.isLevelUp = false;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (ui::PanelBase* open = panels.CheckPanelBase(kPath)) {
        // Several notices before one check collapse into the popup showing the last values.
        open->refreshPanel(nullptr);
        return true;
    }
    script::FTimer::addTimer(delay1, [] { PlayEffectAndUI(0); });
    return true;
}

void LevelUpResultPopup::PlayEffectAndUI(float delay) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("delay", delay);
    ui::PanelManager::Instance().ShowPopup(kPath, bundle);
}

void installLevelUpCheck() {
    itemsServices().checkLevelUp = [](float delay1, float delay2) {
        return LevelUpResultPopup::CheckLevelUp(delay1, delay2);
    };
    battle::resultServices().checkLevelUp = [](int32_t delay1, int32_t delay2) {
        return LevelUpResultPopup::CheckLevelUp(static_cast<float>(delay1),
                                                static_cast<float>(delay2));
    };
}

}  // namespace features

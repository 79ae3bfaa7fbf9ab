// The holiday camp screen ("panels/christmas/ChristmasPanel") of whichever of the two camp
// events is open: the camp choice while the player has no camp, else the activity page with
// both camps' progress, the loop's count-down and the finished cover. Close and back always
// lead home (with the quit request), also when the open event's definition is missing.
#pragma once

#include <cstdint>

#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features {
struct HolidayEvent;

class ChristmasPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/christmas/ChristmasPanel";
    static constexpr const char* kHomePath = "panels/MainMenuPanel";
    enum class AcitivityState { None = 0, Select = 1, Activity = 2, Finished = 3 };

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;

    void OnClose();
    // The camp card's tap: asks to confirm the choice, then sends it.
    void OnSelect(int32_t campId);
    AcitivityState state() const { return mState; }
    bool Finished() const { return isFinished; }
    // Whole seconds left on the count-down shown.
    int64_t countDown() const { return mCountDown; }
    const HolidayEvent* event() const { return mEvent; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void setFinished(bool finished);

    engine::GameObject* btnClose = nullptr;
    engine::GameObject* selectPage = nullptr;
    engine::GameObject* activityPage = nullptr;
    engine::GameObject* lockCover = nullptr;
    engine::GameObject* selectCamp[2] = {nullptr, nullptr};
    gui::UILabel* percent[2] = {nullptr, nullptr};
    gui::UILabel* cutDownText = nullptr;
    const HolidayEvent* mEvent = nullptr;
    AcitivityState mState = AcitivityState::None;
    bool isFinished = false;
    int mSeenVersion = -1;
    int64_t mCountDown = 0;
    net::PendingRequest mSelectGuard{{}, 8, "camp choice"};
};

void registerChristmasPanel();

}  // namespace features

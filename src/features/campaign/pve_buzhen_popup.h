// "panels/PveBuZhenPopup": the room's fight order in three slots; a member's card dragged onto
// another slot swaps the two, and closing the popup sends the whole order once. Names are the
// ones the room's screens use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "features/campaign/buzhen_swap_board.h"
#include "ui/framework/panel_base.h"

namespace module_define {
class PBRoleDisplay;
}
namespace ui {
class UICoreDragableObject;
}

namespace features::campaign {

class PveBuzhenItem : public core::MonoBase, public SwapBoardHolder {
public:
    // The member's role id; 0 for an empty slot.
    int32_t roleId = 0;
    std::function<bool(PveBuzhenItem&, bool pressed)> onPress;
    std::function<void(PveBuzhenItem&)> onDrag;

    void setHero(const module_define::PBRoleDisplay* role);
    engine::Transform& holderTransform() override { return transform(); }
    engine::Transform* cardRoot() override;
    bool draggable() const override { return roleId > 0; }
    void awake() override;

private:
    engine::Ref<SwapCardHandle> mHandle;
    engine::Ref<ui::UICoreDragableObject> mDrag;
};

class PveBuZhenPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    std::array<int32_t, 3> getNowIds() const;
    void onBack();
    // Whether a room notice arrived after the popup opened (the room changed under it).
    bool roomChangedSinceOpened() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    bool onHeroPress(PveBuzhenItem& item, bool isPress);

    std::vector<engine::Ref<engine::Transform>> points;
    engine::Ref<engine::GameObject> itemPref;
    engine::Ref<gui::UIButton> closeBtn;
    std::array<engine::Ref<PveBuzhenItem>, 3> mBuZhenItems;
    int32_t mOpenedAtNotice = 0;
    SwapBoard mBoard;
};

}  // namespace features::campaign

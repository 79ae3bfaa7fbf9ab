// The read-only description of an item ("panels/CheckDetailPopup"), opened by the item
// controls with "itemId", "type" and "number".
#pragma once

#include "engine/object.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
}

namespace features::items {

class ItemCtrlBase;

class CheckDetailPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/CheckDetailPopup";

    engine::Ref<ItemCtrlBase> _item;
    engine::Ref<gui::UILabel> _labelDetail;
    engine::Ref<gui::UIButton> _buttonOK;
    engine::Ref<gui::UIButton> _buttonCancel;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    ItemCtrlBase* control() const { return mControl.get(); }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void close();

    int m_type = 0;
    int m_itemId = 0;
    int m_number = 1;
    engine::Ref<ItemCtrlBase> mControl;
};

}  // namespace features::items

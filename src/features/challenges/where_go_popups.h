// The hunt's two award popups: the jigsaw popup (the pieces held, the boss fights left and the
// boss fight at the open difficulty) and the finished popup (the boss fight offered once the
// jigsaw is whole). The map page offers the boss through the battle information popup instead,
// so these are opened by path only.
#pragma once

#include <memory>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace module_drop {
class PBDropList;
}

namespace features {

class IrregularFrag;

class PinTuPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/award/PinTuPopup";
    std::shared_ptr<const module_drop::PBDropList> _fragList;
    void refreshData();
    void OnFight();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

private:
    engine::Ref<gui::UIButton> m_close, m_fight;
    engine::Ref<gui::UILabel> m_notice, m_leftTimes;
    engine::Ref<IrregularFrag> m_pintu;
    engine::Ref<engine::GameObject> m_cell;
};

class WheroGoFinishedPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/award/WheroGoFinishedPopup";
    void OnFight();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    bool onBackKey() override;

private:
    engine::Ref<gui::UIButton> m_close, m_fight;
    engine::Ref<gui::UILabel> m_notice;
};

void registerWhereGoPopups();

}  // namespace features

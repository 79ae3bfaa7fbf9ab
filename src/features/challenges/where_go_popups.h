// The hunt's two award popups: the jigsaw popup (the pieces held, both as pieces and as their
// cuts of the jigsaw picture, the boss fights left and the boss fight at the open difficulty),
// which a tap on the map page's jigsaw opens, and the finished popup (the boss fight offered
// once the jigsaw is whole), opened by path only: the map page offers the boss through the
// battle information popup.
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

namespace features::challenges {

class IrregularFrag;
class PinTu;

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
    // The jigsaw picture cut into its slices, a slice shown for each piece held.
    engine::Ref<PinTu> m_picture;
    engine::Ref<engine::GameObject> m_slice;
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

}  // namespace features::challenges

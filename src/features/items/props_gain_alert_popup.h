// The task rewards confirmation ("panels/award/PropsGainAlertPopup"): the rewards as icons with
// OK and Cancel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
}

namespace features::items {

class ItemIcon;

// The record of the task rewards confirmation (bundle key "PropsGainAlertData").
struct PropsGainAlertData {
    std::vector<module_props::PBPropsInfo> props;
    std::function<void(engine::GameObject*)> _onclickOk;
};

class PropsGainAlertPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/award/PropsGainAlertPopup";
    static constexpr int kHeroExpId = module_props::NUMERICAL_HERO_EXP;

    engine::Ref<gui::UIButton> _ButtonOK;
    engine::Ref<gui::UIButton> _ButtonConsel;  // the template's field key
    engine::Ref<gui::UIButton> _close;
    engine::Ref<engine::GameObject> _itemParent;
    engine::Ref<ItemIcon> _proto;
    engine::Vec2 size{130, 150};

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onOk();
    const std::vector<engine::Ref<ItemIcon>>& icons() const { return m_icons; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // One icon a reward, the heroine experience left out, centred in a row.
    void refresh() override;

private:
    void close();

    std::vector<module_props::PBPropsInfo> props;
    std::function<void(engine::GameObject*)> _onclickOk;
    std::vector<engine::Ref<ItemIcon>> m_icons;
};

}  // namespace features::items

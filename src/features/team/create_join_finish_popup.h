// The bond result popup: the master hero and the partner side by side with their names and
// quality frames, the new bond's name and its gain with its largest value. It can be closed
// only once its opening animation has run.
#pragma once

#include <memory>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace gui
namespace module_hero {
class PBHero;
}

namespace features {

class CreateJoinFinishPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/CreateJoinFinishPopup";
    static constexpr double kOpenSeconds = 0.3;
    static constexpr int kBackgroundWidth = 330;

    engine::Ref<gui::UISprite> _spriteMasterFrame;
    engine::Ref<gui::UISprite> _spriteJoinFrame;
    engine::Ref<gui::UILabel> _labelMasterName;
    engine::Ref<gui::UILabel> _labelJoinName;
    engine::Ref<gui::UILabel> _labelLuckName;
    engine::Ref<gui::UILabel> _labelProperty;
    engine::Ref<gui::UIWidget> _widgetBg;
    engine::Ref<engine::GameObject> _btnBack;
    bool mCanBack = false;

    // The frame sprite of a quality: orange and red cards have one, others none.
    static const char* frameOf(int quality);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickBack();

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void showSide(int heroId, const engine::Ref<gui::UISprite>& frame,
                  const engine::Ref<gui::UILabel>& name);
};

}  // namespace features

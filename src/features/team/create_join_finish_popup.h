// The bond result popup: the master hero and the partner side by side with their names and
// quality frames, the new bond's name and its gain with its largest value. It can be closed
// only once its opening animation has run.
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/object.h"
#include "gui/tweens.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UILabel;
class UIPanel;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace gui
namespace module_hero {
class PBHero;
}

namespace features::team {

// The clip region (centre x, centre y, width, height) of the panel on the object, as a tween.
class TweenPanelClip : public gui::ValueTween<TweenPanelClip, engine::Vec4> {
public:
    static TweenPanelClip* Begin(engine::GameObject& go, double duration, engine::Vec4 to);
    engine::Vec4 value() const;
    void setValue(engine::Vec4 region);
};

class CreateJoinFinishPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/CreateJoinFinishPopup";
    static constexpr double kOpenSeconds = 0.3;
    static constexpr int kBackgroundWidth = 330;
    static constexpr engine::Vec4 kTitleClip{0, 0, 308, 134};
    static constexpr double kInfoSeconds = 0.4;
    static constexpr engine::Vec4 kInfoClip{-320, -210, 1280, 310};

    engine::Ref<gui::UISprite> _spriteMasterFrame;
    engine::Ref<gui::UISprite> _spriteJoinFrame;
    engine::Ref<gui::UILabel> _labelMasterName;
    engine::Ref<gui::UILabel> _labelJoinName;
    engine::Ref<gui::UILabel> _labelLuckName;
    engine::Ref<gui::UILabel> _labelProperty;
    engine::Ref<gui::UIWidget> _widgetBg;
    engine::Ref<gui::UITexture> _texMasterCard;
    engine::Ref<gui::UITexture> _texJoinCard;
    engine::Ref<gui::UIPanel> _panelTitle;
    engine::Ref<gui::UIPanel> _panelInfo;
    engine::Ref<engine::GameObject> _btnBack;
    bool mCanBack = false;
    bool mDestroy = false;

    // The frame sprite of a quality: orange and red cards have one, others none.
    static const char* frameOf(int quality);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onDestroy() override;
    void onClickBack();
    const std::shared_ptr<engine::Texture2D>& masterTexture() const { return m_masterTex; }
    const std::shared_ptr<engine::Texture2D>& joinTexture() const { return m_joinTex; }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void showSide(int heroId, const engine::Ref<gui::UISprite>& frame,
                  const engine::Ref<gui::UILabel>& name, bool master);
    void onPicture(bool master, std::shared_ptr<engine::Texture2D> texture);
    void onTitleOpened();

    std::shared_ptr<engine::Texture2D> m_masterTex, m_joinTex;
};

}  // namespace features::team

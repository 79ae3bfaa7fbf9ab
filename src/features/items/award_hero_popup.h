// The heroine award popup ("panels/partner/AwardHeroPopup"): the heroine drawn, shown full size
// with her name and, when she was already owned, the souls she turned into; going back after
// the intro hands over to the gained-items popup.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UIPanel;
class UIWidget;
}

namespace features::items {

class AwardHeropopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/partner/AwardHeroPopup";
    static constexpr int kHeroType = 4;  // props_type of a heroine
    static constexpr int kSoulType = 5;  // props_type of souls
    static constexpr int kBackLightEffect = 3000005;

    engine::Ref<gui::UITexture> mTexHero;
    engine::Ref<gui::UIPanel> mPanelTitle;
    engine::Ref<gui::UIWidget> mWidgetBg;
    engine::Ref<gui::UIButton> mBtnBack;
    engine::Ref<gui::UISprite> mHeroOrient;
    engine::Ref<gui::UILabel> mLabelHeroName;
    engine::Ref<gui::UILabel> mLabelChangeTip;

    // Decodes the rolled and the given gain, then plays the opening: the heroine's voice, her
    // picture's load and the intro, after which the popup may go back.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onBack();
    void onDestroy() override;

    bool canBack() const { return mCanBack; }
    bool same() const { return mSame; }
    int heroId() const { return mHeroId; }
    int soulCount() const { return mSoulCount; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The heroine's name, the souls tip and her orientation.
    void refresh() override;

private:
    void compareLists();
    void playOpening();
    void playIntro();
    void onPictureLoaded(std::shared_ptr<engine::Texture2D> texture);

    bool mCanBack = false;
    bool mSame = true;
    int mHeroId = -1;
    int mSoulCount = 0;
    module_drop::PBDropList mList;
    module_drop::PBDropList mRealList;
    std::shared_ptr<engine::Texture2D> mLoaded;
};

}  // namespace features::items

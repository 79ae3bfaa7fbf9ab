// The gains beside the gained-items popup: the heroine award popup (the heroine drawn, shown
// full size with her name and, when she was already owned, the souls she turned into; going
// back after the intro hands over to the gained-items popup), the task rewards confirmation
// (the rewards as icons with OK and Cancel) and the heroine popup of a heroine by pack position.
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
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UIPanel;
class UIWidget;
}

namespace features {

class ItemIcon;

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

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onBack();
    void onDestroy() override;

    bool canBack() const { return mCanBack; }
    bool same() const { return mSame; }
    int heroId() const { return mHeroId; }
    int soulCount() const { return mSoulCount; }
    static void describe(engine::Fields& f);

private:
    void compareLists();
    void showHero();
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

// The record of the task rewards confirmation (bundle key "PropsGainAlertData").
struct PropsGainAlertData {
    std::vector<module_props::PBPropsInfo> props;
    std::function<void(engine::GameObject*)> _onclickOk;
};

class PropsGainAlertPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/award/PropsGainAlertPopup";
    static constexpr int kHeroExpId = 14;

    engine::Ref<gui::UIButton> _ButtonOK;
    engine::Ref<gui::UIButton> _ButtonConsel;  // the template's field key
    engine::Ref<gui::UIButton> _close;
    engine::Ref<engine::GameObject> _itemParent;
    engine::Ref<ItemIcon> _proto;
    engine::Vec2 size{130, 150};

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onOk();
    const std::vector<engine::Ref<ItemIcon>>& icons() const { return m_icons; }
    static void describe(engine::Fields& f);

private:
    void close();

    std::vector<module_props::PBPropsInfo> props;
    std::function<void(engine::GameObject*)> _onclickOk;
    std::vector<engine::Ref<ItemIcon>> m_icons;
};

class GainHeroPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/GainHeroPopup";

    engine::Ref<gui::UITexture> m_heroTex;
    engine::Ref<gui::UILabel> m_labelTitle;
    engine::Ref<gui::UILabel> m_heroName;
    engine::Ref<gui::UILabel> m_heroType;
    engine::Ref<gui::UIButton> m_btnDetail;
    engine::Ref<gui::UIButton> m_mask;

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    void onDetail();
    void onDestroy() override;
    int heroPos() const { return mHeroPos; }
    static void describe(engine::Fields& f);

private:
    int mHeroPos = 0;
    std::shared_ptr<engine::Texture2D> mLoaded;
};

}  // namespace features

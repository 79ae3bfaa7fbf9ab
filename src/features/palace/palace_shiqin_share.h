// The attending screens opened by path: the customer choice ("panels/palace/ShiqinPartnerPopup"),
// the pair's large picture with its share button ("panels/palace/ShiqinShareShowPopup"), and the
// composition that frames the picture, writes it as a PNG and shares it
// ("panels/ShiqinResultShowPopup").
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/social/share_fan.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine
namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class RectFrame;
}
namespace features::social {
class ShareItem;
}  // namespace features::social
namespace module_hero {
class PBHero;
}

namespace features::palace {

// A hero the customer list offers: the first of its series in the hero package, or the default
// customer's placeholder at level 1.
struct CustomerHero {
    int heroId = 0;
    int seriesId = 0;
    int level = 0;
    int getTime = 0;
};
// The customer list: one hero per owned series (never the player's own role, 3001 and 3002),
// the default series added when not owned, by aptitude, level and evolution descending, then get
// time ascending.
std::vector<CustomerHero> buildCustomerList(const std::map<int, module_hero::PBHero>& package,
                                            int defaultSeries);

class ShiQinPartnerItem : public core::MonoBase {
public:
    using Callback = std::function<void(ShiQinPartnerItem&)>;

    engine::Ref<gui::UILabel> _equipName, _Num, _aptitude;
    engine::Ref<engine::GameObject> _selectgo, _selectIcon, _dragObject;
    engine::Ref<engine::Transform> _cardRoot;

    Callback callback;
    int mHeroId = 0;  // the series id, as the list keys it

    void SetHeroData(const CustomerHero& hero);
    bool Selected() const { return mSelected; }
    void Selected(bool selected);
    void awake() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    bool mSelected = false;
    engine::Subscriptions m_subs;
};

class ShiqinPartnerPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/ShiqinPartnerPopup";

    engine::Ref<gui::UIButton> m_btnSubmit;
    engine::Ref<engine::Transform> m_itemParent, m_rectRoot;
    engine::Ref<engine::GameObject> m_itemProto;
    float m_distance = -150;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    int CurrentHero() const { return mCurrentSelect; }
    void CurrentHero(int series);
    void CreateItems(const std::vector<CustomerHero>& heroes);
    void OnSubmit();
    const std::map<int, engine::Ref<ShiQinPartnerItem>>& entries() const { return mCustomerDict; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    int mCurrentHero = -1;
    int mCurrentSelect = -1;
    std::map<int, engine::Ref<ShiQinPartnerItem>> mCustomerDict;
    ui::RectFrame* m_frame = nullptr;
};

// The fold-out list of share targets under a toggle ("shiqin_sharebutton").
class ShiqinShareButton : public core::MonoBase {
public:
    static constexpr const char* kResource = "shiqin_sharebutton";

    engine::Ref<engine::Transform> _itemRoot, _buttonRoot;
    engine::Ref<engine::GameObject> _shareItem;
    engine::Ref<gui::UIButton> _shareButton;
    engine::Ref<gui::UISprite> _background;
    engine::Ref<gui::UITexture> _logo;

    std::string contentPath;
    int mShareId = 0;

    // A share button placed in `panelRoot` at `buttonRoot`; none when sharing is shielded, the
    // channel offers no kinds or the template is broken.
    static ShiqinShareButton* Create(engine::Transform& panelRoot, engine::Transform& buttonRoot);
    void SetData(const std::vector<int>& kinds, engine::Vec3 buttonPos);
    void SetContentImagePath(const std::string& path) { contentPath = path; }
    void Toggle();
    bool shown() const { return m_fan.open(); }
    const std::vector<engine::Ref<features::social::ShareItem>>& items() const {
        return m_fan.items();
    }
    float itemHeight() const { return m_fan.itemHeight(); }
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void OnItemClick(features::social::ShareItem& item);
    features::social::ShareFan m_fan;
    engine::Subscriptions m_subs;
};

class ShiqinShareShowPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/ShiqinShareShowPopup";

    engine::Ref<gui::UIButton> m_btnReture;
    engine::Ref<engine::Transform> m_shareRoot;
    engine::Ref<gui::UITexture> m_Bg;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    ShiqinShareButton* shareButton() const { return mShareButton.get(); }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    engine::Ref<ShiqinShareButton> mShareButton;
};

class ShiqinResultShowPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ShiqinResultShowPopup";
    static constexpr const char* frame_path = "textures/ui/share_frame_960";
    static constexpr const char* kFileName = "shiqin_share.png";
    // Without both pictures after this long, the cancel button shows so the popup can be left.
    static constexpr double kLoadTimeout = 5;

    engine::Ref<gui::UITexture> _frameTexture, _contentTexture;
    engine::Ref<gui::UIButton> _btnShare, _btnCancel;
    engine::Ref<engine::Camera> _camera;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void update() override;
    void onDestroy() override;
    // Where the composition was written; empty before the capture.
    const std::filesystem::path& writtenPath() const { return mPath; }
    bool captured() const { return m_captured; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void Capture();
    void Share();
    void close();

    std::string content_path;
    int mShareId = 0;
    std::filesystem::path mPath;
    bool fram_loaded = false;
    bool conten_loaded = false;
    int coutDown = -1;
    bool m_captured = false;
    bool m_written = false;
    double m_waited = 0;
    std::shared_ptr<engine::RenderTexture> mRenderTextureFinal;
};

}  // namespace features::palace

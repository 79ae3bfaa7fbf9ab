// The share button a screen places on itself: it knows the share kinds the channel offers and
// the objects the screen hides while its picture is taken. None is made when sharing is shut off
// for the build or the channel offers no kinds, so a screen shows no button then.
//
// Sharing to a kind hides those objects and the home screen's mini chat (its "Share" hold),
// takes the framed screenshot three frames later, then puts everything back, writes the picture
// to "Screen_1.png" in the data folder and opens the preview ("panels/ShareShowPopup"), whose
// share button hands the file to the platform. A failed capture or write puts everything back
// too and offers no share.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/subscription.h"
#include "features/social/share_fan.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UISprite;
class UITexture;
}

namespace features::social {

class ShareButton : public core::MonoBase {
public:
    static constexpr const char* kName = "ShareButton";
    static constexpr const char* kResource = "Share";
    static constexpr const char* kFileName = "Screen_1.png";
    static constexpr const char* kMiniChatHold = "Share";

    // Holds (true) or releases the home screen's mini chat under a key; filled by the install.
    static std::function<void(const char* key, bool hide)>& miniChatHold();

    // The share button of the screen at `panelRoot`, its button group moved to `buttonRoot`,
    // with a fold-out menu of the share targets; null when sharing is off or the template is
    // broken.
    static ShareButton* Create(engine::GameObject& panelRoot, engine::GameObject& buttonRoot,
                               std::vector<engine::GameObject*> hideWhileSharing);
    // The menu of the targets the share table knows, the objects to hide while sharing and the
    // button group's local position.
    void SetData(const std::vector<int>& shares, std::vector<engine::GameObject*> hideObject,
                 engine::Vec3 buttonPos);
    // The share button: folds the menu out or back.
    void onShareClick();
    void SetAnim(bool active);
    const ShareFan& fan() const { return m_fan; }

    engine::Ref<engine::Transform> _itemRoot, _buttonRoot;
    engine::Ref<engine::GameObject> _shareItem;
    engine::Ref<gui::UIButton> _shareButton;
    engine::Ref<gui::UISprite> _background;
    engine::Ref<gui::UITexture> _logo;
    const std::vector<int>& kinds() const { return m_kinds; }
    const std::vector<engine::Ref<engine::GameObject>>& hidden() const { return m_hidden; }
    engine::GameObject* panelRoot() const { return m_panelRoot.get(); }

    int mShareId = 0;
    bool mBtnStatus = true;
    int mCountDown = -1;

    // Starts a share to `shareId`: false (nothing done) while one is under way.
    bool Share(int shareId);
    // The picture arrived (null: the capture failed).
    void OnRender(std::shared_ptr<engine::Texture2D> picture);
    static std::filesystem::path picturePath();

    void update() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void showAgain();
    ShareFan m_fan;
    engine::Subscriptions m_subs;
    std::vector<int> m_kinds;
    std::vector<engine::Ref<engine::GameObject>> m_hidden;
    engine::Ref<engine::GameObject> m_panelRoot;
};

// The preview of a share picture: bundle "ShareId" (int), "Path" (string), "Texture".
class ShareShowPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ShareShowPopup";
    engine::Ref<gui::UITexture> m_picture;
    engine::Ref<engine::GameObject> m_btnShare, m_btnCancel;
    int mShareId = 0;
    std::string mPath;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void OnShare();
    void close();
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

}  // namespace features::social

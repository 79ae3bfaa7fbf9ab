// Sharing the invite code: the fold-out share button of the invite page ("FriendShare") and
// the picture screen "panels/FriendShareShowPopup", which draws the invite card, writes it to
// "Friend_Invite.png" in the data folder and hands it to the platform. A picture that cannot
// be written is not offered: the stale file is removed and the player told.
#pragma once

#include <filesystem>
#include <memory>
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

namespace features::social {

class FriendShareButton : public core::MonoBase {
public:
    static constexpr const char* kResource = "FriendShare";

    engine::Ref<engine::Transform> _itemRoot, _buttonRoot;
    engine::Ref<engine::GameObject> _shareItem;
    engine::Ref<gui::UIButton> _shareButton;
    engine::Ref<gui::UISprite> _background;
    engine::Ref<gui::UITexture> _logo;

    int mShareId = 0;
    bool mBtnStatus = true;

    // A share button under `panelRoot`; none in the store-review build, when the channel offers
    // no share targets or the template is broken.
    static FriendShareButton* Create(engine::Transform& panelRoot, engine::Transform& buttonRoot);
    void SetData(const std::vector<int>& shares, engine::Vec3 buttonPos);
    void onShareClick();
    void SetAnim(bool active);
    void onShareItemClick(ShareItem& item);
    const ShareFan& fan() const { return m_fan; }
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    ShareFan m_fan;
    engine::Subscriptions m_subs;
};

class FriendShareShowPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/FriendShareShowPopup";
    static constexpr const char* frame_path = "textures/friendinvite/share_frame";
    static constexpr const char* content_path = "textures/friendinvite/share_bg";
    static constexpr const char* kFileName = "Friend_Invite.png";

    engine::Ref<gui::UITexture> m_frame, m_content;
    engine::Ref<gui::UIButton> m_btnShare, m_btnCancel;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<gui::UILabel> m_code;

    int mShareId = 0;
    std::filesystem::path mPath;
    bool fram_loaded = false;
    bool conten_loaded = false;
    int coutDown = -1;

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void OnRender();
    static std::filesystem::path getTextureSavePath();
    void OnShare();
    void Close();
    bool written() const { return m_written; }
    bool onBackKey() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    std::shared_ptr<engine::RenderTexture> mRenderTextureFinal;
    bool m_written = false;
};

}  // namespace features::social

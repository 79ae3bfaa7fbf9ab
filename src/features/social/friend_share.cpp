/*
 * Lets the player pass on the invite code, either as a platform link or as a picture drawn by a
 * popup. A click on a fan item leads to onShareItemClick, which picks the way by item id: 1 and 2
 * open the popup with the id in a bundle, 3 sends a link at once. In the popup, initialize loads
 * the textures, update counts down a few frames, OnRender captures the camera to a file and
 * OnShare sends that file. Both ways read the code from FriendGeneralize::mInviteKey, and
 * m_written keeps OnShare idle until a capture has succeeded.
 */
#include "features/social/friend_share.h"

#include <system_error>

#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/social/friend_invite_page.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace features::social {
namespace {

void toastKey(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.8f), 0);
}

bool loadTexture(gui::UITexture* widget, const std::string& path) {
    // The type check comes before the load, and the widget keeps its old texture on failure: a
    // null widget, a path that is no 2D texture or a load that yields nothing all return false.
    if (!widget || !engine::Resources::isTexture2D(path)) return false;
    auto texture = engine::Resources::loadTexture(path);
    if (!texture) return false;
    widget->setMainTexture(texture);
    return true;
}

}  // namespace

// ---- FriendShareButton ----

FriendShareButton* FriendShareButton::Create(engine::Transform& panelRoot, engine::Transform& buttonRoot) {
    return createShareButton<FriendShareButton>(kResource, panelRoot, buttonRoot);
}

void FriendShareButton::SetData(const std::vector<int>& shares, engine::Vec3 buttonPos) {
    if (engine::Transform* root = _buttonRoot.get()) root->setLocalPosition(buttonPos);
    // The fan gets the item root's height negated: a root at y 80 gives -80, and a missing root
    // gives 0.
    const float hideY = _itemRoot ? -_itemRoot->localPosition().y : 0.0f;
    if (gui::UIButton* toggle = _shareButton.get())
        m_subs += toggle->onClicked.subscribe([this] { onShareClick(); }, gameObject());
    if (!m_fan.build(shares, _shareItem.get(), _itemRoot.get(), hideY,
                     [this](ShareItem& item) { onShareItemClick(item); })) {
        // A fan that cannot be built leaves nothing to fold out, so the whole button goes. This
        // object is gone after the call, so nothing that touches a member may follow it.
        engine::destroyNow(gameObject());
    }
}

void FriendShareButton::onShareClick() { SetAnim(!m_fan.open()); }

void FriendShareButton::SetAnim(bool active) { m_fan.setOpen(active, _background.get(), 25); }

void FriendShareButton::onShareItemClick(ShareItem& item) {
    if (!mBtnStatus) return;
    const std::string& code = FriendGeneralize::mInviteKey;
    if (code.empty()) {
        toastKey("Friend_Invite_Share_NOKey");
        return;
    }
    mShareId = item.ShareItemId;
    if (mShareId == 1 || mShareId == 2) {
        auto bundle = core::Bundle::create();
        bundle->setValue("ShareId", mShareId);
        ui::PanelManager::Instance().ShowPopup(FriendShareShowPopup::kPath, bundle);
        return;
    }
    if (mShareId != 3) return;
    platform::PlatFormInterface& platform = platform::PlatFormInterface::Instance();
    const std::string& format = platform.getShareContent();
    // The placeholder must be there: without it find would return npos and the replace below would
    // throw.
    if (format.find("{0}") == std::string::npos) {
        engine::Log::error("getShareContent is null or not legal!");
        return;
    }
    std::string description = format;
    // Swaps the first {0} only, 3 being its length: "Join with {0}" and code AB12 give "Join with
    // AB12".
    description.replace(description.find("{0}"), 3, code);
    const std::string& title = platform.getShareTitle();
    const std::string& link = platform.getShareLinkUrl();
    const std::string& image = platform.getShareImageUrl();
    if (title.empty() || link.empty() || description.empty() || image.empty()) {
        engine::Log::error("one of title linkUrl content imageUrl is null!");
        return;
    }
    platform.shareLink(3, title, link, description, image);
}

void FriendShareButton::onDestroy() {
    if (gui::UITexture* logo = _logo.get()) logo->setMainTexture(nullptr);
    MonoBase::onDestroy();
}

void FriendShareButton::describe(engine::Fields& f) { describeShareParts<FriendShareButton>(f); }

// ---- FriendShareShowPopup ----

void FriendShareShowPopup::bindEvents() {
    onClick(m_btnShare.get(), [this] { OnShare(); });
    onClick(m_btnCancel.get(), [this] { Close(); });
}

void FriendShareShowPopup::initialize(const core::BundlePtr& bundle) {
    // Kept out of the picture, and unusable, until the picture is written.
    for (gui::UIButton* b : {m_btnShare.get(), m_btnCancel.get()})
        if (b) b->transform().setLocalScale({0, 0, 0});
    mShareId = bundle && bundle->contains("ShareId") ? bundle->getValue<int>("ShareId") : 0;
    if (m_code && !FriendGeneralize::mInviteKey.empty())
        m_code->setText("[00ff00]" + FriendGeneralize::mInviteKey + "[-]");
    fram_loaded = loadTexture(m_frame.get(), frame_path);
    conten_loaded = loadTexture(m_content.get(), content_path);
    if (!fram_loaded || !conten_loaded) {
        // Without its pictures the card cannot be drawn: the player may only leave.
        engine::Log::error("the invite share pictures could not be loaded");
        if (gui::UIButton* cancel = m_btnCancel.get()) cancel->transform().setLocalScale({1, 1, 1});
        fram_loaded = conten_loaded = false;
    }
}

// Waits so that the capture runs after the textures are set, and only once per load. With both
// flags up the counter becomes 3 and drops to 2 in the same call, then 1, then 0, where OnRender
// runs; the next call takes it to -1 and later ones do nothing.
void FriendShareShowPopup::update() {
    if (fram_loaded && conten_loaded) {
        coutDown = 3;
        fram_loaded = conten_loaded = false;
    }
    if (coutDown >= 0) {
        --coutDown;
        if (coutDown == 0) OnRender();
    }
}

std::filesystem::path FriendShareShowPopup::getTextureSavePath() {
    return engine::FileSystem::dataFolder() / kFileName;
}

void FriendShareShowPopup::OnRender() {
    mPath = getTextureSavePath();
    m_written = captureCanvasPng(m_camera.get(), mRenderTextureFinal, mPath);
    if (!m_written) {
        // An older picture must not go out in place of this one.
        engine::Log::error("the invite share picture could not be written");
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing; there may be no file at
        // all.
        std::filesystem::remove(mPath, ignored);
        toastKey("Friend_Invite_Share_Failed");
        if (gui::UIButton* cancel = m_btnCancel.get()) cancel->transform().setLocalScale({1, 1, 1});
        return;
    }
    for (gui::UIButton* b : {m_btnShare.get(), m_btnCancel.get()})
        if (b) b->transform().setLocalScale({1, 1, 1});
}

void FriendShareShowPopup::OnShare() {
    if (!m_written) return;
    // Id and path are copied to locals first, because Close gives up this popup and the members
    // may not outlive it.
    const int id = mShareId;
    const std::string path = mPath.string();
    Close();
    platform::PlatFormInterface::Instance().shareImage(id, [](const std::string&) {}, path);
}

void FriendShareShowPopup::Close() {
    // Drops this popup's hold on the render texture early; onDestroy repeats it for a popup that
    // goes without Close, and a second reset does no harm.
    mRenderTextureFinal.reset();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool FriendShareShowPopup::onBackKey() {
    Close();
    return true;
}

void FriendShareShowPopup::onDestroy() {
    mRenderTextureFinal.reset();
    PanelBase::onDestroy();
}

void FriendShareShowPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = FriendShareShowPopup;
    f.ref("m_frame", &P::m_frame)
        .ref("m_content", &P::m_content)
        .ref("m_btnShare", &P::m_btnShare)
        .ref("m_btnCancel", &P::m_btnCancel)
        .ref("m_camera", &P::m_camera)
        .ref("m_code", &P::m_code);
}

}  // namespace features::social

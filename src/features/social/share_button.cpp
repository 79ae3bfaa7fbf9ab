/*
 * Carries a share from the tap on a menu row to the platform call. The row's click enters Share,
 * which hides the listed objects and starts a countdown; update runs it down and asks for the
 * capture, and OnRender receives the picture and passes it to the preview popup in a bundle.
 * mBtnStatus is the lock between these steps: false from Share until showAgain or onDestroy, it
 * refuses a second share and records that the mini chat is still held.
 */
#include "features/social/share_button.h"

#include <cmath>
#include <optional>
#include <system_error>

#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "features/social/share_render.h"
#include "gui/button.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace features::social {

// Returned by reference, so the installer assigns its own function here. The no-op default lets
// Share and showAgain call it before that; an empty function must not be assigned, since calling
// one throws.
std::function<void(const char*, bool)>& ShareButton::miniChatHold() {
    static std::function<void(const char*, bool)> hold = [](const char*, bool) {};
    return hold;
}

ShareButton* ShareButton::Create(engine::GameObject& panelRoot, engine::GameObject& buttonRoot,
                                 std::vector<engine::GameObject*> hideWhileSharing) {
    std::optional<ShareButtonPlacement> placed =
        placeShareButton(kResource, panelRoot.transform(), buttonRoot.transform());
    if (!placed) return nullptr;
    auto* button = placed->object->getComponent<ShareButton>();
    if (!button) {
        // The copy already hangs under the panel at this point, so it has to be destroyed before
        // giving up.
        engine::destroyNow(placed->object);
        return nullptr;
    }
    placed->object->setName(kName);
    button->m_kinds = placed->kinds;
    button->m_panelRoot = &panelRoot;
    // SetData destroys a button whose menu template is broken.
    const engine::Ref<ShareButton> kept(button);
    button->SetData(placed->kinds, std::move(hideWhileSharing), placed->buttonPos);
    return kept.get();
}

// Meant to run once per button: the click subscription and the fan's rows are added to what is
// there, not replaced.
void ShareButton::SetData(const std::vector<int>& shares, std::vector<engine::GameObject*> hideObject,
                          engine::Vec3 buttonPos) {
    if (engine::Transform* root = _buttonRoot.get()) root->setLocalPosition(buttonPos);
    // Rows are placed in the item root's own space, so the negated height cancels the root's
    // offset: a root at y 30 gives rows resting at -30.
    const float hideY = _itemRoot ? -_itemRoot->localPosition().y : 0.0f;
    m_hidden.clear();
    for (engine::GameObject* hide : hideObject)
        if (hide) m_hidden.emplace_back(hide);
    if (gui::UIButton* toggle = _shareButton.get())
        m_subs += toggle->onClicked.subscribe([this] { onShareClick(); }, gameObject());
    // Choosing a target leaves the menu open; the button group hides for the picture.
    if (!m_fan.build(shares, _shareItem.get(), _itemRoot.get(), hideY,
                     [this](ShareItem& item) { Share(item.ShareItemId); })) {
        engine::Log::error(std::string(kResource) + ": the menu entry has no touch box");
        engine::destroyNow(gameObject());
    }
}

void ShareButton::onShareClick() { SetAnim(!m_fan.open()); }

void ShareButton::SetAnim(bool active) { m_fan.setOpen(active, _background.get()); }

void ShareButton::describe(engine::Fields& f) { describeShareParts<ShareButton>(f); }

std::filesystem::path ShareButton::picturePath() { return engine::FileSystem::dataFolder() / kFileName; }

// The lock is tested before anything changes, so a refused call also keeps the mShareId of the
// share under way.
bool ShareButton::Share(int shareId) {
    if (!mBtnStatus) return false;
    mShareId = shareId;
    for (auto& hide : m_hidden)
        if (hide) hide->setActive(false);
    if (_buttonRoot) _buttonRoot->gameObject()->setActive(false);
    miniChatHold()(kMiniChatHold, true);
    mBtnStatus = false;
    // Counted down once per update, 3 to 2 to 1 to 0, so the capture starts in the third update
    // after this call, with the objects above already inactive.
    mCountDown = 3;
    return true;
}

// A countdown of -1 means idle. It is put back to -1 before the capture is requested, so one Share
// leads to one request.
void ShareButton::update() {
    if (mCountDown < 0) return;
    if (--mCountDown != 0) return;
    mCountDown = -1;
    // The picture comes through a callback that may outlive the button; the Ref then reads as null
    // and the picture is dropped.
    engine::Ref<ShareButton> self(this);
    ShareRender::RenderShareTexture([self](std::shared_ptr<engine::Texture2D> picture) {
        if (self) self->OnRender(std::move(picture));
    });
}

// The mini chat is released only while the lock is taken, which pairs one release with the hold
// made in Share.
void ShareButton::showAgain() {
    for (auto& hide : m_hidden)
        if (hide) hide->setActive(true);
    if (_buttonRoot) _buttonRoot->gameObject()->setActive(true);
    if (!mBtnStatus) miniChatHold()(kMiniChatHold, false);
    mBtnStatus = true;
}

// The screen is restored before the picture is looked at, so the failure exits below leave it
// restored too.
void ShareButton::OnRender(std::shared_ptr<engine::Texture2D> picture) {
    showAgain();
    auto toastFailed = [] {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData::ToastShort(core::LanguageUtil::Get("Share_Picture_Failed")));
    };
    if (!picture) {
        toastFailed();
        return;
    }
    const std::filesystem::path path = picturePath();
    std::error_code ignored;
    // The file name is fixed, so the last share's picture may still be there. The error_code
    // overload keeps a missing file or a failed removal from throwing.
    std::filesystem::remove(path, ignored);
    if (!picture->writePng(path)) {
        // No older picture may go out in place of this one.
        engine::Log::error("share: the picture could not be written");
        std::filesystem::remove(path, ignored);
        toastFailed();
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("ShareId", mShareId);
    bundle->setValue("Path", path.string());
    // The preview draws this texture directly, while the path is only passed on to the platform
    // when the user confirms.
    bundle->setValue("Texture", picture);
    ui::PanelManager::Instance().ShowPopup(ShareShowPopup::kPath, bundle);
}

void ShareButton::onDestroy() {
    // A screen closed during a capture gives the mini chat back.
    if (!mBtnStatus) miniChatHold()(kMiniChatHold, false);
    // Setting the lock free after the release keeps a later showAgain from releasing the hold a
    // second time.
    mBtnStatus = true;
}

void ShareShowPopup::bindEvents() {
    onClick(m_btnShare.get(), [this] { OnShare(); });
    onClick(m_btnCancel.get(), [this] { close(); });
}

// Missing keys leave the defaults, id 0 and an empty path. Without a texture there is nothing to
// preview, so the popup closes itself at once.
void ShareShowPopup::initialize(const core::BundlePtr& bundle) {
    std::shared_ptr<engine::Texture2D> texture;
    if (bundle) {
        if (bundle->contains("ShareId")) mShareId = bundle->getValue<int>("ShareId");
        if (bundle->contains("Path")) mPath = bundle->getValue<std::string>("Path");
        if (bundle->contains("Texture")) texture = bundle->getValue<std::shared_ptr<engine::Texture2D>>("Texture");
    }
    if (!texture) {
        close();
        return;
    }
    if (m_picture) {
        ui::UIConfig* config = engine::World::current().findObjectOfType<ui::UIConfig>();
        const int w = config ? config->CanvasWidth : 640, h = config ? config->CanvasHeight : 960;
        m_picture->setMainTexture(texture);
        // The picture takes 80 percent of the canvas on both sides, 512 x 768 for the fallback 640
        // x 960. Rounding comes before the cast because a cast alone cuts the fraction off: 0.8 *
        // 1136 is 908.8 and becomes 909, not 908.
        m_picture->setDimensions(static_cast<int>(std::nearbyint(0.8 * w)), static_cast<int>(std::nearbyint(0.8 * h)));
    }
}

void ShareShowPopup::OnShare() {
    // Id and path are copied first, so that nothing is read from the popup's members after close.
    const int id = mShareId;
    const std::string path = mPath;
    close();
    platform::PlatFormInterface::Instance().shareImage(id, [](const std::string&) {}, path);
}

void ShareShowPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool ShareShowPopup::onBackKey() {
    close();
    return true;
}

void ShareShowPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_picture", &ShareShowPopup::m_picture)
        .ref("m_btnShare", &ShareShowPopup::m_btnShare)
        .ref("m_btnCancel", &ShareShowPopup::m_btnCancel);
}

}  // namespace features::social

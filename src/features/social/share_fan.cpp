/*
 * Builds the rows of a share menu and moves them, next to two free helpers that capture a canvas
 * to a PNG and place a share template on a panel. ShareFan::build has to come before setOpen,
 * which animates whatever rows build stored. m_fold holds the one pending end-of-fold handler,
 * which hides the background and rows once the folding tween is done.
 */
#include "features/social/share_fan.h"

#include <cmath>
#include <string>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/social/share_config.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/ui_config.h"

namespace features::social {

bool captureCanvasPng(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& target,
                      const std::filesystem::path& path) {
    ui::UIConfig* config = engine::World::current().findObjectOfType<ui::UIConfig>();
    const int width = config ? config->CanvasWidth : 640;
    const int height = config ? config->CanvasHeight : 960;
    target = std::make_shared<engine::RenderTexture>(width, height, 0);
    if (camera) {
        camera->setTargetTexture(target);
        camera->render();
        // The camera is left without a target texture, whatever it had before the call.
        camera->setTargetTexture(nullptr);
    }
    // readPixels is given no source and reads the active render target, so the new target is made
    // active for the read and the previous one put back afterwards.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::setActive(target.get());
    engine::Texture2D picture(width, height, engine::TextureFormat::RGB24, false);
    picture.readPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    engine::RenderTexture::setActive(previous);
    return picture.writePng(path);
}

// Both refusals are checked before the template is instantiated, so they leave no object behind in
// the scene.
std::optional<ShareButtonPlacement> placeShareButton(const char* resource, engine::Transform& panelRoot,
                                                     engine::Transform& buttonRoot) {
    platform::PlatFormInterface& platform = platform::PlatFormInterface::Instance();
    if (platform.isAppStoreShielding()) return std::nullopt;
    std::optional<std::vector<int>> kinds = platform.getshowButtonArr();
    if (!kinds || kinds->empty()) return std::nullopt;
    engine::GameObject* go = engine::Templates::instantiate(resource, nullptr);
    if (!go) return std::nullopt;
    go->transform().setParent(&panelRoot, false);
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    // Negating the panel's origin as seen from the button root gives the button root as seen from
    // the panel, provided both share rotation and scale. With the panel at (0, 0, 0) and the
    // button root at (200, -300, 0), origin is (-200, 300, 0) and the result (200, -300, 0).
    const engine::Vec3 origin = buttonRoot.inverseTransformPoint(panelRoot.position());
    return ShareButtonPlacement{go, std::move(*kinds), {-origin.x, -origin.y, -origin.z}};
}

// Rows are appended and never cleared, so a second call would add to the first set. On a false
// return no row exists and the template is still as it was.
bool ShareFan::build(const std::vector<int>& kinds, engine::GameObject* proto,
                     engine::Transform* itemRoot, float hidePosY, ShareItem::Click click) {
    m_hidePosY = hidePosY;
    const auto* box = proto ? proto->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) return false;
    m_itemHeight = box->size().y;
    auto shares = config::ProtoManager::Instance().getProto<ShareConfig>();
    for (int kind : kinds) {
        auto record = shares ? shares->getShareConfig(kind) : nullptr;
        // A kind without a record leaves no gap in the menu, because setOpen spaces rows by their
        // index in m_items.
        if (!record) continue;
        engine::GameObject* go = engine::instantiate(*proto, itemRoot ? itemRoot->gameObject() : nullptr);
        go->setActive(true);
        go->setName("Share" + std::to_string(kind));
        go->transform().setLocalPosition({0, m_hidePosY, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<ShareItem>();
        if (!item) {
            engine::destroyNow(go);
            continue;
        }
        item->SetData(kind, record->shareicon(), record->sharename(), click);
        // Folded rows lie stacked behind the button, their names over each other: they show
        // only while the fan is open.
        go->setActive(false);
        m_items.emplace_back(item);
    }
    proto->setActive(false);
    return true;
}

void ShareFan::setOpen(bool open, gui::UISprite* background, double extraHeight) {
    m_open = open;
    // Drops the handler of a fold still running; otherwise reopening within its 0.25 seconds could
    // end with the rows hidden.
    m_fold.reset();
    for (std::size_t k = 0; k < m_items.size(); ++k) {
        if (ShareItem* item = m_items[k].get()) {
            if (open) item->gameObject()->setActive(true);
            // The first row stops one height up, not at 0: with rows 60 high they go to 60, 120
            // and 180. Folding sends them all back to the same resting height.
            item->SetAnim(open, open ? static_cast<float>(k + 1) * m_itemHeight : m_hidePosY);
        }
    }
    // Without a background there is no tween whose end could be awaited, so a fold hides the rows
    // immediately.
    if (!background) {
        if (!open) hideItems();
        return;
    }
    if (open) {
        background->gameObject()->setActive(true);
        // The background's own local height is added to the rows: at y 10, with three rows of 60
        // and no extra, it grows to 190.
        const double height = background->transform().localPosition().y +
                              static_cast<double>(m_items.size()) * m_itemHeight + extraHeight;
        gui::TweenHeight::Begin(*background->gameObject(), ShareItem::kAnimSeconds,
                                static_cast<int>(std::nearbyint(height)));
        return;
    }
    gui::TweenHeight* tween = gui::TweenHeight::Begin(*background->gameObject(), ShareItem::kAnimSeconds, 0);
    engine::Ref<engine::GameObject> go(background->gameObject());
    if (!tween) {
        hideItems();
        return;
    }
    // The rows slide for the same kAnimSeconds as this tween, so they are hidden when their slide
    // is due to end. The background is held by Ref because it may be gone by then.
    m_fold = tween->onFinished.subscribe([this, go] {
        if (engine::GameObject* g = go.get()) g->setActive(false);
        hideItems();
    });
}

void ShareFan::hideItems() {
    for (const engine::Ref<ShareItem>& item : m_items)
        if (ShareItem* row = item.get()) row->gameObject()->setActive(false);
}

}  // namespace features::social

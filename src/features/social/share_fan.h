// The fold-out fan of share targets a share button opens: one `ShareItem` row per offered
// target the share table knows, resting under the button while folded and stacked one row
// height apart above it while open, with a background that grows over the rows.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/social/share_item.h"

namespace gui {
class UISprite;
}

namespace engine {
class Camera;
class RenderTexture;
}

namespace features::social {

// Renders `camera` at the UI canvas's size (640 x 960 without a UI configuration) into a new
// target kept in `target`, and writes what it drew to `path` as a PNG; false when the file
// cannot be written.
bool captureCanvasPng(engine::Camera* camera, std::shared_ptr<engine::RenderTexture>& target,
                      const std::filesystem::path& path);

// A share button's template made under `panelRoot` (position zero, scale one) with the share
// targets the channel offers and where its button goes: the negated position of `panelRoot` in
// `buttonRoot`'s space. Nothing in the store-review build, without targets or template.
struct ShareButtonPlacement {
    engine::GameObject* object = nullptr;
    std::vector<int> kinds;
    engine::Vec3 buttonPos;
};
std::optional<ShareButtonPlacement> placeShareButton(const char* resource, engine::Transform& panelRoot,
                                                     engine::Transform& buttonRoot);

// The share button component T of a placed template, given its targets and position by
// T::SetData; null (the copy destroyed) when the template carries no T.
template <typename T>
T* createShareButton(const char* resource, engine::Transform& panelRoot, engine::Transform& buttonRoot) {
    std::optional<ShareButtonPlacement> placed = placeShareButton(resource, panelRoot, buttonRoot);
    if (!placed) return nullptr;
    T* button = placed->object->template getComponent<T>();
    if (!button) {
        engine::destroyNow(placed->object);
        return nullptr;
    }
    // SetData may destroy a button whose template is broken.
    const engine::Ref<T> kept(button);
    button->SetData(placed->kinds, placed->buttonPos);
    return kept.get();
}

// The template parts every share button has (the entries' root, the button group, the entry
// template, the toggle, the menu background and the logo), declared for the template.
template <typename B>
void describeShareParts(engine::Fields& f) {
    f.ref("_itemRoot", &B::_itemRoot)
        .ref("_buttonRoot", &B::_buttonRoot)
        .ref("_shareItem", &B::_shareItem)
        .ref("_shareButton", &B::_shareButton)
        .ref("_background", &B::_background)
        .ref("_logo", &B::_logo);
}

class ShareFan {
public:
    // Makes the rows from the row template `proto` under `itemRoot` (rows rest at
    // `hidePosY`, stacked behind the button, and stay hidden while folded) and hides the
    // template; false when the template has no touch box (no rows can be sized).
    bool build(const std::vector<int>& kinds, engine::GameObject* proto, engine::Transform* itemRoot,
               float hidePosY, ShareItem::Click click);
    // Opens or folds the fan; the rows and the background are shown at once when opening (the
    // background's height spans the rows plus `extraHeight`) and hidden when the fold finishes.
    void setOpen(bool open, gui::UISprite* background, double extraHeight = 0);

    bool open() const { return m_open; }
    float itemHeight() const { return m_itemHeight; }
    float hidePosY() const { return m_hidePosY; }
    const std::vector<engine::Ref<ShareItem>>& items() const { return m_items; }

private:
    void hideItems();

    bool m_open = false;
    float m_itemHeight = 0;
    float m_hidePosY = 0;
    std::vector<engine::Ref<ShareItem>> m_items;
    engine::Subscription m_fold;
};

}  // namespace features::social

// The fold-out fan of share targets a share button opens: one `ShareItem` row per offered
// target the share table knows, resting under the button while folded and stacked one row
// height apart above it while open, with a background that grows over the rows.
#pragma once

#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/subscription.h"
#include "features/social/share_item.h"

namespace gui {
class UISprite;
}

namespace features {

class ShareFan {
public:
    // Makes the rows from the row template `proto` under `itemRoot` (rows rest at
    // `hidePosY`) and hides the template; false when the template has no touch box (no rows
    // can be sized).
    bool build(const std::vector<int>& kinds, engine::GameObject* proto, engine::Transform* itemRoot,
               float hidePosY, ShareItem::Click click);
    // Opens or folds the fan; the background is shown at once when opening and hidden when the
    // fold finishes.
    void setOpen(bool open, gui::UISprite* background);

    bool open() const { return m_open; }
    float itemHeight() const { return m_itemHeight; }
    float hidePosY() const { return m_hidePosY; }
    const std::vector<engine::Ref<ShareItem>>& items() const { return m_items; }

private:
    bool m_open = false;
    float m_itemHeight = 0;
    float m_hidePosY = 0;
    std::vector<engine::Ref<ShareItem>> m_items;
    engine::Subscription m_fold;
};

}  // namespace features

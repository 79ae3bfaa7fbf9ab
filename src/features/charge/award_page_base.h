// The base of the charge feature's award-hub pages (month card and first-charge gift, charge
// activities, growth fund, VIP shop), on the hub's page base. The hub makes a page from its
// template, gives it the entry (`setData`), the hub's depth (`setPanelDepth`) and the
// decoration switch (`SetEffectShow`). The base keeps the page's clicks and bus messages, places its draw layers at
// fixed offsets below the hub's depth, and owns the pictures it loads: a picture replaced, the
// page destroyed, or a texture arriving after the page is gone is given back to the loader.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bundle.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/activities/award_popup.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace gui {
class UIButton;
class UITexture;
}  // namespace gui

namespace features::charge {

using AwardClass = activities::AwardPopup::AwardClass;

class AwardPageBase : public activities::AwardTemplateBase {
public:
    // The component's named-message handler stays visible beside the click helper below.
    using engine::Component::onClick;
    // Keeps the entry, then fills the page (`fill`).
    void setData(const AwardClass& info) override;
    // The page below the hub, each draw layer at the hub's depth plus its offset.
    void setPanelDepth(int mainDepth) override;
    void showFirstChargeEffect(bool show) override { SetEffectShow(show); }
    virtual void SetEffectShow(bool) {}

    const AwardClass& info() const { return m_info; }
    // The pictures the page holds now (for the tests).
    size_t heldPictures() const { return m_pictures.size(); }


protected:
    virtual void fill() = 0;
    // A draw layer (an object with a UI panel) and its offset from the hub's depth.
    void addDepthPart(engine::GameObject* go, int offset);
    void onClick(engine::GameObject* go, std::function<void()> fn);
    void subscribe(int32_t msgId, std::function<void(int32_t, const core::BundlePtr&)> fn);
    // Loads the picture into the widget; `arrived` runs with the texture once it is set.
    void loadPicture(gui::UITexture* widget, const std::string& path,
                     std::function<void(gui::UITexture&, engine::Texture2D&)> arrived = {});
    // The hero picture of the entry: its resource's `battleImage` or `imageName`, "" without one.
    std::string heroPicture(bool battle) const;
    void onDestroy() override;

private:
    void hold(gui::UITexture* widget, std::shared_ptr<engine::Texture2D> texture);

    AwardClass m_info;
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> m_depthParts;
    std::map<gui::UITexture*, std::pair<engine::Ref<gui::UITexture>, std::shared_ptr<engine::Texture2D>>>
        m_pictures;
};

// A label's text on the descendant at `path`, when there is one.
void setChildText(engine::GameObject* root, std::string_view path, const std::string& text);
// The button on the descendant at `path`: enabled or not.
void setChildEnabled(engine::GameObject* root, std::string_view path, bool enabled);
// An item cell (a clone of a cell template) showing the item's count and name.
void fillItemCell(engine::GameObject* cell, int itemInfoId, int num);

}  // namespace features::charge

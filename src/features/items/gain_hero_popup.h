// The heroine popup ("panels/GainHeroPopup") of a heroine by pack position: her picture, name
// and kind, and the way to her detail.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
}

namespace features::items {

class GainHeroPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/GainHeroPopup";

    engine::Ref<gui::UITexture> m_heroTex;
    engine::Ref<gui::UILabel> m_labelTitle;
    engine::Ref<gui::UILabel> m_heroName;
    engine::Ref<gui::UILabel> m_heroType;
    engine::Ref<gui::UIButton> m_btnDetail;
    engine::Ref<gui::UIButton> m_mask;

    void initialize(const core::BundlePtr& bundle) override;
    void onDetail();
    // The back key closes the popup as its mask does, and counts as handled.
    bool onBackKey() override;
    void onDestroy() override;
    int heroPos() const { return mHeroPos; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The heroine's name and kind.
    void refresh() override;

private:
    int mHeroPos = 0;
    std::shared_ptr<engine::Texture2D> mLoaded;
};

}  // namespace features::items

// The word effect "panels/WordEffectPopup": story text shown page by page (fade in, hold, fade
// out), ended by its last page, a tap on its mask or the first battle's skip.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features::battle {

class WordEffectPopup : public ui::PanelBase {
public:
    using FCallBack = std::function<void()>;

    void initialize(const core::BundlePtr& bundle) override;
    void AniRun();
    void wordTweenGroup(int32_t index);
    void WordTween(engine::GameObject& go, float duration, float startAlpha, float endAlpha,
                   FCallBack callback);
    void Click();
    // The back key does what a tap does, and counts as handled.
    bool onBackKey() override;
    void EndFirstBattle();

    std::string key;
    int32_t maxIndex = -1;
    int32_t currentIndex = 1;
    int32_t fontSize = 35;
    float pageFadeIn = 1.0f;
    float pageFadeOut = 1.0f;
    float pageDelay = 2.0f;
    bool isEnd = false;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The label at the centre in the bundle's font size, showing the current page.
    void refresh() override;

private:
    // The text of page `index` of the key.
    std::string pageText(int32_t index) const;
    // Stops the label's running fade without its finishing step.
    void stopTween();

    engine::Ref<gui::UILabel> m_label;
    engine::Ref<engine::GameObject> m_mask;
    FCallBack callback;
    int m_page = 0;  // bumps on every page change so late steps of an old page do nothing
};

}  // namespace features::battle

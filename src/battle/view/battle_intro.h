// The popups that frame a battle: the word effect "panels/WordEffectPopup" (story text shown page
// by page: fade in, hold, fade out; ended by its last page, a tap or the first battle's skip).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/msg_manager.h"
#include "ui/framework/panel_base.h"

namespace battle {

class WordEffectPopup : public ui::PanelBase, public core::IMsgHandler {
public:
    using FCallBack = std::function<void()>;

    void initialize(const core::BundlePtr& bundle) override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;
    void AniRun();
    void wordTweenGroup(int32_t index);
    void WordTween(engine::GameObject& go, float duration, float startAlpha, float endAlpha,
                   FCallBack callback);
    void Click();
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

private:
    engine::GameObject* label() const;
    FCallBack callback;
    int m_page = 0;  // bumps on every page change so late steps of an old page do nothing
};

inline constexpr const char* kWordEffectPopup = "panels/WordEffectPopup";

// Opens the word effect with one page of the key's text at font size 34; `done` runs when it
// ends normally (at once when it cannot open).
void showWordEffect(const std::string& key, std::function<void()> done);

void registerIntroComponents();

}  // namespace battle

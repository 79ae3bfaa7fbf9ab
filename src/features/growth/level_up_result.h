// The role's level-up result as the screens that end a gain or a battle ask for it: the level-up
// notice is held back in the player state until one of them checks, and the check opens the
// result popup "panels/LevelUpResultPopup" (or refreshes the one open). The popup's own rows and
// effect belong to its screen; this is the check and the opening its callers rely on.
#pragma once

#include <functional>
#include <string>

#include "core/bundle.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIButton;
}  // namespace gui

namespace features {

// What the result popup asks of the home above: the jump to an unlocked module by its key.
struct GrowthServices {
    std::function<void(const std::string& key)> jumpToModule;
};
GrowthServices& growthServices();

// The result popup itself: the level, power, energy and formation rows before and after, and
// the feature the next level unlocks (locked or open, with its jump).
class LevelUpResultPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/LevelUpResultPopup";
    // A background click closes only this long after the rows were filled.
    static constexpr double kGateSeconds = 1.5;

    // False, changing nothing, while a quiz exam runs or when no level-up is pending. Otherwise
    // clears the pending mark, refreshes the open result popup or opens it `delay1` seconds
    // later (at once for 0 or less), and answers true. `delay2` is not used.
    static bool CheckLevelUp(float delay1, float delay2);
    // Opens the result popup with {"delay": delay}.
    static void PlayEffectAndUI(float delay);
    // The open popup, or null (a weak handle: a destroyed popup is never refilled).
    static LevelUpResultPopup* Instance();

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // The unlock item: a jump when its feature is open and names a module, else a close.
    void onClickUnlock();
    void close();
    bool animationEnded() const { return mIsAnimationEnd; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void ResolveData();
    bool mIsAnimationEnd = false;
    std::string mSkipTo;
    bool mUnlocked = false;
    engine::Ref<gui::UIButton> mBack, mUnlockItem;
};

// Points the gained-items popup's and the result screens' level-up checks at CheckLevelUp.
void installLevelUpCheck();

}  // namespace features

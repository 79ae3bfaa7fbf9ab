// The role's level-up result as the screens that end a gain or a battle ask for it: the level-up
// notice is held back in the player state until one of them checks, and the check opens the
// result popup "panels/LevelUpResultPopup" (or refreshes the one open). The popup's own rows and
// effect belong to its screen; this is the check and the opening its callers rely on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/bundle.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIButton;
class UITexture;
}  // namespace gui

namespace features::growth {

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
    // The icon atlas pictures the unlock item's frame and icon show (empty: none).
    const std::string& framePath() const { return mFramePath; }
    const std::string& iconPath() const { return mIconPath; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;
    void onDestroy() override;

private:
    void ResolveData();
    // Shows the shared icon atlas's picture of `path` on the texture, releasing the one it held;
    // a path the atlas does not know leaves the texture as it was.
    static void showIcon(gui::UITexture* texture, std::string& held, const std::string& path);
    // Closed to background taps from the opening until kGateSeconds after the rows were filled;
    // a refresh of the open popup restarts the timer but leaves an open gate open.
    bool mIsAnimationEnd = false;
    std::string mSkipTo;
    bool mUnlocked = false;
    engine::Ref<gui::UIButton> mBack, mUnlockItem;
    engine::Ref<gui::UITexture> mFrame, mIcon;
    std::string mFramePath, mIconPath;  // the atlas pictures the unlock item holds
};

// The level-up flash over the result popup ("panels/Effect_LevelUp_Popup"): its mask cleared at
// once, the role's level-up effect under the centre, the fanfare a second in, and the popup gone
// after `mLiveTime`; the back key does nothing while it shows.
class Effect_LevelUp_Popup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/Effect_LevelUp_Popup";
    static constexpr const char* kEffectPath = "effects/UI/roleupgrade/ui_roleupgrade";
    static constexpr double mLiveTime = 5.0;

    bool onBackKey() override { return true; }
    engine::GameObject* effect() const { return mEffect.get(); }

protected:
    void bindWidgets() override;
    void refresh() override;

private:
    engine::Ref<engine::GameObject> mMask, mEffectCenter, mEffect;
};

// The alert that a level opens something ("panels/UnlockLeveAlertPopup", bundle "UnlockLevel"):
// the text of that level, the picture, a back button and a door to the task list.
class UnlockLeveAlertPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/UnlockLeveAlertPopup";
    static constexpr const char* kPicture = "textures/notice/quillette.png";

    static void ShowPopup(int unlockLevel);
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void onDestroy() override;

private:
    engine::Ref<gui::UILabel> mContent;
    engine::Ref<gui::UIButton> mBtnBack, mBtnTask;
    engine::Ref<engine::GameObject> mPicture;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// The result popup's line in a UI dump: the unlock item's frame and icon pictures and whether a
// background tap closes it yet ("gate=open"), which its widgets alone do not show (both textures
// draw from the one icon atlas). Nothing for any other component.
std::optional<std::string> describeLevelUpResult(const engine::Component& component);

// Points the gained-items popup's and the result screens' level-up checks at CheckLevelUp, and
// the campaign's level popup at UnlockLeveAlertPopup.
void installLevelUpCheck();

}  // namespace features::growth

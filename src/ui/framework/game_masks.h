// The topmost UI layer (depth 1500): a colour cover and a loading cover that several callers
// hold at once under their own keys (each lifts when its last key is released), and the
// network-wait spinner. While the colour cover is held it takes the back key, doing nothing.
// The operations are static and do nothing while no mask layer exists.
#pragma once

#include "core/back_key_manager.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/widget.h"

#include <functional>
#include <string>
#include <vector>

namespace gui {
class UIPanel;
}

namespace ui {

class GameMasks : public engine::Behaviour, public core::IBackKeyHandler {
public:
    using Callback = std::function<void()>;

    engine::Ref<gui::UIWidget> widgetColor;
    engine::Ref<engine::GameObject> widgetLoading;
    engine::Ref<gui::UILabel> loadingTips;
    engine::Ref<engine::GameObject> loadingNet;
    engine::Ref<engine::GameObject> sideObj;
    engine::Ref<gui::UIWidget> EffectObj;

    static GameMasks* Instance();

    // Holds the colour cover under the key, fading to `color`. The callback runs when the cover
    // is up: after the fade, at once for no fade, and at once too when the cover was already up
    // or coming up (so a caller that continues in it never stalls).
    static void CloseScreen(const std::string& key, engine::Color color, float duration,
                            Callback callback = nullptr, float delay = 0);
    // Releases the key; after the last key the cover fades out and the callback runs when it is
    // gone. When other keys still hold the cover, or the key was not held, the callback runs at
    // once. A close that interrupts the fade runs the interrupted callback at once.
    static void OpenScreen(const std::string& key, float duration, Callback callback = nullptr,
                           float delay = 0);
    static void ShowLoading(const std::string& key, float duration = 0, float delay = 0);
    static void EndLoading(const std::string& key, float duration = 0, float delay = 0);
    static void LoadingNet(bool show);
    static std::vector<std::string> GetCloseKeys();
    static std::vector<std::string> GetLoadKeys();

    // Plays a full-screen effect over the dimmed screen: the dimmer fades to 0.6, the effect's
    // particles draw just above it, and after `duration` seconds the dimmer fades out again.
    // The effect object stays active; its owner removes it. A duration of 0 or less ends at once.
    static void PlayFullScreenEffect(engine::GameObject* effect, float duration);
    static constexpr float kEffectDim = 0.6f;
    static constexpr float kEffectFade = 0.1f;

    // Where the loading cover's tip comes from (the loading tips of the player's level);
    // empty when there is none.
    static void setTipSource(std::function<std::string()> source);

    bool closeCommand() const { return mCloseCommand; }
    bool loadCommand() const { return mLoadCommand; }

    bool onBackKey() override { return true; }
    void awake() override;
    static void describe(engine::Fields& f);

private:
    void closeScreen(const std::string& key, engine::Color color, float duration, Callback cb,
                     float delay);
    void openScreen(const std::string& key, float duration, Callback cb, float delay);
    void showLoading(const std::string& key, float duration, float delay);
    void endLoading(const std::string& key, float duration, float delay);
    void playFullScreenEffect(engine::GameObject& effect, float duration);
    int effectRenderQueue() const;

    bool mCloseCommand = false;
    bool mLoadCommand = false;
    std::vector<std::string> mCloseKeys;
    std::vector<std::string> mLoadKeys;
    Callback m_openingCallback;  // the callback of a fade-out that is still running
};

}  // namespace ui

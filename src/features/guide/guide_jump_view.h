// The jump hint: a bubble that tells the player where the pending guide waits, with a go button
// that leads there and a skip button that gives the guide up.
#pragma once

#include <functional>
#include <string>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/subscription.h"

namespace gui {
class UILabel;
}

namespace guide {

class GuideJumpView : public core::MonoBase {
public:
    static constexpr const char* kTemplate = "panels/guide_prefab/GuideJumpView";
    // The go button answers only after this time, so the tap that opened the screen is not taken.
    static constexpr double kArmSeconds = 1.0;

    static GuideJumpView* CreateGuideJumpView(engine::Transform* parent);

    // Fills the hint from the link row; `callBack` runs when the player accepts it. An unknown
    // link id gives an empty hint whose go still runs the callback.
    void SetData(int linkId, int guideId, std::function<void()> callBack);
    void OnChangePanel(const std::string& path);
    void OnClickGo();
    void OnClickSkip();
    void WordsBlockSet(bool) {}

    const std::string& words() const { return m_words; }
    const std::string& jumpTo() const { return m_jumpTo; }
    bool armed() const { return m_armLeft <= 0; }
    engine::GameObject* goButton() const { return mGo.get(); }
    engine::GameObject* skipButton() const { return mSkip.get(); }

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    void bindWidgets();

    engine::Ref<gui::UILabel> mWords;
    engine::Ref<engine::GameObject> mGo;
    engine::Ref<engine::GameObject> mSkip;
    std::function<void()> m_callBack;
    std::string m_words;
    std::string m_jumpTo;
    std::string m_panelParam;
    int m_guideId = 0;
    double m_armLeft = kArmSeconds;
    bool m_bound = false;
    engine::Subscriptions m_subs;
};

// Where a hint leads: a path ending in "Popup" opens as a popup, any other as the scene panel.
void openJumpTarget(const std::string& path, const std::string& panelParam);

}  // namespace guide

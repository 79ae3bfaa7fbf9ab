// The jump hint: a bubble that tells the player where the pending guide waits, with a go button
// that leads there and a skip button that gives the guide up.
#pragma once

#include <functional>
#include <string>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/subscription.h"

namespace gui {
class UILabel;
}

namespace ui {
class UITextureSpecify;
}

namespace features::guide {

class GuideJumpView : public core::MonoBase {
public:
    static constexpr const char* kTemplate = "panels/guide_prefab/GuideJumpView";
    static constexpr double kFadeSeconds = 0.5;
    // The go button answers only after this time, so the tap that opened the screen is not taken.
    static constexpr double kArmSeconds = 1.0;

    static GuideJumpView* CreateGuideJumpView(engine::Transform* parent);

    // Fills the hint from the link row; `callBack` runs when the player accepts it. An unknown
    // link id gives an empty hint whose go still runs the callback.
    void SetData(int linkId, int guideId, std::function<void()> callBack);
    // The picture asked last, empty for none.
    const std::string& picture() const { return m_picture; }
    void OnChangePanel(const std::string& path);
    void OnClickGo();
    void OnClickSkip();
    // Pads a text so that it ends a line: with n characters a line and k left, a text whose
    // last line (its whole length for n 0, nothing for n -1) fits in n - k is kept, any other
    // gets n - L + 3 spaces.
    static std::string WordsBlockSet(const std::string& text, int perLine, int left);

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
    // The character's picture, "textures/guide/" + the row's TalkRes.
    engine::Ref<ui::UITextureSpecify> m_liuzhu;
    engine::Ref<engine::GameObject> mGo;
    std::string m_picture;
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

// What a hint's go button opens for a destination path and its parameter: the screens that take
// a parameter read it their own way, a feature with an entry of its own is entered through it,
// and any other path opens as a popup when it ends in "Popup", else as the scene panel. A bad
// parameter opens nothing.
struct JumpAction {
    enum class Kind { Nothing, Popup, Panel, Feature, CommonShop };
    Kind kind = Kind::Nothing;
    // The screen's path, or the name of the feature's entry.
    std::string target;
    core::BundlePtr bundle;
    int shopIndex = 0;
};
JumpAction jumpActionFor(const std::string& path, const std::string& panelParam);
// Carries the action out: popups and panels through the panel manager, entries and the shop
// through the guide's services.
void openJumpTarget(const std::string& path, const std::string& panelParam);

}  // namespace features::guide

// The name-suggestion popup ("panels/PlayerRenamePopup"): a name input with random family and
// given names for the lead's gender. No screen opens it yet, and its OK has no action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UIInput;
}

namespace app {

class PlayerRenamePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PlayerRenamePopup";
    // The input takes no further character once the text is this wide (a character below
    // U+0100 counts 1, any other 2).
    static constexpr int kMaxWidth = 12;

    // Bundle: none; the lead's gender is read from the main team.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void onRandom();
    std::string getMaleName();
    std::string getFemaleName();
    void onInputUpdate();
    void onOK();
    void onBack();

    // The index drawn among n entries (uniform; tests replace it).
    static std::function<int(int n)>& pick();

    bool mIsMale = false;
    std::vector<std::string> mLastNames, mMaleNames, mFemaleNames;
    engine::Ref<gui::UIInput> inputName;
    engine::Ref<engine::GameObject> buttonRandom, buttonOK, buttonCancel;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The OK button takes presses only with a name typed.
    void refresh() override;

private:
    std::string drawName(std::vector<std::string>& given, const char* givenKey);
};

// The width of a text as the name input counts it.
int nameWidth(const std::string& text);

}  // namespace app

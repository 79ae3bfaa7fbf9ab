// The privacy consent popup ("panels/LawStatePopup"): shows the packaged consent text
// "txtConfig/LawStateConfig.txt" and records, per platform user, that the player agreed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace app {

class LawStatePopup : public ui::PanelBase {
public:
    using OnClickAgree = std::function<void(engine::GameObject&)>;
    static constexpr const char* kPath = "panels/LawStatePopup";
    static constexpr const char* kTextFile = "txtConfig/LawStateConfig.txt";
    // The consent text's address: the file in the packaged-assets folder, which the client
    // ships (the first start copies no text file into the data folder).
    static std::string textAddress();

    // The consent text id of the notice board; -1 until a board names one.
    static int lawid;

    // Whether consent must be asked before login. It answers false in every case: the
    // publisher's SDK asks for consent itself (the stored agreement is only logged).
    static bool isShowLaw();

    // Bundle: "OnClickAgree" (shared_ptr<OnClickAgree>, optional).
    void initialize(const core::BundlePtr& bundle) override;
    void start() override;
    // Agree: closes the popup, stores "lawid" and "lawuserid" (the platform user), then
    // calls OnClickAgree with the clicked object.
    void onBack(engine::GameObject& clicked);

    engine::Ref<engine::GameObject> _agreeBtn;
    engine::Ref<gui::UILabel> _lawStateText;
    std::shared_ptr<OnClickAgree> _OnClickAgree;
    std::string _content;

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    engine::Routine readText();
};

}  // namespace app

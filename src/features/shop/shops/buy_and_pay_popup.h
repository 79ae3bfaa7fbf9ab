// The buy-or-recharge popup: a notice, a buy button (enabled or not by the opener) and, when the
// opener offers it, a recharge button into the charge page. Buying with too little gold (gold and
// bound gold together) shows a toast; with enough it closes, and the opener sends the purchase.
#pragma once

#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
}

namespace features::shop {

class BuyAndPayMoneryPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/BuyAndPayMoneryPopup";

    // Bundle "showBuy" (bool), "showPay" (bool), "notify" (std::string), "consume" (int).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickBuy();
    void onClickPay();

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override {}

private:
    void close();

    int _consume = 0;
    engine::Ref<gui::UILabel> _labelNotify;
    engine::Ref<engine::GameObject> _buttonBuy, _buttonMidBuy, _buttonPayMonery, _buttonClose;
};

void registerBuyAndPayPopup();

}  // namespace features::shop

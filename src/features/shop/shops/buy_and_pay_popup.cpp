/*
 * Shows a notice with a buy and a recharge choice whose layout depends on the opener's bundle. The
 * prefab holds two buy buttons, of which initialize shows one, and both lead to onClickBuy. That
 * method only compares the player's gold with the amount stored by initialize and closes the
 * popup; it sends nothing itself.
 */
#include "features/shop/shops/buy_and_pay_popup.h"

#include <string>

#include "app/player_data.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "features/charge/charge_net.h"
#include "gui/button.h"
#include "gui/label.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

namespace {
// A missing object, or one without a UIButton, is skipped silently.
void enableButton(engine::GameObject* button, bool enabled) {
    if (!button) return;
    if (auto* b = button->getComponent<gui::UIButton>()) b->setIsEnabled(enabled);
}
}  // namespace

void BuyAndPayMoneryPopup::bindWidgets() {
    _labelNotify = engine::Ref<gui::UILabel>(bind<gui::UILabel>("offset/Notify"));
    _buttonBuy = bindObject("offset/BtnBuy");
    _buttonMidBuy = bindObject("offset/BtnMidBuy");
    _buttonPayMonery = bindObject("offset/BtnPay");
    _buttonClose = bindObject("offset/BtnClose");
}

void BuyAndPayMoneryPopup::bindEvents() {
    onClick(_buttonBuy.get(), [this] { onClickBuy(); });
    onClick(_buttonMidBuy.get(), [this] { onClickBuy(); });
    onClick(_buttonPayMonery.get(), [this] { onClickPay(); });
    onClick(_buttonClose.get(), [this] { close(); });
}

// Each key is looked up before it is read: an absent flag counts as false, and an absent notice
// leaves the label's text as it was.
void BuyAndPayMoneryPopup::initialize(const core::BundlePtr& bundle) {
    const bool showBuy = bundle && bundle->contains("showBuy") && bundle->getValue<bool>("showBuy");
    const bool showPay = bundle && bundle->contains("showPay") && bundle->getValue<bool>("showPay");
    if (_labelNotify && bundle && bundle->contains("notify"))
        _labelNotify->setText(bundle->getValue<std::string>("notify"));
    // Without "consume" the price is 0, which onClickBuy accepts for any balance that is not
    // negative.
    _consume = bundle && bundle->contains("consume") ? bundle->getValue<int>("consume") : 0;
    ui::setShown(_buttonPayMonery, showPay);
    // With the recharge button the buy button sits beside it, else in the middle.
    ui::setShown(_buttonBuy, showPay);
    ui::setShown(_buttonMidBuy, !showPay);
    // Only the buy button on display is switched, since the other one is hidden.
    enableButton(showPay ? _buttonBuy.get() : _buttonMidBuy.get(), showBuy);
}

void BuyAndPayMoneryPopup::onClickBuy() {
    const app::PlayerData& player = app::PlayerData::Instance();
    // The cast comes before the addition, so the sum is made in 64 bits: 2,000,000,000 and
    // 500,000,000 would not fit a 32-bit int. A balance equal to the price is enough. When it
    // falls short the popup stays open, leaving the recharge button within reach.
    if (static_cast<int64_t>(player.gold) + player.goldVol < _consume) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get("Drop_Fragment_Pay")));
        return;
    }
    close();
}

void BuyAndPayMoneryPopup::onClickPay() {
    features::charge::ChargeRequest::EnterChargePage();
    close();
}

bool BuyAndPayMoneryPopup::onBackKey() {
    close();
    return true;
}

void BuyAndPayMoneryPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

void BuyAndPayMoneryPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

void registerBuyAndPayPopup() {
    engine::ComponentTypes::add<BuyAndPayMoneryPopup>("BuyAndPayMoneryPopup");
}

}  // namespace features::shop

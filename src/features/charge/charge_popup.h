// The charge page ("panels/ChargePopup", bundle "Res"): the products as rows cloned from the
// row template, the month card first; the banner of the player's charge tier with the daily
// gift's cells while that gift is pending; the VIP header with the level's digits and the bar
// to the next level. Tapping a row hands the product to the payment SDK; the rows stay off
// from the tap until the SDK answers (any result) or the wait times out, so one payment is in
// flight at a time. The goods come only by the server's charge notice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/textures/held_picture.h"
#include "engine/object.h"
#include "features/charge/charge_rules.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace module_charge {
class PBChargeEnterRes;
}

namespace features::charge {

class ChargePopup : public ui::PanelBase {
public:
    static constexpr float kRowPitch = 150;
    static constexpr double kPaymentTimeoutSeconds = 120;
    static constexpr int kChargeActivity = 39;

    ChargePopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Gives the banner's picture back.
    void PreDestroy() override;

    // The rows in their order on the page (for the screen's tests and the input script).
    const std::vector<ChargeRow>& rows() const { return m_rows; }
    // Starts the payment of the row at `index`; false when nothing started (a payment in
    // flight, an inert or unpriced row).
    bool onCharge(size_t index);
    bool paying() const { return m_payment.pending(); }
    const ChargeBanner& banner() const { return m_banner; }
    // The banner's picture, as the loader gave it (null until it arrives).
    const assets::HeldPicture& logo() const { return m_logo; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;
    void update() override;

private:
    void buildRows();
    void buildDailyGift();
    void drawLogo();
    void drawVip();
    void setRowsEnabled(bool enabled);
    void close();

    std::shared_ptr<const module_charge::PBChargeEnterRes> m_res;
    std::vector<ChargeRow> m_rows;
    ChargeBanner m_banner;
    bool m_rowsOff = false;
    net::PendingRequest m_payment;
    engine::Ref<engine::GameObject> m_list, m_rowTemplate, m_gift, m_giftTemplate, m_digits,
        m_digitTemplate, m_close, m_detail, m_award;
    engine::Ref<gui::UILabel> m_vipExp, m_vipHint;
    // The banner's picture: loaded when the banner's row changes, given back when the page goes.
    engine::Ref<gui::UITexture> m_logoWidget;
    assets::HeldPicture m_logo;
    std::string m_logoShown;
    engine::Ref<gui::UISprite> m_vipBar;
    std::vector<engine::Ref<engine::GameObject>> m_rowObjects, m_giftCells, m_digitSprites;
};

}  // namespace features::charge

/*
 * Draws the charge page from the last charge reply and turns a tapped row into one SDK payment.
 * The reply comes with the bundle or, failing that, from `ChargeData`, and a charge status message
 * can replace it while the page is open. Each refresh rebuilds the rows and gift cells from their
 * templates, with `ChargeRules` deciding the order and the banner, while the VIP header reads the
 * player state instead. `m_rows` and `m_rowObjects` must keep the same order, since a tap finds
 * its product by index. The payment guard decides whether rows can be tapped, so the buttons are
 * set from it last.
 */
#include "features/charge/charge_popup.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "config/db_configs.pb.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/charge_logo_config.h"
#include "features/charge/charge_net.h"
#include "features/charge/vip_digits_view.h"
#include "features/items/item_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "net/net_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

namespace {

// A missing child, or one without a `UILabel`, is skipped, so a template that lacks one of the
// labels still gives a usable clone.
void setChildLabel(engine::GameObject* root, std::string_view path, const std::string& text) {
    engine::GameObject* go = ui::findChild(root, path);
    if (auto* label = go ? go->getComponent<gui::UILabel>() : nullptr) label->setText(text);
}

}  // namespace

ChargePopup::ChargePopup()
    : m_payment({core::MsgID::CHARGE_PAY_FINISHED}, kPaymentTimeoutSeconds, "charge payment") {}

void ChargePopup::bindWidgets() {
    m_list = engine::Ref(bindObject("Offset/GridList"));
    m_rowTemplate = engine::Ref(bindObject("Offset/GridList/GridTpl"));
    m_gift = engine::Ref(bindObject("Offset/Banner/DailyGift"));
    m_giftTemplate = engine::Ref(bindObject("Offset/Banner/DailyGift/ItemTpl"));
    m_logoWidget = engine::Ref(bind<gui::UITexture>("Offset/Banner/Logo"));
    m_digits = engine::Ref(bindObject("Offset/VipChargePart/Digits"));
    m_digitTemplate = engine::Ref(bindObject("Offset/VipChargePart/Digits/DigitTpl"));
    m_vipBar = engine::Ref(bind<gui::UISprite>("Offset/VipChargePart/Bar"));
    m_vipExp = engine::Ref(bind<gui::UILabel>("Offset/VipChargePart/Exp"));
    m_vipHint = engine::Ref(bind<gui::UILabel>("Offset/VipChargePart/Hint"));
    m_close = engine::Ref(bindObject("Offset/ButtonClose"));
    m_detail = engine::Ref(bindObject("Offset/ButtonDetail"));
    m_award = engine::Ref(bindObject("Offset/ButtonAward"));
    // The templates sit under the same parents as their clones and would show as an extra entry if
    // left active. That is why the row and gift clones are set active one by one after
    // `instantiate`.
    ui::setShown(m_rowTemplate, false);
    ui::setShown(m_giftTemplate, false);
    ui::setShown(m_digitTemplate, false);
}

void ChargePopup::bindEvents() {
    onClick(m_close.get(), [this] { close(); });
    // The charge activities in the award hub.
    onClick(m_award.get(), [] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("AwardId", kChargeActivity);
        ui::PanelManager::Instance().ShowPopup("panels/AwardPopup", bundle);
    });
    onClick(m_detail.get(), [this] {
        ChargeRequest::EnterVIPPage(VipRules::kNoSelection);
        close();
    });
    subscribe(core::MsgID::CHARGE_STATUS_UPDATE, [this](int32_t, const core::BundlePtr& bundle) {
        using Res = std::shared_ptr<const module_charge::PBChargeEnterRes>;
        // A message without "info" keeps the reply already held. The redraw still runs, so the
        // month card activity and the player state are read again.
        if (bundle && bundle->contains("info")) m_res = bundle->getValue<Res>("info");
        refresh();
    });
    subscribe(core::MsgID::CHARGE_PAY_FINISHED, [this](int32_t, const core::BundlePtr&) {
        // The guard opens on the same message; the rows follow it.
        setRowsEnabled(true);
    });
    // Redraws the header alone; the rows, the gift and the detail button wait for the next
    // `refresh`.
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { drawVip(); });
}

void ChargePopup::initialize(const core::BundlePtr& bundle) {
    using Res = std::shared_ptr<const module_charge::PBChargeEnterRes>;
    // The bundle's reply wins over the cached one. With neither, `m_res` stays null and the page
    // has no rows and no gift.
    if (bundle && bundle->contains("Res")) m_res = bundle->getValue<Res>("Res");
    if (!m_res) m_res = ChargeData::Instance().enter;
}

void ChargePopup::refresh() {
    // The VIP page is offered only while the VIP feature is open.
    ui::setShown(m_detail, app::PlayerData::Instance().isVipOpen);
    buildRows();
    buildDailyGift();
    drawVip();
    // Must come after `buildRows`: new clones start with the template's button state, so a refresh
    // during a payment would otherwise make the rows tappable again.
    setRowsEnabled(!m_payment.pending());
}

void ChargePopup::buildRows() {
    // Both lists are emptied before the early return, so without a reply the page is blank and
    // `onCharge` finds no stale product.
    clearClones(m_rowObjects);
    m_rows.clear();
    if (!m_res || !m_rowTemplate || !m_list) return;
    const bool monthActivity =
        activities::ActiveData::Instance().getActive(ChargeRules::kMonthCardActivity) != nullptr;
    // Without the month card activity the card's row is still drawn, but it is marked inert and
    // gets no click handler below.
    m_rows = ChargeRules::rows(*m_res, monthActivity);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const ChargeRow& row = m_rows[i];
        engine::GameObject* go = engine::instantiate(*m_rowTemplate, m_list.get());
        go->setName("Row" + std::to_string(i));
        go->setActive(true);
        // Rows run downwards from the list's origin: with a pitch of 150, row 2 sits at y = -300.
        go->transform().setLocalPosition({0, -kRowPitch * static_cast<float>(i), 0});
        using core::LanguageUtil;
        setChildLabel(go, "Name",
                      row.monthCard ? LanguageUtil::Get("Charge_TitleMonth")
                                    : LanguageUtil::Get("Charge_Title",
                                                        {std::to_string(row.diamondAmount)}));
        // The price as the player pays it: whole units and cents.
        setChildLabel(go, "Price",
                      row.consume > 0 ? fmt::format("{}.{:02}", row.consume / 100, row.consume % 100)
                                      : std::string());
        ui::setChildShown(go, "Recommend", row.recommend > 0);
        // Captures the index, not the row, because `m_rows` is cleared at each rebuild and a
        // reference into it would dangle.
        if (!row.inert) onClick(go, [this, i] { onCharge(i); });
        m_rowObjects.emplace_back(go);
    }
}

void ChargePopup::buildDailyGift() {
    clearClones(m_giftCells);
    auto logos = config::ProtoManager::Instance().getProto<ChargeLogoConfig>();
    static const std::vector<std::shared_ptr<const db_configs::charge_logo_config>> kNone;
    const auto& tiers = logos ? logos->getAllRecords() : kNone;
    const int total = m_res ? m_res->total_charege() : 0;
    // With no reply the status counts as 1, which `ChargeRules::banner` reads as nothing pending.
    // A default of 0 could show the gift area with no cells in it.
    const int stat = m_res ? m_res->daily_award_stat() : 1;
    m_banner = ChargeRules::banner(tiers, total, stat);
    drawLogo();
    ui::setShown(m_gift, m_banner.dailyGift);
    // The old cells are cleared and the logo is drawn by now, so leaving here still updates the
    // banner once the gift is taken.
    if (!m_banner.dailyGift || !m_res || !m_giftTemplate || !m_gift) return;
    const auto& drops = m_res->daily_charge_drop_list().props_list();
    const int n = drops.size();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* cell = engine::instantiate(*m_giftTemplate, m_gift.get());
        cell->setName("Item" + std::to_string(i));
        cell->setActive(true);
        // Centres the cells on the parent, 100 apart: three cells sit at -100, 0 and 100, two at
        // -50 and 50. Dividing by 2.0f keeps the half step that an even count needs.
        cell->transform().setLocalPosition({(static_cast<float>(i) - (n - 1) / 2.0f) * 100, 0, 0});
        cell->transform().setLocalScale({0.85f, 0.85f, 1});
        setChildLabel(cell, "Num", std::to_string(drops[i].props_num()));
        m_giftCells.emplace_back(cell);
    }
}

// The banner shows its row's picture; a row without one (an empty table) shows none.
void ChargePopup::drawLogo() {
    ui::setShown(m_logoWidget, !m_banner.logoPath.empty());
    // Refreshes are frequent compared with tier changes, so an unchanged path skips the load.
    if (m_banner.logoPath == m_logoShown) return;
    m_logoShown = m_banner.logoPath;
    // An empty path only hides the widget above; the picture held before is not released until
    // `PreDestroy` or a later load deals with it.
    if (gui::UITexture* widget = m_logoWidget.get(); widget && !m_logoShown.empty())
        m_logo.load(m_logoShown, widget);
}

void ChargePopup::PreDestroy() {
    PanelBase::PreDestroy();
    m_logo.release();
}

// The player's own VIP level and the way to the next one, from the player state.
void ChargePopup::drawVip() {
    // Takes nothing from `m_res`, so the header can be redrawn when the player's level or
    // experience changes without a new charge reply.
    const app::PlayerData& player = app::PlayerData::Instance();
    drawVipDigits(m_digits.get(), m_digitTemplate.get(), player.vipLevel, m_digitSprites);
    drawVipProgress(ChargeRules::vipProgress(player.vipLevel, player.vipExp, player.vipUpgradeExp,
                                             ChargeRules::kVipMaxLevel),
                    m_vipBar.get(), m_vipExp.get(), m_vipHint.get(), false,
                    items::itemSmallIcon(module_props::NUMERICAL_GOLD));
}

void ChargePopup::update() {
    // A payment the SDK never answered: the rows come back once the guard's wait is over.
    if (m_rowsOff && !m_payment.pending()) setRowsEnabled(true);
}

// Records the state even when there are no rows. An inert row's button is switched like the
// others, but it has no handler, so enabling it starts nothing.
void ChargePopup::setRowsEnabled(bool enabled) {
    m_rowsOff = !enabled;
    for (auto& row : m_rowObjects)
        if (row)
            if (auto* button = row->getComponent<gui::UIButton>()) button->setIsEnabled(enabled);
}

bool ChargePopup::onCharge(size_t index) {
    if (index >= m_rows.size()) return false;
    // Checked before the guard is taken, so an inert or unpriced row never locks the page for the
    // length of the timeout.
    std::optional<PaymentArgs> args = ChargeRules::payment(m_rows[index]);
    if (!args) return false;
    // The lambda holds `args` by reference, so it may only run inside this call; a send that was
    // put off would need its own copy.
    const bool started = m_payment.send([&] {
        net::NetManager::Instance().SendPbNetMessage(module_core::ID_PLAYER_REFRESH_TIME_REQ,
                                                     module_core::PBMsgPlayerEnergyRefreshTimeReq{});
        platform::PlatFormInterface::Instance().payment(args->productId, args->productName,
                                                        args->productDesc, args->amount,
                                                        args->goodsNum);
    });
    // Only a payment that started turns the rows off. After a refusal their state is left alone,
    // as the payment in flight already governs it.
    if (started) setRowsEnabled(false);
    return started;
}

void ChargePopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool ChargePopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::charge

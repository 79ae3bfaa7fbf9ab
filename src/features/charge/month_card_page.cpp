/*
 * Fills one of two blocks on a shared page, chosen by the entry's award id, and redraws it when an
 * activity notice names that id. The page owns both blocks as members along with the two claim
 * guards; the blocks reach those guards through friendship. The month card block draws straight
 * from the local activity data, while the first-charge block stays hidden until the server's reply
 * brings its items. Both take their button states from the activity's red point, so a claim
 * changes nothing on screen until the notice arrives. The atlas icon held by the first-charge
 * block is given back when the page is destroyed.
 */
#include "features/charge/month_card_page.h"

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/award_page_rules.h"
#include "features/charge/charge_net.h"
#include "features/charge/charge_rules.h"
#include "features/charge/vip_digits_view.h"
#include "features/items/item_config.h"
#include "features/items/item_tips.h"
#include "gui/texture_widget.h"
#include "net/net_services.h"
#include "protocol/module_charge.pb.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::charge {

namespace {

using Res = std::shared_ptr<const module_charge::PBEnterFirstChargeGiftRes>;

// Null when the activity is not among the active ones; the callers test for it.
const activities::ActiveData::ActiveCell* activity(int id) {
    return activities::ActiveData::Instance().getActive(id);
}

// Each picture of the blocks takes its texture's size.
void fitToTexture(gui::UITexture& widget, engine::Texture2D& texture) {
    widget.setDimensions(texture.width(), texture.height());
}

}  // namespace

// ---- the month card block ----

void AwardTemplateMonthCardRoot::bind(AwardTemplateMonthCard& page, engine::GameObject* root) {
    m_page = &page;
    m_root = engine::Ref(root);
    if (!root) return;
    // Info1 lands in m_infos[0]. A line the prefab lacks is still stored, as an empty Ref, so the
    // positions keep matching the numbers.
    for (int i = 1; i <= 5; ++i) {
        engine::GameObject* line = ui::findChild(root, "Info" + std::to_string(i));
        setChildText(line, "", core::LanguageUtil::Get("Charge_Month_Info" + std::to_string(i)));
        m_infos.emplace_back(line);
    }
    m_deadTime = engine::Ref(ui::findChild(root, "DeadTime"));
    m_buy = engine::Ref(ui::findChild(root, "BtnBuy"));
    m_get = engine::Ref(ui::findChild(root, "BtnGet"));
    m_continue = engine::Ref(ui::findChild(root, "BtnContinue"));
    m_already = engine::Ref(ui::findChild(root, "BtnAlready"));
    // Buying and renewing both just open the charge page; no payment starts here.
    page.onClick(m_buy.get(), [] { ChargeRequest::EnterChargePage(); });
    page.onClick(m_continue.get(), [] { ChargeRequest::EnterChargePage(); });
    // The block is a member of the page, so `this` lives as long as the page that holds the
    // handler.
    page.onClick(m_get.get(), [this] { claim(); });
    page.loadPicture(ui::findChildComponent<gui::UITexture>(root, "UitTitle"), "textures/chargebg/txt_yuekayouhuitequan.png",
                     fitToTexture);
    page.loadPicture(ui::findChildComponent<gui::UITexture>(root, "UitInfo"), "textures/chargebg/pattern_yueka.png", fitToTexture);
}

// Runs at fill and again at each notice that names the month card, so everything below must bear
// repeating. Without the activity it logs an error and leaves the widgets as they were.
void AwardTemplateMonthCardRoot::setData() {
    const activities::ActiveData::ActiveCell* cell = activity(ChargeRules::kMonthCardActivity);
    if (!cell) {
        engine::Log::error("Current cell is null." + (m_root ? m_root->name() : std::string()));
        return;
    }
    const module_core::PBActiveOpen& open = cell->ActiveOpenData;
    // The red point counts only while the activity is open.
    module_core::PBActiveOpen seen = open;
    // The red point is replaced in a copy, which leaves the shared activity data untouched.
    seen.set_red_point(cell->getRedPoint());
    const MonthCardButtons b = MonthCardRules::buttons(&seen, app::PlayerData::Instance().isVipOpen,
                                                       core::TimeUtil::getUTCTimeNow());
    // The first parameter is the expiry, and 0 stands for a card never bought. It is 64 bits wide
    // because the product with 1000 below would overflow 32: 1,700,000,000 becomes
    // 1,700,000,000,000.
    const std::int64_t expiry = open.param_size() > 0 ? open.param(0) : 0;
    if (open.param_size() > 0) {
        const std::string date = core::LanguageUtil::FormatTime(
            core::TimeUtil::getDateTime(expiry * 1000),
            core::LanguageUtil::Get("Charge_Month_DeadTimeFormat"));
        setChildText(m_deadTime.get(), "", core::LanguageUtil::Get("Charge_Month_DeadTime", {date}));
    }
    ui::setShown(m_deadTime, b.expiryLine);
    ui::setShown(m_buy, b.buy);
    ui::setShown(m_get, b.claim);
    ui::setShown(m_already, b.claimedMark);
    ui::setShown(m_continue, b.renew);
    // Once bought, the first line (the first purchase's offer) goes and the others move up.
    if (expiry > 0 && !m_firstLineHidden && !m_infos.empty() && ui::shown(m_infos[0])) {
        // The flag makes the move happen once. Without it each later notice could lift the lines
        // by another kLineLift; with it a line at y -90 goes to -45 and stays there.
        m_firstLineHidden = true;
        ui::setShown(m_infos[0], false);
        for (size_t i = 1; i < m_infos.size(); ++i)
            if (m_infos[i]) {
                engine::Vec3 p = m_infos[i]->transform().localPosition();
                p.y += kLineLift;
                m_infos[i]->transform().setLocalPosition(p);
            }
    }
}

// Returns false when the activity is missing or when today's award is already taken, the latter
// with a toast. Otherwise the result is that of the page's guard. The buttons are left alone until
// the activity notice calls setData.
bool AwardTemplateMonthCardRoot::claim() {
    const activities::ActiveData::ActiveCell* cell = activity(ChargeRules::kMonthCardActivity);
    if (!cell) return false;
    if (cell->getRedPoint() < 1) {
        net::netServices().showToast(core::LanguageUtil::Get("Charge_Month_Already"),
                                     net::ToastLength::Short);
        return false;
    }
    return m_page->m_claim.send([] { ChargeRequest::MonthCardDailyAward(); });
}

// ---- the first-charge block ----

void AwardTemplateFirstChargeRoot::bind(AwardTemplateMonthCard& page, engine::GameObject* root) {
    m_page = &page;
    m_root = engine::Ref(root);
    if (!root) return;
    m_buy = engine::Ref(ui::findChild(root, "BtnBuy"));
    m_get = engine::Ref(ui::findChild(root, "BtnGet"));
    m_itemRoot = engine::Ref(ui::findChild(root, "ItemRoot"));
    m_item = engine::Ref(ui::findChild(root, "ItemRoot/Item"));
    // Kept as the texture widget itself, since setData later gives it a material and a UV
    // rectangle from the atlas.
    m_award = engine::Ref(ui::findChildComponent<gui::UITexture>(root, "UitAward"));
    // The decoration effect, when the effect table and its template have it.
    if (engine::GameObject* holder = ui::findChild(root, "Effect"))
        m_effect = engine::Ref(ui::placeUIEffect(kEffectId, holder, 0));
    // The item is a template: setData copies it once per gift item, so it is not itself a cell.
    ui::setShown(m_item, false);
    page.onClick(m_buy.get(), [] { ChargeRequest::EnterChargePage(); });
    page.onClick(m_get.get(), [&page] {
        page.m_firstClaim.send([] { ChargeRequest::FirstChargeGetAward(); });
    });
    page.loadPicture(ui::findChildComponent<gui::UITexture>(root, "UitInfo1"), "textures/chargebg/txt_shouchongrenyijine.png",
                     fitToTexture);
    page.loadPicture(ui::findChildComponent<gui::UITexture>(root, "UitInfo2"), "textures/chargebg/txt_jizengsongjiazhi180.png",
                     fitToTexture);
    page.loadPicture(ui::findChildComponent<gui::UITexture>(root, "UitInfo3"), "textures/chargebg/txt_chaoqiangzisewuqi.png",
                     fitToTexture);
    page.loadPicture(ui::findChildComponent<gui::UITexture>(root, "UitTitle"),
                     "textures/chargebg/txt_shouchongjikelingquyixiajiangli.png", fitToTexture);
}

// Called with the server's reply, or with null from an activity notice, in which case the earlier
// reply is kept and the buttons alone normally change.
void AwardTemplateFirstChargeRoot::setData(Res res) {
    if (res) m_res = std::move(res);
    // Both buttons are hidden first, so that neither is offered when the activity is missing. With
    // it, a red point of 0 shows the way to the charge page and 1 or more shows the claim.
    ui::setShown(m_buy, false);
    ui::setShown(m_get, false);
    if (const activities::ActiveData::ActiveCell* cell =
            activity(ChargeRules::kFirstChargeActivity)) {
        const int red = cell->getRedPoint();
        ui::setShown(m_buy, red < 1);
        ui::setShown(m_get, red > 0);
    }
    // A notice can come before the server's reply; the buttons are then up to date, and the cells
    // wait.
    if (!m_res) return;
    const auto& items = m_res->drop_list().props_list();
    // The cells come from the first reply and stay for the block's life.
    if (m_items.empty() && m_item && m_itemRoot && !items.empty()) {
        const auto* box = m_item->getComponent<engine::BoxCollider>();
        // The cell's width comes from the template's collider, with 100 as the fallback when it
        // has none.
        const float w = box ? box->size().x : 100.0f;
        const int n = items.size();
        // The template is shown while it is copied, because the copies are not switched on one by
        // one; it is hidden again after the loop.
        ui::setShown(m_item, true);
        for (int i = 0; i < n; ++i) {
            engine::GameObject* cell = engine::instantiate(*m_item, m_itemRoot.get());
            cell->setName("Item" + std::to_string(i));
            // Centres the row on its parent. With a width of 100, three cells stand at -100, 0 and
            // 100, and four at -150, -50, 50 and 150; the division by 2.0f keeps the half steps of
            // an even count.
            cell->transform().setLocalPosition({(static_cast<float>(i) - (n - 1) / 2.0f) * w, 0, 0});
            cell->transform().setLocalScale({1, 1, 1});
            fillItemCell(cell, items[i].props_info_id(), items[i].props_num());
            m_items.emplace_back(cell);
        }
        ui::setShown(m_item, false);
        // The award picture's tip shows the second item (index 1), so a gift with a single item
        // registers none.
        if (n > kAwardTipsIndex) {
            m_bigWeaponId = items[kAwardTipsIndex].props_info_id();
            if (m_award) {
                // The id is copied into a local so that the callback does not reach back into the
                // block.
                const int id = m_bigWeaponId;
                items::TipManager::Instance().RegisterTipEvent(m_award->gameObject(),
                                                               [id] { return id; });
            }
        }
    }
    // The award picture: the first item's icon from the shared icon atlas, taken once.
    if (m_path.empty() && !items.empty() && m_award && assets::IconAtlas::isInstance()) {
        // Any failure from here on leaves m_path empty, so the next setData tries again: no
        // config, no record for exactly this id, an empty icon name, or an icon the atlas does not
        // give.
        auto config = config::ProtoManager::Instance().getProto<items::ItemConfig>();
        auto record = config ? config->getItemConfigData(items[0].props_info_id()) : nullptr;
        std::shared_ptr<engine::Material> material;
        engine::Rect uv;
        if (record && record->ItemId == items[0].props_info_id() && !record->ItemRes.empty() &&
            assets::IconAtlas::Instance().getItem(record->ItemRes, material, uv)) {
            // A non-empty m_path means that an icon is held: it stops a second getItem and tells
            // release() what to give back.
            m_path = record->ItemRes;
            m_award->setMaterial(material);
            m_award->setUvRect(uv);
        }
    }
}

// Clearing the path makes a second call do nothing, so one getItem is matched by at most one
// releaseItem. The atlas is skipped when it no longer exists.
void AwardTemplateFirstChargeRoot::release() {
    if (!m_path.empty() && assets::IconAtlas::isInstance()) assets::IconAtlas::Instance().releaseItem(m_path);
    m_path.clear();
}

// The block is a plain member with no destroy callback of its own, so the page returns its icon
// before its own teardown.
void AwardTemplateMonthCard::onDestroy() {
    m_first.release();
    AwardPageBase::onDestroy();
}

void AwardTemplateFirstChargeRoot::SetEffectShow(bool show) {
    // Nothing before the effect exists.
    if (m_effect) ui::setShown(m_effect, show);
}

// ---- the page ----

// A claim's outcome arrives as the activity notice; the guards open on it (or on a refusal).
AwardTemplateMonthCard::AwardTemplateMonthCard()
    : m_claim({core::MsgID::ACTIVE_DATA_REFRESH}, kClaimTimeoutSeconds, "month card claim"),
      m_firstClaim({core::MsgID::ACTIVE_DATA_REFRESH}, kClaimTimeoutSeconds, "first charge claim") {}

void AwardTemplateMonthCard::start() { bindOnce(); }

// Binding twice would append the five lines to m_infos again and place a second decoration effect.
void AwardTemplateMonthCard::bindOnce() {
    if (m_bound) return;
    m_bound = true;
    engine::GameObject* root = gameObject();
    m_month.bind(*this, ui::findChild(root, "MonthRoot"));
    m_first.bind(*this, ui::findChild(root, "FirstChargeRoot"));
}

void AwardTemplateMonthCard::fill() {
    bindOnce();
    engine::GameObject* root = gameObject();
    // Both blocks start hidden, so an id that is neither of the two leaves the page with its title
    // and picture alone.
    ui::setShown(m_month.root(), false);
    ui::setShown(m_first.root(), false);
    setChildText(root, "Title", info().awardName);
    m_awardId = info().awardId;
    if (m_awardId == ChargeRules::kFirstChargeActivity) {
        ChargeRequest::FirstChargeEnterPage();
        // A reply without "Res" is ignored and the block stays hidden; with it, the block is shown
        // and filled together.
        subscribe(core::MsgID::CHARGE_FIRSTCHARGE_ENTER, [this](int32_t, const core::BundlePtr& b) {
            if (!b || !b->contains("Res")) return;
            ui::setShown(m_first.root(), true);
            m_first.setData(b->getValue<Res>("Res"));
        });
    } else if (m_awardId == ChargeRules::kMonthCardActivity) {
        ui::setShown(m_month.root(), true);
        m_month.setData();
    }
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH, [this](int32_t, const core::BundlePtr& b) {
        // The notice must list this activity; changes to other activities neither open the guard
        // nor redraw the block.
        if (m_awardId == ChargeRules::kMonthCardActivity &&
            activities::ActiveData::RefreshIdsContains(b, ChargeRules::kMonthCardActivity)) {
            m_claim.release();
            m_month.setData();
        }
        if (m_awardId == ChargeRules::kFirstChargeActivity &&
            activities::ActiveData::RefreshIdsContains(b, ChargeRules::kFirstChargeActivity)) {
            m_firstClaim.release();
            // Null keeps the reply already received, as the notice brings no item list.
            m_first.setData(nullptr);
        }
    });
    const int id = m_awardId;
    // The id is copied into the callback, which runs once the picture is there. Both entries draw
    // it at 0.7 of its size, and the negative x scale mirrors it for the first-charge gift: a
    // point at x 100 is drawn at 70 for the month card and at -70 for the gift.
    loadPicture(ui::findChildComponent<gui::UITexture>(root, "Role"), heroPicture(false), [id](gui::UITexture& w, engine::Texture2D&) {
        if (id == ChargeRules::kMonthCardActivity) w.transform().setLocalScale({0.7f, 0.7f, 0});
        if (id == ChargeRules::kFirstChargeActivity) w.transform().setLocalScale({-0.7f, 0.7f, 0});
    });
}

}  // namespace features::charge

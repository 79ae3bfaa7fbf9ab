/*
 * Builds the award list from the first refresh notice and afterwards changes nothing in it but the
 * row states and the buy button. fill() binds the widgets, subscribes once and sends the enter
 * request; the reply comes back through onRefresh, which hands it to CreateItem the first time and
 * to refreshRow later. CreateItem keeps a copy of the awards, and update() turns that copy into
 * rows over the following frames. Purchases and claims go out through two pending-request guards,
 * and neither touches the widgets itself: what is drawn follows the next notice.
 */
#include "features/charge/grow_page.h"

#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/award_page_rules.h"
#include "features/charge/charge_adapt_fix.h"
#include "features/charge/charge_net.h"
#include "features/charge/vip_request.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

namespace {

namespace ma = module_active;
using core::LanguageUtil;

// Shows the whole texture, whatever part of it the widget's prefab had selected.
void fullUv(gui::UITexture& widget, engine::Texture2D&) { widget.setUvRect({0, 0, 1, 1}); }

}  // namespace

// A value outside 1 to 3 returns before it is stored, so a new row keeps statu 0 and claim()
// refuses it. The button stays visible but disabled in state 1, is enabled in 2, and gives way to
// the mark in 3.
void AwardTemplateGrowItem::setStatu(std::uint32_t value) {
    if (value < 1 || value > 3) return;
    statu = value;
    ui::setChildShown(go.get(), "Finish", value == 3);
    ui::setChildShown(go.get(), "BtnOk", value != 3);
    setChildEnabled(go.get(), "BtnOk", value == 2);
}

// Both guards name the same message, because the server's answers to a purchase and to a claim
// both arrive as GROW_REFRESH.
AwardTemplateGrow::AwardTemplateGrow()
    : m_buying({core::MsgID::GROW_REFRESH}, 10, "growth fund purchase"),
      m_obtain({core::MsgID::GROW_REFRESH}, 10, "growth fund claim") {}

void AwardTemplateGrow::start() { bindOnce(); }

// Called from start() and from fill(), so it works whichever comes first; the flag keeps the
// second call from adding the click handler and depth parts again.
void AwardTemplateGrow::bindOnce() {
    if (m_bound) return;
    m_bound = true;
    engine::GameObject* root = gameObject();
    addDepthPart(ui::findChild(root, "UiPanel"), -3);
    addDepthPart(ui::findChild(root, "ContentPanel"), -2);
    addDepthPart(ui::findChild(root, "EmbellishPanel"), -1);
    m_contentRoot = engine::Ref(ui::findChild(root, "ContentPanel/ContentRoot"));
    m_awardItem = engine::Ref(ui::findChild(root, "ContentPanel/ContentRoot/AwardItem"));
    m_buy = engine::Ref(ui::findChild(root, "BtnBuy"));
    ui::setShown(m_awardItem, false);
    onClick(m_buy.get(), [this] { onGrowBuy(); });
    loadPicture(ui::findChildComponent<gui::UITexture>(root, "TexPad"), "textures/chargebg/pattern_hongsedi.png", fullUv);
    loadPicture(ui::findChildComponent<gui::UITexture>(root, "HeroImg"), kHeroPicture, fullUv);
    if (engine::GameObject* need = ui::findChild(root, "VipNeedLvl")) {
        if (auto* label = ui::findChild(need, "Label"))
            if (auto* s = label->getComponent<gui::UISprite>()) s->setSpriteName("txt_vip_label");
        // The digit is a fixed sprite, so a change of kBuyVipLevel needs another sprite name here
        // too.
        if (auto* digit = ui::findChild(need, "Digit"))
            if (auto* s = digit->getComponent<gui::UISprite>()) s->setSpriteName("txt_vip_3");
    }
    setChildText(root, "CanBuyLabel", LanguageUtil::Get("ZiJinBank_CanBuy"));
    setChildText(root, "BtnBuy/Label", LanguageUtil::Get("Common_Buy"));
}

void AwardTemplateGrow::fill() {
    bindOnce();
    // The subscription is made once and before the request goes out, while the request is sent at
    // every fill to bring fresh states.
    if (!m_subscribed) {
        m_subscribed = true;
        subscribe(core::MsgID::GROW_REFRESH,
                  [this](int32_t, const core::BundlePtr& bundle) { onRefresh(bundle); });
    }
    ChargeRequest::GrowUpEnterReq();
}

void AwardTemplateGrow::onRefresh(const core::BundlePtr& bundle) {
    // A fund that has ended, or the purchase's reply (no bundle), changes nothing here.
    if (!activities::ActiveData::Instance().getActive(kActivity) || !bundle) return;
    // A "Notify" bundle carries the whole fund, an "Award" bundle a single row's new state; a
    // bundle with neither key is ignored.
    if (bundle->contains("Notify")) {
        auto notice = bundle->getValue<std::shared_ptr<const ma::PBMsgGrowUpAwardNotify>>("Notify");
        if (!notice) return;
        if (!m_built) {
            CreateItem(*notice);
            return;
        }
        setBuyEnabled(notice->buy_flag() == 1);
        for (const ma::PBMsgGrowUpAward& award : notice->grow_up_award()) refreshRow(award);
    } else if (bundle->contains("Award")) {
        auto award = bundle->getValue<std::shared_ptr<const ma::PBMsgGrowUpAward>>("Award");
        if (award) refreshRow(*award);
    }
}

// Takes whether the fund is already bought, so true disables the button.
void AwardTemplateGrow::setBuyEnabled(bool bought) {
    setChildEnabled(m_buy.get(), "", !bought);
}

void AwardTemplateGrow::CreateItem(const ma::PBMsgGrowUpAwardNotify& notice) {
    // Built once, whatever the list's length: a short list is not built again by each notice.
    m_built = true;
    setBuyEnabled(notice.buy_flag() == 1);
    // The awards are copied because rows are still made from them in later frames, after the
    // notice has gone.
    mInfo.assign(notice.grow_up_award().begin(), notice.grow_up_award().end());
    std::vector<int> flags;
    for (const auto& award : mInfo) flags.push_back(static_cast<int>(award.obtain_flag()));
    makeRows(kRowsAtOnce);
    // The offset is worked out from the flags of the whole list, not from the rows, so it can be
    // applied while later rows do not exist yet.
    m_scrolled = GrowFundRules::scrollTo(flags, ChargeAdaptFix::factor(*gameObject()));
    if (m_contentRoot) {
        engine::Vec3 p = m_contentRoot->transform().localPosition();
        p.y += m_scrolled;
        m_contentRoot->transform().setLocalPosition(p);
    }
    ui::setShown(m_awardItem, false);
}

// With 12 awards, CreateItem makes 5 rows, the next update 5 more and the one after it the last 2.
void AwardTemplateGrow::update() {
    // The rest of the rows, five a frame.
    if (m_built && perGo.size() < mInfo.size()) makeRows(kRowsAtOnce);
}

// perGo.size() is both the number of rows made and the index of the next award, so each call
// carries on where the last one stopped, and row i belongs to mInfo[i].
void AwardTemplateGrow::makeRows(int count) {
    if (!m_awardItem || !m_contentRoot) return;
    for (int made = 0; made < count && perGo.size() < mInfo.size(); ++made) {
        const size_t i = perGo.size();
        const ma::PBMsgGrowUpAward& award = mInfo[i];
        const auto& props = award.drop_info().props_info();
        auto row = std::make_unique<AwardTemplateGrowItem>();
        engine::GameObject* go = engine::instantiate(*m_awardItem, m_contentRoot.get());
        go->setName("Row" + std::to_string(i));
        go->setActive(true);
        // Rows run downward: row 0 sits at kFirstRowY and row 3 three pitches below it.
        go->transform().setLocalPosition({0, GrowFundRules::kFirstRowY - GrowFundRules::kRowPitch * static_cast<float>(i), 0});
        row->go = engine::Ref(go);
        row->awardItemId = award.award_id();
        setChildText(go, "Requirement",
                     LanguageUtil::Get("ZiJinBank_Requirement", {std::to_string(props.props_num())}));
        setChildText(go, "RequirementDetail",
                     LanguageUtil::Get("ZiJinBank_Requirement_Detail", {std::to_string(award.award_level())}));
        if (engine::GameObject* card = ui::findChild(go, "CardRoot/ItemCard")) {
            // The filled cell is a copy placed at the origin of the card's parent; the original
            // card is then hidden, so the two do not overlap.
            engine::GameObject* copy = engine::instantiate(*card, card->transform().parent()->gameObject());
            copy->setName("Card");
            copy->setActive(true);
            copy->transform().setLocalPosition({0, 0, 0});
            fillItemCell(copy, static_cast<int>(props.props_info_id()), static_cast<int>(props.props_num()));
            ui::setShown(card, false);
        }
        setChildText(go, "BtnOk/Label", LanguageUtil::Get("Common_Get"));
        // Must follow the assignment of row->go, through which setStatu finds the button and the
        // mark.
        row->setStatu(award.obtain_flag());
        // The handler keeps the index, not a pointer; rows are only ever appended, so index i goes
        // on naming this row.
        onClick(ui::findChild(go, "BtnOk"), [this, i] { claim(i); });
        perGo.push_back(std::move(row));
    }
}

// Finds the row by award id, not by position, and does nothing for an id that no row has.
void AwardTemplateGrow::refreshRow(const ma::PBMsgGrowUpAward& award) {
    engine::Log::info("refresh");
    for (auto& row : perGo)
        if (row->awardItemId == award.award_id()) {
            row->setStatu(award.obtain_flag());
            return;
        }
}

// Refuses an index past the rows made so far and any row not in state 2. The row keeps its state
// here; the refresh that follows the claim changes it.
bool AwardTemplateGrow::claim(size_t index) {
    if (index >= perGo.size() || perGo[index]->statu != 2) return false;
    const std::uint32_t id = perGo[index]->awardItemId;
    return m_obtain.send([id] { ChargeRequest::GrowObtainReq(id); });
}

void AwardTemplateGrow::onGrowBuy() {
    if (app::PlayerData::Instance().vipLevel < kBuyVipLevel) {
        vip_request::GetVipBuyInfo(eVipPrivilegeKinds::PRIVILEGE_GROW_UP, 0);
        return;
    }
    // No second confirmation opens while a purchase is still waiting for its answer.
    if (m_buying.pending()) return;
    auto alert = std::make_shared<ui::AlertData>("", LanguageUtil::Get("Grow_Buy"), true);
    alert->alertMode = ui::AlertData::AlertMode::none;
    alert->focusOK = true;
    // The alert may still be open when the page is gone, so its handler holds a Ref and tests it
    // before sending.
    engine::Ref<AwardTemplateGrow> self(this);
    alert->setOKHandler<int>(
        [self](int) {
            if (self) self->m_buying.send([] { ChargeRequest::GrowBuyReq(); });
        },
        0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

}  // namespace features::charge

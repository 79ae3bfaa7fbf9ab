/*
 * Runs the VIP page, where the player browses levels, sees each one's awards and privileges and
 * claims an award. Two values drive it: the reply held in m_res and the browsed level m_level,
 * which differs from the player's own level shown in the header. Browsing, reopening and claim
 * answers change one or both and then call refresh, which redraws from them. Claims go through
 * m_claim, whose pending state keeps the button disabled, and sendClaim repeats the checks because
 * a choice of awards can come back much later.
 */
#include "features/charge/vip_popup.h"

#include <algorithm>

#include <charconv>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/charge_net.h"
#include "features/charge/vip_digits_view.h"
#include "features/charge/vip_privilege_config.h"
#include "features/activities/award_gain_popups.h"
#include "features/items/item_navigation.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"
#include "features/charge/award_page_base.h"
#include "features/items/item_config.h"
#include "gui/tweens.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

// The claim is tied to VIP_VAWARD, the same message bindEvents subscribes to for redrawing the
// page.
VipPopup::VipPopup() : m_claim({core::MsgID::VIP_VAWARD}, 10, "VIP award") {}

// The top level is read from a language text, so it may be absent or malformed. The whole text
// must be a positive number: "15" gives 15, while "15a", "0" and an empty text fall back to
// kVipMaxLevel.
int VipPopup::maxLevel() {
    const std::string text = core::LanguageUtil::ContainsKey("Vip_MaxLevel")
                                 ? core::LanguageUtil::Get("Vip_MaxLevel")
                                 : std::string();
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0
               ? value
               : ChargeRules::kVipMaxLevel;
}

// Browsing stops at the lower of the configured top and the highest level in the reply: with a top
// of 15 and a reply ending at 12, the result is 12. An empty or missing reply leaves the
// configured top.
int VipPopup::browseTop() const {
    int top = maxLevel();
    if (m_res && m_res->vips_info_size() > 0) {
        int ladderTop = 0;
        // The whole list is scanned for its highest level, so the order of the reply's entries
        // does not matter.
        for (const module_core::PBMsgVipInfo& info : m_res->vips_info()) ladderTop = std::max(ladderTop, info.vip_lvl());
        top = std::min(top, ladderTop);
    }
    return top;
}

void VipPopup::bindWidgets() {
    m_levelLabel = engine::Ref(bind<gui::UILabel>("Offset/Level"));
    m_digits = engine::Ref(bindObject("Offset/Digits"));
    m_digitTemplate = engine::Ref(bindObject("Offset/Digits/DigitTpl"));
    m_prev = engine::Ref(bindObject("Offset/ButtonPrev"));
    m_next = engine::Ref(bindObject("Offset/ButtonNext"));
    m_awardPart = engine::Ref(bindObject("Offset/VipAwardPart"));
    m_claimButton = engine::Ref(bind<gui::UIButton>("Offset/VipAwardPart/ButtonClaim"));
    m_claimed = engine::Ref(bindObject("Offset/VipAwardPart/Claimed"));
    m_awardLabel = engine::Ref(bind<gui::UILabel>("Offset/VipAwardPart/Awards"));
    m_cellTemplate = engine::Ref(bindObject("Offset/VipAwardPart/Cells/CellTpl"));
    m_tip = engine::Ref(bindObject("Offset/VipAwardPart/Tip"));
    m_redPacket = engine::Ref(bindObject("Offset/VipAwardPart/ButtonRedPacket"));
    // Templates are hidden here and stay as children of the page; the draw methods clone them and
    // switch each clone on.
    ui::setShown(m_cellTemplate, false);
    ui::setShown(m_tip, false);
    m_powers = engine::Ref(bindObject("Offset/VipPowerDes"));
    m_lineTemplate = engine::Ref(bindObject("Offset/VipPowerDes/LineTpl"));
    m_charge = engine::Ref(bindObject("Offset/ButtonCharge"));
    m_close = engine::Ref(bindObject("Offset/ButtonClose"));
    ui::setShown(m_lineTemplate, false);
    ui::setShown(m_digitTemplate, false);
    m_ownDigits = engine::Ref(bindObject("Offset/VipHeader/Digits"));
    m_ownDigitTemplate = engine::Ref(bindObject("Offset/VipHeader/Digits/DigitTpl"));
    m_expBar = engine::Ref(bind<gui::UISprite>("Offset/VipHeader/Bar"));
    m_expLabel = engine::Ref(bind<gui::UILabel>("Offset/VipHeader/Exp"));
    m_upLevelTip = engine::Ref(bind<gui::UILabel>("Offset/VipHeader/Hint"));
    ui::setShown(m_ownDigitTemplate, false);
}

void VipPopup::bindEvents() {
    onClick(m_prev.get(), [this] { showPrevious(); });
    onClick(m_next.get(), [this] { showNext(); });
    onClick(m_claimButton.get(), [this] { claim(); });
    onClick(m_redPacket.get(), [this] { GetRedPacketData(); });
    onClick(m_close.get(), [this] { close(); });
    onClick(m_charge.get(), [this] {
        // The charge page is asked for before this page closes, so the handler does no more work
        // after close().
        ChargeRequest::EnterChargePage();
        close();
    });
    subscribe(core::MsgID::VIP_VAWARD, [this](int32_t, const core::BundlePtr& bundle) {
        using Res = std::shared_ptr<const module_core::PBMsgRoleVipRes>;
        // A reopened page brings a whole list; a claim's answer is already in the cache.
        if (bundle && bundle->contains("vip")) {
            m_res = bundle->getValue<Res>("vip");
            // Without "selectVip" the browsed level is left alone, so a new list does not move the
            // player to another page.
            if (bundle->contains("selectVip")) m_level = bundle->getValue<int>("selectVip");
        } else if (ChargeData::Instance().vip) {
            // Taking the cached reply again picks up the changed award flag. The redraw below
            // happens even when there is no new data, which also updates the claim button's
            // pending state.
            m_res = ChargeData::Instance().vip;
        }
        refresh();
    });
}

void VipPopup::initialize(const core::BundlePtr& bundle) {
    using Res = std::shared_ptr<const module_core::PBMsgRoleVipRes>;
    if (bundle && bundle->contains("vip")) m_res = bundle->getValue<Res>("vip");
    if (!m_res) m_res = ChargeData::Instance().vip;
    // The level asked for wins; next comes the level the rules pick from the reply; with no reply
    // at all, it is the player's own.
    m_level = bundle && bundle->contains("selectVip") ? bundle->getValue<int>("selectVip")
              : m_res                                 ? VipRules::openingLevel(*m_res)
                                                      : app::PlayerData::Instance().vipLevel;
}

// The pointer leads into the message held by m_res, so it is good only until m_res is replaced.
// Fetch it again after anything that may bring a new reply, as sendClaim() does.
const module_core::PBMsgVipInfo* VipPopup::shownInfo() const {
    if (!m_res) return nullptr;
    for (const module_core::PBMsgVipInfo& info : m_res->vips_info())
        if (info.vip_lvl() == m_level) return &info;
    return nullptr;
}

// Safe to repeat at any time, since each draw step clears its own clones first. The arrows are
// decided here, and showPrevious() and showNext() test the same rules again before moving.
void VipPopup::refresh() {
    const int vip = m_res ? m_res->vip_lvl() : app::PlayerData::Instance().vipLevel;
    ui::setShown(m_prev, VipRules::canBrowsePrevious(m_level));
    ui::setShown(m_next, VipRules::canBrowseNext(m_level, vip, browseTop()));
    if (m_levelLabel) m_levelLabel->setText(std::to_string(m_level));
    drawVipDigits(m_digits.get(), m_digitTemplate.get(), m_level, m_digitSprites);
    drawHeader();
    drawAward();
    drawPrivileges();
}

void VipPopup::drawHeader() {
    const app::PlayerData& player = app::PlayerData::Instance();
    // The reply's numbers are preferred to the player data as a set of three, so level, experience
    // and need come from one source.
    const int level = m_res ? m_res->vip_lvl() : player.vipLevel;
    const int exp = m_res ? m_res->vip_exp() : player.vipExp;
    const int upgrade = m_res ? m_res->upgrade_exp() : player.vipUpgradeExp;
    drawVipDigits(m_ownDigits.get(), m_ownDigitTemplate.get(), level, m_ownDigitSprites);
    // Uses maxLevel() and not browseTop(): progress follows the configured top even if the reply
    // lists fewer levels.
    drawVipProgress(ChargeRules::vipProgress(level, exp, upgrade, maxLevel()), m_expBar.get(), m_expLabel.get(),
                    m_upLevelTip.get(), true, core::LanguageUtil::Get("Vip_Charge_Icon"));
}

void VipPopup::drawAward() {
    const module_core::PBMsgVipInfo* info = shownInfo();
    // A level the reply does not hold has no award to show.
    ui::setShown(m_awardPart, info != nullptr);
    const int flag = info ? info->award_flag() : 0;
    // Flag 1 can be claimed, 2 is already claimed, and 0 shows a disabled button. An unknown flag
    // is logged and then drawn like 0.
    if (flag < 0 || flag > 2) engine::Log::error("Error");
    if (m_claimButton) {
        ui::setShown(m_claimButton, flag != 2);
        // Testing pending() here keeps a redraw in the middle of a claim, such as one caused by
        // browsing, from enabling the button again.
        m_claimButton->setIsEnabled(flag == 1 && !m_claim.pending());
    }
    ui::setShown(m_claimed, flag == 2);
    std::string awards;
    if (info) {
        for (const auto& props : info->award_list().props_list()) {
            if (!awards.empty()) awards += "  ";
            awards += VipRules::countText(props.props_num(),
                                          core::LanguageUtil::Get("Common_Ten_Thousand"));
        }
    }
    if (m_awardLabel) m_awardLabel->setText(awards);
    // One cell per award item, each with its press tip.
    clearClones(m_cells);
    // The old cells are already gone at this point, so a level without information leaves none
    // behind.
    if (!info || !m_cellTemplate) return;
    engine::GameObject* parent = m_cellTemplate->transform().parent()->gameObject();
    const auto& list = info->award_list().props_list();
    for (int i = 0; i < list.size(); ++i) {
        engine::GameObject* cell = engine::instantiate(*m_cellTemplate, parent);
        cell->setName("Cell" + std::to_string(i));
        cell->setActive(true);
        // Cells stand 100 apart from the row's origin: 0, 100, 200.
        cell->transform().setLocalPosition({100.0f * static_cast<float>(i), 0, 0});
        fillItemCell(cell, list[i].props_info_id(), list[i].props_num());
        // The handler keeps the cell's index and not a pointer into the award list, because the
        // reply may be replaced while the cell exists. showTip() looks the award up again.
        const size_t index = static_cast<size_t>(i);
        onPress(cell, [this, index](bool pressed) { showTip(index, pressed); });
        m_cells.emplace_back(cell);
    }
}

// Pulls the tip toward the centre at 320 by the factor 260/320. Before the clamp, a cell at 0
// gives 60, one at 320 stays at 320, and one at 640 gives 580.
float VipPopup::tipX(float cellX) {
    return std::clamp((cellX - 320) * 260 / 320 + 320, kTipMinLeft, kTipMaxRight);
}

void VipPopup::showTip(size_t index, bool pressed) {
    if (!m_tip || index >= m_cells.size() || !m_cells[index]) return;
    if (!pressed) {
        // The fade's callback holds its own reference to the tip and not to the page, so it uses
        // no page member when it runs later.
        engine::Ref<engine::GameObject> tip = m_tip;
        if (gui::TweenAlpha* fade = gui::TweenAlpha::Begin(*m_tip, kTipFadeSeconds, 0))
            fade->onFinished.addOneShot([tip] { ui::setShown(tip, false); });
        return;
    }
    const module_core::PBMsgVipInfo* info = shownInfo();
    // The index was checked against the cells; this checks it against the award list as it is now,
    // since the two are read separately.
    if (!info || static_cast<int>(index) >= info->award_list().props_list_size()) return;
    const auto& props = info->award_list().props_list(static_cast<int>(index));
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = items ? items->getItemConfigData(props.props_info_id()) : nullptr;
    setChildText(m_tip.get(), "Name", record ? record->ItemName : std::string());
    // The tip is shown before its alpha is raised, because the release path leaves it both hidden
    // and at alpha 0.
    ui::setShown(m_tip, true);
    gui::TweenAlpha::Begin(*m_tip, 0.001, 1);
    // The cell's place in the tip's parent, measured from the screen's left edge (the page is
    // centred on a 640-wide design screen).
    engine::Transform* parent = m_tip->transform().parent();
    engine::Vec3 at = m_cells[index]->transform().position();
    if (parent) at = parent->inverseTransformPoint(at);
    // Adding 320 turns a centred x into one measured from the left edge, and subtracting it turns
    // the result back. A cell at -160 becomes 160, tipX() gives 190 if the clamp allows, and the
    // tip lands at -130, 60 above the cell.
    m_tip->transform().setLocalPosition({tipX(at.x + 320) - 320, at.y + 60, at.z});
}

// The red packets this VIP level gives to send (13574), asked through the chat's entry: the chat
// sits above the charge module.
void VipPopup::GetRedPacketData() {
    core::BundlePtr bundle = core::Bundle::create();
    // The level sent is the one being browsed, not the player's own.
    bundle->setValue("vipLvl", m_level);
    items::ItemEntries::run(items::entry::RedPacketSend, bundle);
}

void VipPopup::drawPrivileges() {
    auto table = config::ProtoManager::Instance().getProto<VipPrivilegeConfig>();
    static const std::vector<std::shared_ptr<const db_configs::vip_privilege_config>> kNone;
    // A missing table counts as an empty list. A privilege whose "Vip_Function" text is absent
    // yields nullopt, so the rules can tell it from one with an empty text.
    m_lines = VipRules::privilegeLines(table ? table->getAllRecords() : kNone, m_level,
                                       [](int id) -> std::optional<std::string> {
                                           const std::string key = "Vip_Function" + std::to_string(id);
                                           if (!core::LanguageUtil::ContainsKey(key)) return std::nullopt;
                                           return core::LanguageUtil::Get(key);
                                       });
    // Lines are made as the list needs them, however many privileges a level has.
    clearClones(m_lineObjects);
    if (!m_powers || !m_lineTemplate) return;
    float y = 60;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*m_lineTemplate, m_powers.get());
        go->setName("Line" + std::to_string(i));
        go->setActive(true);
        go->transform().setLocalPosition({0, y, 0});
        if (auto* label = go->getComponent<gui::UILabel>()) {
            label->setText(m_lines[i].text);
            // Each line moves the next one down by its own height plus 6, read after the text is
            // set because wrapping can change it. Two labels 20 high put three lines at 60, 34 and
            // 8.
            y -= static_cast<float>(label->height()) + 6;
        }
        m_lineObjects.emplace_back(go);
    }
}

void VipPopup::showPrevious() {
    if (!VipRules::canBrowsePrevious(m_level)) return;
    --m_level;
    refresh();
}

void VipPopup::showNext() {
    const int vip = m_res ? m_res->vip_lvl() : app::PlayerData::Instance().vipLevel;
    // Checked again although the arrow is hidden at the end, so a direct call cannot step past the
    // last level that may be browsed.
    if (!VipRules::canBrowseNext(m_level, vip, browseTop())) return;
    ++m_level;
    refresh();
}

// Returns true when a claim was sent or the selection popup was opened; in the second case nothing
// has been sent yet.
bool VipPopup::claim() {
    const module_core::PBMsgVipInfo* info = shownInfo();
    if (!info || info->award_flag() != 1) return false;
    // The level is copied because m_level may change while the selection popup is open;
    // sendClaim() compares the two and drops a choice made for another level.
    const int level = m_level;
    if (info->multi_award_list().drop_list_size() > 0) {
        // A choice of awards: the player picks one in the selection popup, whose callback
        // sends the claim with the chosen index. This page may be gone by then.
        if (m_claim.pending()) return false;
        // The callback goes through this reference and tests it, since a plain this would dangle
        // once the page is destroyed.
        engine::Ref<VipPopup> self(this);
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("HeroList", info->multi_award_list());
        bundle->setValue("callback",
                         activities::AwardSelectPopup::FCallBackInt([self, level](int index) {
                             if (VipPopup* page = self.get()) page->sendClaim(level, index);
                         }));
        ui::PanelManager::Instance().ShowPopup(activities::AwardSelectPopup::kPath, bundle);
        return true;
    }
    // An award without a choice is claimed with index 0.
    return sendClaim(level, 0);
}

bool VipPopup::sendClaim(int level, int index) {
    // The award may have been claimed or the page moved on while the choice was open.
    const module_core::PBMsgVipInfo* info = shownInfo();
    if (level != m_level || !info || info->award_flag() != 1) return false;
    // Sending through m_claim is what makes pending() report the claim to claim() and drawAward().
    const bool sent = m_claim.send([&] { ChargeRequest::getVIPAward(level, index); });
    // The button is disabled at once, without waiting for the answer's redraw, and only if the
    // request really went out.
    if (sent && m_claimButton) m_claimButton->setIsEnabled(false);
    return sent;
}

void VipPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool VipPopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::charge

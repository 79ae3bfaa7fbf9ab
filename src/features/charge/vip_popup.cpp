#include "features/charge/vip_popup.h"

#include <charconv>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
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
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features {

VipPopup::VipPopup() : m_claim({core::MsgID::VIP_VAWARD}, 10, "VIP award") {}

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

void VipPopup::bindWidgets() {
    m_levelLabel = engine::Ref(bind<gui::UILabel>("Offset/Level"));
    m_digits = engine::Ref(bindObject("Offset/Digits"));
    m_digitTemplate = engine::Ref(bindObject("Offset/Digits/DigitTpl"));
    m_prev = engine::Ref(bindObject("Offset/ButtonPrev"));
    m_next = engine::Ref(bindObject("Offset/ButtonNext"));
    m_claimButton = engine::Ref(bind<gui::UIButton>("Offset/VipAwardPart/ButtonClaim"));
    m_claimed = engine::Ref(bindObject("Offset/VipAwardPart/Claimed"));
    m_awardLabel = engine::Ref(bind<gui::UILabel>("Offset/VipAwardPart/Awards"));
    m_powers = engine::Ref(bindObject("Offset/VipPowerDes"));
    m_lineTemplate = engine::Ref(bindObject("Offset/VipPowerDes/LineTpl"));
    m_charge = engine::Ref(bindObject("Offset/ButtonCharge"));
    m_close = engine::Ref(bindObject("Offset/ButtonClose"));
    ui::setShown(m_lineTemplate, false);
    ui::setShown(m_digitTemplate, false);
}

void VipPopup::bindEvents() {
    onClick(m_prev.get(), [this] { showPrevious(); });
    onClick(m_next.get(), [this] { showNext(); });
    onClick(m_claimButton.get(), [this] { claim(); });
    onClick(m_close.get(), [this] { close(); });
    onClick(m_charge.get(), [this] {
        ChargeRequest::EnterChargePage();
        close();
    });
    subscribe(core::MsgID::VIP_VAWARD, [this](int32_t, const core::BundlePtr& bundle) {
        using Res = std::shared_ptr<const module_core::PBMsgRoleVipRes>;
        // A reopened page brings a whole list; a claim's answer is already in the cache.
        if (bundle && bundle->contains("vip")) {
            m_res = bundle->getValue<Res>("vip");
            if (bundle->contains("selectVip")) m_level = bundle->getValue<int>("selectVip");
        } else if (ChargeData::Instance().vip) {
            m_res = ChargeData::Instance().vip;
        }
        refresh();
    });
}

void VipPopup::initialize(const core::BundlePtr& bundle) {
    using Res = std::shared_ptr<const module_core::PBMsgRoleVipRes>;
    if (bundle && bundle->contains("vip")) m_res = bundle->getValue<Res>("vip");
    if (!m_res) m_res = ChargeData::Instance().vip;
    m_level = bundle && bundle->contains("selectVip") ? bundle->getValue<int>("selectVip")
              : m_res                                 ? VipRules::openingLevel(*m_res)
                                                      : app::PlayerData::Instance().vipLevel;
}

const module_core::PBMsgVipInfo* VipPopup::shownInfo() const {
    if (!m_res) return nullptr;
    for (const module_core::PBMsgVipInfo& info : m_res->vips_info())
        if (info.vip_lvl() == m_level) return &info;
    return nullptr;
}

void VipPopup::refresh() {
    const int vip = m_res ? m_res->vip_lvl() : app::PlayerData::Instance().vipLevel;
    ui::setShown(m_prev, VipRules::canBrowsePrevious(m_level));
    ui::setShown(m_next, VipRules::canBrowseNext(m_level, vip, maxLevel()));
    if (m_levelLabel) m_levelLabel->setText(std::to_string(m_level));
    drawVipDigits(m_digits.get(), m_digitTemplate.get(), m_level, m_digitSprites);
    drawAward();
    drawPrivileges();
}

void VipPopup::drawAward() {
    const module_core::PBMsgVipInfo* info = shownInfo();
    const int flag = info ? info->award_flag() : 0;
    if (flag < 0 || flag > 2) engine::Log::error("Error");
    if (m_claimButton) {
        ui::setShown(m_claimButton, flag != 2);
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
}

void VipPopup::drawPrivileges() {
    auto table = config::ProtoManager::Instance().getProto<VipPrivilegeConfig>();
    static const std::vector<std::shared_ptr<const db_configs::vip_privilege_config>> kNone;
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
    if (!VipRules::canBrowseNext(m_level, vip, maxLevel())) return;
    ++m_level;
    refresh();
}

bool VipPopup::claim() {
    const module_core::PBMsgVipInfo* info = shownInfo();
    if (!info || info->award_flag() != 1) return false;
    const int level = m_level;
    // A choice of awards sends the first one's index; the choice popup is not built yet.
    const int index = info->multi_award_list().drop_list_size() > 0
                          ? info->multi_award_list().drop_list(0).drop_index()
                          : 0;
    const bool sent = m_claim.send([&] { ChargeRequest::getVIPAward(level, index); });
    if (sent && m_claimButton) m_claimButton->setIsEnabled(false);
    return sent;
}

void VipPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool VipPopup::onBackKey() {
    close();
    return true;
}

}  // namespace features

// The VIP page ("panels/VipPopup", bundle "vip" and "selectVip"): one level at a time with its
// award block and its privilege list, browsed with the previous and next buttons, under a header
// with the player's own VIP level and the way to the next one. The award of
// a level is claimed through the shared pending guard; the level then shows the flag the server
// answered. The charge button leads to the charge page.
#pragma once

#include <memory>
#include <vector>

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
}  // namespace gui
namespace module_core {
class PBMsgRoleVipRes;
class PBMsgVipInfo;
}  // namespace module_core

namespace features::charge {

class VipPopup : public ui::PanelBase {
public:
    VipPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    int shownLevel() const { return m_level; }
    // The highest level the page shows: the text "Vip_MaxLevel", else 60.
    static int maxLevel();
    // The highest level browsing reaches: maxLevel(), and never past the highest level of the
    // server's ladder, which is the only one that knows the levels' awards.
    int browseTop() const;
    void showPrevious();
    void showNext();
    // Claims the shown level's award; false when nothing was sent. A level whose award is a
    // choice opens the selection popup first, and the choice sends the claim.
    bool claim();
    // Sends the claim of `level` with the chosen drop index, while that level is shown and
    // claimable; false when nothing was sent.
    bool sendClaim(int level, int index);
    const std::vector<VipPrivilegeLine>& lines() const { return m_lines; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    const module_core::PBMsgVipInfo* shownInfo() const;
    void drawAward();
    // The award cell's tip: shown at once over the pressed cell, faded out on release.
    void showTip(size_t cell, bool pressed);
    void drawPrivileges();
    // The header: the player's own level, whatever level is browsed.
    void drawHeader();
    void close();

public:
    static constexpr float kTipMinLeft = 60, kTipMaxRight = 580;
    static constexpr double kTipFadeSeconds = 0.3;
    // Where the tip stands over a cell at `cellX` (screen x from the left edge): pulled toward
    // the centre and kept within the margins.
    static float tipX(float cellX);
    // Sends the red-packet list request for the browsed level.
    void GetRedPacketData();

private:
    std::vector<engine::Ref<engine::GameObject>> m_cells;
    engine::Ref<engine::GameObject> m_cellTemplate, m_tip, m_redPacket, m_awardPart;

    std::shared_ptr<const module_core::PBMsgRoleVipRes> m_res;
    int m_level = 0;
    net::PendingRequest m_claim;
    std::vector<VipPrivilegeLine> m_lines;
    engine::Ref<engine::GameObject> m_prev, m_next, m_claimed, m_powers, m_lineTemplate, m_charge,
        m_close, m_digits, m_digitTemplate;
    engine::Ref<gui::UIButton> m_claimButton;
    engine::Ref<gui::UILabel> m_levelLabel, m_awardLabel;
    std::vector<engine::Ref<engine::GameObject>> m_lineObjects, m_digitSprites;
    engine::Ref<engine::GameObject> m_ownDigits, m_ownDigitTemplate;
    engine::Ref<gui::UISprite> m_expBar;
    engine::Ref<gui::UILabel> m_expLabel, m_upLevelTip;
    std::vector<engine::Ref<engine::GameObject>> m_ownDigitSprites;
};

}  // namespace features::charge

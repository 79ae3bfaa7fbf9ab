// The VIP purchase counts popup ("panels/VipBuyInfoPopup", bundle "res"), opened by the reply to
// the purchase information request (1076) that other screens send: this level's purchases and
// the next level's, the buy button while something is left (it sends 1078 with the parameter the
// reply echoed, then closes), the information button when nothing is. The texts come from the
// VIP purchase table's row for the kind, or its default row (-1).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class vip_buy_config;
}
namespace gui {
class UILabel;
}
namespace module_core {
class PBMsgVipBuyInfoRes;
}

namespace features::charge {

inline constexpr const char* kVipBuyInfoPopup = "panels/VipBuyInfoPopup";

struct VipBuyInfoView {
    bool buy = false, info = false;
    bool next = false;  // the next level's block; without it the current block is centred
    std::string title, currentCount, nextCount;
    std::optional<std::string> content;  // none: the reply lacks its price or yield
};

struct VipBuyRules {
    static constexpr int kGrowFundKind = 12;
    static constexpr int kOnceKind = 42;
    // The table's row for the kind, else its default row (-1); misses are remembered.
    static std::shared_ptr<const db_configs::vip_buy_config> config(int kind);
    static VipBuyInfoView view(const module_core::PBMsgVipBuyInfoRes& res,
                               const db_configs::vip_buy_config* row, int vipLevel,
                               const std::function<std::string(int itemId)>& itemName);
};

class VipBuyInfoPopup : public ui::PanelBase {
public:
    // Opens the screen on a purchase information reply (the server's or a tester's).
    static void Show(std::shared_ptr<const module_core::PBMsgVipBuyInfoRes> res);
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const VipBuyInfoView& view() const { return m_view; }
    // Sends 1078 with the echoed parameter and closes; false while nothing is left.
    bool buy();

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void close();

    std::shared_ptr<const module_core::PBMsgVipBuyInfoRes> m_res;
    VipBuyInfoView m_view;
    std::string m_content;
    engine::Ref<engine::GameObject> m_current, m_next, m_buy, m_info, m_close;
    engine::Ref<gui::UILabel> m_title, m_content1, m_count1, m_count2;
    // Each block's VIP level in digit sprites: the player's level, and the next one allowing more.
    engine::Ref<engine::GameObject> m_currentVip, m_currentDigit, m_nextVip, m_nextDigit;
    std::vector<engine::Ref<engine::GameObject>> m_currentDigits, m_nextDigits;
};

// Registers the purchase information reply for the next network manager built.
void installVipBuyInfoHandler();

}  // namespace features::charge

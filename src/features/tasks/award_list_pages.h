// Two award-hub pages of the small list events. The award list page shows the award rows an
// event hands out (the open box, the time-limited consume, the recruit reward and the lucky
// cat's list): each row its requirement with the player's progress, up to three reward cards
// and a claim button while the award can be taken; one claim at a time. The half-soul exchange
// page lists the goods a heroine's souls can be exchanged for, with their price and the
// exchanges left; one exchange at a time, the gained items shown when the reply comes.
// Both ask their data when they open. The requests belong to the events module above this one,
// so they go through `AwardListServices`, which the client's install fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "net/pending_request.h"
#include "protocol/module_active.pb.h"

namespace gui {
class UIButton;
class UILabel;
class UIPanel;
}  // namespace gui

namespace features::tasks {

class AwardTemplateListItem;

struct AwardListServices {
    // Asks the list of the event `awardId` (an activity id); false when nothing was sent.
    std::function<bool(int32_t awardId)> enter;
    // Claims one award of the event's list.
    std::function<bool(int32_t awardId, const module_active::PBAwardItem& award)> take;
    // The half-soul exchange: its goods, and one exchange of a goods id.
    std::function<bool()> halfSoulEnter;
    std::function<bool(int32_t goodsId)> halfSoulExchange;
};
AwardListServices& awardListServices();
void resetAwardListServices();

// The row state of an award's claim state (1 not reached, 2 claimable, 3 claimed), as the
// shared award row knows it (in progress, complete, ended).
int32_t awardListRowState(int32_t obtainFlag);
// The player's progress toward an award from the event's extra values: the box event's list
// by row, a recruit award by its currency kind (0 silver, 1 gold), else the one "Has" value.
int32_t awardListProgress(const core::Bundle* ext, int32_t awardId, const module_active::PBAwardItem& award,
                          std::size_t row);

class AwardTemplateList : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateList";
    static constexpr float kRowStep = 200;
    engine::Ref<engine::GameObject> _itemRoot;
    engine::Ref<engine::GameObject> _awardItem;
    engine::Ref<gui::UILabel> _emptyLabel;
    engine::Ref<gui::UIPanel> _Panel;
    engine::Ref<gui::UIPanel> _contentPanel;

    void setData(const activities::AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    const std::vector<engine::Ref<AwardTemplateListItem>>& rows() const { return perGo; }
    bool claimPending() const { return m_claimGuard.pending(); }
    void onGetAward(AwardTemplateListItem& row);
    static void describe(engine::Fields& f);

private:
    void onList(const core::BundlePtr& bundle);
    void onGet(const core::BundlePtr& bundle);
    void clearRows();
    int32_t mAwardId = 0;
    std::string mRequirement;
    std::vector<module_active::PBAwardItem> mAwards;
    std::vector<engine::Ref<AwardTemplateListItem>> perGo;
    net::PendingRequest m_claimGuard{{core::MsgID::AWARD_LIST_GET_AWARD}, 10, "award list claim"};
};

// One goods row of the half-soul exchange.
class AwardHalfSoulItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _goodRoot;
    engine::Ref<engine::GameObject> _item;
    engine::Ref<gui::UILabel> _price;
    engine::Ref<gui::UILabel> _labelChangeTimes;
    engine::Ref<gui::UIButton> _btnOk;
    int32_t goodsId = 0;
    int32_t exchangesLeft = 0;
    std::function<void(AwardHalfSoulItem&)> onExchange;

    void setData(const module_active::PBSoulAddDiamond& goods);
    void start() override;
    static void describe(engine::Fields& f);

private:
    bool m_cardMade = false;
    engine::Subscriptions m_clicks;
};

class AwardTemplateHalfSoulExchange : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateHalfSoulExchange";
    static constexpr float kRowStep = 160;
    engine::Ref<engine::GameObject> _itemRoot;
    engine::Ref<engine::GameObject> _goodsItem;
    engine::Ref<gui::UIPanel> _Panel;
    engine::Ref<gui::UIPanel> _contentPanel;

    void setData(const activities::AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    const std::vector<engine::Ref<AwardHalfSoulItem>>& rows() const { return perGo; }
    bool exchangePending() const { return m_exchangeGuard.pending(); }
    void onExchange(AwardHalfSoulItem& row);
    static void describe(engine::Fields& f);

private:
    void fill(const module_active::PBSoulAddDiamondList& list);
    std::vector<engine::Ref<AwardHalfSoulItem>> perGo;
    net::PendingRequest m_exchangeGuard{{core::MsgID::AWARD_SOUL_EXCHANGE}, 10, "half-soul exchange"};
};

void registerAwardListPages();

}  // namespace features::tasks

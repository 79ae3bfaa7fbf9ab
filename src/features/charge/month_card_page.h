// The month card's award page ("panels/award/AwardTemplateMonthCard"), which also serves the
// first-charge gift: the entry's id chooses the block. The month card block reads the card's
// activity (its expiry and whether today's award waits) at every fill; the first-charge block
// asks the server for the gift's items and shows the go-to-charge or the claim button by the
// gift activity's red point. A claim shows its result only through the activity notice that
// follows it.
#pragma once

#include <memory>
#include <vector>

#include "features/charge/award_page_base.h"
#include "net/pending_request.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UITexture;
}  // namespace gui
namespace module_charge {
class PBEnterFirstChargeGiftRes;
}

namespace features::charge {

class AwardTemplateMonthCard;

// The month card block.
class AwardTemplateMonthCardRoot {
public:
    static constexpr float kLineLift = 45;

    void bind(AwardTemplateMonthCard& page, engine::GameObject* root);
    void setData();
    // Sends the day's claim while the award waits; a toast when it was claimed already.
    bool claim();
    engine::GameObject* root() const { return m_root.get(); }
    bool firstLineHidden() const { return m_firstLineHidden; }

private:
    AwardTemplateMonthCard* m_page = nullptr;
    engine::Ref<engine::GameObject> m_root, m_deadTime, m_buy, m_get, m_continue, m_already;
    std::vector<engine::Ref<engine::GameObject>> m_infos;
    bool m_firstLineHidden = false;
};

// The first-charge gift block.
class AwardTemplateFirstChargeRoot {
public:
    static constexpr int kAwardTipsIndex = 1;
    static constexpr int kEffectId = 6000100;

    void bind(AwardTemplateMonthCard& page, engine::GameObject* root);
    // `res` replaces the kept reply when given; the cells and the award picture are made once.
    void setData(std::shared_ptr<const module_charge::PBEnterFirstChargeGiftRes> res);
    void SetEffectShow(bool show);
    // Gives the award picture's icon back to the atlas.
    void release();
    const std::string& awardIcon() const { return m_path; }
    engine::GameObject* root() const { return m_root.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& cells() const { return m_items; }
    engine::GameObject* effect() const { return m_effect.get(); }

private:
    AwardTemplateMonthCard* m_page = nullptr;
    engine::Ref<engine::GameObject> m_root, m_buy, m_get, m_itemRoot, m_item, m_effect;
    engine::Ref<gui::UITexture> m_award;
    std::shared_ptr<const module_charge::PBEnterFirstChargeGiftRes> m_res;
    std::vector<engine::Ref<engine::GameObject>> m_items;
    std::string m_path;
    int m_bigWeaponId = 0;
};

class AwardTemplateMonthCard : public AwardPageBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateMonthCard";
    static constexpr double kClaimTimeoutSeconds = 10;

    AwardTemplateMonthCard();

    void SetEffectShow(bool show) override { m_first.SetEffectShow(show); }
    AwardTemplateMonthCardRoot& monthRoot() { return m_month; }
    AwardTemplateFirstChargeRoot& firstChargeRoot() { return m_first; }
    int awardId() const { return m_awardId; }

    void start() override;

protected:
    void fill() override;
    void onDestroy() override;

private:
    friend class AwardTemplateMonthCardRoot;
    friend class AwardTemplateFirstChargeRoot;
    void bindOnce();

    bool m_bound = false;
    int m_awardId = 0;
    AwardTemplateMonthCardRoot m_month;
    AwardTemplateFirstChargeRoot m_first;
    net::PendingRequest m_claim;
    net::PendingRequest m_firstClaim;
};

}  // namespace features::charge

// The award hub ("panels/AwardPopup"): the strip of reward-giving activities (those the award
// table lists, in its sort order) above one page per award, made from "panels/award/" and the
// award kind's page name. A level-locked award answers a tap with the open level; an award not
// yet or no longer running still opens its page. Pages derive from `AwardTemplateBase`.
#pragma once

#include <cstdint>
#include <string>

#include "features/activities/award_config.h"
#include "features/activities/icon_strip_hub.h"

namespace features::activities {

// One icon of the award hub: besides the strip icon's parts, an optional effect object loaded
// by path and shown on the icon.
class AwardIcon : public HubIcon {
public:
    // Destroys the current effect; a non-empty path loads and shows the new one.
    void setAwardEffect(const std::string& path);
    void setEffect(const std::string& path) override;
    engine::GameObject* effect() const { return mEffect ? mEffect.get() : nullptr; }
    static void describe(engine::Fields& f) { HubIcon::describe(f); }

private:
    engine::Ref<engine::GameObject> mEffect;
    std::string mEffectPath;
};

class AwardPopup : public IconStripHub {
public:
    static constexpr const char* kPath = "panels/AwardPopup";
    static constexpr const char* kPageFolder = "panels/award/";
    static constexpr int kFirstChargeAward = 37;
    static constexpr int kFirstChargeSound = 3008;
    static constexpr int kKitchenSound = 3005;
    static constexpr float kFewIconsX = -205;

    // One listed award, as its page gets it. The registry cell is looked up by id each time.
    struct AwardClass {
        int32_t awardId = 0;
        int32_t sort = 0;
        int32_t redDot = 0;
        int32_t realSort = 0;
        AwardConfig::AwardType awardType = AwardConfig::AwardType::None;
        std::string awardName;
        std::string awardDetail;
        std::string background;
        std::string awardIcon;
        std::string awardRequirement;
        std::string awardMainTexture;
        std::string awardIconEffect;
        const ActiveData::ActiveCell* activeData() const { return ActiveData::Instance().getActive(awardId); }
    };

    // An award as its table row gives it (no red dot, no place in the list yet).
    static AwardClass awardClassOf(int32_t awardId, const AwardConfig::AwardData& row);
    // The hub's list from the registry and the table, sorted; a listed activity the table
    // lacks is logged and left out.
    static std::vector<AwardClass> checkAwardData();
    const AwardClass* awardClass(int32_t awardId) const;
    const std::string& lastMusic() const { return mLastMusic; }
    static void describe(engine::Fields& f);

protected:
    void initialize(const core::BundlePtr& bundle) override;
    std::vector<HubEntry> buildList() override;
    std::string pageTemplate(int32_t id) const override;
    void setPageData(engine::GameObject& page, const HubEntry& entry) override;
    bool timeLockedOpens() const override { return true; }
    void resetStrip(size_t count) override;
    void afterChoice(const HubEntry& entry, bool click, bool refresh) override;
    void onBack() override;
    void onUnlisted() override { close(); }
    int32_t askedId(const core::BundlePtr& bundle) const override;

private:
    void SetEffectShow(int32_t chosen);
    std::vector<AwardClass> mAwardClass;
    std::string mLastMusic;
};

// The base of the award hub's pages.
class AwardTemplateBase : public HubPage {
public:
    virtual void setData(const AwardPopup::AwardClass& info) { (void)info; }
    // The first-charge page shows its effect while its award is the chosen one.
    virtual void showFirstChargeEffect(bool show) { (void)show; }
};

void registerAwardHub();

}  // namespace features::activities

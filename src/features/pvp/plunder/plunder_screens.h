// The plunder screens: the main screen with the treasures, their fragments, the avoid-war
// countdown and the compound; and the target list with tokens and the challenge (what follows
// a fight is in plunder_results.h). Every reply they wait for releases their lock, whatever it
// holds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/textures/held_picture.h"
#include "core/bundle.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIButton;
}  // namespace gui

namespace features::pvp {

class PlunderFragmentRootScript;

// The rules of the main screen that tests drive without the screen.
struct PlunderRules {
    // The treasures by quality, best first; ties by treasure id, missing records last.
    static std::vector<module_plunder::PBPlunderFragListInfo> sortTreasures(
        const module_plunder::PBPlunderPropsList& list);
    // Where the strip scrolls from x one step left or right, with n entries w wide: fewer than
    // six never scroll, and the strip stays within [-w(n-5), 0]. None: no move.
    static std::optional<float> stripTarget(float x, float w, int n, bool left);
    // "{hh}:{mm}:{ss}" of a count of seconds (0 below 0).
    static std::string clock(std::int64_t seconds);
    // A keepsake value in hundredths of a percent: 1550 -> "15.5%", 1500 -> "15%".
    static std::string percent(std::int32_t value);
    // The held count of an item, worn items included.
    static int held(int itemId);
    // A name for a label: another player's name with its markup escaped, in the colour of the
    // quality.
    static std::string coloured(const std::string& name, int color);
    static std::string itemName(int itemId, bool coloured = true);
};

class PlunderPopup : public ui::PanelBase {
public:
    static constexpr int kFragmentSlots = 6;
    static constexpr float kStripWidth = 90.0f;
    static constexpr int kGlowEffect = 5000000;
    static constexpr int kWindowBackground = 17;
    static constexpr const char* kBackgroundPicture = "textures/heros/back/back_hero003.jpg";
    static constexpr const char* kMusic = "audio/music/ui";
    static constexpr const char* kCompoundSound = "audio/sound/db_hecheng";
    // How long after a complete treasure's entry is built the guide hears of it.
    static constexpr double kCompleteTriggerDelay = 1.5;

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onEnable() override;
    bool onBackKey() override;
    void OnClickEquip();
    // The compound button's glow: shown while every fragment of the shown treasure is held.
    bool glowShown() const;
    const assets::HeldPicture& background() const { return m_background; }
    const assets::HeldPicture& window() const { return m_window; }
    int selectedId() const { return mSelectId; }
    const std::vector<module_plunder::PBPlunderFragListInfo>& treasures() const { return m_treasures; }
    bool maskShown() const;
    void OnClickCompound();
    // A tap on fragment `slot` of the shown treasure.
    void OnClickFragment(int slot);
    void SelectTreasure(int propsId);
    void OnClickAvoid();
    // The selected treasure's detail.
    void OnClickPicture();
    void PreDestroy() override;
    // The shown treasure's picture.
    std::string picturePath() const;
    PlunderFragmentRootScript* carousel() const { return m_carousel.get(); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    const module_plunder::PBPlunderFragListInfo* selected() const;
    void setTreasures(const module_plunder::PBPlunderPropsList& list);
    void setMask(bool on);
    int selectedIndex() const;
    // The strip entries, one a treasure, with the dots of the complete sets.
    void buildStrip();

    std::vector<module_plunder::PBPlunderFragListInfo> m_treasures;
    int mSelectId = 0;
    bool m_dataing = false;  // a treasure change runs: strip taps wait
    // The shop goods that sell the avoid-war writ, as the entry (or the latest purchase) told.
    std::shared_ptr<const module_shop::PBShopGoodsInfo> mAvoidGoods;
    std::int64_t m_avoidEndMs = 0;
    std::int64_t m_shownSeconds = -1;
    net::PendingRequest m_compound;
    engine::Ref<gui::UILabel> m_title, m_avoid, m_token, m_avoiding;
    engine::Ref<engine::GameObject> m_mask, m_stripTemplate, m_stripRoot, m_timeParent, mEffect;
    assets::HeldPicture m_background, m_window;
    std::string lastMusic;  // the music before the screen opened, played again on the way out
    // The guide hears of each complete set of a built strip a moment later.
    struct PendingTrigger {
        int propId = 0;
        double left = 0;
    };
    std::vector<PendingTrigger> m_triggers;
    engine::Ref<gui::UIButton> m_btnCompound;
    engine::Ref<PlunderFragmentRootScript> m_carousel;
    std::vector<engine::Ref<engine::GameObject>> m_strip;

public:
    PlunderPopup();
};

class PlunderTargetItem;

class PlunderTargetSelectPopup : public ui::PanelBase {
public:
    static constexpr int kRows = 4;
    static constexpr float kSlideFrom = 640.0f;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kSlideStagger = 0.03;
    static constexpr const char* kGuideKey = "plundertargetselect_targetitem_";
    PlunderTargetSelectPopup();
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onEnable() override;
    bool onBackKey() override;
    void OnTargetSelect(int roleId, int type, bool isMulti);
    void OnClickRefresh();
    // A challenge or a refresh is on its way: the list takes neither.
    bool pending() const { return _btnStatus.pending(); }
    PlunderTargetItem* row(int index) const;
    int rows() const { return static_cast<int>(mTargetList.size()); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void fill(const std::shared_ptr<const module_plunder::PBPlunderGetChallengeListRes>& res);
    void challenge(int roleId, int type, bool isMulti);

    std::shared_ptr<const module_plunder::PBPlunderGetChallengeListRes> m_res;
    std::vector<engine::Ref<engine::GameObject>> mTargetList;
    int mFragId = 0;
    int mPlunderTokenNum = 0;
    bool mMultiPlunder = false;
    std::int64_t m_avoidEndMs = 0;  // the own protection's end; 0 once its countdown ended
    // The list's one request at a time: a challenge or a refresh, open again on its reply, a
    // refreshed list or a refusal.
    net::PendingRequest _btnStatus;
    engine::Ref<gui::UILabel> m_token, m_avoid;
    engine::Ref<gui::UISprite> m_tokenIcon;
    engine::Ref<engine::GameObject> m_rowTemplate, m_itemRoot;
};

}  // namespace features::pvp

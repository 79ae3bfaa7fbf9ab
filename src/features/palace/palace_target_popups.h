// The screens on a visited palace: the target palace popup with its bless, curse and rob
// sections ("panels/palace/PalaceTargetPopup"), the one confirmation popup of every palace
// action ("panels/palace/PalaceConfirmPopup") and the victory popup after a palace battle
// ("panels/palace/PalaceAttackRltPopup").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_model.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}
namespace ui {
class UISprites;
class UILabelCountDown;
}
namespace features::social {
class TitleSpt;
}  // namespace features::social

namespace features::palace {

class TargetPlayerHead;

// A price line of one text, or of a text, a sprite and a text side by side; one empty text hides
// the line's holder.
class PalaceConsumeLabel : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _leftLabel, _rightLabel, _singleLabel;
    engine::Ref<gui::UISprite> _centerSprite;

    void SetData(const std::string& centerLabel);
    void SetData(const std::string& left, const std::string& spriteName, const std::string& right);
    static void describe(engine::Fields& f);
};

// One section (bless, curse, rob) of the target popup: the texts its title, upper line and price
// line show (each only when set), and what its button does.
struct TargetSection {
    enum class Action { None, Toast, Bless, Curse, Rob };
    struct Lower {
        std::string left, sprite, right;  // all empty: the line hides
    };
    std::optional<std::string> title, upper;
    std::optional<Lower> lower;
    Action action = Action::None;
    std::string toast;  // the text key of a Toast action
    // The curse section's extras: whether the upper line's holder shows, whether the "no curse"
    // picture or the laid curse's icon shows, and that curse's item.
    std::optional<bool> upperHolder, noneShown;
    int curseItem = 0;
};
struct TargetSections {
    TargetSection bless, curse, rob;
};
// The three sections of a visited palace. `cdSecs` is the plunder cooldown's time left when the
// popup follows one that runs over its limit (its line then takes the rob's upper line); the
// bless count is the bag count of the blessing's price item.
TargetSections targetSections(EPalaceTargetType from, const C_PSTarget& target, const C_PSHost& host,
                              const CPalace& palace, std::optional<int> cdSecs);

// The plunder cooldown's line: the seconds left as hours, minutes and seconds, in red.
std::string plunderCdLine(int secs);

// What a rob tap does, in order: a cooldown over its limit asks the clearing price (not on a
// revenge); no completed period refuses; an own shielded palace asks to give up the shield;
// else the rob goes out.
enum class RobStep { AskClearPrice, NotYet, ConfirmShield, Rob };
RobStep robStep(EPalaceTargetType from, const C_PSHost& host, const CPalace& palace);

class PanelTargetPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceTargetPopup";

    engine::Ref<gui::UILabel> _title;
    engine::Ref<gui::UILabel> _labelBlessTitle, _labelBlessTopLabel;
    engine::Ref<gui::UILabel> _labelCurseTitle, _labelCurseTopLabel;
    engine::Ref<gui::UILabel> _labelRobTitle;
    engine::Ref<ui::UIRichLabel> _labelRobTopLabel;
    engine::Ref<PalaceConsumeLabel> _labelBlessBottomLabel, _labelCurseBottomLabel, _labelRobBottomLabel;
    engine::Ref<gui::UIButton> _btnBless, _btnCurse, _btnStruggle;
    engine::Ref<gui::UISprite> _none;
    engine::Ref<gui::UITexture> _naughtyTexture;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<gui::UILabel> _labelAttackPlayerNameAndLevel, _labelAttackPlayerPower, _labelTip;
    engine::Ref<engine::GameObject> _normalPanel, _goldPanel;
    // The visited player's VIP row and month-card mark, and the picture of the palace's hero.
    engine::Ref<ui::UISprites> _labelAttackPlayerVip;
    engine::Ref<engine::GameObject> _labelAttackPlayerYueka;
    engine::Ref<gui::UITexture> HaremAnimRoot;
    // The visited player's portrait and the holder of their title.
    engine::Ref<TargetPlayerHead> _targetPlayerHeadImage;
    engine::Ref<engine::GameObject> _targetTitle;

    PanelTargetPopup();
    features::social::TitleSpt* targetTitle() const { return mTargetTitle.get(); }
    const TargetSections& sections() const { return m_sections; }
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void update() override;
    void onDestroy() override;
    void onBlessClick();
    void OnCurseTarget();
    void onStruggleClick();
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    CPalace* palace() const;
    void close();
    void showHaremPicture(const CPalace& palace);
    // The cooldown's seconds left while its line shows; nothing otherwise.
    std::optional<int> cdLineSecs() const;
    void press(const TargetSection& section);
    void showCurseIcon(int itemId);
    bool m_pictureTried = false;
    VipRowAnchor m_vipAnchor{3, 4, 5};
    engine::Ref<features::social::TitleSpt> mTargetTitle;
    int m_palaceId = 0;
    EPalaceTargetType m_from = module_palace::E_PALACE_TARGET_TYPE_NONE;
    engine::Ref<ui::UILabelCountDown> mCD;
    int m_cdShown = -1;  // the seconds the cooldown line shows now, -1 while it does not
    std::string mNaughtyRes;
    TargetSections m_sections;
    net::PendingRequest m_guard;
};

// What the confirmation shows for its type: the main tip, the OK label and the two side tips
// (blessings left and the price), each set only when it has a value; `close` when the price or
// the curse it names is missing, so that nothing is confirmed without its cost.
struct ConfirmContent {
    bool close = false;
    bool hideLeft = false, hideRight = false;
    std::optional<std::string> tip, ok, left, right;
};

class PalaceConfirmPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceConfirmPopup";
    enum ConfirmType { None = 0, Bless = 1, AvoidingPlunder = 2, Naughty = 3, Harvest = 4, Speedup = 5, ClearCD = 6 };

    engine::Ref<ui::UIRichLabel> _tip, _rightTip;
    engine::Ref<gui::UILabel> _laftTip;
    engine::Ref<gui::UILabel> _btnOkLabel;
    engine::Ref<gui::UIButton> _btnOk, _btnCancel, _btnBack;

    // The content of a confirmation from the palace model, the chosen curse and the bundle's
    // price and drop.
    static ConfirmContent content(ConfirmType type, int palaceId, int naughtyId,
                                  const module_drop::PBConsume* consume, const module_drop::PBDropList* drop);

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onOk();
    ConfirmType type() const { return m_type; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void close();
    ConfirmType m_type = None;
    EPalaceTargetType m_from = module_palace::E_PALACE_TARGET_TYPE_NONE;
    int m_palaceId = 0;
    int m_naughtyId = 0;
    std::shared_ptr<const module_drop::PBConsume> m_consume;
    std::shared_ptr<const module_drop::PBDropList> m_drop;
};

// The visited player's quality colour index (the leader's of a non-player, else the main
// hero's); nothing when a record is missing or the target has no display.
std::optional<int> targetQuality(const C_PSPlayerInfo& target);

// The victory popup: both sides' portraits, the glow and the star sprite of the battle, what was
// won as item cards laid out around the middle.
class PalaceAttackRltPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceAttackRltPopup";

    engine::Ref<engine::GameObject> RoleInfo1, RoleInfo2;
    engine::Ref<engine::GameObject> WinTitle, _title, _mask, _root, _DropItem;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static std::string starSprite(int star);
    // The x of drop `index` of `count`, `width` apart around 0.
    static float dropX(int count, int index, float width);
    int dropCount() const { return m_drops; }
    bool isWin() const { return mIsWin; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void close();
    bool mIsWin = false;
    engine::Vec2 mSize{120, 120};
    int m_drops = 0;
};

}  // namespace features::palace

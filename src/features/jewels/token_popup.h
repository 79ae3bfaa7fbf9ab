// The keepsake screen's rules ("panels/TokenPopup": information, upgrade and refine tabs): the
// attribute lines, the experience a level needs, the level an upgrade would reach, which bag
// keepsakes automatic adding feeds, how a selection fills the material slots, the price by
// currency, and whether a refine must first be confirmed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/items/pack_data.h"
#include "net/pending_request.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace ui {
class UITextureSpecify;
}

namespace features::jewels {

class TokenInfoPanel;
class TokenNavigationItem;
class TokenUpgradePanel;
class TokenRefinePanel;

// The keepsake screen ("panels/TokenPopup", {"TeamPos", "TokenIndex", "TabIndex"}): the worn
// keepsake's picture, name and wearer, the navigation between the hero's two keepsake slots,
// and the information, upgrade and refine tabs, refilled from the bag after every reply.
// Upgrade and refine go through one guard, opened by their results, any refusal, a reconnect or
// a time-out.
class TokenPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/TokenPopup";
    enum class TabIndex { None = 0, Info = 1, Upgrade = 2, Refine = 3 };
    enum class CallType { Refresh = 0, Upgrade = 1, Refine = 2 };

    // An attribute value: a percentage of hundredths when the attribute's flag is 1
    // (500 "5%", 250 "2.5%", 125 "1.25%"), else the number.
    static std::string CalcValue(bool isPercent, int value);
    // The line of a keepsake's base attribute with its refine attribute: "" without a base;
    // without a refine "Token_CurrentProperty" with the base; the same attribute once with the
    // values added under `key`; two attributes each under `key`, joined by `split` (nothing at
    // all when the refine value is below 1).
    static std::string MakePorperLabel(int baseType, int refineType, int value1, int value2, const std::string& key,
                                       const std::string& split);

    static constexpr double kRequestTimeout = 10.0;
    static constexpr int kLeadPackPos = 1;

    engine::Ref<gui::UIButton> mTabInfo, mTabUpgrade, mTabRefine, mBtnClose, mBtnLeft, mBtnRight;
    engine::Ref<engine::GameObject> mInfo, mUpgrade, mRefine;  // the tabs' areas
    engine::Ref<TokenInfoPanel> mInfoPanel;
    engine::Ref<TokenUpgradePanel> mUpgradePanel;
    engine::Ref<TokenRefinePanel> mRefinePanel;
    std::vector<engine::Ref<TokenNavigationItem>> mNavs;  // keepsake slots 1 and 2
    engine::Ref<ui::UITextureSpecify> mBgTexture, mTokenTexture;  // the background, the keepsake's picture
    static constexpr int kBackgroundId = 101;
    static constexpr float kPictureScale = 0.6f;
    engine::Ref<gui::UILabel> mName, mWearer;
    engine::Ref<engine::GameObject> mFrameRoot;  // where the scrolling frame goes

    void SwitchTab(TabIndex tab);
    // The other keepsake slot.
    void ChangeTokenIndex();
    // Sends the upgrade with the fed keepsakes; nothing fed or the last level: a toast.
    void onUpgrade(const std::vector<int>& poses);
    // Sends the refine (the refine tab asked first when a raised copy would be used).
    void onRefine();

    TabIndex tab() const { return mTab; }
    int tokenIndex() const { return mTokenIndex; }
    std::vector<int> slots() const;
    int previewLevels() const;
    bool refineAlert() const;
    const net::PendingRequest& guard() const { return mBtnStatus; }
    ui::ScrollFrame* frame() const { return m_frame.get(); }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void makeFrame();
    void Init();
    bool getTokenInfo();
    void refill(CallType type);
    void setNavigation();
    void onNavClick(TokenNavigationItem& item);
    void calcDot();

    engine::Ref<ui::ScrollFrame> m_frame;
    int mTeamPos = 0;
    int mTokenIndex = 1;
    TabIndex mTab = TabIndex::Info;
    items::GridPtr mRecord;
    int mTokenId = 0, mLevel = 0, mExpTotal = 0, mDegree = 0;
    int mShownPicture = 0;  // the keepsake whose picture is loaded
    int mBaseType = 0, mBaseValue = 0, mRefineType = 0, mRefineValue = 0;
    net::PendingRequest mBtnStatus{{core::MsgID::TOKEN_POPUP_UPGRADE, core::MsgID::TEAM_TOKEN_REFRESH,
                                    core::MsgID::TOKEN_POPUP_REFINE},
                                   kRequestTimeout,
                                   "keepsake"};
};

// The cumulative UpgradeExp of a keepsake's level row, -1 without a row.
int tokenUpgradeExpOf(int tokenId, int level);
// The bag's keepsakes nobody wears, in bag order, but the one at `exceptPos`.
items::GridList freeTokenGrids(int exceptPos);

// A keepsake's experience within its level from its total `exp`, and what the next level needs
// (-1 at the last level). `upgradeExp(level)` is the level row's cumulative UpgradeExp, -1 when
// the row is missing.
int tokenExpInLevel(int exp, int level, const std::function<int(int level)>& upgradeExp);
int tokenExpNeed(int level, const std::function<int(int level)>& upgradeExp);

// How many levels feeding `fed` experience raises a keepsake with `inLevel` experience in its
// level: `needAt(k)` is what the k-th next level needs (-1 past the last level).
int tokenPreviewLevels(int inLevel, int fed, const std::function<int(int step)>& needAt);

// A bag keepsake as automatic adding and the select screen see it.
struct TokenCandidate {
    int pos = 0;
    int id = 0;
    int color = 0;
    int level = 0;
    bool worn = false;
    bool hasDefine = false;  // a token_define_config row exists
    int tokenIndex = 0;      // its TokenIndex
};
// The keepsakes automatic adding feeds, cheapest first: not worn and (without a definition
// row, with a TokenIndex below 1, or of colour 4 or below); ordered by colour, level and id so
// that the lowest colour and level come first.
std::vector<int> tokenAutoAddPositions(const std::vector<TokenCandidate>& bag);

// The material slots after the select screen returned `poses` for the slot `index` pressed
// (-1 for automatic adding): slots whose keepsake is still chosen keep it, the first new one
// goes into the pressed slot, the rest into the first empty slots, extras are dropped; -1 marks
// an empty slot.
std::vector<int> tokenSlotsAfterSelect(const std::vector<int>& slots, const std::vector<int>& poses, int index);

// The price of feeding the keepsakes, summed per currency (ConsumeType -> sum of Consume).
struct TokenConsume {
    int consumeType = 0;
    std::int64_t consume = 0;
};
std::map<int, std::int64_t> tokenUpgradeCost(const std::vector<TokenConsume>& fed);

// A free bag copy of the refined keepsake, which a refine may take as its material.
struct TokenCopy {
    int degree = 0;  // refine degree, 0 without an extension
    int level = 0;
};
// Whether refining must be confirmed first: enough copies are free but fewer than needed are
// fresh (degree 0 and level below 2), so a raised copy would be used up.
bool tokenRefineAlert(int needed, const std::vector<TokenCopy>& freeCopies);

}  // namespace features::jewels

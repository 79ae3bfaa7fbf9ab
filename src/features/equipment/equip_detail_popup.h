// The equipment detail popup ("panels/EquipDetailPopup": "teamPos", "type", "index"): the card of
// one worn piece of a team slot (name, level, refine stars), previous and next steps over the
// slot's worn pieces, and the four views that act on it behind their tab buttons: information
// (`EquipDetails`), upgrade, evolution and refining.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/equipment/equip_base.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace gui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui

namespace ui {
class ScrollFrame;
}  // namespace ui

namespace features::equipment {

class EquipUpgrate;
class EquipEvolution;
class EquipJingLian;
class EquipTopList;

// The popup's views, as the bundle's "type" numbers them.
enum class EquipPartType : int { None = 0, Infos = 1, Upgrade = 2, Evolution = 3, JingLian = 4 };

// The information view: level, description and the first two attributes, and the door to the
// change popup.
class EquipDetails : public EquipBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> buttonChange;
    engine::Ref<gui::UILabel> mLabelPropety1, mLabelValue1, mLabelPropety2, mLabelValue2, mLabelLevel, mLabelDes;

    void RefreshInfos(int teamPos, int index, const items::GridPtr& props) override;
    void onChangeTab(mEquipSelectCallBack callBack) override;
    void onClickChange();

    void start() override;
    static void describe(engine::Fields& f);

private:
    int mIndex = -1;
    engine::Subscriptions m_subs;
};

class EquipDetailPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/EquipDetailPopup";
    static constexpr int mStarWidth = 63;
    static constexpr int mMaxIndex = 4;
    // The background's id in the background texture table.
    static constexpr int mBgTexId = 101;
    // The tutorial finds the frame's close button by this key.
    static constexpr const char* kCloseKey = "equipdetail_btnclose";
    // Swipe directions as the gesture reports them.
    static constexpr int kSwipeLeft = 4;
    static constexpr int kSwipeRight = 8;

    engine::Ref<gui::UILabel> mLabelName, mLabelLevel;
    // The background texture, the swipe area, the frame's parent and the money bar's parent.
    engine::Ref<gui::UITexture> mTexBackGround;
    engine::Ref<engine::GameObject> mGoSlideRoot, mTranCenterRoot, mBarTrans;
    engine::Ref<gui::UISprite> mSpriteStars;
    engine::Ref<engine::GameObject> mBtnPrev, mBtnNext, mBtnClose;
    engine::Ref<engine::GameObject> mBtnInfos, mBtnUpgrade, mBtnEvolution, mBtnJL;
    engine::Ref<EquipDetails> mInfos;
    engine::Ref<EquipUpgrate> mUpgrate;
    engine::Ref<EquipEvolution> mEvolution;
    engine::Ref<EquipJingLian> mJingLian;
    engine::Ref<EquipTopList> mEquipTop;

    // The view a bundle's type opens: None and Infos open the upgrade view.
    static EquipPartType openedView(int type);
    // The position `direction` (+1 or -1) steps from `index` to among `indexes`: wraps between 4
    // and 1, skips positions not listed, at most four steps; `index` itself with fewer than two.
    static int stepIndex(const std::vector<int>& indexes, int index, int direction);
    // The same over the worn entries (positions of at least 1) of a slot's list.
    static int stepIndex(const module_hero::PBHeroPropsPosList* list, int index, int direction);

    // What a tab button does while `current` shows: nothing when it is already shown, a
    // re-synchronisation of the radio buttons when upgrade or refining is asked while the shown
    // view animates, else the switch.
    enum class TabAction { Ignore, Resync, Switch };
    static TabAction tabAction(EquipPartType current, EquipPartType wanted, bool animating);
    // The title key of a view; empty for the information view, which keeps the title.
    static const char* titleKey(EquipPartType type);
    // The star strip's width for a star count.
    static int starWidth(int stars) { return stars * mStarWidth; }

    void initialize(const core::BundlePtr& bundle) override;
    // The back key closes the popup as its close button does, and is always consumed.
    bool onBackKey() override;
    void onClickTab(EquipPartType wanted);
    void step(int direction);
    // A swipe over the card area: left shows the next piece, right the previous one; up and
    // down do nothing.
    void onSlide(int direction);
    void onSelectIndex(int index);
    // The frame made at start (null without its template) and the background shown.
    ui::ScrollFrame* frame() const;
    const std::shared_ptr<engine::Texture2D>& background() const;
    int teamPos() const { return mTeamPos; }
    int index() const { return mCurIndex; }
    EquipPartType view() const { return mPartType; }
    EquipBase* activeView() const { return mCurBase.get(); }
    const std::vector<int>& listIndexes() const { return mListIndexes; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;
    void onDestroy() override;

private:
    struct Shared;
    void makeFrame();
    void loadBackground();
    void setTitle(const char* key);
    EquipBase* viewOf(EquipPartType type) const;
    void fillIndexes();
    bool InitCardInfo(bool containchild);
    void changeTo(EquipPartType type);
    void syncRadios();
    void refreshActive();
    void refreshStrip();
    void close();

    int mTeamPos = -1;
    int mCurIndex = 1;
    EquipPartType mPartType = EquipPartType::Upgrade;
    std::vector<int> mListIndexes;
    items::GridPtr mProps;
    engine::Ref<EquipBase> mCurBase;
    bool mOpened = false;
    engine::Ref<ui::ScrollFrame> m_frame;
    std::function<void()> m_redrawMoney;
    // What a late texture load finds: whether the popup is gone, and the texture shown.
    std::shared_ptr<Shared> m_shared;
};

}  // namespace features::equipment

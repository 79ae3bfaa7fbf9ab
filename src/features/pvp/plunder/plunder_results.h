// What follows a plunder fight: the result popup with both sides, the star title and the drops;
// the three face-down cards of the turn-over, each a card that turns in two halves; and the
// five-at-once list, whose rows bring their awards in one by one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "protocol/module_plunder.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UILabel;
class UITexture;
class UIWidget;
class TweenPosition;
class UIScrollView;
}  // namespace gui
namespace ui {
class CardBase;
}

namespace features::pvp {

class ResultRoleInfo;

// Registers the turn-over card and the five-at-once row.
void registerPlunderResultComponents();

class PlunderResultPopup : public ui::PanelBase {
public:
    static constexpr int kDropDepth = 5;
    PlunderResultPopup();
    void initialize(const core::BundlePtr& bundle) override;
    void OnClose();
    void onReplay();
    void onRePlunder();
    // The drops shown: the award without experience, then the fragment when taken.
    const std::vector<module_props::PBPropsInfo>& drops() const { return m_drops; }
    // The x of row i of n: one centred line, 120 apart.
    static float dropX(int i, int n) { return 120.0f * (static_cast<float>(i) - (n - 1) / 2.0f); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    engine::Ref<ResultRoleInfo> RoleInfo1, RoleInfo2;
    engine::Ref<engine::GameObject> WinTitle, _title, _mask, _dropRoot, _dropItem, _getGo, _noGetGo;
    engine::Ref<gui::UILabel> _getFragmentLabel;
    core::BundlePtr m_bundle;
    std::shared_ptr<const module_plunder::PBPlunderChallengeResultRes> m_res;
    std::vector<module_props::PBPropsInfo> m_drops;
    std::vector<engine::Ref<engine::GameObject>> m_dropRows;
    bool mPlunderAgain = false;
    bool m_closing = false;
    net::PendingRequest m_again;
};

// One turn-over card: face down with an idle pulse until it turns about its vertical axis, the
// first half showing the back, the second the prize.
class PlunderResultRotateItem : public core::MonoBase {
public:
    static constexpr int kTurnEffect = 5000004;
    static constexpr double kEffectSeconds = 1.5;
    static constexpr const char* kIdleScript =
        "Repeat(10000,Sequence(Delay(rand*1+0.5),ScaleTo(0.8,0.8,0.8,0.1),ScaleTo(1.1,1.1,1.1,0.12),"
        "ScaleTo(1,1,1,0.5,easeOutElastic)))";

    std::function<void(int)> OnCardClick;
    float Duration = 0.6f;  // seconds for a whole turn; the template's field

    void createCard(int32_t id, int32_t infoId, int32_t type);
    void setBackground(const std::shared_ptr<engine::Texture2D>& texture);
    void playEffect();
    void RotateCard(std::function<void()> callback);
    void OnClick();

    bool IsOver() const { return mIsOver; }
    int Index() const { return mIndex; }
    void setIndex(int index) { mIndex = index; }
    int PropsType() const { return mPropsType; }
    void setPropsType(int type) { mPropsType = type; }
    int ItemCount() const { return mItemCount; }
    void setItemCount(int count);
    const std::string& itemName() const { return mItemName; }
    ui::CardBase* card() const { return m_card.get(); }

    static void describe(engine::Fields& f);

protected:
    void awake() override;
    void start() override;

private:
    void secondHalf();

    engine::Ref<engine::GameObject> RotateRoot, _cardRoot, forward, mEffect;
    engine::Ref<gui::UILabel> ItemName, ItemNum;
    engine::Ref<gui::UITexture> Background;
    engine::Ref<ui::CardBase> m_card;
    std::function<void()> m_done;
    engine::Subscriptions m_subs;
    bool mIsOver = false;
    int mIndex = 0;
    std::string mItemName;
    int mColor = -1;
    int mPropsType = 0;
    int mItemCount = 0;
};

class PlunderTurnCardPopup : public ui::PanelBase {
public:
    static constexpr int kCards = 3;
    static constexpr const char* kCardBack = "textures/pvp/plunder_trun_bg.png";
    static constexpr const char* kAssistant = "textures/heros/battle/plunder_zhuli_png";
    PlunderTurnCardPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override { return true; }  // swallowed: the cards must be seen through
    void onCardClick(int index);
    void OnClose();
    void OnAgain();
    void PreDestroy() override;
    bool buttonsEnabled() const { return m_buttonsOn; }
    bool cardsBuilt() const { return !mRotateItems.empty(); }
    // Whether card `index` has turned (or is turning).
    bool turned(int index) const;
    PlunderResultRotateItem* card(int index) const;
    bool plunderAgain() const { return mPlunderAgain; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void buildCards(std::shared_ptr<engine::Texture2D> texture);
    void onAssistant(std::shared_ptr<engine::Texture2D> texture);
    void onCards(const module_plunder::PBPlunderCardTurnOverRes& res);
    void showCard(int index, const module_props::PBPropsInfo& entry);
    void chosenTurned(int index, const module_props::PBPropsInfo& first, bool ends);
    bool allTurned() const;
    void setButtonEnable(bool on);

    engine::Ref<engine::GameObject> _rotateCradRoot, _rotateCardItem, _mask, _btnAgain, _btnTitle;
    engine::Ref<gui::UITexture> _zhuli;
    engine::Ref<gui::UILabel> _drop;
    std::vector<engine::Ref<PlunderResultRotateItem>> mRotateItems;
    std::shared_ptr<engine::Texture2D> mBackgroundTex, m_zhuliTex;
    core::BundlePtr mBundle;
    bool mPlunderAgain = false;
    int mFragId = 0, mRoleType = 0, mRoleId = 0;
    int mSelectCardIndex = -1;
    bool m_buttonsOn = false;
    bool m_closing = false;
    net::PendingRequest m_turn;
    net::PendingRequest m_again;
};

// One row of the five-at-once list: the fight's number, whether it took the fragment, and its
// awards sliding in one after the other. The row finishes when the last award lands or on a
// tap, whichever comes first, once.
class PlunderMultiResultItem : public core::MonoBase {
public:
    struct PlunderMultiItemData {
        int rank = 0;  // 1-based fight number
        int fragId = 0;
        int result = 0;  // ePlunderResult
        std::vector<module_props::PBPropsInfo> turnDrops;
        module_drop::PBDropList battleDrop;
        std::function<void(PlunderMultiResultItem&)> onFinish;
    };

    float m_fromPosX = 300.0f;
    float m_durationTime = 0.2f;

    void initialize(PlunderMultiItemData data);
    // Ends every award's slide at once and finishes the row.
    void OnTapFinish();
    int awardCount() const { return static_cast<int>(m_awards.size()); }
    bool finished() const { return m_finished; }

    static void describe(engine::Fields& f);

protected:
    void awake() override;

private:
    void finish();

    engine::Ref<gui::UILabel> _textSweep, _noGotLabel, _gotLabel;
    engine::Ref<engine::GameObject> _turnAwardRoot, _turnItem;
    std::vector<engine::Ref<gui::TweenPosition>> tweenArray;
    std::vector<module_props::PBPropsInfo> m_awards;
    std::function<void(PlunderMultiResultItem&)> mOnGridListDraw;
    bool m_finished = false;
};

class PlunderMultiResultPopup : public ui::PanelBase {
public:
    static constexpr float kRowHeight = 240.0f;
    static constexpr int kRowsInView = 3;
    PlunderMultiResultPopup();
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;
    void OnBackgroundTap();
    void OnClose();
    int shownRows() const { return m_shown; }
    bool got() const { return mGot; }
    PlunderMultiResultItem* row(int index) const;
    // Whether the list may be dragged: once every row has finished.
    bool listDraggable() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void showRow(int index);
    void rowFinished();

    std::shared_ptr<const module_plunder::PBPlunderChallengeX5Res> m_res;
    bool mGot = false;
    int m_shown = 0;
    int clickTimes = 0;
    double appendDeltaTime = 0.2;
    // Seconds until the next row shows; negative while the shown row has not finished.
    double m_untilNext = 0.2;
    bool m_fast = false;
    bool m_closed = false;
    engine::Ref<engine::GameObject> m_template, m_list;
    engine::Ref<gui::UIScrollView> m_scroll;
    std::vector<engine::Ref<PlunderMultiResultItem>> m_rows;
};

}  // namespace features::pvp

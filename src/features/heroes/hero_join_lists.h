// The bond lists: one column of bars, one bar per bond row, in four places (the team panel's
// information view, the hero detail screen, the support popup's sections and another player's
// team). They share the rows, the bar fill and the member cards, and differ only in a layout
// policy: where the first bar sits, the step between bars, whether bars are reused or cloned
// anew, and which size they set. Every bar and member card is a clone of a template inside
// the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/heroes/hero_join_rows.h"

namespace engine {
class Fields;
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace gui
namespace module_card_luck {
class PBCardLuckInfo;
}
namespace module_hero {
class PBHeroDetailInfo;
}

namespace features::heroes {

// The bar of one bond: title, text, ornaments and the member cards at (i - n) x 70.
class JoinBarBase : public engine::Behaviour {
public:
    static constexpr engine::Color kInactive{0.5f, 0.5f, 0.5f, 1};
    static constexpr float kCardStep = 70;
    static constexpr float kCardScale = 0.6f;

    engine::Ref<engine::Transform> mTransRoot;
    engine::Ref<engine::GameObject> mGoHeroJoinCard;
    engine::Ref<gui::UILabel> mLabelTitle;
    engine::Ref<gui::UILabel> mLabelDes;
    engine::Ref<gui::UISprite> mSpriteLeft;
    engine::Color mColorGreen{0, 120 / 255.0f, 0, 1};
    engine::Color mColorBlack{20 / 255.0f, 5 / 255.0f, 0, 1};
    // The series that colour an inactive hero member (another player's team); none: the own
    // main and support teams.
    std::optional<std::vector<int>> memberSeries;

    // Fills the bar from the row; answers the bar's height.
    int onSetJoinInfo(const JoinDetailData& data);
    // The member cards of the last fill, in order.
    const std::vector<engine::Ref<HeroJoinCard>>& cards() const { return m_cards; }

    static void describe(engine::Fields& f);

protected:
    // Where the member cards of a fill go.
    virtual engine::Transform* cardRoot() = 0;
    virtual int filledHeight() const = 0;
    virtual void colour(bool active);
    bool cardInColour(const JoinDetailData& data, size_t member) const;

    std::vector<engine::Ref<HeroJoinCard>> m_cards;
};

// The detail screen's and the support popup's bar: filled once, cards straight under the root.
class TpDetailJoinBar : public JoinBarBase {  // the component's template name
public:
    engine::Ref<gui::UISprite> mSpriteRight;

    // Re-colours a filled bar after the row's activity changed.
    void onRefershActive(const JoinDetailData& data);  // spelled as the callers spell it

    static void describe(engine::Fields& f);

protected:
    engine::Transform* cardRoot() override;
    int filledHeight() const override;
    void colour(bool active) override;
};

// The team panel's bar: refilled for every hero, each fill under a fresh copy of the card root
// so the last hero's members go.
class TpTeamJoinBar : public JoinBarBase {  // the component's template name
public:
    engine::Ref<gui::UIWidget> mFrameWidget;
    engine::Ref<engine::Transform> mRoot;

    static void describe(engine::Fields& f);

protected:
    engine::Transform* cardRoot() override;
    int filledHeight() const override;
};

// Another player's bar: members in colour by that player's series.
class UserJoinBar : public TpTeamJoinBar {};  // the component's template name

struct JoinListLayout {
    float firstY = 0;
    float step = -110;
    bool reuseBars = true;       // false: a new clone for every row, every fill
    bool sizeBackground = true;  // the background becomes 71.5 + 110 x rows high
};

// The column of bars shared by the four lists.
class JoinListBase : public engine::Behaviour {
public:
    static constexpr float kBackgroundBase = 71.5f;
    static constexpr float kRowStep = 110;

    engine::Ref<JoinBarBase> mTpJoinBar;  // the bar template
    engine::Ref<gui::UIWidget> mWidgetBg;
    std::vector<JoinDetailData> mJoinDatas;

    // The bars made so far, in row order (hidden ones included).
    const std::vector<engine::Ref<JoinBarBase>>& bars() const { return m_bars; }
    // The bars shown now.
    std::vector<JoinBarBase*> shownBars() const;

protected:
    // Lays the bars out for mJoinDatas; answers 110 x rows + 60.
    float onSetDetails(const JoinListLayout& layout);
    // The series that colour inactive members of the bars; none: the own teams.
    std::optional<std::vector<int>> m_memberSeries;
    std::vector<engine::Ref<JoinBarBase>> m_bars;
};

// The team panel's bond list of the shown hero.
class TpTeamJoins : public JoinListBase {  // the component's template name
public:
    void SetContent(int hId, int heroPos);
    // The hero's own bonds; the first member is the first hero of `heroId`'s series.
    void SetContent(const module_card_luck::PBCardLuckInfo& info, int heroId);
    void onSetDetails() { JoinListBase::onSetDetails({}); }

    static void describe(engine::Fields& f);
};

// Another player's bond list: rows from the hero's detail, members coloured by that player's
// series (set by the popup that shows the team).
class UserJoins : public JoinListBase {  // the component's template name
public:
    void setUserSeries(std::vector<int> series) { m_memberSeries = std::move(series); }
    void SetContent(const module_hero::PBHeroDetailInfo& info);
    void SetContent(const module_card_luck::PBCardLuckInfo& info, int heroId);
    void onSetDetails() { JoinListBase::onSetDetails({}); }

    static void describe(engine::Fields& f);
};

// One section of the support popup: the bonds of one main-team slot, built once and then only
// re-coloured.
class HeroJoinInfos : public JoinListBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelTitle;

    // Builds the section; answers its height (0 when nothing was built).
    float SetContent(int teamPos);
    void RefresContent(int teamPos);  // spelled as the callers spell it
    bool built() const { return m_built; }

    static void describe(engine::Fields& f);

private:
    bool m_built = false;
};

}  // namespace features::heroes

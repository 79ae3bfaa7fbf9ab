// The support team popup: the main team's slots and the six support slots as small cards, and
// one bond section per main-team slot below them. A team slot scrolls its section to the top;
// an open support slot opens the hero chooser; the server's new support team refreshes the
// support slots and every section's active marks and member colours.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}
namespace gui {
class UILabel;
class UIWidget;
}  // namespace gui
namespace ui {
class ScrollFrame;
}

namespace features::heroes {
class HeroCard;
class HeroJoinInfos;
}  // namespace features::heroes
namespace features::team {

// One slot card of the popup's rows.
class MyTeamProto : public engine::Behaviour {  // the component's template name
public:
    enum class ProtoType : int { team = 1, support = 2 };  // as the popup names them
    using ItemDeleteClick = std::function<void(int index)>;
    static constexpr float kCardScale = 0.75f;
    static constexpr int kCardDepth = 10;

    ProtoType mType = ProtoType::team;
    engine::Ref<engine::GameObject> mGoFrame;
    engine::Ref<engine::GameObject> mGOIconAdd;
    engine::Ref<gui::UILabel> mLabelLimitLevel;
    engine::Ref<gui::UILabel> mLabelName;
    engine::Ref<engine::GameObject> mGoLabelBg;
    ItemDeleteClick itemClick;
    int mIndex = -1;
    bool mLock = false;
    engine::Ref<heroes::HeroCard> mHeroCard;

    void start() override;
    void onSetHeroCard(int index, ProtoType type);
    void OnClick();

    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

class HeroSupportPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/HeroSupportPopup";
    static constexpr float kSlotStep = 85;
    static constexpr int kSupportSlots = 6;
    static constexpr double kScrollSeconds = 0.2;

    engine::Ref<engine::GameObject> mProtoInfos;
    engine::Ref<engine::GameObject> mProtoHero;
    engine::Ref<engine::Transform> mTransRoot;
    engine::Ref<engine::Transform> mTransTeamRoot;
    engine::Ref<engine::Transform> mTransSupRoot;
    engine::Ref<gui::UIWidget> mWidgetFrame;
    engine::Ref<engine::GameObject> mGoSelect;
    std::vector<engine::Ref<heroes::HeroJoinInfos>> mJoinInfos;
    std::vector<engine::Ref<MyTeamProto>> mTeams;
    std::vector<engine::Ref<MyTeamProto>> mSupports;
    std::map<int, float> mDicIndexPosese;  // spelled as the screen's code spells it

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickTeamHero(int index);
    void onClickSupportHero(int index);
    void onClickBack();

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void onSupportTeamChanged();

    engine::Ref<ui::ScrollFrame> m_frame;
};

}  // namespace features::team

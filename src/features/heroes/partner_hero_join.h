// The roster's bond page: one tab lists an expandable entry per main team member with the bonds
// the member can have, the other the heroes that would complete those bonds, most useful first.
// Each tab is built the first time it is shown and kept while the roster stays open.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/heroes/hero_join_calc.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Fields;
class GameObject;
class Transform;
}  // namespace engine
namespace ui {
class UIRadioButton;
}

namespace features::heroes {

class HeroJoinSimple;

class PartnerHeroJoin : public ui::PageBase {
public:
    enum class TabIndex : int { None = 0, TabJoin = 1, TabAdvice = 2 };

    static constexpr float ITEM_POSY = -152;  // the layout's name
    static constexpr float ITEM_SPACE = 10;
    static constexpr engine::Vec2 ITEM_ADVICE{600, 154};
    static constexpr int kAdviceFirstBatch = 6;
    static constexpr int kAdvicePerFrame = 4;

    engine::Ref<ui::UIRadioButton> m_tabJoin;
    engine::Ref<ui::UIRadioButton> m_tabAdvice;
    engine::Ref<engine::GameObject> m_heroProto;
    engine::Ref<engine::Transform> m_heroParent;
    engine::Ref<engine::GameObject> m_adviceProto;
    engine::Ref<engine::Transform> m_adviceParent;
    engine::Ref<engine::Transform> m_heroRoot;
    engine::Ref<engine::Transform> m_adviceRoot;

    TabIndex tabIndex() const { return mTabIndex; }
    void setTabIndex(TabIndex value);

    void InitTeamHeroJoin();
    void InitHeroJoinAdvice();
    void onClickTeamItem(HeroJoinSimple& item);
    void TweeningEnd();
    void ClickTeamItemCallback();
    bool asyncCallback(const std::vector<engine::GameObject*>& batch, int startIndex);

    // The advice order: more members served, then support team before idle before not owned,
    // then higher aptitude (a hero without a record lowest), then higher hero id.
    static bool adviceBefore(const HeroJoinAdviceData& a, const HeroJoinAdviceData& b);

    const std::vector<engine::Ref<HeroJoinSimple>>& joinSimples() const { return mJoinSimples; }
    const std::vector<HeroJoinAdviceData>& adviceDatas() const { return heroJoinAdviceDatas; }
    bool tweening() const { return mTweening; }

    void update() override;

    static void describe(engine::Fields& f);

protected:
    void InitPage() override;

private:
    void restack();

    TabIndex mTabIndex = TabIndex::None;
    bool mJoinInited = false;
    bool mAdviceInited = false;
    std::vector<engine::Ref<HeroJoinSimple>> mJoinSimples;
    bool mTweening = false;
    std::vector<HeroJoinAdviceData> heroJoinAdviceDatas;
    engine::Subscriptions m_subs;
};

// Registers the bond page with the template loader.
void registerPartnerHeroJoin();

}  // namespace features::heroes

// The row classes of the rank lists, one a kind of tab: each fills its own values and its card
// after the common part of RanksItemBase. Which tab uses which class is the tab table's data.
#pragma once

#include "engine/fields.h"
#include "features/pvp/ranks/rank_list.h"

namespace features::pvp {

// Level and power (the pattern the other rows follow).
class PowerRankItem : public RanksItemBase {
public:
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

class LevelRankItem : public RanksItemBase {
public:
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

// The quiz score.
class QuestionRankItem : public RanksItemBase {
public:
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

// A guild: level, power and members; a click asks for the guild's card.
class GuildRankItem : public RanksItemBase {
public:
    GuildRankItem() { isRole = false; }
    void start() override;
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

// A guild's tournament score, power and members.
class GuildScoreRankItem : public RanksItemBase {
public:
    GuildScoreRankItem() { isRole = false; }
    void start() override;
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

// A guild's final place as a badge, power and members.
class GuildFinalItem : public RanksItemBase {
public:
    GuildFinalItem() { isRole = false; }
    void InitInfo(int num, const core::BundlePtr& bundle) override;
    static void describe(engine::Fields& f);
};

// A player's arena score and power (the count label stays empty).
class roleScoreItem : public RanksItemBase {  // the name the row templates use
public:
    void start() override;
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

// A player's final place as a badge, level and power.
class roleFanalItem : public RanksItemBase {  // the name the row templates use
public:
    void InitInfo(int num, const core::BundlePtr& bundle) override;
    static void describe(engine::Fields& f);
};

// The plunder count.
class PlunderRankItem : public RanksItemBase {
public:
    void InitInfo(int num, const core::BundlePtr& bundle) override;
};

void registerRankRowComponents();

}  // namespace features::pvp

namespace engine {
class BoxCollider;
}
namespace gui {
class UIPanel;
}

namespace features::pvp {

// How far a tall screen is from the 960-high canvas towards 1136: 0 to 1.
float rankClipFactor(float fixedScreenHeight);

// A tab button passes drags and presses on to the tab strip.
class RankTabDrag : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> mGoDragPanel;
    // Without a drag panel set, the tab strip the button sits in.
    void start() override;
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);
};

// The tab strip's clip region and collider grow with a tall screen.
class RankMenuClipFix : public core::MonoBase {
public:
    engine::Ref<gui::UIPanel> _panel;
    engine::Ref<engine::Transform> _offet;  // spelled as the layout names it
    int height = 730;
    void start() override;
    static void describe(engine::Fields& f);

private:
    bool m_moved = false;
};

// The list's top and bottom touch blockers grow with a tall screen.
class RankItemClipFix : public core::MonoBase {
public:
    engine::Ref<engine::BoxCollider> _topCollider, _bottomCollider;
    void start() override;
    static void describe(engine::Fields& f);
};

}  // namespace features::pvp

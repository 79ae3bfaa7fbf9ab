// The soul fragments page: every soul the player holds as a tile with the hero's card and name
// and a bar of souls held against souls needed. A click combines the souls into their hero
// (after a confirmation, one combine at a time), leads to the hero's evolution, or shows the
// hero's details.
#pragma once

#include "engine/subscription.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class hero_config;
class soul_config;
}  // namespace db_configs
namespace gui {
class UILabel;
}
namespace ui {
class ExperienceBar;
}

namespace features::heroes {

class HeroCard;
class HeroOrientation;

class PFragItem : public engine::Behaviour {  // the component's template name
public:
    enum class ProType : int { none = 0, combine = 1, evolution = 2 };

    engine::Ref<engine::Transform> m_itemParent;
    engine::Ref<gui::UILabel> m_nameLabel;
    engine::Ref<gui::UILabel> m_aptituteLabel;
    engine::Ref<ui::ExperienceBar> m_bar;
    engine::Ref<gui::UILabel> m_progressLabel;
    engine::Ref<HeroOrientation> m_heroOrt;
    engine::Ref<engine::GameObject> m_redDot;
    // The list that scrolls: tiles cover nearly all of it, so a drag that begins on a tile
    // must reach it.
    engine::Ref<engine::GameObject> m_dragGo;
    std::function<void(PFragItem&)> callback;

    void SetPBPropsGrid2(const module_props::PBPropsGrid2& props);
    void SetValue(int cur, int max, ProType type);
    // Switches the tile to evolution progress against `value` souls.
    void MaxNum(int value);

    int PackPos() const { return mProps.pos(); }
    int HeroSeriesID() const;
    int HeroID() const { return m_heroId; }
    int SoulNum() const { return mProps.props().props_info().props_num(); }
    bool CanCombine() const { return mCanCombine; }
    int CostSilver() const { return mCostSilver; }
    HeroCard* card() const { return mHeroCard ? mHeroCard.get() : nullptr; }

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    module_props::PBPropsGrid2 mProps;
    std::shared_ptr<const db_configs::hero_config> mHeroData;
    engine::Ref<HeroCard> mHeroCard;
    int m_heroId = 0;
    int mCombineCount = 0;
    bool mCanCombine = false;
    int mCostSilver = 0;
};

class PartnerFragmentPage : public ui::PageBase {  // the component's template name
public:
    enum class FragType : int { Hero = 0, Pet = 1 };
    static constexpr int COMPOSE_TYPE_HERO = 1;
    static constexpr int COMPOSE_TYPE_PET = 2;
    static constexpr float mSpace = 5, mHeight = 150, mWidht = 282;  // the layout's names

    engine::Ref<PFragItem> m_item;
    engine::Ref<engine::Transform> m_itemRoot;
    FragType mFragType = FragType::Hero;

    void RefreshData();
    void SetAllSoul();
    std::vector<module_props::PBPropsGrid2> GetAllValidHeroSouls() const;
    void AddSoulItem();
    bool asyncCallback(const std::vector<engine::GameObject*>& batch, int startIndex);
    void ClickFragItemCallback(PFragItem& item);

    const std::vector<module_props::PBPropsGrid2>& souls() const { return mAllSouls; }
    const std::vector<engine::Ref<PFragItem>>& items() const { return mItems; }
    bool combinePending() const { return m_combine.pending(); }
    // The place of tile i: two to a line.
    static engine::Vec3 tilePosition(int i);

    static void describe(engine::Fields& f);

protected:
    void InitPage() override;

private:
    void setUpTile(PFragItem& tile, int i);
    void refill(PFragItem& tile, int i);
    void sortSouls();

    std::vector<module_props::PBPropsGrid2> mAllSouls;
    std::vector<engine::Ref<PFragItem>> mItems;
    std::map<int, std::shared_ptr<const db_configs::hero_config>> mHeroDataDict;
    std::map<int, int> mTeamHeroSeriesId;
    // A refresh re-targets the first build: batches of an older build are dropped.
    int m_build = 0;
    net::PendingRequest m_combine{{1301}};  // SOUL_COMBINE_FINISHED
    // In pet mode the page follows the fragment bag itself (its popup knows only the page base).
    engine::Subscriptions m_subs;
};

}  // namespace features::heroes

// The rows of the roster's bond page: HeroJoinSimple, one main team member with its values and
// an expandable list of its bonds, and HeroJoinAdvice, one advised hero with a button to place
// or get it. Both pass presses and drags on to the list's drag target so the list scrolls when
// a finger starts on a row. The hero card, the equipment bond texts and the screens the advice
// button opens belong to other parts of the client and are reached through HeroJoinServices.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/bundle.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/heroes/hero_join_calc.h"

namespace engine {
class Fields;
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::heroes {

// The popup a bond's missing item opens (heroJoinServices().showPopup's path).
inline constexpr const char* kItemCollectPopup = "panels/ItemCollectPopup";

// What the bond rows read of an equipment bond record.
struct EquipJoinText {
    std::string name;
    std::string desc;
    int equipReq = 0;  // the one item the bond asks for
};

struct HeroJoinServices {
    // Puts a small hero card under the parent (local position zero, scale one, base depth 10).
    // A positive fashion id shows the main heroine in that fashion.
    std::function<void(engine::Transform& parent, int heroId, int fashionId)> makeSmallCard;
    // The name, description and required item of an equipment bond, or none when it has no
    // record.
    std::function<std::optional<EquipJoinText>(int equipJoinId)> equipJoinText;
    // The screen changes the advice button makes; the panel manager by default.
    std::function<void(const std::string& path, core::BundlePtr bundle)> showPopup;
    std::function<void(const std::string& path)> closePopup;
    // Replaces the scene panel (the bond list's way to the player's own bonds).
    std::function<void(const std::string& path, core::BundlePtr bundle)> changePanel;
};

HeroJoinServices& heroJoinServices();
void resetHeroJoinServices();

// The property text of a player-defined bond: "DefineJoinPopup_PropertyAddValue" with the
// property's name and its value (hundredths written with as few decimals as they need for
// percentage properties); empty for an unknown property.
std::string getPropertyDes(int attrType, int attrValue);

class HeroJoinSimple : public engine::Behaviour {
public:
    static constexpr int BKG_MIN_HEIGHT = 142;  // the name other code uses

    std::function<void(HeroJoinSimple&)> SimpleClick;  // the name other code uses

    engine::Ref<engine::Transform> m_cardParent;
    engine::Ref<gui::UILabel> m_nameLabel;
    engine::Ref<gui::UILabel> m_level;
    engine::Ref<gui::UILabel> m_hpLabel;
    engine::Ref<gui::UILabel> m_atkLabel;
    engine::Ref<gui::UILabel> m_wDefLabel;
    engine::Ref<gui::UILabel> m_fDefLabel;
    engine::Ref<gui::UILabel> m_AtcType;
    engine::Ref<gui::UILabel> m_progressLabel;
    engine::Ref<engine::Transform> m_joinParent;
    engine::Ref<gui::UILabel> m_joinLabel;
    engine::Ref<gui::UISprite> m_bkg;
    engine::Ref<engine::GameObject> m_joinsGo;
    engine::Ref<engine::GameObject> m_dragGo;
    engine::Ref<gui::UISprite> m_arrow;

    void start() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    // Call once per row: it makes the card and the bond labels.
    void SetData(const HeroTeamJoinData& data, int index) { SetData(data); }
    void SetData(const HeroTeamJoinData& data);

    int ItemHeight() const;
    bool IsShowDetail() const { return mFlag; }
    // Expands or collapses (a write flips the state); a row without bond labels stays collapsed.
    void setIsShowDetail(bool show);
    void setCallBack(std::function<void()> callback) { mClickItemCallback = std::move(callback); }
    // Anchors the background's top ten units below the target's bottom edge.
    void SetPrevTransform(engine::Transform* target, std::function<void()> callback);

    const std::vector<engine::Ref<gui::UILabel>>& joinLabels() const { return mLabels; }

    static void describe(engine::Fields& f);

private:
    gui::UILabel* addJoinLabel(std::string text);
    void layoutLabels();
    void setArrowExpanded(bool expanded);

    bool mFlag = false;
    engine::Ref<gui::UILabel> mLastLabel;
    std::vector<engine::Ref<gui::UILabel>> mLabels;
    std::function<void()> mClickItemCallback;
    engine::Subscriptions m_subs;
};

class HeroJoinAdvice : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> m_cardParent;
    engine::Ref<gui::UILabel> m_nameLabel;
    engine::Ref<gui::UILabel> m_joinLabel;
    engine::Ref<gui::UISprite> m_heroSatutationSpt;  // the template's field key
    engine::Ref<gui::UILabel> m_progressLabel;
    engine::Ref<engine::GameObject> m_btnGet;
    engine::Ref<gui::UILabel> m_btnLabel;
    engine::Ref<engine::GameObject> m_DragObj;

    void start() override;

    void SetData(const HeroJoinAdviceData& data);
    void heroStatus(HeroStatus status);
    const HeroJoinAdviceData& data() const { return mData; }

    static void describe(engine::Fields& f);

private:
    void onClickButton();

    HeroJoinAdviceData mData;
    engine::Subscriptions m_subs;
};

// A row kind of the bond page without behaviour.
class HeroLotAdvice : public engine::Behaviour {};

// Registers the bond rows with the template loader.
void registerHeroJoinComponents();

}  // namespace features::heroes

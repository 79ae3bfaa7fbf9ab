// List entries of the player's heroes and of hero souls: each holds a small hero card with the
// entry's marks (team, protection, new; enough souls) and forwards its touches to the list's
// callbacks.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"
#include "protocol/module_props.pb.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_gesture.h"

namespace features::items {

// The four touch callbacks of an entry E.
template <typename E>
struct CardEntryCallbacks {
    // Each callback may stay empty; bindTouches checks before calling. The E& is the touched
    // entry, so one function can serve a whole list.
    std::function<void(E&)> mClick;
    std::function<void(E&, ui::UIGesture::Directions, engine::Vec2)> mSlide;
    std::function<void(E&, engine::Vec2)> mDrag;
    std::function<void(E&, bool)> mPress;
};

// A reusable entry addressed by pack position. isArm, isSupport and isProtection are copies taken
// from PlayerData in onShowIcon, so a change of team shows only after setData or onShowIcon runs
// again.
class ItemCardHero : public engine::Behaviour, public CardEntryCallbacks<ItemCardHero> {
public:
    engine::Ref<gui::UILabel> heroLevel;
    engine::Ref<engine::GameObject> mIconProtect;
    engine::Ref<engine::GameObject> mIconArm;
    engine::Ref<engine::GameObject> mIconNew;
    engine::Ref<engine::Transform> mIconLevel;
    engine::Ref<engine::GameObject> evoName;

    void setData(int packpos, bool selected, int index);
    void setSelected(bool select) { isSelect = select; }
    // Creates the card once; a later call returns at once if the card still exists.
    void initCardRoot(bool selected);
    static std::string CheckNameLength(const std::string& name, bool isEvo);
    void onShowIcon();
    void onShowNewIcon();

    int PackPos() const { return mPackPos; }
    // Hero id and level stay -1 until setData meets a filled position.
    int HeroId() const { return mHeroId; }
    int HeroLevel() const { return mLevel; }
    int GetTime() const { return mGetTime; }
    int ListNum() const { return mListNum; }
    bool protection() const { return isProtection; }
    void setProtection(bool value);
    bool newhero() const { return isNew; }
    void setNewhero(bool value);
    bool arm() const { return isArm; }
    bool support() const { return isSupport; }
    ui::CardBase* card() const { return mCard.get(); }
    static void describe(engine::Fields& f);

private:
    // Empty until initCardRoot succeeds, so each use checks it first.
    engine::Ref<ui::CardBase> mCard;
    int mPackPos = -1;
    int mHeroId = -1;
    int mListNum = -1;
    int mLevel = -1;
    int mGetTime = 0;
    bool isSelect = false;
    bool isArm = false;
    bool isSupport = false;
    bool isProtection = false;
    bool isNew = false;
    bool m_bound = false;
};

// A reusable entry for one soul and its progress towards the count its record asks for. Unlike the
// hero entry, it can be shown enlarged or with its colours drained.
class ItemCardSoul : public engine::Behaviour, public CardEntryCallbacks<ItemCardSoul> {
public:
    engine::Ref<engine::GameObject> isOk;
    engine::Ref<engine::GameObject> soulIcon;
    engine::Ref<engine::GameObject> soulDiWen;
    engine::Ref<gui::UILabel> heroName;
    engine::Ref<gui::UILabel> soulCount;

    void setData(const module_props::PBPropsGrid2& soul, bool selected, int index);
    // Has an effect only when the value differs from the current one, so isSelect must match the
    // card's actual pose.
    void setSelected(bool select);
    void setSaturation(bool sa);
    void initCardRoot(bool selected);
    static std::string CheckNameLength(const std::string& name);

    int HeroId() const { return mHeroId; }
    int SoulId() const { return mSoulId; }
    int ListNum() const { return mListNum; }
    bool selected() const { return isSelect; }
    ui::CardBase* card() const { return mCard.get(); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> mCard;
    int mSoulId = -1;
    int mHeroId = -1;
    int mListNum = -1;
    bool isSelect = false;
    // Starts true because the soul card is created with saturation on, so the first
    // setSaturation(false) takes effect.
    bool isSaturation = true;
    bool m_bound = false;
};

}  // namespace features::items

// Two placeable widgets of the team feature: a talent list that writes each talent's lock state
// into its row text as colour markup (new bars on every fill, each placed below the previous
// one's text), and a support-slot card that fills itself from the support team when its slot
// index is set (locked, open and empty, or holding a hero).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {
class Transform;
}
namespace gui {
class UILabel;
class UIWidget;
}  // namespace gui

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::team {

class TpDetailInfosBar : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelTitle;
    engine::Ref<gui::UILabel> mLabelDes;

    // Title in square brackets, the text as given (with its colour markup); answers the text
    // label's height.
    int InitInfoBar(const std::string& title, const std::string& des);

    static void describe(engine::Fields& f);
};

class TpDetailInfoTalent : public engine::Behaviour {  // the component's template name
public:
    struct ItemDataCom {
        std::string name;
        std::string desc;  // with the lock state's colour markup in front
    };
    static constexpr const char* kLockedColour = "[140500]";
    static constexpr const char* kOpenColour = "[00800f]";
    static constexpr float kEmptyHeight = 70;

    engine::Ref<gui::UIWidget> mWidget;
    engine::Ref<gui::UIWidget> mFramWidget;  // the template's field key
    engine::Ref<TpDetailInfosBar> mTpTalentBar;

    // The series' talents shown for a hero form of evolution `evo`; a series without a record
    // or hero ids gives no rows. Answers the content height plus 15, 70 without rows.
    float SetTalentDetails(int seriesId, int evo);
    float SetContent(const std::vector<ItemDataCom>& datas);

    const std::vector<engine::Ref<TpDetailInfosBar>>& bars() const { return m_bars; }

    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<TpDetailInfosBar>> m_bars;
};

class SupportCard : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<engine::Transform> mCardRoot;
    engine::Ref<engine::GameObject> mUnlock;  // shown for an open empty slot
    engine::Ref<engine::GameObject> mLock;    // shown for a locked slot
    engine::Ref<gui::UILabel> mLabelTip;
    engine::Ref<gui::UILabel> mHeroName;
    int mHeroPos = -1;

    // The 0-based support slot; setting it fills the card.
    int Index() const { return mIndex; }
    void Index(int value);

    heroes::HeroCard* heroCard() const { return m_card.get(); }

    static void describe(engine::Fields& f);

private:
    int mIndex = -1;
    engine::Ref<heroes::HeroCard> m_card;
};

}  // namespace features::team

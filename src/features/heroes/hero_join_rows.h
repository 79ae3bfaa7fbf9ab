// The bond rows every bond list shows: one row per bond of a hero, built from the series tables
// (hero bonds, then equipment bonds) or from the server's player-defined bond records; when a
// bond counts as active; which member cards are drawn in colour; and the member card itself.
// The server decides activity and every gain; these only show them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class Fields;
}
namespace gui {
class UILabel;
}
namespace ui {
class CardBase;
}
namespace module_card_luck {
class PBCardLuckInfo;
}
namespace module_hero {
class PBJoinList;
}

namespace features::heroes {

// One shown bond. The field names are the ones every list's rows use.
struct JoinDetailData {
    std::string mTitle;
    std::string mDes;
    bool IsHeros = true;  // members are heroes; false: the one equipment item
    bool IsActive = false;
    std::vector<int> mHeroOrItems;  // hero ids or item ids of the member cards, in order
};

namespace joinrows {

// The bond ids of the own main team member at the pack position whose server entry lists
// members (a non-empty join_id); empty for a position outside the main team.
std::set<int> ownActiveSet(int heroPos);
// The same rule over another player's hero's list; empty for none.
std::set<int> activeSetOf(const module_hero::PBJoinList* list);

// The first hero id of each series, in order; series without a record or heroes add nothing.
std::vector<int> getHeroIds(const std::vector<int>& seriesIds);
std::vector<int> getEquips(int equipId);

// The first hero of the hero's own series; the hero's own id when a record is missing.
int ownSeriesFirstHero(int heroId);

// The table rows of a hero: its series' hero bonds, then its equipment bonds (those without an
// equipment bond record left out); none when the hero or its series has no record.
std::optional<std::vector<JoinDetailData>> tableRows(int heroId, const std::set<int>& active);

// The player-defined rows: one per record with a positive partner series, in order, the first
// member given by the caller (none: no first member), then the partner series' first hero.
std::vector<JoinDetailData> luckRows(const module_card_luck::PBCardLuckInfo& info,
                                     std::optional<int> firstMember);

// Whether a member card is drawn in colour. An item member follows the bond; a hero member of
// an active bond is in colour; of an inactive one when its series is in `teamSeries` (null: the
// own main and support teams).
bool memberInColour(bool isHero, bool bondActive, int memberId,
                    const std::vector<int>* teamSeries = nullptr);

}  // namespace joinrows

// A bond's member card: a small hero or item card made on first use (its kind fixed then), its
// name under it, grey or in colour; a touch opens the source guide of the member's soul or item.
class HeroJoinCard : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UILabel> _heroName;  // the template's field key
    engine::Ref<ui::CardBase> mCardBase;
    int mId = -1;
    bool mHero = true;

    void start() override;
    void SetHeroData(int heroId);
    void SetEquipId(int equipId);
    void SetValidStatus(bool flag);
    void OnClick();

    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

}  // namespace features::heroes

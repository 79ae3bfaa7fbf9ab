/*
 * Turns the current player state into a short list of hints. GetAdvices walks the checks the
 * constructor stored, and a check's place in that list is its priority, since the walk ends once
 * enough have matched. The checks on drawing and fielding heroes ask the DotSources directly,
 * while those on equipment and evolution read the flags RedDotManager keeps for each team
 * position.
 */
#include "features/home/advice_checker.h"

#include <algorithm>

#include "features/home/red_dot_manager.h"

namespace features::home {

namespace {
constexpr int kStrongColour = 3;  // a hero record's colour above this is a strong hero
}

AdviceChecker::AdviceChecker() {
    // The order here is the order of priority. The lambdas hold this, so the list belongs to this
    // one object and must not be copied to another.
    m_List = {[this] { return AdviceToChouka(); },   [this] { return AdviceToShangZhen(); },
              [this] { return AdviceToEquip(); },    [this] { return AdviceToUpgrade(); },
              [this] { return AdviceToHeroEvo(); },  [this] { return AdviceToEquipEvo(); },
              [this] { return AdviceToGemInlay(); }};
}

std::vector<AdviceChecker::EAdviceItem> AdviceChecker::GetAdvices() {
    std::vector<EAdviceItem> list;
    for (const CheckFunc& check : m_List) {
        const EAdviceItem item = check();
        if (item != EAdviceItem::None) list.push_back(item);
        // Tested after every check, so with two matches the later checks do not run: if ChouKa and
        // EquipWear match, AdviceToUpgrade is never asked.
        if (list.size() >= MAX_ADVICE_ITEM_COUNT) break;
    }
    if (list.empty()) list.push_back(EAdviceItem::ChouKa);
    return list;
}

// Strong means a colour of 4 or more. A hero without a record is passed over like a weak one. With
// outsideTeamOnly, heroes whose pack position is in the team are left out.
bool AdviceChecker::anyStrongHero(bool outsideTeamOnly) {
    DotSources& src = RedDotManager::Instance().sources();
    std::vector<int> teamPacks;
    for (int i = 0; i < src.teamHeroCount(); ++i) teamPacks.push_back(src.packPosAtTeamIndex(i));
    for (const auto& [pack, heroId] : src.ownedHeroes()) {
        if (outsideTeamOnly && std::find(teamPacks.begin(), teamPacks.end(), pack) != teamPacks.end())
            continue;
        std::optional<DotHeroRecord> record = src.heroRecord(heroId);
        if (record && record->color > kStrongColour) return true;
    }
    return false;
}

AdviceChecker::EAdviceItem AdviceChecker::AdviceToChouka() {
    DotSources& src = RedDotManager::Instance().sources();
    return src.teamHeroCount() < src.openTeamSlots() && !anyStrongHero(false) ? EAdviceItem::ChouKa
                                                                              : EAdviceItem::None;
}

// Never matches together with AdviceToChouka, which needs that no owned hero is strong, while this
// one needs a strong hero outside the team.
AdviceChecker::EAdviceItem AdviceChecker::AdviceToShangZhen() {
    DotSources& src = RedDotManager::Instance().sources();
    const int n = src.teamHeroCount();
    // The second test drops the case where all owned heroes are already fielded: with 5 open
    // slots, 3 in the team and 3 owned, there is nobody to add.
    const bool room = n < src.openTeamSlots() && n != static_cast<int>(src.ownedHeroes().size());
    return room && anyStrongHero(true) ? EAdviceItem::ShangZhen : EAdviceItem::None;
}

// Asks pred about the parts of team positions 0 to 5 and stops at the first match. A position
// without data is skipped.
template <typename Pred>
bool AdviceChecker::anyEquipPart(Pred pred) {
    RedDotManager& dots = RedDotManager::Instance();
    for (int p = 0; p < 6; ++p) {
        const auto* parts = dots.getEquipIndexData(p);
        if (!parts) continue;
        for (const auto& [index, part] : *parts)
            if (pred(part)) return true;
    }
    return false;
}

AdviceChecker::EAdviceItem AdviceChecker::AdviceToEquip() {
    return anyEquipPart([](const RedDotManager::EquipPartData& d) { return d.canWear; })
               ? EAdviceItem::EquipWear
               : EAdviceItem::None;
}

AdviceChecker::EAdviceItem AdviceChecker::AdviceToUpgrade() {
    return anyEquipPart([](const RedDotManager::EquipPartData& d) { return d.canUp; })
               ? EAdviceItem::EquipStrength
               : EAdviceItem::None;
}

AdviceChecker::EAdviceItem AdviceChecker::AdviceToHeroEvo() {
    RedDotManager& dots = RedDotManager::Instance();
    for (int p = 0; p < 6; ++p) {
        const auto& infos = dots.getStatusByTeam(p).mDicHeroInfos;
        // Looked up with find because the map is const; a missing key counts as no evolution.
        auto it = infos.find("canEvo");
        if (it != infos.end() && it->second) return EAdviceItem::HeroEvo;
    }
    return EAdviceItem::None;
}

AdviceChecker::EAdviceItem AdviceChecker::AdviceToEquipEvo() {
    if (AdviceToEquipEvo1() != EAdviceItem::None) return EAdviceItem::EquipEvo;
    return AdviceToEquipEvo2();
}

AdviceChecker::EAdviceItem AdviceChecker::AdviceToEquipEvo1() {
    return anyEquipPart([](const RedDotManager::EquipPartData& d) { return d.canEvo; })
               ? EAdviceItem::EquipEvo
               : EAdviceItem::None;
}

// The worn equipment of the team positions is not kept yet, so no worn item is of the colour.
AdviceChecker::EAdviceItem AdviceChecker::AdviceToEquipEvo2() {
    return EAdviceItem::None;
}

// The jewel-inlay rule of the team positions is not computed yet.
AdviceChecker::EAdviceItem AdviceChecker::AdviceToGemInlay() {
    return EAdviceItem::None;
}

}  // namespace features::home

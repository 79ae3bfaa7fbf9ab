/*
 * Keeps the state of the adviser bars and passes skill releases on to the battle. PetBars creates
 * or reuses one item per hero index and routes anger changes to it; the item reads its card from
 * FCardTable and works out segments, glow and readiness in SetMoral. A full enemy bar releases
 * from there, one's own from onTap, and both go through ReleaseSkill to the report provider.
 */
#include "features/battle/pet_item.h"

#include <cmath>

#include "features/battle/battle_cards.h"
#include "features/battle/battle_view.h"
#include "features/battle/fight_data.h"

namespace features::battle {

void PetItem::SetData(int32_t heroIndex) {
    // Must be set before Init: Init ends in SetMoral, which may release the skill at once, and
    // ReleaseSkill finds the card by this index.
    index = heroIndex;
    Init(heroIndex);
}

void PetItem::Init(int32_t heroIndex) {
    BattleCardPtr card = FCardTable::getCardHeroByIndex(heroIndex);
    if (!card) {
        hidden = true;
        return;
    }
    hidden = false;
    isEnemy = card->isEnemy();
    // Hero id 12345 gives 123, then icon 3.
    mIconIndex = (card->hero_id / 100) % 10;
    moralMax = card->moral_max;
    position = FCardTable::getHeroPosition(card->hero_square < 0, card->square_point,
                                           card->square_hero_type, false);
    BarReset(card->isEnemy());
    // Comes last because SetMoral compares with moralMax and reads isEnemy, both set above.
    SetMoral(static_cast<float>(card->morale()));
}

// With three segments the width is 242 and the offsets are 40, 84 and 128, negated when the bar is
// not on the left.
void PetItem::BarReset(bool left) {
    isLeft = left;
    backgroundWidth = kSegmentWidth * kSegments + 119;
    segmentX.clear();
    const float sign = left ? 1.0f : -1.0f;
    for (int i = 0; i < kSegments; ++i)
        segmentX.push_back(sign * (static_cast<float>(i) * kSegmentWidth + spaceX +
                                   static_cast<float>(i + 1) * space));
}

void PetItem::SetMoral(float value) {
    // Fractions are dropped: 2.7 lights two segments and puts the glow on segment 1. With none or
    // all three lit nothing glows.
    const int32_t count = static_cast<int32_t>(std::floor(value));
    for (int i = 0; i < kSegments; ++i) lit[i] = i < count;
    glow = (count >= 1 && count <= kSegments - 1) ? count - 1 : -1;
    skillReady = count >= moralMax;
    framePrefix = skillReady ? "active_" : "sleep_";
    if (isEnemy && skillReady && !isPreView) ReleaseSkill(true);
}

void PetItem::ReleaseSkill(bool autoRelease) {
    BattleCardPtr card = FCardTable::getCardHeroByIndex(index);
    auto& provider = BattleView::Instance().reportProvider;
    if (card && provider) provider->pushHeroForSkill(card->hero_square, card->hero_index, autoRelease);
}

void PetItem::onTap() {
    // Tested first, since a preview item made for one's own side would otherwise pass the test
    // below and try to release.
    if (isPreView) {
        BattleView::Instance().hooks.toast("PetViewNotice");
        return;
    }
    if (!isEnemy) ReleaseSkill(false);
}

void PetItem::PreView(bool enemy) {
    isPreView = true;
    isEnemy = enemy;
    position = FCardTable::getHeroPosition(enemy, 6, 2, false);
    grey = true;
}

void PetBars::CreatePet(const std::vector<int32_t>& indexes) {
    BattleView& view = BattleView::Instance();
    if (FightData::Instance().fightType != FightData::FirstBattle && indexes.empty() &&
        !view.hooks.petUnlocked()) {
        prePet = std::make_unique<PetItem>();
        prePet->PreView(false);
        return;
    }
    prePet.reset();
    std::map<int32_t, std::unique_ptr<PetItem>> next;
    for (int32_t heroIndex : indexes) {
        auto it = petItems.find(heroIndex);
        // A bar that stays is moved over as the same object, so pointers from GetPetByIndex to it
        // remain valid; bars not in the new list are destroyed with the old map.
        std::unique_ptr<PetItem> item =
            it != petItems.end() ? std::move(it->second) : std::make_unique<PetItem>();
        item->SetData(heroIndex);
        next[heroIndex] = std::move(item);
    }
    petItems = std::move(next);
}

void PetBars::UpdatePetMoral(int32_t heroIndex, int32_t value) {
    if (PetItem* item = GetPetByIndex(heroIndex)) item->SetMoral(static_cast<float>(value));
}

PetItem* PetBars::GetPetByIndex(int32_t heroIndex) {
    auto it = petItems.find(heroIndex);
    return it == petItems.end() ? nullptr : it->second.get();
}

}  // namespace features::battle

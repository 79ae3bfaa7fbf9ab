// The reveal of a ten result (both ten draws and the soul box's roll of ten), card after card on
// scaled game time. The box opens for 0.8 s; the first card comes 1.0 s later; a hero card lasts
// 1.6 s (its name shown from 0.4 to 1.5 s, its result widget shown at 1.5 s), any other card 1.0 s
// (name from 0.1 to 0.6 s, widget at 0.9 s, a sound by its place in the list); the end follows
// the last card. What it shows goes out as local messages: DRAW_CARD_SHOW_ONE_CARD {"item_id",
// "is_hero", "show"}, DRAW_CARD_SHOW_CARD_LIST {"show"}, DRAW_CARD_SHOW_CARD_LIST_ITEM {"index",
// "show"} and SHOW_DRAW_CARD_UI at the end.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "features/shop/draw/draw_result.h"
#include "features/shop/draw/draw_stage_anim.h"

namespace features::shop {

// One card of the ten sequence: the units of a hero card (its reveal flight to 1.4 ahead of the
// camera at height 1.35) or of any other card (to height 1.0, turning with a sine ease), then
// the flight onto its result widget.
class DrawGoldOneOfTenAnim : public DrawStageAnim {
public:
    static constexpr double kHeroCardSeconds = 1.6;
    static constexpr double kItemCardSeconds = 1.0;

    // The sound of the card at `index` of the list: by pairs 8044 to 8048, 8043 beyond.
    static int itemSoundId(int index);

    // Replaces the units with those of the item at `index` of the list, whose result widget
    // stands at the world point `endPos` (none: the card stays where its reveal left it).
    void setCardId(int index, const CommonItem& item, std::optional<engine::Vec3> endPos = std::nullopt);
    // How long the card on show lasts (an item's time while none was shown).
    double getShowCurAnimTime() const;
    // The card node's scale, angles and place every card starts from (kept once).
    void prepareCard();

private:
    void restoreCard();

    bool m_showsHero = false;
    bool m_shown = false;
    bool m_prepared = false;
    std::optional<engine::Vec3> _endPos;
    engine::Vec3 m_cardScale{1, 1, 1}, m_cardEuler{0, 0, 0}, m_cardPos{0, 1, 0};
};

class DrawGoldTenAnim : public DrawGoldOneOfTenAnim {
public:
    static constexpr double kBoxSeconds = 0.8;

    // Starts the sequence over the items; none: nothing starts and nothing is posted (the
    // caller ends its own wait).
    // `positions`: the world points of the items' result widgets, one per item (or none).
    void setHerosId(const std::vector<CommonItem>& items, const std::vector<engine::Vec3>& positions = {});
    bool finished() const { return _finished; }
    // Ends the sequence where it stands: nothing more is posted.
    void stopAll();

    // One step of the sequence in place of the queue's own.
    void stepSequence(double deltaTime);
    void update() override;

private:
    std::vector<CommonItem> _itemCommonArray;
    std::vector<engine::Vec3> _endPosArray;
    int _maxDrawTimes = 10;
    int _curDrawTimes = 0;
    bool _finished = true;
    bool _stepOpenBoxFinished = false;
    double m_boxTime = 0;
    double m_cardTime = 0;
};

}  // namespace features::shop

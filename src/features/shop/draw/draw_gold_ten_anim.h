// The reveal of a ten result (both ten draws and the soul box's roll of ten), card after card on
// scaled game time. The box opens for 0.8 s; the first card comes 1.0 s later; a hero card lasts
// 1.6 s (its name shown from 0.4 to 1.5 s, its result widget shown at 1.5 s), any other card 1.0 s
// (name from 0.1 to 0.6 s, widget at 0.9 s, a sound by its place in the list); the end follows
// the last card. What it shows goes out as local messages: DRAW_CARD_SHOW_ONE_CARD {"item_id",
// "is_hero", "show"}, DRAW_CARD_SHOW_CARD_LIST {"show"}, DRAW_CARD_SHOW_CARD_LIST_ITEM {"index",
// "show"} and SHOW_DRAW_CARD_UI at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "features/shop/draw/anim_queue.h"
#include "features/shop/draw/draw_result.h"

namespace shop {

// One card of the ten sequence: the units of a hero card or of any other card.
class DrawGoldOneOfTenAnim : public AnimQueue {
public:
    static constexpr double kHeroCardSeconds = 1.6;
    static constexpr double kItemCardSeconds = 1.0;

    // The sound of the card at `index` of the list: by pairs 8044 to 8048, 8043 beyond.
    static int itemSoundId(int index);

    // Replaces the units with those of the item at `index` of the list.
    void setCardId(int index, const CommonItem& item);
    // How long the card on show lasts (an item's time while none was shown).
    double getShowCurAnimTime() const;

    // Plays a one-shot sound by path or by audio-table id; the audio manager unless replaced.
    std::function<void(const std::string& path, int audioId)> playSound;

protected:
    void sound(const std::string& path, int audioId);

private:
    bool m_showsHero = false;
    bool m_shown = false;
};

// The single draws' sequences: the ordinary one (box, reveal at 1.2 s with its sound, the end at
// 1.8 s) and the diamond one (crystal sound at 1.4 s, the end at 4.0 s, or 4.5 s when the card
// turns into souls). SHOW_DRAW_CARD_UI marks the end; a skip ends it without posting.
class DrawOneAnim : public AnimQueue {
public:
    static double endTime(bool diamond, bool changeAnim) {
        return diamond ? (changeAnim ? 4.5 : 4.0) : (changeAnim ? 2.4 : 1.8);
    }
    void start(bool diamond, bool heroCard, bool changeAnim);
    void skip() { ClearAnim(); }
    // Stops where the sequence stands: nothing more is posted.
    void Stop() override { ClearAnim(); }

    std::function<void(const std::string& path)> playSound;

private:
    void sound(const std::string& path);
};

class DrawGoldTenAnim : public DrawGoldOneOfTenAnim {
public:
    static constexpr double kBoxSeconds = 0.8;

    // Starts the sequence over the items; none: nothing starts and nothing is posted (the
    // caller ends its own wait).
    void setHerosId(const std::vector<CommonItem>& items);
    bool finished() const { return _finished; }
    // Ends the sequence where it stands: nothing more is posted.
    void stopAll();

    // One step of the sequence in place of the queue's own.
    void stepSequence(double deltaTime);
    void update() override;

private:
    std::vector<CommonItem> _itemCommonArray;
    int _maxDrawTimes = 10;
    int _curDrawTimes = 0;
    bool _finished = true;
    bool _stepOpenBoxFinished = false;
    double m_boxTime = 0;
    double m_cardTime = 0;
};

}  // namespace shop

// The decisions of the guild boss screens, apart from their widgets so tests can drive them:
// the hit-point drawing, the boss list's marks, the box numbers, the ranking's pages and row
// colours.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace features::guild {

class GuildBossRules {
public:
    // What the boss popup shows for `remain` of `max` hit points.
    struct HpView {
        bool killed = false;      // the killed label
        bool fightEnabled = true;
        bool remainShown = true;  // the fights-left label
        bool drawBar = false;     // false leaves the bar and its label as they are
    };
    static HpView Hp(int remain, int max);

    // The marks of one boss row of the boss list.
    struct RowMarks {
        bool choiceFrame = false, cleared = false, chosen = false;
    };
    // Every unlocked boss but the last (ascending) is cleared; in set mode every unlocked boss
    // shows its choice frame and the next boss its chosen mark.
    static std::map<int, RowMarks> ListMarks(std::vector<int> unlocked, bool setMode, int chooseId);

    // The number sprites of a closed box: one "sl_" sprite per decimal digit.
    static std::vector<std::string> BoxNumberSprites(int number);

    static constexpr int kListPerPage = 10;
    static constexpr float kDistance = 88;
    // Rows shown on the page that starts at `start`; 0 when the start is outside the list.
    static int RowsOnPage(int length, int start);
    static bool NextShown(int length, int page) { return length - page * kListPerPage > 0; }
    static bool PrevShown(int page) { return page > 1; }
    // The row background: the player's own row, the top three, the rest; none below rank 1.
    static std::optional<engine::Color> RankColor(int rank, bool self);
};

}  // namespace features::guild

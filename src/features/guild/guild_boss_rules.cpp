/*
 * Turns plain numbers from the server into what the guild boss screens show, without touching a
 * widget or keeping state between calls.
 */
#include "features/guild/guild_boss_rules.h"

#include <algorithm>

#include "core/const_define.h"

namespace features::guild {

GuildBossRules::HpView GuildBossRules::Hp(int remain, int max) {
    HpView v;
    v.killed = remain < 1;
    v.fightEnabled = !v.killed;
    v.remainShown = !v.killed;
    v.drawBar = max >= 1;
    return v;
}

std::map<int, GuildBossRules::RowMarks> GuildBossRules::ListMarks(std::vector<int> unlocked, bool setMode,
                                                                  int chooseId) {
    // Sorting puts the highest id last, the one left uncleared: 3, 1, 2 clears 1 and 2.
    std::sort(unlocked.begin(), unlocked.end());
    std::map<int, RowMarks> marks;
    for (size_t i = 0; i < unlocked.size(); ++i) {
        RowMarks& m = marks[unlocked[i]];
        m.cleared = i + 1 < unlocked.size();
        m.choiceFrame = setMode;
    }
    // The index operator adds an entry when the chosen boss is not unlocked, so it is still
    // marked.
    if (setMode && chooseId > 0) marks[chooseId].chosen = true;
    return marks;
}

std::vector<std::string> GuildBossRules::BoxNumberSprites(int number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    std::vector<std::string> sprites;
    for (char c : digits) sprites.push_back(std::string("sl_") + c);
    return sprites;
}

int GuildBossRules::RowsOnPage(int length, int start) {
    // With 23 entries, start 20 gives 3 rows and start 30 gives 0.
    if (start < 0 || start >= length) return 0;
    return std::min(kListPerPage, length - start);
}

std::optional<engine::Color> GuildBossRules::RankColor(int rank, bool self) {
    using core::ConstDefine;
    // Tested before the rank, so the player's own row is coloured even without a valid rank.
    if (self) return ConstDefine::_COLOR_SELF;
    if (rank < 1) return std::nullopt;
    switch (rank) {
        case 1: return ConstDefine::_COLOR_TOP_1;
        case 2: return ConstDefine::_COLOR_TOP_2;
        case 3: return ConstDefine::_COLOR_TOP_3;
        default: return ConstDefine::_COLOR_COMMON;
    }
}

}  // namespace features::guild

// The line of one guild log entry: its template from the log table, filled by kind with the
// names (escaped) and quality colours of the members involved, and which picture the row shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace module_guild {
class PBGuildLog;
}

namespace features::guild {

struct GuildLogLine {
    enum class Picture { None, Role1Face, Role2Face, GuildIcon };
    bool valid = false;
    bool hasText = false;  // false: the row keeps its template's text
    std::string text;
    Picture picture = Picture::None;
};

struct GuildLogInputs {
    std::string guildName;                        // the player's own guild
    std::function<std::string(int)> consumeName;  // the currency's name; empty when not known
    // The quality colour code of a role's main hero, or none: black.
    std::function<std::string(int mainHeroId)> heroColorCode;
};

// The line of the entry, or an invalid one (no template, or a role its kind needs is absent).
GuildLogLine BuildGuildLogLine(const module_guild::PBGuildLog& log, const std::string& contents,
                               const GuildLogInputs& inputs);

// Fills {0}, {1}, ... of a template.
std::string FillTemplate(const std::string& pattern, const std::vector<std::string>& values);

// The parts of the boss entry's packed param: days left (low 32 bits as signed seconds, rounded
// up), bits 32 to 47, the trend (param at least 1), bits 48 to 62.
struct GuildBossLogParam {
    int64_t days = 0;
    int64_t middle = 0;
    bool trendUp = false;
    int64_t high = 0;
};
GuildBossLogParam UnpackGuildBossParam(int64_t param);

}  // namespace features::guild

/*
 * Turns one guild log record into display text and a choice of picture. BuildGuildLogLine gathers
 * colours and escaped names for the roles present, then picks by log type which values go into the
 * template and in which order. FillTemplate puts them in place, and UnpackGuildBossParam splits
 * the packed number of type 9. A line starts invalid and stays so when a role its type needs is
 * absent.
 */
#include "features/guild/guild_log.h"

#include "core/language_util.h"
#include "engine/log.h"
#include "gui/markup_escape.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace features::guild {

// Copies the pattern and replaces numbered placeholders in a single pass, so braces inside an
// inserted value are not expanded again. With the one value "Ann", "{0} left {3}{x}" becomes "Ann
// left {x}": an index past the end yields nothing, and a non-numeric placeholder stays as written.
std::string FillTemplate(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                const std::string number = pattern.substr(i + 1, close - i - 1);
                // At most three digits reach std::stoul, so it can neither throw nor overflow;
                // "{1234}" is left as text.
                if (number.find_first_not_of("0123456789") == std::string::npos &&
                    number.size() < 4) {
                    const size_t index = std::stoul(number);
                    if (index < values.size()) out += values[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

GuildBossLogParam UnpackGuildBossParam(int64_t param) {
    // Shifted as unsigned, so a negative param brings no sign bits into the upper fields.
    const uint64_t bits = static_cast<uint64_t>(param);
    GuildBossLogParam out;
    // 90000 seconds give 1 + 1 = 2 days, exactly 86400 give 1, and -90000 give -1, since division
    // already truncates towards zero.
    const int64_t seconds = static_cast<int32_t>(static_cast<uint32_t>(bits & 0xffffffffu));
    // Rounded up towards plus infinity, also for a negative count.
    out.days = seconds / 86400 + ((seconds % 86400 > 0) ? 1 : 0);
    out.middle = static_cast<int64_t>((bits >> 32) & 0xffffu);
    // Fifteen bits: the mask leaves out bit 63, the sign that trendUp depends on.
    out.high = static_cast<int64_t>((bits >> 48) & 0x7fffu);
    out.trendUp = param >= 1;
    return out;
}

GuildLogLine BuildGuildLogLine(const module_guild::PBGuildLog& log, const std::string& contents,
                               const GuildLogInputs& inputs) {
    using P = GuildLogLine::Picture;
    GuildLogLine line;
    // A missing role, a missing callback and an empty code all end as "000000", so the colour slot
    // of a template is never blank.
    auto color = [&](bool present, const module_define::PBRoleDisplay& role) {
        std::string code = present && inputs.heroColorCode
                               ? inputs.heroColorCode(role.main_hero_id())
                               : std::string();
        return code.empty() ? std::string("000000") : code;
    };
    const bool has1 = log.has_role1();
    const bool has2 = log.has_role2();
    const std::string c1 = color(has1, log.role1());
    const std::string c2 = color(has2, log.role2());
    const std::string n1 = has1 ? gui::escapeMarkup(log.role1().role_name()) : std::string();
    const std::string n2 = has2 ? gui::escapeMarkup(log.role2().role_name()) : std::string();
    const std::string guildName = gui::escapeMarkup(inputs.guildName);
    const std::string param = std::to_string(log.param());
    auto fill = [&](std::vector<std::string> values, P picture) {
        line.valid = true;
        line.hasText = true;
        line.text = FillTemplate(contents, values);
        line.picture = picture;
        return line;
    };
    switch (log.log_type()) {
        case 1: {
            if (!has1) return line;
            // Without props there is no amount to fill in, so the row shows the bare name in place
            // of the template.
            if (!log.has_props_list() || log.props_list().props_list_size() == 0) {
                engine::Log::error("Receive PBGuildLog data error.");
                line.valid = true;
                line.hasText = true;
                line.text = n1;
                line.picture = P::Role1Face;
                return line;
            }
            const module_guild::PBGuildProps& props = log.props_list().props_list(0);
            return fill({c1, n1, std::to_string(props.props_num()),
                         inputs.consumeName ? inputs.consumeName(props.props_id()) : std::string()},
                        P::Role1Face);
        }
        case 2: case 4: case 7: case 8:
            if (!has1) return line;
            return fill({c1, n1}, P::Role1Face);
        case 3:
            if (!has1 || !has2) return line;
            return fill({c2, n2, c1, n1}, P::Role2Face);
        // Needs no role: without role1 the colour is simply black.
        case 5: return fill({c1, guildName, param}, P::GuildIcon);
        case 6: {
            if (!has1 || !has2) return line;
            // Compares the low 32 bits alone, so a param of 0x200000001 still means leader.
            const bool leader = static_cast<uint32_t>(static_cast<uint64_t>(log.param())) == 1u;
            return fill({c2, n2, c1, n1,
                         core::LanguageUtil::Get(leader ? "Guild_Position_Leader"
                                                        : "Guild_Position_Elder")},
                        P::Role2Face);
        }
        case 9: {
            const GuildBossLogParam boss = UnpackGuildBossParam(log.param());
            return fill({c1, guildName, std::to_string(boss.days), std::to_string(boss.middle),
                         core::LanguageUtil::Get(boss.trendUp ? "Trend_Up" : "Trend_Down"),
                         std::to_string(boss.high)},
                        P::GuildIcon);
        }
        case 10: case 15: return fill({param}, P::GuildIcon);
        case 11: case 12: case 13: case 16:
            if (!has1) return line;
            return fill({c1, n1, param}, P::Role1Face);
        case 14:
            if (!has1 || !has2) return line;
            return fill({c1, n1, c2, n2}, P::Role1Face);
        default:
            // An unknown type with a role1 gives a valid line whose hasText stays false: the face
            // is shown, the row's own text remains.
            engine::Log::error("Holy shit. Error GuildLog type.");
            if (!has1) return line;
            line.valid = true;
            line.picture = P::Role1Face;
            return line;
    }
}

}  // namespace features::guild

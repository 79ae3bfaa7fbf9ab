// Expands the server's broadcast templates: function calls such as {@HeroName(#Value1)} turn
// hero and item ids into names and colours, and placeholders such as {#Info1} take the
// broadcast's values or the player's name. The result is rich text for the labels.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/db_configs_fwd.h"

namespace ui {

class GameStringEnricher {
public:
    // The values of one broadcast.
    struct CommonData {
        std::string Info1, Info2, Info3, Info4;
        int32_t Value1 = 0, Value2 = 0, Value3 = 0;
    };

    // Where the enricher reads what lies above this module: the hero and item tables, the
    // player's role name and the markup neutraliser applied to the broadcast's free texts
    // (names typed by other players). Empty members fall back to the defaults: tables read
    // straight from the configuration store, no role name, and free texts escaped with
    // gui::escapeMarkup, so that a name never brings tags, emoticons or placeholders along.
    struct Sources {
        std::function<std::shared_ptr<const db_configs::hero_config>(int32_t)> hero;
        std::function<std::shared_ptr<const db_configs::item_config>(int32_t)> item;
        std::function<std::string()> roleName;
        std::function<std::string(std::string_view)> escapeUntrusted;
    };
    static void setSources(Sources sources);
    static void resetSources() { setSources({}); }

    // The patterns as the templates are written; braces are escaped for the ECMAScript
    // engine, which takes a bare brace for a repetition.
    static constexpr std::string_view func_pattern = R"(\{@(\w+)\(([^\)]+?)\)\})";
    static constexpr std::string_view func_param_pattern = R"((?:#([^\|]+)*))";
    static constexpr std::string_view para_pattern = R"(\{#\w+\})";

    using Params = std::vector<std::string>;
    using Function0 = std::function<std::string()>;
    using Function1 = std::function<std::string(const Params& dataParam)>;
    using Function2 =
        std::function<std::string(const Params& configParam, const Params& dataParam)>;

    // The expanded text. Every call and placeholder of the template is expanded once, in one
    // pass: text that a value brings in (a role name holding "{#PlayerName}") stays as it is.
    static std::string EnrichString(std::string_view str, const CommonData* data = nullptr);
    static std::string EnrichString(std::string_view str, const CommonData& data) {
        return EnrichString(str, &data);
    }
    // A placeholder's value without data: the role name for "PlayerName", else the name as a
    // decimal number written back (0 when it is none).
    static std::string GetValue(std::string_view valueName);
    static int32_t GetValueInt(std::string_view valueName);
    // The registered function chosen by the shape of the parameters; empty when none.
    static std::string CompressFunction(const std::string& funcName, const Params& configParam,
                                        const Params& dataParam);

private:
    struct Registries {
        std::map<std::string, Function0, std::less<>> EnrichFunctions0;
        std::map<std::string, Function1, std::less<>> EnrichFunctions1;
        std::map<std::string, Function2, std::less<>> EnrichFunctions2;
    };
    static const Registries& registries();
};

}  // namespace ui

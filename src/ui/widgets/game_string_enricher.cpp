/*
 * Expands a text template in one pass: function calls are replaced by their results and
 * placeholders by values. EnrichString finds the calls, callFunction sorts a call's parameters
 * into data and literals, and CompressFunction picks a registry by which of the two lists holds
 * anything. Text outside the calls goes to expandPlaceholders, which asks the broadcast data first
 * and GetValue second. An empty result means no answer, and the template's own text then stays.
 * Installed Sources can supply records, the player name and the escaping; records and escaping
 * have built-in defaults for an empty slot.
 */
#include "ui/widgets/game_string_enricher.h"

#include "config/db_configs.pb.h"
#include "core/slots.h"
#include "engine/decimal.h"
#include "ui/framework/layer_services.h"

#include <cmath>
#include <regex>

#include "config/config_file.h"
#include "config/db_proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/math.h"
#include "gui/markup_escape.h"

namespace ui {

namespace {

// Built at first use, so it exists even if another file's static initialiser installs sources
// before this file's own initialisers have run.
GameStringEnricher::Sources& sources() {
    static GameStringEnricher::Sources s;
    return s;
}

const std::regex& funcRegex() {
    static const std::regex r{std::string(GameStringEnricher::func_pattern)};
    return r;
}
const std::regex& paramRegex() {
    static const std::regex r{std::string(GameStringEnricher::func_param_pattern)};
    return r;
}
const std::regex& paraRegex() {
    static const std::regex r{std::string(GameStringEnricher::para_pattern)};
    return r;
}

// A decimal integer, 0 for text that is not one (surrounding blanks and a sign allowed).
int32_t parseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return engine::parseDecimal<int32_t>(text, engine::PlusSign::Accepted).value_or(0);
}

std::shared_ptr<const db_configs::hero_config> heroRecord(int32_t id) {
    // An installed source answers alone; when it finds nothing, the configuration is not asked.
    if (sources().hero) return sources().hero(id);
    return config::DBProtoManager::Instance().GetConfigItem<db_configs::hero_config>(
        config::ConfigFile::hero_config, id);
}

std::shared_ptr<const db_configs::item_config> itemRecord(int32_t id) {
    if (sources().item) return sources().item(id);
    return config::DBProtoManager::Instance().GetConfigItem<db_configs::item_config>(
        config::ConfigFile::item_config, id);
}

std::string untrusted(std::string_view text) {
    if (sources().escapeUntrusted) return sources().escapeUntrusted(text);
    return gui::escapeMarkup(text);
}

// The quality colour as six uppercase hexadecimal digits, each channel rounded.
std::string rrggbb(int colorType) {
    const engine::Color c = core::ConstDefine::GetColor(colorType);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {c.r, c.g, c.b}) {
        // A channel of 0.5 gives 127.5, rounded to 128, and so the digits 80; the clamp keeps both
        // indices within kHex.
        const int v = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

std::string colored(int colorType, const std::string& name) {
    return core::LanguageUtil::Get("Common_Color", {rrggbb(colorType), name});
}

// Functions of the data parameters read the first one as an id; none gives no result.
template <typename Record, typename F>
GameStringEnricher::Function1 byRecord(std::shared_ptr<const Record> (*lookup)(int32_t), F fn) {
    // The lookup runs at each call rather than when the registry is built, so sources installed
    // later take effect.
    return [lookup, fn](const GameStringEnricher::Params& data) -> std::string {
        if (data.empty()) return {};
        auto record = lookup(parseInt(data.front()));
        // An id without a record is returned as its own text, for example "1001".
        if (!record) return data.front();
        return fn(*record);
    };
}

std::string separatorInfo(const GameStringEnricher::Params& separators,
                          const GameStringEnricher::Params& infos) {
    const std::string separator = separators.empty() ? std::string() : separators.front();
    std::string out;
    for (const std::string& info : infos) {
        // callFunction leaves an empty entry for a literal parameter; skipping those keeps the
        // separator's own place out of the list. With "," as separator, the entries "", "A" and
        // "B" give "A,B".
        if (info.empty()) continue;
        out += info;
        out += separator;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

void GameStringEnricher::setSources(Sources s) {
    // The whole set is replaced, so a slot left empty in s goes back to its default.
    sources() = std::move(s);
}

const GameStringEnricher::Registries& GameStringEnricher::registries() {
    static const Registries r = [] {
        using db_configs::hero_config;
        using db_configs::item_config;
        Registries made;
        auto& f1 = made.EnrichFunctions1;
        f1["HeroName"] = byRecord(&heroRecord, [](const hero_config& h) { return h.heroname(); });
        f1["ColoredHeroName"] = byRecord(
            &heroRecord, [](const hero_config& h) { return colored(h.color(), h.heroname()); });
        f1["HeroColor"] = byRecord(&heroRecord, [](const hero_config& h) {
            return std::string(core::ConstDefine::GetColorString(h.color()));
        });
        f1["HeroAptitude"] = byRecord(
            &heroRecord, [](const hero_config& h) { return std::to_string(h.aptitude()); });
        f1["ItemName"] = byRecord(&itemRecord, [](const item_config& i) { return i.itemname(); });
        f1["ColoredItemName"] = byRecord(
            &itemRecord, [](const item_config& i) { return colored(i.itemcolor(), i.itemname()); });
        f1["ItemColor"] = byRecord(&itemRecord, [](const item_config& i) {
            return std::string(core::ConstDefine::GetColorString(i.itemcolor()));
        });
        made.EnrichFunctions2["SeparatorInfo"] = &separatorInfo;
        return made;
    }();
    return r;
}

int32_t GameStringEnricher::GetValueInt(std::string_view valueName) {
    return parseInt(valueName);
}

std::string GameStringEnricher::GetValue(std::string_view valueName) {
    if (valueName == "PlayerName") {
        return sources().roleName ? sources().roleName() : std::string();
    }
    // A word that is no number counts as 0, so an unknown name shows as "0".
    return std::to_string(GetValueInt(valueName));
}

// The parameter lists choose the registry, and a name is sought only there. HeroName with Value1
// has data alone and is found in EnrichFunctions1; with a literal parameter it is sought in
// EnrichFunctions2, is not there, and gives an empty result, which keeps the call in the text.
std::string GameStringEnricher::CompressFunction(const std::string& funcName,
                                                 const Params& configParam,
                                                 const Params& dataParam) {
    const Registries& r = registries();
    if (!configParam.empty()) {
        auto it = r.EnrichFunctions2.find(funcName);
        return it == r.EnrichFunctions2.end() ? std::string() : it->second(configParam, dataParam);
    }
    if (!dataParam.empty()) {
        auto it = r.EnrichFunctions1.find(funcName);
        return it == r.EnrichFunctions1.end() ? std::string() : it->second(dataParam);
    }
    auto it = r.EnrichFunctions0.find(funcName);
    return it == r.EnrichFunctions0.end() ? std::string() : it->second();
}

namespace {

// The broadcast's own value of a data field name, when it is one.
std::optional<std::string> dataField(std::string_view name,
                                     const GameStringEnricher::CommonData& d) {
    if (name == "Value1") return std::to_string(d.Value1);
    if (name == "Value2") return std::to_string(d.Value2);
    if (name == "Value3") return std::to_string(d.Value3);
    // The texts go through untrusted() so that markup characters in them are not read as markup;
    // the numbers above consist of digits and a sign.
    if (name == "Info1") return untrusted(d.Info1);
    if (name == "Info2") return untrusted(d.Info2);
    if (name == "Info3") return untrusted(d.Info3);
    if (name == "Info4") return untrusted(d.Info4);
    // No value says the name is not a data field; an empty string says the field exists but holds
    // no text. callFunction files a parameter by this difference.
    return std::nullopt;
}

// The placeholders of a piece of the template, each replaced by its value when that is not
// empty; inserted values are not looked at again.
std::string expandPlaceholders(const std::string& text,
                               const GameStringEnricher::CommonData* data) {
    std::string out;
    size_t pos = 0;
    // The iterator and its matches point into text, which must therefore stay alive and unchanged
    // through the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), paraRegex());
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto at = static_cast<size_t>(m.position(0));
        out.append(text, pos, at - pos);
        // The name is the word between "{#" and "}".
        const std::string name = m.str(0).substr(2, m.str(0).size() - 3);
        std::optional<std::string> value = data ? dataField(name, *data) : std::nullopt;
        if (!value) value = GameStringEnricher::GetValue(name);
        // An empty value, such as an empty Info1 or a player name with no source installed, leaves
        // the placeholder standing.
        out += value->empty() ? m.str(0) : *value;
        pos = at + static_cast<size_t>(m.length(0));
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string callFunction(const std::smatch& call, const GameStringEnricher::CommonData* data) {
    const std::string name = call.str(1);
    const std::string params = call.str(2);
    GameStringEnricher::Params configParam;
    GameStringEnricher::Params dataParam;
    for (auto it = std::sregex_iterator(params.begin(), params.end(), paramRegex());
         it != std::sregex_iterator(); ++it) {
        const std::string p = (*it)[1].matched ? (*it).str(1) : std::string();
        // With no data each parameter counts as a literal, whatever its name.
        std::optional<std::string> field = data ? dataField(p, *data) : std::nullopt;
        if (field) {
            dataParam.push_back(std::move(*field));
            continue;
        }
        configParam.push_back(p);
        // The empty entry keeps dataParam at one entry per non-empty parameter, in the order of
        // the call. A literal x followed by Info1 holding A gives configParam {"x"} and dataParam
        // {"", "A"}.
        if (!p.empty()) dataParam.emplace_back();
    }
    return GameStringEnricher::CompressFunction(name, configParam, dataParam);
}

}  // namespace

std::string GameStringEnricher::EnrichString(std::string_view str, const CommonData* data) {
    // The copy gives std::sregex_iterator the std::string iterators it needs and keeps the text
    // alive for the matches of the whole loop.
    const std::string text(str);
    std::string out;
    size_t pos = 0;
    // One pass: the calls are found in the template before anything is replaced, and the
    // placeholders are those of the template, never of a value inserted for a call.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), funcRegex());
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto at = static_cast<size_t>(m.position(0));
        out += expandPlaceholders(text.substr(pos, at - pos), data);
        const std::string result = callFunction(m, data);
        // A call with no result goes back as template text, with the placeholders inside it
        // expanded.
        out += result.empty() ? expandPlaceholders(m.str(0), data) : result;
        pos = at + static_cast<size_t>(m.length(0));
    }
    out += expandPlaceholders(text.substr(pos), data);
    return out;
}

}  // namespace ui

// Back to its defaults with the rest of the layer (ui::services().reset()).
namespace {
// The constant is there for its initialiser, which registers the reset while the program's static
// objects are set up.
[[maybe_unused]] const bool kFiledGameStringEnricher0 = ui::services().onReset(
    "ui::GameStringEnricher sources", [] { ui::GameStringEnricher::resetSources(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    // The table gets a function rather than a copy, so it sees the sources installed at the time
    // it asks.
    core::SlotTable<ui::GameStringEnricher::Sources>(
        "ui::GameStringEnricher::Sources",
        []() -> const ui::GameStringEnricher::Sources& { return ui::sources(); })
        .slot("hero", "features/chat", &ui::GameStringEnricher::Sources::hero)
        .slot("item", "features/chat", &ui::GameStringEnricher::Sources::item)
        .slot("roleName", "features/chat", &ui::GameStringEnricher::Sources::roleName)
        .slot("escapeUntrusted", "features/chat", &ui::GameStringEnricher::Sources::escapeUntrusted)
        .declare();
});
}  // namespace

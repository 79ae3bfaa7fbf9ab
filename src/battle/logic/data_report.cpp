/*
 * Turns a JSON battle report into a PBFight record. JsonToPB reads the command rows by position
 * and the two squares by key, and GetPBFightByReportId feeds it the built-in sample. Reading is
 * lenient: missing or unusable numbers become 0, and entries of the wrong shape are skipped
 * instead of failing the conversion. Only input that is absent, does not parse or is not an object
 * gives null.
 */
#include "battle/logic/data_report.h"

#include <nlohmann/json.hpp>

#include "battle/logic/json_int.h"
#include "engine/log.h"

namespace battle {

namespace {

using nlohmann::json;

// A command row holds, in order, the command id, round id, preceding command id, hero index,
// action id and a list of parameters. The text must stay valid JSON, or GetPBFightByReportId
// returns null.
constexpr const char* kSampleReport = R"({
  "MapID": 11,
  "version": 1,
  "number": 1,
  "result": 1,
  "Weather": 0,
  "ResultShow": 1,
  "Drop": [],
  "square": {
    "src": {"adviser": 0, "is_player": true, "level": 12, "other_parame": 0, "skin": 0,
            "hero": [{"hero_index": 1, "hero_id": 300001, "square_point": 0, "hero_level": 12,
                      "morale": 0, "army_count": 1200, "army_count_max": 1200}]},
    "dec": {"adviser": 0, "is_player": false, "level": 10, "other_parame": 0, "skin": 0,
            "hero": [{"hero_index": 2, "hero_id": 1000101, "square_point": 1, "hero_level": 10,
                      "morale": 0, "army_count": 800, "army_count_max": 800}]}
  },
  "command": [
    [1, 1, 0, 1, 1, [20001]],
    [2, 1, 1, 2, 2, []],
    [3, 1, 1, 2, 4, [400]]
  ]
})";

// A whole number of a report row; wider values keep their low 32 bits.
std::optional<int32_t> lowInt32(const json& value) {
    const std::optional<int64_t> v = jsonInteger(value);
    if (!v) return std::nullopt;
    // For example, 4294967301 is 2^32 + 5 and becomes 5.
    return static_cast<int32_t>(*v);
}

int32_t intOf(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    // Booleans are handled before the integer reading, so true gives 1 and false gives 0.
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return lowInt32(*it).value_or(0);
}

// The type marks the side, 1 for src and -1 for dec, and is copied into each hero so that a hero
// can be told apart without its square.
void readSquare(const json& object, int32_t type, module_report::PBSquare& square) {
    square.set_type(type);
    square.set_adviser(intOf(object, "adviser"));
    auto player = object.find("is_player");
    // Only a JSON true counts as a player; a number such as 1 in this place gives 0.
    square.set_isplayer(player != object.end() && player->is_boolean() && player->get<bool>() ? 1
                                                                                              : 0);
    square.set_level(intOf(object, "level"));
    square.set_other(intOf(object, "other_parame"));
    square.set_skin(intOf(object, "skin"));
    auto heroes = object.find("hero");
    if (heroes == object.end() || !heroes->is_array()) return;
    for (const json& h : *heroes) {
        if (!h.is_object()) continue;
        module_report::PBHero* hero = square.add_hero();
        hero->set_hero_square(type);
        hero->set_hero_index(intOf(h, "hero_index"));
        hero->set_hero_id(intOf(h, "hero_id"));
        hero->set_square_point(intOf(h, "square_point"));
        hero->set_hero_level(intOf(h, "hero_level"));
        hero->set_morale(intOf(h, "morale"));
        hero->set_army_count(intOf(h, "army_count"));
        hero->set_army_max(intOf(h, "army_count_max"));
    }
}

}  // namespace

DataReport::DataReport() = default;
DataReport::~DataReport() = default;

const char* DataReport::sampleText() const {
    return kSampleReport;
}

// Maps 1 to 9 straight onto the enumeration. Other values, such as 0 or 12, become None, so no
// value outside that range is cast.
module_report::ActionID DataReport::getActionId(int32_t value) {
    if (value >= 1 && value <= 9) return static_cast<module_report::ActionID>(value);
    return module_report::None;
}

std::unique_ptr<module_report::PBFight> DataReport::GetPBFightByReportId(int64_t) const {
    // The false argument turns exceptions off: a parse error gives a discarded value, which is
    // tested next.
    const json report = json::parse(kSampleReport, nullptr, false);
    if (report.is_discarded()) {
        engine::Log::error("DataReport: the sample report does not parse");
        return nullptr;
    }
    return JsonToPB(&report);
}

std::unique_ptr<module_report::PBFight> DataReport::JsonToPB(const json* input) {
    if (input == nullptr || !input->is_object()) return nullptr;
    auto fight = std::make_unique<module_report::PBFight>();
    fight->set_mapid(intOf(*input, "MapID"));
    // Asking for the mutable command creates it, so the record has one even when the input has no
    // rows.
    module_report::PBCommand* command = fight->mutable_command();
    if (auto rows = input->find("command"); rows != input->end() && rows->is_array()) {
        for (const json& row : *rows) {
            if (!row.is_array()) continue;
            module_report::PBCmdUnit* unit = command->add_cmdunit();
            // Defaults for the whole unit come first, because a short row, or a cell without a
            // whole number, leaves its field untouched below.
            unit->set_cmdid(0);
            unit->set_roundid(0);
            unit->set_precmdid(0);
            unit->set_heroindex(0);
            unit->set_actionid(module_report::None);
            for (size_t i = 0; i < row.size(); ++i) {
                const json& e = row[i];
                // The sixth cell is the parameter list. In the sample's third row it adds the
                // single parameter 400; cells in it that are not whole numbers are left out.
                if (i == 5 && e.is_array()) {
                    for (const json& p : e) {
                        if (const std::optional<int32_t> v = lowInt32(p)) unit->add_params(*v);
                    }
                    continue;
                }
                const std::optional<int32_t> read = lowInt32(e);
                if (!read) continue;
                const int32_t v = *read;
                switch (i) {
                    case 0:
                        unit->set_cmdid(v);
                        break;
                    case 1:
                        unit->set_roundid(v);
                        break;
                    case 2:
                        unit->set_precmdid(v);
                        break;
                    case 3:
                        unit->set_heroindex(v);
                        break;
                    case 4:
                        unit->set_actionid(getActionId(v));
                        break;
                    // Cells past the fifth that reach this point have no field and are ignored, as
                    // is a sixth cell that is a plain number.
                    default:
                        break;
                }
            }
        }
    }
    // src is added before dec, and a side that is missing or is not an object adds no square, so
    // readers should go by the type and not by the position.
    if (auto square = input->find("square"); square != input->end() && square->is_object()) {
        if (auto src = square->find("src"); src != square->end() && src->is_object()) {
            readSquare(*src, 1, *fight->add_square());
        }
        if (auto dec = square->find("dec"); dec != square->end() && dec->is_object()) {
            readSquare(*dec, -1, *fight->add_square());
        }
    }
    // The result is fixed at 1; the input's own result key is not read.
    fight->set_result(1);
    return fight;
}

}  // namespace battle

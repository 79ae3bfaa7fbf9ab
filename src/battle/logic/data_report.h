// A development aid: converts a battle report written as JSON into the report module's record.
// Nothing in the client calls it; it is kept for tools that inspect old report formats.
#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "protocol/module_report.pb.h"

namespace battle {

class DataReport {
public:
    DataReport();
    ~DataReport();

    static module_report::ActionID getActionId(int32_t value);
    // The built-in sample converted; the id is not used.
    std::unique_ptr<module_report::PBFight> GetPBFightByReportId(int64_t id) const;
    static std::unique_ptr<module_report::PBFight> JsonToPB(const nlohmann::json* json);
    static std::unique_ptr<nlohmann::json> PBToJson(const module_report::PBFight* pb) {
        return nullptr;
    }

    const char* sampleText() const;
};

}  // namespace battle

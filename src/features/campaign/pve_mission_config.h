// The team-mission definitions: the missions, the rules text and the opening times, read once
// from the packaged XML file "xmldefines/PveInfoData" and looked up by mission number. The
// element and member names are those of the definition file and of the screens that read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "features/base/layer_services.h"

namespace pugi {
class xml_node;
}

namespace features::campaign {

// One mission; `Num` (1-based) keys every lookup and is the unit of the room's progress.
struct PveMissionItem {
    std::string Name;
    int32_t Num = 0;
    int32_t Level = 0;
    int32_t NpcId = 0;
    std::vector<int32_t> awardList;
    // The waves' NPCs in wave order; the last one is the boss.
    std::vector<int32_t> npcList;
    // Only the last entry is used: it selects the battle record and the map line.
    std::vector<int32_t> BattleId;
};

struct PveExplainInfoData {
    std::string Explain;
    std::string Opentime;
    std::vector<PveMissionItem> ItemList;
};

// The reader of the definition file. Every section parses the text anew and finds the root by
// name, so a missing root is reported once per section.
class PveExplainInfoLoader {
public:
    static PveExplainInfoData loadFormLocal(const std::string& path);
    // Parses text as loadFormLocal parses the file's text.
    static PveExplainInfoData parse(const std::string& xmlStr);

    // The nodeName children of the last rootNodeName element, in document order.
    static std::vector<PveMissionItem> TryParseExplainInfoList(const std::string& xmlStr,
                                                               const char* rootNodeName,
                                                               const char* nodeName);
    static PveMissionItem itemdata(const pugi::xml_node& node);
    // The text of the last child tag, exactly as written; empty when missing.
    static std::string TryParseNodeItem(const pugi::xml_node& node, const char* tag);
    // The last child tag as a signed decimal, blanks around it allowed; 0 when missing or bad.
    static int32_t TryIntNodeItem(const pugi::xml_node& node, const char* tag);
    // Every child tag in document order, each read as TryIntNodeItem reads one.
    static std::vector<int32_t> TryListNodeItem(const pugi::xml_node& node, const char* tag);
};

inline constexpr const char* kPveInfoDataPath = "xmldefines/PveInfoData";

// Read on first use and kept for the run: logout leaves it, only a services reset drops it.
class PveMissionConfigData : public core::Singleton<PveMissionConfigData> {
    friend class core::Singleton<PveMissionConfigData>;

public:
    PveExplainInfoData explainData;
    int32_t maxMissionCount = 0;

    // The first mission (in number order) with that number, or null.
    const PveMissionItem* getMissionItemById(int32_t id) const;
    const std::vector<PveMissionItem>& getAllMissionConfig() const { return explainData.ItemList; }
    const PveExplainInfoData& getExplainData() const { return explainData; }
    int32_t getMaxMissionCount() const { return maxMissionCount; }
    // -1, 0 or 1 by `Num`; a missing record compares equal.
    static int itemSort(const PveMissionItem* a, const PveMissionItem* b);

    // Replaces what was read (tests, and the constructor).
    void setExplainData(PveExplainInfoData data);

private:
    PveMissionConfigData();
};

}  // namespace features::campaign

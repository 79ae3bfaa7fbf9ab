/*
 * Turns the mission definition XML into a list sorted by mission number, plus the rules and
 * opening-time texts. The singleton's constructor loads the file, parse reads its three sections,
 * and setExplainData sorts the missions and stores the count with them. Missing or bad values
 * become empty strings or zeros, so a mission is kept even when it is incomplete.
 */
#include "features/campaign/pve_mission_config.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/decimal.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace features::campaign {

namespace {

// The text is kept as written: no entity decoding, no line-break folding, blank-only text kept;
// CDATA counts as text, comments and the declaration are skipped.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_ws_pcdata;

// When a tag is repeated the last one wins; without a match the returned node is empty and tests
// false.
pugi::xml_node lastChild(const pugi::xml_node& parent, const char* name) {
    pugi::xml_node last;
    for (pugi::xml_node node : parent.children(name)) last = node;
    return last;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Trimming is needed because the parse flags leave blanks in the text: " 12 " gives 12 and "+7"
// gives 7.
int32_t intOf(const pugi::xml_node& node) {
    return engine::parseDecimal<int32_t>(trimmed(node.text().get()), engine::PlusSign::Accepted)
        .value_or(0);
}

// The root of the text, or an empty node with the error logged.
bool loadRoot(pugi::xml_document& doc, const std::string& xmlStr, const char* rootName,
              pugi::xml_node& root) {
    // root is only a handle into doc, so the caller must keep doc alive while it uses root.
    doc.load_buffer(xmlStr.data(), xmlStr.size(), kParseFlags, pugi::encoding_utf8);
    root = lastChild(doc, rootName);
    if (!root) {
        engine::Log::error(std::string("PveInfoData: no root element \"") + rootName + "\"");
        return false;
    }
    return true;
}

std::string sectionContent(const std::string& xmlStr, const char* section) {
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!loadRoot(doc, xmlStr, "PveInfoConfigs", root)) return {};
    return PveExplainInfoLoader::TryParseNodeItem(lastChild(root, section), "Content");
}

}  // namespace

std::string PveExplainInfoLoader::TryParseNodeItem(const pugi::xml_node& node, const char* tag) {
    if (!node) return {};
    // text() gives just the first text or CDATA piece of the element. It is copied into a string
    // because the document may be gone when the caller reads it.
    pugi::xml_node child = lastChild(node, tag);
    return child ? std::string(child.text().get()) : std::string();
}

int32_t PveExplainInfoLoader::TryIntNodeItem(const pugi::xml_node& node, const char* tag) {
    if (!node) return 0;
    pugi::xml_node child = lastChild(node, tag);
    return child ? intOf(child) : 0;
}

std::vector<int32_t> PveExplainInfoLoader::TryListNodeItem(const pugi::xml_node& node,
                                                           const char* tag) {
    std::vector<int32_t> out;
    if (!node) return out;
    // A bad entry stays in the list as 0, so the others keep their places: "5", "x", "7" gives 5,
    // 0, 7.
    for (pugi::xml_node child : node.children(tag)) out.push_back(intOf(child));
    return out;
}

PveMissionItem PveExplainInfoLoader::itemdata(const pugi::xml_node& node) {
    PveMissionItem item;
    item.Name = TryParseNodeItem(node, "Name");
    item.Num = TryIntNodeItem(node, "Num");
    item.NpcId = TryIntNodeItem(node, "NpcId");
    item.Level = TryIntNodeItem(node, "Level");
    item.awardList = TryListNodeItem(node, "Award");
    item.BattleId = TryListNodeItem(node, "BattleId");
    item.npcList = TryListNodeItem(node, "Npc");
    return item;
}

std::vector<PveMissionItem> PveExplainInfoLoader::TryParseExplainInfoList(
    const std::string& xmlStr, const char* rootNodeName, const char* nodeName) {
    std::vector<PveMissionItem> out;
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!loadRoot(doc, xmlStr, rootNodeName, root)) return out;
    for (pugi::xml_node node : root.children(nodeName)) out.push_back(itemdata(node));
    return out;
}

PveExplainInfoData PveExplainInfoLoader::parse(const std::string& xmlStr) {
    PveExplainInfoData data;
    // Empty text, as after a failed load, ends here, before each section would log a missing root.
    if (xmlStr.empty()) return data;
    data.ItemList = TryParseExplainInfoList(xmlStr, "PveInfoConfigs", "MissionItem");
    data.Explain = sectionContent(xmlStr, "Explain");
    data.Opentime = sectionContent(xmlStr, "OpenTime");
    return data;
}

PveExplainInfoData PveExplainInfoLoader::loadFormLocal(const std::string& path) {
    std::string text;
    try {
        std::optional<std::string> loaded = engine::Resources::loadText(path);
        if (!loaded) engine::Log::error("Load " + path + "error.");
        else text = std::move(*loaded);
    } catch (const std::exception& e) {
        // A read failure of the packaged file leaves the definitions empty, not the client down.
        engine::Log::error(e.what());
    }
    return parse(text);
}

// Comparing instead of subtracting avoids overflow for numbers far apart.
int PveMissionConfigData::itemSort(const PveMissionItem* a, const PveMissionItem* b) {
    if (!a || !b) return 0;
    return a->Num < b->Num ? -1 : (a->Num > b->Num ? 1 : 0);
}

// The stable sort keeps missions with equal numbers in file order, so getMissionItemById finds the
// one written first. Pointers and references into the old list are invalid after this call.
void PveMissionConfigData::setExplainData(PveExplainInfoData data) {
    std::stable_sort(data.ItemList.begin(), data.ItemList.end(),
                     [](const PveMissionItem& a, const PveMissionItem& b) {
                         return itemSort(&a, &b) < 0;
                     });
    explainData = std::move(data);
    maxMissionCount = static_cast<int32_t>(explainData.ItemList.size());
}

PveMissionConfigData::PveMissionConfigData() {
    setExplainData(PveExplainInfoLoader::loadFormLocal(kPveInfoDataPath));
}

// The pointer leads into the stored list and holds only until setExplainData replaces it.
const PveMissionItem* PveMissionConfigData::getMissionItemById(int32_t id) const {
    for (const auto& item : explainData.ItemList)
        if (item.Num == id) return &item;
    return nullptr;
}

}  // namespace features::campaign

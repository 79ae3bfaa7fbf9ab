// Every button of a shipped template says what it does: its caption (the child "Label" of a
// button) carries a text, or a text key the text table holds, or it is one of the captions the
// screen's code writes, listed below with the screen that writes it. Every key a template names
// for a fixed text is in the text table, so no label shows a bare key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_util.h"

#include "content_files.h"

namespace fs = std::filesystem;

namespace {

using TextTable = std::map<std::string, std::string, std::less<>>;

using contenttest::componentOf;
using contenttest::readFile;

bool isButton(const nlohmann::json& node) {
    return componentOf(node, "UIButton") != nullptr || componentOf(node, "UIRadioButton") != nullptr;
}

bool known(const TextTable& texts, const std::string& key) {
    const auto it = texts.find(key);
    return it != texts.end() && !it->second.empty();
}

// What is wrong with the template's texts, one line each ("<node path>: ..."): a button caption
// that is blank (no text, no key) and not in `filledByCode`, and a fixed-text key the table
// lacks. The paths of `filledByCode` that name a blank caption of the template go into `used`.
std::vector<std::string> textFaults(const nlohmann::json& tree, const TextTable& texts,
                                    const std::set<std::string>& filledByCode,
                                    std::set<std::string>& used) {
    std::vector<std::string> faults;
    auto walk = [&](auto& self, const nlohmann::json& node, const std::string& path) -> void {
        if (const nlohmann::json* fixed = componentOf(node, "StaticLabel")) {
            const std::string key = fixed->value("m_textKey", "");
            if (!known(texts, key)) faults.push_back(path + ": the text key '" + key + "' is not in the text table");
        }
        if (const nlohmann::json* fixed = componentOf(node, "StaticLabelsScript"); fixed && fixed->contains("mKeys")) {
            for (const nlohmann::json& key : fixed->at("mKeys"))
                if (!known(texts, key.get<std::string>()))
                    faults.push_back(path + ": the text key '" + key.get<std::string>() + "' is not in the text table");
        }
        if (!node.contains("children")) return;
        for (const nlohmann::json& child : node.at("children")) {
            const std::string childPath = path + "/" + child.value("name", "");
            const nlohmann::json* label = componentOf(child, "UILabel");
            if (isButton(node) && child.value("name", "") == "Label" && label &&
                label->value("text", "").empty() && !componentOf(child, "StaticLabel")) {
                if (filledByCode.count(childPath) != 0)
                    used.insert(childPath);
                else
                    faults.push_back(childPath + ": a button caption without a text or a text key");
            }
            self(self, child, childPath);
        }
    };
    walk(walk, tree, tree.value("name", ""));
    return faults;
}

TextTable shippedTexts() {
    return core::LanguageUtil::parse(readFile(fs::path(VERMILION_CONTENT_DIR) / "resources" / "language.txt"));
}

// The captions the screens write themselves, by template and node path.
const std::map<std::string, std::set<std::string>>& captionsFilledByCode() {
    static const std::map<std::string, std::set<std::string>> kFilled = {
        // A channel's name on each tab made from the part.
        {"panels/ChatTab", {"ChatTab/Label"}},
        // The face's name under each face made from the part.
        {"panels/ChatFaceItem", {"ChatFaceItem/Label"}},
        // The two tabs' texts come from the customer-service texts.
        {"panels/EServiceQuestonPopup",
         {"EServiceQuestonPopup/Center/Tab1/Label", "EServiceQuestonPopup/Center/Tab2/Label"}},
        // Wear or take off, by the fashion picked.
        {"panels/FashionPanel", {"FashionPanel/Offset/Mine/BtnUse/Label"}},
        // The washing row's button: equip, get, inlay or wash, by the slot's state.
        {"panels/HeroTeamPopup", {"HeroTeamPopup/Adapt/tpBottom/Views/Templates/TpXiLian/Rows/Row/Btn/Label"}},
        // The item's actions, by its type.
        {"panels/PackDetailPopup", {"PackDetailPopup/offset/BtnLeft/Label", "PackDetailPopup/offset/BtnRight/Label"}},
        // The tabs' names from the bag's tab table.
        {"panels/PackPopup", {"PackPopup/offset/Tabs/Tab1/Label", "PackPopup/offset/Tabs/Tab2/Label"}},
        // Each washed attribute's name and value.
        {"panels/PetDetailPopup",
         {"PetDetailPopup/offset/Pages/Xilian/Attr0/Label", "PetDetailPopup/offset/Pages/Xilian/Attr1/Label",
          "PetDetailPopup/offset/Pages/Xilian/Attr2/Label", "PetDetailPopup/offset/Pages/Xilian/Attr3/Label"}},
        // The three apply rules' names from the text table.
        {"panels/guild/GuildApplyLimitPopup",
         {"GuildApplyLimitPopup/Tabs/Auto/Label", "GuildApplyLimitPopup/Tabs/Check/Label",
          "GuildApplyLimitPopup/Tabs/Deny/Label"}},
    };
    return kFilled;
}

TEST(ButtonCaptions, EveryShippedButtonCaptionHasATextAKeyOrTheScreensOwnText) {
    const TextTable texts = shippedTexts();
    ASSERT_GT(texts.size(), 100u);
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    const fs::path panels = root / "panels";
    const std::set<std::string> none;
    size_t templates = 0;
    std::map<std::string, std::set<std::string>> used;
    for (const auto& entry : fs::recursive_directory_iterator(panels)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || !file.ends_with(".json") || file.ends_with(".mat.json") ||
            file.ends_with(".clip.json") || file.ends_with(".atlas.json"))
            continue;
        std::string path = fs::relative(entry.path(), root).generic_string();
        path.resize(path.size() - 5);
        const auto listed = captionsFilledByCode().find(path);
        const std::vector<std::string> faults =
            textFaults(nlohmann::json::parse(readFile(entry.path())), texts,
                       listed == captionsFilledByCode().end() ? none : listed->second, used[path]);
        for (const std::string& fault : faults) ADD_FAILURE() << path << ": " << fault;
        ++templates;
    }
    EXPECT_GT(templates, 100u);
    // The list stays true: each caption on it is still a blank caption of its template.
    for (const auto& [path, captions] : captionsFilledByCode())
        for (const std::string& caption : captions)
            EXPECT_EQ(used[path].count(caption), 1u) << path << ": " << caption << " is listed but has a text or is gone";
}

TEST(ButtonCaptions, ABlankCaptionAndAMissingKeyAreNamedWithTheirPlace) {
    const TextTable texts = {{"Common_OK", "OK"}, {"Empty_Key", ""}};
    const nlohmann::json tree = nlohmann::json::parse(R"({
      "name": "Popup",
      "children": [
        {"name": "BtnText", "components": [{"type": "UIButton"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel", "text": "Close"}]}]},
        {"name": "BtnKey", "components": [{"type": "UIButton"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel"},
                                                      {"type": "StaticLabel", "m_textKey": "Common_OK"}]}]},
        {"name": "BtnBlank", "components": [{"type": "UIRadioButton"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel", "text": ""}]}]},
        {"name": "BtnByCode", "components": [{"type": "UIButton"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel"}]}]},
        {"name": "BtnLost", "components": [{"type": "UIButton"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel"},
                                                      {"type": "StaticLabel", "m_textKey": "No_Such_Key"}]}]},
        {"name": "Title", "components": [{"type": "UILabel"}, {"type": "StaticLabel", "m_textKey": "Empty_Key"}]},
        {"name": "NotAButton", "children": [{"name": "Label", "components": [{"type": "UILabel"}]}]}
      ]})");
    std::set<std::string> used;
    const std::vector<std::string> faults = textFaults(tree, texts, {"Popup/BtnByCode/Label", "Popup/Gone/Label"}, used);
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "Popup/BtnBlank/Label: a button caption without a text or a text key",
                          "Popup/BtnLost/Label: the text key 'No_Such_Key' is not in the text table",
                          "Popup/Title: the text key 'Empty_Key' is not in the text table",
                      }));
    EXPECT_EQ(used, (std::set<std::string>{"Popup/BtnByCode/Label"}));
}

}  // namespace

// The controls of these screens say what they do: each is a sprite with a collider (a button, a
// tab, a step of an amount) whose subtree shows a caption, a label with a text or with a key the
// text table holds. Many of them are plain sprites with a collider and a click handler, which
// the button caption check (a button component's "Label") does not see.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/language_util.h"

#include "content_files.h"

namespace fs = std::filesystem;

namespace {

using contenttest::componentOf;
using contenttest::nodeAt;
using contenttest::readFile;
using TextTable = std::map<std::string, std::string, std::less<>>;

// The caption the control shows: the first text or known key of a label in its subtree.
std::optional<std::string> captionOf(const nlohmann::json& node, const TextTable& texts) {
    // UIRichLabel is looked up only when the node has no UILabel. From here on both are read
    // alike, through their "text" entry.
    const nlohmann::json* label = componentOf(node, "UILabel");
    if (!label) label = componentOf(node, "UIRichLabel");
    // A node without an "active" entry counts as shown. A label node that is switched off gives no
    // caption, which is why Popup/Hidden in the test below has a fault although its label says
    // "Go".
    if (label && node.value("active", true)) {
        // The key is tried before the label's own text, so a known key wins when the node has
        // both.
        if (const nlohmann::json* fixed = componentOf(node, "StaticLabel")) {
            const auto it = texts.find(fixed->value("m_textKey", ""));
            // A key the table lacks, or one whose entry is empty, does not end the search: it
            // falls through to the label's own text.
            if (it != texts.end() && !it->second.empty()) return it->second;
        }
        // This serves labels without a usable key, such as the "-10" under Popup/Text. A missing
        // "text" reads as empty and sends the search on to the children.
        if (!label->value("text", "").empty()) return label->value("text", "");
    }
    // The walk goes depth first in document order: a node's own caption comes before its
    // children's, and the first child subtree that yields one ends the search.
    if (node.contains("children"))
        for (const nlohmann::json& child : node.at("children"))
            if (std::optional<std::string> c = captionOf(child, texts)) return c;
    // No caption is nullopt and not an empty string; both returns above check for empty text
    // first, so a returned caption has at least one character.
    return std::nullopt;
}

// What is wrong with the control at `path`, or nothing.
std::optional<std::string> controlFault(const nlohmann::json& tree, const std::string& path, const TextTable& texts) {
    // The path begins with the root node's own name. The pointer leads into `tree`, so nothing
    // here copies the node.
    const nlohmann::json* node = nodeAt(tree, path);
    // Only the first fault is returned, so the order of the checks decides which one is reported.
    // This null check has to stay ahead of the two that dereference the node.
    if (!node) return path + " is not in the template";
    // The collider must sit on the node itself, while the caption may come from any depth below
    // it. Popup/Picture has a caption but no collider, so it stops here.
    if (!componentOf(*node, "BoxCollider")) return path + " takes no touch";
    if (!captionOf(*node, texts)) return path + " shows no caption";
    return std::nullopt;
}

// Runs controlFault over a small inline tree whose children differ in what they lack, so that each
// outcome, including the two faultless ones, is reached without shipped content.
TEST(ControlCaptions, AControlWithoutATextOrAKnownKeyIsNamed) {
    const TextTable texts = {{"Common_OK", "OK"}};
    const nlohmann::json tree = nlohmann::json::parse(R"({
      "name": "Popup",
      "children": [
        {"name": "Text", "components": [{"type": "UISprite"}, {"type": "BoxCollider"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel", "text": "-10"}]}]},
        {"name": "Key", "components": [{"type": "UISprite"}, {"type": "BoxCollider"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel"}, {"type": "StaticLabel", "m_textKey": "Common_OK"}]}]},
        {"name": "Lost", "components": [{"type": "UISprite"}, {"type": "BoxCollider"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel"}, {"type": "StaticLabel", "m_textKey": "No_Key"}]}]},
        {"name": "Empty", "components": [{"type": "UISprite"}, {"type": "BoxCollider"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel", "text": ""}]}]},
        {"name": "Hidden", "components": [{"type": "UISprite"}, {"type": "BoxCollider"}],
         "children": [{"name": "Label", "active": false, "components": [{"type": "UILabel", "text": "Go"}]}]},
        {"name": "Bare", "components": [{"type": "UISprite"}, {"type": "BoxCollider"}]},
        {"name": "Picture", "components": [{"type": "UISprite"}],
         "children": [{"name": "Label", "components": [{"type": "UILabel", "text": "Go"}]}]}
      ]})");
    // Popup/Lost, traced: its key No_Key is not in `texts` and its label has no "text", so
    // captionOf gives nullopt and the fault is the missing caption. Popup/Gone matches no child
    // and already stops at the null check.
    const std::map<std::string, std::optional<std::string>> cases = {
        {"Popup/Text", std::nullopt},
        {"Popup/Key", std::nullopt},
        {"Popup/Lost", "Popup/Lost shows no caption"},
        {"Popup/Empty", "Popup/Empty shows no caption"},
        {"Popup/Hidden", "Popup/Hidden shows no caption"},
        {"Popup/Bare", "Popup/Bare shows no caption"},
        {"Popup/Picture", "Popup/Picture takes no touch"},
        {"Popup/Gone", "Popup/Gone is not in the template"},
    };
    for (const auto& [path, fault] : cases) EXPECT_EQ(controlFault(tree, path, texts), fault) << path;
}

TEST(ControlCaptions, TheShippedScreensControlsShowTheirCaptions) {
    const TextTable texts =
        core::LanguageUtil::parse(readFile(fs::path(VERMILION_CONTENT_DIR) / "resources" / "language.txt"));
    const std::string team = "HeroTeamPopup/Adapt/tpBottom/";
    const std::string views = team + "Views/Templates/";
    // Each key is a template's path under resources without its extension, while the control paths
    // start at the root node's name: panels/frame_tpl/NumSelectModule is the file,
    // NumSelectModule/SubTen a node in it. Renaming or moving a listed node in a template means
    // changing its path here.
    const std::map<std::string, std::vector<std::string>> cases = {
        {"panels/HeroTeamPopup",
         {"HeroTeamPopup/Adapt/tpTop/Back", "HeroTeamPopup/Adapt/tpCenter/Prev", "HeroTeamPopup/Adapt/tpCenter/Next",
          team + "Tabs/Infos", team + "Tabs/Equip", team + "Tabs/Jewel", team + "Tabs/Token", team + "Tabs/Advance",
          team + "Tabs/XiLian", views + "TpInfos/Buttons/Up", views + "TpInfos/Buttons/Evo",
          views + "TpInfos/Buttons/Change", views + "TpInfos/Buttons/BuZhen", views + "TpInfos/Buttons/Train",
          views + "TpInfos/Buttons/EquipUp", views + "TpInfos/Buttons/Resonate", views + "TpInfos/Buttons/Heros",
          views + "TpTrain/Buttons/Awake", views + "TpTrain/Buttons/Equips", views + "TpTrain/Buttons/Shop",
          views + "TpTrain/Buttons/Check", views + "TpXinji/BtnUp", views + "TpXinji/BtnXl", views + "TpXinji/BtnHg"}},
        {"panels/UserTeamPopup",
         {"UserTeamPopup/Top/Back", "UserTeamPopup/Bottom/Tabs/Infos", "UserTeamPopup/Bottom/Tabs/Equips",
          "UserTeamPopup/Bottom/Tabs/Jewels", "UserTeamPopup/Bottom/Tabs/Xinjis", "UserTeamPopup/Bottom/Tabs/Advances"}},
        {"panels/SmithyPanel",
         {"SmithyPanel/Back", "SmithyPanel/Tabs/TabMelt", "SmithyPanel/Tabs/TabRebirth", "SmithyPanel/Tabs/TabGem",
          "SmithyPanel/Tabs/TabPet", "SmithyPanel/PageMelt/Melt", "SmithyPanel/PageRebirth/Rebirth",
          "SmithyPanel/PageMelt/meltBtnRoot/AddHero", "SmithyPanel/PageMelt/meltBtnRoot/AddSoul",
          "SmithyPanel/PageMelt/meltBtnRoot/SoulShop", "SmithyPanel/PageMelt/GemBtnRoot/AddGem",
          "SmithyPanel/PageMelt/GemBtnRoot/GemShop", "SmithyPanel/PageMelt/PetBtnRoot/AddPet",
          "SmithyPanel/PageMelt/PetBtnRoot/PetShop", "SmithyPanel/SlotProto/Remove"}},
        {"panels/ItemSelectPopup", {"ItemSelectPopup/Tabs/TabSoul", "ItemSelectPopup/Confirm", "ItemSelectPopup/Close"}},
        {"panels/ArenaShopPopup", {"ArenaShopPopup/Refresh", "ArenaShopPopup/Close"}},
        {"panels/SelectAmountPopup",
         {"SelectAmountPopup/offset/BtnSubTen", "SelectAmountPopup/offset/BtnSub", "SelectAmountPopup/offset/BtnPlus",
          "SelectAmountPopup/offset/BtnPlusTen", "SelectAmountPopup/offset/BtnBack"}},
        {"panels/frame_tpl/NumSelectModule",
         {"NumSelectModule/SubTen", "NumSelectModule/Sub", "NumSelectModule/Add", "NumSelectModule/AddTen"}},
        {"panels/BattleSettingsPopup", {"BattleSettingsPopup/buttonBack"}},
        {"panels/SellPopup", {"SellPopup/offset/BtnClose"}},
        {"panels/DefineJoinPanel",
         {"DefineJoinPanel/Back", "DefineJoinPanel/Introduce", "DefineJoinPanel/BtnName", "DefineJoinPanel/BtnCreate",
          "DefineJoinPanel/BtnReplace"}},
        {"panels/HeroTrainPopup", {"HeroTrainPopup/Center/BtnChange"}},
    };
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    for (const auto& [templatePath, controls] : cases) {
        // readFile gives empty text for a template it cannot read, and this parse throws on empty
        // text, so a missing template fails the test and is not skipped.
        const nlohmann::json tree = nlohmann::json::parse(readFile(root / (templatePath + ".json")));
        // EXPECT carries on after a failure, so one run lists every faulty control of the
        // template.
        for (const std::string& control : controls)
            EXPECT_EQ(controlFault(tree, control, texts), std::nullopt) << templatePath;
    }
    // The titles and the words beside the controls come from the text table too.
    for (const auto& [templatePath, label] : std::vector<std::pair<std::string, std::string>>{
             {"panels/BattleSettingsPopup", "BattleSettingsPopup/Title"},
             {"panels/BattleSettingsPopup", "BattleSettingsPopup/MusicLabel"},
             {"panels/SellPopup", "SellPopup/offset/Title"}}) {
        const nlohmann::json tree = nlohmann::json::parse(readFile(root / (templatePath + ".json")));
        const nlohmann::json* node = nodeAt(tree, label);
        // This has to be an ASSERT, because the next check dereferences the node.
        ASSERT_NE(node, nullptr) << label;
        // captionOf is called directly because controlFault would also demand a collider, which a
        // title or a word beside a control need not have.
        EXPECT_TRUE(captionOf(*node, texts).has_value()) << label;
    }
}

}  // namespace

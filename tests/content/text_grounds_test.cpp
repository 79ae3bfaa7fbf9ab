// The texts of these screens stand out from the ground drawn under them: each label is drawn
// above its ground (a greater depth in the same panel), and where the ground is the plain fill
// ("white", drawn in its tint) the label's colour and the tint differ by a contrast ratio of at
// least 3 (the ratio of relative luminances the rasteriser's 8-bit colours give, a tint's alpha
// taken over the black of the popups' veil). These are the grounds whose default white texts
// once read white on white or under their own row's background.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content_files.h"

namespace fs = std::filesystem;

namespace {

using contenttest::componentOf;
using contenttest::nodeAt;
using contenttest::readFile;

using Rgba = std::array<double, 4>;

// Tries the types in this order and returns the first one present, so a node holding both a label
// and a sprite is judged by its label. Null means that the node has none of the four, which
// groundFault turns into a fault of its own.
const nlohmann::json* widgetOf(const nlohmann::json& node) {
    for (const char* type : {"UILabel", "UIRichLabel", "UISprite", "UITexture"})
        if (const nlohmann::json* c = componentOf(node, type)) return c;
    return nullptr;
}

// A widget without a "color" counts as opaque white, which is how a label nobody tinted ends up
// white on a white fill.
Rgba colourOf(const nlohmann::json& widget) {
    Rgba c{1, 1, 1, 1};
    // Bounded on both sides: a colour of three numbers keeps the alpha of 1 set above, and numbers
    // past the fourth are ignored.
    if (widget.contains("color"))
        for (size_t i = 0; i < 4 && i < widget.at("color").size(); ++i) c[i] = widget.at("color")[i].get<double>();
    return c;
}

// Gives 0 for black and 1 for white, since the three weights add up to 1. The alpha c[3] is not
// read, so a caller with a translucent colour has to blend it first; groundFault does so for the
// ground, while a label counts at its full colour.
double luminance(const Rgba& c) {
    auto channel = [](double v) {
        // Rounds to the nearest of 256 levels before linearising: 0.15 becomes 38/255, about
        // 0.149. The clamp keeps an out-of-range tint from leaving the scale.
        v = std::round(std::clamp(v, 0.0, 1.0) * 255) / 255;
        // Levels 0 to 10 of 255 fall on the straight part, 11 and up on the power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
}

// What keeps the label at `labelPath` from reading over the ground at `groundPath`, or nothing.
std::optional<std::string> groundFault(const nlohmann::json& tree, const std::string& labelPath,
                                       const std::string& groundPath) {
    // The checks run from the structural to the visual and the first one that fails is returned,
    // so a pair with several faults reports a single one. A missing node or widget is a fault
    // rather than a pass, so renaming a node in a template can't silently drop its pair from the
    // test.
    const nlohmann::json* labelNode = nodeAt(tree, labelPath);
    const nlohmann::json* groundNode = nodeAt(tree, groundPath);
    // When both nodes are missing, the label's path is the one named.
    if (!labelNode || !groundNode) return (labelNode ? groundPath : labelPath) + " is not in the template";
    // Looks for the two text types only, not through widgetOf: a label path that leads to a plain
    // sprite has to fail, whereas a ground may be any of the four.
    const nlohmann::json* label = componentOf(*labelNode, "UILabel");
    if (!label) label = componentOf(*labelNode, "UIRichLabel");
    const nlohmann::json* ground = widgetOf(*groundNode);
    if (!label || !ground) return std::string(label ? groundPath : labelPath) + " draws nothing of its kind";
    // Equal depths fail too, because the order of two widgets on one depth is not settled by the
    // depth. A widget that writes no depth counts as 0, so a label without one fails over a ground
    // without one.
    if (label->value("depth", 0) <= ground->value("depth", 0))
        return labelPath + " (depth " + std::to_string(label->value("depth", 0)) + ") is drawn under " + groundPath +
               " (depth " + std::to_string(ground->value("depth", 0)) + ")";
    // Any other ground passes on depth alone, since its colours come from a picture that the
    // template doesn't hold. A ground without a spriteName, such as a UITexture, takes this way
    // out as well.
    if (ground->value("spriteName", "") != "white") return std::nullopt;
    Rgba fill = colourOf(*ground);
    // Blending over black adds nothing of its own, so each channel is just scaled by the alpha:
    // 0.09 at alpha 0.92 becomes 0.0828.
    for (size_t i = 0; i < 3; ++i) fill[i] *= fill[3];
    const double a = luminance(colourOf(*label)), b = luminance(fill);
    // The lighter one is always on top, so the ratio is at least 1 and works for dark on light as
    // for light on dark. The 0.05 also keeps the divisor above zero on a black ground. White on
    // white gives 1.05 / 1.05 = 1.
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    if (ratio < 3) {
        std::ostringstream out;
        // Together with std::fixed this means two decimals. The comparison uses the unrounded
        // ratio, so 2.996 fails although it prints as 3.00.
        out.precision(2);
        out << std::fixed << labelPath << " stands out from " << groundPath << " by " << ratio << " only";
        return out.str();
    }
    return std::nullopt;
}

// Pins groundFault on a small tree, with each kind of fault but the missing widget, before the
// shipped templates rely on it.
TEST(TextGrounds, AWhiteTextOnTheFillAndARowOverItsTextAreNamed) {
    // Bg has no colour and is therefore pure white. Dark is a veil whose alpha matters, and Row
    // isn't the plain fill, so only its depth can fail.
    const nlohmann::json tree = nlohmann::json::parse(R"({
      "name": "Popup",
      "children": [
        {"name": "Bg", "components": [{"type": "UISprite", "spriteName": "white", "depth": 1}]},
        {"name": "Dark", "components": [{"type": "UISprite", "spriteName": "white", "depth": 1,
                                          "color": [0.09, 0.07, 0.06, 0.92]}]},
        {"name": "Row", "components": [{"type": "UISprite", "spriteName": "frame_bg", "depth": 12}]},
        {"name": "White", "components": [{"type": "UILabel", "depth": 4}]},
        {"name": "Brown", "components": [{"type": "UILabel", "depth": 4, "color": [0.2, 0.15, 0.12, 1]}]}
      ]})");
    struct Case {
        const char* label;
        const char* ground;
        // The whole message expected, or nullopt where the pair must pass; rewording a message in
        // groundFault means changing it here too.
        std::optional<std::string> fault;
    };
    // Brown has a luminance of about 0.022 and Dark, once blended, about 0.006. Brown on Dark is
    // thus 0.072 / 0.056, or 1.29, while Brown on Bg is 1.05 / 0.072, about 14.6.
    const Case cases[] = {
        {"Popup/White", "Popup/Bg", "Popup/White stands out from Popup/Bg by 1.00 only"},
        {"Popup/Brown", "Popup/Bg", std::nullopt},
        {"Popup/White", "Popup/Dark", std::nullopt},
        {"Popup/Brown", "Popup/Dark", "Popup/Brown stands out from Popup/Dark by 1.29 only"},
        {"Popup/White", "Popup/Row", "Popup/White (depth 4) is drawn under Popup/Row (depth 12)"},
        {"Popup/Gone", "Popup/Bg", "Popup/Gone is not in the template"},
    };
    for (const Case& c : cases) EXPECT_EQ(groundFault(tree, c.label, c.ground), c.fault) << c.label << " on " << c.ground;
}

TEST(TextGrounds, TheShippedScreensTextsStandOutFromTheirGrounds) {
    struct Case {
        const char* templatePath;
        // Label first, ground second, both as full paths that start with the root node's name. The
        // ground may be the label's own parent, as with RoleName/Label on RoleName.
        std::vector<std::pair<const char*, const char*>> labelsOnGrounds;
    };
    const Case cases[] = {
        {"panels/LoginPanel",
         {{"LoginPanel/offset/TextVersion", "LoginPanel/offset/Bg"},
          {"LoginPanel/offset/BtnSelectServer/TextCurServer", "LoginPanel/offset/Bg"}}},
        {"panels/ChooseDefaultHeroPanel",
         {{"ChooseDefaultHeroPanel/AnchorBottom/RoleName/Label", "ChooseDefaultHeroPanel/AnchorBottom/RoleName"}}},
        {"panels/RoleRenamePopup",
         {{"RoleRenamePopup/offset/CurrentName", "RoleRenamePopup/offset/Bg"},
          {"RoleRenamePopup/offset/Consume", "RoleRenamePopup/offset/Bg"},
          {"RoleRenamePopup/offset/NewName/Label", "RoleRenamePopup/offset/NewName"}}},
        {"panels/PlayerInfoPopup",
         {{"PlayerInfoPopup/offset/Level", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/Power", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/Experience", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/Friends", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/Guild", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/Tili", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/TiliRefresh", "PlayerInfoPopup/offset/Bg"},
          {"PlayerInfoPopup/offset/Money/Cell0/Label", "PlayerInfoPopup/offset/Bg"}}},
        {"panels/VipPopup",
         {{"VipPopup/Offset/VipHeader/Exp", "VipPopup/Offset/Bg"},
          {"VipPopup/Offset/VipHeader/Hint", "VipPopup/Offset/Bg"},
          {"VipPopup/Offset/VipPowerDes/LineTpl", "VipPopup/Offset/Bg"}}},
        {"panels/ChargePopup",
         {{"ChargePopup/Offset/VipChargePart/Exp", "ChargePopup/Offset/Bg"},
          {"ChargePopup/Offset/VipChargePart/Hint", "ChargePopup/Offset/Bg"}}},
        {"panels/HeroSupportPopup", {{"HeroSupportPopup/Content/ProtoHero/Limit", "HeroSupportPopup/Content/ProtoHero/Frame"}}},
        {"panels/HeroTeamPopup",
         {{"HeroTeamPopup/Adapt/tpBottom/Views/Templates/TpXinji/XjItem/Name",
           "HeroTeamPopup/Adapt/tpBottom/Views/Templates/TpXinji/XjItem"},
          {"HeroTeamPopup/Adapt/tpBottom/Views/Templates/TpXinji/XjItem/Des",
           "HeroTeamPopup/Adapt/tpBottom/Views/Templates/TpXinji/XjItem"}}},
        {"panels/UserTeamPopup",
         {{"UserTeamPopup/Bottom/Views/Xinjis/XjItem/Name", "UserTeamPopup/Bottom/Views/Xinjis/XjItem"},
          {"UserTeamPopup/Bottom/Views/Xinjis/XjItem/Des", "UserTeamPopup/Bottom/Views/Xinjis/XjItem"}}},
        {"panels/EquipChangePopup",
         {{"EquipChangePopup/Offset/Rows/Row/Name", "EquipChangePopup/Offset/Rows/Row/Frame"},
          {"EquipChangePopup/Offset/Rows/Row/Wearer", "EquipChangePopup/Offset/Rows/Row/Frame"}}},
        {"panels/VipBuyInfoPopup",
         {{"VipBuyInfoPopup/Offset/Title", "VipBuyInfoPopup/Offset/Bg"},
          {"VipBuyInfoPopup/Offset/Current/Count", "VipBuyInfoPopup/Offset/Bg"},
          {"VipBuyInfoPopup/Offset/Content", "VipBuyInfoPopup/Offset/Bg"}}},
        {"panels/DefineJoinPanel",
         {{"DefineJoinPanel/Master/Name", "DefineJoinPanel/Bg"}, {"DefineJoinPanel/Soul/Count", "DefineJoinPanel/Bg"}}},
        {"panels/guild/GuildPanel",
         {{"GuildPanel/Header/Name", "GuildPanel/Bg"},
          {"GuildPanel/Header/Members", "GuildPanel/Bg"},
          {"GuildPanel/Notice/Text", "GuildPanel/Bg"},
          {"GuildPanel/Materials", "GuildPanel/Bg"},
          {"GuildPanel/OverviewPage/Notice", "GuildPanel/OverviewPage/Bg"}}},
        {"panels/guild/GuildMemberManagePopup",
         {{"GuildMemberManagePopup/MemberNum", "GuildMemberManagePopup/Bg"},
          {"GuildMemberManagePopup/Member/Rows/Item/Level", "GuildMemberManagePopup/Member/Rows/Item/BackOther"}}},
        {"panels/guild/GuildBuildPopup",
         {{"GuildBuildPopup/Count", "GuildBuildPopup/Bg"}, {"GuildBuildPopup/Silver/Cost", "GuildBuildPopup/Silver/Back"}}},
        {"panels/guild/GuildBossPopup", {{"GuildBossPopup/Name", "GuildBossPopup/Bg"}}},
        {"panels/guild/GuildLogPopup", {{"GuildLogPopup/Rows/Item/Text", "GuildLogPopup/Bg"}}},
        {"panels/guild_global_match/GuildGlobalMatchFinalPanel",
         {{"GuildGlobalMatchFinalPanel/Center/Bracket/Match0/Item1/HasGuild/Rank",
           "GuildGlobalMatchFinalPanel/Center/Bracket/Match0/Item1/Bg"}}},
        {"panels/guild_match/GuildMatchFinalPanel",
         {{"GuildMatchFinalPanel/Center/Match1/Item/HasWiner/Name", "GuildMatchFinalPanel/Center/Match1/Item/Bg"}}},
    };
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    for (const Case& c : cases) {
        // Each template is parsed once for all its pairs. Malformed JSON throws here and ends the
        // test, leaving the later templates unchecked.
        const nlohmann::json tree = nlohmann::json::parse(readFile(root / (std::string(c.templatePath) + ".json")));
        // EXPECT rather than ASSERT, so one run lists the faults of every pair and not just the
        // first.
        for (const auto& [label, ground] : c.labelsOnGrounds)
            EXPECT_EQ(groundFault(tree, label, ground), std::nullopt) << c.templatePath;
    }
}

}  // namespace

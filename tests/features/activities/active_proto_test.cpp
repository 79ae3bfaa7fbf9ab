// The holiday events' page definitions: a full sample file read into the records (nested buff
// entries, repeated camps and faces, missing attributes at their defaults), the files that
// void the definitions and what they log, the open event chosen from the activity registry,
// the bag dot, and the shipped file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto_parse.h"
#include "features/items/pack_data.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"

namespace {

using features::activities::ActiveProtoParse;
using features::activities::active::proto::ActiveConfig;
using features::activities::active::proto::ActiveConfigs;

// The expectations below lean on the order and the gaps in this text. Event 71 stands before 60,
// so it wins when both are open; 60 has neither IsOpen nor any child element; 5 is open by its own
// attribute yet is neither of the two events. The camp id 2 appears twice, and the Unknown and
// Buff elements are there to be skipped.
constexpr const char* kSample = R"(<?xml version="1.0" encoding="utf-8"?>
<ActiveConfigs>
  <ActiveConfig ActiveId="71" ActiveName="Dumplings" IsOpen="1">
    <Explan Title="Rules"><Content>Fill the dumpling.</Content></Explan>
    <PrimaryPanel Title="P" BackGroundImage="bg" Describe="Pick a kitchen">
      <CampSelect>
        <SelectItem Name="East" Image="east" Pos="10,20" ID="1">
          <FaceItem Type="happy" Path="faces/Happy" Pos="0,100"/>
          <FaceItem Path="faces/Normal"/>
        </SelectItem>
        <SelectItem Name="West" Image="west" Pos="10;20" ID="2"/>
        <SelectItem Name="West again" ID="2"/>
      </CampSelect>
      <Gain Name="Extra" IconName="gain"/>
      <Unknown Anything="at all"/>
    </PrimaryPanel>
    <SecondPanel Title="S" BackGroundImage="bg2">
      <Text Session="Round {0}" CountDown="{hh}:{mm}:{ss}" ContriRank="C{0}" DestRank="D{0}" Contribute="c{0}" Destroy="d{0}"/>
      <Object Path="holiday/Dumpling"/>
      <RankList Title="Ranks" Content="Awards"/>
      <CampList>
        <Campitem Id="1" FlagImage="f1" IconBg="b1" ProcessBar="p1"/>
        <Campitem Id="2" FlagImage="f2" IconBg="b2" ProcessBar="p2"/>
      </CampList>
      <PropList>
        <PropItem Id="97101" Type="1"/>
        <PropItem Id="97102" Type="2"/>
      </PropList>
    </SecondPanel>
    <BuffList>
      <BuffList Id="1" Name="Full bowl" Icon="true"/>
      <Buff Id="9" Name="not read"/>
      <BuffList Id=" 2 " Name="Warm"/>
    </BuffList>
  </ActiveConfig>
  <ActiveConfig ActiveId="60" ActiveName="Snow"/>
  <ActiveConfig ActiveId="5" ActiveName="Other" IsOpen="true"/>
</ActiveConfigs>)";

// Replaces the first occurrence only, in a copy, so kSample itself stays as it is. `from` must
// occur in the text: if it doesn't, find returns npos and std::string::replace throws
// std::out_of_range. Lengths may differ, as when "60" becomes "sixty".
std::string withReplaced(std::string text, std::string_view from, std::string_view to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Services, registered texts and the resource root are shared by the whole process, so each test
// starts from reset services and an empty root, and puts back what it changed. Tests supply a
// definitions file before they first ask for the parser's instance.
class ActiveProtoTest : public ::testing::Test {
protected:
    // No packaged content unless a test points at it: a definitions file is what it registers.
    ActiveProtoTest() : m_root(engine::Resources::root()) {
        // The root in force was already saved by the initializer list, which runs before this
        // body; saving it after setRoot would lose it.
        engine::resetAllServices();
        engine::Resources::setRoot(::testing::TempDir() + "no-content");
    }
    // Registered texts have to be dropped here, or the next test would find this one's
    // definitions. The members are still alive while this body runs, so m_root can be handed back.
    ~ActiveProtoTest() override {
        engine::Resources::clearRegistered();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }

    // A registry holding only these cells, with these open values.
    static void openCells(std::vector<std::pair<int, int>> cells) {
        // Starting from a fresh instance keeps cells of an earlier call out of the next case,
        // since a test may call this several times.
        features::activities::ActiveData::clearInstance();
        module_core::PBMsgActiveListNotify list;
        for (auto [id, open] : cells) {
            module_core::PBActiveOpen* cell = list.add_active_list();
            cell->set_active_id(id);
            // The value goes in unchanged, so a case can pass 0, -1 or 2 as well as 1.
            cell->set_open(open);
        }
        features::activities::ActiveData::Instance().updateList(list);
    }

    // Folds "no open event" into 0, which no definition in the sample uses as its id, so one
    // integer comparison covers both outcomes.
    static int openId() {
        const ActiveConfig* open = ActiveConfigs::GetOpenActiveConfig();
        return open ? open->ActiveId : 0;
    }

    std::filesystem::path m_root;
    // Built before the constructor's body runs, so lines logged during the set-up land in it too.
    // Tests that look for a particular message clear it first.
    engine::LogCapture log;
};

TEST_F(ActiveProtoTest, ASampleFileReadsIntoTheRecords) {
    // The records are held by `read`, and the references taken below (d, camps, second and others)
    // point into it, so it has to outlive them.
    const std::optional<ActiveConfigs> read = ActiveProtoParse::XmlToObject<ActiveConfigs>(kSample);
    ASSERT_TRUE(read) << log.text();
    ASSERT_EQ(read->ActiveConfigList.size(), 3u);
    const ActiveConfig& d = read->ActiveConfigList[0];
    EXPECT_EQ(d.ActiveId, 71);
    EXPECT_EQ(d.ActiveName, "Dumplings");
    EXPECT_TRUE(d.IsOpen);
    ASSERT_TRUE(d.ActiveExplan);
    EXPECT_EQ(d.ActiveExplan->Title, "Rules");
    EXPECT_EQ(d.ActiveExplan->Content, "Fill the dumpling.");

    // Child records are optional, so each is checked before the next step goes through it; &&
    // stops at the first absent one.
    ASSERT_TRUE(d.PrimaryPanelData && d.PrimaryPanelData->CampSelectList && d.PrimaryPanelData->GainData);
    EXPECT_EQ(d.PrimaryPanelData->Describe, "Pick a kitchen");
    EXPECT_EQ(d.PrimaryPanelData->GainData->Name, "Extra");
    const features::activities::active::proto::CampSelect& camps =
        *d.PrimaryPanelData->CampSelectList;
    // Three, not two: reading keeps both entries with ID 2, and only the lookup by id chooses
    // between them.
    ASSERT_EQ(camps.SelectItemList.size(), 3u);
    const features::activities::active::proto::SelectItem& east = camps.SelectItemList[0];
    EXPECT_EQ(east.Name, "East");
    EXPECT_EQ(east.ID, 1);
    ASSERT_EQ(east.FaceItemList.size(), 2u);
    EXPECT_EQ(east.FaceItemList[0].Type, "happy");
    EXPECT_EQ(east.FaceItemList[0].Pos, "0,100");
    EXPECT_EQ(east.FaceItemList[1].Type, "");  // missing: the normal face
    EXPECT_EQ(east.FaceItemList[1].Pos, "");
    // The last choice of an id wins; an unknown id has none.
    ASSERT_TRUE(camps.GetSelectItemById(2));
    EXPECT_EQ(camps.GetSelectItemById(2)->Name, "West again");
    EXPECT_EQ(camps.GetSelectItemById(3), nullptr);

    ASSERT_TRUE(d.SecondPanelData);
    const features::activities::active::proto::SecondPanel& second = *d.SecondPanelData;
    ASSERT_TRUE(second.TextData && second.ObjectData && second.RankListData && second.CampDataList &&
                second.PropDataList);
    EXPECT_EQ(second.TextData->Session, "Round {0}");
    EXPECT_EQ(second.TextData->CountDown, "{hh}:{mm}:{ss}");
    EXPECT_EQ(second.TextData->Destroy, "d{0}");
    EXPECT_EQ(second.ObjectData->Path, "holiday/Dumpling");
    ASSERT_EQ(second.CampDataList->CampitemList.size(), 2u);
    EXPECT_EQ(second.CampDataList->CampitemList[1].ProcessBar, "p2");
    ASSERT_EQ(second.PropDataList->PropItemList.size(), 2u);
    EXPECT_EQ(second.PropDataList->PropItemList[1].Id, 97102);
    EXPECT_EQ(second.PropDataList->PropItemList[1].Type, 2);

    // Only the inner BuffList elements are buffs; white space around a number is allowed.
    ASSERT_TRUE(d.BuffDataList);
    ASSERT_EQ(d.BuffDataList->BuffDataList.size(), 2u);
    EXPECT_EQ(d.BuffDataList->BuffDataList[0].Name, "Full bowl");
    EXPECT_TRUE(d.BuffDataList->BuffDataList[0].Icon);
    EXPECT_EQ(d.BuffDataList->BuffDataList[1].Id, 2);
    EXPECT_FALSE(d.BuffDataList->BuffDataList[1].Icon);

    // A definition with attributes only: every child record and list absent.
    const ActiveConfig& snow = read->ActiveConfigList[1];
    EXPECT_FALSE(snow.IsOpen);
    EXPECT_FALSE(snow.ActiveExplan || snow.PrimaryPanelData || snow.SecondPanelData || snow.BuffDataList);
    // Skipped elements are not faults and leave no line. Neither does West's Pos "10;20":
    // positions are stored as text here, and only parsePos refuses them.
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(ActiveProtoTest, PositionsAreTwoIntegers) {
    const std::vector<std::pair<std::string, std::optional<std::array<int, 2>>>> cases = {
        {"10,20", std::array<int, 2>{10, 20}},
        {"-5, 7", std::array<int, 2>{-5, 7}},
        {"10;20", std::nullopt},
        {"1,2,3", std::nullopt},
        {"10", std::nullopt},
        {"", std::nullopt},
        {"a,2", std::nullopt},
        {"1,", std::nullopt},
        {"+-1,2", std::nullopt},
    };
    // A refused text gives nullopt, never a partial pair. There must be exactly two parts with a
    // comma between them: "-5, 7" passes with its space, while "1," lacks its second number and
    // "1,2,3" has one too many.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(features::activities::active::proto::parsePos(text), expected) << text;
}

TEST_F(ActiveProtoTest, AValueThatDoesNotConvertVoidsTheFile) {
    // Each pair is a whole file and the text its log must contain. 99999999999 is a well-formed
    // number but exceeds the 32-bit maximum of 2147483647. Booleans are matched by case: "true"
    // and "1" are read in the sample, "TRUE" is refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {withReplaced(kSample, R"(ActiveId="60")", R"(ActiveId="sixty")"), "ActiveConfig.ActiveId"},
        {withReplaced(kSample, R"(IsOpen="1")", R"(IsOpen="yes")"), "ActiveConfig.IsOpen"},
        {withReplaced(kSample, R"(Id="97102")", R"(Id="99999999999")"), "PropItem.Id"},
        {withReplaced(kSample, R"(Icon="true")", R"(Icon="TRUE")"), "BuffList.Icon"},
        {"<Other/>", "the document element is 'Other'"},
        {"<ActiveConfigs><ActiveConfig", "config has some error!"},
    };
    for (const auto& [text, fault] : cases) {
        // Without this, a message left by an earlier case could satisfy the checks of a later one.
        log.clear();
        // One bad value costs the whole file: with "sixty" in the second definition, the good
        // definition of 71 is lost as well.
        EXPECT_FALSE(ActiveProtoParse::XmlToObject<ActiveConfigs>(text)) << fault;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "config has some error!")) << log.text();
        EXPECT_TRUE(log.contains(fault)) << log.text();
    }

    // Through the loader: no definitions, and the file's own line after the fault.
    engine::Resources::registerText(ActiveProtoParse::kResource, cases[1].first);
    log.clear();
    EXPECT_TRUE(ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList.empty());
    EXPECT_TRUE(log.contains("config has some error!")) << log.text();
    EXPECT_TRUE(log.contains("the config ActiveProtoData.xml has some erro!")) << log.text();
}

TEST_F(ActiveProtoTest, AMissingOrEmptyFileGivesNoDefinitions) {
    struct Case {
        // nullopt registers nothing, so the load itself fails under the fixture's empty root and
        // logs an error.
        std::optional<std::string> text;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {"Load xmldefines/ActiveProtoData error."}},
        {"", {}},
        {"<ActiveConfigs/>", {}},
    };
    for (const Case& c : cases) {
        // The parser keeps what it has loaded, so it must be dropped before each case, or later
        // cases would see the first one's result. The cells are set after the reset for the same
        // reason.
        engine::resetAllServices();
        engine::Resources::clearRegistered();
        if (c.text) engine::Resources::registerText(ActiveProtoParse::kResource, *c.text);
        log.clear();
        // Both events are open in the registry, so the negative answers below can only come from
        // the missing definitions.
        openCells({{60, 1}, {71, 1}});
        EXPECT_TRUE(ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList.empty());
        EXPECT_FALSE(ActiveConfigs::HasOpenActiveConfig());
        EXPECT_FALSE(ActiveConfigs::IsSnowActive() || ActiveConfigs::isDumplingActive() ||
                     ActiveConfigs::CalActiveRedDot());
        // Comparing the full list of errors also catches extra or repeated ones, which a contains
        // check would let through.
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        EXPECT_EQ(errors, c.logged) << log.text();
    }
}

// The definition's own IsOpen does not decide: 60 has none and is still chosen when its cell is 1.
// A cell counts as open above zero, so 2 opens 71, while 0 and -1 do not. With 60 at 1 and 71 at
// 0, the search passes over 71 and gives 60.
TEST_F(ActiveProtoTest, TheOpenEventFollowsTheRegistryInFileOrder) {
    engine::Resources::registerText(ActiveProtoParse::kResource, kSample);
    struct Case {
        std::vector<std::pair<int, int>> cells;
        int open;
    };
    // The file lists 71 before 60; an id other than 60 and 71 is never the open event.
    const std::vector<Case> cases = {
        {{}, 0},
        {{{60, 1}}, 60},
        {{{71, 2}}, 71},
        {{{60, 1}, {71, 1}}, 71},
        {{{60, 1}, {71, 0}}, 60},
        {{{60, 0}, {71, -1}}, 0},
        {{{5, 1}}, 0},
    };
    for (const Case& c : cases) {
        openCells(c.cells);
        EXPECT_EQ(openId(), c.open);
        // Follows the chosen event, not the cell: with both cells at 1 the open event is 71, so
        // this is false although cell 60 is open.
        EXPECT_EQ(ActiveConfigs::IsSnowActive(), c.open == 60);
        EXPECT_EQ(ActiveConfigs::isDumplingActive(), c.open == 71);
    }
}

TEST_F(ActiveProtoTest, TheDotCountsTheOpenEventsPropsInTheBag) {
    engine::Resources::registerText(ActiveProtoParse::kResource, kSample);
    auto bagWith = [](std::vector<std::pair<int, int>> items) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        int pos = 0;
        for (auto [id, num] : items) {
            module_props::PBPropsGrid2* grid = grids.Add();
            // Grid positions start at 1 and differ for each stack: {10001, 3} gets 1 and {97102,
            // 1} gets 2.
            grid->set_pos(++pos);
            grid->mutable_props()->mutable_props_info()->set_props_info_id(id);
            grid->mutable_props()->mutable_props_info()->set_props_num(num);
        }
        // The list is local to the lambda, so the pointer is good only during this call.
        features::items::PackData::Instance().InitPackData(&grids);
    };
    openCells({{71, 1}});
    bagWith({{10001, 3}});
    EXPECT_FALSE(ActiveConfigs::CalActiveRedDot());
    bagWith({{10001, 3}, {97102, 1}});
    // One listed prop is enough: 97102 is in the bag, 97101 is not. Three of the unlisted 10001
    // gave no dot above.
    EXPECT_TRUE(ActiveConfigs::CalActiveRedDot());
    // The snowman's definition has no prop list: no dot whatever the bag holds.
    openCells({{60, 1}});
    // The bag still holds 97102 from the previous step; only the open event has changed.
    EXPECT_FALSE(ActiveConfigs::CalActiveRedDot());
}

TEST_F(ActiveProtoTest, TheShippedFileDefinesBothEvents) {
    // Has to come before the first Instance() call, because the fixture's root holds no
    // definitions.
    engine::Resources::setRoot(std::string(VERMILION_CONTENT_DIR) + "/resources");
    const ActiveConfigs& configs = ActiveProtoParse::Instance().mActiveConfigs;
    ASSERT_EQ(configs.ActiveConfigList.size(), 2u) << log.text();
    // An edit to the shipped definitions must keep two camp choices on the first panel and two
    // camps on the second, for each event.
    for (const ActiveConfig& d : configs.ActiveConfigList) {
        ASSERT_TRUE(d.PrimaryPanelData && d.PrimaryPanelData->CampSelectList) << d.ActiveId;
        EXPECT_EQ(d.PrimaryPanelData->CampSelectList->SelectItemList.size(), 2u);
        ASSERT_TRUE(d.SecondPanelData && d.SecondPanelData->CampDataList) << d.ActiveId;
        EXPECT_EQ(d.SecondPanelData->CampDataList->CampitemList.size(), 2u);
    }
    openCells({{60, 1}});
    EXPECT_TRUE(ActiveConfigs::IsSnowActive());
}

}  // namespace

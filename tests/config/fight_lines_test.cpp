/*
 * Writes a battle-skill file into a package, runs the store's load and checks which plain lines
 * ProtoManager hands out. Between them the tests fix the reading rules: a byte order mark is
 * ignored, each line is hex that is deciphered and loses a five-character prefix, and an empty
 * line ends the reading. Neither a bad line nor a missing file keeps the load from completing.
 */
#include "config_fixture.h"

namespace {

using config::ConfigLoadState;
using config::DBProtoManager;
using config::ProtoManager;

class FightLinesTest : public configtest::ConfigTest {
protected:
    // Loads an empty table index with the battle-skill file as given.
    std::shared_ptr<const std::vector<std::string>> loadFight(const std::string& fight) {
        config::ConfigPackage package;
        package.fight = fight;
        writePackage(package);
        load();
        EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded) << store().failureReason();
        return ProtoManager::Instance().getFightConfigs();
    }
    static std::string encipher(std::string_view plain) {
        // Uses the key in force at the time of the call, which has to be the one the load
        // deciphers with.
        return *core::Encrypt::encryptString(plain, core::Encrypt::settings().battleSkillKey);
    }
};

TEST_F(FightLinesTest, DeciphersTheLinesAndDropsTheirPrefix) {
    config::ConfigPackageBuilder builder;
    // The builder adds the prefix and enciphers, so the text must come back exactly as given here.
    builder.addFightLine(R"({"key":"skill","skillid":21001})");
    builder.addFightLine(R"({"key":"buff","buffid":1})");
    auto lines = loadFight(builder.build().fight);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0], R"({"key":"skill","skillid":21001})");
    EXPECT_EQ((*lines)[1], R"({"key":"buff","buffid":1})");
}

TEST_F(FightLinesTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
    // The mark's bytes are not hex digits; left in place they would spoil the first line.
    auto lines = loadFight("\xEF\xBB\xBF" + encipher("12345first") + "\n" + encipher("12345next"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, (std::vector<std::string>{"first", "next"}));
    EXPECT_FALSE(log.contains("does not decipher"));
}

TEST_F(FightLinesTest, OnlyLinesLongerThanThePrefixLoseIt) {
    // Exactly five characters stay whole; six keep the last one. Lower-case hex reads too.
    std::string six = encipher("abcdeF");
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& c : six) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The third text starts with a character of three bytes. Five characters are seven bytes here
    // and leave "Z"; cutting five bytes would leave "deZ". Its literal is split because the
    // letters b to e would otherwise extend the \xAB escape.
    auto lines = loadFight(encipher("abcde") + "\r\n" + six + "\n" +
                           encipher("\xE5\xAE\xAB"
                                    "bcdeZ"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0], "abcde");
    EXPECT_EQ((*lines)[1], "F");
    // The prefix counts characters, not bytes.
    EXPECT_EQ((*lines)[2], "Z");
}

TEST_F(FightLinesTest, AnEmptyLineEndsTheFileAndBadLinesAreSkipped) {
    auto lines = loadFight(encipher("12345first") + "\nnot hex\n" + encipher("12345second") +
                           "\n\n" + encipher("12345after"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "fight_config.qmr line 2 does not decipher"));
}

TEST_F(FightLinesTest, AMissingFileLeavesNoLinesAndTheLoadCompletes) {
    // The whole package is written first, so that only the battle-skill file is absent and the
    // index still loads.
    writePackage(config::ConfigPackage{});
    removeFile(DBProtoManager::kFightFile);
    bool created = false;
    config::ConfigLoaders::Instance().setOrder({"GameConfig"});
    config::ConfigLoaders::Instance().provide("GameConfig",
                                              [&](config::ProtoManager&) { created = true; });
    load();
    EXPECT_EQ(store().loadState(), ConfigLoadState::Loaded);
    EXPECT_TRUE(created);
    // Null, not an empty list, marks the file as absent.
    EXPECT_EQ(ProtoManager::Instance().getFightConfigs(), nullptr);
    EXPECT_TRUE(log.contains(
        engine::LogLevel::Error,
        "could not open file " + DBProtoManager::extraConfigPath(DBProtoManager::kFightFile)));
}

TEST_F(FightLinesTest, TheKeyIsASetting) {
    core::CipherSettings settings;
    settings.battleSkillKey = "another";
    // Must come before build(), so that the lines are enciphered and deciphered under the same
    // key.
    ASSERT_TRUE(core::Encrypt::configure(settings));
    config::ConfigPackageBuilder builder;
    builder.addFightLine(R"({"key":"passive"})");
    const std::string fight = builder.build().fight;
    auto lines = loadFight(fight);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, std::vector<std::string>{R"({"key":"passive"})"});
}

}  // namespace

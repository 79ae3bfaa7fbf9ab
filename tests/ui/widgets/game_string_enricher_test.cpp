/*
 * Checks how GameStringEnricher fills {#...} values and {@...(...)} calls in a template from a
 * CommonData record and a set of installed sources. The fixture installs small hero and item
 * tables and a player name; tests that need another escape function install their own Sources over
 * them. The sources are shared static state, so they are set before EnrichString runs and services
 * are reset after each test. A placeholder that cannot be resolved is mostly left in the text as
 * written, and free texts pass through an escape step before they are inserted.
 */
#include "engine/services.h"
#include "ui/widgets/game_string_enricher.h"

#include "config/db_configs.pb.h"

#include "core/language_util.h"
#include "engine/log.h"
#include "ui/widgets/rich_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using ui::GameStringEnricher;

class Enricher : public ::testing::Test {
protected:
    Enricher() {
        // Coloured names are built from this format: {0} takes the colour code and {1} the name,
        // which gives [AE00CE]Lady Wen[-] for hero 101.
        core::LanguageUtil::Init("Common_Color = [{0}]{1}[-]\n");
        auto hero = std::make_shared<db_configs::hero_config>();
        hero->set_heroid(101);
        hero->set_heroname("Lady Wen");
        hero->set_color(4);
        hero->set_aptitude(13);
        heroes[101] = hero;
        auto item = std::make_shared<db_configs::item_config>();
        item->set_itemid(10001);
        item->set_itemname("Silver");
        item->set_itemcolor(2);
        items[10001] = item;
        GameStringEnricher::Sources s;
        s.hero = [this](int32_t id) { return find(heroes, id); };
        s.item = [this](int32_t id) {
            auto found = find(items, id);
            return found ? found : find(items, 10001);  // the item table's fall-back
        };
        s.roleName = [this] { return roleName; };
        GameStringEnricher::setSources(std::move(s));
    }
    // The installed lambdas capture this fixture. The destructor body runs while the maps and
    // roleName still exist, so the reset comes before they are destroyed.
    ~Enricher() override {
        engine::resetAllServices();
    }
    // Returns null for an unknown id. The hero source passes that on, and the template then shows
    // the number itself, as with 555 below.
    template <typename R>
    static std::shared_ptr<const R> find(const std::map<int, std::shared_ptr<R>>& m, int id) {
        auto it = m.find(id);
        return it == m.end() ? nullptr : it->second;
    }

    engine::LogCapture log;
    std::map<int, std::shared_ptr<db_configs::hero_config>> heroes;
    std::map<int, std::shared_ptr<db_configs::item_config>> items;
    std::string roleName = "Me";
};

TEST_F(Enricher, TemplatesTable) {
    GameStringEnricher::CommonData d;
    // 101 is a hero id but not an item id, so the same value yields Lady Wen in the hero cases and
    // the fall-back record Silver in the item case.
    d.Value1 = 101;
    d.Info1 = "a";
    // Info2 stays empty on purpose: the separator case must give "a,c" and not "a,,c", so an empty
    // part is dropped together with its separator.
    d.Info3 = "c";
    GameStringEnricher::CommonData unknownHero;
    unknownHero.Value1 = 555;
    const GameStringEnricher::CommonData empty;
    struct Case {
        const char* name;
        const char* tpl;
        const GameStringEnricher::CommonData* data;
        const char* expected;
    };
    const Case cases[] = {
        {"hero name", "{@HeroName(#Value1)} won", &d, "Lady Wen won"},
        {"hero without record", "{@HeroName(#Value1)}", &unknownHero, "555"},
        {"call without #", "{@HeroName(12)}", &d, "{@HeroName(12)}"},
        {"no data", "{@HeroName(#Value1)}", nullptr, "{@HeroName(#Value1)}"},
        {"coloured hero", "{@ColoredHeroName(#Value1)}", &d, "[AE00CE]Lady Wen[-]"},
        {"aptitude", "{@HeroAptitude(#Value1)}", &d, "13"},
        {"item falls back", "{@ItemName(#Value1)}", &d, "Silver"},
        {"separator", "{@SeparatorInfo(#,|#Info1|#Info2|#Info3)}", &d, "a,c"},
        {"separator of nothing", "{@SeparatorInfo(#,|#Info1|#Info2|#Info3)}", &empty,
         "{@SeparatorInfo(#,|#Info1|#Info2|#Info3)}"},
        {"value 0", "{#Value2}", &d, "0"},
        {"empty info stays", "{#Info3}", &empty, "{#Info3}"},
        {"player name", "{#PlayerName}!", &d, "Me!"},
        {"word is 0", "{#abc}", &d, "0"},
        {"digits", "{#007}", nullptr, "7"},
        {"hash inside parameter", "{@HeroName(#a#b|#Value1)}", &d, "{@HeroName(#a#b|#Value1)}"},
        {"twice", "{@HeroName(#Value1)}/{@HeroName(#Value1)}", &d, "Lady Wen/Lady Wen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameStringEnricher::EnrichString(c.tpl, c.data), c.expected) << c.name;
    }
}

TEST_F(Enricher, ValuesFromTheServerAreNotExpandedAgain) {
    // Even unescaped, an inserted value is not expanded: the expansion is one pass.
    GameStringEnricher::Sources s;
    s.roleName = [this] { return roleName; };
    // This escape changes nothing, so the braces in Info1 reach the output intact and only the
    // single pass keeps them from being expanded.
    s.escapeUntrusted = [](std::string_view t) { return std::string(t); };
    GameStringEnricher::setSources(std::move(s));
    roleName = "Reader";
    GameStringEnricher::CommonData d;
    d.Info1 = "{#PlayerName}";
    d.Info2 = "x";
    EXPECT_EQ(GameStringEnricher::EnrichString("{#Info1} greets {#PlayerName}", d),
              "{#PlayerName} greets Reader");
    EXPECT_EQ(GameStringEnricher::EnrichString("{@SeparatorInfo(#-|#Info1|#Info2)}", d),
              "{#PlayerName}-x");
}

TEST_F(Enricher, HostileNamesAreEscapedByDefault) {
    // The fixture installs tables and a role name but no neutraliser: the default one runs.
    roleName = "Reader";
    GameStringEnricher::CommonData d;
    d.Value1 = 101;
    d.Info1 = "[ff0000]GM[-]#icon_gold#{#PlayerName}";
    d.Info2 = "[b]x";
    const std::string out =
        GameStringEnricher::EnrichString("{@ColoredHeroName(#Value1)} thanks {#Info1}", d);
    // The opening bracket and the hash are replaced, while closing brackets and braces stay. The
    // literal is split because a \x escape takes in every hex digit that follows, so the "ff" or
    // "b" after \x85 would become part of the escape.
    const std::string hostile =
        "\xE2\x81\x85"
        "ff0000]GM\xE2\x81\x85"
        "-]\xE2\x99\xAFicon_gold\xE2\x99\xAF{\xE2\x99\xAF"
        "PlayerName}";
    EXPECT_EQ(out, "[AE00CE]Lady Wen[-] thanks " + hostile);
    // The template's own colour tag is read; nothing of the name is.
    EXPECT_EQ(ui::RichText::Instance().StripSymbols(out), "Lady Wen thanks " + hostile);
    // Parts joined by SeparatorInfo are escaped too, while the comma, which comes from the
    // template, stays as it is.
    EXPECT_EQ(GameStringEnricher::EnrichString("{@SeparatorInfo(#,|#Info1|#Info2)}", d),
              hostile +
                  ",\xE2\x81\x85"
                  "b]x");
}

TEST_F(Enricher, FreeTextsPassThroughTheInstalledNeutraliser) {
    GameStringEnricher::Sources s;
    // The square brackets come out unchanged, which shows that an installed function runs in place
    // of the default one and not after it.
    s.escapeUntrusted = [](std::string_view t) { return "<" + std::string(t) + ">"; };
    GameStringEnricher::setSources(std::move(s));
    GameStringEnricher::CommonData d;
    d.Info1 = "[ff0000]GM[-]";
    EXPECT_EQ(GameStringEnricher::EnrichString("{#Info1}", d), "<[ff0000]GM[-]>");
}

TEST_F(Enricher, GetValueParsesNumbersAndCompressFunctionPicksTheRegistry) {
    EXPECT_EQ(GameStringEnricher::GetValueInt("42"), 42);
    // Trailing characters make the whole text invalid: "4x" gives 0, not 4.
    EXPECT_EQ(GameStringEnricher::GetValueInt("4x"), 0);
    EXPECT_EQ(GameStringEnricher::GetValue("-3"), "-3");
    EXPECT_EQ(GameStringEnricher::CompressFunction("HeroName", {}, {"101"}), "Lady Wen");
    // The same name and value find nothing once the middle list is not empty. That and an unknown
    // name both give an empty string, not an error.
    EXPECT_EQ(GameStringEnricher::CompressFunction("HeroName", {"x"}, {"101"}), "");
    EXPECT_EQ(GameStringEnricher::CompressFunction("Nope", {}, {}), "");
}

}  // namespace

/*
 * Turns a typed line into an action. DebugUI splits the line at spaces and hands the first word
 * and the remaining ones to DebugCommands, which looks them up under a key made of the name and
 * the argument count; a line that finds no command goes to the server unchanged. The commands sit
 * in one table, built on first use and kept until the program ends, and each component's lookup
 * map points into it. Argument parsers report bad text by throwing CommandError, which
 * executeCommand() logs. DebugUI::start() has to run before local commands work, because it finds
 * the DebugCommands component.
 */
#include "debug/debug_console.h"

#include <charconv>

#include <fmt/format.h>

#include "app/login/login_request.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "debug/command_helpers.h"
#include "debug/log_trace.h"
#include "debug/polish.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/battle/battle_root.h"
#include "features/battle/fight.h"
#include "features/battle/fight_ui_popup.h"
#include "features/campaign/campaign_net.h"
#include "features/guide/story_manager.h"
#include "features/growth/growth_net.h"
#include "features/pvp/ranks/rank_list.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "script/reverse_polish.h"
#include "ui/framework/panel_manager.h"

namespace debug {

// ---- argument forms ----

namespace {

// The whole text as one number of type T, or the command fails naming what it wanted.
template <typename T>
T parseWhole(const std::string& text, const char* what) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "12a" parses as 12 but stops before the "a". from_chars
    // skips no leading blanks and takes no plus sign, so " 5" and "+5" fail as well, and
    // "3000000000" fails for int32_t because it is out of range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw CommandError(std::string("not ") + what + ": \"" + text + "\"");
    return value;
}

}  // namespace

int32_t DebugCommands::parseInt(const std::string& text) { return parseWhole<int32_t>(text, "a whole number"); }

// A number out of int32_t range also counts as 0, since parseInt() throws for it just as it does
// for "abc" or an empty text.
int32_t DebugCommands::parseIntOr0(const std::string& text) {
    try {
        return parseInt(text);
    } catch (const CommandError&) {
        return 0;
    }
}

// from_chars accepts no minus sign for an unsigned type, so "-1" fails the command rather than
// wrapping round to a huge value.
uint32_t DebugCommands::parseUint(const std::string& text) {
    return parseWhole<uint32_t>(text, "an unsigned number");
}

float DebugCommands::parseFloat(const std::string& text) { return parseWhole<float>(text, "a number"); }

// ---- the catalogue ----

namespace {

using namespace commands;

// Entries are matched by name and argument count together, so "log" can appear twice with
// different counts. The count in an entry is also what lets its lambda index a[0] or a[1] without
// a size check: run is reached only through a key that contains that count.
std::vector<DebugCommands::Command> buildCatalogue() {
    using core::MsgID;
    std::vector<Command> commands = {
        // Console, log and evaluation.
        {"log", 0, [](const Args&) { LogTrace::show_log = !LogTrace::show_log; }},
        {"log", 1,
         [](const Args& a) {
             // A trailing space is enough to reach this form: "log " splits into "log" and an
             // empty word, which parses as 0, so the log is shown without stacks.
             const int32_t p = DebugCommands::parseIntOr0(a[0]);
             LogTrace::show_log = true;
             LogTrace::show_stack = p > 0;
         }},
        {"maxlogs", 1,
         [](const Args& a) {
             // Zero, negative numbers and text that is no number leave the current limit as it is.
             if (const int32_t p = DebugCommands::parseIntOr0(a[0]); p > 0) LogTrace::max_logs = p;
         }},
        {"tracemsgmgr", 0, [](const Args&) { core::MsgManager::Instance().traceAll(); }},
        {"calc", 1,
         [](const Args& a) {
             // The expression has to be typed without spaces: "calc 1+2" has one argument and
             // lands here, while "calc 1 + 2" has three and is looked up as calc_3. Evaluation
             // errors are caught here because executeCommand() handles CommandError only.
             try {
                 const double value = script::ReversePolish(a[0]).calculate();
                 engine::Log::info(fmt::format("calc : {} = {}", a[0], value));
             } catch (const std::exception&) {
                 engine::Log::warning("statement error : " + a[0]);
             }
         }},
        {"condition", 1,
         [](const Args& a) {
             try {
                 // The condition is checked against an empty set of variables.
                 const PolishVariables none;
                 const bool result = PolishCondition(a[0]).checkCondition(&none);
                 engine::Log::info("condition : " + a[0] + " : " + (result ? "True" : "False"));
             } catch (const std::exception&) {
                 engine::Log::warning("condition statement error : " + a[0]);
             }
         }},
        // Local messages and the player state's switches.
        message("applicationpause", MsgID::ON_APPLICATION_PAUSE),
        message("applicationresume", MsgID::ON_APPLICATION_RESUME),
        {"mainheros", 1,
         [](const Args& a) {
             core::BundlePtr bundle = core::Bundle::create();
             // Any number except 0 means true here, so -1 counts as on; the isVipOpen and
             // isChargeOpen commands below treat -1 as off.
             bundle->setValue("status", DebugCommands::parseInt(a[0]) != 0);
             post(MsgID::MAINMENU_HERO_TEXTURES_STATUS, bundle);
         }},
        {"hero_simple_list", 1,
         [](const Args& a) { post(12345678, intBundle("c", DebugCommands::parseInt(a[0]))); }},
        {"heroup", 1,
         [](const Args& a) {
             core::BundlePtr bundle = intBundle("HeroPos", DebugCommands::parseInt(a[0]));
             bundle->setValue("IsCirt", false);
             post(MsgID::HERO_UPGRADE_POPUP_UP, bundle);
         }},
        {"baseuitest", 1,
         [](const Args& a) {
             static const int32_t ids[] = {MsgID::BASE_UI_TOP_ENTER, MsgID::BASE_UI_TOP_EXIT,
                                           MsgID::BASE_UI_BOTTOM_ENTER, MsgID::BASE_UI_BOTTOM_EXIT};
             const int32_t s = DebugCommands::parseInt(a[0]);
             // The range check keeps the index inside the four entries of ids; other numbers post
             // nothing, and the command still counts as run.
             if (s >= 0 && s < 4) post(ids[s]);
         }},
        message("guideNext", MsgID::GUIDE_NEXT),
        message("buymc", MsgID::CHARGE_MONTH_CARD_SUCCESS),
        {"isVipOpen", 1,
         [](const Args& a) {
             // Changes the client's own copy of the switch directly; no request is sent.
             app::PlayerData::Instance().isVipOpen = DebugCommands::parseInt(a[0]) > 0;
         }},
        {"isChargeOpen", 1,
         [](const Args& a) {
             app::PlayerData::Instance().isChargeOpen = DebugCommands::parseInt(a[0]) > 0;
         }},
        {"story", 2,
         [](const Args& a) {
             features::guide::StoryTrigger trigger;
             trigger.triggerType =
                 static_cast<features::guide::eStoryTrigger>(DebugCommands::parseInt(a[0]));
             trigger.triggerValue = DebugCommands::parseInt(a[1]);
             features::guide::StoryManager::Instance().TryToTrigger(std::move(trigger));
         }},
        {"fightspeed", 2,
         [](const Args& a) {
             const float val = DebugCommands::parseFloat(a[0]);
             // Both numbers are parsed before either is stored, so "fightspeed 2 x" fails with the
             // two settings unchanged.
             const float step = DebugCommands::parseFloat(a[1]);
             features::battle::FightUIPopup::default_fight_timescale = val;
             features::battle::FightUIPopup::timescale_step = step;
         }},
        {"skipfight", 0,
         [](const Args&) {
             // Outside a battle there may be no root, or a root without a Fight component; the
             // command then does nothing.
             if (features::battle::Battle3DRoot* root = features::battle::Battle3DRoot::Instance())
                 if (auto* fight = root->gameObject()->getComponent<features::battle::Fight>())
                     fight->setSkipFight(true);
         }},
        {"awakecomplete", 0,
         [](const Args&) {
             // The same hero fills both sides of the popup, so one hero at position 1 is enough to
             // look at it. Without one nothing opens.
             const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(1);
             if (hero == nullptr) return;
             core::BundlePtr bundle = core::Bundle::create();
             bundle->setValue("hero1", *hero);
             bundle->setValue("hero2", *hero);
             open("panels/HeroAwakeFinishPopup", bundle);
         }},
        // Single requests to the server.
        {"fight_req", 1,
         [](const Args& a) {
             features::campaign::campaign_request::EnterBattle(DebugCommands::parseInt(a[0]));
         }},
        {"evolution", 1,
         [](const Args& a) {
             features::growth::GrowthRequests::HeroEvolutionInfo(DebugCommands::parseInt(a[0]));
         }},
        {"rankpanel", 1,
         [](const Args& a) {
             features::pvp::RankRequest::onEnterRank(DebugCommands::parseInt(a[0]));
         }},
        {"checkfolder", 0,
         [](const Args&) { features::growth::GrowthRequests::EnterHeroTrain(1); }},
        // Screens.
        screen("invite", "panels/friends/FriendInviteAcceptPopup"),
        screen("addfriend", "panels/friends/AddFriend"),
        {"ttt", 0,
         [](const Args&) {
             // Requests the same panel three times in a row, which exercises repeated opening.
             for (int i = 0; i < 3; ++i) open("panels/friends/AddFriend");
         }},
        screen("hero_simple_info", "panels/global_single_arena/GSAHeroListPopup"),
        screen("gsaft", "panels/global_single_arena/GSAFightPopup"),
        {"comic", 0,
         [](const Args&) { open("panels/StoryComicPopup", intBundle("triggerId", 1)); }},
        screenWithInt("cstg", "panels/StoryComicPopup", "triggerId", false),
        screenWithInt("goldstorage", "panels/palace/PalaceGoldStoragePopup", "index", true),
        screen("go", "panels/guild_match/GuildBattleOrderChangePopup"),
        screenWithInt("qinpu", "panels/QinpuContentPopup", "qinquId", true),
        {"mainmenu", 0, [](const Args&) { changeTo("panels/MainMenuPanel"); }},
        {"melt", 0, [](const Args&) { changeTo("panels/SmithyPanel"); }},
        {"special", 0, [](const Args&) { changeTo("panels/DrawCardSpecilPanel"); }},
        screen("activebattle", "panels/ActiveBattlePopup"),
        screen("award", "panels/AwardPopup"),
        screenWithInt("awardId", "panels/AwardPopup", "AwardId", false),
        screen("buzhen", "panels/BuZhenPopup"),
        screen("heroteam", "panels/HeroTeamPopup"),
        screen("support", "panels/HeroSupportPopup"),
        {"heroEvo", 0,
         [](const Args&) { open("panels/HeroEvolutionPopup", intBundle("teamPos", 0)); }},
        {"HeroU", 0, [](const Args&) { open("panels/HeroUpPopup", intBundle("teamPos", 1)); }},
        screen("awakeinfo", "panels/AwakeInfosPopup"),
    };
    // The helpers add to the same vector, so a name and count used here must not be used again
    // there; build() throws when that happens.
    appendStateCommands(commands);
    appendRequestCommands(commands);
    appendScreenCommands(commands);
    appendToolCommands(commands);
    appendReportCommands(commands);
    return commands;
}

}  // namespace

const std::vector<DebugCommands::Command>& DebugCommands::catalogue() {
    // Built once and never changed afterwards. The maps of all DebugCommands components keep
    // pointers to its elements, so adding or removing entries later would leave those pointers
    // dangling.
    static const std::vector<Command> commands = buildCatalogue();
    return commands;
}

DebugCommands::ScreenSink& DebugCommands::screenSink() {
    // One sink for the whole program, empty until someone assigns it through the returned
    // reference.
    static ScreenSink sink;
    return sink;
}

void DebugCommands::start() { build(); }

void DebugCommands::build() {
    // Clearing first lets build() run again without the duplicate check tripping over its own
    // earlier entries.
    mCommands.clear();
    for (const Command& command : catalogue()) {
        // The count is part of the key: the two "log" entries become "log_0" and "log_1".
        const std::string key = command.name + "_" + std::to_string(command.parameters);
        // Two commands under one key would hide one of them: a mistake in the catalogue.
        if (!mCommands.emplace(key, &command).second)
            throw std::logic_error("debug command defined twice: " + key);
    }
}

bool DebugCommands::executeCommand(const std::string& command, const std::vector<std::string>& param) {
    // Covers a call that comes before start().
    if (mCommands.empty()) build();
    // A known name with the wrong number of arguments is not found either: "maxlogs" alone looks
    // for "maxlogs_0".
    const auto it = mCommands.find(command + "_" + std::to_string(param.size()));
    if (it == mCommands.end()) return false;
    try {
        it->second->run(param);
    } catch (const CommandError& error) {
        // A failed argument still returns true below, so the caller treats the line as handled and
        // does not pass it to the server. Exceptions of other types leave this function.
        engine::Log::warning("debug command " + it->first + " failed: " + error.what());
    }
    return true;
}

// ---- the console ----

void DebugUI::describe(engine::Fields& f) {
    f.ref("debugContent", &DebugUI::debugContent)
        .ref("debug", &DebugUI::debug)
        .ref("mToggle", &DebugUI::mToggle)
        .ref("mSubmit", &DebugUI::mSubmit)
        .value("mIsDebug", &DebugUI::mIsDebug);
}

void DebugUI::start() {
    // The console starts as its template has it (hidden unless it says otherwise): the server's
    // switch only lets the toggle open it, so a debug account's screens stay free to touch.
    showContent();
    // The handlers hold a Ref and test it before use, so a click that arrives after this component
    // is gone does nothing.
    engine::Ref<DebugUI> self(this);
    if (debug) {
        // Clearing has to come before subscribing, or it would drop the handler added next.
        debug->onSubmit.clear();
        m_subs += debug->onSubmit.subscribe([self] {
            if (self) self->onSubmit();
        }, this);
    }
    if (mToggle) {
        m_subs += mToggle->onClicked.subscribe([self] {
            if (self) self->toggle();
        }, this);
    }
    if (mSubmit) {
        m_subs += mSubmit->onClicked.subscribe([self] {
            if (self) self->onSubmit();
        }, this);
    }
    // The commands are looked for on this same object. Without them mDebugCmd stays empty and
    // dispatch() sends each non-empty line to the server.
    if (auto* commands = gameObject()->getComponent<DebugCommands>())
        mDebugCmd = engine::Ref<DebugCommands>(commands);
}

void DebugUI::showContent() {
    if (debugContent) debugContent->setActive(mIsDebug);
}

void DebugUI::toggle() {
    // With the server's switch off a click changes nothing, so the content stays as it is, shown
    // or hidden.
    if (!app::PlayerData::Instance().isDebugOpen) return;
    mIsDebug = !mIsDebug;
    showContent();
}

void DebugUI::onSubmit() {
    if (debug) dispatch(debug->value());
}

std::vector<std::string> DebugUI::splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(' ', start);
        // Every separator yields a word on both sides: "a  b" gives "a", "" and "b", and an empty
        // line gives one empty word. The result therefore has at least one element, which
        // dispatch() relies on when it reads words[0].
        words.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return words;
}

void DebugUI::dispatch(const std::string& line) {
    if (line.empty()) return;
    if (mDebugCmd) {
        const std::vector<std::string> words = splitWords(line);
        if (words.size() == 3 && words[0] == "clearbattle") {
            try {
                // Both counts are parsed before the routine starts, so a bad second one sends none
                // of the macro's messages. "clearbattle 3 x" then goes through the normal lookup
                // as clearbattle_2.
                const int32_t num1 = DebugCommands::parseInt(words[1]);
                const int32_t num2 = DebugCommands::parseInt(words[2]);
                startRoutine(ClearBattle(num1, num2), "clearbattle");
                return;
            } catch (const CommandError&) {
                // Not the macro: the line goes on as any other.
            }
        }
        if (mDebugCmd->executeCommand(words[0], std::vector<std::string>(words.begin() + 1, words.end())))
            return;
    }
    // Reached when there is no command component or no matching key. The original line is sent,
    // not the split words, so its spacing is kept.
    app::LoginRequest::SendDebug(line);
}

// Sends one finishbattle message per battle: num1 of them for chapter 1, then num2 for chapter 2.
// A count of 0 or less skips its chapter.
engine::Routine DebugUI::ClearBattle(int32_t num1, int32_t num2) {
    app::LoginRequest::SendDebug("addroleexp 22222222222222");
    for (int32_t chapter = 1; chapter <= 2; ++chapter) {
        const int32_t count = chapter == 1 ? num1 : num2;
        for (int32_t i = 1; i <= count; ++i) {
            // The battle number is padded to two digits after the chapter: "clearbattle 2 1" sends
            // 101, 102 and 201.
            app::LoginRequest::SendDebug(fmt::format("finishbattle {}{:02d}", chapter, i));
            // Suspends the routine between messages, so they go out spaced apart instead of in one
            // burst, and the game keeps running meanwhile.
            co_await engine::seconds(0.02);
        }
    }
}

}  // namespace debug

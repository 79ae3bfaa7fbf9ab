/*
 * Turns the lines of the fight configuration into skill, buff and passive templates kept by id.
 * LoadSkill fetches the lines from the installed source and passes them to OnJsonLoadSkill, which
 * empties the store, parses line by line and hands each object to the loader its "key" names. The
 * getters search separate indexes that are rebuilt only when the last line is in, so a look-up
 * finds nothing while a load is running. A faulty line is logged or passed over and the rest still
 * load. Clearing and loading both take a new generation number, which tells holders of template
 * pointers that those are stale.
 */
#include "battle/logic/skill_mgr.h"

#include <atomic>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/logic/action.h"
#include "battle/logic/battle_log.h"
#include "battle/logic/json_int.h"
#include "battle/logic/layer_services.h"
#include "engine/log.h"

namespace battle {

namespace {

using nlohmann::json;

// Built on the first call, so the source can be installed at any point of start-up, whatever the
// order in which globals are initialised.
CSkillMgr::FightConfigSource& configSource() {
    static CSkillMgr::FightConfigSource source;
    return source;
}

EngineLogSink& defaultSink() {
    static EngineLogSink sink;
    return sink;
}

// On failure `out` keeps its value, so a caller must test the result or have set a default
// beforehand.
bool readInt(const json& object, const char* key, int32_t& out) {
    const std::optional<int32_t> v = jsonInt32Field(object, key);
    if (v) out = *v;
    return v.has_value();
}

}  // namespace

void CSkillMgr::setFightConfigSource(FightConfigSource source) {
    configSource() = std::move(source);
}

CSkillMgr::CSkillMgr(BattleLog& log) : m_log(&log) {
    CSkillTarget::RegisterTarget();
    nextGeneration();
}

void CSkillMgr::nextGeneration() {
    // One counter for every store of the process, so that a store made where another one was
    // never repeats that one's generation.
    static std::atomic<uint64_t> counter{0};
    // fetch_add returns the old value, so the first store gets 1 and 0 is not handed out. Relaxed
    // order is enough: only the number's uniqueness counts, and no other data is published through
    // it.
    m_generation = counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

CSkillMgr::CSkillMgr() : CSkillMgr(defaultSink()) {}

void CSkillMgr::LoadSkill() {
    // Without a source the store is emptied, not left with the templates of an earlier load.
    if (!configSource()) {
        engine::Log::error("battle skills: the fight configuration has not been loaded");
        Clear();
        return;
    }
    const std::vector<std::string> lines = configSource()();
    OnJsonLoadSkill(lines);
}

void CSkillMgr::Clear() {
    // The indexes point into the dictionaries, so they are emptied before the elements they point
    // to are destroyed.
    mSkillIndex.clear();
    mBuffIndex.clear();
    mPassIndex.clear();
    mSkillDict.clear();
    mBuffDict.clear();
    mPassDict.clear();
    nextGeneration();
}

void CSkillMgr::OnJsonLoadSkill(std::span<const std::string> lines) {
    Clear();
    std::string text;
    for (size_t n = 0; n < lines.size(); ++n) {
        text = lines[n];
        // The parser rejects raw control characters inside a JSON string, so they are removed
        // first; a tab within a text is lost, not turned into a space.
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
        if (m_log->wantsDebug()) m_log->outputDebug("ready to decode json : " + text);
        // With exceptions switched off, a syntax error comes back as a discarded value, which the
        // next test catches.
        json line = json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            engine::Log::errorf("battle skills: line {} is not a JSON object; left out", n + 1);
            continue;
        }
        auto key = line.find("key");
        if (key == line.end() || !key->is_string()) continue;
        const std::string& kind = key->get_ref<const std::string&>();
        if (kind == "skill") {
            loadSkillLine(line);
        } else if (kind == "passive") {
            loadPassiveLine(line);
        } else if (kind == "buff") {
            loadBuffLine(line);
        }
    }
    // An index is sized from the element count and stores element addresses, so it is built after
    // the last insertion; a template added later would not be found.
    mSkillIndex.rebuild(mSkillDict);
    mBuffIndex.rebuild(mBuffDict);
    mPassIndex.rebuild(mPassDict);
    // Clear already took a number at the start; this second one sets the filled store apart from
    // the emptied one.
    nextGeneration();
}

void CSkillMgr::loadSkillLine(const json& line) {
    int32_t id = 0;
    if (!readInt(line, "skillid", id)) {
        engine::Log::error("battle skills: a skill line without an integer \"skillid\"; left out");
        return;
    }
    auto skills = line.find("skills");
    if (skills == line.end() || !skills->is_object() || !skills->contains("actions")) {
        engine::Log::errorf("battle skills: skill {} lacks \"skills\".\"actions\"; left out", id);
        return;
    }
    if (mSkillDict.contains(id)) {
        engine::Log::errorf("already exist : {}", id);
        return;
    }
    CSkillTpl tpl;
    tpl.skillId = id;
    if (id == 0) {
        engine::Log::error("Load Skill wrong!");
    } else if (const json& actions = (*skills)["actions"]; actions.is_array()) {
        // Groups keep their array order. A group that is not an object still takes a place, with
        // no target function and no actions.
        for (const json& group : actions) {
            CSkillTargetAction target;
            target.LoadJson(group, pb::E_SKILL_TPL);
            tpl.target_action_list_.push_back(std::move(target));
        }
    }
    mSkillDict.emplace(id, std::move(tpl));
}

void CSkillMgr::loadBuffLine(const json& line) {
    CBuffTpl tpl;
    if (!readInt(line, "buffid", tpl.buffId) || !readInt(line, "showid", tpl.showId)) {
        engine::Log::error(
            "battle skills: a buff line without integer \"buffid\" and \"showid\"; left out");
        return;
    }
    auto status = line.find("buff_status");
    auto events = line.find("event");
    if (status == line.end() || events == line.end()) {
        engine::Log::errorf("battle skills: buff {} lacks \"buff_status\" or \"event\"; left out",
                            tpl.buffId);
        return;
    }
    if (mBuffDict.contains(tpl.buffId)) {
        engine::Log::errorf("battle skills: buff {} already exists; the first is kept", tpl.buffId);
        return;
    }
    if (!readInt(line, "trigger_type", tpl.action_type_)) tpl.action_type_ = 0;
    if (status->is_array()) {
        // The values are added, not combined as bits: 1, 2 and 4 give 7, but 2 listed twice gives
        // 4.
        int32_t sum = 0;
        for (const json& s : *status) {
            int32_t v = 0;
            if (s.is_object() && readInt(s, "status", v)) sum = wrapAdd(sum, v);
        }
        tpl.buff_status = sum;
    }
    if (events->is_array()) {
        for (const json& event : *events) {
            if (!event.is_object()) continue;
            auto kind = event.find("kind");
            if (kind == event.end() || kind->is_null()) continue;
            auto actionJson = event.find("action");
            if (actionJson == event.end()) continue;
            std::unique_ptr<CAction> action = CAction::CreateAction(*actionJson, pb::E_BUFF_TPL);
            if (!action || !kind->is_string()) continue;
            const std::string& k = kind->get_ref<const std::string&>();
            if (k == "add") {
                tpl.add_event_.push_back(std::move(action));
            } else if (k == "loop") {
                tpl.loop_event_.push_back(std::move(action));
            } else if (k == "trigger") {
                tpl.trigger_event_.push_back(std::move(action));
            }
        }
    }
    // Copied out first, so that the key does not depend on an object that is being moved from.
    const int32_t id = tpl.buffId;
    mBuffDict.emplace(id, std::move(tpl));
}

void CSkillMgr::loadPassiveLine(const json& line) {
    int32_t id = 0;
    if (!readInt(line, "logic_id", id)) {
        engine::Log::error(
            "battle skills: a passive line without an integer \"logic_id\"; "
            "left out");
        return;
    }
    if (mPassDict.contains(id)) {
        engine::Log::errorf("battle skills: passive {} already exists; the first is kept", id);
        return;
    }
    // Only the id is checked here; the whole line goes to the template's constructor, which takes
    // its own fields from it.
    mPassDict.emplace(id, CPassiveLogicTpl(line, pb::E_LOGIC_TPL));
}

}  // namespace battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
// After a reset the source is empty, so the next LoadSkill logs an error and clears the store;
// templates already loaded stay until then.
[[maybe_unused]] const bool kFiledSkillMgr0 = battle::services().onReset(
    "battle::CSkillMgr fight config source", [] { battle::CSkillMgr::setFightConfigSource({}); });
}  // namespace

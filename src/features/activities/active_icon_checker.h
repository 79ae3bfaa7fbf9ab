// The home screen's timed activity icon: six checks in a fixed order (the quiz, the guild match,
// the world boss, team PvE, the cross-server guild match, the cross-server single arena); the
// first one due builds its icon under the home's icon node and wins, replacing the icon shown
// before. The guild-match and quiz icons carry `GuildMatchIcon` (a stage text and a countdown).
// The checker's state is dropped at logout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/singleton.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace gui {
class UILabel;
}

namespace features::activities {

// The stage text and countdown of a timed icon.
class GuildMatchIcon : public core::MonoBase {
public:
    // Counts down whole seconds on device time.
    void setCDTime(int32_t seconds);
    void setTimeActive(bool active);
    void setIconTxt(const std::string& text);
    static void describe(engine::Fields& f) {}
};

class ActiveIconChecker : public core::Singleton<ActiveIconChecker> {
public:
    enum class EActiveType { None = 0, WorldBoss = 1, Exam = 2, GuildMatch = 3, MultiPve = 4, GuildGlobalMatch = 5, GlobalSingleArena = 6 };
    using CheckFunc = std::function<EActiveType()>;
    static constexpr const char* kTemplateFolder = "panels/activeIcons/";

    // Decides and builds the icon under `root`; the kind shown (None: no icon).
    EActiveType CreateIcon(engine::GameObject* root);
    EActiveType nowActive() const { return m_nowActive; }
    engine::GameObject* iconObj() const { return m_icon ? m_icon.get() : nullptr; }
    // Destroys the icon shown and keeps the new one.
    void setIconObj(engine::GameObject* icon);
    // Forgets the icon and the kind (at logout).
    void clear();

    // The checks' time rules, on server time in milliseconds.
    // The quiz: due from five minutes before its start until its end.
    static bool examDue(int64_t startMs, int64_t endMs, int64_t nowMs);
    // The world boss: its day, as a local calendar date (year, month and day).
    static bool sameLocalDate(int64_t unixSeconds, int64_t nowMs);
    // The cross-server arena: one number never; two: from 900 s before the first to the second.
    static bool singleArenaDue(const std::vector<int32_t>& params, int64_t nowMs);

private:
    friend class core::Singleton<ActiveIconChecker>;
    ActiveIconChecker();
    engine::GameObject* build(const char* name, std::function<void()> click);
    EActiveType checkExam();
    EActiveType checkGuildMatch();
    EActiveType checkGuildGlobalMatch();
    EActiveType checkWorldBoss();
    EActiveType checkMultiPve();
    EActiveType checkSingleArena();

    std::vector<CheckFunc> m_List;
    engine::Ref<engine::GameObject> iconRoot;
    engine::Ref<engine::GameObject> m_icon;
    EActiveType m_nowActive = EActiveType::None;
};

void installActiveIconChecker();

}  // namespace features::activities

// Where the battle engine's own chatter goes (skill uses, buff insertions, configuration lines
// being read). The engine's sink discards everything; tests attach one that records.
#pragma once

#include <string_view>

namespace battle {

class BattleLog {
public:
    explicit BattleLog(bool wantsDebug = true) : m_wantsDebug(wantsDebug) {}
    virtual ~BattleLog() = default;
    virtual void outputDebug(std::string_view text) = 0;
    virtual void outputWarring(std::string_view text) = 0;
    virtual void outputError(std::string_view text) = 0;
    // False when debug texts are dropped anyway, so callers need not build them. Asked on
    // every skill use and buff insertion, so it is a plain read, fixed when the sink is made.
    bool wantsDebug() const { return m_wantsDebug; }

private:
    bool m_wantsDebug;
};

// The battle engine's sink: every text is dropped.
class FLog final : public BattleLog {
public:
    FLog() : BattleLog(false) {}
    void outputDebug(std::string_view) override {}
    void outputWarring(std::string_view) override {}
    void outputError(std::string_view) override {}

    // One shared instance for the process-wide engine.
    static FLog& shared();
};

// Forwards to the client's log (debug lines only when asked for).
class EngineLogSink final : public BattleLog {
public:
    explicit EngineLogSink(bool withDebug = false) : BattleLog(withDebug) {}
    void outputDebug(std::string_view text) override;
    void outputWarring(std::string_view text) override;
    void outputError(std::string_view text) override;
};

}  // namespace battle

// Where the battle engine's own chatter goes (skill uses, buff insertions, configuration lines
// being read). The engine's sink discards everything; tests attach one that records.
#pragma once

#include <string_view>

namespace battle {

class BattleLog {
public:
    virtual ~BattleLog() = default;
    virtual void outputDebug(std::string_view text) = 0;
    virtual void outputWarring(std::string_view text) = 0;
    virtual void outputError(std::string_view text) = 0;
    // False when debug texts are dropped anyway, so callers need not build them.
    virtual bool wantsDebug() const { return true; }
};

// The battle engine's sink: every text is dropped.
class FLog final : public BattleLog {
public:
    void outputDebug(std::string_view) override {}
    void outputWarring(std::string_view) override {}
    void outputError(std::string_view) override {}
    bool wantsDebug() const override { return false; }

    // One shared instance for the process-wide engine.
    static FLog& shared();
};

// Forwards to the client's log (debug lines only when asked for).
class EngineLogSink final : public BattleLog {
public:
    explicit EngineLogSink(bool withDebug = false) : m_withDebug(withDebug) {}
    void outputDebug(std::string_view text) override;
    void outputWarring(std::string_view text) override;
    void outputError(std::string_view text) override;
    bool wantsDebug() const override { return m_withDebug; }

private:
    bool m_withDebug;
};

}  // namespace battle

// The shape every asynchronous engine operation shares (level loads, web requests, asset
// loads): routines wait on it with `co_await`, callers poll isDone and read the error.
#pragma once

#include <string>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    virtual bool isDone() const = 0;
    // 0 to 1; 1 once done.
    virtual double progress() const { return isDone() ? 1.0 : 0.0; }
    // Empty when the operation succeeded or is still running.
    virtual std::string error() const { return {}; }
    bool failed() const { return isDone() && !error().empty(); }
};

// An operation finished by whoever created it; producers and tests use it directly.
class ManualAsyncOperation : public AsyncOperation {
public:
    bool isDone() const override { return m_done; }
    double progress() const override { return m_done ? 1.0 : m_progress; }
    std::string error() const override { return m_error; }

    void setProgress(double progress) { m_progress = progress; }
    void complete() { m_done = true; }
    void fail(std::string error) {
        m_error = std::move(error);
        m_done = true;
    }

private:
    bool m_done = false;
    double m_progress = 0;
    std::string m_error;
};

}  // namespace engine

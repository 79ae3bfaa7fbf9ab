// The protocol tests provoke thousands of refusals on purpose; they assert on the captured
// lines, so the console copy of each line is only noise.
#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

class QuietLog : public testing::Environment {
public:
    void SetUp() override { engine::Log::setConsoleOutput(false); }
    void TearDown() override { engine::Log::setConsoleOutput(true); }
};

testing::Environment* const kQuietLog = testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace

#pragma once

#include <cstdint>
#include <string>

namespace features::activities {

// One tab of a strip of days or stages (the seven-day strip, the pages' tab strip): its place,
// its name and its state.
struct UIIconChangeData {
    enum class Status { Finished = 0, Dot = 1, NotFinished = 2 };
    int32_t index = 0;
    std::string name;
    Status status = Status::NotFinished;
    bool enable = true;
};

}  // namespace features::activities

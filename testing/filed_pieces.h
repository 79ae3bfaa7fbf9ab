// A table check for the services tests: each piece of process-wide state is filed under its layer
// by name, and the one reset call puts it back after a change.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/services.h"

namespace testing_support {

// A row without a change only shows that the piece is filed under its layer (a component
// reference, set by a live component only).
struct FiledPiece {
    const char* name;
    engine::Services& (*layer)();
    std::function<void()> change;
    std::function<bool()> atDefault;
};

inline void expectFiledAndReset(const std::vector<FiledPiece>& pieces) {
    for (const FiledPiece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const auto names = piece.layer().names();
        EXPECT_NE(std::find(names.begin(), names.end(), piece.name), names.end());
        if (!piece.change) continue;
        piece.change();
        ASSERT_FALSE(piece.atDefault());
        engine::resetAllServices();
        EXPECT_TRUE(piece.atDefault());
    }
}

}  // namespace testing_support

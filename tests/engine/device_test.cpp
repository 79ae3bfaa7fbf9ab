/*
 * Checks that device facts can be set, that a negative size is refused with an error, and that a
 * reset restores the defaults.
 */
#include "engine/device.h"
#include "engine/log.h"

#include <gtest/gtest.h>

using engine::Device;

TEST(Device, SettableFactsRefuseNegativeSizesAndReset) {
    engine::Log::setConsoleOutput(false);
    engine::LogCapture log;
    Device::setSystemMemoryMB(300);
    Device::setGraphicsMemoryMB(-1);
    EXPECT_EQ(Device::systemMemoryMB(), 300);
    // The refused -1 leaves the earlier value in place.
    EXPECT_EQ(Device::graphicsMemoryMB(), 512);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "graphics memory size of -1 MB"));
    Device::setSupportsImageEffects(false);
    Device::collectGarbage();
    EXPECT_FALSE(Device::supportsImageEffects());
    EXPECT_EQ(Device::garbageCollections(), 1);
    // The facts are static, so this also keeps them from reaching later tests.
    Device::reset();
    EXPECT_EQ(Device::systemMemoryMB(), 2048);
    EXPECT_TRUE(Device::supportsImageEffects());
    EXPECT_EQ(Device::garbageCollections(), 0);
}

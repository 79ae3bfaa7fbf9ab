// A road's world on the hero popups' world: the shipped configuration package copied into the
// test's data folder, and an input script stepped on the driven clock with the network client
// read every frame.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "engine/input_script.h"
#include "net/net_busy.h"
#include "net/net_manager.h"

#include "popup_fixture.h"

namespace herowidgetstest {

class RoadTest : public PopupTest {
protected:
    void copyShippedPackage() {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        fs::create_directories(extraconfig());
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), extraconfig() / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

    // The configuration store over a copy of the shipped package, with no table loader yet.
    void loadShippedPackage() {
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        ASSERT_NO_FATAL_FAILURE(copyShippedPackage());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    }

    // Steps the script until it ends (at most `maxFrames` frames of 1/30 s).
    bool run(const std::string& text, int maxFrames = 400) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world, *script);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) networkFrame();
        EXPECT_FALSE(runner.failed()) << runner.error();
        return runner.finished() && !runner.failed();
    }

    // Steps frames as run does until `done` holds (checked before each frame), for a state no
    // script line can see (an animation's step, a count of the screen's); whether it did.
    bool frameUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            networkFrame();
        }
        return done();
    }

private:
    // One frame of 1/30 s after the network client has read what came. While a reply is
    // awaited, or a request has had no answer yet, the frame waits for the server's bytes, so
    // the frames never run ahead of a loaded server.
    void networkFrame() {
        net::NetManager& net = net::NetManager::Instance();
        const bool awaiting = net.awaited() != nullptr || !net.queue().empty() ||
                              (net.framesWritten() > 0 && !net.readSinceLastWrite());
        net.socket().waitReadable(awaiting ? 33 : 2);
        net.Update(1.0 / 30);
        world.step(1.0 / 30);
    }
};

}  // namespace herowidgetstest

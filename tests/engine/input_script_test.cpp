// The line script: parsing with line-numbered errors, and a short script run in the frame loop.
#include "engine/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"

using namespace engine;

namespace {

TEST(InputScriptParse, ReadsEveryCommand) {
    std::string error;
    auto script = InputScript::parse(
        "# a comment\n"
        "\n"
        "  tap UIRoot/Login Panel/BtnOk  \n"
        "key back\n"
        "key K\n"
        "wait 3\n"
        "wait 0.5s\n"
        "waitfor UIRoot/Home 2.5\n"
        "waitfor UIRoot/Home\n"
        "waitfor Lanterns/1001\n"
        "dump UIRoot",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(c[0].argument, "UIRoot/Login Panel/BtnOk");
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].argument, "Escape");
    EXPECT_EQ(c[2].argument, "K");
    EXPECT_EQ(c[3].kind, ScriptCommand::Kind::WaitFrames);
    EXPECT_EQ(c[3].frames, 3);
    EXPECT_EQ(c[4].kind, ScriptCommand::Kind::WaitSeconds);
    EXPECT_DOUBLE_EQ(c[4].seconds, 0.5);
    EXPECT_EQ(c[5].argument, "UIRoot/Home");
    EXPECT_DOUBLE_EQ(c[5].seconds, 2.5);
    EXPECT_DOUBLE_EQ(c[6].seconds, InputScript::kDefaultWaitForTimeout);
    // A path of one word is never taken for a timeout.
    EXPECT_EQ(c[7].argument, "Lanterns/1001");
    EXPECT_EQ(c[8].kind, ScriptCommand::Kind::Dump);
    EXPECT_EQ(c[8].line, 11);
}

TEST(InputScriptParse, ErrorsNameTheirLines) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tapp Root", "line 1: unknown command 'tapp'"},
        {"wait 3\nwait soon", "line 2: wait needs a number of frames or seconds"},
        {"wait -1", "line 1: wait needs"},
        {"wait 2x", "line 1: wait needs"},
        {"\n\ntap", "line 3: tap needs an object path"},
        {"key", "line 1: key needs one key name"},
        {"key left shift", "line 1: key needs one key name"},
        {"waitfor", "line 1: waitfor needs an object path"},
        {"dump  ", "line 1: dump needs an object path"},
        {"screenshot", "line 1: screenshot needs a file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Every fault is listed, one a line.
    std::string error;
    EXPECT_FALSE(InputScript::parse("wait x\ntap A\nfly", error));
    EXPECT_EQ(error,
              "line 1: wait needs a number of frames or seconds (\"3\" or \"0.5s\"), got 'x'\n"
              "line 3: unknown command 'fly'");
}

TEST(InputScriptParse, LoadNamesAMissingFile) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/dir/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos);
}

// Notes the toolkit's press and click events of its object.
class Clicks : public Behaviour {
public:
    explicit Clicks(std::vector<std::string>& out) : m_out(out) {}
    void onPress(bool pressed) override {
        m_out.push_back(fmt::format("f{} press {}", world().time().frameCount(), pressed));
    }
    void onClick() override {
        m_out.push_back(fmt::format("f{} click", world().time().frameCount()));
    }

private:
    std::vector<std::string>& m_out;
};

class InputScriptRun : public ::testing::Test {
protected:
    InputScriptRun() {
        GameObject* camGo = GameObject::create("Camera");
        camGo->transform().setPosition({0, 0, -10});
        Camera* cam = camGo->addComponent<Camera>();
        cam->setOrthographic(true);
        cam->setOrthographicSize(1);

        root = GameObject::create("UIRoot");
        button = GameObject::create("Button", root);
        button->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0});
        // A stand-in for the UI camera: press on down, click on up, to what is under the finger.
        Input::of(world).addDispatcher([this, cam](const std::vector<InputEvent>& events) {
            for (const InputEvent& e : events) {
                RaycastHit hit;
                if (e.kind == InputEvent::Kind::KeyDown) {
                    events_.push_back(fmt::format("f{} key {}", world.time().frameCount(), e.key));
                }
                if (e.kind != InputEvent::Kind::TouchDown && e.kind != InputEvent::Kind::TouchUp) {
                    continue;
                }
                if (!Physics::raycast(*cam, e.position, hit)) continue;
                bool down = e.kind == InputEvent::Kind::TouchDown;
                deliver(*hit.gameObject, Message::press(down));
                if (!down) deliver(*hit.gameObject, Message::click());
            }
        });
        button->addComponent<Clicks>(events_);
    }

    std::unique_ptr<InputScriptRunner> run(const char* text) {
        std::string error;
        auto script = InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        return std::make_unique<InputScriptRunner>(
            world, std::move(*script), [this](const std::string& s) { dumps.push_back(s); });
    }

    LogCapture log;
    World world;
    GameObject* root;
    GameObject* button;
    std::vector<std::string> events_;
    std::vector<std::string> dumps;
};

TEST_F(InputScriptRun, TapsWaitsPressesAndDumps) {
    auto runner =
        run("tap UIRoot/Button\n"
            "wait 2\n"
            "key back\n"
            "tap UIRoot/Button\n"
            "dump UIRoot");
    world.runFrames(12, 0.1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
    // f1 down, f2 up; the wait starts in f3 and ends in f5; the key goes down in f5 and up in
    // f6; the next tap goes down in f7.
    EXPECT_EQ(events_, (std::vector<std::string>{"f1 press true", "f2 press false", "f2 click",
                                                 "f5 key Escape", "f7 press true", "f8 press false",
                                                 "f8 click"}));
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0].find("Button"), std::string::npos) << dumps[0];
}

TEST_F(InputScriptRun, DumpUsesTheInstalledFunction) {
    InputScriptRunner::setDumpFunction([](GameObject& go) { return "tree of " + go.name(); });
    auto runner = run("dump UIRoot/Button");
    world.step(0.1);
    InputScriptRunner::setDumpFunction(nullptr);
    EXPECT_EQ(dumps, (std::vector<std::string>{"tree of Button"}));
}

TEST_F(InputScriptRun, ScreenshotGoesThroughTheInstalledCapture) {
    std::vector<std::string> shots;
    InputScriptRunner::setCaptureFunction([&](engine::World& w, const std::filesystem::path& file) {
        EXPECT_EQ(&w, &world);
        shots.push_back(file.string());
        return file.filename() != "full disk.png";
    });
    auto runner = run("screenshot shots/first one.png\nwait 1\nscreenshot out/full disk.png\nkey back");
    world.runFrames(4, 0.1);
    InputScriptRunner::setCaptureFunction(nullptr);
    EXPECT_EQ(shots, (std::vector<std::string>{"shots/first one.png", "out/full disk.png"}));
    EXPECT_TRUE(runner->failed());
    EXPECT_EQ(runner->error(), "line 3: the screenshot 'out/full disk.png' could not be written");
    EXPECT_TRUE(events_.empty());
}

TEST_F(InputScriptRun, WaitForSeesAnObjectThatAppears) {
    GameObject* later = GameObject::create("Home", root);
    later->setActive(false);
    auto runner = run("waitfor UIRoot/Home 1\ndump UIRoot/Home");
    world.runFrames(3, 0.1);
    EXPECT_FALSE(runner->finished());
    EXPECT_EQ(runner->currentLine(), 1);
    later->setActive(true);
    world.step(0.1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed());
    EXPECT_EQ(dumps.size(), 1u);
}

TEST_F(InputScriptRun, FailuresStopTheScriptWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\ntap UIRoot/Missing\nkey back",
         "line 2: no active object 'UIRoot/Missing' to tap"},
        {"waitfor UIRoot/Never 0.3s", "line 1: waitfor 'UIRoot/Never' timed out after 0.3 s"},
        {"dump Nowhere", "line 1: no active object 'Nowhere' to dump"},
        {"tap UIRoot", "line 1: 'UIRoot' cannot be tapped"},
        {"screenshot shot.png", "line 1: no capture function is installed for a screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        events_.clear();
        auto runner = run(c.text);
        world.runFrames(6, 0.1);
        EXPECT_TRUE(runner->finished());
        EXPECT_TRUE(runner->failed());
        EXPECT_NE(runner->error().find(c.error), std::string::npos) << runner->error();
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << log.text();
        // Nothing after the failing line ran.
        EXPECT_TRUE(events_.empty());
    }
}

}  // namespace

// The line script: parsing with line-numbered errors, and a short script run in the frame loop.
#include "engine/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/web_request.h"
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
        {"waitstill", "line 1: waitstill needs an object path"},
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

TEST(InputScriptParse, ReadsTheRoadCommands) {
    std::string error;
    auto script = InputScript::parse(
        "type UIRoot/Login/Account ann lee\n"
        "type UIRoot/Login Panel/Account \"  two  spaces \"\n"
        "drag UIRoot/Hero List -40 200\n"
        "drag UIRoot/List 0 -12.5 0.5s\n"
        "press UIRoot/Hero 1.5\n"
        "tapat 320 480\n"
        "expect UIRoot/Home Panel\n"
        "expecttext UIRoot/Hud/Gold 100\n"
        "expecttext UIRoot/Hud/Name \"\"\n"
        "waitfortext UIRoot/Hud/Gold 90\n"
        "account ann\n"
        "checkscreen",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 12u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(c[0].kind, K::Type);
    EXPECT_EQ(c[0].argument, "UIRoot/Login/Account");
    EXPECT_EQ(c[0].text, "ann lee");
    EXPECT_EQ(c[1].argument, "UIRoot/Login Panel/Account");
    EXPECT_EQ(c[1].text, "  two  spaces ");
    EXPECT_EQ(c[2].kind, K::Drag);
    EXPECT_EQ(c[2].argument, "UIRoot/Hero List");
    EXPECT_FLOAT_EQ(c[2].x, -40);
    EXPECT_FLOAT_EQ(c[2].y, 200);
    EXPECT_DOUBLE_EQ(c[2].seconds, 0);
    EXPECT_EQ(c[3].argument, "UIRoot/List");
    EXPECT_FLOAT_EQ(c[3].y, -12.5f);
    EXPECT_DOUBLE_EQ(c[3].seconds, 0.5);
    EXPECT_EQ(c[4].kind, K::Press);
    EXPECT_EQ(c[4].argument, "UIRoot/Hero");
    EXPECT_DOUBLE_EQ(c[4].seconds, 1.5);
    EXPECT_EQ(c[5].kind, K::TapAt);
    EXPECT_FLOAT_EQ(c[5].x, 320);
    EXPECT_FLOAT_EQ(c[5].y, 480);
    EXPECT_EQ(c[6].kind, K::Expect);
    EXPECT_EQ(c[6].argument, "UIRoot/Home Panel");
    EXPECT_EQ(c[7].kind, K::ExpectText);
    EXPECT_EQ(c[7].text, "100");
    EXPECT_EQ(c[8].text, "");
    EXPECT_EQ(c[9].kind, K::WaitForText);
    EXPECT_EQ(c[9].text, "90");
    EXPECT_DOUBLE_EQ(c[9].seconds, InputScript::kWaitForTextTimeout);
    EXPECT_EQ(c[10].kind, K::Account);
    EXPECT_EQ(c[10].argument, "ann");
    EXPECT_EQ(c[11].kind, K::CheckScreen);
}

TEST(InputScriptParse, RoadCommandErrorsNameTheirLines) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"type UIRoot/Account", "line 1: type needs an object path and a text"},
        {"type UIRoot/Account \"\"", "line 1: type needs an object path and a text"},
        {"type \"ann\"", "line 1: type needs an object path and a text"},
        {"expecttext UIRoot/Gold \"", "line 1: expecttext needs an object path and a text"},
        {"drag UIRoot/List 10", "line 1: drag needs an object path and an offset"},
        {"drag 10 20", "line 1: drag needs an object path and an offset"},
        {"drag UIRoot/List ten 20", "line 1: drag needs an object path and an offset"},
        {"press UIRoot/Hero", "line 1: press needs an object path and a time"},
        {"press UIRoot/Hero -1", "line 1: press needs"},
        {"press 2", "line 1: press needs"},
        {"tapat 320", "line 1: tapat needs a screen point"},
        {"tapat 320 480 1", "line 1: tapat needs a screen point"},
        {"tapat x 480", "line 1: tapat needs a screen point"},
        {"tapat 1e400 2", "line 1: tapat needs a screen point"},
        {"expect", "line 1: expect needs an object path"},
        {"account", "line 1: account needs one account name"},
        {"account ann lee", "line 1: account needs one account name"},
        {"pause 2", "line 1: pause takes no argument, got '2'"},
        {"resume UIRoot/Fight", "line 1: resume takes no argument, got 'UIRoot/Fight'"},
        {"checkscreen UIRoot/Home", "line 1: checkscreen takes no argument, got 'UIRoot/Home'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// waitidle takes a root and, as its last word, an optional bound in whole frames; a path of
// one word is never taken for a bound.
TEST(InputScriptParse, WaitIdleTakesARootAndABoundInFrames) {
    struct Case {
        const char* text;
        const char* root;
        int64_t frames;
    };
    const Case cases[] = {
        {"waitidle UIRoot", "UIRoot", InputScript::kDefaultWaitIdleFrames},
        {"waitidle UIRoot 45", "UIRoot", 45},
        {"waitidle UIRoot/Login Panel 10", "UIRoot/Login Panel", 10},
        {"waitidle Lanterns/1001", "Lanterns/1001", InputScript::kDefaultWaitIdleFrames},
        {"waitidle UIRoot/Stage 2", "UIRoot/Stage", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto script = InputScript::parse(c.text, error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(script->commands().size(), 1u);
        EXPECT_EQ(script->commands()[0].kind, ScriptCommand::Kind::WaitIdle);
        EXPECT_EQ(script->commands()[0].argument, c.root);
        EXPECT_EQ(script->commands()[0].frames, c.frames);
    }
    const Case faults[] = {
        {"waitidle", "line 1: waitidle needs an object path", 0},
        {"waitidle   ", "line 1: waitidle needs an object path", 0},
        {"waitidle UIRoot 0", "line 1: waitidle needs a bound of at least one frame, got '0'", 0},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error));
        EXPECT_NE(error.find(c.root), std::string::npos) << error;
    }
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

// "NAME#N" names the N-th active child of that name: the copies a list makes of one template,
// an inactive copy skipped; a number past the copies, 0 or not a number finds nothing.
TEST_F(InputScriptRun, ANumberedNamePicksOneOfTheCopiesOfATemplate) {
    GameObject* list = GameObject::create("List", root);
    for (const char* mark : {"A", "B", "C"}) {
        GameObject* item = GameObject::create("Item(Clone)", list);
        GameObject::create(mark, item);
        if (std::string(mark) == "B") item->setActive(false);
    }
    struct Case {
        const char* path;
        bool found;
    };
    for (const Case& c : {Case{"UIRoot/List/Item(Clone)/A", true}, Case{"UIRoot/List/Item(Clone)#1/A", true},
                          Case{"UIRoot/List/Item(Clone)#2/C", true}, Case{"UIRoot/List/Item(Clone)#2/B", false},
                          Case{"UIRoot/List/Item(Clone)#3", false}, Case{"UIRoot/List/Item(Clone)#0", false},
                          Case{"UIRoot/List/Item(Clone)#x", false}, Case{"UIRoot/List/Item(Clone)#", false}}) {
        SCOPED_TRACE(c.path);
        auto runner = run((std::string("expect ") + c.path).c_str());
        world.runFrames(2, 0.1);
        EXPECT_TRUE(runner->finished());
        EXPECT_EQ(runner->failed(), !c.found) << runner->error();
    }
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

// waitstill waits for an object to stay where it is from one frame to the next: a sliding page
// keeps it waiting until the slide ends; one that never stops fails at the timeout.
TEST_F(InputScriptRun, WaitStillWaitsForAMovingObjectToStop) {
    GameObject* page = GameObject::create("Page", root);
    float x = 640;
    int slide = world.addFrameHook(FramePhase::Update, "slide", [&] {
        if (x > 0) x -= 160;
        page->transform().setLocalPosition({x, 0, 0});
    });
    auto runner = run("waitstill UIRoot/Page 2\ndump UIRoot/Page");
    world.runFrames(3, 0.1);
    EXPECT_FALSE(runner->finished()) << "still sliding at x " << x;
    world.runFrames(4, 0.1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(x, 0);

    world.removeFrameHook(slide);
    world.addFrameHook(FramePhase::Update, "drift", [&] { page->transform().setLocalPosition({x += 1, 0, 0}); });
    auto moving = run("waitstill UIRoot/Page 0.5s");
    world.runFrames(10, 0.1);
    EXPECT_TRUE(moving->failed());
    EXPECT_EQ(moving->error(), "line 1: waitstill 'UIRoot/Page' timed out after 0.5 s");
}

// waitidle ends once every probe has found nothing busy under the root for three frames in a
// row; a probe busy again in between starts the count over. The probes see the named root.
TEST_F(InputScriptRun, WaitIdleWaitsUntilNothingIsBusyForThreeFrames) {
    bool busy = true;
    std::vector<std::string> roots;
    Subscription probe = InputScriptRunner::addBusyProbe([&](GameObject& r) -> std::string {
        roots.push_back(r.name());
        return busy ? "a tween on UIRoot/Button" : "";
    });
    Subscription quiet = InputScriptRunner::addBusyProbe([](GameObject&) { return std::string(); });
    auto runner = run("waitidle UIRoot 20\ntap UIRoot/Button");
    world.runFrames(3, 0.1);
    busy = false;
    world.runFrames(2, 0.1);
    EXPECT_EQ(runner->currentLine(), 1) << "idle for two frames in a row";
    busy = true;  // busy again: the count starts over
    world.step(0.1);
    busy = false;
    world.runFrames(2, 0.1);
    EXPECT_EQ(runner->currentLine(), 1);
    EXPECT_TRUE(events_.empty());
    world.runFrames(3, 0.1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
    ASSERT_EQ(events_.size(), 3u) << "the tap after the third idle frame in a row";
    EXPECT_EQ(events_[0].substr(events_[0].find(' ')), " press true");
    EXPECT_EQ(roots.front(), "UIRoot");
}

// Still busy at the bound: the script fails naming the frames and what every busy probe named;
// without a probe the wait ends after its three frames; a missing root fails at once. The
// probe's entry goes with its subscription.
TEST_F(InputScriptRun, WaitIdleFailsNamingWhatWasStillBusy) {
    {
        Subscription request = InputScriptRunner::addBusyProbe(
            [](GameObject&) { return std::string("the request ID_X (7) awaits its reply ID_Y (8)"); });
        Subscription tween = InputScriptRunner::addBusyProbe(
            [](GameObject&) { return std::string("TweenScale on UIRoot/Button"); });
        auto runner = run("waitidle UIRoot 5\nkey back");
        world.runFrames(5, 0.1);
        EXPECT_FALSE(runner->finished()) << "busy for the first five frames of the bound";
        world.runFrames(2, 0.1);
        EXPECT_TRUE(runner->failed());
        EXPECT_EQ(runner->error(),
                  "line 1: waitidle 'UIRoot' still busy after 5 frames: the request ID_X (7) awaits its "
                  "reply ID_Y (8); TweenScale on UIRoot/Button");
        EXPECT_NE(log.text().find("Input script stopped at line 1: waitidle 'UIRoot' still busy"),
                  std::string::npos);
        EXPECT_TRUE(events_.empty()) << "nothing after the failed line runs";
    }
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "") << "the probes went with their subscriptions";
    // The engine's own: a delayed call pending on a behaviour under the root, until it runs.
    auto* closer = button->getComponent<Clicks>();
    closer->invoke(0.25, [] {});
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "a delayed call of Clicks on UIRoot/Button");
    world.runFrames(3, 0.1);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "");
    // And a web request still out, until its answer comes.
    FakeWebAnswer held;
    held.held = true;
    WebRequests::registerFake("http://svc/list", held);
    auto list = WebRequest::get("http://svc/list");
    world.step(0.1);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "1 web request pending");
    WebRequests::registerFakeText("http://svc/list", "ok");
    world.step(0.1);
    EXPECT_TRUE(list->isDone());
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "");
    WebRequests::reset();
    auto idle = run("waitidle UIRoot\nkey back");
    world.runFrames(5, 0.1);
    EXPECT_TRUE(idle->finished());
    EXPECT_FALSE(idle->failed()) << idle->error();
    auto missing = run("waitidle UIRoot/Missing 10");
    world.step(0.1);
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(missing->error(), "line 1: no active object 'UIRoot/Missing' to wait on");
}

// A destroy asked with a delay keeps the root busy while what it takes away is still shown: an
// object under the root, the root itself or a component of either, not one elsewhere; a waitidle
// ends once the last of them has gone.
TEST_F(InputScriptRun, WaitIdleWaitsForDelayedDestroysUnderTheRoot) {
    GameObject* toast = GameObject::create("Toast", button);
    GameObject* elsewhere = GameObject::create("Elsewhere");
    destroy(elsewhere, 0.2);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "") << "outside the root";
    destroy(toast, 0.25);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "a delayed destroy of UIRoot/Button/Toast");
    EXPECT_EQ(InputScriptRunner::busyUnder(*toast), "a delayed destroy of UIRoot/Button/Toast") << "the root itself";
    destroy(button->getComponent<Clicks>(), 0.45);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "a delayed destroy of UIRoot/Button/Toast and 1 more");
    EXPECT_EQ(world.delayedDestroysUnder(*elsewhere).size(), 1u);

    auto runner = run("waitidle UIRoot 20\nkey back");
    world.runFrames(3, 0.1);
    EXPECT_EQ(root->transform().find("Button/Toast"), nullptr) << "due after 0.25 s";
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "a delayed destroy of Clicks on UIRoot/Button");
    world.runFrames(3, 0.1);
    EXPECT_EQ(button->getComponent<Clicks>(), nullptr);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "");
    world.step(0.1);
    EXPECT_EQ(runner->currentLine(), 1) << "idle for two frames in a row";
    world.step(0.1);
    EXPECT_NE(runner->currentLine(), 1) << "the third idle frame ends the wait";
    world.runFrames(2, 0.1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
    // A target destroyed at once before its time keeps nothing busy.
    GameObject* banner = GameObject::create("Banner", root);
    destroy(banner, 5);
    destroyNow(banner);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "");
}

// A pause holds the scaled clock (what a battle and its tweens run on) from the next frame on,
// through the game's own changes of the time scale, while the script's waits go on in unscaled
// time; the scale the game set meanwhile applies once resumed. A waitidle during the pause fails
// on what the pause holds and says the clock is paused.
TEST_F(InputScriptRun, PauseHoldsTheScaledClockWhileTheScriptGoesOn) {
    double played = 0;  // a battle's progress in scaled seconds
    world.addFrameHook(FramePhase::Update, "battle", [&] { played += world.time().deltaTime(); });
    auto runner = run("wait 2\npause\nwait 0.5s\ndump UIRoot/Button\nresume\nwait 2");
    world.runFrames(3, 0.1);
    EXPECT_NEAR(played, 0.3, 1e-9) << "the frame of the pause line keeps its delta";
    EXPECT_TRUE(world.time().paused());
    const double heldAt = world.time().time();
    world.time().setTimeScale(2);  // the battle's speed-up, asked during the pause
    world.runFrames(4, 0.1);
    EXPECT_NEAR(played, 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(world.time().time(), heldAt);
    EXPECT_TRUE(world.time().paused()) << "a change of the time scale ends no pause";
    EXPECT_TRUE(dumps.empty());
    world.step(0.1);
    ASSERT_EQ(dumps.size(), 1u) << "the unscaled wait ran during the pause";
    EXPECT_FALSE(world.time().paused());
    EXPECT_NEAR(played, 0.3, 1e-9) << "the frame of the resume line was held";
    world.runFrames(3, 0.1);
    EXPECT_NEAR(played, 0.3 + 3 * 0.2, 1e-9) << "the scale set meanwhile applies after the resume";
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();

    button->getComponent<Clicks>()->invoke(0.25, [] {});
    auto held = run("pause\nwaitidle UIRoot 4");
    world.runFrames(6, 0.1);
    EXPECT_TRUE(held->failed());
    EXPECT_EQ(held->error(),
              "line 2: waitidle 'UIRoot' still busy after 4 frames: a delayed call of Clicks on "
              "UIRoot/Button (the clock is paused)");
    world.time().setPaused(false);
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

// The screen check the executable installs, as the runner asks it: a checkscreen line at once,
// a found object's and a tapped one's (after the tap was consumed) frame by frame until it
// answers; its fault fails the script at the line that led to it.
TEST_F(InputScriptRun, ScreenChecksRunWhenAskedAndAfterFindsAndTaps) {
    using Cause = InputScriptRunner::CheckCause;
    using State = InputScriptRunner::CheckOutcome::State;
    struct Case {
        const char* text;
        int waits;          // frames each automatic check answers Wait before it answers
        State answer;       // what it answers then (and a checkscreen at once)
        std::vector<std::string> asked;  // "<cause> <object>" of each answer other than Wait
        const char* error;  // empty: the script passes
    };
    const Case cases[] = {
        {"waitfor UIRoot/Button\nwait 3\ncheckscreen\ntap UIRoot/Button\nwait 1", 2, State::Done,
         {"found Button", "asked -", "tapped Button"}, ""},
        {"wait 1\nwaitfor UIRoot/Button\nwait 5", 1, State::Fault, {"found Button"},
         "line 2: the screen check after this line: the fault"},
        {"tap UIRoot/Button\nwait 4", 0, State::Fault, {"tapped Button"},
         "line 1: the screen check after this line: the fault"},
        {"checkscreen\nkey back", 0, State::Fault, {"asked -"}, "line 1: the fault"},
        // Lines that wait or read go on while the check waits; a line that acts on the screen,
        // or a waitfor that finds its object, has the check answer first for the screen as it
        // stands, so a tap right after a waitfor comes only after the check of what it found.
        {"waitfor UIRoot/Button\nexpect UIRoot/Button\nwait 2\ntap UIRoot/Button", 2, State::Done,
         {"found Button", "tapped Button"}, ""},
        {"waitfor UIRoot/Button\ntap UIRoot/Button", 3, State::Done, {"unsettled Button", "tapped Button"}, ""},
        {"waitfor UIRoot/Button\nwaitfor UIRoot", 3, State::Done, {"unsettled Button", "found UIRoot"}, ""},
        {"waitfor UIRoot/Button\ntap UIRoot/Button", 2, State::Fault, {"unsettled Button"},
         "line 1: the screen check after this line: the fault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        events_.clear();
        std::vector<std::string> asked;
        int waited = 0;
        int64_t clickFrame = -1, tapCheckFrame = -1;
        InputScriptRunner::setCheckFunction([&](World& w, GameObject* object, Cause cause) {
            EXPECT_EQ(&w, &world);
            if ((cause == Cause::Found || cause == Cause::Tapped) && waited++ < c.waits)
                return InputScriptRunner::CheckOutcome{State::Wait, {}};
            waited = 0;
            const char* name = cause == Cause::Asked    ? "asked"
                               : cause == Cause::Found  ? "found"
                               : cause == Cause::Tapped ? "tapped"
                                                        : "unsettled";
            asked.push_back(fmt::format("{} {}", name, object ? object->name() : "-"));
            if (cause == Cause::Tapped) tapCheckFrame = world.time().frameCount();
            if (cause == Cause::Found || cause == Cause::Unsettled) {
                EXPECT_TRUE(events_.empty()) << "the tap came before the found screen was checked";
            }
            return InputScriptRunner::CheckOutcome{c.answer, c.answer == State::Fault ? "the fault" : ""};
        });
        auto runner = run(c.text);
        for (int i = 0; i < 20 && !runner->finished(); ++i) {
            world.step(0.1);
            for (const std::string& e : events_)
                if (e.find("click") != std::string::npos && clickFrame < 0) clickFrame = world.time().frameCount();
        }
        InputScriptRunner::setCheckFunction(nullptr);
        EXPECT_TRUE(runner->finished());
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(runner->failed(), *c.error != 0) << runner->error();
        if (*c.error) {
            EXPECT_NE(runner->error().find(c.error), std::string::npos) << runner->error();
        }
        if (tapCheckFrame >= 0) {
            EXPECT_GT(tapCheckFrame, clickFrame) << "the tap's check came before its click";
        }
    }
}

TEST_F(InputScriptRun, ScreenChecksWithoutACheckOrThatNeverSettle) {
    using Cause = InputScriptRunner::CheckCause;
    using State = InputScriptRunner::CheckOutcome::State;
    // Without a check installed a checkscreen line fails, and the runner checks nothing itself.
    auto unchecked = run("waitfor UIRoot/Button\ncheckscreen");
    world.runFrames(3, 0.1);
    EXPECT_TRUE(unchecked->failed());
    EXPECT_EQ(unchecked->error(), "line 2: no screen check is installed to check the screen");
    // A screen that never settles (a countdown) is asked for as it stands once the bound is
    // reached, while the script waits on: a fault then fails the script; a check that still
    // waits then has declined it, and the script goes on.
    struct Case {
        State atBound;
        const char* error;  // empty: the script passes
    };
    for (const Case c : {Case{State::Fault, "line 1: the screen check after this line: still counting down"},
                         Case{State::Done, ""}, Case{State::Wait, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.atBound));
        events_.clear();
        std::vector<Cause> causes;
        InputScriptRunner::setCheckFunction([&](World&, GameObject* object, Cause cause) {
            EXPECT_EQ(object, button);
            causes.push_back(cause);
            if (cause == Cause::Found) return InputScriptRunner::CheckOutcome{State::Wait, {}};
            if (cause == Cause::Tapped) return InputScriptRunner::CheckOutcome{State::Done, {}};
            EXPECT_TRUE(events_.empty()) << "the tap came before the check";
            return InputScriptRunner::CheckOutcome{c.atBound, "still counting down"};
        });
        auto runner = run(fmt::format("waitfor UIRoot/Button\nwait {}\ntap UIRoot/Button",
                                      InputScriptRunner::kCheckWaitFrames + 5).c_str());
        world.runFrames(static_cast<int>(InputScriptRunner::kCheckWaitFrames) + 12, 0.1);
        InputScriptRunner::setCheckFunction(nullptr);
        EXPECT_TRUE(runner->finished());
        EXPECT_EQ(runner->error(), c.error);
        // The found object's check waited its bound, was asked once more as the screen stood,
        // and then, unless it failed the script, came the tap and the tap's check.
        const size_t bound = static_cast<size_t>(InputScriptRunner::kCheckWaitFrames);
        ASSERT_EQ(causes.size(), bound + (*c.error ? 1 : 2));
        EXPECT_EQ(causes[bound - 1], Cause::Found);
        EXPECT_EQ(causes[bound], Cause::Unsettled);
        const bool clicked = std::any_of(events_.begin(), events_.end(),
                                         [](const std::string& e) { return e.find("click") != std::string::npos; });
        EXPECT_EQ(clicked, *c.error == 0);
    }
}

// Each finger event on the button with its frame and screen point.
std::vector<std::string> touchesOf(const std::vector<InputEvent>& events, int frame) {
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        const char* what = e.kind == InputEvent::Kind::TouchDown   ? "down"
                           : e.kind == InputEvent::Kind::TouchMove ? "move"
                           : e.kind == InputEvent::Kind::TouchUp   ? "up"
                                                                   : nullptr;
        if (what) out.push_back(fmt::format("f{} {} {:.0f},{:.0f}", frame, what, e.position.x,
                                            e.position.y));
    }
    return out;
}

class InputScriptRoads : public InputScriptRun {
protected:
    InputScriptRoads() {
        Input::of(world).addDispatcher([this](const std::vector<InputEvent>& events) {
            for (std::string& t : touchesOf(events, world.time().frameCount()))
                touches.push_back(std::move(t));
        });
        Vec2 p;
        EXPECT_TRUE(screenPointOf(*button, p));
        centre = p;
    }
    ~InputScriptRoads() override {
        InputScriptRunner::setTypeFunction(nullptr);
        InputScriptRunner::setTextFunction(nullptr);
        InputScriptRunner::setAccountFunction(nullptr);
    }
    std::string at(Vec2 offset) const {
        return fmt::format("{:.0f},{:.0f}", centre.x + offset.x, centre.y + offset.y);
    }
    std::vector<std::string> touches;
    Vec2 centre;
};

TEST_F(InputScriptRoads, DragMovesTheFingerFromTheObjectThenLiftsIt) {
    auto runner = run("drag UIRoot/Button 100 -50\ntapat 7 9");
    world.runFrames(16, 0.1);
    ASSERT_FALSE(runner->failed()) << runner->error();
    ASSERT_TRUE(runner->finished());
    // Down in frame 1, ten moves one a frame, up in frame 12; the touch at the point after.
    ASSERT_EQ(touches.size(), 14u);
    EXPECT_EQ(touches[0], "f1 down " + at({0, 0}));
    EXPECT_EQ(touches[1], "f2 move " + at({10, -5}));
    EXPECT_EQ(touches[10], "f11 move " + at({100, -50}));
    EXPECT_EQ(touches[11], "f12 up " + at({100, -50}));
    EXPECT_EQ(touches[12], "f13 down 7,9");
    EXPECT_EQ(touches[13], "f14 up 7,9");
    EXPECT_EQ(events_.front(), "f1 press true");
}

TEST_F(InputScriptRoads, TimedDragsAndPressesTakeTheirTimeOnTheDrivenClock) {
    auto runner = run("drag UIRoot/Button 0 100 1\npress UIRoot/Button 0.5");
    // Ten moves spread over one second at 0.1 s a frame: one a frame after the press.
    world.runFrames(13, 0.1);
    ASSERT_FALSE(runner->failed()) << runner->error();
    ASSERT_GE(touches.size(), 12u);
    EXPECT_EQ(touches[11], "f12 up " + at({0, 100}));
    EXPECT_FALSE(runner->finished());
    // The press goes down next and is held half a second before it is lifted.
    world.runFrames(10, 0.1);
    ASSERT_TRUE(runner->finished());
    ASSERT_EQ(touches.size(), 14u);
    const std::string down = touches[12];
    const std::string up = touches[13];
    EXPECT_NE(down.find("down " + at({0, 0})), std::string::npos) << down;
    EXPECT_NE(up.find("up " + at({0, 0})), std::string::npos) << up;
    const int downFrame = std::stoi(down.substr(1));
    const int upFrame = std::stoi(up.substr(1));
    EXPECT_EQ(upFrame - downFrame, 5) << "held 0.5 s";
}

TEST_F(InputScriptRoads, TypeExpectAndAccountGoThroughTheInstalledFunctions) {
    std::vector<std::string> typed;
    std::string account;
    InputScriptRunner::setTypeFunction([&](GameObject& go, const std::string& text) {
        typed.push_back(go.name() + ":" + text);
        return std::string();
    });
    InputScriptRunner::setTextFunction([](GameObject& go) -> std::optional<std::string> {
        if (go.name() == "Button") return "OK";
        return std::nullopt;
    });
    InputScriptRunner::setAccountFunction([&](const std::string& name) { account = name; });
    auto runner = run(
        "account ann\n"
        "type UIRoot/Button ann\n"
        "expect UIRoot/Button\n"
        "expecttext UIRoot/Button OK");
    world.step(0.1);
    ASSERT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(account, "ann");
    EXPECT_EQ(typed, (std::vector<std::string>{"Button:ann"}));
}

// waitfortext waits for a label to show the text, as a reply shown late does; until its timeout
// a missing object or another text only keeps it waiting.
TEST_F(InputScriptRoads, WaitForTextWaitsForTheLabelToShowTheText) {
    std::string shown = "0/3";
    InputScriptRunner::setTextFunction([&shown](GameObject& go) -> std::optional<std::string> {
        if (go.name() == "Button") return shown;
        return std::nullopt;
    });
    button->setActive(false);
    auto runner = run("waitfortext UIRoot/Button 3/3\nexpect UIRoot/Button");
    world.runFrames(3, 0.1);
    EXPECT_FALSE(runner->finished()) << "no object yet";
    button->setActive(true);
    world.runFrames(3, 0.1);
    EXPECT_FALSE(runner->finished()) << "another text";
    EXPECT_EQ(runner->currentLine(), 1);
    shown = "3/3";
    world.step(0.1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();

    shown = "0/3";
    auto late = run("waitfortext UIRoot/Button 3/3");
    world.runFrames(static_cast<int>(InputScript::kWaitForTextTimeout / 0.1) + 5, 0.1);
    EXPECT_TRUE(late->failed());
    EXPECT_EQ(late->error(), "line 1: 'UIRoot/Button' shows '0/3', expected '3/3' after 20 s");
}

TEST_F(InputScriptRoads, RoadFailuresStopTheScriptWithTheirLine) {
    InputScriptRunner::setTextFunction([](GameObject& go) -> std::optional<std::string> {
        if (go.name() == "Button") return "OK";
        return std::nullopt;
    });
    struct Case {
        const char* text;
        const char* error;
        bool withType;
    };
    const Case cases[] = {
        {"expect UIRoot/Missing", "line 1: expected an active object 'UIRoot/Missing'", true},
        {"wait 1\nexpecttext UIRoot/Button Cancel",
         "line 2: 'UIRoot/Button' shows 'OK', expected 'Cancel'", true},
        {"expecttext UIRoot \"\"", "line 1: 'UIRoot' has no label to read", true},
        {"type UIRoot/Button ann", "line 1: 'UIRoot/Button' is not an input field", true},
        {"type UIRoot/Button ann", "line 1: no type function is installed", false},
        {"type UIRoot/Nope ann", "line 1: no active object 'UIRoot/Nope' to type in", true},
        {"drag UIRoot 1 2", "line 1: 'UIRoot' cannot be dragged", true},
        {"press UIRoot/Nope 1", "line 1: no active object 'UIRoot/Nope' to press", true},
        {"account ann", "line 1: no account function is installed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScriptRunner::setTypeFunction(
            c.withType ? InputScriptRunner::TypeFunction([](GameObject& go, const std::string&) {
                return "'" + go.path() + "' is not an input field";
            })
                       : nullptr);
        touches.clear();
        auto runner = run(c.text);
        world.runFrames(4, 0.1);
        EXPECT_TRUE(runner->failed());
        EXPECT_NE(runner->error().find(c.error), std::string::npos) << runner->error();
        EXPECT_TRUE(touches.empty());
    }
}

}  // namespace

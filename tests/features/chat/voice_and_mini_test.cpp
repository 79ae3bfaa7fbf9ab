// The voice receiver's record and upload reports (sent, toasts, ids it refuses to play, and
// recordings dropped once reported) and the mini chat's holds, line queue, pause and fade.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/chat/chat_mini_manager.h"
#include "features/chat/voice_tool.h"
#include "net/net_manager.h"
#include "protocol/module_chat.pb.h"

namespace {

namespace mchat = module_chat;

// The destructor body runs before the members are destroyed, so the services are reset while the
// world and the log capture still exist.
class VoiceToolTest : public ::testing::Test {
protected:
    ~VoiceToolTest() override { engine::resetAllServices(); }
    engine::World world;
    engine::LogCapture log;
};

// One tool serves all the rows, so state left by a row is carried into the next. The row whose
// recording stays waiting is therefore the last one.
TEST_F(VoiceToolTest, RecordAndUploadReports) {
    features::chat::VoiceTool& tool = features::chat::VoiceTool::Init();
    EXPECT_EQ(&features::chat::VoiceTool::Init(), &tool);  // one instance
    mchat::PBChatContent message;
    message.set_channel_type(1);
    message.set_content_type(2);
    // At the start the content is just the marker. PlayRecord in the next test expects the
    // recording's id to follow that same marker.
    message.set_content(features::chat::VoiceTool::mRecordSign);
    message.set_to_speaker_id(-1);
    // A finish report reads "id:seconds" and an upload report "id:status", where 0 is success. By
    // the row notes the length sent is one second less than reported and at most 30: 5 gives 4, 40
    // gives 30, and 1 gives 0, which is too short to send.
    struct Case {
        std::string finish, upload;
        std::string recordId;
        size_t waitingAfter;
    } cases[] = {
        {"rec7:5", "rec7:0", "rec7", 0},   // sent with 4 s
        {"rec8:40", "rec8:0", "rec8", 0},  // sent with 30 s
        {"rec9:1", "rec9:0", "rec9", 0},   // 0 s: toast 2, not sent
        {"rec10:3", "rec10:2", "-1", 0},   // upload failed: toast 1
        {"rec11:3", "unknown:0", "unknown", 1},  // another id's report changes nothing
    };
    for (const Case& c : cases) {
        // A recording is started, then reported finished, then reported uploaded. The finish
        // report puts it among the waiting ones, and the upload report has to carry the same id to
        // take it out again, whether the upload worked or not.
        tool.startRecord(message);
        tool.onRecordFinish(c.finish);
        tool.onUploadFinish(c.upload);
        // The id comes from the latest upload report: a failed upload leaves "-1", while a report
        // for an unknown id still shows that id although the waiting recording is untouched.
        EXPECT_EQ(tool.recordId(), c.recordId) << c.finish;
        EXPECT_EQ(tool.waitingRecords(), c.waitingAfter) << c.finish;
    }
    // The last row leaves rec11 waiting, so this shows that Clear drops a recording that never got
    // its upload report.
    tool.Clear();
    EXPECT_EQ(tool.waitingRecords(), 0u);
    EXPECT_TRUE(log.contains("onUploadFinish : rec7:0"));
}

// The first message passes with letters, digits, an underscore, a hyphen and a dot in its id. The
// refusals after it change one thing at a time, so each points to its own rule.
TEST_F(VoiceToolTest, OnlyVoiceMessagesWithThePluginsIdsArePlayed) {
    features::chat::VoiceTool& tool = features::chat::VoiceTool::Init();
    mchat::PBChatContent2 m;
    m.mutable_content()->set_content_type(2);
    m.mutable_content()->set_content("#:Record:#a1B2_c-3.amr");
    EXPECT_TRUE(tool.PlayRecord(m));
    // Refused here are an empty id, an id with slashes, an id with a semicolon and spaces, and
    // content without the marker.
    for (const char* bad : {"#:Record:#", "#:Record:#../../x", "#:Record:#id;rm -rf", "no marker"}) {
        m.mutable_content()->set_content(bad);
        EXPECT_FALSE(tool.PlayRecord(m)) << bad;
    }
    // All 65 characters are acceptable ones, so the length alone is the reason for the refusal.
    m.mutable_content()->set_content("#:Record:#" + std::string(65, 'a'));
    EXPECT_FALSE(tool.PlayRecord(m));
    // The id is short and well formed, which leaves the content type of 1 as the reason this
    // message is not played.
    m.mutable_content()->set_content("#:Record:#abc");
    m.mutable_content()->set_content_type(1);
    EXPECT_FALSE(tool.PlayRecord(m));
}

class MiniChatTest : public ::testing::Test {
protected:
    // The manager is destroyed before the services are reset, and both happen while the world
    // member is still alive.
    ~MiniChatTest() override {
        features::chat::ChatMiniManager::Destroy();
        engine::resetAllServices();
    }
    // Builds a chat reply as the server would send it, on channel 1 and with content type 1. The
    // speaker's name carries a colour tag so that a test can check that it does not get through to
    // the displayed line.
    static std::shared_ptr<mchat::PBMsgChatSpeakRes> said(const std::string& text) {
        auto res = std::make_shared<mchat::PBMsgChatSpeakRes>();
        res->mutable_chat_content()->set_speaker_type(1);
        res->mutable_chat_content()->set_speaker_name("[ff0000]Yun");
        res->mutable_chat_content()->mutable_content()->set_channel_type(1);
        res->mutable_chat_content()->mutable_content()->set_content_type(1);
        res->mutable_chat_content()->mutable_content()->set_content(text);
        return res;
    }
    engine::World world;
};

// CloseChatMini adds a named hold and ShowChatMini takes that name away; the window shows once no
// hold is left. Releasing "chat_init" is therefore not enough while "guide" remains.
TEST_F(MiniChatTest, HoldKeysDecideTheShowing) {
    features::chat::ChatMiniManager& mini = features::chat::ChatMiniManager::Create();
    mini.CloseChatMini("chat_init");
    mini.CloseChatMini("guide");
    mini.ShowChatMini("chat_init");
    EXPECT_FALSE(mini.IsVisible());
    mini.ShowChatMini("guide");
    EXPECT_TRUE(mini.IsVisible());
    mini.CloseChatMini("Share");
    mini.ShowChatMini("never held");  // "Share" still holds it
    EXPECT_FALSE(mini.IsVisible());
    mini.ShowChatMini("Share");
    mini.ShowChatMini("never held");
    EXPECT_TRUE(mini.IsVisible());
    // No button before the login.
    app::PlayerData::Instance().roleName.clear();
    // Asking for the button has no effect while the role name is empty, so it has to be asked for
    // again once the name is set.
    mini.SetViewChatMIni(true);
    EXPECT_FALSE(mini.buttonShown());
    app::PlayerData::Instance().roleName = "Lan Ruo";
    mini.SetViewChatMIni(true);
    EXPECT_TRUE(mini.buttonShown());
    // The notice count is limited to 50, and zero gives an empty text instead of "0".
    EXPECT_EQ(features::chat::ChatIcon::RefreshNoticeNum(73), "50");
    EXPECT_EQ(features::chat::ChatIcon::RefreshNoticeNum(0), "");
}

TEST_F(MiniChatTest, LinesQueueOneAFramePauseAndFade) {
    features::chat::ChatWidow window;
    for (int i = 0; i < 25; ++i) window.onNotify(said("line " + std::to_string(i)));
    EXPECT_EQ(window.queue().size(), 20u);
    // With 0 as the second argument no line leaves the queue, though time has been passed in.
    window.Update(0.1, 0, true);  // paused
    EXPECT_TRUE(window.lines().empty());
    for (int i = 0; i < 7; ++i) window.Update(0.1, 1, true);
    EXPECT_EQ(window.queue().size(), 13u);
    EXPECT_EQ(window.lines().size(), 5u);  // the last five
    EXPECT_NE(window.lines().back().find("line 11"), std::string::npos);
    EXPECT_EQ(window.lines().back().find("[ff0000]"), std::string::npos);  // the name is escaped
    EXPECT_FLOAT_EQ(window.alpha(), 1);
    EXPECT_FLOAT_EQ(window.backgroundAlpha(), 60.f / 255);
    features::chat::ChatWidow quiet;
    quiet.onNotify(said("hello"));
    quiet.Update(0.1, 1, true);
    // 301 steps of 0.1 make 30.1 s, just past the 30 s limit, so rounding in the summed time
    // cannot leave the window short of it.
    for (int i = 0; i < 301; ++i) quiet.Update(0.1, 1, true);
    quiet.Update(0.1, 1, true);
    EXPECT_FLOAT_EQ(quiet.alpha(), 0);  // faded after 30 s without news
    quiet.onNotify(said("news"));
    quiet.Update(0.1, 1, true);
    EXPECT_FLOAT_EQ(quiet.alpha(), 1);  // and back with the next line
}

// The whole way from the bus to the window: the manager must exist before the message is sent, the
// bus update hands it over, and the world step gives the window the frame in which it takes a line
// from its queue.
TEST_F(MiniChatTest, RelayedMessagesReachTheWindow) {
    features::chat::ChatMiniManager& mini = features::chat::ChatMiniManager::Create();
    auto bundle = core::Bundle::create();
    bundle->setValue("ChatNotify", std::shared_ptr<const mchat::PBMsgChatSpeakRes>(said("via the bus")));
    core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_NOTIFY, bundle);
    core::MsgManager::Instance().Update(0);
    world.step(0.1);
    ASSERT_FALSE(mini.window().lines().empty());
    EXPECT_NE(mini.window().lines().back().find("via the bus"), std::string::npos);
}

}  // namespace

namespace {

using features::chat::ChatMiniDrag;

// The window's place is an offset from the button, and y runs from 0 at the top down to -960. Half
// the window is 200 wide, so a button at x 100 puts the left edge at -100 and the offset becomes
// 100; at 550 the right edge is at 750, and -110 brings it back to 640.
TEST(MiniChatDrag, TheWindowStaysOnScreenAndFlipsAtTheEdges) {
    EXPECT_EQ(ChatMiniDrag::backgroundHeight(), 86);
    EXPECT_EQ(ChatMiniDrag::mBgOffsetY(), 79);
    const ChatMiniDrag::Sizes sizes;  // a window 400 × 86 on a 640 × 960 screen
    struct Case {
        engine::Vec2 window, root, delta, expected;
    } cases[] = {
        {{0, -79}, {100, -500}, {-10, 0}, {100, -79}},   // pushed back in at the left edge
        {{0, -79}, {550, -500}, {10, 0}, {-110, -79}},   // and at the right
        {{0, -79}, {320, -900}, {0, -10}, {0, 79}},      // above the button near the bottom
        {{0, 79}, {320, -20}, {0, 10}, {0, -79}},        // below it near the top
        {{0, -79}, {320, -500}, {5, 5}, {0, -79}},       // inside: unchanged
    };
    // The vertical rows swap the offset's sign and do not slide it: at y -900 the offset -79 would
    // put the window's centre at -979, below the screen, so it becomes 79. At y -20 the opposite
    // happens.
    for (const Case& c : cases) {
        const engine::Vec2 at = ChatMiniDrag::CheckChatWindowBorder(c.window, c.root, c.delta, sizes);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.root.x << "," << c.root.y;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.root.x << "," << c.root.y;
    }
    // The first two points lie within the 640 × 960 area but close to an edge, and count as off
    // screen already; the point in the middle does not.
    EXPECT_TRUE(ChatMiniDrag::offScreen({20, -500}, 960));
    EXPECT_TRUE(ChatMiniDrag::offScreen({320, -10}, 960));
    EXPECT_FALSE(ChatMiniDrag::offScreen({320, -500}, 960));
}

}  // namespace

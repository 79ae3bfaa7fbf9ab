// Local notifications computed and scheduled, the voice plug-in's calls and answers, and the
// portrait store on the loopback picture service.
#include "testing/clock/fake_clock.h"
#include "engine/services.h"
#include "platform_fixture.h"

#include "config/db_configs.pb.h"

#include <fstream>

#include "config/config_loaders.h"
#include "config/config_package_builder.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "platform/kitchen_notification_config.h"
#include "platform/voice_tool_state.h"

namespace platformtest {
namespace {

using platform::LocalNotificationManager;

constexpr int64_t kNow = 1'700'000'000'000;  // server time, Unix ms
constexpr int64_t kDay = 86'400'000;

class NotificationTest : public PlatformTest {
protected:
    // Members are initialised before this body runs, so the fake clock is already in place when
    // the time is set. The plug-in must be allowed and marked present before init() at the end,
    // because that is where the manager looks for the notification object. The hooks read the
    // members at each call, so tests may change them at any time.
    NotificationTest() {
        core::TimeUtil::init(kNow);
        platform::platformServices().settings.createOptionalPluginObjects = true;
        side->setMissing(platform::plugin_class::kNotify, false);
        platform::platformServices().isSwitchOn = [this](const std::string& key) {
            return switches.count(key) != 0;
        };
        // A type without an entry gives no value at all, which is different from an activity with
        // an empty list of times.
        platform::platformServices().activityTimes = [this](int type) {
            auto it = activities.find(type);
            return it == activities.end() ? std::optional<std::vector<int64_t>>{}
                                          : std::optional(it->second);
        };
        LocalNotificationManager::Instance().init();
    }
    testkit::FakeClock clock{kNow};

    // Scheduled notifications as "id@delay".
    std::vector<std::string> scheduled() {
        // Argument 0 is the notification id and argument 3 the delay in milliseconds; title and
        // text lie between them.
        std::vector<std::string> out;
        for (const auto& call : side->callsTo("setNotification"))
            out.push_back(call.text(0) + "@" + call.text(3));
        return out;
    }
    std::vector<std::string> cancelled() {
        std::vector<std::string> out;
        for (const auto& call : side->callsTo("unregisterNotification"))
            out.push_back(call.text(0));
        return out;
    }

    // A key that is present means the switch is on; an empty set turns everything off.
    std::set<std::string> switches;
    // Activity type to its times in Unix seconds.
    std::map<int, std::vector<int64_t>> activities;
};

// Writes an expectation in the form scheduled() returns: at(10, 5000) is "10@5000".
std::string at(int id, int64_t delay) {
    return std::to_string(id) + "@" + std::to_string(delay);
}

TEST_F(NotificationTest, RefreshSchedulesTodayOnlyWhileAhead) {
    switches = {"IsOpenRefresh22Push"};
    // Only the first time enters the delays: 3600 s ahead gives 3600000 ms for id 7, and ids 8 and
    // 9 repeat it one and two days later.
    activities[57] = {kNow / 1000 + 3600, kNow / 1000 + 7200};
    LocalNotificationManager::Instance().setRefreshNotification();
    EXPECT_EQ(scheduled(), (std::vector<std::string>{at(7, 3600000), at(8, 3600000 + kDay),
                                                     at(9, 3600000 + 2 * kDay)}));
    side->clearCalls();
    // The start is now 60 s past. Today's id 7 is left out, since its delay would be negative,
    // while tomorrow's is 86400000 - 60000 = 86340000 ms.
    activities[57] = {kNow / 1000 - 60, kNow / 1000};
    LocalNotificationManager::Instance().setRefreshNotification();
    EXPECT_EQ(scheduled(),
              (std::vector<std::string>{at(8, kDay - 60000), at(9, 2 * kDay - 60000)}));

    side->clearCalls();
    activities[57] = {kNow / 1000 + 60};  // a single time: nothing, after cancelling
    LocalNotificationManager::Instance().setRefreshNotification();
    EXPECT_TRUE(scheduled().empty());
    // Old notifications are withdrawn even when no new ones follow, so an activity that loses its
    // times does not leave earlier reminders behind.
    EXPECT_EQ(cancelled(), (std::vector<std::string>{"7", "8", "9"}));
}

TEST_F(NotificationTest, KitchenWithoutTableRowsOrSwitchSchedulesNothing) {
    activities[11] = {0, kNow / 1000 + 10, kNow / 1000 + 20, kNow / 1000 + 30};
    LocalNotificationManager::Instance().setKitchenNotification();
    EXPECT_TRUE(scheduled().empty());
    // With the switch off all nine kitchen ids are still cancelled, three meals on three days, so
    // turning it off also removes what was scheduled before.
    EXPECT_EQ(cancelled().size(), 9u);
    side->clearCalls();
    switches = {"IsOpenLunchPush"};
    // The switch is on and the times are given, but titles and texts come from the table; without
    // rows there is nothing to show and nothing is scheduled.
    LocalNotificationManager::Instance().setKitchenNotification();  // no table rows
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(NotificationTest, PalaceFollowsTheNamedTimerAndItsSwitch) {
    // The delay is taken from the timer registered under the name "Palace": it ends at kNow +
    // 5000, so 5000 ms remain.
    core::QMTime::RegisterEndTime(
        "Palace", kNow + 5000, [] {}, nullptr);
    LocalNotificationManager::Instance().setPalaceNotification();
    EXPECT_TRUE(scheduled().empty());
    // The switch is still off here, so the old notification 10 is cancelled and no new one is set.
    EXPECT_EQ(cancelled(), std::vector<std::string>{"10"});
    switches = {"IsOpenServerPush"};
    LocalNotificationManager::Instance().setPalaceNotification();
    EXPECT_EQ(scheduled(), std::vector<std::string>{at(10, 5000)});
    EXPECT_EQ(side->callsTo("setNotification")[0].args.size(), 4u);
    // The delay has to be passed as a 64-bit integer. Comparing text, as scheduled() does, would
    // not show a change of width, so the held type is checked too.
    EXPECT_TRUE(std::holds_alternative<int64_t>(side->callsTo("setNotification")[0].args[3]));
}

TEST_F(PlatformTest, WithoutTheNotificationObjectOnlyALineIsWritten) {
    LocalNotificationManager::Instance().init();
    LocalNotificationManager::Instance().setNotification(7, "t", "c", 1000);
    // One line comes from init() and one from setNotification(): a missing plug-in is reported
    // again at each use and does not throw.
    EXPECT_EQ(log.count("m_Obj_Notify is null"), 2);
    EXPECT_TRUE(side->callsTo("setNotification").empty());
}

TEST_F(PlatformTest, VoicePluginCallsAndItsAnswers) {
    // Answers are delivered to an object by name, so this name must equal the one given to
    // setReceiverObjName below.
    engine::GameObject* receiver = engine::GameObject::create("VoiceTool");
    auto* recorder = receiver->addComponent<MessageRecorder>();
    platform::VoiceToolState voice;
    voice.setReceiverObjName("VoiceTool");
    voice.init("qmr", "10001", "http://voice");
    voice.startRecord(0);
    voice.stopRecord();
    voice.startPlay("record-1", 2);
    // Nothing has arrived although four operations were started; the answers wait for the coming
    // frames.
    EXPECT_TRUE(recorder->received.empty());
    auto init = side->callsTo("init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].text(2), "http://voice");
    // The argument must be held as a 32-bit integer, unlike the delay of a notification.
    EXPECT_TRUE(std::holds_alternative<int32_t>(side->callsTo("startRecord")[0].args[0]));
    frames(2);
    std::vector<std::string> answers;
    for (const auto& r : recorder->received) answers.push_back(r.name + " " + r.text);
    // Checks order as well as content: stopping a record gives two answers, finish with the length
    // after the colon and then upload, and both come before those of the playback started
    // afterwards.
    EXPECT_EQ(answers,
              (std::vector<std::string>{"onRecordStart ", "onRecordFinish record-1:5",
                                        "onUploadFinish record-1:0", "onPlayerStart record-1",
                                        "onPlayerFinish record-1"}));
}

TEST_F(PlatformTest, MissingVoicePluginFailsTheReceiverAndLogsEveryCall) {
    side->setMissing(platform::plugin_class::kVoiceWrapper);
    platform::VoiceToolState voice;
    // Setting the receiver is the one call here that throws when the plug-in is missing;
    // stopRecord only logs, so code that sets up voice has to be ready for the exception.
    EXPECT_THROW(voice.setReceiverObjName("VoiceTool"), platform::AndroidException);
    voice.stopRecord();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "android voice is null"));
}

TEST(VoiceLengthTest, RecordLengthIsSecondsLessOneCappedAtThirty) {
    struct Case {
        const char* text;
        int length;
    };
    // "r:5" gives 5 - 1 = 4, and "r:45" gives 44, which is cut to 30. Text without a usable number
    // gives -2, so whoever shows the length must expect a negative value.
    for (Case c :
         {Case{"r:45", 30}, Case{"r:1", 0}, Case{"r:5", 4}, Case{"r", -2}, Case{"r:x", -2}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::voiceLengthOf(platform::parseVoiceAnswer(c.text)), c.length);
    }
    // The text is split at the last colon, so an id may contain colons itself.
    EXPECT_EQ(platform::parseVoiceAnswer("a:b:7").id, "a:b");
}

class PictureTest : public PlatformTest {
protected:
    // The factory hands out the cloud held by this fixture, so tests can look at the calls it
    // received, and it notes the arguments the client was made with.
    PictureTest() {
        cloud = std::make_shared<platform::LoopbackPictureCloud>();
        platform::platformServices().settings.photoSecretId = "deploy-id";
        platform::platformServices().settings.photoSecretKey = "deploy-key";
        platform::PicCloudManager::Instance().setClientFactory(
            [this](int, const std::string& id, const std::string& key, int timeout) {
                madeWith = id + "/" + key + "/" + std::to_string(timeout);
                return cloud;
            });
        // A file of this run's own: two runs on one machine must not meet in one file.
        picture = (std::filesystem::temp_directory_path() /
                   ("vermilion_portrait_test_" + std::to_string(::getpid()) + ".png"))
                      .string();
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before a test uploads it.
        std::ofstream(picture) << "png bytes";
    }
    ~PictureTest() override { std::filesystem::remove(picture); }

    std::shared_ptr<platform::LoopbackPictureCloud> cloud;
    // Id, key and timeout of the last client made, joined by slashes.
    std::string madeWith;
    std::string picture;
};

TEST_F(PictureTest, UploadReplacesAnEarlierPortrait) {
    auto& manager = platform::PicCloudManager::Instance();
    EXPECT_EQ(manager.onPostPhoto(picture, "fileId_1_2", "sig")->result(), 0);
    EXPECT_EQ(madeWith, "deploy-id/deploy-key/60");
    EXPECT_EQ(manager.onPostPhoto(picture, "fileId_1_2", "sig")->result(), 0);
    // The first post finds nothing under the id and uploads directly. The second finds the earlier
    // portrait and removes it first, so the same id can be used again.
    EXPECT_EQ(cloud->calls(),
              (std::vector<std::string>{"query fileId_1_2", "upload fileId_1_2", "query fileId_1_2",
                                        "remove fileId_1_2", "upload fileId_1_2"}));
    EXPECT_TRUE(cloud->holds("rbqmr", "fileId_1_2"));
    // The key is handed to the client, as madeWith shows, but must not be logged.
    EXPECT_FALSE(log.contains("deploy-key"));
}

TEST_F(PictureTest, FailuresGiveMinusOneAndUploadNothing) {
    auto& manager = platform::PicCloudManager::Instance();
    // A portrait has to exist first, otherwise the next post would skip the removal that is meant
    // to fail.
    ASSERT_EQ(manager.onPostPhoto(picture, "fileId_1_2", "sig")->result(), 0);
    cloud->setReply("remove", R"({"code":-5})");
    EXPECT_EQ(manager.onPostPhoto(picture, "fileId_1_2", "sig")->result(), -1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " delete Failed : -5"));
    // The removal is the last call made, so the upload was given up after its failure. The caller
    // sees -1 and the store's own code -5 appears only in the log.
    EXPECT_EQ(cloud->calls().back(), "remove fileId_1_2");
    // A reply that is not JSON ends the job in the same way as a refusal: the parsing error is
    // logged and the result is -1, not thrown to the caller.
    cloud->setReply("query", "<html>");
    EXPECT_EQ(manager.onPostPhoto(picture, "fileId_1_2", "sig")->result(), -1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " check Photo Exception :  "));
}

TEST_F(PictureTest, DeletionNeedsTheSignatureAndSaysWhenNothingIsThere) {
    auto& manager = platform::PicCloudManager::Instance();
    // 99 tells the caller that there was nothing to delete, apart from the -1 of a failure.
    EXPECT_EQ(manager.onDeletePhoto("fileId_9_9", "sig")->result(), 99);
    ASSERT_EQ(manager.onPostPhoto(picture, "fileId_1_2", "sig")->result(), 0);
    // An empty signature is refused and the portrait stays, which the next line checks in the
    // store itself and not only through the result.
    EXPECT_NE(manager.onDeletePhoto("fileId_1_2", "")->result(), 0);
    EXPECT_TRUE(cloud->holds("rbqmr", "fileId_1_2"));
    EXPECT_EQ(manager.onDeletePhoto("fileId_1_2", "sig")->result(), 0);
    EXPECT_FALSE(cloud->holds("rbqmr", "fileId_1_2"));
}

TEST_F(PlatformTest, WithoutAPictureServiceEveryJobFails) {
    auto job = platform::PicCloudManager::Instance().onPostPhoto("/nowhere.png", "fileId_1_2", "s");
    // Without a client the job is finished as soon as it is returned, so nobody waits for an
    // answer that cannot come. The file does not exist either, but no client is there to read it.
    EXPECT_TRUE(job->isDone());
    EXPECT_EQ(job->result(), -1);
}

}  // namespace
}  // namespace platformtest

namespace platformtest {
namespace {

// The kitchen family against a configuration package with the meal rows.
class KitchenTest : public NotificationTest {
protected:
    // The order matters: the package has to be written before reading starts, the reading runs as
    // a routine over several frames, and the kitchen table is registered only once the package is
    // loaded.
    KitchenTest() {
        folder = std::filesystem::temp_directory_path() / ("vermilion_kitchen_test_" + std::to_string(::getpid()));
        // Process ids are used again, so a folder left by an earlier run may carry the same name;
        // its files must not mix with the new package.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::FileSystem::setDataFolder(folder);
        config::ConfigLoaders::Instance().setOrder({});
        config::ConfigPackageBuilder builder;
        // One row per meal, numbered from 0; the number is also put in the title so that a test
        // can tell which row was used.
        for (int meal = 0; meal < 3; ++meal) {
            db_configs::kitchen_notification_config row;
            row.set_kitchennotificationtype(meal);
            row.set_kitchennotificationtitle("Meal " + std::to_string(meal));
            row.set_kitchennotificationcontent("Come and eat");
            builder.add(config::ConfigFile::kitchen_notification_config, row);
        }
        // ASSERT macros return from the function and cannot be used in a constructor. The test
        // therefore checks isLoaded() itself before it relies on the table.
        EXPECT_TRUE(builder.build().writeTo(folder / "assets" / "extraconfig"));
        auto* host = engine::GameObject::create("ConfigHost")->addComponent<MessageRecorder>();
        host->startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
        world.runUntil([] { return config::DBProtoManager::Instance().isLoaded(); }, 30, 0.1);
        config::ProtoManager::Instance().setProto(
            std::make_shared<platform::KitchenNotificationConfig>(), true);
    }
    // The services are reset before the folder goes, as they were pointed at it above.
    ~KitchenTest() override {
        engine::resetAllServices();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(KitchenTest, AListOfThreeTimesSchedulesTheFirstTwoMeals) {
    ASSERT_TRUE(config::DBProtoManager::Instance().isLoaded());
    switches = {"IsOpenLunchPush"};
    // The first entry is no meal time; the lunch is already past today.
    activities[11] = {0, kNow / 1000 - 10, kNow / 1000 + 20};
    LocalNotificationManager::Instance().setKitchenNotification();
    // The last digit of an id is the position in the list plus one, the first digit the day
    // counted from 2. Position 1 is 10 s past, so id 22 is left out and 32 comes after 86400000 -
    // 10000 ms. Position 2 is 20 s ahead and gets 23, 33 and 43. With three entries there is no
    // time for the third meal, and the lunch switch alone lets both meals through.
    EXPECT_EQ(scheduled(), (std::vector<std::string>{at(32, kDay - 10000), at(42, 2 * kDay - 10000),
                                                     at(23, 20000), at(33, 20000 + kDay),
                                                     at(43, 20000 + 2 * kDay)}));
    // The third call is id 23, the second meal, and takes its title from row 1: list position 1
    // belongs to row 0, position 2 to row 1.
    EXPECT_EQ(side->callsTo("setNotification")[2].text(1), "Meal 1");
}

}  // namespace
}  // namespace platformtest

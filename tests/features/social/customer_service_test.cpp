// Customer service: the settings file, the question form's checks and its request, the answer
// readings, the list document, the contact screen's blocks, and the question screen against the
// test server's question peer (submit, then the list showing the question).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/md5.h"
#include "engine/filesystem.h"
#include "engine/web_request.h"
#include "features/social/e_service.h"
#include "gui/input_field.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "social_fixture.h"
#include "testing/http/loopback_server.h"
#include "testing/server/question_service.h"

namespace socialtest {
namespace {

using features::social::EServiceConfigLoader;

// The result is compared as a whole map, so a line that should have been dropped fails the test
// just as a wrong value does.
TEST(ServiceSettings, ParsesLinesCommentsEscapesAndDuplicates) {
    // The blanks around the first A must go from its key, or " A " would stay as an entry of its
    // own beside A. Once trimmed, the two lines share a key and the later value, two, wins. The
    // last line holds an equals sign, so the comment check has to look past the leading blanks or
    // it would become an entry.
    const auto dict = EServiceConfigLoader::parse(
        "// a comment\n"
        " A = one \n"
        "URL=https://q.test/a?x=1&y=2\n"
        "Multi=first\\nsecond\r\n"
        "NoEquals\n"
        "=novalue-key\n"
        "Empty=\n"
        "A=two\n"
        "  // indented comment=1\n");
    // Nine lines leave three entries. The address is split at its first equals sign, so x=1&y=2
    // stays in the value. The backslash and n written in Multi turn into a real line break, and
    // the carriage return at the line's end is dropped. A line without an equals sign, without a
    // key or without a value leaves nothing.
    const EServiceConfigLoader::Dict expected{
        {"A", "two"}, {"URL", "https://q.test/a?x=1&y=2"}, {"Multi", "first\nsecond"}};
    EXPECT_EQ(dict, expected);
}

TEST(ServiceSettings, GetGivesTheKeyUntilLoadedAndFormats) {
    // The dictionary belongs to the loader class and outlives a test, so it is emptied here before
    // the unloaded behaviour is checked and again at the end.
    EServiceConfigLoader::clearInstance();
    EXPECT_EQ(EServiceConfigLoader::Get("ECurQuestion"), "ECurQuestion");
    EServiceConfigLoader::setDict(EServiceConfigLoader::parse("ECurQuestion={0} of {1}\nList=a,b,c\n"));
    // The arguments fill the places by position: "{0} of {1}" with 3 and 20 reads "3 of 20".
    EXPECT_EQ(EServiceConfigLoader::Get("ECurQuestion", {"3", "20"}), "3 of 20");
    // A number as the second argument picks one part of a comma-separated value, counted from
    // zero, so 1 in "a,b,c" is b.
    EXPECT_EQ(EServiceConfigLoader::Get("List", 1), "b");
    // A key that the loaded dictionary lacks comes back as itself, the same as before loading, so
    // a screen shows the key's name and not a blank.
    EXPECT_EQ(EServiceConfigLoader::Get("Missing"), "Missing");
    // The list size falls back to 20 when the file's value is not a whole number.
    EXPECT_EQ(features::social::questionMaxCount(), 20);
    EServiceConfigLoader::setDict(EServiceConfigLoader::parse("EService_Max_Count=3\n"));
    EXPECT_EQ(features::social::questionMaxCount(), 3);
    EServiceConfigLoader::setDict(EServiceConfigLoader::parse("EService_Max_Count=lots\n"));
    EXPECT_EQ(features::social::questionMaxCount(), 20);
    EServiceConfigLoader::clearInstance();
}

TEST(QuestionForm, ChecksTitleAndContentLengthsInOrder) {
    // The first check that fails names the problem, so two empty fields report the title. An empty
    // field and a short one have different texts. Lengths count characters and not bytes: five 梅
    // take 15 bytes and are still too short, while six characters of either kind pass, in the
    // title and in the content alike.
    const struct {
        const char* title;
        const char* content;
        const char* problem;
    } cases[] = {
        {"", "", "EService_Title_Notice"},
        {"abcde", "long enough", "EService_Title_Notice1"},
        {"梅梅梅梅梅", "long enough", "EService_Title_Notice1"},
        {"abcdef", "", "EService_Content_Notice"},
        {"abcdef", "12345", "EService_Content_Notice1"},
        {"abcdef", "123456", ""},
        {"梅梅梅梅梅梅", "梅梅梅梅梅梅", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(features::social::questionFormProblem(c.title, c.content), c.problem)
            << c.title << "/" << c.content;
}

TEST(QuestionForm, TheRequestEncodesEveryByteAndCarriesTheDigest) {
    // Letters and digits are encoded too, each UTF-8 byte as a percent sign and two lower-case hex
    // digits: a is 61, Z is 5a, and 梅 gives the three bytes e6 a2 85.
    EXPECT_EQ(features::social::eServiceUrlEncode("aZ9 梅"), "%61%5a%39%20%e6%a2%85");
    const features::social::EQuestionIdentity who{"u42", "Consort 梅", "100", "7"};
    // The digest is taken over the player id alone, so the submit address and the list address
    // below carry the same value.
    const std::string md5 = core::md5LowerHex("u42");
    // Type 2 fills questionTypeId, typeOptionId and typeOption. The type's name, the role, the
    // text and the title are encoded, while the ids go in as they are. The title is an extra
    // field: dynamicParams gives the name of the parameter that follows it.
    EXPECT_EQ(
        features::social::questionSubmitUrl("https://q.test/insert", 2, "Pay", who, "hi", "Title"),
        "https://q.test/insert?questionTypeId=2&questionType=%50%61%79&typeOptionId=2&typeOption=2"
        "&playerId=u42&playerAccount=u42&gameRole=%43%6f%6e%73%6f%72%74%20%e6%a2%85&gameId=100"
        "&gameServer=7&questionText=%68%69&MD5String=" +
            md5 + "&dynamicParams=questionTitle&questionTitle=%54%69%74%6c%65");
    EXPECT_EQ(
        features::social::questionListUrl("https://q.test/query", who),
        "https://q.test/query?gameId=100&playerId=u42&gameRole=%43%6f%6e%73%6f%72%74%20%e6%a2%85"
        "&gameServer=7&MD5String=" +
            md5);
}

TEST(QuestionAnswers, SubmitAnswersAreReadAsTheyCame) {
    // There are three outcomes, so a refusal can be told from an answer that could not be read. 1
    // and the quoted "2" are accepted, 0 and -1 are refused, and a reply without a result, with an
    // array at the top or that is not JSON has no value. The message text plays no part, even when
    // it contains the letters null.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {R"({"result":1,"msg":null})", true},  // JSON null is fine as it is
        {R"({"result":"2"})", true},
        {R"({"result":0})", false},
        {R"({"result":-1,"msg":"nullable"})", false},
        {R"({"msg":"x"})", std::nullopt},
        {"not json", std::nullopt},
        {R"([1])", std::nullopt},
    };
    for (const auto& [reply, accepted] : cases)
        EXPECT_EQ(features::social::questionAccepted(reply), accepted) << reply;
}

TEST(QuestionAnswers, TheListKeepsTheFirstQuestionsInDocumentOrder) {
    const std::string doc =
        "<redbarrow><questions>"
        "<question><questionTitle>one</questionTitle><answerText>a</answerText><answerText>b</answerText></question>"
        "<question><questionTitle>two</questionTitle></question>"
        "<question><questionTitle>three</questionTitle></question>"
        "</questions></redbarrow>";
    // The limit of 2 is below the three questions in the document, so the third is cut off and the
    // order of the first two is kept.
    auto list = features::social::parseQuestionList(doc, 2);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->questions.size(), 2u);
    EXPECT_EQ(list->questions[0].questionTitle, "one");
    EXPECT_EQ(list->questions[0].answerText, "b") << "of several, the last";
    EXPECT_EQ(list->questions[1].questionTitle, "two");
    // Empty text, a different root element and a document that breaks off give no list at all. The
    // empty questions element further down does give a list, with hasQuestions false, so a caller
    // can tell a failed reading from a player who has asked nothing.
    EXPECT_FALSE(features::social::parseQuestionList("", 5));
    EXPECT_FALSE(features::social::parseQuestionList("<other/>", 5));
    EXPECT_FALSE(features::social::parseQuestionList("<redbarrow><questions>", 5));
    auto none = features::social::parseQuestionList("<redbarrow><questions/></redbarrow>", 5);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->hasQuestions);
}

// Gives each test a data folder of its own and a known player: account u42 on server 7. The
// settings file is left for the test to write, so a test that writes none runs without one.
class CustomerServiceTest : public SocialTest {
protected:
    CustomerServiceTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes that run at the same time out of
        // each other's files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-service-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(m_folder / "gameconfig");
        engine::FileSystem::setDataFolder(m_folder);
        EServiceConfigLoader::clearInstance();
        auto& pf = platform::PlatFormInterface::Instance();
        pf.getUser().uid = "u42";
        pf.setServerId(7);
        // The name mixes ASCII with a three-byte character, so the question that reaches the peer
        // also shows that the encoding survives the round trip.
        app::PlayerData::Instance().roleName = "Consort 梅";
    }
    // The folders are reset before the directory goes, so nothing is left pointing at a removed
    // path. The error code overload keeps a failed removal from throwing inside the destructor.
    ~CustomerServiceTest() override {
        EServiceConfigLoader::clearInstance();
        engine::FileSystem::resetFolders();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void writeSettings(const std::string& text) {
        const auto file = EServiceConfigLoader::path();
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement and a load right after it sees the full text. An earlier file is replaced.
        std::ofstream(file) << text;
    }
    // Returns whether the call-back ran within 30 frames, not whether settings were found: with no
    // file it still returns true. Ask loaded() for the latter.
    bool loadSettings() {
        bool done = false;
        EServiceConfigLoader::Load([&] { done = true; });
        for (int i = 0; i < 30 && !done; ++i) frames(1);
        return done;
    }
    // Waits by the clock and not by a number of frames, because the peer answers from another
    // thread and a frame here takes next to no real time. Toasts are gathered on each frame before
    // the condition is tested, so the condition may look at them.
    bool settle(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            frames(1);
            collectToasts();
            if (done()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    // Shows the panel and gives it three frames to come up before looking for its component. The
    // result may be null, so callers check it before use.
    template <typename T>
    T* open(const char* path) {
        ui::PanelManager::Instance().ShowPopup(path);
        frames(3);
        return world.findObjectOfType<T>();
    }

    std::filesystem::path m_folder;
};

TEST_F(CustomerServiceTest, TheSettingsFileIsReadOnceAndAMissingFileLeavesTheKeys) {
    EXPECT_TRUE(loadSettings());
    EXPECT_TRUE(log.contains("not exist!!!"));
    // The call-back ran although nothing was read, and loaded() stays false. That is what lets the
    // second load pick up the file written next.
    EXPECT_FALSE(EServiceConfigLoader::loaded());
    writeSettings("EService_Title=Customer service\n");
    EXPECT_TRUE(loadSettings());
    EXPECT_EQ(EServiceConfigLoader::Get("EService_Title"), "Customer service");
    EXPECT_EQ(engine::GameObject::find("serviceConfigLoader"), nullptr) << "the loader object goes";
}

TEST_F(CustomerServiceTest, TheContactScreenShowsTheVipBlockFromTheUnlockLevel) {
    ASSERT_TRUE(testclient::loadShippedConfig(world, m_folder / "config"));
    config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    writeSettings("EService_Popup_Title=Service\nEService_Popup_Label4=VIP group\n");
    ASSERT_TRUE(loadSettings());
    // The shipped unlock table opens the VIP group at VIP 10.
    for (int vip : {9, 10}) {
        SCOPED_TRACE(vip);
        // The level is set before the screen opens, and each pass opens a new screen, so the
        // blocks are built for the level under test.
        app::PlayerData::Instance().vipLevel = vip;
        auto* popup = open<features::social::EServicePopup>(features::social::EServicePopup::kPath);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mUITitle->text(), "Service");
        // VIP 9 gives the three blocks that are there at both levels, and VIP 10 adds the fourth.
        EXPECT_EQ(popup->mBlocks.size(), vip == 10 ? 4u : 3u);
        // The call button has to sit in the second block at both levels, so the extra block must
        // not push it along.
        EXPECT_EQ(popup->mBtnCallGM->transform().parent()->gameObject(), popup->mBlocks[1].get());
        const float y1 = popup->mBlocks[0]->transform().localPosition().y;
        EXPECT_EQ(y1, popup->mUITitle->transform().localPosition().y - 20);
        // One call does two things: this screen closes and the question screen opens in its place.
        popup->CallGM();
        frames(3);
        EXPECT_EQ(world.findObjectOfType<features::social::EServicePopup>(), nullptr);
        auto* questions = world.findObjectOfType<features::social::EServiceQuestonPopup>();
        ASSERT_NE(questions, nullptr);
        // Without this the second pass could find the question screen left by the first and pass
        // without CallGM having opened one.
        ui::PanelManager::Instance().ClosePopup(questions->gameObject());
        frames(2);
    }
}

TEST_F(CustomerServiceTest, AQuestionIsSubmittedToThePeerAndListedWithItsAnswer) {
    testserver::TestServer server;
    testserver::QuestionService peer(server);
    // One question is on file before the form is used, so the submitted one is the second: the
    // count to wait for is 2 and its index is 1.
    peer.file("u42", {"1", "Earlier question", "Where is my pack?", "x", ""});
    // The addresses lead to the peer on this machine. The texts are what the checks below look
    // for: with a maximum of 5 and the format {0}/{1}, two questions read "2/5".
    writeSettings("EServiceInsertQuestionURL=" + server.http().url(testserver::kQuestionSubmitPath) +
                  "\nEServiceQueryQuestionURL=" + server.http().url(testserver::kQuestionListPath) +
                  "\nEService_Max_Count=5\nECurQuestion={0}/{1}\nEService_Commit_Back1=Sent\n"
                  "EService_Commit_Back2=Not sent\nEService_Title_Notice1=Title too short\n"
                  "EService_GMAnser_Text=No answer yet\nEServer_GMPage_Question_Type2=Payment\n");
    ASSERT_TRUE(loadSettings());
    auto* popup =
        open<features::social::EServiceQuestonPopup>(features::social::EServiceQuestonPopup::kPath);
    ASSERT_NE(popup, nullptr);
    auto* form = popup->mGMPage->getComponent<features::social::E_GMPage>();
    ASSERT_NE(form, nullptr);

    // "short" has five characters, one fewer than the title needs, so the form refuses it and
    // shows the first of the two expected toasts.
    form->mQuestionTitleInput->setValue("short");
    form->mQuestionContentInput->setValue("My payment did not arrive");
    EXPECT_FALSE(form->onCommtit());
    form->selectType(2);
    form->mQuestionTitleInput->setValue("Payment lost");
    ASSERT_TRUE(form->onCommtit());
    // No frame has run since the first submit, so its answer cannot have been handled yet and the
    // second is turned away. It adds no toast, as the exact list below shows.
    EXPECT_FALSE(form->onCommtit()) << "one question at a time";
    // Two waits are needed: the peer files the question before the client has read the reply. The
    // emptied title field shows that the reply has been handled.
    ASSERT_TRUE(settle([&] { return peer.questions("u42").size() == 2; })) << log.text();
    ASSERT_TRUE(settle([&] { return form->mQuestionTitleInput->value().empty(); })) << log.text();
    frames(2);
    collectToasts();
    EXPECT_EQ(toasts, (std::vector<std::string>{"Title too short", "Sent"}));
    const auto filed = peer.questions("u42")[1];
    EXPECT_EQ(filed.typeId, "2");
    EXPECT_EQ(filed.text, "My payment did not arrive");
    EXPECT_EQ(filed.role, "Consort 梅");

    popup->SelectTab(features::social::EServiceQuestonPopup::TabMyQuestion);
    auto* list = popup->mQuestionPage->getComponent<features::social::E_MyQuestionPage>();
    ASSERT_TRUE(settle([&] { return list->mItems.size() == 2; })) << log.text();
    EXPECT_EQ(list->count->text(), "2/5");
    EXPECT_EQ(text(list->mItems[0]->transform().find("QuestionAnswerText")->gameObject()->path()),
              "No answer yet");
    // The account and the question were both part of the request, so a log line that printed the
    // address or the form would show up here.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("u42"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("payment did not"), std::string::npos) << line.text;
    }
}

TEST_F(CustomerServiceTest, AnAddressThatIsNotAllowedGetsNothing) {
    engine::WebRequests::setRecording(true);
    // Neither address may be used: the first is plain http to another host, and the second is
    // https to a host this test does not put among the allowed ones. They cover submitting and
    // listing in turn.
    writeSettings("EServiceInsertQuestionURL=http://q.example/insert\nEServiceQueryQuestionURL=https://q.example/query\n");
    ASSERT_TRUE(loadSettings());
    auto* popup =
        open<features::social::EServiceQuestonPopup>(features::social::EServiceQuestonPopup::kPath);
    ASSERT_NE(popup, nullptr);
    auto* form = popup->mGMPage->getComponent<features::social::E_GMPage>();
    // Both texts are long enough for the form's own checks, so the refusal must come from the
    // address.
    form->mQuestionTitleInput->setValue("A fine title");
    form->mQuestionContentInput->setValue("A fine question");
    EXPECT_FALSE(form->onCommtit());
    popup->SelectTab(features::social::EServiceQuestonPopup::TabMyQuestion);
    frames(3);
    EXPECT_TRUE(log.contains("not an allowed https address"));
    // The recorded requests are searched as well, since a log line alone would not prove that
    // nothing went out. The failure message prints the redacted address.
    for (const auto& r : engine::WebRequests::history())
        EXPECT_EQ(r.url.find("q.example"), std::string::npos) << engine::redactUrl(r.url);
}

}  // namespace
}  // namespace socialtest

// The quiz against the test server's quiz world, from the hub's quiz entry: the question
// screen with its read countdown, a wrong and a right answer with their marks and votes, the
// next question two seconds after each answer, the award popup and the summary leading back
// to the hub; leaving within the two seconds asks for nothing more; and the time bar's rules.
#include <gtest/gtest.h>

#include "features/pvp/hub/pvp_panel.h"
#include "features/pvp/question_panel.h"
#include "protocol/module_arts_exam.pb.h"
#include "pvp_fixture.h"
#include "ui/widgets/ui_effect_config.h"
#include "testing/client/label_layout.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/quiz_world.h"

namespace pvptest {
namespace {

using features::pvp::QuizClock;
namespace mq = module_arts_exam;

constexpr const char* kScreen = "UIRoot/ContentCanvas/QuestionPanel(Clone)/";

class QuizRoad : public PvpTest {
protected:
    void start() {
        buildUi();
        stubScreen("panels/MainMenuPanel");
        stubScreen("panels/GainPropPopup");
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
        app::PlayerData::Instance().roleId = 777001;
        app::PlayerData::Instance().level = 30;
        gameWorld = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("road", "Road Walker", 777001);
        account.level = app::PlayerData::Instance().level;
        gameWorld->addAccount(account);
        gameWorld->bindNextConnection("road");
        auto module = std::make_unique<testserver::QuizWorld>(*gameWorld);
        quiz = module.get();
        gameWorld->addModule(std::move(module));
        features::pvp::installQuizHandlers();
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel("panels/PvpPanel");
    }
    int requestsOf(protocol::MessageId id) const {
        int n = 0;
        for (const auto& frame : server.frames())
            if (frame.id == id) ++n;
        return n;
    }
    // The answer's notice has marked an option (2 seconds before the next question is asked).
    bool marked() const {
        features::pvp::QuestionPanel* panel = screen();
        if (!panel) return false;
        for (const auto& row : panel->rows())
            if (row && row->status() != 0) return true;
        return false;
    }
    features::pvp::QuestionPanel* screen() const {
        return dynamic_cast<features::pvp::QuestionPanel*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kQuestionPanel));
    }
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::QuizWorld* quiz = nullptr;
};

TEST_F(QuizRoad, TwoQuestionsMarksVotesAwardAndSummary) {
    start();
    const std::string q = kScreen;
    ASSERT_TRUE(runScript("waitfor UIRoot/ContentCanvas/PvpPanel(Clone)/List/Grid/Item4 5\n"
                          "tap UIRoot/ContentCanvas/PvpPanel(Clone)/List/Grid/Item4\n"
                          "waitfor " + q + "Answers/Answer3 5\n"
                          "tap " + q + "Answers/Answer1\nwait 2\n"));
    features::pvp::QuestionPanel* panel = screen();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(features::pvp::QuestionPanel::IsInExam());
    EXPECT_FALSE(panel->canClick()) << "still reading";
    EXPECT_EQ(requestsOf(mq::ID_ARTS_EXAM_OPTION_COMMIT_REQ), 0);
    EXPECT_EQ(labelText(q + "Content/Text"), "Which flower opens in the coldest month?");
    EXPECT_EQ(labelText(q + "Tips"), "Read the question.");
    // The read countdown stands clear of the answers and the question's lines.
    {
        engine::GameObject* root = find(q.substr(0, q.size() - 1));
        ASSERT_NE(root, nullptr);
        auto area = [&](const gui::UIWidget& w) {
            const gui::Corners c = w.worldCorners();
            const engine::Vec3 low = root->transform().inverseTransformPoint(c[0]),
                               high = root->transform().inverseTransformPoint(c[2]);
            return testclient::DrawnText{w.gameObject()->path(), "", low.x, low.y, high.x, high.y};
        };
        std::vector<testclient::DrawnText> digits;
        for (const gui::UIWidget* w : find(q + "ReadyGo")->getComponentsInChildren<gui::UIWidget>())
            if (w->isVisible()) digits.push_back(area(*w));
        ASSERT_FALSE(digits.empty()) << "the countdown is shown while reading";
        std::vector<testclient::DrawnText> others = testclient::drawnTexts(*root);
        for (const auto& row : panel->rows()) others.push_back(area(*row->gameObject()->getComponent<gui::UIWidget>()));
        for (const auto& digit : digits)
            for (const auto& other : others)
                EXPECT_FALSE(digit.intersects(other)) << digit.path << " / " << other.path;
    }

    // A wrong answer: the right option and the chosen one marked, the votes shown. The read
    // phase is the quiz's own countdown.
    ASSERT_TRUE(runScript("wait 3.2s\ntap " + q + "Answers/Answer1\n"));
    ASSERT_TRUE(frameUntil([this] { return marked(); })) << "the answer's notice";
    ASSERT_EQ(panel->rows().size(), 3u);
    EXPECT_EQ(panel->selectedIndex(), 1);
    EXPECT_EQ(panel->rows()[1]->status(), 1);
    EXPECT_EQ(panel->rows()[0]->status(), 2);
    EXPECT_EQ(panel->rows()[2]->status(), 0);
    EXPECT_EQ(panel->voteTexts(), (std::vector<std::string>{"50.00%", "25.00%", "25.00%"}));
    EXPECT_FALSE(panel->canClick());
    auto* result = find(q + "Result")->getComponent<features::pvp::SingleQuestionResult>();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->effect(), nullptr);
    EXPECT_NE(result->effect()->name().find("QuizWrong"), std::string::npos);
    engine::Ref<engine::GameObject> wrongEffect(result->effect());

    // Two seconds later the next question; a tap while reading sends nothing. The read phase
    // is the quiz's own countdown.
    ASSERT_TRUE(runScript("waitfortext " + q + "Content/Count \"Question 2 of 2\"\n"
                          "tap " + q + "Answers/Answer1\nwait 3.2s\n"));
    EXPECT_EQ(labelText(q + "Content/Count"), "Question 2 of 2");
    EXPECT_EQ(requestsOf(mq::ID_ARTS_EXAM_OPTION_COMMIT_REQ), 1);
    ASSERT_TRUE(runScript("tap " + q + "Answers/Answer1\n"
                          "waitfor UIRoot/PopupCanvas/GainPropPopup(Clone) 5\n"
                          "waitfor UIRoot/PopupCanvas/QuestionResultPopup(Clone)/Center/ButtonOk 10\n"));
    EXPECT_EQ(quiz->choices("road"), (std::vector<std::int32_t>{1, 1}));
    // The right answer's effect replaced the wrong one's.
    EXPECT_FALSE(wrongEffect);

    EXPECT_EQ(labelText("UIRoot/PopupCanvas/QuestionResultPopup(Clone)/Center/Content"),
              "Answered 2, right 1, score 10, experience 50, items 1.");
    ASSERT_TRUE(runScript("tap UIRoot/PopupCanvas/QuestionResultPopup(Clone)/Center/ButtonOk\nwaitidle UIRoot\n"));
    EXPECT_TRUE(frameUntil([] { return ui::PanelManager::Instance().GetCurrentScenePath() == "panels/PvpPanel"; }));
    frames(3);
    EXPECT_FALSE(features::pvp::QuestionPanel::IsInExam());
    EXPECT_TRUE(gameWorld->refusals().empty());
}

TEST_F(QuizRoad, LeavingWithinTwoSecondsAsksForNothingMore) {
    start();
    const std::string q = kScreen;
    features::pvp::QuizRequest::StartQuestion();
    // The read phase is the quiz's own countdown; the answer is marked, the next question not
    // yet asked.
    ASSERT_TRUE(runScript("waitfor " + q + "Answers/Answer2 5\nwait 3.2s\n"
                          "tap " + q + "Answers/Answer2\n"));
    ASSERT_TRUE(frameUntil([this] { return marked(); })) << "the answer's notice";
    ASSERT_NE(screen(), nullptr);
    screen()->onBackKey();
    frames(90);
    EXPECT_EQ(requestsOf(mq::ID_ARTS_EXAM_CUR_QUEST_REQ), 1);
    EXPECT_FALSE(features::pvp::QuestionPanel::IsInExam());
}

TEST(QuizClockRules, PhasesStripesWidthAndTimer) {
    const QuizClock c = QuizClock::of({5, 10, 10});
    EXPECT_EQ(c.allTime, 25);
    EXPECT_EQ(c.phase(25000), 1);
    EXPECT_EQ(c.phase(20001), 1);
    EXPECT_EQ(c.phase(20000), 2);
    EXPECT_EQ(c.phase(10001), 2);
    EXPECT_EQ(c.phase(10000), 3);
    EXPECT_DOUBLE_EQ(c.stripe1(), 10.0 / 25);
    EXPECT_DOUBLE_EQ(c.stripe2(), 20.0 / 25);
    EXPECT_EQ(c.barWidth(25000), 389);
    EXPECT_EQ(c.barWidth(12500), 194);
    EXPECT_EQ(c.barWidth(99000), 389) << "never wider than the bar";
    const QuizClock none = QuizClock::of({});
    EXPECT_EQ(none.barWidth(5000), 389) << "no phase times: a full bar";
    EXPECT_FALSE(none.stripesShown());
    // Seconds and hundredths, never read as minutes past 59.
    EXPECT_EQ(QuizClock::timerText(75000), "75.00") << "seconds do not wrap at 60";
    EXPECT_EQ(QuizClock::timerText(9345), "09.34");
    EXPECT_EQ(QuizClock::timerText(12690), "12.69");
    EXPECT_EQ(QuizClock::voteShares({1, 1, 1}), (std::vector<std::string>{"33.33", "33.33", "33.33"}));
    EXPECT_EQ(QuizClock::voteShares({0, 0}), (std::vector<std::string>{"0", "0"}));
}

}  // namespace
}  // namespace pvptest

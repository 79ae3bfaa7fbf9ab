// The quiz: its requests and replies, the question screen ("panels/question/QuestionPanel")
// with its time and score bar, read countdown and option rows, and the result popup
// ("panels/question/QuestionResultPopup"). Other features read only whether an exam runs: the
// flag is set while the question screen is enabled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "protocol/message_id.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui
namespace module_arts_exam {
class PBMsgCurQuestRes;
class PBMsgOptionsVoteNotify;
class PBMsgOptionCommitRes;
class PBMsgAnswerAwardNotify;
}  // namespace module_arts_exam

namespace features::pvp {

inline constexpr const char* kQuestionPanel = "panels/question/QuestionPanel";
inline constexpr const char* kQuestionResultPopup = "panels/question/QuestionResultPopup";

struct QuizRequest {
    static void StartQuestion();
    static void SendMySeletedAnswer(int questIndex, int answerIndex);
};

struct QuizReceive {
    static void UpdateQuestion(protocol::MessageId, std::shared_ptr<module_arts_exam::PBMsgCurQuestRes>);
    static void UpdateAnswerBroadcast(protocol::MessageId,
                                      std::shared_ptr<module_arts_exam::PBMsgOptionsVoteNotify>);
    static void SelectedAnswerRes(protocol::MessageId,
                                  std::shared_ptr<module_arts_exam::PBMsgOptionCommitRes>);
    static void QuestionDrop(protocol::MessageId, std::shared_ptr<module_arts_exam::PBMsgAnswerAwardNotify>);
};
void installQuizHandlers();

// The time bar's arithmetic over one question's phases (read, first and second answer).
struct QuizClock {
    int moment2 = 0, moment3 = 0, allTime = 0;
    static constexpr int kBarMaxWidth = 389;
    static QuizClock of(const std::vector<int>& stageTime);
    // 1 reading, 2 the first answer phase, 3 the second.
    int phase(std::int64_t ms) const;
    // The bar's width; a question without phase times shows a full bar.
    int barWidth(std::int64_t ms) const;
    // Where the marks stand as fractions of the bar; none without phase times.
    bool stripesShown() const { return allTime > 0; }
    double stripe1() const { return allTime > 0 ? static_cast<double>(moment3) / allTime : 0; }
    double stripe2() const { return allTime > 0 ? static_cast<double>(moment2 + moment3) / allTime : 0; }
    // "{ss}.{ms}": whole seconds in two digits, not wrapped at 60, a point and the hundredths.
    static std::string timerText(std::int64_t ms);
    // Each vote as a share with two decimals; "0" for every option when nobody voted.
    static std::vector<std::string> voteShares(const std::vector<int>& votes);
};

class AnswerItem : public core::MonoBase {
public:
    void SetData(int index, const std::string& content);
    void SetSelected(bool selected);
    void SetStatus(bool right);
    void ClearStatus();
    int index() const { return mAnswerIndex; }
    bool selected() const;
    // 0 no mark, 1 right, 2 wrong.
    int status() const;
    std::function<void(AnswerItem&)> onClicked;

protected:
    void awake() override;

private:
    int mAnswerIndex = -1;
    engine::Subscriptions m_subs;
};

// The right-or-wrong effect of an answer: the UI effect of the outcome, one at a time.
class SingleQuestionResult : public core::MonoBase {
public:
    static constexpr int kRightEffect = 8100001;
    static constexpr int kWrongEffect = 8100002;
    void SetData(bool right);
    engine::GameObject* effect() const { return mEffect.get(); }

private:
    engine::Ref<engine::GameObject> mEffect;
};

class QuestionPanel : public ui::PanelBase {
public:
    static bool IsInExam();
    static void setInExam(bool running);
    static constexpr double mGetNextDelayTime = 2.0;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void ShowQuestion(const std::shared_ptr<const module_arts_exam::PBMsgCurQuestRes>& res);
    void TipsFix(int moment);
    void SetBroadcast(const std::vector<int>& votes);
    bool canClick() const { return mIsCanClick; }
    int selectedIndex() const { return mCurrentSelectedIndex; }
    const std::vector<engine::Ref<AnswerItem>>& rows() const { return mAnswerItemList; }
    std::vector<std::string> voteTexts() const;
    double readLeft() const { return m_readLeft; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void update() override;

private:
    void onAnswerClicked(AnswerItem& item);
    void onSelect(const module_arts_exam::PBMsgOptionCommitRes& res);
    void onAnswer(const module_arts_exam::PBMsgAnswerAwardNotify* notice);
    void readEnded();
    void refreshBar();

    std::shared_ptr<const module_arts_exam::PBMsgCurQuestRes> mCurQuestionData;
    int mCurrentSelectedIndex = -1;
    bool mIsCanClick = false;
    int moment = -1;
    QuizClock m_clock;
    double m_readLeft = 0;     // seconds of the read countdown left; 0 when none runs
    std::int64_t m_shownSecond = -1;
    double m_answerMs = 0;     // milliseconds of the question left, counting down
    std::vector<engine::Ref<AnswerItem>> mAnswerItemList;
    std::vector<engine::Ref<gui::UILabel>> mAnswerBroadcastLsit;
    engine::Ref<engine::GameObject> mAnswerItem, mAnswerItemRoot, mAnswerBroadcastLabel, mReady,
        mResultRight, mResultWrong, mBarStripe1, mBarStripe2;
    engine::Ref<gui::UILabel> mTipsLabel, mQuestionCountLabel, mQuestionContentLabel, mAnswerNumLabel,
        mAnswerScoreLabel, mAnserTimerLabel;
    engine::Ref<gui::UISprite> mBar;
    engine::Ref<engine::Transform> mNumRoot;
    engine::Ref<gui::UIButton> mBack;
    std::vector<engine::Ref<engine::GameObject>> mfaceList;
    engine::Ref<gui::UITexture> mBg;
    std::shared_ptr<engine::Texture2D> m_bgTexture;
    double m_bgFade = -1;  // seconds into the background's fade-in; -1 when none runs
};

class QuestionResultPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void close();

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<gui::UILabel> mNoticeLabel, mContentLabel;
    engine::Ref<gui::UIButton> mButtonOk;
    engine::Ref<engine::GameObject> mMask;
};

}  // namespace features::pvp

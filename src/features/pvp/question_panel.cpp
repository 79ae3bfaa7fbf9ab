/*
 * Carries the quiz from network message to screen. Static handlers check each message and turn it
 * into a popup, a panel change or a bundle sent through MsgManager, to which the open panel
 * subscribes. ShowQuestion rebuilds the option rows and sets two countdowns, answer time and read
 * time, which update runs down; clicks count once the read time is over. A click only sends the
 * choice, and the mark moves when the reply arrives. An award notice marks the rows and, after a
 * delay, asks for the next question. One shared flag tells handlers and popup whether the panel is
 * open.
 */
#include "features/pvp/question_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/audio_manager.h"
#include "assets/effects/scene_effects.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "gui/texture_widget.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/battle/result_screens.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::pvp {

namespace {

namespace mq = module_arts_exam;
constexpr const char* kPvpPanelPath = "panels/PvpPanel";
// Step in local y from one option row to the next: the rows sit at 0, -107, -214 and so on.
constexpr float kRowPitch = -107;

// The flag is kept in the base services under a string key. The static reference is bound on the
// first call and stays on that object from then on.
bool& inExam() {
    static bool& flag = base::services().own<bool>("features::QuestionPanel::IsInExam");
    return flag;
}

using gsa_ui::text;

// The bundle stores the value with the type the caller passes. The handlers therefore convert to a
// pointer to const first, which is the type the panel's subscriptions ask for.
void post(int32_t id, const char* key, auto value) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, value);
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// Takes finished texts, not text keys. The two bundle keys must match those
// QuestionResultPopup::initialize looks up, or the popup shows its fallback texts.
void resultPopup(const std::string& title, const std::string& content) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("QuestionResultTitle", title);
    bundle->setValue("QuestionResultContent", content);
    ui::PanelManager::Instance().ShowPopup(kQuestionResultPopup, bundle);
}

using gsa_ui::twoDigits;

}  // namespace

// ---- requests and replies ----

void QuizRequest::StartQuestion() {
    // The request has no fields; the answer comes back through UpdateQuestion, which decides by
    // stage whether there is a question to show.
    net::NetManager::Instance().SendPbNetMessage(mq::ID_ARTS_EXAM_CUR_QUEST_REQ, mq::PBMsgCurQuestReq{});
}

// The first argument carries the question's quest_id, or -1 when the panel has no question info.
// The second is the row number counted from 1.
void QuizRequest::SendMySeletedAnswer(int questIndex, int answerIndex) {
    mq::PBMsgOptionCommitReq request;
    request.set_cur_quest_id(questIndex);
    request.set_commit_option(answerIndex);
    net::NetManager::Instance().SendPbNetMessage(mq::ID_ARTS_EXAM_OPTION_COMMIT_REQ, request);
}

void QuizReceive::UpdateQuestion(protocol::MessageId, std::shared_ptr<mq::PBMsgCurQuestRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (!res->has_cur_exam_info()) {
        engine::Log::error("res.cur_exam_info is null!!!");
        return;
    }
    // Held as a pointer to const because both the panel's initialize and its message subscription
    // read "QuestionData" with exactly that type.
    std::shared_ptr<const mq::PBMsgCurQuestRes> reply = res;
    // Stages 2 to 4 carry a running question, 5 the player's totals, and 0, 1, 6 and 7 only a
    // notice. A stage outside 0 to 7 is ignored.
    switch (res->cur_exam_info().cur_stage()) {
        case 1: resultPopup(text("QuestionResultTitle1"), text("QuestionResultContent1")); break;
        case 2:
        case 3:
        case 4: {
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("QuestionData", reply);
            // An open panel is refreshed in place by message; otherwise the panel is opened with
            // the same bundle. Both ways lead to ShowQuestion.
            if (QuestionPanel::IsInExam()) {
                core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_EXAM_QUESTION, bundle);
            } else {
                ui::PanelManager::Instance().ChangePanel(kQuestionPanel, bundle);
            }
            break;
        }
        case 5: {
            const bool has = res->has_player_exam_info();
            // An unset protobuf submessage reads as its default instance, so the reference is
            // valid without player info. The has flag then makes the lambda return "0" for each of
            // the five figures.
            const mq::PBPlayerExamInfo& p = res->player_exam_info();
            auto n = [has](auto v) { return has ? std::to_string(v) : std::string("0"); };
            resultPopup(text("QuestionResultTitle2"),
                        text("QuestionResultContent2",
                             {n(p.total_commit_num()), n(p.total_right_num()), n(p.total_get_score()),
                              n(p.total_get_exp()), n(p.total_get_item())}));
            break;
        }
        case 0:
        case 6:
        case 7: resultPopup(text("QuestionResultTitle3"), text("QuestionResultContent3")); break;
        default: break;
    }
}

void QuizReceive::UpdateAnswerBroadcast(protocol::MessageId, std::shared_ptr<mq::PBMsgOptionsVoteNotify> n) {
    if (!net::NetGameReceive::DataNullChecker(n)) return;
    post(core::MsgID::UPDATE_EXAM_BROADCAST, "Broadcast", std::shared_ptr<const mq::PBMsgOptionsVoteNotify>(n));
}

void QuizReceive::SelectedAnswerRes(protocol::MessageId, std::shared_ptr<mq::PBMsgOptionCommitRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::UPDATE_EXAM_SELECT, "SelectData", std::shared_ptr<const mq::PBMsgOptionCommitRes>(res));
}

// The panel is told first so that it can mark the rows, then the gain popup opens over it. The
// popup is skipped when the drop list is absent or empty.
void QuizReceive::QuestionDrop(protocol::MessageId, std::shared_ptr<mq::PBMsgAnswerAwardNotify> n) {
    if (!net::NetGameReceive::DataNullChecker(n)) return;
    post(core::MsgID::UPDATE_EXAM_ANSWER, "AnswerData", std::shared_ptr<const mq::PBMsgAnswerAwardNotify>(n));
    if (n->has_drop_list() && n->drop_list().props_list_size() > 0) {
        core::BundlePtr bundle = core::Bundle::create();
        // The rewards are copied into a vector of their own, so the popup's data does not depend
        // on how long the notice lives.
        std::vector<module_props::PBPropsInfo> props(n->drop_list().props_list().begin(),
                                                     n->drop_list().props_list().end());
        bundle->setValue("props", props);
        ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
    }
}

// Ties each message id to the protobuf type its handler takes. The id, the type and the handler's
// parameter have to be changed together.
void installQuizHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& m) {
        m.Register<mq::PBMsgCurQuestRes>(mq::ID_ARTS_EXAM_CUR_QUEST_RES, &QuizReceive::UpdateQuestion);
        m.Register<mq::PBMsgOptionsVoteNotify>(mq::ID_ARTS_EXAM_OPTIONS_VOTE_NOTIFY,
                                               &QuizReceive::UpdateAnswerBroadcast);
        m.Register<mq::PBMsgOptionCommitRes>(mq::ID_ARTS_EXAM_OPTION_COMMIT_RES,
                                             &QuizReceive::SelectedAnswerRes);
        m.Register<mq::PBMsgAnswerAwardNotify>(mq::ID_ARTS_EXAM_ANSWER_AWARD_NOTIFY,
                                               &QuizReceive::QuestionDrop);
    });
}

// ---- the clock ----

QuizClock QuizClock::of(const std::vector<int>& stageTime) {
    // Phase lengths are in seconds: {5, 10, 5} gives moment2 = 10, moment3 = 5 and allTime = 20. A
    // list shorter than three leaves the missing moments as a fresh clock has them, and the first
    // entry counts only in the sum.
    QuizClock c;
    if (stageTime.size() > 1) c.moment2 = stageTime[1];
    if (stageTime.size() > 2) c.moment3 = stageTime[2];
    for (int t : stageTime) c.allTime += t;
    return c;
}

// Takes the time left, not the time gone. With moment2 = 10 and moment3 = 5, more than 15000 ms is
// phase 1, 15000 down to 5001 is phase 2, and 5000 or less is phase 3. The result stays within 1
// to 3, which refreshBar relies on for its colour index.
int QuizClock::phase(std::int64_t ms) const {
    if (ms > static_cast<std::int64_t>(moment2 + moment3) * 1000) return 1;
    if (ms <= static_cast<std::int64_t>(moment3) * 1000) return 3;
    return 2;
}

int QuizClock::barWidth(std::int64_t ms) const {
    // Without phase times there is nothing to divide by: the bar stays full.
    if (allTime <= 0) return kBarMaxWidth;
    // With 20 seconds in all, 5000 ms left gives a quarter of the full width. The clamp holds the
    // bar at full when more time is left than the phases add up to, and at zero for a negative
    // time.
    const double width = static_cast<double>(ms) * 0.001 / allTime * kBarMaxWidth;
    return static_cast<int>(std::clamp(width, 0.0, static_cast<double>(kBarMaxWidth)));
}

// The last millisecond digit is cut, not rounded: 15347 ms gives 15 and 34. A negative time reads
// as zero.
std::string QuizClock::timerText(std::int64_t ms) {
    if (ms < 0) ms = 0;
    // Seconds and hundredths: a colon would read as minutes and seconds ("12:69").
    return twoDigits(ms / 1000) + "." + twoDigits((ms % 1000) / 10);
}

// Each share is rounded to two decimals by itself: votes {1, 2, 0} give "33.33", "66.67" and
// "0.00", while {1, 1, 1} add up to 99.99. The sum is a long long so that large int counts do not
// overflow it.
std::vector<std::string> QuizClock::voteShares(const std::vector<int>& votes) {
    long long sum = 0;
    for (int v : votes) sum += v;
    std::vector<std::string> shares;
    for (int v : votes) {
        // Without a single vote there is nothing to divide by, so each option gets a plain "0".
        if (sum == 0) {
            shares.emplace_back("0");
            continue;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v) * 100.0 / static_cast<double>(sum));
        shares.emplace_back(buffer);
    }
    return shares;
}

// ---- an option row ----

void AnswerItem::awake() {
    // The handler tests the reference, so a click that arrives after the row is gone does nothing.
    // onClicked is read at click time, which lets ShowQuestion set it after the row has been
    // created.
    engine::Ref<AnswerItem> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())
                  ->subscribeClick([self](engine::GameObject&) {
                      if (self && self->onClicked) self->onClicked(*self);
                  }, this);
}

// The index counts from 1, like the option numbers in the messages it is later compared with, and
// also picks the number sprite. Selection and status are cleared last, so a clone does not keep
// marks the template may show.
void AnswerItem::SetData(int index, const std::string& content) {
    mAnswerIndex = index;
    if (engine::Transform* num = cachedTransform()->find("Num"))
        if (auto* sprite = num->gameObject()->getComponent<gui::UISprite>())
            sprite->setSpriteName("battle_" + std::to_string(index));
    if (auto* label = FindChildComp<gui::UILabel>("Content")) label->setText(content);
    SetSelected(false);
    ClearStatus();
}

void AnswerItem::SetSelected(bool selected) {
    if (engine::Transform* mark = cachedTransform()->find("Selected")) mark->gameObject()->setActive(selected);
}

// The mark's own active switch is the only record of the selection, so there is no second flag to
// keep in step. The const_cast is there just to reach the transform lookup; nothing is changed.
bool AnswerItem::selected() const {
    engine::Transform* mark = const_cast<AnswerItem*>(this)->cachedTransform()->find("Selected");
    return mark && mark->gameObject()->activeSelf();
}

// The sprite name chosen here is what status() later compares to tell right from wrong, so the two
// must be changed together.
void AnswerItem::SetStatus(bool right) {
    engine::Transform* status = cachedTransform()->find("Status");
    if (!status) return;
    status->gameObject()->setActive(true);
    if (auto* sprite = status->gameObject()->getComponent<gui::UISprite>())
        sprite->setSpriteName(right ? "icon_dui" : "icon_cuo");
}

void AnswerItem::ClearStatus() {
    if (engine::Transform* status = cachedTransform()->find("Status")) status->gameObject()->setActive(false);
}

// Gives 0 while no status is showing, 1 for right and 2 for wrong. A visible status with no sprite
// component also counts as 2.
int AnswerItem::status() const {
    engine::Transform* status = const_cast<AnswerItem*>(this)->cachedTransform()->find("Status");
    if (!status || !status->gameObject()->activeSelf()) return 0;
    auto* sprite = status->gameObject()->getComponent<gui::UISprite>();
    return sprite && sprite->spriteName() == "icon_dui" ? 1 : 2;
}

// ---- the question screen ----

bool QuestionPanel::IsInExam() { return inExam(); }
void QuestionPanel::setInExam(bool running) { inExam() = running; }

// The flag follows the panel's enabled state, which is how UpdateQuestion chooses between
// refreshing this panel and opening one.
void QuestionPanel::onEnable() { setInExam(true); }
void QuestionPanel::onDisable() { setInExam(false); }
void QuestionPanel::onDestroy() {
    setInExam(false);
    // The panel holds the background texture from the moment loading ends and gives it back here.
    // The pointer is still null if the picture never arrived.
    if (m_bgTexture) assets::TextureLoader::Unload(m_bgTexture);
    m_bgTexture = nullptr;
    // A level-up held back during the quiz shows now.
    if (battle::resultServices().checkLevelUp) battle::resultServices().checkLevelUp(0, 0);
}

void QuestionPanel::bindWidgets() {
    // The option row and the vote label are templates: ShowQuestion and SetBroadcast clone them
    // under the "Answers" object.
    mAnswerItem = engine::Ref(bindObject("Answers/Template"));
    mAnswerItemRoot = engine::Ref(bindObject("Answers"));
    mAnswerBroadcastLabel = engine::Ref(bindObject("Answers/VoteTemplate"));
    mTipsLabel = engine::Ref(bind<gui::UILabel>("Tips"));
    mQuestionCountLabel = engine::Ref(bind<gui::UILabel>("Content/Count"));
    mQuestionContentLabel = engine::Ref(bind<gui::UILabel>("Content/Text"));
    mAnswerNumLabel = engine::Ref(bind<gui::UILabel>("TimeScore/RightNum"));
    mAnswerScoreLabel = engine::Ref(bind<gui::UILabel>("TimeScore/Score"));
    mAnserTimerLabel = engine::Ref(bind<gui::UILabel>("TimeScore/Timer"));
    mBar = engine::Ref(bind<gui::UISprite>("TimeScore/Bar"));
    mBarStripe1 = engine::Ref(bindObject("TimeScore/Stripe1"));
    mBarStripe2 = engine::Ref(bindObject("TimeScore/Stripe2"));
    mReady = engine::Ref(bindObject("ReadyGo"));
    if (mReady) mNumRoot = engine::Ref(mReady->transform().find("Digits"));
    mResultRight = engine::Ref(bindObject("Result/Right"));
    mResultWrong = engine::Ref(bindObject("Result/Wrong"));
    mBack = engine::Ref(bind<gui::UIButton>("ButtonBack"));
    mBg = engine::Ref(bind<gui::UITexture>("Bg"));
    // Face 0 shows while a question is open, face 1 after a right answer and face 2 after a wrong
    // one. The order in this list is what ShowQuestion and onAnswer index by.
    for (int i = 0; i < 3; ++i) mfaceList.emplace_back(bindObject("Content/Face" + std::to_string(i)));
}

void QuestionPanel::bindEvents() {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(8008);
    onClick(mBack.get(), [this] { onBackKey(); });
    // The hall's picture fades in once it arrives; a screen gone by then gives it back.
    assets::TextureLoader::LoadQueue<engine::Ref<QuestionPanel>>(
        "textures/backgrounds/bg_jinluandiannei.jpg",
        [](std::shared_ptr<engine::Texture2D> texture, engine::Ref<QuestionPanel> self) {
            if (!texture) return;
            if (!self || !self->mBg) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->mBg->setMainTexture(texture);
            self->mBg->setDimensions(texture->width(), texture->height());
            // Starts invisible; setting m_bgFade to 0 below makes update raise the alpha from
            // here.
            self->mBg->setAlpha(0);
            // The move comes after the last use of the texture, since it leaves the local pointer
            // empty. From here onDestroy is responsible for the unload.
            self->m_bgTexture = std::move(texture);
            self->m_bgFade = 0;
        },
        engine::Ref<QuestionPanel>(this), true);
    // A message without question data is passed on as null, which makes ShowQuestion leave for the
    // hub.
    subscribe(core::MsgID::UPDATE_EXAM_QUESTION, [this](int32_t, const core::BundlePtr& b) {
        ShowQuestion(b && b->contains("QuestionData")
                         ? b->getValue<std::shared_ptr<const mq::PBMsgCurQuestRes>>("QuestionData")
                         : nullptr);
    });
    subscribe(core::MsgID::UPDATE_EXAM_BROADCAST, [this](int32_t, const core::BundlePtr& b) {
        auto n = b ? b->getValue<std::shared_ptr<const mq::PBMsgOptionsVoteNotify>>("Broadcast") : nullptr;
        if (n) SetBroadcast({n->option_vote().begin(), n->option_vote().end()});
    });
    subscribe(core::MsgID::UPDATE_EXAM_SELECT, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mq::PBMsgOptionCommitRes>>("SelectData") : nullptr;
        if (res) onSelect(*res);
    });
    // Unlike the vote and selection messages, a missing notice is still passed on, because
    // onAnswer locks the rows before it looks at the notice.
    subscribe(core::MsgID::UPDATE_EXAM_ANSWER, [this](int32_t, const core::BundlePtr& b) {
        auto n = b && b->contains("AnswerData")
                     ? b->getValue<std::shared_ptr<const mq::PBMsgAnswerAwardNotify>>("AnswerData")
                     : nullptr;
        onAnswer(n.get());
    });
}

void QuestionPanel::initialize(const core::BundlePtr& bundle) {
    setInExam(true);
    // The first question comes in the opening bundle under the same key as the later messages.
    ShowQuestion(bundle && bundle->contains("QuestionData")
                     ? bundle->getValue<std::shared_ptr<const mq::PBMsgCurQuestRes>>("QuestionData")
                     : nullptr);
}

void QuestionPanel::ShowQuestion(const std::shared_ptr<const mq::PBMsgCurQuestRes>& res) {
    // Reset before the null check, so old clicks and choices are off on each path. -1 matches no
    // row, because rows count from 1.
    mCurrentSelectedIndex = -1;
    mIsCanClick = false;
    if (!res) {
        // Opened without a question: back to the hub.
        ui::PanelManager::Instance().ChangePanel(kPvpPanelPath);
        return;
    }
    mCurQuestionData = res;
    const mq::PBCurExamInfo& exam = res->cur_exam_info();
    const std::vector<int> stages(exam.stage_time().begin(), exam.stage_time().end());
    int sum = 0;
    for (int t : stages) sum += t;
    // The first phase is the reading time, during which the options are visible but cannot be
    // chosen.
    const int read = stages.empty() ? 0 : stages[0];
    // The old rows are destroyed at once, before clones with the same names are made under the
    // same parent. Vote labels are only emptied, as SetBroadcast uses them again.
    for (auto& row : mAnswerItemList)
        if (row) engine::destroyNow(row->gameObject());
    mAnswerItemList.clear();
    for (auto& label : mAnswerBroadcastLsit)
        if (label) label->setText("");
    if (mQuestionCountLabel)
        mQuestionCountLabel->setText(text("QuestionNum", {std::to_string(exam.cur_quest_index()),
                                                          std::to_string(exam.total_quest_num())}));
    if (mQuestionContentLabel)
        mQuestionContentLabel->setText(res->has_cur_quest_info() ? res->cur_quest_info().title_content()
                                                                 : "question content is error!!!");
    for (size_t i = 0; i < mfaceList.size(); ++i)
        if (mfaceList[i]) mfaceList[i]->setActive(i == 0);
    if (mResultRight) mResultRight->setActive(false);
    if (mResultWrong) mResultWrong->setActive(false);
    // The time and score bar.
    m_clock = QuizClock::of(stages);
    // Player info can be absent. The figures then read 0, and no earlier choice or votes are
    // restored further down.
    const bool player = res->has_player_exam_info();
    if (mAnswerNumLabel)
        mAnswerNumLabel->setText(text("QuestionRightNum",
                                      {player ? std::to_string(res->player_exam_info().total_right_num()) : "0",
                                       player ? std::to_string(exam.total_quest_num()) : "0"}));
    if (mAnswerScoreLabel)
        mAnswerScoreLabel->setText(text("QuestionExp", {std::to_string(player ? res->player_exam_info().cur_right_exp() : 0)}));
    // The countdown reads the exam's own remaining time.
    m_answerMs = static_cast<double>(exam.remain_time()) * 1000.0;
    if (mBar && mBarStripe1 && mBarStripe2) {
        // The stripes are placed from the bar's own x by a share of the full width, not the
        // current one, so they stay put while the bar shrinks. A share of 0.5 puts a stripe half
        // the full width further along.
        const float x0 = mBar->transform().localPosition().x;
        const float w = static_cast<float>(QuizClock::kBarMaxWidth);
        mBarStripe1->setActive(m_clock.stripesShown());
        mBarStripe2->setActive(m_clock.stripesShown());
        auto place = [&](engine::GameObject& go, double at) {
            engine::Vec3 p = go.transform().localPosition();
            go.transform().setLocalPosition({x0 + static_cast<float>(at) * w, p.y, p.z});
        };
        place(*mBarStripe1, m_clock.stripe1());
        place(*mBarStripe2, m_clock.stripe2());
    }
    // Needed here because update refreshes the bar only while time is left; a question that
    // arrives with 0 seconds would otherwise keep the previous bar and timer. It reads m_clock and
    // m_answerMs, so both must be set first.
    refreshBar();
    engine::Log::debug("quiz: remain " + std::to_string(exam.remain_time()) + " sum " + std::to_string(sum) +
                       " read " + std::to_string(read));
    if (!res->has_cur_quest_info()) {
        engine::Log::error("question data is error!!!");
    } else if (mAnswerItem && mAnswerItemRoot) {
        const auto& options = res->cur_quest_info().option_content();
        engine::Ref<QuestionPanel> self(this);
        for (int k = 0; k < options.size(); ++k) {
            engine::GameObject* clone = engine::instantiate(*mAnswerItem, mAnswerItemRoot.get());
            clone->setName("Answer" + std::to_string(k + 1));
            // The template is switched off at the end of this block of work, so from the second
            // question on a clone has to be switched on explicitly.
            clone->setActive(true);
            clone->transform().setLocalPosition({0, kRowPitch * static_cast<float>(k), 0});
            auto* item = clone->getComponent<AnswerItem>();
            if (!item) continue;
            item->SetData(k + 1, options[k]);
            // The row calls back through a checked reference rather than a bare pointer, so a
            // click does nothing once the panel is gone.
            item->onClicked = [self](AnswerItem& row) { if (self) self->onAnswerClicked(row); };
            mAnswerItemList.emplace_back(item);
        }
        // Restores the choice made earlier on this question, for instance when the panel is opened
        // again in the middle of it. An unset protobuf number reads as 0, and options count from
        // 1, so 0 means no choice.
        if (player && res->player_exam_info().cur_selected_option() > 0) {
            mCurrentSelectedIndex = res->player_exam_info().cur_selected_option();
            for (auto& row : mAnswerItemList)
                if (row) row->SetSelected(row->index() == mCurrentSelectedIndex);
        }
        // Has to come after the rows exist, since SetBroadcast places each label by its row's
        // position.
        if (player && res->cur_quest_info().option_vote_size() > 0)
            SetBroadcast({res->cur_quest_info().option_vote().begin(), res->cur_quest_info().option_vote().end()});
    }
    if (mAnswerItem) mAnswerItem->setActive(false);
    // What is left of the read phase.
    const int readLeft = read + exam.remain_time() - sum;
    // No real second equals -1, so the next update draws the digits even if the same number was
    // shown last.
    m_shownSecond = -1;
    if (readLeft < 1) {
        m_readLeft = 0;
        readEnded();
    } else {
        m_readLeft = readLeft;
        if (mReady) mReady->setActive(true);
    }
}

// Reached from ShowQuestion when the reading time is already over, or from update when it runs
// out. It is the one place that lets the rows accept clicks.
void QuestionPanel::readEnded() {
    m_readLeft = 0;
    if (mReady) mReady->setActive(false);
    mIsCanClick = true;
}

void QuestionPanel::refreshBar() {
    const auto ms = static_cast<std::int64_t>(m_answerMs);
    if (mAnserTimerLabel) mAnserTimerLabel->setText(QuizClock::timerText(ms));
    // Indexes the three colours below as phase - 1, so a new phase needs a colour of its own.
    const int phase = m_clock.phase(ms);
    if (mBar) {
        static const engine::Color colours[] = {{80 / 255.f, 203 / 255.f, 233 / 255.f, 1},
                                                {88 / 255.f, 1, 111 / 255.f, 1},
                                                {252 / 255.f, 185 / 255.f, 57 / 255.f, 1}};
        mBar->setColor(colours[phase - 1]);
        mBar->setWidth(m_clock.barWidth(ms));
    }
    TipsFix(phase);
}

void QuestionPanel::update() {
    const double dt = engine::World::current().time().deltaTime();
    if (m_bgFade >= 0 && mBg) {
        // The fade value is both the seconds passed and the alpha, so the fade takes one second.
        // -1 marks it as finished and skips this block.
        m_bgFade = std::min(1.0, m_bgFade + dt);
        mBg->setAlpha(static_cast<float>(m_bgFade));
        if (m_bgFade >= 1.0) m_bgFade = -1;
    }
    if (m_answerMs > 0) {
        // Stopping at exactly 0 gives one last refresh with an empty time; after that the block is
        // no longer entered.
        m_answerMs = std::max(0.0, m_answerMs - dt * 1000.0);
        refreshBar();
    }
    if (m_readLeft > 0) {
        m_readLeft -= dt;
        // Rounded up, so 2.3 seconds left shows 3. The sprites are touched only when this whole
        // number changes, not on each frame.
        const auto whole = static_cast<std::int64_t>(std::ceil(std::max(0.0, m_readLeft)));
        if (whole != m_shownSecond && mNumRoot) {
            m_shownSecond = whole;
            const std::string digits = std::to_string(whole);
            // Digits fill from the left: 12 sets Digit0 to 1 and Digit1 to 2, while 7 uses Digit0
            // alone and hides Digit1. Two sprites hold numbers up to 99.
            for (int i = 0; i < 2; ++i) {
                engine::Transform* d = mNumRoot->find("Digit" + std::to_string(i));
                if (!d) continue;
                const bool used = i < static_cast<int>(digits.size());
                d->gameObject()->setActive(used);
                if (auto* sprite = d->gameObject()->getComponent<gui::UISprite>(); used && sprite)
                    sprite->setSpriteName("bao_" + digits.substr(static_cast<size_t>(i), 1));
            }
        }
        if (m_readLeft <= 0) readEnded();
    }
}

void QuestionPanel::TipsFix(int phase) {
    // refreshBar calls this on each frame of the countdown, so the text is looked up and set only
    // when the phase changes.
    if (phase == moment) return;
    moment = phase;
    if (mTipsLabel) mTipsLabel->setText(text(("QuestionTips" + std::to_string(phase)).c_str()));
}

void QuestionPanel::SetBroadcast(const std::vector<int>& votes) {
    // Labels are added only up to the number of votes and kept for later questions. An entry is
    // stored even when the clone has no label component; otherwise the size would not grow and the
    // loop would not end.
    while (mAnswerBroadcastLsit.size() < votes.size() && mAnswerBroadcastLabel && mAnswerItemRoot) {
        engine::GameObject* clone = engine::instantiate(*mAnswerBroadcastLabel, mAnswerItemRoot.get());
        clone->setName("Vote" + std::to_string(mAnswerBroadcastLsit.size()));
        clone->setActive(true);
        auto* label = clone->getComponent<gui::UILabel>();
        if (label) label->setText("");
        mAnswerBroadcastLsit.emplace_back(label);
    }
    const std::vector<std::string> shares = QuizClock::voteShares(votes);
    // Stops at the shortest of votes, rows and labels. The shares still count the whole vote list,
    // including options without a row.
    for (size_t i = 0; i < votes.size() && i < mAnswerItemList.size() && i < mAnswerBroadcastLsit.size(); ++i) {
        gui::UILabel* label = mAnswerBroadcastLsit[i].get();
        if (!label || !mAnswerItemList[i]) continue;
        // The label follows its row: the third row at y -214 gets its label at -164.
        const float y = mAnswerItemList[i]->transform().localPosition().y;
        label->transform().setLocalPosition({240, y + 50, 0});
        label->setText(text("PlayerSelect", {shares[i]}));
    }
}

// Labels kept from a question with more options come back as empty strings, so the list can be
// longer than the current votes.
std::vector<std::string> QuestionPanel::voteTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : mAnswerBroadcastLsit)
        if (label) texts.push_back(label->text());
    return texts;
}

void QuestionPanel::onAnswerClicked(AnswerItem& item) {
    // Clicking the current choice again sends nothing, but another row may be chosen for as long
    // as clicks are allowed. The mark is not moved here; onSelect does that when the reply
    // arrives.
    if (!mIsCanClick || item.index() == mCurrentSelectedIndex) return;
    const int quest = mCurQuestionData && mCurQuestionData->has_cur_quest_info()
                          ? mCurQuestionData->cur_quest_info().quest_id()
                          : -1;
    QuizRequest::SendMySeletedAnswer(quest, item.index());
}

void QuestionPanel::onSelect(const mq::PBMsgOptionCommitRes& res) {
    if (mAnswerScoreLabel) mAnswerScoreLabel->setText(text("QuestionExp", {std::to_string(res.cur_right_exp())}));
    // The option in the reply decides the mark, not the row last clicked. A number that matches no
    // row clears them all.
    mCurrentSelectedIndex = res.commit_option();
    for (auto& row : mAnswerItemList)
        if (row) row->SetSelected(row->index() == mCurrentSelectedIndex);
}

void QuestionPanel::onAnswer(const mq::PBMsgAnswerAwardNotify* notice) {
    // Comes before the null check, so clicks stop even without a notice. In that case no next
    // question is asked for.
    mIsCanClick = false;
    if (!notice) return;
    engine::Ref<QuestionPanel> self(this);
    // The next question is asked for two seconds later, unless the screen is gone by then.
    invoke(mGetNextDelayTime, [self] {
        if (!self) return;
        // Hidden here as well as in ShowQuestion, because the reply may be a closing stage that
        // only opens a popup and never reaches ShowQuestion.
        if (self->mResultRight) self->mResultRight->setActive(false);
        if (self->mResultWrong) self->mResultWrong->setActive(false);
        QuizRequest::StartQuestion();
    });
    for (auto& row : mAnswerItemList)
        if (row) row->ClearStatus();
    const int rows = static_cast<int>(mAnswerItemList.size());
    // Options count from 1 and the list from 0, so option 3 is entry 2. The range check drops an
    // unset 0 or a number beyond the rows.
    const int right = notice->right_option();
    const bool won = notice->answer_result() == 1;
    if (right >= 1 && right <= rows && mAnswerItemList[static_cast<size_t>(right - 1)])
        mAnswerItemList[static_cast<size_t>(right - 1)]->SetStatus(true);
    // Only the player's own wrong choice gets the wrong sign. With 2 right and 3 chosen, row 2 is
    // marked right and row 3 wrong; with nothing chosen the index is -1 and only row 2 is marked.
    if (!won && mCurrentSelectedIndex >= 1 && mCurrentSelectedIndex <= rows && mCurrentSelectedIndex != right &&
        mAnswerItemList[static_cast<size_t>(mCurrentSelectedIndex - 1)])
        mAnswerItemList[static_cast<size_t>(mCurrentSelectedIndex - 1)]->SetStatus(false);
    if (mResultRight) mResultRight->setActive(won);
    if (mResultWrong) mResultWrong->setActive(!won);
    if (engine::GameObject* result = bindObject("Result"))
        if (auto* effect = result->getComponent<SingleQuestionResult>()) effect->SetData(won);
    // Exactly one face is on: entry 1 for a right answer, entry 2 otherwise.
    for (size_t i = 0; i < mfaceList.size(); ++i)
        if (mfaceList[i]) mfaceList[i]->setActive(i == (won ? 1u : 2u));
}

void SingleQuestionResult::SetData(bool right) {
    // The effect of the previous question goes first, so that two never play together. The
    // reference is cleared right after, since the early returns below would otherwise leave it on
    // a destroyed object.
    if (mEffect) engine::destroyNow(mEffect.get());
    mEffect = {};
    gameObject()->setActive(true);
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(right ? kRightEffect : kWrongEffect) : nullptr;
    // A missing record or template only means no effect; the right or wrong picture has already
    // been switched on by onAnswer.
    if (!record || !engine::Templates::exists(record->effecturl())) return;
    engine::GameObject* made = engine::Templates::instantiate(record->effecturl(), gameObject());
    if (!made) return;
    // Puts the effect at its parent's origin with no scaling or rotation, whatever the template
    // was saved with.
    made->transform().setLocalPosition({0, 0, 0});
    made->transform().setLocalScale({1, 1, 1});
    made->transform().setLocalEulerAngles({0, 0, 0});
    made->setActive(true);
    if (auto* scene = made->getComponent<assets::BaseEffect>()) scene->ResetStatus();
    if (auto* fixer = made->getComponent<ui::RenderQueueFixerInUIForParticle>()) fixer->setDepth(40);
    mEffect = engine::Ref(made);
}

// Serves the back button as well as the back key. The panel change is all that is needed, as
// onDisable and onDestroy lower the exam flag.
bool QuestionPanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel(kPvpPanelPath);
    return true;
}

// ---- the result popup ----

void QuestionResultPopup::bindWidgets() {
    mNoticeLabel = engine::Ref(bind<gui::UILabel>("Center/Title"));
    mContentLabel = engine::Ref(bind<gui::UILabel>("Center/Content"));
    mButtonOk = engine::Ref(bind<gui::UIButton>("Center/ButtonOk"));
    mMask = engine::Ref(bindObject("Mask"));
}

void QuestionResultPopup::bindEvents() {
    // The button and the mask behind the popup share one way out, so the return to the hub in
    // close() holds for both.
    onClick(mButtonOk.get(), [this] { close(); });
    onClick(mMask.get(), [this] { close(); });
}

void QuestionResultPopup::initialize(const core::BundlePtr& bundle) {
    // A missing bundle or key falls back to the texts that UpdateQuestion uses for stages 0, 6 and
    // 7. The lambda holds the bundle by reference and must not outlive this call.
    auto value = [&bundle](const char* key, const char* fallback) {
        return bundle && bundle->contains(key) ? bundle->getValue<std::string>(key) : text(fallback);
    };
    if (mNoticeLabel) mNoticeLabel->setText(value("QuestionResultTitle", "QuestionResultTitle3"));
    if (mContentLabel) mContentLabel->setText(value("QuestionResultContent", "QuestionResultContent3"));
}

void QuestionResultPopup::close() {
    // Over a running question screen the popup ends the quiz, so closing it also returns to the
    // hub. Opened from elsewhere it just closes and leaves the current panel alone.
    if (QuestionPanel::IsInExam()) ui::PanelManager::Instance().ChangePanel(kPvpPanelPath);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool QuestionResultPopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::pvp

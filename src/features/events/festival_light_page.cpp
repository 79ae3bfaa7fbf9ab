/*
 * Runs a festival page with two tabs, lanterns to open and word tasks to exchange, plus the poem
 * popup shown after an opening. The page subscribes to its messages and then requests the state;
 * the first ENTER reply builds lanterns and task rows from hidden prototypes, and later ones
 * refresh them in place. Tapping a closed lantern asks for its cost, the confirm alert sends the
 * open request, and the reply updates that lantern. Held word ids sit in one static list which the
 * task rows read, so it has to be up to date before the rows are refreshed.
 */
#include "features/events/festival_light_page.h"

#include <algorithm>

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/text.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/events/event_clicks.h"
#include "features/events/event_handlers.h"
#include "features/events/event_requests.h"
#include "features/items/props_gain_alert_popup.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "protocol/module_active.pb.h"
#include "script/action_player.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::events {

using event_ui::clickOf;

namespace ma = module_active;

namespace {
// Key of the daily timer: registerDayTimer and onDestroy must use the same one, or the timer would
// stay registered after the page is gone.
constexpr const char* kDayTimer = "FestivalLight";
// The tap sound goes with the cost request; kWordSound plays only when an opened lantern brings a
// fresh word.
constexpr int kTapSound = 8078;
constexpr int kWordSound = 8033;
// One wobble shrinks to 0.8, overshoots to 1.1 and settles back at 1. The pause before it depends
// on rand, so the lanterns need not move in step.
constexpr const char* kShake =
    "Repeat(10000,Sequence(Delay(rand*16+1),ScaleTo(0.8,0.8,0.8,0.1),ScaleTo(1.1,1.1,1.1,0.12),"
    "ScaleTo(1,1,1,0.5,easeOutElastic)))";

void playSound(int id) {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(id);
}

// A word counts as held only while its lantern is open and the word has not been spent. An id of 0
// means the lantern gave no word.
bool freshWord(const ma::PBLantern& l) { return l.is_opened() && l.word_id() > 0 && !l.has_used(); }
}  // namespace

// ---- lantern ----

void AwardlanternItem::start() {
    engine::Ref<AwardlanternItem> self(this);
    clickOf(m_subs, gameObject(), [self] { if (self) self->Open(); }, this);
}

// Puts the lantern in one of three looks: closed (also for null data), open with a word, or open
// with a prize card. It runs both at build time and on each later update, so it sets the sprite,
// the open flag and the card's visibility every time.
void AwardlanternItem::Setdata(const ma::PBLantern* data, OnChoose callback, int index) {
    // The index is the lantern's identity towards the server: OnChooseItem sends it, and the open
    // reply brings an index back that picks the entry in lanternitems.
    AwardSerialId = index;
    mOnChoose = std::move(callback);
    bool showCard = false;
    if (!data || !data->is_opened()) {
        isOpen = false;
        if (lightSprite) lightSprite->setSpriteName("icon_denglong");
    } else if (data->word_id() != 0) {
        isOpen = true;
        if (lightSprite) lightSprite->setSpriteName("txt_word" + std::to_string(data->word_id()));
    } else {
        // Open without a word: the sprite stays the plain lantern and the first entry of the drop
        // list is shown as a card. With an empty drop list no card appears.
        isOpen = true;
        if (lightSprite) lightSprite->setSpriteName("icon_denglong");
        if (data->drop_list().props_list_size() > 0) {
            const auto& p = data->drop_list().props_list(0);
            setItem(p.props_id(), p.props_info_id(), p.props_type(), p.props_num(), 0);
            // The depth is applied again after setItem, so the card now shown gets the stored
            // depth too.
            setCardDepth(mCardDepth);
            showCard = true;
        }
    }
    if (CardNumRoot) CardNumRoot->setActive(showCard);
    // The lantern takes taps only while closed; a daily refill that closes it again makes it
    // tappable again.
    if (auto* box = gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(!isOpen);
}

void AwardlanternItem::Open() {
    // Backs up the collider switch in Setdata: an open lantern, or one without a callback, ignores
    // the call.
    if (isOpen || !mOnChoose) return;
    mOnChoose(*gameObject());
}

void AwardlanternItem::setCardDepth(int depth) {
    // The depth is kept even when there is no card yet; Setdata uses it once a card is shown.
    mCardDepth = depth;
    if (ui::CardBase* shown = card()) ui::UIWidgetDepthFixer::setBaseDepth(*shown->gameObject(), depth);
}

void AwardlanternItem::OnPressHandle(bool pressed) {
    // Presses and drags that land on the lantern are passed on to _dragObject, so that object can
    // still react to a drag begun here. Without one they are dropped.
    if (_dragObject) engine::deliver(*_dragObject, engine::Message::press(pressed));
}

void AwardlanternItem::OnDragHandle(engine::Vec2 delta) {
    if (_dragObject) engine::deliver(*_dragObject, engine::Message::drag(delta));
}

// Splits a number into digit sprite names, tens first, and keeps only the last two digits: 7 gives
// sl_7, 27 gives sl_2 and sl_7, 127 gives the same two as 27.
std::vector<std::string> AwardlanternItem::getSpriteName(int n) {
    std::vector<std::string> names;
    if (n > 9) names.push_back("sl_" + std::to_string((n / 10) % 10));
    // Adding 10 before the second modulo keeps the digit in 0 to 9 for negative input: -3 gives -3
    // + 10 = 7.
    names.push_back("sl_" + std::to_string(((n % 10) + 10) % 10));
    return names;
}

void AwardlanternItem::describe(engine::Fields& f) {
    items::PackItemBase::describe(f);
    f.ref("lightSprite", &AwardlanternItem::lightSprite)
        .ref("CardNumRoot", &AwardlanternItem::CardNumRoot)
        .ref("_dragObject", &AwardlanternItem::_dragObject);
}

// ---- task row ----

void AwardLantrenTaskItem::setData(const ma::PBWordCollectTask& task) {
    // The row keeps its own copy of the task, so it does not depend on the page's taskList, which
    // a later ENTER reply replaces.
    mTask = std::make_shared<ma::PBWordCollectTask>(task);
    taskid = task.task_id();
    // The earlier click subscription is dropped before a new one is made; otherwise one tap would
    // call onExchange more than once.
    m_subs.reset();
    engine::Ref<AwardLantrenTaskItem> self(this);
    clickOf(m_subs, _exchangeButton.get(), [self] { if (self && self->onExchange) self->onExchange(*self); }, this);
    // Words are laid out four to a line, so a fifth one starts a second line. The button and the
    // bottom line then move down to make room.
    if (task.word_id_size() > 4) {
        if (_exchangeButton) {
            engine::Vec3 at = _exchangeButton->transform().localPosition();
            at.y -= 37;
            _exchangeButton->transform().setLocalPosition(at);
        }
        if (_bottomxian) _bottomxian->transform().setLocalPosition({0, -148, 0});
    } else {
        yOffset = 0;
    }
    if (_wordProto && _wordRoot) {
        for (int k = 0; k < task.word_id_size(); ++k) {
            // The prototype is active only while it is copied, so it never shows as a word of its
            // own.
            _wordProto->setActive(true);
            engine::GameObject* go = engine::instantiate(*_wordProto, _wordRoot.get());
            _wordProto->setActive(false);
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition({static_cast<float>(k % 4) * xOffset, -static_cast<float>(k / 4) * yOffset, 0});
            auto* sprite = go->getComponent<gui::UISprite>();
            if (sprite) sprite->setSpriteName("txt_word" + std::to_string(task.word_id(k)));
            wordIds.push_back(task.word_id(k));
            // A missing sprite is stored as an empty ref rather than skipped, because refreshTask
            // pairs wordSpts and wordIds by position.
            wordSpts.emplace_back(sprite);
        }
    }
    refreshTask();
}

bool AwardLantrenTaskItem::exchangeEnabled() const {
    // Looks each word up in the shared held list. all_of is true for an empty range, so a task
    // without words counts as complete.
    return std::all_of(wordIds.begin(), wordIds.end(), [](int w) { return AwardTemplateFestivalLight::holds(w); });
}

// Shows held words in full colour and the others in grey, then switches the button. It reads the
// held list as it is now, so call it after every change to that list.
void AwardLantrenTaskItem::refreshTask() {
    for (size_t k = 0; k < wordSpts.size() && k < wordIds.size(); ++k)
        if (wordSpts[k]) wordSpts[k]->setSaturation(AwardTemplateFestivalLight::holds(wordIds[k]) ? 1.0f : 0.0f);
    if (_exchangeButton)
        if (auto* button = _exchangeButton->getComponent<gui::UIButton>()) button->setIsEnabled(exchangeEnabled());
}

void AwardLantrenTaskItem::ClearAllWord() {
    std::vector<int>& held = AwardTemplateFestivalLight::myHasWorlds();
    // Removes one held copy for each word of the task and leaves further copies: held {3, 5, 5}
    // with task words {3, 5} becomes {5}. Words not held are skipped.
    for (int w : wordIds)
        if (auto it = std::find(held.begin(), held.end(), w); it != held.end()) held.erase(it);
}

const ma::PBWordCollectTask& AwardLantrenTaskItem::task() const {
    // Before setData there is no task; the default instance lets callers read an empty drop list
    // instead of testing for null.
    return mTask ? *mTask : ma::PBWordCollectTask::default_instance();
}

void AwardLantrenTaskItem::describe(engine::Fields& f) {
    f.ref("_exchangeButton", &AwardLantrenTaskItem::_exchangeButton)
        .ref("_wordProto", &AwardLantrenTaskItem::_wordProto)
        .ref("_wordRoot", &AwardLantrenTaskItem::_wordRoot)
        .ref("_bottomxian", &AwardLantrenTaskItem::_bottomxian);
}

// ---- page ----

std::vector<int>& AwardTemplateFestivalLight::myHasWorlds() {
    // One list for the whole process, so rows can ask for held words without knowing the page. It
    // may hold the same id several times, one for each lantern that gave it.
    static std::vector<int> words;
    return words;
}

bool AwardTemplateFestivalLight::holds(int wordId) {
    const std::vector<int>& held = myHasWorlds();
    return std::find(held.begin(), held.end(), wordId) != held.end();
}

void AwardTemplateFestivalLight::setData(const activities::AwardPopup::AwardClass& info) {
    // start reads this id through activeTime to fill the time labels, so it has to be set before
    // start runs. The refresh message looks up its activity by it as well.
    activeId = info.awardId;
}

void AwardTemplateFestivalLight::start() {
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardTemplateFestivalLight> self(this);
    // The subscriptions come before onLanternEnterReq, so the handler is in place when the reply
    // arrives.
    for (int32_t id : {core::MsgID::YUANXIAO_LANTERN_ENTER, core::MsgID::YUANXIAO_LANTERN_COST,
                       core::MsgID::YUANXIAO_LANTERN_OPEN, core::MsgID::YUANXIAO_LANTERN_EXCHANGE,
                       core::MsgID::ACTIVE_DATA_REFRESH})
        m_subs += bus.subscribe(
            id, [self](int32_t msg, const core::BundlePtr& b) { if (self) self->HandleMessage(msg, b); }, this,
            "AwardTemplateFestivalLight");
    // Both prototypes are hidden here; the build methods switch them on only for the moment of
    // copying.
    if (_item) _item->setActive(false);
    if (_exchangeItem) _exchangeItem->setActive(false);
    event_request::onLanternEnterReq();
    clickOf(m_subs, _tabLight.get(), [self] { if (self) self->SetTabIndex(tabindex::Light); }, this);
    clickOf(m_subs, _tabExchange.get(), [self] { if (self) self->SetTabIndex(tabindex::Exchange); }, this);
    SetTabIndex(tabindex::Light);
    clickOf(m_subs, m_btnHelp.get(), [] {
        auto b = core::Bundle::create();
        b->setValue("notice", core::LanguageUtil::Get("FestivalActive_Help_YXLantern"));
        b->setValue("title", core::LanguageUtil::Get("Guild_Boss_Help_Btn"));
        ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", b);
    }, this);
    activeTime();
}

void AwardTemplateFestivalLight::onDestroy() {
    // The timer and the static word list are not members of this page and would outlive it, so
    // they are cleared by hand before the base class tears down.
    core::QMTime::Unregister(kDayTimer);
    clearHeldWords();
    isOpenOne = false;
    activities::AwardTemplateBase::onDestroy();
}

void AwardTemplateFestivalLight::setPanelDepth(int mainDepth) {
    activities::AwardTemplateBase::setPanelDepth(mainDepth);
    // The page's own panel goes one below the given depth and converPanel at that depth: for 20
    // they get 19 and 20. This runs after the base call so that these values stand.
    if (auto* own = gameObject()->getComponent<gui::UIPanel>()) own->setDepth(mainDepth - 1);
    if (converPanel) converPanel->setDepth(mainDepth);
}

void AwardTemplateFestivalLight::SetTabIndex(tabindex index) {
    // Choosing the current tab again changes nothing.
    if (index == _tabindex) return;
    _tabindex = index;
    // The tabs switch the parents of the two roots, not the roots themselves, so whatever else
    // sits under a parent is shown and hidden with it.
    auto parentOf = [](const engine::Ref<engine::GameObject>& go) -> engine::GameObject* {
        return go && go->transform().parent() ? go->transform().parent()->gameObject() : nullptr;
    };
    if (engine::GameObject* p = parentOf(_itemRoot)) p->setActive(index == tabindex::Light);
    if (engine::GameObject* p = parentOf(_exchangeRoot)) p->setActive(index == tabindex::Exchange);
}

void AwardTemplateFestivalLight::activeTime() {
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(activeId);
    // Without an activity or with a time that is not positive, both labels keep their present
    // text.
    if (!cell || cell->ActiveOpenData.start_time() <= 0 || cell->ActiveOpenData.end_time() <= 0) return;
    const std::string format = core::LanguageUtil::Get("Consume_Active_Format");
    // Times come in seconds and getDateTime is given milliseconds. The 64-bit parameter matters:
    // 1700000000 * 1000 does not fit in 32 bits.
    auto when = [&](int64_t s) { return core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(s * 1000), format); };
    if (_startTimeLabel)
        _startTimeLabel->setText(core::LanguageUtil::Get("Consume_Active_StartTime", {when(cell->ActiveOpenData.start_time())}));
    if (_endTimeLabel)
        _endTimeLabel->setText(core::LanguageUtil::Get("Consume_Active_EndTime", {when(cell->ActiveOpenData.end_time())}));
}

void AwardTemplateFestivalLight::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    engine::Ref<AwardTemplateFestivalLight> self(this);
    auto onChoose = [self](engine::GameObject& go) { if (self) self->OnChooseItem(go); };
    switch (msgID) {
        case core::MsgID::YUANXIAO_LANTERN_ENTER: {
            // The reply carries the full state, so held words are collected from scratch. Keeping
            // the old ones would count each word again at every refresh.
            clearHeldWords();
            isOpenOne = false;
            if (!bundle) return;
            using Lanterns = std::shared_ptr<const google::protobuf::RepeatedPtrField<ma::PBLantern>>;
            using Tasks = std::shared_ptr<const google::protobuf::RepeatedPtrField<ma::PBWordCollectTask>>;
            if (bundle->contains("lantern")) {
                lightList = bundle->getValue<Lanterns>("lantern");
                if (!lightList) return;
                // isOpenPopup is set at the end of the first completed ENTER. After that the
                // existing lanterns are updated in place, up to the shorter of the two lists, and
                // no new ones are made.
                if (!isOpenPopup) {
                    buildLanterns();
                } else {
                    for (size_t i = 0; i < static_cast<size_t>(lightList->size()) && i < lanternitems.size(); ++i)
                        if (lanternitems[i]) lanternitems[i]->Setdata(&lightList->Get(static_cast<int>(i)), onChoose, static_cast<int>(i));
                }
                // Held words are gathered before the task part below, because building or
                // refreshing a row reads them at once.
                for (const auto& l : *lightList)
                    if (freshWord(l)) myHasWorlds().push_back(l.word_id());
            }
            if (bundle->contains("word")) {
                taskList = bundle->getValue<Tasks>("word");
                if (!isOpenPopup && taskList) buildTasks();
                else
                    for (auto& row : taskItems)
                        if (row) row->refreshTask();
            }
            isOpenPopup = true;
            registerDayTimer();
            // Runs after the lanterns have their new state, since it decides by their isOpen flags
            // whether to shake them.
            onControlAnimation();
            break;
        }
        case core::MsgID::YUANXIAO_LANTERN_COST: {
            auto res = bundle && bundle->contains("res")
                           ? bundle->getValue<std::shared_ptr<const ma::PBMsgOpenLanternConsumeRes>>("res") : nullptr;
            // Without a price entry there is nothing to confirm, so no alert is shown.
            if (!res || res->consume().props_list_size() < 1) return;
            const int index = res->index();
            auto alert = std::make_shared<ui::AlertData>(
                "", core::LanguageUtil::Get("FestivalActive_BuyLantern", {std::to_string(res->consume().props_list(0).props_num())}),
                true);
            // The open request is sent only on OK, with the index from the reply rather than
            // ClickboxId, so a later tap cannot change which lantern is bought.
            alert->setOKHandler<int>([](int i) { event_request::onOpenLanternReq(i); }, index);
            ui::PanelManager::Instance().ShowAlert(alert);
            break;
        }
        case core::MsgID::YUANXIAO_LANTERN_OPEN: {
            auto res = bundle && bundle->contains("res")
                           ? bundle->getValue<std::shared_ptr<const ma::PBMsgOpenLanternRes>>("res") : nullptr;
            if (!res) return;
            auto poem = core::Bundle::create();
            poem->setValue("poetryId", res->poetry_id());
            ui::PanelManager::Instance().ShowPopup(kPoemPath, poem, 0.2, this);
            if (res->has_lantern()) {
                // The word is added before the rows are refreshed further down, so a task
                // completed by it becomes available straight away.
                if (freshWord(res->lantern())) {
                    myHasWorlds().push_back(res->lantern().word_id());
                    playSound(kWordSound);
                }
                const int index = res->index();
                // The index is checked against both ends before use; the sign test comes first
                // because a negative value cast to size_t would become huge.
                if (index >= 0 && static_cast<size_t>(index) < lanternitems.size() && lanternitems[static_cast<size_t>(index)])
                    lanternitems[static_cast<size_t>(index)]->Setdata(&res->lantern(), onChoose, index);
                if (res->lantern().drop_list().props_list_size() > 0) showGain(res->lantern().drop_list());
            }
            for (auto& row : taskItems)
                if (row) row->refreshTask();
            // The first opening ends the shaking for all lanterns; later openings skip this until
            // an ENTER reply clears the flag.
            if (!isOpenOne) {
                stopShakes();
                isOpenOne = true;
            }
            break;
        }
        case core::MsgID::YUANXIAO_LANTERN_EXCHANGE: {
            auto res = bundle && bundle->contains("res")
                           ? bundle->getValue<std::shared_ptr<const ma::PBMsgLanternExchangeAwardRes>>("res") : nullptr;
            // Words are spent and gains shown only if the reply carries a reward. With an empty
            // drop list the held words stay as they are.
            if (res && res->drop_list().props_list_size() > 0) {
                if (auto it = taskItemDics.find(res->words_collect_task_id()); it != taskItemDics.end() && it->second)
                    it->second->ClearAllWord();
                showGain(res->drop_list());
            }
            // All rows are refreshed, not just the exchanged one, because tasks can share words
            // and a spent word may disable another task.
            for (auto& row : taskItems)
                if (row) row->refreshTask();
            break;
        }
        case core::MsgID::ACTIVE_DATA_REFRESH: {
            const activities::ActiveData::ActiveCell* cell =
                activities::ActiveData::Instance().getActive(activeId);
            if (!cell || cell->ActiveOpenData.param_size() < 1) return;
            const int first = static_cast<int>(cell->ActiveOpenData.param(0));
            // The state is requested again only when the first parameter differs from the last one
            // seen, so repeated refresh messages with the same value cause no traffic.
            if (first == _release) return;
            _release = first;
            event_request::onLanternEnterReq();
            break;
        }
        default: break;
    }
}

void AwardTemplateFestivalLight::buildLanterns() {
    if (!_item || !_itemRoot || !lightList || lightList->empty()) return;
    float w = 0, h = 0;
    // The prototype's collider size is the grid step. Without a collider both steps are 0 and the
    // lanterns all sit at the root's origin.
    if (auto* box = _item->getComponent<engine::BoxCollider>()) {
        w = box->size().x;
        h = box->size().y;
    }
    engine::Ref<AwardTemplateFestivalLight> self(this);
    for (int i = 0; i < lightList->size(); ++i) {
        _item->setActive(true);
        engine::GameObject* go = engine::instantiate(*_item, _itemRoot.get());
        _item->setActive(false);
        go->setName("Lantern" + std::to_string(i));  // scripts and tests name each lantern
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalPosition({w * (static_cast<float>(i % 4) - 1.5f), -h * static_cast<float>(i / 4), 0});
        auto* lantern = go->getComponent<AwardlanternItem>();
        if (!lantern) continue;
        lantern->Setdata(&lightList->Get(i), [self](engine::GameObject& g) { if (self) self->OnChooseItem(g); }, i);
        // Called after Setdata so that a card made there moves to the right depth; the value also
        // stays stored for later updates.
        lantern->setCardDepth(kLanternCardDepth);
        lanternitems.emplace_back(lantern);
    }
}

// The caller makes sure taskList is set. positiony is a member that runs on downwards, so a second
// build would continue below the first rows.
void AwardTemplateFestivalLight::buildTasks() {
    if (!_exchangeItem || !_exchangeRoot) return;
    engine::Ref<AwardTemplateFestivalLight> self(this);
    for (const auto& t : *taskList) {
        const auto* task = &t;
        _exchangeItem->setActive(true);
        engine::GameObject* go = engine::instantiate(*_exchangeItem, _exchangeRoot.get());
        _exchangeItem->setActive(false);
        go->setName("Task" + std::to_string(task->task_id()));
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalPosition({0, positiony, 0});
        // The step depends on the row just placed: one with more than four words has a second line
        // of words and uses yOffsetmore.
        positiony -= task->word_id_size() > 4 ? yOffsetmore : yOffsetlittle;
        auto* row = go->getComponent<AwardLantrenTaskItem>();
        if (!row) continue;
        row->onExchange = [self](AwardLantrenTaskItem& r) { if (self) self->OnExchange(r); };
        row->setData(*task);
        taskItems.emplace_back(row);
        // The exchange reply names only a task id; this map leads from it back to the row whose
        // words are spent.
        taskItemDics[task->task_id()] = engine::Ref<AwardLantrenTaskItem>(row);
    }
}

void AwardTemplateFestivalLight::OnChooseItem(engine::GameObject& go) {
    auto* lantern = go.getComponent<AwardlanternItem>();
    if (!lantern) return;
    ClickboxId = lantern->AwardSerialId;
    // This only asks for the price; the lantern stays closed until the player confirms and the
    // open reply arrives.
    event_request::onOpenLanternCostReq(ClickboxId);
    playSound(kTapSound);
}

void AwardTemplateFestivalLight::OnExchange(AwardLantrenTaskItem& row) {
    auto data = std::make_shared<items::PropsGainAlertData>();
    for (const auto& p : row.task().drop_list().props_list()) data->props.push_back(p);
    // The id is copied out so that the popup's OK handler does not need the row, which may be gone
    // by then.
    const int task = row.taskid;
    data->_onclickOk = [task](engine::GameObject*) { event_request::onLanternExchangeAwardReq(task); };
    auto b = core::Bundle::create();
    b->setValue("PropsGainAlertData", data);
    ui::PanelManager::Instance().ShowPopup(items::PropsGainAlertPopup::kPath, b);
}

// False for an index out of range, a missing lantern or one that has no player, so callers need no
// checks of their own.
bool AwardTemplateFestivalLight::shaking(size_t index) const {
    if (index >= lanternitems.size() || !lanternitems[index]) return false;
    auto* player = lanternitems[index]->gameObject()->getComponent<script::ActionPlayer>();
    return player && player->isPlaying();
}

void AwardTemplateFestivalLight::onControlAnimation() {
    // Any open lantern, also one opened on an earlier visit, means no shaking at all.
    for (auto& l : lanternitems)
        if (l && l->isOpen) isOpenOne = true;
    if (isOpenOne) return;
    for (size_t i = 0; i < lanternitems.size() && i < kShakers; ++i) {
        // Lanterns that still shake are left alone, so a refresh does not start their script over.
        if (!lanternitems[i] || shaking(i)) continue;
        try {
            script::ActionPlayer::Get(*lanternitems[i]->gameObject()).playAction(kShake);
            // Set only after playAction returned: if it throws, the error is logged, the flag
            // stays false and the loop goes on with the next lantern.
            players[i] = true;
        } catch (const std::exception& e) {
            engine::Log::error(std::string("lantern shake: ") + e.what());
        }
    }
}

void AwardTemplateFestivalLight::stopShakes() {
    for (size_t i = 0; i < lanternitems.size() && i < kShakers; ++i) {
        // Only players started by onControlAnimation are stopped; the flag tells them from others.
        if (!players[i] || !lanternitems[i]) continue;
        if (auto* player = lanternitems[i]->gameObject()->getComponent<script::ActionPlayer>()) player->stop();
        // A stop in mid-wobble can leave the scale anywhere between 0.8 and 1.1, so it is put back
        // to 1.
        lanternitems[i]->transform().setLocalScale({1, 1, 1});
        players[i] = false;
    }
}

void AwardTemplateFestivalLight::registerDayTimer() {
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(activities::ACTIVE_ALL_REFRESH_TIME);
    // The refresh moment is the second parameter, so fewer than two means no timer is set.
    if (!cell || cell->ActiveOpenData.param_size() < 2) return;
    // Seconds to milliseconds plus one second: 1700000000 gives 1700000001000. The request thus
    // goes out just after the refresh moment, and its ENTER reply registers the timer again.
    const int64_t at = static_cast<int64_t>(cell->ActiveOpenData.param(1)) * 1000 + 1000;
    core::QMTime::RegisterEndTime(kDayTimer, at, [] { event_request::onLanternEnterReq(); }, nullptr);
}

void AwardTemplateFestivalLight::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    // Each string is the name its field is bound by, separate from the member pointer beside it,
    // so renaming a member in C++ does not call for a new string.
    f.ref("_item", &AwardTemplateFestivalLight::_item)
        .ref("_itemRoot", &AwardTemplateFestivalLight::_itemRoot)
        .ref("_exchangeItem", &AwardTemplateFestivalLight::_exchangeItem)
        .ref("_exchangeRoot", &AwardTemplateFestivalLight::_exchangeRoot)
        .ref("_tabLight", &AwardTemplateFestivalLight::_tabLight)
        .ref("_tabExchange", &AwardTemplateFestivalLight::_tabExchange)
        .ref("m_btnHelp", &AwardTemplateFestivalLight::m_btnHelp)
        .ref("_startTimeLabel", &AwardTemplateFestivalLight::_startTimeLabel)
        .ref("_endTimeLabel", &AwardTemplateFestivalLight::_endTimeLabel)
        .ref("converPanel", &AwardTemplateFestivalLight::converPanel);
}

// ---- poem ----

bool AwardTemplateLightPoetryPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void AwardTemplateLightPoetryPopup::bindEvents() {
    onClick(_maskClick.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

void AwardTemplateLightPoetryPopup::initialize(const core::BundlePtr& bundle) {
    // A bundle without an id leaves the poem already shown untouched.
    if (!bundle || !bundle->contains("poetryId")) return;
    poetryId = bundle->getValue<int>("poetryId");
    // The characters of an earlier poem are destroyed first, otherwise the new one would be laid
    // over them.
    for (auto& column : mColumns)
        for (auto& go : column)
            if (go) engine::destroy(go.get());
    mColumns.clear();
    if (!_item || !_itemleftRoot || !_itemrightRoot) return;
    const std::string text = core::LanguageUtil::Get("Festival_PoetyID_Num" + std::to_string(poetryId));
    const std::vector<std::string> lines = core::text::split(text, ',');
    _item->setActive(true);
    for (size_t line = 0; line < lines.size(); ++line) {
        // Line 0 reads first, in the right column; each later line has its own column to the
        // left of the one before.
        engine::GameObject* root = line == 0 ? _itemrightRoot.get() : _itemleftRoot.get();
        const float x = line == 0 ? 0.0f : -yoffset * static_cast<float>(line - 1);
        std::vector<engine::Ref<engine::GameObject>> column;
        const std::string& s = lines[line];
        float k = 0;
        for (size_t at = 0; at < s.size();) {
            // One character at a time, whole UTF-8 sequences.
            size_t len = 1;
            const auto c = static_cast<unsigned char>(s[at]);
            // The lead byte gives the length: 0xE6 starts a three-byte character. Cutting inside a
            // sequence would give the label broken text.
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            engine::GameObject* go = engine::instantiate(*_item, root);
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition({x, -k * yoffset, 0});
            // substr stops at the end of the string, so a sequence cut short there is not read
            // past its end, and the loop then finishes.
            if (auto* label = go->getComponent<gui::UILabel>()) label->setText(s.substr(at, len));
            column.emplace_back(go);
            at += len;
            k += 1;
        }
        mColumns.push_back(std::move(column));
    }
    // The prototype stays active through the whole loop, since it is copied for every character,
    // and is hidden once at the end.
    _item->setActive(false);
}

void AwardTemplateLightPoetryPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_item", &AwardTemplateLightPoetryPopup::_item)
        .ref("_itemleftRoot", &AwardTemplateLightPoetryPopup::_itemleftRoot)
        .ref("_itemrightRoot", &AwardTemplateLightPoetryPopup::_itemrightRoot)
        .ref("_maskClick", &AwardTemplateLightPoetryPopup::_maskClick);
}

void registerFestivalLightPage() {
    // The page finds AwardlanternItem and AwardLantrenTaskItem on its copies with getComponent; a
    // copy without its component is skipped by the build methods, so both types are registered
    // along with the page.
    engine::ComponentTypes::add<AwardTemplateFestivalLight>("AwardTemplateFestivalLight");
    engine::ComponentTypes::add<AwardlanternItem>("AwardlanternItem");
    engine::ComponentTypes::add<AwardLantrenTaskItem>("AwardLantrenTaskItem");
    engine::ComponentTypes::add<AwardTemplateLightPoetryPopup>("AwardTemplateLightPoetryPopup");
}

}  // namespace features::events

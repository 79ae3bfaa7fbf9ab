/*
 * Shows the offer and turns clicks or a paw pull into purchases through mPurchase. The labels are
 * filled from the shared LuckyCatInfo, while the bonus comes from the last notice in mNotify. When
 * a purchase is answered, onBought stores its drops and factors, starts the cat and schedules the
 * flying numbers and banners; the cat's finish callback then releases the held role updates. The
 * cat is created only after the 3D scene has loaded, so the code has to work without one.
 */
#include "features/events/lucky_cat_panel.h"

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/animation.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/vip_request.h"
#include "features/events/event_rules.h"
#include "features/events/lucky_cat_controller.h"
#include "features/heroes/hero_3d_scene.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"
#include "script/tweener_base.h"
#include "script/tweeners.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/scene_wait.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_sprites.h"

namespace features::events {

namespace msh = module_shop;

namespace {

constexpr const char* kDuration = "{hh}:{mm}:{ss}";

// A null reference is skipped, so a widget that was not bound does not stop the rest of a refresh.
void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->setActive(shown);
}

// Switches the whole object that carries the widget, and with it the object's children.
template <typename T>
void setShown(const engine::Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject()->setActive(shown);
}

}  // namespace

void LuckyCatPanel::bindWidgets() {
    buttonBack = engine::Ref<engine::GameObject>(bindObject("buttonBack"));
    wndOneTimes = engine::Ref<engine::GameObject>(bindObject("wndOneTimes"));
    wndTenTimes = engine::Ref<engine::GameObject>(bindObject("wndTenTimes"));
    buttonLowVipLucky1 = engine::Ref<engine::GameObject>(bindObject("wndOneTimes/buttonLowVipLucky1"));
    buttonLucky10 = engine::Ref<engine::GameObject>(bindObject("wndOneTimes/buttonLucky10"));
    buttonLucky1 = engine::Ref<engine::GameObject>(bindObject("wndTenTimes/buttonLucky1"));
    textLowCost1 = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndOneTimes/buttonLowVipLucky1/textLowCost1"));
    textCost10 = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndOneTimes/buttonLucky10/textCost10"));
    textButtonLucky10 = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndOneTimes/buttonLucky10/textButtonLucky10"));
    textCost1 = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndTenTimes/buttonLucky1/textCost1"));
    textNotify = engine::Ref<gui::UILabel>(bind<gui::UILabel>("textNotify"));
    textNotifyVip = engine::Ref<gui::UILabel>(bind<gui::UILabel>("textNotifyVip"));
    wndGetMonery = engine::Ref<engine::GameObject>(bindObject("wndGetMonery"));
    textGetMonery = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndGetMonery/textGetMonery"));
    textAddPresent = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndGetMonery/textAddPresent"));
    textAddPresent2 = engine::Ref<gui::UILabel>(bind<gui::UILabel>("textAddPresent2"));
    wndActiveLeftTime = engine::Ref<engine::GameObject>(bindObject("wndActiveLeftTime"));
    textActiveLeftTime = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndActiveLeftTime/textActiveLeftTime"));
    wndActiveNext = engine::Ref<engine::GameObject>(bindObject("wndActiveNext"));
    textActiveNext = engine::Ref<gui::UILabel>(bind<gui::UILabel>("wndActiveNext/textActiveNext"));
    wndBaoJI = engine::Ref<engine::GameObject>(bindObject("wndBaoJI"));
    iconNumber1 = engine::Ref<gui::UISprite>(bind<gui::UISprite>("wndBaoJI/iconNumber1"));
    iconNumber2 = engine::Ref<gui::UISprite>(bind<gui::UISprite>("wndBaoJI/iconNumber2"));
    wndMoney = engine::Ref<engine::GameObject>(bindObject("wndMoney"));
    // Read before the first banner plays: onPlayBaoJi overwrites the scale with kBaoJiFromScale
    // and needs this value as the tween's target.
    if (wndBaoJI) mBaoJiScale = wndBaoJI->transform().localScale();
}

void LuckyCatPanel::bindEvents() {
    onClick(buttonBack.get(), [this] { onBack(); });
    onClick(buttonLucky1.get(), [this] { onLucky1(); });
    onClick(buttonLowVipLucky1.get(), [this] { onLucky1(); });
    onClick(buttonLucky10.get(), [this] { onLucky10(); });
    subscribe(core::MsgID::BUY_MONEY_INFO, [this](int32_t, const core::BundlePtr& b) {
        auto notify = b ? b->getValue<std::shared_ptr<const msh::PBMsgMoneyGoodsInfoNotify>>("info") : nullptr;
        // A message without a notice keeps the previous one. The refresh still runs, because most
        // labels read LuckyCatInfo and not the notice.
        if (notify) mNotify = std::move(notify);
        refresh();
    });
    subscribe(core::MsgID::BUY_MONEY_GOODS, [this](int32_t, const core::BundlePtr& b) { onBought(b); });
}

void LuckyCatPanel::onEnable() {
    PanelBase::onEnable();
    // The scene may finish loading after the panel is gone, so the callback holds a Ref and not a
    // bare this.
    engine::Ref<LuckyCatPanel> self(this);
    ui::changeSceneAndWait(*this, kScene, [self] {
        if (self) self->onSceneLoaded();
    });
}

void LuckyCatPanel::onSceneLoaded() {
    heroes::Hero3DScene* scene = heroes::Hero3DScene::Instance();
    if (!scene) {
        engine::Log::warning(std::string("lucky cat: the scene '") + kScene + "' has no hero 3D scene for the cat");
        return;
    }
    // Touches reach the cat's paw through a UI camera on the scene's camera.
    if (scene->animationCamera) scene->animationCamera->gameObject()->getOrAddComponent<gui::UICamera>();
    scene->HideHero(nullptr, "left");
    scene->SetFocus(false, false);
    // onEnable can run again for the same panel; a cat that still exists is kept, so there are
    // never two under the scene.
    if (mCatController) return;
    engine::Ref<LuckyCatPanel> self(this);
    // Get returns null when the prefab does not build. mCatController then stays null and onBought
    // releases the held updates itself.
    mCatController = engine::Ref<LuckyCatController>(LuckyCatController::Get(
        scene->gameObject(),
        [self] {
            if (self) self->onLucky();
        },
        [self] {
            if (self) self->onLuckyFinish();
        }));
}

void LuckyCatPanel::initialize(const core::BundlePtr& bundle) {
    PanelBase::initialize(bundle);
    LuckyCatInfo::Instance().ChangeCatPanel = false;
    setShown(wndBaoJI, false);
    // Unlike the message handler, this takes whatever the bundle holds, so a panel opened with a
    // bundle does not keep an older notice.
    if (bundle) mNotify = bundle->getValue<std::shared_ptr<const msh::PBMsgMoneyGoodsInfoNotify>>("info");
    ui::PanelManager::Instance().CloseAllPopups();
}

void LuckyCatPanel::refresh() { RefreshLuckCatInfo(mNotify); }

// Can be called repeatedly. The steps up to the cost colours need only LuckyCatInfo; notify
// matters only for the bonus that follows them.
void LuckyCatPanel::RefreshLuckCatInfo(const std::shared_ptr<const msh::PBMsgMoneyGoodsInfoNotify>& notify) {
    const LuckyCatInfo& info = LuckyCatInfo::Instance();
    // 1.
    setShown(wndOneTimes, true);
    // buttonLucky1 sits inside wndTenTimes and is hidden with it, so the single purchase on show
    // is buttonLowVipLucky1. Both call onLucky1.
    setShown(wndTenTimes, false);
    // 2.
    const LuckyCatTexts texts = luckyCatTexts(info);
    ui::setText(textNotify, core::LanguageUtil::Get(
                            texts.notifyKey, {std::to_string(info.leftLuckyTimes), std::to_string(info.maxLuckyTimes)}));
    // A null vipKey means there is no VIP line to show; the key must be tested before it is used
    // for the lookup.
    setShown(textNotifyVip, texts.vipKey != nullptr);
    if (texts.vipKey)
        ui::setText(textNotifyVip, core::LanguageUtil::Get(texts.vipKey, {std::to_string(info.nextVip),
                                                                     std::to_string(info.nextLuckyNum)}));
    ui::setText(textGetMonery, std::to_string(info.obtainMoney));
    setShown(wndGetMonery, texts.showGetMoney);
    // 3. and 4.
    ui::setText(textButtonLucky10, core::LanguageUtil::Get("LuckyCat_LeftTimes", {std::to_string(info.luckyTimes())}));
    ui::setText(textCost10, std::to_string(info.costGold10));
    ui::setText(textCost1, std::to_string(info.costGold));
    ui::setText(textLowCost1, std::to_string(info.costGold));
    // 5.
    const app::PlayerData& player = app::PlayerData::Instance();
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // Each cost is judged by itself against the player's gold and goldVol, so the price for many
    // can be red while the single price stays white.
    auto colour = [&](const engine::Ref<gui::UILabel>& label, int32_t cost) {
        if (label) label->setColor(luckyCatCostRed(player.gold, player.goldVol, cost) ? red : white);
    };
    colour(textCost10, info.costGold10);
    colour(textCost1, info.costGold);
    colour(textLowCost1, info.costGold);
    // 6.
    addPresent = false;
    if (!notify) return;
    // 7.
    if (!notify->has_buy_money_add() || notify->buy_money_add().status() == 0) {
        activeClose();
        return;
    }
    // 8.
    const msh::PBBuyMoneyAdd& add = notify->buy_money_add();
    // The sign of left_time picks the view: 90 shows the countdown and the bonus label, while 0
    // hides both and shows the time of the next bonus.
    addPresent = add.left_time() > 0;
    activeLeftTime = add.left_time();
    setShown(textAddPresent, addPresent);
    const std::string percent = "X" + std::to_string(add.add_per()) + "%";
    ui::setText(textAddPresent, percent);
    ui::setText(textAddPresent2, percent);
    setShown(wndActiveLeftTime, addPresent);
    setShown(wndActiveNext, !addPresent);
    showLeftTime();
    // Widened before multiplying, because a time in seconds such as 1700000000 times 1000 does not
    // fit in 32 bits.
    const core::DateTime next = core::TimeUtil::getDateTime(static_cast<int64_t>(add.next_time()) * 1000);
    ui::setText(textActiveNext,
            core::LanguageUtil::Get("LuckyCat_NextTime", {core::LanguageUtil::FormatTime(next, "{hh}:{mm}")}));
    // This offset and the zero position in activeClose are a pair: whichever ran last decides
    // where wndGetMonery stands.
    if (wndGetMonery) wndGetMonery->transform().setLocalPosition({-65, 0, 0});
    setShown(textAddPresent2, false);
}

// Undoes the layout of a running or coming bonus. textAddPresent is emptied and not hidden; the
// next notice with a bonus sets both its text and its visibility again.
void LuckyCatPanel::activeClose() {
    setShown(wndActiveLeftTime, false);
    setShown(wndActiveNext, false);
    setShown(textAddPresent2, false);
    ui::setText(textAddPresent, "");
    if (wndGetMonery) wndGetMonery->transform().setLocalPosition({0, 0, 0});
}

// The cast drops the fraction: with 59.9 seconds left, 59 is shown, and zero is already on screen
// during the last second.
void LuckyCatPanel::showLeftTime() {
    ui::setText(textActiveLeftTime, core::LanguageUtil::FormatTime(static_cast<int32_t>(activeLeftTime), kDuration));
}

void LuckyCatPanel::update() {
    // Comes before the bonus check, because a pending purchase needs its update whether or not a
    // countdown runs.
    if (mPurchase) mPurchase->update();
    if (!addPresent) return;
    // Counted once a frame in unscaled time, so the countdown keeps the wall clock's pace.
    if (activeLeftTime <= 0) {
        // Cleared before asking for a new offer, so one expiry sends one request and not one per
        // frame. If 0.01 s is left and a frame takes 0.016 s, the time becomes -0.006, and the
        // next frame lands here. A notice with time left starts the count again.
        addPresent = false;
        net::NetManager::Instance().GameRequest().RequestBuyMoneyInfo(0);
        return;
    }
    activeLeftTime -= world().time().unscaledDeltaTime();
    showLeftTime();
}

// More than a test: with no purchases left it also calls GetVipBuyInfo, so call it only in
// response to a player's action.
bool LuckyCatPanel::checkLucky() {
    if (LuckyCatInfo::Instance().leftLuckyTimes > 0) return true;
    // The privilege kind of the lucky cat's purchases (PRIVILEGE_LUCKY_CAT_BUY).
    charge::vip_request::GetVipBuyInfo(static_cast<charge::eVipPrivilegeKinds>(4), 0);
    return false;
}

void LuckyCatPanel::onLucky1() {
    // The order matters: checkLucky must pass before buy is tried, and mCurLuckyNum changes only
    // when buy accepts. A refused click therefore leaves the count that onBought will hand to the
    // cat.
    if (mPurchase && checkLucky() && mPurchase->buy(1)) mCurLuckyNum = 1;
}

void LuckyCatPanel::onLucky10() {
    // Read once, so the number bought and the number remembered for the animation are the same.
    const int32_t times = LuckyCatInfo::Instance().luckyTimes();
    if (mPurchase && checkLucky() && mPurchase->buy(times)) mCurLuckyNum = times;
}

void LuckyCatPanel::onBought(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const msh::PBMsgBuyMoneyGoodsRes>>("info") : nullptr;
    // Emptied before the answer is looked at, so an answer without data replays no numbers from
    // the purchase before.
    mDropList.clear();
    mBaoJiList.clear();
    if (res) {
        if (res->res_info_size() > 0)
            for (const auto& item : res->res_info(0).drop_list().props_list())
                mDropList.push_back({item.props_type(), item.props_num()});
        // The factors are matched to the drops by position: entry i belongs to drop i of the first
        // res_info. A short list is logged but does not stop the payout.
        mBaoJiList.assign(res->crit().crit_num().begin(), res->crit().crit_num().end());
        if (mBaoJiList.size() < mDropList.size())
            engine::Log::error("crit_num <  props_list.Count!! crit num:" + std::to_string(mBaoJiList.size()));
    }
    // With a cat the held updates wait for onLuckyFinish, at the end of its reward animation.
    // Every path through here must lead to releaseAnswered, or the top bar keeps its old values.
    if (mCatController) {
        mCatController->playLucky(mCurLuckyNum);
    } else if (mPurchase) {
        // No cat to pay out: the held updates arrive at once.
        mPurchase->releaseAnswered();
    }
    playGetMoney();
    core::MsgManager::Instance().SendMsg(core::MsgID::BASE_GET_MONERY);
    // Asks for the offer again, as the purchase may have changed the remaining times and the
    // costs.
    net::NetManager::Instance().GameRequest().RequestBuyMoneyInfo(0);
}

void LuckyCatPanel::onLuckyFinish() {
    if (mPurchase) mPurchase->releaseAnswered();
}

void LuckyCatPanel::playGetMoney() {
    const std::vector<double> delays = event_rules::flyingNumberDelays(static_cast<int>(mDropList.size()));
    size_t shown = 0;
    for (size_t i = 0; i < mDropList.size(); ++i) {
        if (mDropList[i].type != 1) continue;
        // Delays are used up only by currency drops, so skipped drops leave no gap. With drop
        // types 1, 5, 1 the third drop takes delays[1], but its factor is still mBaoJiList[2].
        const double d = delays[shown++];
        PlayShowMoney(mDropList[i].num, d, kMoneyShowSeconds);
        // A purchase without its factor (a short list from the server) shows no banner.
        if (i < mBaoJiList.size() && mBaoJiList[i] > 1) PlayBaoJi(mBaoJiList[i], d + 0.1, kMoneyShowSeconds);
    }
}

std::vector<std::string> LuckyCatPanel::getSpritesNamebyPower(int64_t money) {
    std::vector<std::string> names;
    for (int digit : event_rules::decimalDigits(money)) names.push_back("bao_" + std::to_string(digit));
    return names;
}

// Works on a clone of wndMoney, so several numbers can be in flight at once and the original keeps
// its place for the next one.
void LuckyCatPanel::PlayShowMoney(int64_t money, double delay, double showTime) {
    if (!wndMoney) return;
    engine::Transform* parent = wndMoney->transform().parent();
    engine::GameObject* clone = engine::instantiate(*wndMoney, parent ? parent->gameObject() : gameObject());
    if (!clone) return;
    // Hidden until its delay has passed; otherwise all numbers of a multiple purchase would appear
    // together.
    clone->setActive(false);
    const engine::Transform& from = wndMoney->transform();
    clone->transform().setLocalPosition(from.localPosition());
    clone->transform().setLocalRotation(from.localRotation());
    clone->transform().setLocalScale(from.localScale());
    // Copied by value for the lambda, which runs after this method has returned and must not refer
    // to its locals.
    const engine::Vec3 place = from.localPosition();
    engine::Ref<engine::GameObject> ref(clone);
    const float rise = static_cast<float>(showTime);
    auto show = [ref, money, place, rise] {
        if (!ref) return;
        ref->setActive(true);
        if (auto* sprites = ref->getComponent<ui::UISprites>()) sprites->setSpriteNames(getSpritesNamebyPower(money));
        // Starts kMoneyRise below the final place and climbs to it over showTime: with place.y at
        // 200 it moves from 50 to 200.
        ref->transform().setLocalPosition({place.x, place.y - kMoneyRise, place.z});
        script::TweenerPosition::To(*ref, rise, place);
    };
    // The wait is attached to the panel, not to the clone, which is still inactive. Without a
    // tweener the number is shown at once.
    if (script::TweenerDelay* wait = script::TweenerDelay::Delay(*gameObject(), static_cast<float>(delay))) {
        wait->onFinish().push_back([show](script::TweenerBase&) { show(); });
    } else {
        show();
    }
    // Counted from now, not from the moment of showing, hence the sum: a delay of 0.5 s and a rise
    // of 0.8 s give 1.3 s.
    engine::destroy(clone, delay + showTime);
}

void LuckyCatPanel::PlayBaoJi(int crit, double delay, double showTime) {
    engine::Ref<LuckyCatPanel> self(this);
    auto show = [self, crit, showTime] {
        if (self) self->onPlayBaoJi(crit, showTime);
    };
    if (script::TweenerDelay* wait = script::TweenerDelay::Delay(*gameObject(), static_cast<float>(delay))) {
        wait->onFinish().push_back([show](script::TweenerBase&) { show(); });
    } else {
        show();
    }
}

void LuckyCatPanel::onPlayBaoJi(int crit, double showTime) {
    const std::vector<int> digits = event_rules::critDigits(crit);
    // The left icon is used only for two digits or more: digits 1 and 2 fill both icons, while a
    // single 5 hides the left one and goes into iconNumber2. critDigits must return at least one
    // digit, as back() is read without a check.
    setShown(iconNumber1, digits.size() > 1);
    if (iconNumber1 && digits.size() > 1) iconNumber1->setSpriteName("bao_" + std::to_string(digits.front()));
    if (iconNumber2) iconNumber2->setSpriteName("bao_" + std::to_string(digits.back()));
    engine::Log::info("luckycat crit:" + std::to_string(crit));
    if (!wndBaoJI) return;
    wndBaoJI->setActive(true);
    // Reset on every play, so the banner grows from the small scale again even if an earlier tween
    // left it at another size.
    wndBaoJI->transform().setLocalScale({kBaoJiFromScale, kBaoJiFromScale, 1});
    gui::TweenScale* tween = gui::TweenScale::Begin(*wndBaoJI, showTime, mBaoJiScale);
    if (!tween) return;
    tween->setMethod(gui::TweenMethod::BounceIn);
    engine::Ref<engine::GameObject> banner = wndBaoJI;
    // One-shot, so each play brings its own handler and they do not pile up on the banner's tween.
    tween->onFinished.addOneShot([banner] {
        if (banner) banner->setActive(false);
    });
}

void LuckyCatPanel::onBack() {
    // The activity-battles panel is where the cat is found; without it the home screen.
    const char* path = engine::Templates::exists(kBackPath) ? kBackPath : "panels/MainMenuPanel";
    ui::PanelManager::Instance().ChangePanel(path);
}

bool LuckyCatPanel::onBackKey() {
    onBack();
    return true;
}

// The cat hangs under the scene's object and not under the panel, so it does not go with the panel
// and is destroyed here. After the reset mPurchase is null, and purchase() must no longer be
// called.
void LuckyCatPanel::onDestroy() {
    if (mCatController) engine::destroy(mCatController->gameObject());
    mCatController = nullptr;
    // Every hold goes back with the purchase.
    mPurchase.reset();
    PanelBase::onDestroy();
}

void registerLuckyCatPanel() {
    engine::ComponentTypes::add<LuckyCatPanel>("LuckyCatPanel");
    engine::ComponentTypes::add<LuckyCatController>("LuckyCatController");
}

}  // namespace features::events

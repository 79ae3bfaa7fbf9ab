/*
 * Shows what a plunder fight brought, in three popups and the card and row components they fill.
 * After a single fight the result popup unpacks the challenge reply, draws its drops and on
 * closing hands a bundle of fight data to the turn-over popup. There a click asks the server for a
 * card, the reply fills and turns it, and closing sends that same bundle on with FIGHT_END. The
 * five-at-once popup instead adds its rows one after another, a row's finish callback starting the
 * countdown to the next. Callbacks that may outlive their object hold an engine::Ref and test it
 * before use.
 */
#include "features/pvp/plunder/plunder_results.h"

#include <algorithm>

#include "assets/audio_manager.h"
#include "assets/textures/texture_loader.h"
#include "battle/logic/report_provider.h"
#include "config/proto_manager.h"
#include "core/call_if_set.h"
#include "core/const_define.h"
#include "core/game_common.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_heading.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/pack_popup.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "script/action_player.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::pvp {

namespace {

namespace mp = module_plunder;
using core::MsgID;

// Award entries with this info id are left out of the drops, both in the single result and in the
// five-at-once rows.
constexpr int kExperienceInfoId = 1;
constexpr int kCardDepth = 6;
constexpr double kDropFadeSeconds = 0.5;
// Passed to ClosePopup by the three popups here. The popup still exists during the delay, so their
// close methods keep a flag against running twice.
constexpr double kCloseDelay = 0.2;
constexpr int kItemTip = 0;  // the tip manager's item tip

using gsa_ui::text;

using gsa_ui::setShown;

using ui::setText;

void playSound(const std::string& path) {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(path);
}

// The info id wins and the plain id stands in when it is 0: an entry with info id 0 and id 5012
// gives 5012.
int entryItemId(const module_props::PBPropsInfo& entry) {
    return entry.props_info_id() != 0 ? entry.props_info_id() : entry.props_id();
}

// The table's own record, not the common item that stands in for a missing one.
bool hasItemRecord(int itemId) {
    return items::ownItemRecordOf(itemId) != nullptr;
}

// A copy of a bag-item template under `root`, active, at x, filled with the entry.
engine::GameObject* bagItem(engine::GameObject& tpl, engine::GameObject* root, const std::string& name,
                            const module_props::PBPropsInfo& entry, float x) {
    // The caller keeps track of the returned object. The template may be inactive, so the copy is
    // switched on here.
    engine::GameObject* go = engine::instantiate(tpl, root);
    go->setName(name);
    go->setActive(true);
    go->transform().setLocalPosition({x, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    // The two ids fall back on each other in opposite directions. An entry carrying just one of
    // them passes that number for both arguments, while an entry with both passes them in their
    // own places.
    if (auto* item = go->getComponent<items::PackItemBase>())
        item->setItem(entry.props_id() != 0 ? entry.props_id() : entry.props_info_id(), entryItemId(entry),
                      entry.props_type(), static_cast<int>(entry.props_num()), 0);
    return go;
}

}  // namespace

void registerPlunderResultComponents() {
    engine::ComponentTypes::add<PlunderResultRotateItem>("PlunderResultRotateItem");
    engine::ComponentTypes::add<PlunderMultiResultItem>("PlunderMultiResultItem");
}

// ---- the result popup ----

PlunderResultPopup::PlunderResultPopup()
    : m_again({MsgID::FIGHT_START}, net::NetManager::waitTimeOut(), "plunder again") {}

// The drop template sits under the drop root itself, so refresh() has to hide it and add its
// copies beside it.
void PlunderResultPopup::bindWidgets() {
    RoleInfo1 = engine::Ref(bind<ResultRoleInfo>("Offset/RoleInfo1"));
    RoleInfo2 = engine::Ref(bind<ResultRoleInfo>("Offset/RoleInfo2"));
    WinTitle = engine::Ref(bindObject("Offset/WinTitle"));
    _title = engine::Ref(bindObject("Offset/Title"));
    _mask = engine::Ref(bindObject("Mask"));
    _dropRoot = engine::Ref(bindObject("Offset/Drops"));
    _dropItem = engine::Ref(bindObject("Offset/Drops/DropItem"));
    _getGo = engine::Ref(bindObject("Offset/Get"));
    _noGetGo = engine::Ref(bindObject("Offset/NoGet"));
    _getFragmentLabel = engine::Ref(bind<gui::UILabel>("Offset/Get/Label"));
}

void PlunderResultPopup::bindEvents() {
    onClick(_mask.get(), [this] { OnClose(); });
    onClick(bindObject("Offset/BtnReplay"), [this] { onReplay(); });
    onClick(bindObject("Offset/BtnAgain"), [this] { onRePlunder(); });
    if (auto* audio = assets::AudioManager::Instance()) {
        audio->PlayMusic(std::string("stop"));
        audio->PlayOneShortSound(std::string("audio/sound/zd_shengli"));
    }
    // Only x is reset to 0; the height and depth from the layout stay.
    if (engine::GameObject* title = _title.get()) {
        title->setActive(true);
        engine::Vec3 at = title->transform().localPosition();
        at.x = 0;
        title->transform().setLocalPosition(at);
    }
}

// Prepares the data that refresh() draws. Without a challenge result it stops early, and refresh()
// then ends before adding rows.
void PlunderResultPopup::initialize(const core::BundlePtr& bundle) {
    core::callIfSet(items::itemsServices().checkLevelUp, 0.f, 0.f);
    m_bundle = bundle;
    m_res = bundle && bundle->contains("FightData")
                ? bundle->getValue<std::shared_ptr<const mp::PBPlunderChallengeResultRes>>("FightData")
                : nullptr;
    if (!m_res) {
        engine::Log::error("PlunderResultPopup without a challenge result");
        return;
    }
    // The popup follows won fights only: the report's first side is the winner.
    const module_fight::PBFightEndReport& report = m_res->end_report();
    battle::showResultRole(RoleInfo1 ? RoleInfo1->gameObject() : nullptr, report.role_display1(), true);
    battle::showResultRole(RoleInfo2 ? RoleInfo2->gameObject() : nullptr, report.role_display2(), false);
    battle::spinWinGlow(WinTitle.get());
    // The fight is won either way; this tells whether the fragment was missed. It picks between
    // the Get and NoGet groups, shows the again button and travels on to the turn-over popup.
    mPlunderAgain = m_res->plunder_result() != mp::EM_SUCCESS;
    m_drops.clear();
    for (const auto& entry : m_res->challenge_award().props_list())
        if (entry.props_info_id() != kExperienceInfoId) m_drops.push_back(entry);
    // The taken fragment comes in its own reply field, so an entry is made up for it and added
    // after the awards. Both ids are set to the same value, so either fallback finds it. With two
    // awards left after the filter, the fragment becomes the third drop.
    if (!mPlunderAgain) {
        module_props::PBPropsInfo fragment;
        fragment.set_props_info_id(m_res->plunder_frag_id());
        fragment.set_props_id(m_res->plunder_frag_id());
        fragment.set_props_num(1);
        fragment.set_props_type(module_props::DROP_TYPE_PROPS);
        m_drops.push_back(fragment);
        // A taken fragment ends the search for a target, so the selection below is closed. After a
        // miss it is left alone, since the player may plunder again.
        ui::PanelManager::Instance().ClosePopup(kPlunderTargetSelectPopup);
    }
}

void PlunderResultPopup::refresh() {
    engine::GameObject* root = gameObject();
    // The star is read from the shared FightData and not from m_res, so it follows the fight that
    // object holds when refresh() runs.
    if (engine::GameObject* star = root->findPath("Offset/WinLabel/Sprite"))
        if (auto* sprite = star->getComponent<gui::UISprite>())
            sprite->setSpriteName(battle::winStarSprite(battle::FightData::Instance().Star));
    setShown(_getGo.get(), !mPlunderAgain);
    setShown(_noGetGo.get(), mPlunderAgain);
    setShown(root->findPath("Offset/BtnAgain"), mPlunderAgain);
    engine::GameObject* tpl = _dropItem.get();
    // The template is hidden before copying; bagItem() activates the copies, so the template
    // itself never shows as an extra drop.
    if (tpl) tpl->setActive(false);
    // Drawn anew on every refresh: the rows of an earlier one go first.
    for (auto& row : m_dropRows)
        if (row) engine::destroyNow(row.get());
    // Cleared before the early returns below, so a refresh that stops there leaves an empty list
    // and no references to destroyed rows.
    m_dropRows.clear();
    if (!m_res) return;
    if (!mPlunderAgain) {
        const int fragId = m_res->plunder_frag_id();
        // Without the fragment's own record there is no name to show, and the method ends here:
        // the label keeps its text and no drop rows are drawn.
        if (!hasItemRecord(fragId)) {
            engine::Log::error("plunder result: no item record for fragment " + std::to_string(fragId));
            return;
        }
        setText(_getFragmentLabel.get(), PlunderRules::itemName(fragId));
    }
    if (!tpl || !_dropRoot) return;
    const int n = static_cast<int>(m_drops.size());
    for (int i = 0; i < n; ++i)
        m_dropRows.emplace_back(
            bagItem(*tpl, _dropRoot.get(), "Drop" + std::to_string(i), m_drops[static_cast<size_t>(i)], dropX(i, n)));
}

// Closing leads on to the turn-over cards. The flag is set first, so a second tap during the close
// delay cannot open that popup twice.
void PlunderResultPopup::OnClose() {
    if (m_closing || !m_res) return;
    m_closing = true;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("win", true);
    bundle->setValue("jump", 4);  // BattleFinishJumpTo.Plunder
    // The turn-over popup reads this and the three ids below to offer another try. It keeps the
    // whole bundle and sends it with FIGHT_END, which is how "win" and "jump" get past it.
    bundle->setValue("PlunderAgain", mPlunderAgain);
    bundle->setValue("FragId", static_cast<int>(m_res->plunder_frag_id()));
    bundle->setValue("RoleType", static_cast<int>(m_res->target_type()));
    bundle->setValue("RoleId", static_cast<int>(m_res->role_id()));
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // This popup goes after the delay while the next is requested at once, so the two overlap for
    // a moment.
    panels.ClosePopup(gameObject(), kCloseDelay, this);
    panels.ShowPopup(kPlunderTurnCardPopup, bundle);
}

// Replays the finished fight from its own report. The popup is hidden and not closed, and the
// result travels in the bundle as a shared pointer, so it stays alive during the replay.
void PlunderResultPopup::onReplay() {
    if (!m_res) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(
        "report", std::shared_ptr<::battle::IFightReportProvider>(
                      std::make_shared<::battle::FightReportReplayProvider>(m_res->end_report())));
    bundle->setValue("FightData", m_res);
    bundle->setValue("isReplay", true);
    bundle->setValue("fightType", static_cast<int>(battle::FightData::Plunder));
    gameObject()->setActive(false);  // the battle end shows it again
    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_START, bundle);
}

void PlunderResultPopup::onRePlunder() {
    if (!m_res || !mPlunderAgain) return;
    // With no token left, the purchase offer is requested in place of a fight that could not be
    // paid for.
    if (PlunderRules::held(items::ItemConfig::Plunder_Token_Item) < 1) {
        PlunderRequest::PlunderTokenGetGoodsInfo();
        return;
    }
    const int roleId = m_res->role_id(), type = m_res->target_type(), fragId = m_res->plunder_frag_id();
    // The lambda captures the locals by reference, so it relies on send() running it before
    // returning. The last argument is true here and false when the turn-over popup asks again.
    m_again.send([&] { PlunderRequest::PlunderChallenge(roleId, type, fragId, true); });
}

// ---- one turn-over card ----

void PlunderResultRotateItem::describe(engine::Fields& f) { f.value("Duration", &PlunderResultRotateItem::Duration); }

// Finds the parts of the card and puts it face down. Parts that are missing stay null, and the
// later steps test for that.
void PlunderResultRotateItem::awake() {
    engine::Transform* root = cachedTransform();
    if (engine::Transform* t = root->find("RotateRoot")) RotateRoot = engine::Ref(t->gameObject());
    if (engine::Transform* t = root->find("RotateRoot/Forward")) forward = engine::Ref(t->gameObject());
    if (engine::Transform* t = root->find("RotateRoot/Forward/CardRoot")) _cardRoot = engine::Ref(t->gameObject());
    Background = engine::Ref(FindChildComp<gui::UITexture>("RotateRoot/Background"));
    ItemName = engine::Ref(FindChildComp<gui::UILabel>("RotateRoot/Forward/ItemName"));
    ItemNum = engine::Ref(FindChildComp<gui::UILabel>("RotateRoot/Forward/NumBg/ItemNum"));
    // Face down: the face side and its texts wait for the second half of the turn.
    setShown(_cardRoot.get(), false);
    if (ItemName) ItemName->gameObject()->setActive(false);
    // The number's parent is hidden with it, so its background does not show on a face-down card.
    if (ItemNum && ItemNum->gameObject()->parent()) ItemNum->gameObject()->parent()->setActive(false);
    engine::Ref<PlunderResultRotateItem> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())
                  ->subscribeClick([self](engine::GameObject&) { if (self) self->OnClick(); }, this);
}

// Loads the turn effect ahead of time and keeps it inactive until playEffect(), then starts the
// idle motion.
void PlunderResultRotateItem::start() {
    if (engine::GameObject* effect = core::GameCommon::AddUIEffect(gameObject(), kTurnEffect)) {
        effect->setActive(false);
        effect->transform().setLocalPosition({0, 0, 0});
        effect->transform().setLocalScale({1, 1, 1});
        effect->transform().setLocalEulerAngles({0, 0, 0});
        mEffect = engine::Ref(effect);
    }
    // A card may already have been turned before start() runs. RotateCard() can stop only an idle
    // player that exists, so starting one now would move a card that is turning.
    if (mIsOver) return;
    const engine::Vec3 at = cachedTransform()->localPosition();
    script::ActionPlayer& idle = script::ActionPlayer::Get(*gameObject());
    // The script receives the card's resting local position as x, y and z, so it need not know
    // which card it moves.
    idle.setVariables(script::FloatVariableMaps{{{"x", at.x}, {"y", at.y}, {"z", at.z}}});
    idle.playAction(kIdleScript);
}

// Puts the real card on the hidden face, replacing an earlier one. It has to run before
// RotateCard(), because the end of the turn shows the name and colour stored here.
void PlunderResultRotateItem::createCard(int32_t id, int32_t infoId, int32_t type) {
    if (m_card) engine::destroyNow(m_card->gameObject());
    ui::CardBase* card = ui::CardCreater::CreateCard(id, infoId, type);
    m_card = engine::Ref(card);
    // When no card could be made, the name and colour keep their former values.
    if (!card) return;
    engine::GameObject* parent = _cardRoot ? _cardRoot.get() : gameObject();
    card->gameObject()->setParent(parent, false);
    card->transform().setLocalPosition({0, 0, 0});
    card->transform().setLocalScale({1, 1, 1});
    // Half a turn about the vertical axis: it faces forward once the card has turned.
    card->transform().setLocalEulerAngles({0, 180, 0});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
    mItemName = card->CardName();
    mColor = card->CardColor();
}

void PlunderResultRotateItem::setBackground(const std::shared_ptr<engine::Texture2D>& texture) {
    if (Background && texture) Background->setMainTexture(texture);
}

// Only the text and the number are stored here. The badge appears at the half turn, and just for
// counts above 1: a count of 3 shows, a count of 1 stays hidden.
void PlunderResultRotateItem::setItemCount(int count) {
    mItemCount = count;
    setText(ItemNum.get(), text("Common_Multiply", {std::to_string(count)}));
}

void PlunderResultRotateItem::playEffect() {
    playSound("db_fan");
    engine::GameObject* effect = mEffect.get();
    if (!effect) return;
    effect->setActive(true);
    // The effect is destroyed after its running time, so it plays once per card; a later call
    // would give the sound alone.
    engine::destroy(effect, kEffectSeconds);
}

// Turns the card in two halves, 0 to 90 degrees showing the back and 90 to 180 showing the face,
// with the swap between them. If the root or a tween is missing, the remaining steps run at once,
// so the callback is still reached and the popup is not left waiting.
void PlunderResultRotateItem::RotateCard(std::function<void()> callback) {
    // Set when the turn begins, not when it ends, so start() will not begin the idle motion on a
    // card that is turning.
    mIsOver = true;
    m_done = std::move(callback);
    // The idle motion must stop before the turn, and the scale goes back to 1 in case the motion
    // had changed it.
    if (auto* idle = gameObject()->getComponent<script::ActionPlayer>()) idle->stop();
    cachedTransform()->setLocalScale({1, 1, 1});
    engine::GameObject* root = RotateRoot.get();
    if (!root) {
        secondHalf();
        return;
    }
    root->transform().setLocalEulerAngles({0, 0, 0});
    // Half the duration goes to each part: with a Duration of 0.6, the back turns away for 0.3
    // seconds and the face comes round in the next 0.3.
    gui::TweenRotation* turn = gui::TweenRotation::Begin(*root, Duration / 2.0, {0, 90, 0});
    if (!turn) {
        secondHalf();
        return;
    }
    turn->setFrom({0, 0, 0});
    engine::Ref<PlunderResultRotateItem> self(this);
    turn->onFinished.addOneShot([self] { if (self) self->secondHalf(); });
}

void PlunderResultRotateItem::secondHalf() {
    // At 90 degrees the card is edge-on, so the swap of depths cannot be seen. The face goes to 1
    // and the back to 0; without this the back would still cover the face after the turn.
    if (Background) Background->setDepth(0);
    if (forward)
        if (auto* face = forward->getComponent<gui::UIWidget>()) face->setDepth(1);
    setShown(_cardRoot.get(), true);
    if (ItemNum && ItemNum->gameObject()->parent()) ItemNum->gameObject()->parent()->setActive(mItemCount > 1);
    engine::Ref<PlunderResultRotateItem> self(this);
    // Runs either from the finished tween or directly when there is none. It holds its own
    // reference, as the card may be destroyed during the turn.
    auto landed = [self] {
        if (!self) return;
        if (self->ItemName) {
            self->ItemName->gameObject()->setActive(true);
            self->ItemName->setText(PlunderRules::coloured(self->mItemName, self->mColor));
        }
        // The callback is moved to a local and called last. Nothing of the item is touched
        // afterwards, so the callback may change the card freely.
        if (auto done = std::move(self->m_done)) done();
    };
    gui::TweenRotation* turn =
        RotateRoot ? gui::TweenRotation::Begin(*RotateRoot, Duration / 2.0, {0, 180, 0}) : nullptr;
    if (!turn) {
        landed();
        return;
    }
    // The second half starts where the first one stopped, at 90 degrees, so the motion reads as a
    // single turn.
    turn->setFrom({0, 90, 0});
    turn->onFinished.addOneShot(landed);
}

// The popup withdraws a card from play by emptying OnCardClick; a click then does nothing.
void PlunderResultRotateItem::OnClick() {
    if (OnCardClick) OnCardClick(mIndex);
}

// ---- the turn-over cards ----

PlunderTurnCardPopup::PlunderTurnCardPopup()
    : m_turn({MsgID::PLUNDER_RESULT_CARD}, net::NetManager::waitTimeOut(), "plunder card"),
      m_again({MsgID::FIGHT_START}, net::NetManager::waitTimeOut(), "plunder again") {}

void PlunderTurnCardPopup::bindWidgets() {
    _rotateCradRoot = engine::Ref(bindObject("Offset/Cards"));
    _rotateCardItem = engine::Ref(bindObject("Offset/Cards/CardItem"));
    _btnTitle = engine::Ref(bindObject("Offset/BtnTitle"));
    _mask = engine::Ref(bindObject("Mask"));
    _zhuli = engine::Ref(bind<gui::UITexture>("Offset/Zhuli"));
    _drop = engine::Ref(bind<gui::UILabel>("Offset/Drop"));
    _btnAgain = engine::Ref(bindObject("Offset/BtnAgain"));
    // The template stays hidden; buildCards() places active copies of it in the slots.
    setShown(_rotateCardItem.get(), false);
}

void PlunderTurnCardPopup::bindEvents() {
    onClick(_mask.get(), [this] { OnClose(); });
    onClick(_btnAgain.get(), [this] { OnAgain(); });
    // The cards are built once their back has arrived; a popup gone by then gives it back.
    using Self = engine::Ref<PlunderTurnCardPopup>;
    assets::TextureLoader::LoadQueue<Self>(
        kCardBack,
        [](std::shared_ptr<engine::Texture2D> texture, Self self) {
            if (!self) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            // A null texture is passed on too: the cards are still built, just without a back
            // picture, so the player can go on.
            self->buildCards(std::move(texture));
        },
        Self(this), true);
    subscribe(MsgID::PLUNDER_RESULT_CARD, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle && bundle->contains("Res")
                       ? bundle->getValue<std::shared_ptr<const mp::PBPlunderCardTurnOverRes>>("Res")
                       : nullptr;
        if (res) onCards(*res);
    });
    assets::TextureLoader::LoadQueue<Self>(
        kAssistant,
        [](std::shared_ptr<engine::Texture2D> texture, Self self) {
            // Unlike the card back, this picture is decoration, so a failed load needs no further
            // step.
            if (!texture) return;
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->onAssistant(std::move(texture));
        },
        Self(this), true);
    // Closing and plundering again stay blocked until the turn-over has ended.
    setButtonEnable(false);
    if (_drop) _drop->gameObject()->setActive(false);
}

// Reads what the result popup packed and keeps the bundle for FIGHT_END. Missing ids leave their
// fields as they were, while a missing "PlunderAgain" counts as false.
void PlunderTurnCardPopup::initialize(const core::BundlePtr& bundle) {
    mBundle = bundle;
    if (bundle) {
        mPlunderAgain = bundle->contains("PlunderAgain") && bundle->getValue<bool>("PlunderAgain");
        if (bundle->contains("FragId")) mFragId = bundle->getValue<int>("FragId");
        if (bundle->contains("RoleType")) mRoleType = bundle->getValue<int>("RoleType");
        if (bundle->contains("RoleId")) mRoleId = bundle->getValue<int>("RoleId");
    }
}

void PlunderTurnCardPopup::buildCards(std::shared_ptr<engine::Texture2D> texture) {
    if (texture) mBackgroundTex = std::move(texture);
    engine::GameObject* tpl = _rotateCardItem.get();
    engine::GameObject* slots = _rotateCradRoot.get();
    // Cards that exist already are kept, so a second call cannot put two in one slot.
    if (!tpl || !slots || !mRotateItems.empty()) return;
    for (int i = 0; i < kCards; ++i) {
        engine::GameObject* slot = slots->findPath("Slot" + std::to_string(i));
        if (!slot) continue;
        engine::GameObject* go = engine::instantiate(*tpl, slot);
        go->setName("Card");
        go->setActive(true);
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<PlunderResultRotateItem>();
        if (!item) continue;
        item->setBackground(mBackgroundTex);
        item->setIndex(i);
        engine::Ref<PlunderTurnCardPopup> self(this);
        // Each card holds a checked reference to the popup, so a click that arrives after the
        // popup has gone is ignored.
        item->OnCardClick = [self](int index) { if (self) self->onCardClick(index); };
        mRotateItems.emplace_back(item);
    }
}

// Takes over the texture. It is kept for PreDestroy() to give back, or given back at once when
// there is no widget to show it.
void PlunderTurnCardPopup::onAssistant(std::shared_ptr<engine::Texture2D> texture) {
    if (!_zhuli) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    _zhuli->setMainTexture(texture);
    m_zhuliTex = std::move(texture);
}

// Applies the stored state again, so a refresh in the middle of the turn-over cannot unlock the
// buttons early.
void PlunderTurnCardPopup::refresh() { setButtonEnable(m_buttonsOn); }

// The mask's collider follows the buttons, so a tap beside the cards cannot close the popup early.
// The again button also needs mPlunderAgain: once the fragment is won, switching on shows the
// title and leaves that button hidden.
void PlunderTurnCardPopup::setButtonEnable(bool on) {
    m_buttonsOn = on;
    setShown(_btnAgain.get(), on && mPlunderAgain);
    setShown(_btnTitle.get(), on);
    if (engine::GameObject* mask = _mask.get())
        if (auto* box = mask->getComponent<engine::BoxCollider>()) box->setEnabled(on);
}

// Any index outside the list gives null, including the -1 that stands for no choice.
PlunderResultRotateItem* PlunderTurnCardPopup::card(int index) const {
    if (index < 0 || index >= static_cast<int>(mRotateItems.size())) return nullptr;
    return mRotateItems[static_cast<size_t>(index)].get();
}

bool PlunderTurnCardPopup::turned(int index) const {
    const PlunderResultRotateItem* item = card(index);
    return item && item->IsOver();
}

// An empty list is not finished, or the buttons could open before the cards exist. A card that has
// been destroyed counts as turned, so it cannot hold the popup up.
bool PlunderTurnCardPopup::allTurned() const {
    return !mRotateItems.empty() && std::all_of(mRotateItems.begin(), mRotateItems.end(), [](const auto& item) {
        return !item || item->IsOver();
    });
}

void PlunderTurnCardPopup::onCardClick(int index) {
    // One card at a time: a choice waits for the reply and for the chosen card to turn.
    if (mSelectCardIndex != -1 && turned(mSelectCardIndex)) return;
    PlunderResultRotateItem* item = card(index);
    if (!item || item->IsOver()) return;
    // The choice is recorded only when the request was really sent. A refused send leaves the
    // earlier choice in place, and the reply on its way is then shown on the card it was meant
    // for.
    if (m_turn.send([] { PlunderRequest::PlunderCardTurn(); })) mSelectCardIndex = index;
}

// Fills a card while it is still face down; turning it is a separate step.
void PlunderTurnCardPopup::showCard(int index, const module_props::PBPropsInfo& entry) {
    PlunderResultRotateItem* item = card(index);
    if (!item) return;
    item->createCard(entry.props_id(), entryItemId(entry), entry.props_type());
    item->setItemCount(static_cast<int>(entry.props_num()));
    item->setPropsType(entry.props_type());
}

// Shows the reply on the chosen card. One entry means the turn-over may go on, more than one means
// it ends and the rest are revealed too. A reply with no choice pending, or before the cards are
// built, is ignored.
void PlunderTurnCardPopup::onCards(const mp::PBPlunderCardTurnOverRes& res) {
    const int chosen = mSelectCardIndex;
    if (mRotateItems.empty() || chosen < 0 || !card(chosen)) return;
    if (res.cards_turn_over_size() == 0) {
        // Nothing to show: the choice opens again rather than staying blocked.
        engine::Log::warning("plunder card reply without cards");
        mSelectCardIndex = -1;
        return;
    }
    // Copied and not referenced, because the callback below needs it after the turn, when the
    // reply may be gone.
    const module_props::PBPropsInfo first = res.cards_turn_over(0);
    showCard(chosen, first);
    const bool ends = res.cards_turn_over_size() > 1;
    if (ends) {
        // The turn-over ends: the other face-down cards show the next entries, in card order,
        // as far as the list goes; none of them can be chosen any more.
        int next = 1;
        for (int i = 0; i < static_cast<int>(mRotateItems.size()); ++i) {
            PlunderResultRotateItem* item = card(i);
            if (!item || item->IsOver()) continue;
            // This comes before the test for the chosen card, so that one stops taking clicks as
            // well. With cards 0, 1 and 2 face down, card 1 chosen and three entries, card 1 shows
            // entry 0, card 0 entry 1 and card 2 entry 2.
            item->OnCardClick = nullptr;
            if (i == chosen) continue;
            if (next < res.cards_turn_over_size()) showCard(i, res.cards_turn_over(next++));
        }
    }
    PlunderResultRotateItem* item = card(chosen);
    item->playEffect();
    engine::Ref<PlunderTurnCardPopup> self(this);
    // The rest waits until the chosen card has landed, so its prize is seen before the others
    // turn.
    item->RotateCard([self, chosen, first, ends] {
        if (self) self->chosenTurned(chosen, first, ends);
    });
}

// Runs when the chosen card has landed: announces the prize, then either reveals the others or
// lets the player choose again.
void PlunderTurnCardPopup::chosenTurned(int index, const module_props::PBPropsInfo& first, bool ends) {
    const int firstId = entryItemId(first);
    if (hasItemRecord(firstId) && _drop) {
        _drop->gameObject()->setActive(true);
        _drop->setText(text("Plunder_Get", {PlunderRules::itemName(firstId)}));
        _drop->setAlpha(0);
        gui::TweenAlpha::Begin(*_drop->gameObject(), kDropFadeSeconds, 1.0f);
        // The wanted fragment came from the card, so another fight for it is not offered. This
        // must precede setButtonEnable(), which reads the flag to decide on the again button.
        if (firstId == mFragId) mPlunderAgain = false;
    }
    if (ends) {
        // The others turn together with no callback, and the buttons open at once without waiting
        // for them to land.
        for (auto& other : mRotateItems)
            if (other && !other->IsOver()) other->RotateCard({});
        setButtonEnable(true);
    }
    if (PlunderResultRotateItem* item = card(index)) item->OnCardClick = nullptr;
    // Clearing the choice lets onCardClick() accept the next card.
    mSelectCardIndex = -1;
    // Covers the case where single-entry replies have turned the cards one by one and no reply
    // with several entries ended it.
    if (allTurned()) setButtonEnable(true);
}

// Closing works once the buttons are on. FIGHT_END carries the bundle from the result popup, so
// its receivers get "win", "jump" and the ids set there.
void PlunderTurnCardPopup::OnClose() {
    if (!m_buttonsOn || m_closing) return;
    m_closing = true;
    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END, mBundle, 0.0);
    ui::PanelManager::Instance().ClosePopup(gameObject(), kCloseDelay, this);
}

void PlunderTurnCardPopup::OnAgain() {
    if (!m_buttonsOn || !mPlunderAgain) return;
    // The same token rule as in the result popup: without one, the purchase offer is requested.
    if (PlunderRules::held(items::ItemConfig::Plunder_Token_Item) < 1) {
        PlunderRequest::PlunderTokenGetGoodsInfo();
        return;
    }
    const int roleId = mRoleId, type = mRoleType, fragId = mFragId;
    m_again.send([&] { PlunderRequest::PlunderChallenge(roleId, type, fragId, false); });
}

// Gives both pictures back to the loader. Pictures arriving after the popup has gone are unloaded
// in the load callbacks, so each is returned by one of the two ways.
void PlunderTurnCardPopup::PreDestroy() {
    PanelBase::PreDestroy();
    if (mBackgroundTex) assets::TextureLoader::Unload(mBackgroundTex);
    if (m_zhuliTex) assets::TextureLoader::Unload(m_zhuliTex);
    mBackgroundTex.reset();
    m_zhuliTex.reset();
}

// ---- one five-at-once row ----

void PlunderMultiResultItem::describe(engine::Fields& f) {
    f.value("m_fromPosX", &PlunderMultiResultItem::m_fromPosX)
        .value("m_durationTime", &PlunderMultiResultItem::m_durationTime);
}

void PlunderMultiResultItem::awake() {
    _textSweep = engine::Ref(FindChildComp<gui::UILabel>("Title"));
    _gotLabel = engine::Ref(FindChildComp<gui::UILabel>("Got"));
    _noGotLabel = engine::Ref(FindChildComp<gui::UILabel>("NoGot"));
    if (engine::Transform* t = cachedTransform()->find("Awards")) _turnAwardRoot = engine::Ref(t->gameObject());
    if (engine::Transform* t = cachedTransform()->find("Awards/AwardItem")) _turnItem = engine::Ref(t->gameObject());
    setShown(_turnItem.get(), false);
}

// Fills one row: the fight's drops without the filtered entry, then the turned cards, then the
// fragment if it was taken. The awards slide in one after another, and the last one to land
// reports the row as finished.
void PlunderMultiResultItem::initialize(PlunderMultiItemData data) {
    // Stored first, so it is in place before a slide or a tap can finish the row.
    mOnGridListDraw = std::move(data.onFinish);
    setText(_textSweep.get(), text("Plunder_Multi", {std::to_string(data.rank)}));
    m_awards.clear();
    for (const auto& entry : data.battleDrop.props_list())
        if (entry.props_info_id() != kExperienceInfoId) m_awards.push_back(entry);
    m_awards.insert(m_awards.end(), data.turnDrops.begin(), data.turnDrops.end());
    const bool took = data.result == mp::EM_SUCCESS;
    setShown(_gotLabel ? _gotLabel->gameObject() : nullptr, took);
    setShown(_noGotLabel ? _noGotLabel->gameObject() : nullptr, !took);
    if (took) {
        if (!hasItemRecord(data.fragId)) {
            engine::Log::error("Not Fount ItemId : " + std::to_string(data.fragId));
            m_awards.clear();
            return;
        }
        setText(_gotLabel.get(), text("Plunder_MultiResult", {PlunderRules::itemName(data.fragId)}));
        module_props::PBPropsInfo fragment;
        fragment.set_props_id(data.fragId);
        fragment.set_props_info_id(data.fragId);
        fragment.set_props_type(module_props::DROP_TYPE_PLUNDER_FRAG);
        fragment.set_props_num(1);
        m_awards.push_back(fragment);
    }
    engine::GameObject* tpl = _turnItem.get();
    if (!tpl || !_turnAwardRoot) return;
    float w = 0;
    // The template's collider width is the spacing. At a width of 90 the awards rest at 0, 90 and
    // 180; without a collider they share one place.
    if (auto* box = tpl->getComponent<engine::BoxCollider>()) w = box->size().x;
    const int n = static_cast<int>(m_awards.size());
    for (int i = 0; i < n; ++i) {
        const float x = w * static_cast<float>(i);
        const module_props::PBPropsInfo& award = m_awards[static_cast<size_t>(i)];
        engine::GameObject* go = bagItem(*tpl, _turnAwardRoot.get(), "Award" + std::to_string(i), award, x + m_fromPosX);
        // A press and hold shows the award's item tip.
        if (const auto& registerTip = items::itemsServices().registerTipEvent) {
            // The tip callback takes a copy of the id, so it does not depend on m_awards staying
            // unchanged.
            const int shown = entryItemId(award);
            registerTip(go, [shown] { return shown; }, kItemTip);
        }
        // The delay grows by one duration per award, so one starts as the one before lands. At 0.2
        // seconds the third starts after 0.4 and lands at 0.6. It was placed m_fromPosX away from
        // its final x and slides back to it.
        gui::TweenPosition* slide =
            gui::TweenPosition::Begin(*go, m_durationTime, {x, 0, 0}, static_cast<double>(i) * m_durationTime);
        if (!slide) continue;
        tweenArray.emplace_back(slide);
        // The last award has the longest delay, so its landing means the whole row is in.
        if (i == n - 1) {
            engine::Ref<PlunderMultiResultItem> self(this);
            slide->onFinished.addOneShot([self] { if (self) self->finish(); });
        }
    }
}

// Puts the awards at their final places at once and finishes the row without waiting for the
// tweens.
void PlunderMultiResultItem::OnTapFinish() {
    for (auto& slide : tweenArray)
        if (slide) slide->setTweenFactor(1.0f);
    finish();
}

void PlunderMultiResultItem::finish() {
    // A tap and the last slide can both arrive here. The flag lets one of them through, so the
    // popup never counts a row twice.
    if (m_finished) return;
    m_finished = true;
    if (auto done = std::move(mOnGridListDraw)) done(*this);
}

// ---- the five-at-once results ----

PlunderMultiResultPopup::PlunderMultiResultPopup() = default;

void PlunderMultiResultPopup::bindWidgets() {
    m_list = engine::Ref(bindObject("Offset/List"));
    m_template = engine::Ref(bindObject("Offset/List/Template"));
    m_scroll = engine::Ref(bind<gui::UIScrollView>("Offset/List"));
    setShown(m_template.get(), false);
    // No dragging while rows are still coming in.
    if (m_scroll) m_scroll->setEnabled(false);
}

// The background handles both taps: the first hurries the rows, the second closes the popup.
void PlunderMultiResultPopup::bindEvents() {
    onClick(bindObject("Background"), [this] { OnBackgroundTap(); });
    onClick(bindObject("Offset/BtnClose"), [this] { OnClose(); });
    playSound("audio/sound/zd_shengli");
}

void PlunderMultiResultPopup::initialize(const core::BundlePtr& bundle) {
    core::callIfSet(items::itemsServices().checkLevelUp, 0.f, 0.f);
    m_res = bundle && bundle->contains("Res")
                ? bundle->getValue<std::shared_ptr<const mp::PBPlunderChallengeX5Res>>("Res")
                : nullptr;
    if (!m_res) {
        engine::Log::error("PlunderMultiResultPopup without results");
        return;
    }
    // One success among the fights is enough; the flag goes out with PLUNDER_MULTI_FINISH on
    // closing.
    for (const auto& result : m_res->results())
        if (result.plunder_result() == mp::EM_SUCCESS) mGot = true;
    // Starts the countdown for the first row; update() does the rest.
    m_untilNext = appendDeltaTime;
}

// Gives null outside the list, so asking for the row before the first is harmless.
PlunderMultiResultItem* PlunderMultiResultPopup::row(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[static_cast<size_t>(index)].get();
}

bool PlunderMultiResultPopup::listDraggable() const { return m_scroll && m_scroll->enabled(); }

// Adds the row for one result and starts its slides. Rows stack downwards: at a height of 100, row
// 2 sits at y -200.
void PlunderMultiResultPopup::showRow(int index) {
    if (!m_res || !m_template || !m_list || index >= m_res->results_size()) return;
    const mp::PBPlunderX5Result& result = m_res->results(index);
    engine::GameObject* go = engine::instantiate(*m_template, m_list.get());
    go->setName("Row" + std::to_string(index));
    go->setActive(true);
    go->transform().setLocalPosition({0, -kRowHeight * static_cast<float>(index), 0});
    // Counted before the row is filled, because rowFinished() compares this number with the total
    // to tell whether another row follows.
    m_shown = index + 1;
    // A tap on a row is a tap on the background behind it.
    onClick(go, [this] { OnBackgroundTap(); });
    // The new row scrolls into view once the rows fill the list.
    if (m_scroll && index >= kRowsInView) m_scroll->moveRelative({0, kRowHeight, 0});
    auto* item = go->getComponent<PlunderMultiResultItem>();
    if (!item) return;
    m_rows.emplace_back(item);
    // Set before initialize(), which reads both values when it creates the slides. Awards then
    // start at their final places and land almost at once.
    if (m_fast) {
        item->m_durationTime = 0.001f;
        item->m_fromPosX = 0;
    }
    PlunderMultiResultItem::PlunderMultiItemData data;
    // The index counts from 0, the title shown to the player from 1.
    data.rank = index + 1;
    data.fragId = m_res->plunder_frag_id();
    data.result = result.plunder_result();
    data.turnDrops.assign(result.cards_turn_over().begin(), result.cards_turn_over().end());
    data.battleDrop = result.challenge_award();
    engine::Ref<PlunderMultiResultPopup> self(this);
    data.onFinish = [self](PlunderMultiResultItem&) { if (self) self->rowFinished(); };
    item->initialize(std::move(data));
}

void PlunderMultiResultPopup::rowFinished() {
    // The next row follows the one that finished, after the append delay; after the last the
    // list may be dragged.
    if (m_res && m_shown < m_res->results_size()) {
        m_untilNext = appendDeltaTime;
        return;
    }
    if (m_scroll) m_scroll->setEnabled(true);
}

// Counts down to the next row. A negative m_untilNext means a row is still sliding in, so nothing
// happens until rowFinished() sets the delay again. Closing stops the count, so no rows are added
// during the close delay.
void PlunderMultiResultPopup::update() {
    if (!m_res || m_closed || m_untilNext < 0 || m_shown >= m_res->results_size()) return;
    m_untilNext -= engine::World::current().time().deltaTime();
    if (m_untilNext > 0) return;
    // Must come before showRow(): if the row finishes within that call, rowFinished() sets a new
    // delay, which a later assignment here would wipe out.
    m_untilNext = -1;  // until the new row finishes
    showRow(m_shown);
}

// Taps are counted and not timed, so the second closes the popup even while rows are still
// arriving. Further taps do nothing.
void PlunderMultiResultPopup::OnBackgroundTap() {
    ++clickTimes;
    if (clickTimes == 1) {
        // The remaining rows come at once, and the one sliding in lands now.
        m_fast = true;
        // Shortened before OnTapFinish() below, because that leads to rowFinished(), which copies
        // this delay for the next row.
        appendDeltaTime = 0.001;
        // Shortens a running countdown only. The negative waiting value is not above the delay, so
        // it stays and no second row starts early.
        if (m_untilNext > appendDeltaTime) m_untilNext = appendDeltaTime;
        if (PlunderMultiResultItem* last = row(m_shown - 1)) last->OnTapFinish();
    } else if (clickTimes == 2) {
        OnClose();
    }
}

// Closes at once, without the hurrying step of the first tap, and reports the key as handled.
bool PlunderMultiResultPopup::onBackKey() {
    OnClose();
    return true;
}

void PlunderMultiResultPopup::OnClose() {
    if (m_closed) return;
    // Set before the message goes out, so a handler that leads back here cannot send it twice. It
    // also stops update().
    m_closed = true;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("got", mGot);
    core::MsgManager::Instance().SendMsg(MsgID::PLUNDER_MULTI_FINISH, bundle);
    ui::PanelManager::Instance().ClosePopup(gameObject(), kCloseDelay, this);
}

}  // namespace features::pvp

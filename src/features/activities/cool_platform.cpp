/*
 * Drives the page of a challenge activity and the popup that lists its award ladder. The tables at
 * the top supply the battle, the button text, the role picture and the ladder steps. setData
 * stores the activity id and then refreshes the count and the battle details, and two bus messages
 * repeat that refresh later. The start button opens the gate popup with the battle id and the call
 * that enters the fight. The award button opens AwardDescriptionPopup, which makes one
 * ActiveCoolPlatformAwardItem per ladder step from the table that fits the activity.
 */
#include "features/activities/cool_platform.h"

#include <algorithm>

#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/activities/active_battle_request.h"
#include "features/activities/active_challenge_award_description_config.h"
#include "features/activities/active_coolpltaform_battle_config.h"
#include "features/activities/fair_award_configs.h"
#include "features/activities/qlt_award_description_config.h"
#include "features/items/item_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::activities {

// ---- the tables ----

ActiveCoolpltaformBattleConfig::ActiveCoolpltaformBattleConfig()
    : TableLoader(config::ConfigFile::active_coolpltaform_battle_config, config::TableRead::WholeAtCreation) {
    // Rows are stored under their activity id, so if an id is repeated the last row read is the
    // one kept.
    for (const auto& row : getAllRecords())
        mConfigs[row->activebattleid()] = {row->activebattleid(), row->battleid(), row->startfightbtntex(),
                                           row->roleresid(), row->tipstex()};
}

std::vector<ActiveCoolpltaformBattleConfig::ActiveCoolpltaformBattleConfigData>
ActiveCoolpltaformBattleConfig::getAllAwardData() const {
    std::vector<ActiveCoolpltaformBattleConfigData> out;
    for (const auto& [id, data] : mConfigs) out.push_back(data);
    return out;
}

// An activity without a row gives -1.
int32_t ActiveCoolpltaformBattleConfig::getBattleId(int32_t activeId) const {
    auto it = mConfigs.find(activeId);
    return it == mConfigs.end() ? -1 : it->second.BattleId;
}

QltAwardDescriptionConfig::QltAwardDescriptionConfig()
    : TableLoader(config::ConfigFile::qlt_award_description_config, config::TableRead::WholeAtCreation) {
    // The rows stay in a plain list in the order read, because the popup uses a row's position to
    // place it on the ladder.
    for (const auto& r : getAllRecords())
        mConfigs.push_back({r->roundnum(), r->award1(), r->award1type(), r->award1count(),
                            r->award2(), r->award2type(), r->award2count()});
}

std::vector<QltAwardDescriptionConfig::QltAwardDescriptionConfigData> QltAwardDescriptionConfig::getAllAwardData() const {
    return mConfigs;
}

ActiveChallengeAwardDescriptionConfig::ActiveChallengeAwardDescriptionConfig()
    : TableLoader(config::ConfigFile::active_challenge_award_description_config, config::TableRead::WholeAtCreation) {
    for (const auto& r : getAllRecords())
        mConfigs.push_back({r->key(), r->damage(), r->award1(), r->award1type(), r->award1count(),
                            r->award2(), r->award2type(), r->award2count()});
}

std::vector<ActiveChallengeAwardDescriptionConfig::ActiveChallengeAwardDescriptionConfigData>
ActiveChallengeAwardDescriptionConfig::getAllAwardData() const {
    return mConfigs;
}

// A row is converted on the first request and shared afterwards, so callers asking for the same
// type get the same object. A type without a row returns null and is not remembered, so the next
// request looks it up again.
std::shared_ptr<const FairAwardConfigs::FairAwardData> FairAwardConfigs::getAwardData(int32_t awardType) {
    if (auto it = mConfigs.find(awardType); it != mConfigs.end()) return it->second;
    auto row = getRecord(awardType);
    if (!row) return nullptr;
    auto data = std::make_shared<FairAwardData>(FairAwardData{row->awardtype(), row->icon_name(), row->title(),
                                                              row->awarddes(), row->propstype(), row->propsid(),
                                                              row->propsnum(), row->resid(), row->talkdes(), row->effect()});
    mConfigs[data->GridType] = data;
    return data;
}

// ---- the award tip ----

void ActiveQltAwardTip::describe(engine::Fields& f) { f.value("mItemId", &ActiveQltAwardTip::mItemId); }

// The tip manager receives a function, not the number, so the id is read when the function is
// called and a later change of mItemId is seen. Once the component is gone the function answers 0.
void ActiveQltAwardTip::RegisterTip(items::TipManager::TipType type) {
    engine::Ref<ActiveQltAwardTip> self(this);
    items::TipManager::Instance().RegisterTipEvent(
        gameObject(), [self] { return self ? self->getItemId() : 0; }, type);
}

void ActiveQltAwardTip::setIdAndType(int32_t itemId, items::TipManager::TipType type) {
    mItemId = itemId;
    RegisterTip(type);
}

// ---- one ladder row ----

namespace {

// Decides which kind of card is built. It is narrower than isHeroAward, which decides where the
// name comes from: types 8 and 17 go through CreateCard yet take their name from the card.
constexpr int32_t kHeroType = 4;

bool isHeroAward(int32_t type) { return type == 4 || type == 8 || type == 17; }

// Labels may be absent from a layout, so a null one is simply passed over.
void setText(gui::UILabel* label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void ActiveCoolPlatformAwardItem::describe(engine::Fields& f) {
    f.ref("_round", &ActiveCoolPlatformAwardItem::_round)
        .ref("_awardLabel", &ActiveCoolPlatformAwardItem::_awardLabel)
        .ref("_award1NameCount", &ActiveCoolPlatformAwardItem::_award1NameCount)
        .ref("_award2NameCount", &ActiveCoolPlatformAwardItem::_award2NameCount)
        .ref("_award1IconRoot", &ActiveCoolPlatformAwardItem::_award1IconRoot)
        .ref("_award2IconRoot", &ActiveCoolPlatformAwardItem::_award2IconRoot)
        .ref("_award1IconSprite", &ActiveCoolPlatformAwardItem::_award1IconSprite)
        .ref("_award2IconSprite", &ActiveCoolPlatformAwardItem::_award2IconSprite);
}

// Awards are counted from 1 and slots from 0, so card(2) reads mCards[1]. Other numbers give null
// and never reach the array.
ui::CardBase* ActiveCoolPlatformAwardItem::card(int award) const {
    return award == 1 || award == 2 ? mCards[award - 1] : nullptr;
}

// The first column is text and its wording depends on the activity: damage for one, rounds for the
// other. For a different activity the label keeps what it had. Both award slots are filled in
// either case.
void ActiveCoolPlatformAwardItem::SetData(const std::string& round, int32_t award1, int32_t award1Type,
                                          int32_t award1Count, int32_t award2, int32_t award2Type,
                                          int32_t award2Count, int32_t activeBattleId) {
    setText(_awardLabel.get(), core::LanguageUtil::Get("Active_Award_Label"));
    if (activeBattleId == ACTIVE_TIAO_ZHAN_ORVEL)
        setText(_round.get(), core::LanguageUtil::Get("Active_ChallengeOrvel_Damage", {round}));
    else if (activeBattleId == ACTIVE_QING_LIANG_TAI)
        setText(_round.get(), core::LanguageUtil::Get("QingLiangTai_Round", {round}));
    setAward(0, award1, award1Type, award1Count);
    setAward(1, award2, award2Type, award2Count);
}

void ActiveCoolPlatformAwardItem::setAward(int slot, int32_t id, int32_t type, int32_t count) {
    gui::UILabel* name = slot == 0 ? _award1NameCount.get() : _award2NameCount.get();
    engine::Transform* root = slot == 0 ? _award1IconRoot.get() : _award2IconRoot.get();
    gui::UISprite* sprite = slot == 0 ? _award1IconSprite.get() : _award2IconSprite.get();
    // A count of 0 means that the step has no such award, so the name, the icon root and the
    // sprite are all hidden and no card is made.
    if (count == 0) {
        if (name) name->gameObject()->setActive(false);
        if (root) root->gameObject()->setActive(false);
        if (sprite) sprite->gameObject()->setActive(false);
        return;
    }
    ActiveQltAwardTip* tip = root ? root->gameObject()->getComponent<ActiveQltAwardTip>() : nullptr;
    ui::CardBase* made = nullptr;
    // Card and tip must agree on what the id means. Type 4 makes a hero card with a hero tip, and
    // other types make a general card with an item tip.
    if (type == kHeroType) {
        made = ui::CardCreater::CreateHeroCard(id, false);
        if (tip) tip->setIdAndType(id, items::TipManager::TipType::Hero);
    } else {
        made = ui::CardCreater::CreateCard(0, id, type);
        if (tip) tip->setIdAndType(id, items::TipManager::TipType::Item);
    }
    // Stored before the null test, so card() returns null after a failed creation. The row then
    // keeps its sprite and name label as they were.
    mCards[slot] = made;
    if (!made) return;
    // The parent is set first, so the position and the half scale that follow are measured from
    // the icon root.
    if (root) made->gameObject()->transform().setParent(root, false);
    made->transform().setLocalPosition({0, 0, 0});
    made->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    ui::UIWidgetDepthFixer::setBaseDepth(*made->gameObject(), 10);
    // The sprite stands in for the card and is hidden only once a card exists.
    if (sprite) sprite->gameObject()->setActive(false);
    // A hero award is named as its card names it: a hero id is no item id.
    std::string awardName;
    if (isHeroAward(type)) {
        awardName = made->CardName();
    } else {
        auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
        auto data = items ? items->getItemConfigData(id) : nullptr;
        // An id unknown to the item table gives an empty name, so the label shows only the count.
        awardName = data ? data->ItemName : std::string();
    }
    setText(name, awardName + core::LanguageUtil::Get("Common_Num", {std::to_string(count)}));
}

// ---- the page ----

void ActiveCoolPlatform::describe(engine::Fields& f) {
    HubPage::describe(f);
    f.ref("_talk", &ActiveCoolPlatform::_talk)
        .ref("_num", &ActiveCoolPlatform::_num)
        .ref("_zhanli", &ActiveCoolPlatform::_zhanli)
        .ref("_chanchu", &ActiveCoolPlatform::_chanchu)
        .ref("_awardDescription", &ActiveCoolPlatform::_awardDescription)
        .ref("_content", &ActiveCoolPlatform::_content)
        .ref("_promiseBtn", &ActiveCoolPlatform::_promiseBtn)
        .ref("_promisebtnText", &ActiveCoolPlatform::_promisebtnText)
        .ref("_topTips", &ActiveCoolPlatform::_topTips)
        .ref("_openStateTex", &ActiveCoolPlatform::_openStateTex)
        .ref("roleTex", &ActiveCoolPlatform::roleTex)
        .ref("_roleShadow", &ActiveCoolPlatform::_roleShadow)
        .ref("_awardDesLabel", &ActiveCoolPlatform::_awardDesLabel);
}

// Moves the content down as the screen gets taller. A height of 960 or less gives -110, 1136 or
// more gives -170, and 1048 lies halfway (t = 0.5) and gives -140. The clamp keeps other heights
// inside that range.
float ActiveCoolPlatform::contentY(float screenHeight) {
    const float t = std::clamp((screenHeight - 960.f) / 176.f, 0.f, 1.f);
    return -110.f + (-170.f + 110.f) * t;
}

// The function object is created on the first call and shared from then on, so each bundle carries
// the same pointer. It holds no page, so it stays usable after the page has closed.
std::shared_ptr<std::function<void(int32_t)>> ActiveCoolPlatform::fightCall() {
    static const auto call = std::make_shared<std::function<void(int32_t)>>(
        [](int32_t battle) { active_request::ActiveEnterBattle(battle); });
    return call;
}

void ActiveCoolPlatform::start() {
    auto* layout = getComponentInParent<ui::UIConfig>();
    // Without a UIConfig among the parents the screen height is not known, and the content stays
    // where the layout put it.
    if (_content && layout) _content->transform().setLocalPosition({0, contentY(layout->FixedScreenHeight()), 0});
    engine::Ref<ActiveCoolPlatform> self(this);
    // Attaches a member function to a button. Missing objects or buttons are skipped, the
    // subscription is kept in m_subs, and the handler tests its Ref before calling into the page.
    auto bindClick = [&](engine::GameObject* go, void (ActiveCoolPlatform::*fn)()) {
        if (!go) return;
        if (auto* button = go->getComponent<gui::UIButton>()) {
            m_subs += button->onClicked.subscribe([self, fn] {
                if (self) (self.get()->*fn)();
            });
        }
    };
    bindClick(_awardDescription.get(), &ActiveCoolPlatform::OnAwardBtnClick);
    bindClick(_promiseBtn.get(), &ActiveCoolPlatform::OnPromiseBtnClick);
    setText(_awardDesLabel.get(), core::LanguageUtil::Get("Active_Award_Des"));
}

void ActiveCoolPlatform::setData(const ActiveClass& info) {
    setText(_talk.get(), info.ActiveBattleDetail);
    // The id has to be set before the two refresh calls below, since both look up their data by
    // it.
    mActiveId = info.ActiveBattleId;
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleConfig>();
    const auto* row = table ? table->getActiveBattleData(mActiveId) : nullptr;
    // Without a table row the maximum counts as 0.
    mBaseNum = row ? row->ActiveMaxNum : 0;
    setNum();
    setItemValue();
    // setData can be called again with new data. The values are refreshed each time, but
    // subscribing again would make every message run the refresh twice.
    if (mRegistered) return;
    mRegistered = true;
    engine::Ref<ActiveCoolPlatform> self(this);
    auto& bus = core::MsgManager::Instance();
    // The page shows the player's power, so it is refreshed when the role's base data changes.
    m_subs += bus.subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [self](int32_t, const core::BundlePtr&) {
        if (!self) return;
        self->setNum();
        self->setItemValue();
    }, gameObject(), "ActiveCoolPlatform");
    m_subs += bus.subscribe(core::MsgID::ACTIVE_DATA_REFRESH, [self](int32_t, const core::BundlePtr& bundle) {
        // The id is read from the page when the message arrives, so a later setData with another
        // activity is respected. Refreshes that do not name this activity are ignored.
        if (!self || !ActiveData::RefreshIdsContains(bundle, self->mActiveId)) return;
        self->setNum();
        self->setItemValue();
    }, gameObject(), "ActiveCoolPlatform");
}

// Reports the button's own state if there is one; otherwise it falls back on the rule setNum
// applies, which is that some count must be left.
bool ActiveCoolPlatform::startEnabled() const {
    auto* button = _promiseBtn ? _promiseBtn->getComponent<ui::ButtonCommon>() : nullptr;
    return button ? button->isEnabled() : mNum != 0;
}

// The activity's red point serves as the number of tries left. With 3 left of 5 the label gets the
// colour "[ffce5f]", then "3" and "5"; with 0 left the colour changes to "[fedab4]".
void ActiveCoolPlatform::setNum() {
    mNum = ActiveData::Instance().getActiveRedPoint(mActiveId);
    setText(_num.get(), core::LanguageUtil::Get("ActiveBattleListNum", {mNum != 0 ? "[ffce5f]" : "[fedab4]",
                                                                          std::to_string(mNum), std::to_string(mBaseNum)}));
    setText(_zhanli.get(), core::LanguageUtil::Get("HeroPower", {core::LanguageUtil::Get("PVP_MyPower"),
                                                                 std::to_string(app::PlayerData::Instance().power)}));
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleConfig>();
    const auto* row = table ? table->getActiveBattleData(mActiveId) : nullptr;
    // The count and power above need no table row, so they are already updated at this point. The
    // reward text, the opening text and the button state are left unchanged without one.
    if (!row) return;
    setText(_chanchu.get(), core::LanguageUtil::Get("AwardNum", {row->AwardDesc}));
    setText(_openStateTex.get(), row->OpenTimeDetail);
    auto* button = _promiseBtn ? _promiseBtn->getComponent<ui::ButtonCommon>() : nullptr;
    if (button) button->setIsEnabled(mNum != 0);
    if (_openStateTex)
        _openStateTex->setColor(mNum == 0 ? engine::Color(1, 0, 0, 1)
                                          : engine::Color(kOpenColour[0], kOpenColour[1], kOpenColour[2], 1));
}

void ActiveCoolPlatform::setItemValue() {
    // Reset first, so an activity without an entry ends up with no battle and does not keep the
    // one from an earlier call. OnPromiseBtnClick relies on this value to refuse the start.
    battleId = kNoBattle;
    auto table = config::ProtoManager::Instance().getProto<ActiveCoolpltaformBattleConfig>();
    if (table) {
        for (const auto& entry : table->getAllAwardData()) {
            if (entry.ActiveBattleId != mActiveId) continue;
            setText(_promisebtnText.get(), entry.StartFightBtnTex);
            battleId = entry.BattleId;
            auto res = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
            auto picture = res ? res->getHeroResConfigData(entry.RoleResId) : nullptr;
            // The tip text depends on the picture record too: if the role has none, neither the
            // picture nor the tip is changed. The button text and the battle id are set
            // regardless.
            if (picture) {
                engine::Ref<ActiveCoolPlatform> self(this);
                assets::TextureLoader::Load<int>(
                    picture->imageName,
                    [self](std::shared_ptr<engine::Texture2D> texture, int) {
                        if (!texture) return;
                        // A page that is already destroyed may still be reachable through the Ref.
                        // Its onDestroy has returned its texture, so one stored now would not be
                        // unloaded; it goes straight back.
                        if (!self || self->destroyed() || !self->roleTex) {
                            assets::TextureLoader::Unload(texture);
                            return;
                        }
                        // A refresh loads the picture again: the earlier one goes back first.
                        if (self->mRoleTexture) assets::TextureLoader::Unload(self->mRoleTexture);
                        self->mRoleTexture = texture;
                        self->roleTex->setMainTexture(texture);
                    },
                    0);
                setText(_topTips.get(), core::LanguageUtil::Get(entry.TopTips));
            }
            break;
        }
    }
    // This one activity needs its role shadow in a different place and size. For others the
    // layout's own values stay.
    if (mActiveId == ACTIVE_TIAO_ZHAN_ORVEL && _roleShadow) {
        _roleShadow->transform().setLocalPosition({30, -254, 0});
        _roleShadow->setDimensions(352, 146);
    }
}

void ActiveCoolPlatform::OnAwardBtnClick() {
    auto bundle = core::Bundle::create();
    // AwardDescriptionPopup::initialize reads the id back under the same key and as int32_t, so
    // key and type must change together.
    bundle->setValue("activeBattleId", mActiveId);
    ui::PanelManager::Instance().ShowPopup(kAwardPopupPath, bundle);
}

void ActiveCoolPlatform::OnPromiseBtnClick() {
    // The button may lack the component that disables it, so the count is tested here again. The
    // battle id is tested as well, because tries can be left while no battle is known.
    if (mNum == 0 || battleId == kNoBattle) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("BattleId", battleId);
    bundle->setValue("BattleType", 2);
    bundle->setValue("BattleNum", mNum);
    bundle->setValue("BattleBaseNum", mBaseNum);
    // The function that enters the battle travels with the bundle, next to the battle id it takes
    // as its argument.
    bundle->setValue("fightCall", fightCall());
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
}

void ActiveCoolPlatform::onDestroy() {
    if (mRoleTexture) {
        // The picture is taken off the widget before it is unloaded, so the widget does not keep a
        // texture that was given back. The base class is torn down last.
        if (roleTex) roleTex->setMainTexture(nullptr);
        assets::TextureLoader::Unload(mRoleTexture);
        mRoleTexture.reset();
    }
    ActiveTemplateBase::onDestroy();
}

// ---- the award description popup ----

void AwardDescriptionPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_closeBtn", &AwardDescriptionPopup::_closeBtn)
        .ref("_awardItem", &AwardDescriptionPopup::_awardItem)
        .ref("_rootObject", &AwardDescriptionPopup::_rootObject);
}

void AwardDescriptionPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("activeBattleId")) mActiveBattleId = bundle->getValue<int32_t>("activeBattleId");
}

void AwardDescriptionPopup::start() {
    PanelBase::start();
    if (_closeBtn) onClick(_closeBtn.get(), [this] { close(); });
    // The row height comes from the template's collider and must be known before buildRows, which
    // uses it as the distance between rows.
    if (_awardItem)
        if (auto* box = _awardItem->gameObject()->getComponent<engine::BoxCollider>())
            mItemSize = {box->size().x, box->size().y};
    buildRows();
    engine::Transform* center = transform().find("Center");
    // The frame is attached to "Center" if the layout has one, otherwise to the popup itself.
    mScrollFrame = ui::ScrollFrame::Create(center ? center : &transform());
    if (mScrollFrame) {
        mScrollFrame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
        mScrollFrame->SetTitleKey("Active_Award_Des");
    }
}

// Copies the chosen table into one common step form, so a single loop can build rows from either.
// The two tables differ only in their first column, which is damage text or a round number. An
// activity with no ladder gets no rows.
void AwardDescriptionPopup::buildRows() {
    if (!_awardItem || !_rootObject) return;
    struct Step {
        std::string text;
        int32_t a1, t1, c1, a2, t2, c2;
    };
    std::vector<Step> steps;
    auto& protos = config::ProtoManager::Instance();
    if (mActiveBattleId == ACTIVE_TIAO_ZHAN_ORVEL) {
        if (auto table = protos.getProto<ActiveChallengeAwardDescriptionConfig>())
            for (const auto& r : table->getAllAwardData())
                steps.push_back({r.damage, r.award1, r.award1Type, r.award1Count, r.award2, r.award2Type, r.award2Count});
    } else if (mActiveBattleId == ACTIVE_QING_LIANG_TAI) {
        if (auto table = protos.getProto<QltAwardDescriptionConfig>())
            for (const auto& r : table->getAllAwardData())
                steps.push_back({r.RoundNum, r.award1, r.award1Type, r.award1Count, r.award2, r.award2Type, r.award2Count});
    } else {
        return;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_awardItem->gameObject(), _rootObject.get());
        auto* row = go ? go->getComponent<ActiveCoolPlatformAwardItem>() : nullptr;
        if (!row) continue;
        go->setActive(true);
        // Rows run downwards from y 0: with a row height of 80, the fourth row (i = 3) lies at
        // -240. The position follows the step's index, so a copy that fails leaves a gap and does
        // not move the later rows.
        go->transform().setLocalPosition({0, -static_cast<float>(i) * mItemSize.y, 0});
        go->transform().setLocalScale({1, 1, 1});
        const Step& s = steps[i];
        row->SetData(s.text, s.a1, s.t1, s.c1, s.a2, s.t2, s.c2, mActiveBattleId);
        mRows.emplace_back(row);
    }
    // The template is hidden after the copying, and the rows stay visible because each was
    // switched on by itself.
    _awardItem->gameObject()->setActive(false);
}

void AwardDescriptionPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool AwardDescriptionPopup::onBackKey() {
    close();
    return true;
}

void registerCoolPlatformComponents() {
    engine::ComponentTypes::add<ActiveQltAwardTip>("ActiveQltAwardTip");
    engine::ComponentTypes::add<ActiveCoolPlatformAwardItem>("ActiveCoolPlatformAwardItem");
    engine::ComponentTypes::add<ActiveCoolPlatform>("ActiveCoolPlatform");
    engine::ComponentTypes::add<AwardDescriptionPopup>("AwardDescriptionPopup");
}

}  // namespace features::activities

/*
 * Runs the screen where a master hero is given bonds, and the list popup from which the master and
 * the soul are picked. A pack position leads showMaster to copy that hero's bond data into
 * mCardInfos, and the slots, the replacement comparison and the held-slot tips are all drawn from
 * that copy. The popup receives its entries and a callback in a bundle and hands back two ints
 * whose meaning depends on whether heroes or souls were listed. A master has to be chosen before a
 * soul, because the soul list is filtered against it, and both before a create request. The join
 * notification then reads the hero again and clears the chosen soul.
 */
#include "features/team/define_join_panel.h"

#include <algorithm>
#include <sstream>

#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/soul_config.h"
#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/transform.h"
#include "features/items/hero_picture.h"
#include "features/items/item_config.h"
#include "features/team/define_join_cards.h"
#include "features/team/define_join_consume.h"
#include "features/team/team_requests.h"
#include "features/team/team_services.h"
#include "features/wardrobe/pet_config.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "config/properity_config.h"
#include "core/msg_manager.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::team {

namespace {

// Accepts a null label, so callers can pass widgets that a layout does not have without checking
// them first.
void setText(gui::UILabel* label, const std::string& text) {
    if (label) label->setText(text);
}

// Ids of 0 and below skip the lookup; these and ids without a record give an empty name.
std::string heroName(int heroId) {
    app::hero_data::HeroConfig::DataPtr record =
        heroId > 0 ? app::hero_data::heroRecord(heroId) : nullptr;
    return record ? record->heroName : std::string();
}

// A hero without a record counts as aptitude 0, which places it behind every positive aptitude in
// the descending sorts below.
int aptitudeOf(int heroId) {
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    return record ? record->aptitude : 0;
}

// Scans the pet records on each call, and both candidate lists call it per entry. Without the pet
// table no hero counts as a pet, so the lists then let all of them through.
bool isPet(int heroId) {
    auto pets = config::ProtoManager::Instance().getProto<wardrobe::PetConfig>();
    if (!pets) return false;
    // The pet table has no key: its records are read whole.
    const auto& records = pets->getAllRecords();
    return std::any_of(records.begin(), records.end(),
                       [heroId](const auto& pet) { return pet && pet->petid() == heroId; });
}

// A value as the bond texts write it: hundredths of a percent for percentage properties.
}  // namespace

void DefineJoinPanel::bindWidgets() {
    m_masterName = bind<gui::UILabel>("Master/Name");
    m_soulName = bind<gui::UILabel>("Soul/Name");
    m_costName = bind<gui::UILabel>("Cost/Name");
    m_joinName = bind<gui::UILabel>("JoinName");
    m_leftProperty = bind<gui::UILabel>("Change/LeftProperty");
    m_rightProperty = bind<gui::UILabel>("Change/RightProperty");
    mMasterCard = bind<DefineJoinMasterCard>("Master");
    // Widget names count from 1 and the array from 0: "Slots/Slot1" is mSlotCards[0],
    // "Slots/Slot4" is mSlotCards[3].
    for (int i = 0; i < 4; ++i) mSlotCards[i] = bind<DefineJoinCards>("Slots/Slot" + std::to_string(i + 1));
    mChangeLeft = bind<DefineJoinCards>("Change/Left");
    mChangeRight = bind<DefineJoinCards>("Change/Right");
    mSoulCard = bind<DefineItemCards>("Soul");
    mCostCard = bind<DefineItemCards>("Cost");
    mTips = bind<DefineJoinTips>("Tips");
}

void DefineJoinPanel::bindEvents() {
    onClick(bindObject("Back"), [this] { onBackKey(); });
    onClick(bindObject("Master"), [this] { onClickMaster(); });
    onClick(bindObject("Soul"), [this] { onClickSoul(); });
    onClick(bindObject("BtnName"), [this] { drawName(); });
    onClick(bindObject("BtnCreate"), [this] { onClickCreate(); });
    onClick(bindObject("BtnReplace"), [this] { onClickReplace(); });
    onClick(bindObject("Introduce"), [this] { onClickIntroduce(); });
    // The handler gets the slot number counted from 1, captured by value for each pass of the
    // loop. onPressSlot subtracts 1 again to reach the card.
    for (int i = 0; i < 4; ++i)
        onPress(bindObject("Slots/Slot" + std::to_string(i + 1)),
                [this, slot = i + 1](bool pressed) { onPressSlot(slot, pressed); });
    subscribe(core::MsgID::HERODEFINEJOINNOTIFY,
              [this](int32_t, const core::BundlePtr& b) { onJoinResult(b); });
}

// Once m_sceneReady is set, enabling the panel again does not change the scene a second time. The
// init count raised here is lowered in the scene callback, so the two calls have to stay paired.
void DefineJoinPanel::onEnable() {
    PanelBase::onEnable();
    if (m_sceneReady) return;
    // The screen fills once its plain background scene is in place.
    increaseInitCount();
    // The scene callback may run after the panel is gone, so it holds a Ref and tests it before
    // touching any member.
    engine::Ref<DefineJoinPanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_CLEAR, [self] {
        if (!self || self->m_sceneReady) return;
        self->m_sceneReady = true;
        core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
        core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
        self->decreaseInitCount();
    });
}

// Draws the cost, soul and slots from the fields' current values first, so the screen has a
// defined look even when the bundle names no hero. With "heroPos" present, showMaster comes last
// and draws the slots again from that hero's data.
void DefineJoinPanel::initialize(const core::BundlePtr& bundle) {
    if (mTips) mTips->gameObject()->setActive(false);
    showCost();
    showSoul();
    showSlots();
    if (bundle && bundle->contains("heroPos")) showMaster(bundle->getValue<int>("heroPos"));
}

bool DefineJoinPanel::onBackKey() {
    core::callIfSet(teamServices().changePanel, std::string("panels/MainMenuPanel"), nullptr);
    return true;
}

// Makes the hero at a pack position the master. When there is no hero at that position it returns
// before changing anything, so the previous master stays on screen. The bond data is taken anew on
// every call, even for the same hero, which is how onJoinResult brings a new bond onto the screen.
void DefineJoinPanel::showMaster(int heroPos) {
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(heroPos);
    if (!hero) {
        engine::Log::warning(" can not find hero by heropos " + std::to_string(heroPos));
        return;
    }
    mMasterPos = heroPos;
    // This is a copy of the hero's bond data, so later changes in the player data reach the slots
    // only through another call of showMaster. Null means that the hero carries no bond data.
    mCardInfos = hero->has_luck_info()
                     ? std::make_shared<module_card_luck::PBCardLuckInfo>(hero->luck_info())
                     : nullptr;
    const int heroId = hero->base_info().hero_id();
    // The series and soul lookups depend on the hero id alone, so they are skipped while the
    // master stays the same.
    if (heroId >= 0 && heroId != mMasterHeroId) {
        mMasterHeroId = heroId;
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
        mMasterSoulId = 0;
        if (record) {
            // The master's soul is that of the first hero in its series, not necessarily its own
            // record's SoulID. soulCandidates uses it to keep the master's own series out of the
            // list. It stays 0 when either record is missing.
            const int first = app::hero_data::firstHeroOfSeries(record->seriesId);
            app::hero_data::HeroConfig::DataPtr firstRecord =
                first > 0 ? app::hero_data::heroRecord(first) : nullptr;
            mMasterSoulId = firstRecord ? firstRecord->SoulID : 0;
            // With a master card bound, the name is left to that card; the plain label is written
            // only when there is none.
            if (!mMasterCard) setText(m_masterName, record->heroName);
        } else {
            engine::Log::warning(" can not find hero data by heroId :  " + std::to_string(heroId));
        }
    }
    if (mMasterCard) mMasterCard->setHeroInfo(heroPos);
    showSlots();
}

// Fills the slot cards from mCardInfos and switches between the default view and the comparison
// view. The comparison shows while a replacement is waiting for an answer: the bond now in the
// slot on the left, the proposed one on the right.
void DefineJoinPanel::showSlots() {
    const bool pendingReplace = mCardInfos && mCardInfos->has_luck_replace_info();
    if (mCardInfos) {
        const module_card_luck::PBCardLuck* current = nullptr;
        for (const module_card_luck::PBCardLuck& luck : mCardInfos->card_luck()) {
            // Bond indexes count from 1: index 1 goes to slot 0 and index 4 to slot 3. Index 0 or
            // 5 would give -1 or 4 and is skipped, which keeps the array accesses below in range.
            const int slot = luck.index() - 1;
            if (slot < 0 || slot > 3) continue;
            // A bond names a hero series, and the series' first hero stands for it on the card. A
            // negative result leaves the slot inactive, and its card gets join index -1, which
            // makes onPressSlot ignore it.
            const int first = app::hero_data::firstHeroOfSeries(luck.hero_series_id());
            mSlotHeroes[slot] = first;
            mJoinActives[slot] = first >= 0;
            // The slot card names its hero; the bond's own name shows in the tips while held.
            if (mSlotCards[slot]) mSlotCards[slot]->setHeroInfo(first, first >= 0 ? luck.index() : -1);
            if (pendingReplace && luck.index() == mCardInfos->luck_replace_info().index())
                current = &luck;
        }
        if (pendingReplace) {
            const module_card_luck::PBCardLuck& pending = mCardInfos->luck_replace_info().card_luck();
            // mIndex names the slot whose replacement is waiting. It goes back to -1 when the bond
            // data holds no replacement, and onClickReplace does nothing for values of 0 or less.
            mIndex = mCardInfos->luck_replace_info().index();
            if (mChangeLeft)
                mChangeLeft->setHeroInfo(
                    current ? app::hero_data::firstHeroOfSeries(current->hero_series_id()) : -1,
                    -1);
            // The comparison cards are given index -1 because they do not stand for a slot that
            // can be held for tips.
            if (mChangeRight)
                mChangeRight->setHeroInfo(
                    app::hero_data::firstHeroOfSeries(pending.hero_series_id()), -1);
            setText(m_leftProperty, current ? propertyText(*current, true)
                                            : core::LanguageUtil::Get("DefineJoinPopup_CurrentProperty"));
            setText(m_rightProperty, propertyText(pending, true));
        } else {
            mIndex = -1;
        }
    }
    engine::GameObject* root = gameObject();
    ui::setChildShown(root, "Default", !pendingReplace);
    ui::setChildShown(root, "Change", pendingReplace);
    ui::setChildShown(root, "BtnReplace", pendingReplace);
    for (int i = 0; i < 4; ++i)
        ui::setChildShown(root, "Lines/Line" + std::to_string(i + 1), mJoinActives[i]);
    // Slots 1 and 2 share the left line and slots 3 and 4 the right one, so a shared line shows as
    // soon as either of its two slots is active.
    ui::setChildShown(root, "Lines/LineLeft", mJoinActives[0] || mJoinActives[1]);
    ui::setChildShown(root, "Lines/LineRight", mJoinActives[2] || mJoinActives[3]);
}

// Collects copies of the heroes that may become master: they carry bond data, are not pets and
// reach the configured aptitude. The limit itself is enough; only a lower aptitude is dropped.
std::vector<module_hero::PBHero> DefineJoinPanel::masterCandidates() const {
    std::vector<module_hero::PBHero> list;
    for (const auto& [pos, hero] : app::PlayerData::Instance().heroPackage) {
        if (!hero.has_luck_info()) continue;
        app::hero_data::HeroConfig::DataPtr record =
            app::hero_data::heroRecord(hero.base_info().hero_id());
        if (!record || isPet(record->heroId) ||
            record->aptitude < app::programConfig().DefineJoinMasterCardApt)
            continue;
        list.push_back(hero);
    }
    // The sort is stable, so heroes of equal aptitude keep the order they have in the hero
    // package.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return aptitudeOf(a.base_info().hero_id()) > aptitudeOf(b.base_info().hero_id());
    });
    return list;
}

// Lists the owned souls that can be bonded with the current master, so mMasterHeroId and
// mMasterSoulId must be set beforehand. The aptitude limit is separate from the master's and is
// tested on the hero the soul belongs to.
std::vector<module_props::PBPropsGrid2> DefineJoinPanel::soulCandidates() const {
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    std::vector<module_props::PBPropsGrid2> list;
    for (const module_props::PBPropsGrid2& grid : app::PlayerData::Instance().getSoulPkgInfo()) {
        auto soul = souls ? souls->getSoulConfigDataBySoulId(grid.props().props_info().props_info_id()) : nullptr;
        // This drops the master's own soul by hero id. The soul id test below also drops the soul
        // of its series' first hero, which matters when the master is a later hero of that series.
        if (!soul || soul->HeroId == mMasterHeroId) continue;
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(soul->HeroId);
        if (!record || isPet(soul->HeroId) || soul->SoulId == mMasterSoulId ||
            record->aptitude < app::programConfig().DefineJoinSoulCardApt)
            continue;
        list.push_back(grid);
    }
    // The two sort keys read different ids of the same grid: the item's colour is looked up by
    // props_id, the soul by props_info_id. Swapping them would look in the wrong table.
    auto quality = [&](const module_props::PBPropsGrid2& g) {
        auto item = items ? items->getItemConfigData(g.props().props_info().props_id()) : nullptr;
        return item ? item->ItemColor : 0;
    };
    auto aptitude = [&](const module_props::PBPropsGrid2& g) {
        auto soul = souls ? souls->getSoulConfigDataBySoulId(g.props().props_info().props_info_id()) : nullptr;
        return soul ? aptitudeOf(soul->HeroId) : 0;
    };
    // Orders by item colour, then owned count, then aptitude, each descending. A grid of colour 5
    // with 3 owned comes before one of colour 5 with 2, and both before one of colour 4 with 90.
    // Equal keys compare false both ways, as std::stable_sort requires.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (quality(a) != quality(b)) return quality(a) > quality(b);
        if (a.props().props_info().props_num() != b.props().props_info().props_num()) return a.props().props_info().props_num() > b.props().props_info().props_num();
        return aptitude(a) > aptitude(b);
    });
    return list;
}

void DefineJoinPanel::onClickMaster() {
    std::vector<module_hero::PBHero> heroes = masterCandidates();
    if (heroes.empty()) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_MasterCardNullTip"), TOASTTIPTIME);
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(DefineHeroSeletPopup::Hero));
    bundle->setValue("heros", heroes);
    engine::Ref<DefineJoinPanel> self(this);
    // For heroes the second value handed back is the pack position, which is what showMaster
    // takes; the hero id in the first is not needed. The Ref covers the case that the panel goes
    // away while the popup is open.
    bundle->setValue("callback", DefineHeroSeletPopup::onSelectDeleteBack([self](int, int pos) {
                         if (self) self->showMaster(pos);
                     }));
    core::callIfSet(teamServices().showPopup, std::string(kSelectPopup), bundle);
}

void DefineJoinPanel::onClickSoul() {
    // Without a master, soulCandidates would have nothing to filter against, so the soul list does
    // not open before one is chosen.
    if (mMasterHeroId < 1) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectMasterTip"), TOASTTIPTIME);
        return;
    }
    std::vector<module_props::PBPropsGrid2> souls = soulCandidates();
    if (souls.empty()) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_JoinCardNullTip"), TOASTTIPTIME);
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(DefineHeroSeletPopup::Soul));
    bundle->setValue("souls", souls);
    engine::Ref<DefineJoinPanel> self(this);
    // For souls the first value is the soul id and the second the owned count, the reverse of
    // which one matters for heroes.
    bundle->setValue("callback", DefineHeroSeletPopup::onSelectDeleteBack([self](int soulId, int) {
                         if (self) self->onSoulChosen(soulId);
                     }));
    core::callIfSet(teamServices().showPopup, std::string(kSelectPopup), bundle);
}

// Takes over the chosen soul together with its cost and the number needed. An unknown soul id
// returns before any field changes, so the earlier choice stays whole. All fields are set before
// showSoul and showCost, which read them.
void DefineJoinPanel::onSoulChosen(int soulId) {
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    auto soul = souls ? souls->getSoulConfigDataBySoulId(soulId) : nullptr;
    if (!soul) return;
    mSoulId = soulId;
    auto consume = config::ProtoManager::Instance().getProto<DefineJoinConsume>();
    auto cost = consume ? consume->getJoinConsume(soulId) : std::nullopt;
    // With no cost record the item becomes -1 and the count 0, and the cost card shows its default
    // look.
    mCostItem = cost ? cost->consumeId : -1;
    mCostNum = cost ? cost->consumeNum : 0;
    mSoulNeed = soul->Count;
    showSoul();
    showCost();
    // A name is drawn only into an empty label, so one that is already there survives a change of
    // soul.
    if (m_joinName && m_joinName->text().empty()) drawName();
}

void DefineJoinPanel::showSoul() {
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    // The soul id also serves as the item id here, since a soul's display name comes from the item
    // table.
    auto item = mSoulId > 0 && items ? items->getItemConfigData(mSoulId) : nullptr;
    setText(m_soulName, item ? item->ItemName : "");
    // Without a chosen soul the card gets -1 for its default look and a need of 0, so it shows no
    // count.
    if (mSoulCard) mSoulCard->setItemInfo(mSoulId > 0 ? mSoulId : -1, true, mSoulId > 0 ? mSoulNeed : 0);
}

void DefineJoinPanel::showCost() {
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = mCostItem > 0 && items ? items->getItemConfigData(mCostItem) : nullptr;
    setText(m_costName, item ? item->ItemName : "");
    if (mCostCard) mCostCard->setItemInfo(mCostItem, false, mCostNum);
}

void DefineJoinPanel::drawName() {
    if (mJoinNames.empty()) {
        // The name list is one comma-separated text, split on first use and then kept. Parts are
        // not trimmed, so spaces around a comma would become part of the names.
        std::stringstream in(core::LanguageUtil::Get("DefineJoin_SetName"));
        for (std::string part; std::getline(in, part, ',');) mJoinNames.push_back(part);
    }
    if (mJoinNames.empty()) return;
    // Uniform over every entry, the last one included.
    const int count = static_cast<int>(mJoinNames.size());
    int index = teamServices().randomIndex ? teamServices().randomIndex(count) : 0;
    // Keeps whatever the service returns inside the list: with 3 names, 3 becomes 2 and -1 becomes
    // 0. The empty check above also ensures that the upper bound is not below the lower one, which
    // std::clamp requires.
    index = std::clamp(index, 0, count - 1);
    setText(m_joinName, mJoinNames[index]);
}

// Checks in the order in which the screen is filled in: master, soul, name. The first two tell the
// player what is missing; without a name the tap just ends.
void DefineJoinPanel::onClickCreate() {
    if (mMasterHeroId < 1) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectMasterTip"), TOASTTIPTIME);
        return;
    }
    if (mSoulId <= 0) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectJoinTip"), TOASTTIPTIME);
        return;
    }
    if (!m_joinName || m_joinName->text().empty()) return;
    TeamRequests::CreateJoin(mMasterPos, mSoulId, m_joinName->text(), mPending);
}

void DefineJoinPanel::onClickReplace() {
    if (mMasterHeroId < 1) {
        core::callIfSet(teamServices().showToast,
                        core::LanguageUtil::Get("DefineJoinPopup_SelectMasterTip"), TOASTTIPTIME);
        return;
    }
    // Only a waiting replacement gives mIndex a positive value, so there is nothing to confirm
    // otherwise.
    if (mIndex <= 0) return;
    if (!mCardInfos || !mCardInfos->has_luck_replace_info()) {
        TeamRequests::ReplaceJoin(mMasterPos, mIndex, mPending);
        return;
    }
    // Looks up the bond now in the slot so that the alert can set the old hero and gain beside the
    // new ones. The four texts must keep this order, as the message places them by position.
    const module_card_luck::PBLuckReplaceInfo& replace = mCardInfos->luck_replace_info();
    const module_card_luck::PBCardLuck* current = nullptr;
    for (const module_card_luck::PBCardLuck& luck : mCardInfos->card_luck())
        if (luck.index() == replace.index()) current = &luck;
    // The slot named is expected to hold a bond; without one its side reads as no bond yet.
    const std::string currentName = current ? heroNameText(*current) : std::string();
    const std::string currentGain =
        current ? propertyText(*current, false) : core::LanguageUtil::Get("DefineJoinPopup_CurrentProperty");
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("DefineJoinPopup_ChangeSure",
                                    {currentName, currentGain, heroNameText(replace.card_luck()),
                                     propertyText(replace.card_luck(), false)}),
        true);
    alert->setContentColor({1, 1, 1, 1});
    engine::Ref<DefineJoinPanel> self(this);
    // The index is bound when the alert opens and handed to the handler on OK, while the master
    // position is read only then. The Ref guards against the panel having gone in the meantime.
    alert->setOKHandler<int>(
        [self](int index) {
            if (self) TeamRequests::ReplaceJoin(self->mMasterPos, index, self->mPending);
        },
        mIndex);
    core::callIfSet(teamServices().showAlert, alert);
}

// Builds a bond's property text. With withMax it has the value and its maximum, as the comparison
// and the tips show it; without, only the value, for the confirmation. A property missing from the
// table gives an empty text. Percentage values are in hundredths, so 1250 reads as 12.5.
std::string DefineJoinPanel::propertyText(const module_card_luck::PBCardLuck& luck, bool withMax) {
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = properties ? properties->getProperity(luck.attr_type()) : nullptr;
    if (!property) return {};
    const bool percentage = property->properityPercentage == 1;
    if (!withMax) {
        return core::LanguageUtil::Get("DefineJoinPopup_PropertyAddValue",
                                       {property->properityName, joinValueText(luck.attr_value(), percentage)});
    }
    return core::LanguageUtil::Get(
        "DefineJoinPopup_ChangeProperty",
        {core::LanguageUtil::Get("DefineJoinPopup_PropertyAdd", {property->properityName}),
         joinValueText(luck.attr_value(), percentage), joinValueText(luck.attr_max_value(), percentage)});
}

// Names the bond by the first hero of its series, in that hero's colour, and not by the name given
// to the bond. A series without a hero record gives an empty text.
std::string DefineJoinPanel::heroNameText(const module_card_luck::PBCardLuck& luck) {
    app::hero_data::HeroConfig::DataPtr record =
        app::hero_data::heroRecord(app::hero_data::firstHeroOfSeries(luck.hero_series_id()));
    if (!record) return {};
    return core::ConstDefine::GetColoredString(
        core::LanguageUtil::Get("DefineJoinPopup_HeroNameInCenter", {record->heroName}), record->color);
}

// Shows the tips while a slot is held and hides them on release. The bond is found by the index
// the card was given in showSlots, so a slot without an active bond, whose index is -1, does
// nothing.
void DefineJoinPanel::onPressSlot(int slot, bool pressed) {
    if (slot < 1 || slot > 4 || !mTips) return;
    const engine::Ref<DefineJoinCards>& card = mSlotCards[slot - 1];
    const int index = card ? card->JoinIndex() : -1;
    if (index < 1 || !mCardInfos) return;
    if (!pressed) {
        mTips->gameObject()->setActive(false);
        return;
    }
    mTips->gameObject()->setActive(true);
    for (const module_card_luck::PBCardLuck& luck : mCardInfos->card_luck()) {
        if (luck.index() != index) continue;
        // Bond names come from players: drawn as plain text.
        mTips->setHeroJoinInfo(app::hero_data::firstHeroOfSeries(luck.hero_series_id()),
                               gui::escapeMarkup(luck.luck_name()), propertyText(luck, true));
        return;
    }
}

void DefineJoinPanel::onClickIntroduce() {
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("DefineJoinPopup_Introduce"));
    bundle->setValue("title", core::LanguageUtil::Get("DefineJoinPopup_IntroduceTitle"));
    core::callIfSet(teamServices().showPopup, std::string(kIntroducePopup), bundle);
}

void DefineJoinPanel::playEffect(const engine::Ref<DefineJoinCards>& card) {
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(kSwapEffect) : nullptr;
    if (!card || !record || !engine::Templates::exists(record->effecturl())) return;
    // The effect is created under the card's object and its local position, scale and rotation are
    // reset, so it sits exactly on the card whatever the template had stored. It is removed again
    // after mEffectTime.
    engine::GameObject* effect = engine::Templates::instantiate(record->effecturl(), card->gameObject());
    if (!effect) return;
    engine::Transform& t = effect->transform();
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    t.setLocalEulerAngles({0, 0, 0});
    engine::World::current().destroy(effect, mEffectTime);
}

void DefineJoinPanel::playSwapEffects() {
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(kSwapEffect) : nullptr;
    // Checked here as well as in playEffect, so that the sound does not play and no delayed call
    // is set up when there is no effect to show.
    if (!record || !engine::Templates::exists(record->effecturl())) return;
    playEffect(mChangeLeft);
    engine::Ref<DefineJoinPanel> self(this);
    // The right card follows mDelayTime after the left one. It is read from the panel when the
    // delay ends, after checking that the panel still exists.
    invoke(mDelayTime, [self] {
        if (self) self->playEffect(self->mChangeRight);
    });
    core::callIfSet(teamServices().playAudio, kSwapSound);
}

// Handles the answer to a create or replace request from the updated player data. Bond data
// without a waiting replacement means the bond stands, and the finish popup opens. A waiting
// replacement plays the swap effects instead, and showMaster then fills the comparison for the
// player to decide on.
void DefineJoinPanel::onJoinResult(const core::BundlePtr& bundle) {
    const int pos = bundle ? bundle->getValue<int>("pos") : -1;
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(pos);
    if (!hero) {
        engine::Log::warning(" can not find hero by heropos " + std::to_string(pos));
    } else if (hero->has_luck_info() && !hero->luck_info().has_luck_replace_info()) {
        auto popup = core::Bundle::create();
        // The popup gets its own copy of the hero, because the pointer refers to an entry in the
        // player data, which can change while the popup is open.
        popup->setValue("hero", std::make_shared<const module_hero::PBHero>(*hero));
        popup->setValue("seriesId", bundle->getValue<int>("seriesId"));
        core::callIfSet(teamServices().showPopup, std::string(kFinishPopup), popup);
    } else if (hero->has_luck_info()) {
        playSwapEffects();
    }
    showMaster(pos);
    // Clears the chosen soul and its cost, so another bond needs a new choice: onClickCreate stops
    // at a soul id of -1. The bond name is left in its label.
    mCostItem = kDefaultCostItem;
    mCostNum = 0;
    mSoulId = -1;
    mSoulNeed = 0;
    showCost();
    showSoul();
}

// --- the selection popup

void DefineHeroSeletPopup::bindWidgets() {
    m_title = bind<gui::UILabel>("Frame/Title");
    m_content = bindObject("Frame/Scroll/Content");
    m_proto = bindObject("Frame/Scroll/Content/Item");
    m_close = bindObject("Frame/Close");
    onClick(m_close, [this] { onBackKey(); });
}

// The bond screen is found by its object name, "(Clone)" included, so renaming its prefab would
// stop the bars from being hidden again.
bool DefineHeroSeletPopup::onBackKey() {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.ClosePopup(gameObject());
    // A popup's close shows the HUD's bars again; the bond screen under this one keeps them
    // hidden, as it hid them on opening, or they would lie over its create button and take its
    // taps.
    if (engine::GameObject::find("DefineJoinPanel(Clone)") != nullptr) {
        core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
        core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
    }
    return true;
}

void DefineHeroSeletPopup::initialize(const core::BundlePtr& bundle) {
    mType = bundle ? static_cast<selectType>(bundle->getValue<int>("type")) : None;
    std::vector<module_hero::PBHero> heroes;
    std::vector<module_props::PBPropsGrid2> souls;
    // The bundle must hold the list that goes with its type: "heros" for heroes, "souls" for any
    // other type. Without a bundle the type is None and no rows are made.
    if (mType == Hero) {
        heroes = bundle->getValue<std::vector<module_hero::PBHero>>("heros");
        setText(m_title, core::LanguageUtil::Get("DefineHeroSelectPopup_Title1"));
    } else if (bundle) {
        souls = bundle->getValue<std::vector<module_props::PBPropsGrid2>>("souls");
        setText(m_title, core::LanguageUtil::Get("DefineHeroSelectPopup_Title2"));
    }
    if (bundle && bundle->contains("callback"))
        m_onSelect = bundle->getValue<onSelectDeleteBack>("callback");
    if (!m_proto || !m_content) return;
    const size_t count = mType == Hero ? heroes.size() : souls.size();
    // The template is switched on before copying so that the rows start out active, and hidden
    // again after the loop so that it does not show as an extra row.
    m_proto->setActive(true);
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* go = engine::instantiate(*m_proto, m_content);
        // Rows run downwards from the template's origin: row 0 at y 0, row 2 at -2 * DISHEIGHT.
        go->transform().setLocalPosition({0, -DISHEIGHT * static_cast<float>(i), 0});
        Row row;
        row.go = engine::Ref<engine::GameObject>(go);
        // The second value differs by type: a hero row keeps its pack position, a soul row the
        // owned count. The row is filled before it is pushed because the list stores a copy.
        if (mType == Hero)
            setItem(row, heroes[i].base_info().hero_id(), heroes[i].pack_pos());
        else
            setItem(row, souls[i].props().props_info().props_info_id(), souls[i].props().props_info().props_num());
        mSelectItems.push_back(row);
        // The handler keeps the row's index rather than a reference, since later push_back calls
        // can move the rows in memory.
        onClick(go, [this, i] { select(i); });
    }
    m_proto->setActive(false);
}

void DefineHeroSeletPopup::setItem(Row& row, int itemId, int parm) {
    // The ids are stored before any lookup, so a row whose config record is missing still hands
    // back the right values when tapped.
    row.mItemId = itemId;
    row.mItemParm = parm;
    engine::GameObject* go = row.go.get();
    auto label = [go](const char* path) {
        engine::GameObject* child = ui::findChild(go, path);
        return child ? child->getComponent<gui::UILabel>() : nullptr;
    };
    int aptitudeHero = -1;
    if (mType == Soul) {
        ui::setChildShown(go, "Level", false);
        setText(label("Num"), std::to_string(parm));
        auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
        auto item = items ? items->getItemConfigData(itemId) : nullptr;
        setText(label("Name"), item ? item->ItemName : "");
        auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
        auto soul = souls ? souls->getSoulConfigDataBySoulId(itemId) : nullptr;
        if (!soul) return;
        aptitudeHero = soul->HeroId;
    } else if (mType == Hero) {
        ui::setChildShown(go, "Num", false);
        // For a hero row parm is a pack position, which is needed because the level belongs to the
        // owned hero, while name and aptitude come from the hero's config record.
        const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(parm);
        setText(label("Level"), hero ? std::to_string(hero->base_info().hero_level()) : "");
        setText(label("Name"), heroName(itemId));
        aptitudeHero = itemId;
    } else {
        return;
    }
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(aptitudeHero);
    if (!record) {
        engine::Log::warning("can not find Herodata by heroId :  " + std::to_string(aptitudeHero));
        return;
    }
    setText(label("Aptitude"), core::LanguageUtil::Get("DefineHeroSelectPopup_Attribute",
                                                       {std::to_string(record->aptitude)}));
}

// Hands the row's two values to the caller and closes the popup. The callback is cleared before it
// runs, so a second tap during or after the call finds none and a choice is reported once. Closing
// comes last, after the row's values have been used.
void DefineHeroSeletPopup::select(size_t row) {
    if (!m_onSelect || row >= mSelectItems.size()) return;
    onSelectDeleteBack callback = m_onSelect;
    m_onSelect = nullptr;
    callback(mSelectItems[row].mItemId, mSelectItems[row].mItemParm);
    onBackKey();
}

}  // namespace features::team

/*
 * Offers the owned heroes that may fill one team or support slot and turns a tap on a row into a
 * server request. The bundle fixes the kind and index of the slot; refresh then counts bonds,
 * sorts the heroes and rebuilds the rows, in that order, because both the sort and the rows read
 * the bond map. A row knows nothing of the slot: it reports its tap through a callback, and the
 * popup picks the request. The close button, the click areas and the team update messages all end
 * in onBackKey.
 */
#include "features/heroes/partner_change_popup.h"

#include <algorithm>
#include <tuple>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/bundle_enum.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_requests.h"
#include "features/items/guide_triggers.h"
#include "engine/world.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"

namespace features::heroes {

namespace {

// The scrolling list the row sits in: two levels up its parent chain.
engine::GameObject* listOf(engine::Component& row) {
    // A row nested less than two levels deep gives null, and onPress and onDrag then drop the
    // event.
    engine::Transform* t = row.transform().parent();
    t = t ? t->parent() : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// ---- PartnerChangeItem ----

void PartnerChangeItem::SetHero(const module_hero::PBHero& hero, int JoinCount) {
    // The hero is stored before the record lookup, so HeroPos gives the pack position even when
    // the hero has no record; in that case the widgets are left as they are.
    mHero = hero;
    mHasHero = true;
    auto record = app::hero_data::heroRecord(hero.base_info().hero_id());
    if (!record) return;
    // The card is made once per row. Another SetHero refills it instead of stacking a second card
    // on the same parent.
    if (!mHeroCard && m_itemParent) mHeroCard = engine::Ref<HeroCard>(HeroCard::attachSmallCard(*m_itemParent, 10));
    if (mHeroCard) mHeroCard->heroId(record->heroId);
    // The hero at pack position 1 goes by the player's role name, escaped so that markup
    // characters in it show as plain text. The other heroes use the name from their record.
    std::string name = hero.pack_pos() == 1 ? gui::escapeMarkup(app::PlayerData::Instance().roleName)
                                            : record->heroName;
    // Evolution 2 makes the name end in "+2"; evolution 0 adds nothing.
    if (record->evolution > 0) name += "+" + std::to_string(record->evolution);
    ui::setText(m_nameLabel, name);
    if (m_nameLabel) m_nameLabel->setColor(core::ConstDefine::GetColor(record->color));
    ui::setText(m_atkTypeLabel, core::LanguageUtil::Get(record->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC"));
    const auto& fight = hero.fight_info();
    ui::setText(m_powerLabel, std::to_string(fight.power()));
    ui::setText(m_aptituteLabel, std::to_string(record->aptitude));
    ui::setText(m_hpLabel, std::to_string(fight.hp()));
    ui::setText(m_atkLabel, std::to_string(fight.atk()));
    ui::setText(m_wDefLabel, std::to_string(fight.wuli_def()));
    ui::setText(m_fDefLabel, std::to_string(fight.fashu_def()));
    ui::setText(m_levelLabel, std::to_string(hero.base_info().hero_level()));
    if (mHeroOrientation)
        mHeroOrientation->SetData(HeroCardInfo{record->heroId, record->heroName, record->color,
                                               record->resId, record->orientationId});
    // A count below 1 sets an empty text, which also clears what an earlier hero may have left on
    // the label.
    ui::setText(m_joinLabel, JoinCount >= 1 ? core::LanguageUtil::Get("PartnerChange_JoinActiveCount",
                                                                  {std::to_string(JoinCount)})
                                        : std::string());
}

void PartnerChangeItem::SetTag(HeroStatus state) {
    if (!m_tagSprite) return;
    const char* sprite = state == HeroStatus::Team          ? "txt_yishangzhen"
                         : state == HeroStatus::SupportTeam ? "txt_yihouyuan"
                                                            : "";
    m_tagSprite->setSpriteName(sprite);
    // One test both shows and hides the tag: its object is active only while the chosen sprite
    // name has a first character.
    m_tagSprite->gameObject()->setActive(*sprite != '\0');
}

void PartnerChangeItem::onClick() {
    // Calling an unset std::function throws, so a row without a listener has to ignore the tap.
    if (ClickPartnerChangeItem) ClickPartnerChangeItem(*this);
}

void PartnerChangeItem::onPress(bool pressed) {
    if (engine::GameObject* list = listOf(*this)) engine::deliver(*list, engine::Message::press(pressed));
}

void PartnerChangeItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* list = listOf(*this)) engine::deliver(*list, engine::Message::drag(delta));
}

void PartnerChangeItem::describe(engine::Fields& f) {
    f.ref("m_itemParent", &PartnerChangeItem::m_itemParent)
        .ref("m_nameLabel", &PartnerChangeItem::m_nameLabel)
        .ref("m_powerLabel", &PartnerChangeItem::m_powerLabel)
        .ref("m_aptituteLabel", &PartnerChangeItem::m_aptituteLabel)
        .ref("m_hpLabel", &PartnerChangeItem::m_hpLabel)
        .ref("m_atkLabel", &PartnerChangeItem::m_atkLabel)
        .ref("m_atkTypeLabel", &PartnerChangeItem::m_atkTypeLabel)
        .ref("m_wDefLabel", &PartnerChangeItem::m_wDefLabel)
        .ref("m_fDefLabel", &PartnerChangeItem::m_fDefLabel)
        .ref("m_levelLabel", &PartnerChangeItem::m_levelLabel)
        .ref("m_joinLabel", &PartnerChangeItem::m_joinLabel)
        .ref("m_tagSprite", &PartnerChangeItem::m_tagSprite)
        .ref("mHeroOrientation", &PartnerChangeItem::mHeroOrientation);
}

// ---- PartnerChangePopup ----

PartnerChangePopup::PartnerChangePopup()
    : mGuard({core::MsgID::UPDATE_HERO_TEAM, core::MsgID::UPDATE_HERO_SUPPORTTEAM}) {}

void PartnerChangePopup::bindWidgets() {
    // Without m_rectRoot there is no frame, and the later uses of m_frame test for that. The two
    // click areas do not depend on it.
    m_frame = m_rectRoot ? ui::RectFrame::Create(m_rectRoot.get()) : nullptr;
    if (m_frame) m_frame->SetTitleKey("PartnerChange_Title");
}

void PartnerChangePopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { onBackKey(); });
    for (const auto& area : {_topClick, _bottomClick}) onClick(area.get(), [this] { onBackKey(); });
    for (int id : {core::MsgID::UPDATE_HERO_TEAM, core::MsgID::UPDATE_HERO_SUPPORTTEAM})
        subscribe(id, [this](int32_t msgID, const core::BundlePtr&) { HandleMessage(msgID); });
}

// Without a bundle only the index changes, to 0. mHeroState keeps its value, Idle on a new popup,
// and for Idle OnClickItem logs an error instead of requesting a change.
void PartnerChangePopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mHeroState = bundleEnum(*bundle, "hero", HeroStatus::Idle);
        mTeamIndex = bundle->getValue<int>("teamIndex");
    } else {
        mTeamIndex = 0;
    }
}

void PartnerChangePopup::refresh() {
    InitJoins();
    std::vector<module_hero::PBHero> heroes;
    for (const auto& [pos, hero] : app::PlayerData::Instance().heroPackage) heroes.push_back(hero);
    std::sort(heroes.begin(), heroes.end(),
              [this](const module_hero::PBHero& a, const module_hero::PBHero& b) { return heroBefore(a, b); });
    // A row may already be gone, hence the test of each Ref. The list is emptied afterwards
    // because CreateItems only appends.
    for (auto& item : mItems)
        if (item) engine::destroy(item->gameObject());
    mItems.clear();
    CreateItems(heroes);
}

void PartnerChangePopup::InitJoins() {
    mDicHeroIdAndJoins.clear();
    // Only a popup for a main-team slot passes its index to the advice calculation; for the other
    // states -1 is passed.
    const int slot = mHeroState == HeroStatus::Team ? mTeamIndex : -1;
    for (const HeroJoinAdviceData& advice : HeroJoinCalc::Instance().GetHeroJoinAdviceDatas(slot)) {
        // Advice for heroes that are already placed is skipped, so joinsOf gives 0 for them and
        // they sort behind any idle hero with a bond to complete.
        if (advice.status != HeroStatus::Idle) continue;
        // emplace keeps the first entry for a hero, so further advice for the same hero is neither
        // added up nor replaces it. Advice that lists 3 hero ids gives a count of 3.
        mDicHeroIdAndJoins.emplace(advice.heroId, static_cast<int>(advice.heroIds.size()));
    }
}

int PartnerChangePopup::joinsOf(const module_hero::PBHero& hero) const {
    auto it = mDicHeroIdAndJoins.find(hero.base_info().hero_id());
    return it == mDicHeroIdAndJoins.end() ? 0 : it->second;
}

bool PartnerChangePopup::heroBefore(const module_hero::PBHero& a, const module_hero::PBHero& b) const {
    auto keyOf = [this](const module_hero::PBHero& h) {
        auto record = app::hero_data::heroRecord(h.base_info().hero_id());
        // Larger is better for every key but the time obtained and the pack position.
        return std::make_tuple(joinsOf(h), record ? record->aptitude : -1, h.base_info().hero_level(),
                               record ? record->evolution : -1, -static_cast<int64_t>(h.base_info().get_time()),
                               -h.pack_pos());
    };
    // Comparing whole tuples with > never puts a hero before itself, as std::sort requires. The
    // negated keys reverse their direction: times 100 and 200 become -100 and -200, and as -100 is
    // the greater, the hero obtained at 100 comes first.
    return keyOf(a) > keyOf(b);
}

void PartnerChangePopup::CreateItems(const std::vector<module_hero::PBHero>& heroes) {
    if (!m_itemProto || !m_itemParent) return;
    app::PlayerData& player = app::PlayerData::Instance();
    // Both lists are searched by pack position, not hero id. A team that is not there counts as
    // empty and so excludes nobody.
    std::vector<int> team = player.heroTeam ? player.heroTeam->GetTeamHeroList() : std::vector<int>{};
    std::vector<int> support =
        player.heroSupportTeam ? player.heroSupportTeam->GetSupportHeroTeamList() : std::vector<int>{};
    auto holds = [](const std::vector<int>& list, int pos) {
        return std::find(list.begin(), list.end(), pos) != list.end();
    };
    engine::Ref<PartnerChangePopup> self(this);
    int r = 0;
    for (const module_hero::PBHero& hero : heroes) {
        const bool inSupport = holds(support, hero.pack_pos());
        // Main-team members are left out for both kinds of slot. A support hero is left out only
        // when a support slot is being filled; for a main-team slot it stays in the list and gets
        // the support tag.
        if (holds(team, hero.pack_pos())) continue;
        if (mHeroState == HeroStatus::SupportTeam && inSupport) continue;
        engine::GameObject* go = engine::instantiate(*m_itemProto->gameObject(), m_itemParent->gameObject());
        go->setActive(true);
        auto* item = go->getComponent<PartnerChangeItem>();
        item->SetHero(hero, joinsOf(hero));
        item->SetTag(inSupport ? HeroStatus::SupportTeam : HeroStatus::Idle);
        // The callback holds a Ref and tests it, so a tap that arrives after the popup is
        // destroyed does nothing.
        item->ClickPartnerChangeItem = [self](PartnerChangeItem& row) {
            if (self) self->OnClickItem(row);
        };
        // r counts placed rows rather than heroes, so a skipped hero leaves no gap. With
        // m_distance at -150 the first three rows stand at 0, -150 and -300, and their button
        // names end in 1, 2 and 3.
        go->transform().setLocalPosition({0, static_cast<float>(r) * m_distance, 0});
        go->transform().setLocalScale({1, 1, 1});
        ui::ButtonBase::Creat(go, "partnerchange_" + std::to_string(r + 1));
        mItems.emplace_back(item);
        ++r;
    }
}

void PartnerChangePopup::OnClickItem(PartnerChangeItem& item) {
    if (mTeamIndex < 0 || mTeamIndex >= HeroRequests::kTeamSlots) {
        // No slot to fill: nothing is sent, and the popup has nothing left to offer.
        engine::Log::error("PartnerChangePopup: team slot " + std::to_string(mTeamIndex) +
                           " is outside the team; nothing is sent");
        items::sendGuideTrigger(items::GuideTrigger::hero_support_avilabe);
        onBackKey();
        return;
    }
    // The request names the hero by pack position and takes mGuard, which changePending reads. The
    // popup is not closed here; that waits for the update message.
    if (mHeroState == HeroStatus::SupportTeam) {
        HeroRequests::HeroSetSupportTeam(item.HeroPos(), mTeamIndex, mGuard);
    } else if (mHeroState == HeroStatus::Team) {
        HeroRequests::HeroSetTeam(item.HeroPos(), mTeamIndex, mGuard);
    } else {
        engine::Log::error("Only can set hero to team or support team.");
    }
    items::sendGuideTrigger(items::GuideTrigger::hero_support_avilabe);
}

void PartnerChangePopup::HandleMessage(int msgID) {
    // Either update closes the popup, whichever kind of slot it was opened for.
    if (msgID == core::MsgID::UPDATE_HERO_TEAM || msgID == core::MsgID::UPDATE_HERO_SUPPORTTEAM) onBackKey();
}

bool PartnerChangePopup::onBackKey() {
    // The flag is set before ClosePopup, so a second tap or an update message arriving while the
    // popup closes does not ask for the same path to be closed again.
    if (!mClosing) {
        mClosing = true;
        ui::PanelManager::Instance().ClosePopup(kPath);
    }
    return true;
}

void PartnerChangePopup::describe(engine::Fields& f) {
    // The base class describes its own fields; without this call they would be missing from the
    // popup's description.
    PanelBase::describe(f);
    f.ref("m_itemParent", &PartnerChangePopup::m_itemParent)
        .ref("m_itemProto", &PartnerChangePopup::m_itemProto)
        .ref("m_rectRoot", &PartnerChangePopup::m_rectRoot)
        .ref("_topClick", &PartnerChangePopup::_topClick)
        .ref("_bottomClick", &PartnerChangePopup::_bottomClick);
}

}  // namespace features::heroes

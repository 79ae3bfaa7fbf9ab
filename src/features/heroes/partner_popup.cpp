/*
 * Shows the player's heroes in a tabbed popup, with the hero page split into team, support and
 * idle groups of reusable rows. PartnerPopup turns messages into page refreshes;
 * PagePartner::RefreshData() rereads PlayerData, fits the number of rows in each group, fills them
 * and stacks the groups by height. For each row SetTeamIndex() has to run before SetHero(),
 * because the lock state it works out decides how an empty slot looks. Clicks travel the other
 * way, from a row through its two callbacks to the page, which opens the next popup. The functions
 * in PartnerPopupServices are installed from elsewhere and are called here only when set.
 */
#include "features/heroes/partner_popup.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/heroes/bundle_enum.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_detail_info_popup.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/partner_fragment_page.h"
#include "features/heroes/partner_hero_join.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_radio_button.h"

namespace features::heroes {

namespace {

constexpr const char* kHeroTeamPopup = "panels/HeroTeamPopup";
constexpr const char* kHeroSupportPopup = "panels/HeroSupportPopup";
constexpr const char* kMainMenuPanel = "panels/MainMenuPanel";
constexpr const char* kSmithyPanel = "panels/SmithyPanel";
constexpr int kHeroTeamInfos = 1;  // HeroTeamPopup::HeroTeamType::Infos

std::string num1OfNum2(int a, int b) {
    return core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(a), std::to_string(b)});
}

}  // namespace

// The instance is made on first call, so code that runs during static initialisation can use it
// whatever the order of the source files.
PartnerPopupServices& partnerPopupServices() {
    static PartnerPopupServices services;
    return services;
}

void resetPartnerPopupServices() { partnerPopupServices() = {}; }

// ---- PartnerItem ----

void PartnerItem::start() {
    // The body click arrives as this component's onClick; the card's area has its own.
    if (m_cardParent) {
        // The handler tests this reference when the click arrives, so a row that has been
        // destroyed is not touched.
        engine::Ref<PartnerItem> self(this);
        m_subs += gui::UIEventListener::Get(*m_cardParent->gameObject())
                      ->subscribeClick(
                          [self](engine::GameObject&) {
                              if (self) self->clicked(self->ClickHeroItem);
                          },
                          this);
    }
}

// Stores the slot's place and works out whether it is locked, for SetHero() and clicked() to use.
// The filled or empty look set here is provisional: SetHero() replaces it according to whether
// there is a hero.
void PartnerItem::SetTeamIndex(int i, HeroStatus state) {
    mTeamIndex = i;
    mHeroState = state;
    const app::PlayerData& player = app::PlayerData::Instance();
    // Used for a state without a case below: such a slot counts as locked until the player reaches
    // level 100.
    int level = 100;
    switch (state) {
        // Support slots are looked up from position 6 on: support slot 0 asks for position 6, slot
        // 2 for position 8.
        case HeroStatus::SupportTeam: level = player.UnlockLevelByPos(i + 6); break;
        case HeroStatus::Team: level = player.UnlockLevelByPos(i); break;
        case HeroStatus::Idle:
            // An idle row stands for a hero in the pack and not for a slot to be unlocked, so it
            // has no level condition. mUnlockLv keeps its old value, which is read here only for
            // locked rows.
            mLocked = false;
            ui::setShown(m_filledGo, true);
            ui::setShown(m_emptyGo, false);
            return;
        default: break;
    }
    mUnlockLv = level;
    // Reaching the level is enough: a slot that opens at 30 is locked at level 29 and open at
    // level 30.
    mLocked = player.level < level;
    ui::setShown(m_filledGo, !mLocked);
    ui::setShown(m_emptyGo, mLocked);
}

// The card is made once per row and then reused for whichever hero the row shows next.
void PartnerItem::CreateHeroCard() {
    if (!mHeroCard && m_cardParent) mHeroCard = engine::Ref<HeroCard>(HeroCard::attachSmallCard(*m_cardParent, 5));
}

// Fills the row from the hero, or shows an empty slot when the pointer is null. Rows are reused
// between refreshes, so both branches set the filled, empty and background objects again.
void PartnerItem::SetHero(const module_hero::PBHero* hero) {
    ui::setShown(m_emptybg, hero == nullptr);
    if (!hero) {
        // An empty slot opens nothing: no position of an earlier hero stays behind.
        mHeroPos = -1;
        ui::setShown(m_filledGo, false);
        // The empty side is shown for an unlocked slot too, overriding SetTeamIndex(). The lock
        // now decides just the text, the icon and m_onTeamGo.
        ui::setShown(m_emptyGo, true);
        ui::setShown(m_onTeamGo, !mLocked);
        ui::setText(m_descLabel, mLocked ? core::LanguageUtil::Get("HeroDetail_Fate", {std::to_string(mUnlockLv)})
                                     : std::string());
        if (m_emptyIcon) {
            m_emptyIcon->setSpriteName(mLocked ? "icon_suo" : "icon_huang_jiahao");
            m_emptyIcon->setDimensions(mLocked ? 64 : 62, mLocked ? 44 : 62);
        }
        return;
    }
    // Stored before the config record is looked up, so a click still leads to the hero when the
    // record is absent.
    mHeroPos = hero->pack_pos();
    ui::setShown(m_emptyGo, false);
    ui::setShown(m_filledGo, true);
    auto record = app::hero_data::heroRecord(hero->base_info().hero_id());
    if (!record) return;
    if (m_heroOrt)
        m_heroOrt->SetData(HeroCardInfo{record->heroId, record->heroName, record->color, record->resId,
                                        record->orientationId});
    CreateHeroCard();
    app::PlayerData& player = app::PlayerData::Instance();
    if (mHeroCard) {
        if (player.checkRole(record->seriesId))
            mHeroCard->setHeroCard(record->heroId, record->heroId, player.fashionId);
        else
            mHeroCard->heroId(record->heroId);
    }
    // Pack position 1 shows the player's role name. That is free text, so it is escaped to keep
    // the label from reading markup in it; names from the config are used as they are.
    std::string name = mHeroPos == 1 ? gui::escapeMarkup(player.roleName) : record->heroName;
    // The evolution text is wrapped around the name after escaping, so that markup belonging to
    // the translated text itself survives. At evolution 0 the plain name stays.
    if (record->evolution > 0)
        name = core::LanguageUtil::Get("Hero_Name_Evolution", {name, std::to_string(record->evolution)});
    ui::setText(m_nameLabel, name);
    if (m_nameLabel) m_nameLabel->setColor(core::ConstDefine::GetColor(record->color));
    ui::setText(m_levelLabel, std::to_string(hero->base_info().hero_level()));
    ui::setText(m_aptitudeLabel, core::LanguageUtil::Get("HeroInfo_Aptitude", {std::to_string(record->aptitude)}));
    ui::setText(m_powerLabel, core::LanguageUtil::Get("Arena_Power", {std::to_string(hero->fight_info().power())}));
}

// Both click areas end here, so a locked row answers either with the unlock toast and the page's
// callback does not run. An unlocked empty slot does reach the callback, where the page turns it
// away by its position of -1.
void PartnerItem::clicked(const std::function<void(PartnerItem&)>& callback) {
    if (mLocked) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(
            core::LanguageUtil::Get("Battle_StageUnlockLevel", {std::to_string(mUnlockLv)})));
        return;
    }
    if (callback) callback(*this);
}

void PartnerItem::onClick() { clicked(ClickPartnerItem); }

// Press and drag are passed on to m_dragGo because the row receives them itself; without this a
// drag that begins on a row would not reach the list.
void PartnerItem::onPress(bool pressed) {
    if (m_dragGo) engine::deliver(*m_dragGo, engine::Message::press(pressed));
}

void PartnerItem::onDrag(engine::Vec2 delta) {
    if (m_dragGo) engine::deliver(*m_dragGo, engine::Message::drag(delta));
}

void PartnerItem::describe(engine::Fields& f) {
    f.ref("m_cardParent", &PartnerItem::m_cardParent)
        .ref("m_dragGo", &PartnerItem::m_dragGo)
        .ref("m_filledGo", &PartnerItem::m_filledGo)
        .ref("m_emptyGo", &PartnerItem::m_emptyGo)
        .ref("m_emptybg", &PartnerItem::m_emptybg)
        .ref("m_levelLabel", &PartnerItem::m_levelLabel)
        .ref("m_nameLabel", &PartnerItem::m_nameLabel)
        .ref("m_powerLabel", &PartnerItem::m_powerLabel)
        .ref("m_aptitudeLabel", &PartnerItem::m_aptitudeLabel)
        .ref("m_heroOrt", &PartnerItem::m_heroOrt)
        .ref("m_onTeamGo", &PartnerItem::m_onTeamGo)
        .ref("m_emptyIcon", &PartnerItem::m_emptyIcon)
        .ref("m_descLabel", &PartnerItem::m_descLabel);
}

// ---- PartnerGroup ----

void PartnerGroup::placeText(const engine::Ref<gui::UILabel>& label, const std::string& text, float x) {
    if (label) {
        label->setText(text);
        label->transform().setLocalPosition({x, text.empty() ? -30.0f : -17.0f, 0});
    }
    ui::setShown(m_titleGo, !text.empty());
}

void PartnerGroup::NumLabel(const std::string& text) { placeText(m_numLabel, text, -80); }

void PartnerGroup::NumString(const std::string& text) { placeText(m_num, text, 8); }

// Moves the rows into this group, two to a line, and works out the group's height.
// PagePartner::RearrangePosition() reads that height, so this has to run first whenever the number
// of rows changes.
void PartnerGroup::SetPartnerItemList(const std::vector<engine::Ref<PartnerItem>>& items) {
    if (m_titleGo) m_titleGo->transform().setLocalPosition({0, -12, 0});
    if (m_itemRoot) m_itemRoot->setLocalPosition({0, -2 * mSpace - 12, 0});
    const int n = static_cast<int>(items.size());
    const std::vector<engine::Vec3> places =
        ui::PositionCalc::calcMutiLinePos(2, n, {mWidht + mSpace, mSpace + mHeight});
    for (int k = 0; k < n; ++k) {
        if (!items[static_cast<size_t>(k)] || !m_itemRoot) continue;
        engine::Transform& t = items[static_cast<size_t>(k)]->transform();
        // The parent changes before position and scale are set, because both are relative to the
        // parent.
        t.setParent(m_itemRoot.get(), false);
        t.setLocalPosition(places[static_cast<size_t>(k)]);
        t.setLocalScale({1, 1, 1});
    }
    // Adding one before halving rounds an odd count up: 5 rows take 3 lines, 4 rows take 2. With
    // no rows, just the margins of 3 * mSpace + 12 remain.
    mGroupHeight = 3 * mSpace + static_cast<float>((n + 1) / 2) * (mHeight + mSpace) + 12;
    if (m_frame) m_frame->setHeight(static_cast<int>(mGroupHeight));
}

void PartnerGroup::describe(engine::Fields& f) {
    f.ref("m_titleGo", &PartnerGroup::m_titleGo)
        .ref("m_numLabel", &PartnerGroup::m_numLabel)
        .ref("m_num", &PartnerGroup::m_num)
        .ref("m_itemRoot", &PartnerGroup::m_itemRoot)
        .ref("m_frame", &PartnerGroup::m_frame);
}

// ---- PagePartner ----

void PagePartner::start() {
    if (!m_btnMelt) return;
    m_subs += gui::UIEventListener::Get(*m_btnMelt)->subscribeClick(
        [](engine::GameObject&) {
            // The mode is set before the scene change starts, so it is already in place when the
            // smithy opens.
            if (auto& setMode = partnerPopupServices().setSmithMeltHero) setMode();
            ui::PanelManager::Instance().changeSceneStart(kSmithyPanel, nullptr, false, true);
        },
        this);
}

void PagePartner::InitPage() { RefreshData(); }

// Orders the idle heroes by higher colour, then higher level, then earlier get_time, then lower
// pack position. A hero without a config record counts as colour -1 and so comes after colours of
// 0 and up.
bool PagePartner::idleBefore(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    auto keyOf = [](const module_hero::PBHero& h) {
        auto record = app::hero_data::heroRecord(h.base_info().hero_id());
        // Larger is first for every key.
        return std::make_tuple(record ? record->color : -1, h.base_info().hero_level(),
                               -static_cast<int64_t>(h.base_info().get_time()), -h.pack_pos());
    };
    // Keys where the smaller value should win are negated, so one comparison serves all four.
    // Times 100 and 200 become -100 and -200, and the hero with 100 comes first.
    return keyOf(a) > keyOf(b);
}

// Clones up to `count` rows and wires their callbacks to the page. The result can be shorter than
// asked for, even empty, when the prototype or a clone's component is missing, so callers must go
// by its size.
std::vector<engine::Ref<PartnerItem>> PagePartner::CreatePartnerItem(int count) {
    std::vector<engine::Ref<PartnerItem>> out;
    if (!m_partnerItem || !m_groupParent) return out;
    engine::Ref<PagePartner> self(this);
    for (int i = 0; i < count; ++i) {
        // The rows start under the common parent; SetPartnerItemList() moves them into their group
        // afterwards.
        engine::GameObject* go = engine::instantiate(*m_partnerItem->gameObject(), m_groupParent->gameObject());
        auto* row = go ? go->getComponent<PartnerItem>() : nullptr;
        if (!row) continue;
        go->setActive(true);
        row->ClickPartnerItem = [self](PartnerItem& item) {
            if (self) self->ClickTeamItem(item);
        };
        row->ClickHeroItem = [self](PartnerItem& item) {
            if (self) self->ClickHeroItem(item);
        };
        out.emplace_back(row);
    }
    return out;
}

PartnerGroup* PagePartner::groupOf(engine::Ref<PartnerGroup>& group, const char* name, engine::Vec3 pos,
                                   const char* titleKey) {
    // A group is made once and then kept. Name, position and title therefore apply just on the
    // first call, and the support and idle groups get their real place from RearrangePosition().
    if (group) return group.get();
    if (!m_parnterGroup || !m_groupParent) return nullptr;
    engine::GameObject* go = engine::instantiate(*m_parnterGroup->gameObject(), m_groupParent->gameObject());
    if (!go) return nullptr;
    go->setName(name);
    go->setActive(true);
    go->transform().setLocalPosition(pos);
    go->transform().setLocalScale({1, 1, 1});
    group = engine::Ref<PartnerGroup>(go->getComponent<PartnerGroup>());
    if (group) group->NumLabel(core::LanguageUtil::Get(titleKey));
    return group.get();
}

// Brings the number of rows to `count` while keeping those that exist. With 3 rows and 5 needed, 2
// are made; with 6 rows and 4 needed, the last 2 are destroyed.
void PagePartner::fitRows(PartnerGroup& group, std::vector<engine::Ref<PartnerItem>>& rows, int count) {
    // References to rows that no longer exist go first; otherwise they would count as rows and too
    // few would be made.
    std::erase_if(rows, [](const engine::Ref<PartnerItem>& r) { return !r; });
    const int have = static_cast<int>(rows.size());
    if (have < count) {
        for (auto& row : CreatePartnerItem(count - have)) rows.push_back(row);
    }
    while (static_cast<int>(rows.size()) > count) {
        // The row's object is destroyed before the reference is popped, since the reference is the
        // way to reach it.
        engine::destroyNow(rows.back()->gameObject());
        rows.pop_back();
    }
    group.SetPartnerItemList(rows);
}

// Rebuilds the hero page from PlayerData. Groups and rows are reused, so it can be called for
// every message that touches the heroes.
void PagePartner::RefreshData() {
    ++mBuilds;
    app::PlayerData& player = app::PlayerData::Instance();
    // A list that has been moved up by more than 10 is put back to its starting place, as its
    // length may change below.
    if (m_groupParent && m_groupParent->localPosition().y > 10) m_groupParent->setLocalPosition({0, -22, 0});
    const std::vector<int> team = player.heroTeam ? player.heroTeam->GetTeamHeroList() : std::vector<int>{};
    const std::vector<int> support =
        player.heroSupportTeam ? player.heroSupportTeam->GetSupportHeroTeamList() : std::vector<int>{};
    // One pack entry is left out of the count: 21 entries with a limit of 50 read as 20 of 50.
    ui::setText(m_heroPackSize, num1OfNum2(static_cast<int>(player.heroPackage.size()) - 1, player.heroPackageLimit));

    auto holds = [](const std::vector<int>& list, int pos) {
        return std::find(list.begin(), list.end(), pos) != list.end();
    };
    std::vector<module_hero::PBHero> idle;
    // Idle means in neither team list. The heroes are copied, so the sort below leaves the
    // package's own order alone.
    for (const auto& [pos, hero] : player.heroPackage)
        if (!holds(team, pos) && !holds(support, pos)) idle.push_back(hero);

    auto fill = [&](PartnerGroup& group, std::vector<engine::Ref<PartnerItem>>& rows, const std::vector<int>& poses,
                    HeroStatus state) {
        fitRows(group, rows, static_cast<int>(poses.size()));
        // The loop runs over the rows and not the positions, because fitRows() may end up with
        // fewer rows than asked for. It does not leave more, so poses[k] stays in range.
        for (size_t k = 0; k < rows.size(); ++k) {
            rows[k]->SetTeamIndex(static_cast<int>(k), state);
            // A position without a hero gives null here, which SetHero() shows as an empty slot.
            rows[k]->SetHero(player.getHeroPkgInfoAt(poses[k]));
        }
    };
    if (PartnerGroup* group = groupOf(mTeamGroup, "TeamGroup", {0, 30, 0}, "Hero_In_Team")) {
        fill(*group, mTeamList, team, HeroStatus::Team);
        group->NumString(num1OfNum2(static_cast<int>(team.size()), player.UnlockArmCount()));
    }
    if (!support.empty()) {
        if (PartnerGroup* group = groupOf(mSupportGroup, "SupportGroup", {0, 0, 0}, "Hero_In_Support")) {
            // An earlier refresh may have hidden the group when its list was empty, so it is
            // switched on again before it is filled.
            group->gameObject()->setActive(true);
            fill(*group, mSupportList, support, HeroStatus::SupportTeam);
            group->NumString(num1OfNum2(static_cast<int>(support.size()), player.UnlockSupportCount()));
        }
    } else if (mSupportGroup) {
        // The group is hidden and not destroyed, so its rows are there for the next refresh that
        // needs them.
        mSupportGroup->gameObject()->setActive(false);
    }
    std::sort(idle.begin(), idle.end(), idleBefore);
    if (!idle.empty()) {
        if (PartnerGroup* group = groupOf(mIdleGroup, "IdleGroup", {0, 0, 0}, "Hero_In_Idle")) {
            group->gameObject()->setActive(true);
            group->NumString(core::LanguageUtil::Get("Hero_In_IdleCount", {std::to_string(idle.size())}));
            std::vector<int> poses;
            // The positions are taken in sorted order, and that order becomes the order of the
            // rows.
            for (const auto& hero : idle) poses.push_back(hero.pack_pos());
            fill(*group, mIdleList, poses, HeroStatus::Idle);
        }
    } else if (mIdleGroup) {
        mIdleGroup->gameObject()->setActive(false);
    }
    // Comes last, because it needs the heights and active flags that the steps above have set.
    RearrangePosition();
}

// Stacks the visible groups downwards from the team group. With the team at y 30 and a height of
// 400, the next group goes to mGroupSpace - 370. A hidden support group is skipped, so the idle
// group then hangs directly below the team.
void PagePartner::RearrangePosition() {
    PartnerGroup* previous = mTeamGroup.get();
    if (!previous) return;
    for (PartnerGroup* group : {mSupportGroup.get(), mIdleGroup.get()}) {
        if (!group || !group->gameObject()->activeSelf()) continue;
        const engine::Vec3 at = previous->transform().localPosition();
        group->transform().setLocalPosition({at.x, at.y + mGroupSpace - previous->GroupHeight(), at.z});
        previous = group;
    }
}

void PagePartner::ClickTeamItem(PartnerItem& item) {
    // Valid pack positions start at 1; an empty slot holds -1 and stops here.
    if (item.HeroPos() < 1) {
        engine::Log::error("PartnerItem heroPos is invalid.");
        return;
    }
    ui::PanelManager& panels = ui::PanelManager::Instance();
    switch (item.GetHeroState()) {
        case HeroStatus::SupportTeam: panels.showPopup(kHeroSupportPopup); return;
        case HeroStatus::Team:
        case HeroStatus::Idle: {
            auto bundle = core::Bundle::create();
            // Only a team row sends its index. An idle row's index is its place in the sorted list
            // and would name the wrong team slot.
            if (item.GetHeroState() == HeroStatus::Team) bundle->setValue("teamPos", item.TeamIndex());
            bundle->setValue("type", kHeroTeamInfos);
            panels.ShowPopup(kHeroTeamPopup, bundle);
            // This popup closes on the way to the team popup, while the support and hero detail
            // popups open with it still in place.
            panels.ClosePopup(PartnerPopup::kPath);
            return;
        }
        default: return;
    }
}

void PagePartner::ClickHeroItem(PartnerItem& item) {
    if (item.HeroPos() < 1) {
        engine::Log::error("PartnerItem heroPos is invalid.");
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("packpos", item.HeroPos());
    bundle->setValue("btntype", static_cast<int>(HeroDetailInfoPopup::BtnType::back));
    ui::PanelManager::Instance().ShowPopup(HeroDetailInfoPopup::kPath, bundle);
}

void PagePartner::describe(engine::Fields& f) {
    f.ref("m_partnerItem", &PagePartner::m_partnerItem)
        .ref("m_parnterGroup", &PagePartner::m_parnterGroup)
        .ref("m_groupParent", &PagePartner::m_groupParent)
        .ref("m_heroPackSize", &PagePartner::m_heroPackSize)
        .ref("m_btnMelt", &PagePartner::m_btnMelt);
}

// ---- PartnerPopup ----

void PartnerPopup::bindWidgets() {
    mRedDotFragment = ui::findChild(m_tabFragment.get(), "RedDot");
}

void PartnerPopup::bindEvents() {
    // The hero page also follows the main team (UPDATE_HERO_TEAM): a change made in a popup
    // opened from here shows when the player comes back.
    for (int id : {core::MsgID::SOUL_COMBINE_FINISHED, core::MsgID::HERO_BAG_UPDATE, core::MsgID::PACK_UPDATE,
                   core::MsgID::MAINMENU_HEROS_DOT, core::MsgID::UPDATE_HERO_SUPPORTTEAM,
                   core::MsgID::UPDATE_HERO_TEAM}) {
        subscribe(id, [this](int32_t msgID, const core::BundlePtr& bundle) { HandleMessage(msgID, bundle); });
    }
    // The button shares the back key's path, so mClosing guards both against a second close.
    onClick(m_closeBtn.get(), [this] { onBackKey(); });
    const std::pair<engine::Ref<engine::GameObject>, TabIndex> tabs[] = {{m_tabPartner, TabIndex::Partner},
                                                                         {m_tabFragment, TabIndex::Fragment},
                                                                         {m_tabLot, TabIndex::Lot},
                                                                         {m_tabSet, TabIndex::Set}};
    // The index is copied into the handler, because the loop's own binding ends with each pass
    // while the handler stays.
    for (const auto& [tab, index] : tabs) onClick(tab.get(), [this, index = index] { SetTabIndex(index); });
}

void PartnerPopup::initialize(const core::BundlePtr& bundle) {
    // Without a bundle the hero page opens. onSoulCombineCall() uses the same key to come back to
    // the fragments tab.
    mIndex = bundle ? bundleEnum(*bundle, "index", TabIndex::Partner) : TabIndex::Partner;
    const auto& combinable = heroDotHooks().getSoulCombineState;
    // With no hook installed the dot starts off; a later MAINMENU_HEROS_DOT message can still
    // switch it on.
    m_fragmentDot = combinable && combinable();
}

// Derives the dot, the checked tab and the visible page from mIndex and m_fragmentDot alone, so it
// can be repeated after either of them changes.
void PartnerPopup::refresh() {
    ui::setShown(mRedDotFragment, m_fragmentDot);
    const std::pair<engine::Ref<engine::GameObject>, TabIndex> tabs[] = {{m_tabPartner, TabIndex::Partner},
                                                                         {m_tabFragment, TabIndex::Fragment},
                                                                         {m_tabLot, TabIndex::Lot},
                                                                         {m_tabSet, TabIndex::Set}};
    for (const auto& [tab, index] : tabs) {
        auto* radio = tab ? tab->getComponent<ui::UIRadioButton>() : nullptr;
        if (radio) radio->setIsChecked(index == mIndex);
    }
    if (m_partnerLot) m_partnerLot->SetVisiable(mIndex == TabIndex::Lot);
    if (m_partnerPartner) m_partnerPartner->SetVisiable(mIndex == TabIndex::Partner);
    if (m_partnerFragment) m_partnerFragment->SetVisiable(mIndex == TabIndex::Fragment);
    if (m_partnerSet) m_partnerSet->SetVisiable(mIndex == TabIndex::Set);
}

void PartnerPopup::SetTabIndex(TabIndex index) {
    if (index == mIndex) return;
    mIndex = index;
    refresh();
}

bool PartnerPopup::onBackKey() {
    // The first call asks for the close and later ones do nothing, so a quick second press cannot
    // close the popup twice. The result is true in both cases.
    if (!mClosing) {
        mClosing = true;
        ui::PanelManager::Instance().ClosePopup(kPath);
    }
    return true;
}

void PartnerPopup::refreshHeroPage() {
    if (m_partnerPartner) m_partnerPartner->RefreshData();
}

// A fragment page that is not active is passed over, so bag messages cost nothing while another
// tab is open.
void PartnerPopup::refreshFragmentsIfBuilt() {
    if (m_partnerFragment && m_partnerFragment->gameObject()->activeSelf()) m_partnerFragment->RefreshData();
}

void PartnerPopup::HandleMessage(int msgID, const core::BundlePtr& bundle) {
    switch (msgID) {
        // These three can move heroes between the groups or change the pack, so the hero page is
        // rebuilt as well. PACK_UPDATE refreshes the fragments alone.
        case core::MsgID::UPDATE_HERO_SUPPORTTEAM:
        case core::MsgID::UPDATE_HERO_TEAM:
        case core::MsgID::HERO_BAG_UPDATE:
            refreshHeroPage();
            refreshFragmentsIfBuilt();
            break;
        case core::MsgID::PACK_UPDATE: refreshFragmentsIfBuilt(); break;
        case core::MsgID::SOUL_COMBINE_FINISHED: onSoulCombined(bundle); break;
        case core::MsgID::MAINMENU_HEROS_DOT:
            // A message without a bundle carries no new state, and the dot stays as it was.
            if (bundle) {
                m_fragmentDot = bundle->getValue<bool>("mainmenu");
                refresh();
            }
            break;
        default: break;
    }
}

// Handles the result of a combine: refreshes the fragments, finds the new hero by its pack
// position, starts the obtain animation and then refreshes the hero page.
void PartnerPopup::onSoulCombined(const core::BundlePtr& bundle) {
    // Done before the early returns, so the soul counts are reread even when the message carries
    // no result.
    if (m_partnerFragment) m_partnerFragment->RefreshData();
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBMsgHeroComposeRes>>("res") : nullptr;
    if (!res) return;  // nothing to show: the refresh is all
    // The lookup relies on the hero already being in the player's package when this message
    // arrives; otherwise the error below is logged and no animation is shown.
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(res->hero_pos());
    if (!hero) {
        engine::Log::error(" the heroPos is Error : " + std::to_string(res->hero_pos()));
        return;
    }
    // If no animation is installed, the player stays in this popup and the hero page is refreshed
    // all the same.
    if (const auto& show = partnerPopupServices().showObtainCardAnim)
        show(hero->base_info().hero_id(), &PartnerPopup::onSoulCombineCall, hero->pack_pos(), false);
    refreshHeroPage();
}

// Leaves for the main menu and hands it a callback that opens this popup again on the fragments
// tab. Neither part uses the popup object, which may be gone by the time the animation or the
// panel change has finished.
void PartnerPopup::onSoulCombineCall() {
    // One return callback for every combine, made on first use.
    static const core::FCallBack reopen = [] {
        auto bundle = core::Bundle::create();
        bundle->setValue("index", TabIndex::Fragment);
        ui::PanelManager::Instance().ShowPopup(kPath, bundle);
    };
    auto bundle = core::Bundle::create();
    bundle->setValue("callback", reopen);
    ui::PanelManager::Instance().ChangePanel(kMainMenuPanel, bundle);
}

void PartnerPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_closeBtn", &PartnerPopup::m_closeBtn)
        .ref("m_tabPartner", &PartnerPopup::m_tabPartner)
        .ref("m_tabFragment", &PartnerPopup::m_tabFragment)
        .ref("m_tabLot", &PartnerPopup::m_tabLot)
        .ref("m_tabSet", &PartnerPopup::m_tabSet)
        .ref("m_partnerPartner", &PartnerPopup::m_partnerPartner)
        .ref("m_partnerFragment", &PartnerPopup::m_partnerFragment)
        .ref("m_partnerLot", &PartnerPopup::m_partnerLot)
        .ref("m_partnerSet", &PartnerPopup::m_partnerSet);
}

}  // namespace features::heroes

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset while the program starts; its
// value is not read.
[[maybe_unused]] const bool kFiledPartnerPopup0 = features::base::services().onReset(
    "features::PartnerPopupServices", [] { features::heroes::resetPartnerPopupServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Declares the two slots by name together with the module expected to fill them. A function added
// to PartnerPopupServices needs its own entry here to be listed.
[[maybe_unused]] const bool kPartnerPopupServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::heroes::PartnerPopupServices>("features::PartnerPopupServices",
                                                            &features::heroes::partnerPopupServices)
        .slot("showObtainCardAnim", "features/shop",
              &features::heroes::PartnerPopupServices::showObtainCardAnim)
        .slot("setSmithMeltHero", "features/shop",
              &features::heroes::PartnerPopupServices::setSmithMeltHero)
        .declare();
});
}  // namespace

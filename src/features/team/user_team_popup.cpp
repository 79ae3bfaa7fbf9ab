/*
 * Turns one role-details reply into a popup: the reply is checked, wrapped in a bundle and opened
 * through the team services, and initialize copies what it needs into the panel. A strip of item
 * widgets and the panel keep separate current indexes. A click travels from item to strip to
 * panel, while a slide on the picture changes the panel first and then tells the strip;
 * equal-index checks on both sides end the round trip. The selected hero and the selected tab meet
 * in the current view, which is refilled when either changes. Widgets and callbacks must be bound
 * before initialize runs.
 */
#include "features/team/user_team_popup.h"

#include <algorithm>
#include <utility>

#include "app/hero_data/hero_config.h"
#include "app/session_handlers.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_join_lists.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_photo.h"
#include "features/items/hero_picture.h"
#include "features/team/team_services.h"
#include "features/team/user_views.h"
#include "gui/drag_forwarder.h"
#include "gui/scroll_view.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_radio_button.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::team {

namespace {

// Used both for the small card attached to an item and as the base depth of the strip copies at
// positions 1 to 5; the copy at position 0 keeps the depth it was cloned with.
constexpr int kItemDepth = 5;
constexpr float kItemCardScale = 0.85f;
constexpr int kArenaRole = 0;  // E_ARENA_ROLE: the role type the popup is opened with

// A picture record's path is its folder followed by the table's name; the folder alone means
// the table gave none.
bool noPicture(const std::string& path) {
    // The empty test must come first, because back() on an empty string is undefined. "pics/"
    // counts as no picture, "pics/a" as one.
    return path.empty() || path.back() == '/';
}

}  // namespace

// The bundle is the only link to the panel: initialize asks for the key "res" as a shared_ptr to a
// const message, so the key and the stored type have to change together in both places.
void showUserTeam(std::shared_ptr<const module_core::PBMsgHeroDetailInfoRes> res) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::move(res));
    bundle->setValue("roleType", kArenaRole);
    core::callIfSet(teamServices().showPopup, std::string(UserTeamPopup::kPath), bundle);
}

void installUserTeamHandler() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgHeroDetailInfoRes>(module_core::ID_S2C_HERO_DETAIL_INFO_RES,
                                                              &onRankRoleInfo);
    });
}

void onRankRoleInfo(protocol::MessageId, std::shared_ptr<module_core::PBMsgHeroDetailInfoRes> res) {
    // A null reply leaves before the ask is taken, so the checks must stay in this order for such
    // a reply not to consume the mark.
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Details nobody on this client asked for (app::onRoleInfo marks the ask) open nothing.
    if (app::takeAskedRoleInfo() == 0) {
        engine::Log::warning("hero details nobody asked for: nothing opened");
        return;
    }
    showUserTeam(std::move(res));
}

// ---- UserHeroItem ----

void UserHeroItem::describe(engine::Fields& f) {
    f.ref("mGoEmptyPos", &UserHeroItem::mGoEmptyPos)
        .ref("mGoSelectIcon", &UserHeroItem::mGoSelectIcon)
        .ref("mGoDragObject", &UserHeroItem::mGoDragObject)
        .ref("mLabelLevel", &UserHeroItem::mLabelLevel);
}

// Fills the item for one position; a null info means the position is empty. The data is only read
// during the call and no pointer to it is kept, so the caller's list may go away afterwards. A
// card made earlier is hidden rather than destroyed when the position becomes empty, and shown
// again when it is filled.
void UserHeroItem::onRefreshData(int teamPos, const module_hero::PBHeroDetailInfo* info, int FaceID,
                                 int fashionId) {
    mTeamPos = teamPos;
    mPosEmpty = info == nullptr;
    if (mGoEmptyPos) mGoEmptyPos->setActive(mPosEmpty);
    if (mHeroCard) mHeroCard->gameObject()->setActive(!mPosEmpty);
    if (mPosEmpty) {
        ui::setText(mLabelLevel, std::string());
        // The empty marker says in words that the position holds no heroine, from the frame the
        // strip is built in.
        if (engine::GameObject* word = mGoEmptyPos ? mGoEmptyPos->findChild("Label") : nullptr)
            if (auto* label = word->getComponent<gui::UILabel>())
                label->setText(core::LanguageUtil::Get("UserTeamPopup_EmptyPos"));
        return;
    }
    // The card is attached on the first filled refresh only and reused after that. An item that
    // has been empty so far has no card, so card() gives null for it.
    if (!mHeroCard) {
        if (heroes::HeroCard* card =
                heroes::HeroCard::attachSmallCard(*cachedTransform(), kItemDepth)) {
            card->transform().setLocalScale({kItemCardScale, kItemCardScale, kItemCardScale});
            mHeroCard = engine::Ref<heroes::HeroCard>(card);
        }
    }
    const int heroId = info->simple_info().hero_id();
    if (mHeroCard) {
        // Position 0 is the player's own character, whose card also depends on face and fashion.
        // The other positions are drawn from the hero id alone.
        if (teamPos == 0)
            mHeroCard->setHeroCard(heroId, FaceID, fashionId);
        else
            mHeroCard->heroId(heroId);
    }
    ui::setText(mLabelLevel, std::to_string(info->simple_info().hero_level()));
}

// Only records and draws the state. Clearing the previously selected item is the strip's job, in
// onSelectIndex.
void UserHeroItem::setStateSelect(bool value) {
    mStateSelect = value;
    if (mGoSelectIcon) mGoSelectIcon->setActive(value);
}

void UserHeroItem::onClick() {
    // An empty position swallows the click, so the strip never hears of a position without a hero
    // from here.
    if (!mPosEmpty && OnClickState) OnClickState(mTeamPos);
}

void UserHeroItem::onPress(bool pressed) {
    // Press and drag are passed on to the drag object, so a drag that starts on an item still
    // reaches it. Position 0, which the strip places under a separate root, forwards neither.
    if (mTeamPos == 0 || !mGoDragObject) return;
    engine::deliver(*mGoDragObject, engine::Message::press(pressed));
}

void UserHeroItem::onDrag(engine::Vec2 delta) {
    if (mTeamPos == 0 || !mGoDragObject) return;
    engine::deliver(*mGoDragObject, engine::Message::drag(delta));
}

// ---- UserTeamHerosTop ----

void UserTeamHerosTop::describe(engine::Fields& f) {
    f.ref("mTransRoleRoot", &UserTeamHerosTop::mTransRoleRoot)
        .ref("mTransRoot", &UserTeamHerosTop::mTransRoot)
        .ref("mUserHeroItem", &UserTeamHerosTop::mUserHeroItem);
}

// Rebuilds the whole strip from the template item. An empty list is logged and leaves the existing
// items as they were; a shorter list still gives items for all positions, the rest marked empty.
// The pointers in the list need to stay valid only until this returns.
void UserTeamHerosTop::onInitInfo(const std::vector<const module_hero::PBHeroDetailInfo*>& list, int faceId,
                                  int fashionId) {
    if (list.empty()) {
        engine::Log::error(" HeroDetailList is null or Count is 0");
        return;
    }
    if (!mUserHeroItem) return;
    init = true;
    engine::GameObject& proto = *mUserHeroItem->gameObject();
    // The template is switched on while it is being cloned, so that the copies start active, and
    // is hidden again once the loop is done.
    proto.setActive(true);
    engine::Ref<UserTeamHerosTop> self(this);
    // The callback is stored in every item, so it holds a reference that is tested at call time
    // instead of a bare this.
    auto select = [self](int teamPos) {
        if (self) self->onSelectIndex(teamPos);
    };
    // Items of an earlier fill are destroyed first; clearing the vector alone would drop the
    // references and leave the old objects in the scene.
    for (const auto& old : mHeroItems)
        if (old) engine::destroy(old->gameObject());
    mHeroItems.clear();
    for (int pos = 0; pos < kItems; ++pos) {
        // Position 0 goes under the role root and the others share the second root, which is why
        // their offsets start again at zero.
        engine::Transform* parent = pos == 0 ? mTransRoleRoot.get() : mTransRoot.get();
        engine::GameObject* copy = parent ? engine::instantiate(proto, parent->gameObject()) : nullptr;
        auto* item = copy ? copy->getComponent<UserHeroItem>() : nullptr;
        if (!item) continue;
        // Position 1 sits at x = 0, position 2 at 95 and position 5 at 4 * 95 = 380, relative to
        // the shared root.
        copy->transform().setLocalPosition({pos == 0 ? 0 : mDistance * static_cast<float>(pos - 1), 0, 0});
        copy->transform().setLocalScale({1, 1, 1});
        if (pos > 0) ui::UIWidgetDepthFixer::setBaseDepth(*copy, kItemDepth);
        // With three heroes in the list, positions 3, 4 and 5 receive null and show the empty
        // marker.
        item->onRefreshData(pos, pos < static_cast<int>(list.size()) ? list[pos] : nullptr, faceId, fashionId);
        item->setStateSelect(pos == 0);
        item->OnClickState = select;
        mHeroItems.emplace_back(item);
    }
    // Matches the loop above, which marked position 0 as selected. SelectItem is not called here,
    // so the owner has to select its first hero itself.
    mCurIndex = 0;
    proto.setActive(false);
}

// Moves the selection mark and reports the new position. Calls before the first fill, for the
// current position or for one out of range do nothing, so SelectItem fires only on a real change.
void UserTeamHerosTop::onSelectIndex(int teamPos) {
    if (!init || teamPos == mCurIndex) return;
    if (teamPos < 0 || teamPos >= static_cast<int>(mHeroItems.size())) return;
    if (mCurIndex >= 0 && mCurIndex < static_cast<int>(mHeroItems.size()) && mHeroItems[mCurIndex])
        mHeroItems[mCurIndex]->setStateSelect(false);
    if (mHeroItems[teamPos]) mHeroItems[teamPos]->setStateSelect(true);
    // The index is stored before the callback runs, so a call that comes back in with the same
    // position stops at the first check.
    mCurIndex = teamPos;
    if (SelectItem) SelectItem(teamPos);
}

// ---- UserTeamPopup ----

void UserTeamPopup::describe(engine::Fields& f) {
    // The panel adds no fields of its own here; its widgets are looked up by path in bindWidgets.
    PanelBase::describe(f);
}

void UserTeamPopup::bindWidgets() {
    mTexBg = bind<gui::UITexture>("Center/Picture/Bg");
    mTexRoleCard = bind<gui::UITexture>("Center/Picture/RoleCard");
    mBtnCard = bindObject("Center/Picture");
    mLabelName = bind<gui::UILabel>("Center/Name");
    mSpriteCh = bind<gui::UISprite>("Center/Title");
    mLabelPower = bind<gui::UILabel>("Center/Power");
    mLabelZiZhi = bind<gui::UILabel>("Center/ZiZhi");
    mHeroType = bind<heroes::HeroOrientation>("Center/Orientation");
    mLabelRoleName = bind<gui::UILabel>("Top/Role/Name");
    mLabelRoleId = bind<gui::UILabel>("Top/Role/Id");
    mLabelTotlePower = bind<gui::UILabel>("Top/Role/Power");
    mGoMonthCard = bindObject("Top/Role/MonthCard");
    mVipHolder = bindObject("Top/Role/Vip");
    // Cleared before filling so that binding again does not append a second set. The order is the
    // digit order: the first sprite takes the leftmost digit of the VIP level.
    mSpritesVipLevel.clear();
    for (const char* digit : {"Vip/D0", "Vip/D1", "Vip/D2"})
        mSpritesVipLevel.emplace_back(bind<gui::UISprite>(std::string("Top/Role/") + digit));
    mUserHeros = bind<UserTeamHerosTop>("Top/Heros");
    mBtnBack = bindObject("Top/Back");
    mDragBottom = bindObject("Bottom/Drag");
    mTabs.clear();
    mBaseParts.clear();
    // Tabs and views are parallel vectors, and this name order defines the tab index used by
    // onSelectTab. A name that fails to bind still adds its null entry, which keeps the later
    // indexes aligned.
    for (const char* name : {"Infos", "Equips", "Jewels", "Xinjis", "Advances"}) {
        mTabs.emplace_back(bind<ui::UIRadioButton>(std::string("Bottom/Tabs/") + name));
        mBaseParts.emplace_back(bind<UserBase>(std::string("Bottom/Views/") + name));
    }
}

void UserTeamPopup::bindEvents() {
    for (int k = 0; k < static_cast<int>(mTabs.size()); ++k) {
        if (!mTabs[k]) continue;
        engine::GameObject* tab = mTabs[k]->gameObject();
        onClick(tab, [this, k] { onSelectTab(k); });
        // A press or drag that begins on a tab button is forwarded to the bottom drag area, so the
        // list of the open view can be scrolled from there too.
        onPress(tab, [this](bool pressed) {
            if (mDragBottom) engine::deliver(*mDragBottom, engine::Message::press(pressed));
        });
        m_subs += gui::UIEventListener::Get(*tab)->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) {
                if (mDragBottom) engine::deliver(*mDragBottom, engine::Message::drag(delta));
            },
            this);
    }
    onClick(mBtnBack.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    engine::Ref<UserTeamPopup> self(this);
    if (mBtnCard) {
        ui::UIGesture* gesture = ui::UIGesture::Get(*mBtnCard);
        gesture->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions direction, engine::Vec2) {
            if (self) self->onCardsRootSlide(static_cast<int>(direction));
        };
    }
    if (mUserHeros)
        mUserHeros->SelectItem = [self](int index) {
            if (self) self->onSelectHero(index);
        };
}

// Fills the panel from the reply. A missing bundle, reply or hero list ends it early with the
// widgets untouched. The steps are ordered: the series, role name, role level, fashion and title
// values are all stored first, because the two selections at the end read them.
void UserTeamPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) {
        engine::Log::error(" the Hero Details is null ");
        return;
    }
    if (!bundle->contains("res")) return;
    auto res = bundle->getValue<std::shared_ptr<const module_core::PBMsgHeroDetailInfoRes>>("res");
    if (!res) return;
    if (!res->has_hero_detail()) {
        engine::Log::error("  PBHeroDetailInfoList is null");
        return;
    }
    const module_hero::PBHeroDetailInfoList& details = res->hero_detail();
    // The team has six positions: a longer list is cut there, so the strip and the slides agree.
    const int count = std::min(details.detail_info_size(), kMaxHeroes);
    // The entries are copied, so the panel does not depend on the reply staying alive. A reply
    // with eight heroes leaves the first six here.
    mDetailInfos.assign(details.detail_info().begin(), details.detail_info().begin() + count);

    mHeroSeries.clear();
    // Adds a hero's series unless it is already listed; a hero without a config record is skipped.
    // Support heroes of series 3 and 5 followed by team heroes of series 5 and 7 give 3, 5, 7.
    auto addSeries = [this](int heroId) {
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
        if (!record) return;
        if (std::find(mHeroSeries.begin(), mHeroSeries.end(), record->seriesId) == mHeroSeries.end())
            mHeroSeries.push_back(record->seriesId);
    };
    for (const module_hero::PBHeroSimpleInfo& support : details.support_info()) addSeries(support.hero_id());
    for (const module_hero::PBHeroDetailInfo& hero : mDetailInfos) addSeries(hero.simple_info().hero_id());
    for (const engine::Ref<UserBase>& base : mBaseParts) {
        if (!base) continue;
        // The series belong to the whole team, not to one hero, so they are handed once to the
        // view that shows joins, before any view is filled with a hero.
        if (auto* infos = dynamic_cast<UserInfos*>(base.get()); infos && infos->mUserJoins)
            infos->mUserJoins->setUserSeries(mHeroSeries);
    }

    // A reply without the role's display reads as the empty record.
    const module_define::PBRoleDisplay& role = res->role_display();
    mRoleLevel = std::to_string(role.role_lvl());
    mFaceId = role.face_id();
    mFashionId = role.fashion_id();
    if (mUserHeros) {
        // These point into mDetailInfos, which is not changed while the strip reads them.
        std::vector<const module_hero::PBHeroDetailInfo*> list;
        for (const module_hero::PBHeroDetailInfo& hero : mDetailInfos) list.push_back(&hero);
        mUserHeros->onInitInfo(list, mFaceId, mFashionId);
    }
    // Another player's name: drawn as plain text.
    mRoleName = gui::escapeMarkup(role.role_name());
    ui::setText(mLabelRoleName, mRoleName);
    ui::setText(mLabelRoleId, role.has_role_id() ? std::to_string(role.role_id()) : std::string());
    ui::setText(mLabelTotlePower, role.has_power() ? std::to_string(role.power()) : std::string());
    // Without a title the defaults stay: mHaveCh is false and mChPower is -1, so onSelectHero
    // hides the title sprite and shows the plain power.
    if (role.has_title_display()) {
        const module_define::PBTitleDisplay& title = role.title_display();
        TeamServices& services = teamServices();
        if (mSpriteCh) {
            mSpriteCh->setSpriteName(services.titleSprite(title.title_id()));
            services.registerTitleTip(*mSpriteCh->gameObject(), title, false);
        }
        mHaveCh = title.title_id() > 0;
        mChPower = title.title_power();
    }
    const bool monthCard = role.is_month_active() > 0;
    if (mGoMonthCard) mGoMonthCard->setActive(monthCard);
    showVip(role.vip_lvl(), monthCard);
    if (mLabelRoleName) {
        // The role's name takes the colour of its main hero; if that hero has no record the label
        // keeps its colour.
        if (app::hero_data::HeroConfig::DataPtr main =
                app::hero_data::heroRecord(role.main_hero_id()))
            mLabelRoleName->setColor(core::ConstDefine::GetColor(main->color));
    }
    // The hero must be selected before the tab. At this first call no view is current, so
    // onSelectHero fills only the picture and labels; onSelectTab then opens the first view and
    // fills it with the hero just chosen. In the other order onSelectTab would find the index
    // still at -1 and log an error.
    onSelectHero(0);
    onSelectTab(0);
}

// Draws the level digit by digit, one sprite each, and hides the sprites left over. Level 12 gives
// txt_vip_1 and txt_vip_2 with the third sprite off; level 0 hides the whole row.
void UserTeamPopup::showVip(int vipLevel, bool monthCard) {
    if (!mVipHolder) return;
    if (vipLevel == 0) {
        mVipHolder->setActive(false);
        return;
    }
    mVipHolder->setActive(true);
    std::string digits = vipLevel > 0 ? std::to_string(vipLevel) : std::string();
    for (size_t i = 0; i < mSpritesVipLevel.size(); ++i) {
        const engine::Ref<gui::UISprite>& sprite = mSpritesVipLevel[i];
        if (!sprite) continue;
        const bool shown = i < digits.size();
        sprite->gameObject()->setActive(shown);
        if (shown) sprite->setSpriteName(std::string("txt_vip_") + digits[i]);
    }
    if (!monthCard) {
        // The shift is taken from the row's present position, so a row at x = 100 moves to 70.
        engine::Vec3 at = mVipHolder->transform().localPosition();
        at.x -= kVipShift;
        mVipHolder->transform().setLocalPosition(at);
    }
}

int UserTeamPopup::heroCount() const { return static_cast<int>(mDetailInfos.size()); }

std::vector<std::string> UserTeamPopup::vipSprites() const {
    std::vector<std::string> names;
    // Digit sprites keep their own active flag when the holder is hidden, so the holder has to be
    // checked first.
    if (!mVipHolder || !mVipHolder->activeSelf()) return names;
    for (const engine::Ref<gui::UISprite>& sprite : mSpritesVipLevel)
        if (sprite && sprite->gameObject()->activeSelf()) names.push_back(sprite->spriteName());
    return names;
}

// Shows one hero in the upper part and in the open view. The hero already shown is ignored, which
// also ends the call that returns through the strip after onNext or onPreview.
void UserTeamPopup::onSelectHero(int index) {
    if (index == mHeroIndex || mDetailInfos.empty()) return;
    if (index < 0 || index >= static_cast<int>(mDetailInfos.size())) {
        engine::Log::error("hero Index is Error : " + std::to_string(index));
        return;
    }
    // Stored before the refresh below, because onReFreshHeroCard reads mHeroIndex to tell the
    // player's own character from the other heroes.
    mHeroIndex = index;
    const module_hero::PBHeroDetailInfo& info = mDetailInfos[index];
    const std::string power = std::to_string(info.fight_info().power());
    // The title belongs to the player, so its sprite and its power appear only at index 0. With a
    // power of 5000 and a title power of 200, both numbers go into the text; with a title power
    // below 1 only 5000 is shown.
    if (index == 0) {
        if (mSpriteCh) mSpriteCh->gameObject()->setActive(mHaveCh);
        ui::setText(mLabelPower, mChPower >= 1 ? core::LanguageUtil::Get("HeroTeamPopup_Info_ChPower",
                                                                     {power, std::to_string(mChPower)})
                                           : power);
    } else {
        if (mSpriteCh) mSpriteCh->gameObject()->setActive(false);
        ui::setText(mLabelPower, power);
    }
    onReFreshHeroCard(info.simple_info().hero_id(), info.simple_info().hero_level());
    if (mCurBase) mCurBase->InitInfos(info);
}

// Switches the view under the tabs. Choosing the open tab again or an index without a view entry
// does nothing. The old view is only deactivated, and the new one is refilled each time it opens,
// since the hero may have changed while it was hidden.
void UserTeamPopup::onSelectTab(int index) {
    if (index == mBaseIndex || index < 0 || index >= static_cast<int>(mBaseParts.size())) return;
    mBaseIndex = index;
    for (int k = 0; k < static_cast<int>(mTabs.size()); ++k)
        if (mTabs[k]) mTabs[k]->setIsChecked(k == index);
    if (mCurBase) mCurBase->gameObject()->setActive(false);
    mCurBase = mBaseParts[index];
    // An unbound view leaves no current view; onSelectHero tests for that before it fills
    // anything.
    if (!mCurBase) return;
    mCurBase->gameObject()->setActive(true);
    // The bottom drag area scrolls the list of the view now shown.
    if (auto* forward = mDragBottom ? mDragBottom->getComponent<gui::UIDragScrollView>() : nullptr)
        forward->setScrollView(mCurBase->gameObject()->getComponentInChildren<gui::UIScrollView>());
    // Fails when the reply held no heroes: the view is then shown but not filled.
    if (mHeroIndex >= 0 && mHeroIndex < static_cast<int>(mDetailInfos.size())) {
        mCurBase->InitInfos(mDetailInfos[mHeroIndex]);
    } else {
        engine::Log::error("mDetailInfos is Errow :    Info  : " + std::to_string(mDetailInfos.size()));
    }
}

// Updates the labels and pictures that depend on the hero's config record. Without a record
// everything keeps showing the previous hero.
void UserTeamPopup::onReFreshHeroCard(int heroId, int level) {
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) return;
    if (mHeroType)
        mHeroType->SetData(heroes::HeroCardInfo{record->heroId, record->heroName, record->color,
                                                record->resId, record->orientationId});
    ui::setText(mLabelZiZhi, std::to_string(record->aptitude));
    if (mLabelName) {
        const bool role = mHeroIndex == 0;
        const std::string name = role ? mRoleName : record->heroName;
        // The player's own line carries one level. Another hero's line carries its level and the
        // role's, so hero level 40 under role level 55 passes 40 and 55 to the text.
        const std::string levelText =
            role ? core::LanguageUtil::Get("HeroTeamPopup_RoleLevel", {std::to_string(level)})
                 : core::LanguageUtil::Get("HeroTeamPopup_HeroLevel", {std::to_string(level), mRoleLevel});
        // The evolution is written only from 1 up: at 3 the name is followed by +3 and then the
        // level text, at 0 by the level text directly.
        mLabelName->setText(record->evolution < 1 ? name + levelText
                                                  : name + "+" + std::to_string(record->evolution) + levelText);
        mLabelName->setColor(core::ConstDefine::GetColor(record->color));
    }
    // Heroes of a series that belongs to a player role take their picture from the worn fashion;
    // the others use the resource of their own record.
    const int resId = app::hero_data::CheckRole::checkRoleBySeriesId(record->seriesId)
                          ? heroes::playerphoto::getTargetResId(heroId, mFashionId)
                          : record->resId;
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(resId);
    // A resource without a picture entry yields empty names, which noPicture below treats as
    // missing.
    const std::string battle = picture ? picture->battleImage : std::string();
    const std::string back = picture ? picture->backImage : std::string();
    const std::string missing = "Can not find the background texture by id : " + std::to_string(heroId);
    // Another player's picture is loaded again for every hero shown.
    if (noPicture(battle)) {
        engine::Log::error(missing);
    } else {
        loadPicture(true, battle);
    }
    if (noPicture(back)) {
        engine::Log::error(missing);
    } else if (back != mTexName) {
        // Recorded when the load is asked for, not when it arrives, so the next hero with the same
        // background starts no second load. If a hero has no background, the name and the shown
        // background both stay.
        mTexName = back;
        loadPicture(false, back);
    }
}

// Loads a picture and hands it to onResLoaded; the flag travels with the request to say which of
// the two pictures it is.
void UserTeamPopup::loadPicture(bool heroPicture, const std::string& name) {
    engine::Ref<UserTeamPopup> self(this);
    assets::TextureLoader::Load<int>(
        name,
        [self, heroPicture](std::shared_ptr<engine::Texture2D> texture, int) {
            if (self) {
                self->onResLoaded(heroPicture, std::move(texture));
            } else if (texture) {
                // The popup can be gone by the time the texture arrives. Nobody would take it over
                // then, so it is given back to the loader here.
                assets::TextureLoader::Unload(texture);
            }
        },
        1);
}

// The flag picks the fade and the widget together; each fade works with its own widget, so the two
// choices must not be split.
void UserTeamPopup::onResLoaded(bool heroPicture, std::shared_ptr<engine::Texture2D> texture) {
    (heroPicture ? m_heroFade : m_bgFade).show(heroPicture ? mTexRoleCard : mTexBg, std::move(texture));
}

// Steps through the heroes actually present, not the six positions, and wraps: with three heroes,
// index 2 goes to 0. A team of one has nowhere to go.
void UserTeamPopup::onNext() {
    const int count = static_cast<int>(mDetailInfos.size());
    if (count < 2) return;
    const int next = mHeroIndex + 1 >= count ? 0 : mHeroIndex + 1;
    onSelectHero(next);
    // The strip follows after the panel. Its SelectItem calls onSelectHero again with the same
    // index, which returns at once.
    if (mUserHeros) mUserHeros->OnChangeIndex(next);
}

void UserTeamPopup::onPreview() {
    const int count = static_cast<int>(mDetailInfos.size());
    if (count < 2) return;
    // Wraps the other way: with three heroes, index 0 goes to 2.
    const int previous = mHeroIndex - 1 < 0 ? count - 1 : mHeroIndex - 1;
    onSelectHero(previous);
    if (mUserHeros) mUserHeros->OnChangeIndex(previous);
}

// The content follows the finger: a slide to the right brings the previous hero, one to the left
// the next. Other directions are ignored.
void UserTeamPopup::onCardsRootSlide(int direction) {
    if (direction == static_cast<int>(ui::UIGesture::Directions::Right)) {
        onPreview();
    } else if (direction == static_cast<int>(ui::UIGesture::Directions::Left)) {
        onNext();
    }
}

bool UserTeamPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Both fades are released before the base class tears the panel down.
void UserTeamPopup::onDestroy() {
    m_heroFade.release();
    m_bgFade.release();
    PanelBase::onDestroy();
}

}  // namespace features::team

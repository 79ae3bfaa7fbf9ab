/*
 * Runs the hero level-up, evolution and training popups, the evolution result popup and their row
 * components. A popup binds its widgets, sends a request for the hero in the chosen team slot, and
 * redraws from the player cache when the reply arrives as a message. Hero records are looked up by
 * pack position at each use, while previews, costs and counts are kept in the popup's own fields.
 * Guards passed along with the requests hold back a second use, evolution or training while one is
 * pending. The helpers at the top are shared by the popups.
 */
#include "features/growth/growth_screens.h"

#include "features/growth/government_popup.h"
#include "features/growth/qinpu_popups.h"
#include "features/growth/government_up_popup.h"
#include "features/growth/xinji_popup.h"
#include "features/growth/level_up_result.h"

#include <algorithm>
#include <string>

#include "app/hero_data/hero_config.h"
#include "assets/textures/texture_loader.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/growth/awake_screens.h"
#include "features/growth/growth_effects.h"
#include "features/growth/growth_net.h"
#include "features/heroes/hero_card_tables.h"
#include "features/wardrobe/pets.h"
#include "features/heroes/hero_photo.h"
#include "features/items/hero_picture.h"
#include "features/items/item_navigation.h"
#include "features/items/pack_data.h"
#include "features/team/team_services.h"
#include "features/team/team_view.h"
#include "gui/button.h"
#include "gui/dump.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_hero.pb.h"
#include "script/ui_tweens.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_long_press_event_listener.h"

namespace features::growth {

namespace {

constexpr int kMainHeroPos = 1;  // the main heroine's pack position

app::PlayerData& player() { return app::PlayerData::Instance(); }

// Translates a slot of the team strip into a pack position. Without a team it gives -1, and the
// callers treat a negative position as "no hero" and send no request.
int packPosAtSlot(int teamPos) {
    return player().heroTeam ? player().heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
}

void toast(const std::string& key, float seconds) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), seconds));
}

// `max` goes into the bundle only when it is positive, so a caller that leaves it out opens the
// popup with no such entry at all.
void openItemSource(int itemId, int max = 0) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", itemId);
    if (max > 0) bundle->setValue("max", max);
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

// `role` chooses the main heroine's column of the experience table instead of the other heroes'
// column. A missing table or row gives no value rather than 0. The callers need that difference,
// since no row for level + 1 is how they recognise the last level.
std::optional<std::int64_t> expOf(int level, bool role) {
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroExpConfig>();
    auto row = table ? table->getExpConfigData(level) : nullptr;
    if (!row) return std::nullopt;
    return role ? row->roleExp : row->exp;
}

void show(const engine::Ref<gui::UIButton>& button, bool shown) {
    if (button) button->gameObject()->setActive(shown);
}

std::string num(std::int64_t value) { return std::to_string(value); }

std::string of(std::int64_t a, std::int64_t b) {
    return core::LanguageUtil::Get("Common_Num1OfNum2", {num(a), num(b)});
}

}  // namespace

// Connects the strip under "Center/Top" to a screen and returns it, or null when the screen has
// none. The callers here ignore the result, so a screen without a strip simply works on its first
// slot.
team::TpTeamTopHeros* bindTeamStrip(ui::PanelBase& screen, int teamPos,
                                    std::function<void(int)> onSelect) {
    engine::GameObject* go = screen.gameObject()->findPath("Center/Top");
    auto* strip = go ? go->getComponent<team::TpTeamTopHeros>() : nullptr;
    if (!strip) return nullptr;
    // The start slot is set before the new callback is stored, so setting it cannot call into the
    // screen and send a second request next to the one made in `initialize`.
    strip->OnChangeIndex(teamPos);
    strip->SelectItem = std::move(onSelect);
    return strip;
}

// Asks `dot` about the status of each of the six team slots. The popups call it once on opening
// and again on HEROTEAM_REDDOT, so the predicate must read the status it is given and not remember
// an earlier answer.
void showStripDots(ui::PanelBase& screen,
                   const std::function<bool(const team::TeamPosStatus&)>& dot) {
    engine::GameObject* go = screen.gameObject()->findPath("Center/Top");
    auto* strip = go ? go->getComponent<team::TpTeamTopHeros>() : nullptr;
    if (!strip) return;
    for (int teamPos = 0; teamPos < 6; ++teamPos)
        strip->onSetRedDot(teamPos, dot(team::teamServices().statusByTeam(teamPos)));
}

// Builds the predicate for showStripDots. The key is captured by value, because the returned
// function lives longer than the argument. A status with no entry for the key counts as no dot.
std::function<bool(const team::TeamPosStatus&)> heroInfoDot(const std::string& key) {
    return [key](const team::TeamPosStatus& status) {
        auto it = status.mDicHeroInfos.find(key);
        return it != status.mDicHeroInfos.end() && it->second;
    };
}

void attachScrollFrame(engine::GameObject& screen, const std::string& titleKey, std::function<void()> onClose,
                       const std::string& guideKey) {
    // The frame goes under "Center" when there is one, otherwise under the screen itself.
    engine::GameObject* center = screen.findChild("Center");
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&(center ? *center : screen).transform());
    if (!frame) return;
    frame->SetTitleKey(titleKey);
    frame->OnButtonCloseClick([onClose = std::move(onClose)](engine::GameObject&) { onClose(); });
    // An empty key leaves the close button without a guide key, as the training popup does.
    if (!guideKey.empty()) frame->SetButtonCloseKey(guideKey);
}

// Gives -1 for an unknown hero. A hero of a role series is drawn in the fashion the player has on,
// so her picture depends on the player's current state and not on the hero id alone; other heroes
// use the fixed id of their record.
int heroPictureResId(int heroId) {
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(heroId);
    if (!row) return -1;
    return app::hero_data::CheckRole::checkRoleBySeriesId(row->seriesId)
               ? heroes::playerphoto::getTargetResId(heroId, player().fashionId)
               : row->resId;
}

std::string heroTitle(int packPos, int heroId, int level) {
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(heroId);
    if (!row) return {};
    const bool role = packPos == kMainHeroPos;
    // The player's own name is typed by the player: plain text inside the coloured title.
    std::string name = role ? gui::escapeMarkup(player().roleName) : row->heroName;
    // The parts must be joined before the colour is applied, so that name, evolution and level
    // share it. A hero of evolution 2 reads as the name, "+2" and then the level text; evolution 0
    // adds nothing. The main heroine's level text takes her level alone, the others' also the
    // player's level, which is their cap.
    if (row->evolution >= 1) name += "+" + std::to_string(row->evolution);
    name += role ? core::LanguageUtil::Get("HeroTeamPopup_RoleLevel", {num(level)})
                 : core::LanguageUtil::Get("HeroTeamPopup_HeroLevel", {num(level), num(player().level)});
    return core::ConstDefine::GetColoredString(name, row->color);
}

// ---- ItemExpBook -----------------------------------------------------------------------------

void ItemExpBook::InitData(int id, int index) {
    // Both values are used later: the id for counting and sending, the index for finding this book
    // again in the popup's list and for the start of its flight. Without a pack instance the count
    // starts at 0.
    mItemId = id;
    mIndex = index;
    if (engine::GameObject* exp = gameObject()->findChild("Exp"))
        if (auto* label = exp->getComponent<gui::UILabel>())
            label->setText(core::LanguageUtil::Get("ItemExp_" + std::to_string(id)));
    setCount(items::PackData::isInstance() ? items::PackData::Instance().GetPropNumById(id, true)
                                           : 0);
}

// Stores the count that the use tests read later, so label, colour and decision stay in step. A
// negative count blanks the label, 0 shows a grey book with its zero, and 1 or more shows it in
// colour.
void ItemExpBook::setCount(int count) {
    mCurrentCount = count;
    if (engine::GameObject* c = gameObject()->findChild("Count"))
        if (auto* label = c->getComponent<gui::UILabel>())
            label->setText(count < 0 ? "" : core::LanguageUtil::Get("Common_Multiply", {num(count)}));
    mSatution = count >= 1 ? 1.0f : 0.0f;
    if (auto* widget = gameObject()->getComponent<gui::UIWidget>()) widget->setSaturation(mSatution);
}

// ---- HeroUpPopup -----------------------------------------------------------------------------

HeroUpPopup::HeroUpPopup()
    : m_useGuard({core::MsgID::HERO_UPGRATE_INFO, core::MsgID::HERO_UPGRADE_POPUP_UP},
                 growthGuardTimeout(), "HeroUpPopup.HeroUsePill") {}

// Looks the widgets up by path. The users of these fields test them for null, so a layout may
// leave some of them out. The books are named Book0 to Book3, and the number is also the index
// into kExpBookIds, which makes Book0 the book 21401.
void HeroUpPopup::bindWidgets() {
    mLabelName = bind<gui::UILabel>("Center/Title");
    mLabelLvCount1 = bind<gui::UILabel>("Center/Level1");
    mLabelLvCount2 = bind<gui::UILabel>("Center/Level2");
    mLabelPower1 = bind<gui::UILabel>("Center/Power1");
    mLabelPower2 = bind<gui::UILabel>("Center/Power2");
    mLabelAtc1 = bind<gui::UILabel>("Center/AtcName");
    mLabelAtcCount1 = bind<gui::UILabel>("Center/Atc1");
    mLabelAtcCount2 = bind<gui::UILabel>("Center/Atc2");
    mLabelEvoTip = bind<gui::UILabel>("Center/EvoTip");
    mLabelExp = bind<gui::UILabel>("Center/Exp");
    mExpBar = bind<ui::ExperienceBar>("Center/ExpBar");
    mBtnUp = bind<gui::UIButton>("Center/BtnUp");
    mBtnRoleUp = bind<gui::UIButton>("Center/BtnRoleUp");
    mGoTip = bindObject("Center/Tip");
    mGoBookRoot = bindObject("Center/Books");
    mTransEffectRoot = bindObject("Center/EffectRoot");
    mTransHeroUp = bindObject("Center/HeroUp");
    m_portraits.bind(bind<gui::UITexture>("Center/RoleCard"), bind<gui::UITexture>("Center/Bg"));
    for (int i = 0; i < 4; ++i) {
        ItemExpBook* book = bind<ItemExpBook>("Center/Books/Book" + std::to_string(i));
        if (!book) continue;
        book->InitData(kExpBookIds[i], i);
        m_books.emplace_back(book);
    }
}

// Three messages drive the popup. HERO_UPGRATE_INFO brings a preview and redraws everything,
// HERO_UPGRADE_POPUP_UP moves the bar and recounts the books after a use, and HEROTEAM_REDDOT
// refreshes the dots.
void HeroUpPopup::bindEvents() {
    onClick(mBtnUp.get(), [this] { onClickUp(); });
    onClick(mBtnRoleUp.get(), [this] { onClickRoleUp(); });
    attachScrollFrame(*gameObject(), "HeroUpPopup_Title", [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); },
                      "heroup_btnclose");
    // The book listeners and the bar keep their callbacks themselves, so these capture a reference
    // to the popup and test it before use.
    engine::Ref<HeroUpPopup> self(this);
    for (const engine::Ref<ItemExpBook>& book : m_books) {
        engine::Ref<ItemExpBook> b = book;
        onClick(b->gameObject(), [this, b] {
            if (b) onClickExpPill(*b);
        });
        // Holding a book calls onLongPress on each repeat. It ends in the same `use` as a click,
        // so holding needs no count or timer of its own here.
        if (auto* hold = ui::UILongPressEventListener::Get(*b->gameObject())) {
            hold->onAlwaysPress = [self, b](engine::GameObject&) {
                if (self && b) self->onLongPress(*b);
            };
        }
    }
    subscribe(core::MsgID::HERO_UPGRATE_INFO, [this](int32_t, const core::BundlePtr& b) { InitInfos(b); });
    subscribe(core::MsgID::HEROTEAM_REDDOT, [this](int32_t, const core::BundlePtr&) { showStripDots(*this, heroInfoDot("canUp")); });
    subscribe(core::MsgID::HERO_UPGRADE_POPUP_UP, [this](int32_t, const core::BundlePtr&) {
        setBarValue();
        onRefreshStuff();
    });
    if (mExpBar) {
        // The bar reports back through these two callbacks: onUpgrade shows a level gained during
        // the animation, and onFinish closes the sequence by asking for a new preview. Without
        // them the popup would stay on the old level after a rise.
        mExpBar->onUpdate = [self](ui::ExperienceBar&) {
            if (self) self->onUpgrade();
        };
        mExpBar->onAnimFinish = [self](ui::ExperienceBar&) {
            if (self) self->onFinish();
        };
    }
}

// Sets up the strip and sends the first request; the labels are filled later, in InitInfos.
// Without a bundle slot 0 is used, and a slot without a hero sends nothing.
void HeroUpPopup::initialize(const core::BundlePtr& bundle) {
    mTeamPos = bundle ? bundle->getValue<int>("teamPos") : 0;
    engine::Ref<HeroUpPopup> self(this);
    bindTeamStrip(*this, mTeamPos, [self](int teamPos) {
        if (self) self->onRefreshTeamIndex(teamPos);
    });
    showStripDots(*this, heroInfoDot("canUp"));
    const int pos = packPosAtSlot(mTeamPos);
    if (pos >= 0) GrowthRequests::HeroUpgrateInfo(pos);
}

// Another hero of the strip: her preview is asked for, and the screen redraws with its reply.
void HeroUpPopup::onRefreshTeamIndex(int teamPos) {
    const int pos = packPosAtSlot(teamPos);
    if (pos < 0) return;
    // mPackPos stays as it is until the reply names the new hero. A book used in the meantime
    // therefore still goes to the hero who is on the screen.
    mTeamPos = teamPos;
    GrowthRequests::HeroUpgrateInfo(pos);
}

// Looked up anew at each call and not kept, because messages change the player's hero records
// between calls. Null means that no position is set yet or that the pack has no hero there, and
// the callers return early on it.
const module_hero::PBHero* HeroUpPopup::hero() const {
    return mPackPos < 0 ? nullptr : player().getHeroPkgInfoAt(mPackPos);
}

void HeroUpPopup::InitInfos(const core::BundlePtr& bundle) {
    if (!bundle) return;
    isMax_ = bundle->getValue<bool>("IsMax");
    // The position comes from the reply, not from the last slot chosen, so the record, the gains
    // and the cap flag used below describe the same hero.
    mPackPos = bundle->getValue<int>("HeroPos");
    mGains = bundle->getValue<std::shared_ptr<const module_hero::PBHeroFightInfo>>("Info");
    const module_hero::PBHero* h = hero();
    // A position with no hero behind it leaves nothing to draw, so the popup closes itself instead
    // of showing the previous hero's values.
    if (!h) {
        engine::Log::error("can not find heroPos : " + std::to_string(mPackPos));
        ui::PanelManager::Instance().ClosePopup(gameObject());
        return;
    }
    // mCurrentLevel is the level on display, which may lag behind the record while the bar runs.
    // It must be set before refresh, which prints it in the title. After that, checkLevel(true)
    // puts the bar straight at its value without an animation.
    mCurrentLevel = h->base_info().hero_level();
    refresh();
    checkLevel(true);
}

void HeroUpPopup::refresh() {
    const module_hero::PBHero* h = hero();
    if (!h) return;
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(h->base_info().hero_id());
    if (!row) return;
    ui::setText(mLabelName, heroTitle(mPackPos, row->heroId, mCurrentLevel));
    m_portraits.refresh(*this, row->heroId);
    ui::setText(mLabelAtc1, core::LanguageUtil::Get(row->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC"));
    const auto& f = h->fight_info();
    ui::setText(mLabelPower1, num(f.power()));
    ui::setText(mLabelAtcCount1, num(f.atk()));
    ui::setText(mLabelLvCount1, of(h->base_info().hero_level(), player().level));
    const bool role = mPackPos == kMainHeroPos;
    show(mBtnRoleUp, role);
    show(mBtnUp, !role);
    // The books are hidden by a zero scale and stay active, so their components can still be
    // reached by onRefreshStuff.
    if (mGoBookRoot) mGoBookRoot->transform().setLocalScale(role ? engine::Vec3{0, 0, 0} : engine::Vec3{1, 1, 1});
    if (mGoTip) mGoTip->setActive(role);
    // The right-hand column needs a preview, a hero below the cap, and not the main heroine. The
    // gains are differences, so an attack of 500 with a gain of 20 shows 500 on the left and 520
    // on the right. When one condition fails, the three labels are blanked so that no old numbers
    // remain.
    const bool nextColumn = !role && !isMax_ && mGains;
    ui::setText(mLabelPower2, nextColumn ? num(f.power() + mGains->power()) : "");
    ui::setText(mLabelAtcCount2, nextColumn ? num(f.atk() + mGains->atk()) : "");
    ui::setText(mLabelLvCount2, nextColumn ? of(mCurrentLevel + 1, player().level) : "");
    // The tip has four outcomes: blank for the main heroine, the required level while the hero is
    // below it, the "max" text when the record has no evolution level, and otherwise the text that
    // she can evolve. An evoLevel of 0 reaches the last branch, since a level is not below 0.
    if (role) {
        ui::setText(mLabelEvoTip, "");
    } else if (h->base_info().hero_level() < row->evoLevel) {
        ui::setText(mLabelEvoTip, core::LanguageUtil::Get("HeroUpPopup_EvoTip", {num(row->evoLevel)}));
    } else {
        ui::setText(mLabelEvoTip, core::LanguageUtil::Get(row->evoLevel < 1 ? "HeroUpPopup_EvoMax" : "HeroUpPopup_canEvo"));
    }
    onRefreshStuff();
}

void HeroUpPopup::onRefreshStuff() {
    for (const engine::Ref<ItemExpBook>& book : m_books) {
        if (!book) continue;
        // setCount also sets the colour from the count, so the grey for the cap has to be applied
        // after it; the other way round, a held book would turn coloured again.
        book->setCount(items::PackData::isInstance()
                           ? items::PackData::Instance().GetPropNumById(book->mItemId, true)
                           : 0);
        // At the cap every book is grey.
        if (isMax_) {
            if (auto* widget = book->gameObject()->getComponent<gui::UIWidget>()) widget->setSaturation(0);
        }
    }
}

// Writes the experience label, and moves the bar only when asked. onUpgrade and onFinish pass
// false, because they are called from the bar's own animation and setting its value there would
// interfere with it.
void HeroUpPopup::checkLevel(bool setBar) {
    const module_hero::PBHero* h = hero();
    if (!h) return;
    const bool role = mPackPos == kMainHeroPos;
    const int level = h->base_info().hero_level();
    const std::int64_t exp = h->base_info().hero_exp();
    // Without a row for the current level the base is 0, so the label shows the total experience.
    // Without a row for the next level expShown gives the total twice, and the bar is full.
    const ExpShown shown = expShown(exp, expOf(level, role).value_or(0), expOf(level + 1, role));
    ui::setText(mLabelExp, of(shown.a, shown.b));
    if (setBar && mExpBar) mExpBar->setValue(shown.a, shown.b);
}

// Animates the bar from what it shows to the record's new experience, after a use. It reads the
// hero column of the table, as books are offered to heroes other than the main heroine.
void HeroUpPopup::setBarValue() {
    const module_hero::PBHero* h = hero();
    if (!h || !mExpBar) return;
    const int level = h->base_info().hero_level();
    // Compares the new record with the level still on display. From 10 to 13 this is true and the
    // bar makes a single circle, not three. onFinish then requests the preview, and InitInfos sets
    // the displayed level to 13. It has to be computed before scrollTo2, which uses it as the
    // number of circles.
    reqLevel = level > mCurrentLevel;
    const std::optional<std::int64_t> next = expOf(level + 1, false);
    if (next) {
        const std::int64_t base = expOf(level, false).value_or(0);
        // One full circle after any rise: the preview that follows shows the true level.
        mExpBar->scrollTo2(h->base_info().hero_exp() - base, *next - base, reqLevel ? 1 : 0, 0.2f, 0);
    } else {
        mExpBar->scrollTo2(std::int64_t{1}, std::int64_t{1}, 0, 0.2f, 0);
    }
}

// Called by the bar. It counts up the displayed level only and leaves the record alone; any
// difference to the true level is removed by the preview that onFinish asks for.
void HeroUpPopup::onUpgrade() {
    isUpFinished = true;
    ++mCurrentLevel;
    if (mTransHeroUp) playTimedUiEffect(kLevelUpEffect, mTransHeroUp.get(), kLevelUpEffectSeconds);
    checkLevel(false);
}

void HeroUpPopup::onFinish() {
    checkLevel(false);
    // Either flag is enough: isUpFinished says that onUpgrade ran, and reqLevel that setBarValue
    // saw a rise. Both are cleared before the request, so one rise asks for one preview. When only
    // experience was gained, no request goes out.
    if (isUpFinished || reqLevel) {
        isUpFinished = false;
        reqLevel = false;
        GrowthRequests::HeroUpgrateInfo(mPackPos);
    }
}

// Collects the state afresh for each decision, so a click after a reply sees the new level and
// experience. Without a hero the level and experience keep their 0, and hasHero tells the rule
// about it.
BookUseInput HeroUpPopup::useInput() const {
    BookUseInput in;
    in.pending = m_useGuard.pending();
    in.isMax = isMax_;
    const module_hero::PBHero* h = hero();
    in.hasHero = h != nullptr;
    in.playerLevel = player().level;
    if (h) {
        in.heroLevel = h->base_info().hero_level();
        in.heroExp = h->base_info().hero_exp();
    }
    // The cap is the experience of the level after the player's. With the player at 60 that is row
    // 61, and when the table ends at 60, row 60 is used. With neither row the rule ignores the
    // use.
    in.capExp = expOf(player().level + 1, false);
    if (!in.capExp) in.capExp = expOf(player().level, false);
    return in;
}

// The single way out for clicks, holds and the level-up button, so that the tests cannot differ
// between them. decideBookUse itself does not return NullBookToast: that toast belongs to
// onClickUp, which looks for a book first, and the case is listed here to keep the switch
// complete.
void HeroUpPopup::use(ItemExpBook& book) {
    switch (decideBookUse(useInput(), book.mItemId, book.mCurrentCount)) {
        case BookUse::Ignore:
        case BookUse::NullBookToast: return;
        case BookUse::ItemSource: openItemSource(book.mItemId); return;
        case BookUse::MaxLevelToast: toast("HeroUpPopup_MaxLevelTip", kToastSeconds); return;
        case BookUse::OverflowToast: toast("Hero_LevelOverflow", kToastSeconds); return;
        case BookUse::Send: setUserEffect(book.mIndex, book.mItemId); return;
    }
}

void HeroUpPopup::onClickExpPill(ItemExpBook& book) { use(book); }

// A held book repeats with the click's tests, so no use goes out while one is on its way.
void HeroUpPopup::onLongPress(ItemExpBook& book) { use(book); }

void HeroUpPopup::onClickUp() {
    const BookUseInput in = useInput();
    // These tests come before the search for a book, although `use` repeats them. At the player's
    // level the button therefore says so even when no book is held, instead of complaining about
    // missing books.
    if (in.pending || !in.hasHero) return;
    if (in.heroLevel >= in.playerLevel) {
        toast("HeroUpPopup_MaxLevelTip", kToastSeconds);
        return;
    }
    std::vector<int> counts;
    // The counts keep the order of m_books, so the index found can be used on that list directly.
    // A missing book counts as 0 and can never be the one chosen, which makes the dereference
    // below valid.
    for (const engine::Ref<ItemExpBook>& book : m_books) counts.push_back(book ? book->mCurrentCount : 0);
    const std::optional<int> first = firstHeldBook(counts);
    if (!first) {
        toast("HeroUpPopup_NullBook", kToastSeconds);
        return;
    }
    use(*m_books[static_cast<size_t>(*first)]);
}

void HeroUpPopup::onClickRoleUp() { openItemSource(1); }

void HeroUpPopup::setUserEffect(int index, int id) {
    // The flight is only decoration for a request that was accepted. When HeroUsePill returns
    // false nothing is drawn, and when the book or the effect root is missing the request still
    // stands without the flight.
    if (!GrowthRequests::HeroUsePill(mPackPos, id, true, m_useGuard)) return;
    // The book flies from its place in the grid into the hero and goes.
    const ItemExpBook* book = index >= 0 && index < static_cast<int>(m_books.size()) ? m_books[index].get() : nullptr;
    if (!book || !mTransEffectRoot) return;
    engine::GameObject* copy = engine::instantiate(*book->gameObject(), mTransEffectRoot.get());
    if (!copy) return;
    // The start follows the grid, 105 units per book: index 0 starts at x -245, index 3 at 70. The
    // copy then shrinks and moves to the effect root's origin over the same time.
    copy->transform().setLocalPosition({static_cast<float>(index * 105 - 245), -350, 0});
    copy->transform().setLocalScale({1, 1, 1});
    gui::TweenScale::Begin(*copy, kFlySeconds, {0, 0, 0});
    gui::TweenPosition* move = gui::TweenPosition::Begin(*copy, kFlySeconds, {0, 0, 0});
    if (!move) {
        // The end of the move is what removes the copy, so without that tween it has to go at once
        // or it would stay on the screen.
        engine::destroy(copy);
        return;
    }
    move->setMethod(gui::TweenMethod::EaseInOut);
    engine::Ref<engine::GameObject> flying(copy);
    // The copy hangs under the effect root and can disappear with the popup before the flight
    // ends, so the reference is tested first.
    move->onFinished.addOneShot([flying] {
        if (flying) engine::destroy(flying.get());
    });
}

bool HeroUpPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    core::MsgManager::Instance().SendMsg(core::MsgID::HERO_LEVELUP_REFRESH);
    return true;
}

// ---- HeroEvolutionPopup ----------------------------------------------------------------------

HeroEvolutionPopup::HeroEvolutionPopup()
    : m_evoGuard({core::MsgID::HERO_EVOLUTION}, growthGuardTimeout(), "HeroEvolutionPopup.HeroEvolution") {}

void HeroEvolutionPopup::bindWidgets() {
    mLabelName = bind<gui::UILabel>("Center/Title");
    mLabelEvo1 = bind<gui::UILabel>("Center/CurEvo");
    mLabelEvo2 = bind<gui::UILabel>("Center/NextEvo");
    mLabelLevel = bind<gui::UILabel>("Center/Level");
    mLabelSoul = bind<gui::UILabel>("Center/Soul");
    mLabelSilver = bind<gui::UILabel>("Center/Silver");
    mLabelTalent = bind<gui::UILabel>("Center/Talent");
    mSpriteBg = bind<gui::UIWidget>("Center/SoulBg");
    mButtonEvo = bind<gui::UIButton>("Center/BtnEvo");
    mBtnGetSoul = bind<gui::UIButton>("Center/BtnGetSoul");
    m_portraits.bind(bind<gui::UITexture>("Center/RoleCard"), bind<gui::UITexture>("Center/Bg"));
    // The evolve button's glow, shown while every need is met.
    if (mButtonEvo) mEffectBtn = playTimedUiEffect(kGlowEffect, mButtonEvo->gameObject(), 0);
    // Starts hidden; refresh turns the glow on once a reply has shown that the needs are met.
    if (mEffectBtn) mEffectBtn->setActive(false);
}

bool HeroEvolutionPopup::glowShown() const { return mEffectBtn && mEffectBtn->activeSelf(); }

void HeroEvolutionPopup::bindEvents() {
    onClick(mButtonEvo.get(), [this] { onClickEvo(); });
    onClick(mBtnGetSoul.get(), [this] {
        // The soul id is 0 until the costs have arrived, and a click before that does nothing.
        if (mSoulId > 0) openItemSource(mSoulId);
    });
    attachScrollFrame(*gameObject(), "HeroEvoPopup_Title", [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); },
                      "hreoevolution_btnclose");
    subscribe(core::MsgID::HERO_EVOLUTION_INFO, [this](int32_t, const core::BundlePtr& b) { onEvoInfo(b); });
    subscribe(core::MsgID::HEROTEAM_REDDOT, [this](int32_t, const core::BundlePtr&) { showStripDots(*this, heroInfoDot("canEvo")); });
    // The evolution reply starts the effect only. The new costs are requested later, in
    // openResult, once the effect has run its time.
    subscribe(core::MsgID::HERO_EVOLUTION, [this](int32_t, const core::BundlePtr&) { onEvolved(); });
}

void HeroEvolutionPopup::initialize(const core::BundlePtr& bundle) {
    mTeamPos = bundle ? bundle->getValue<int>("teamPos") : 0;
    engine::Ref<HeroEvolutionPopup> self(this);
    bindTeamStrip(*this, mTeamPos, [self](int teamPos) {
        if (self) self->onRefreshTeamIndex(teamPos);
    });
    showStripDots(*this, heroInfoDot("canEvo"));
    // The position is set at once here and confirmed by the reply, whereas the level-up popup
    // waits for the reply to set it.
    mPackPos = packPosAtSlot(mTeamPos);
    if (mPackPos >= 0) GrowthRequests::HeroEvolutionInfo(mPackPos);
}

// Another hero of the strip, unless an evolution is on its way or playing: its costs are asked for.
void HeroEvolutionPopup::onRefreshTeamIndex(int teamPos) {
    const int pos = packPosAtSlot(teamPos);
    // The guard covers the time up to the reply, m_finishing the time from there until the result
    // opens. Both are needed: openResult asks for the costs at mPackPos, so a change of hero in
    // between would mix two heroes.
    if (pos < 0 || m_evoGuard.pending() || m_finishing) return;
    mTeamPos = teamPos;
    mPackPos = pos;
    GrowthRequests::HeroEvolutionInfo(mPackPos);
}

const module_hero::PBHero* HeroEvolutionPopup::hero() const {
    return mPackPos < 0 ? nullptr : player().getHeroPkgInfoAt(mPackPos);
}

int HeroEvolutionPopup::soulsOwned() const { return mSoulId > 0 ? player().getSoulNumBySoulId(mSoulId) : 0; }

// Stores one reply as a whole, then redraws. The click handler tests against these fields, so they
// must belong to the same hero as mPackPos. A missing or empty material list sets both the soul id
// and the need to 0, and the soul test then passes.
void HeroEvolutionPopup::onEvoInfo(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mNeedLevel = bundle->getValue<int>("nLevel");
    isMax_ = bundle->getValue<bool>("IsMax");
    mPackPos = bundle->getValue<int>("HeroPos");
    mGains = bundle->getValue<std::shared_ptr<const module_hero::PBHeroFightInfo>>("Info");
    mSilver = bundle->getValue<int>("TongQian");
    auto stuff = bundle->getValue<std::shared_ptr<const std::vector<module_hero::PBHeroEvoStuff>>>("StuffList");
    // Only the first entry counts.
    mSoulId = stuff && !stuff->empty() ? stuff->front().props_info().props_info_id() : 0;
    mSoulNeed = stuff && !stuff->empty() ? stuff->front().need_num() : 0;
    refresh();
}

// Redraws from the current record and the last reply. It returns early when the hero or her table
// row is missing, and what was drawn before then stays.
void HeroEvolutionPopup::refresh() {
    const module_hero::PBHero* h = hero();
    if (!h) return;
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(h->base_info().hero_id());
    if (!row) return;
    ui::setText(mLabelName, heroTitle(mPackPos, row->heroId, h->base_info().hero_level()));
    m_portraits.refresh(*this, row->heroId);
    ui::setText(mLabelEvo1, core::LanguageUtil::Get("HeroEvoPopup_CurEvo", {num(row->evolution)}));
    app::hero_data::HeroConfig::DataPtr next =
        row->nextHeroId > 0 ? app::hero_data::heroRecord(row->nextHeroId) : nullptr;
    // The next step is blank at the cap or when the record leads to no further hero. An evolution
    // is a change to another hero record, so its number is read from that record and not counted
    // up.
    ui::setText(mLabelEvo2, isMax_ || !next ? "" : core::LanguageUtil::Get("HeroEvoPopup_NextEvo", {num(next->evolution)}));
    // A missing talent is shown as none; the cost and material lines below still follow.
    auto talents = config::ProtoManager::Instance().getProto<app::hero_data::HeroTalentConfig>();
    auto talent = talents && row->talentId > 0 ? talents->getHeroTalentData(row->talentId) : nullptr;
    if (!talent) {
        engine::Log::error("can not find HeroTalent by talentId : " + std::to_string(row->talentId));
        ui::setText(mLabelTalent, core::LanguageUtil::Get("HeroDetail_Talent_None"));
    } else {
        ui::setText(mLabelTalent, core::LanguageUtil::Get("HeroDetail_Talent_Des", {talent->talentName, talent->desc}));
    }
    const int level = h->base_info().hero_level();
    // Green once the level is reached, red below it. The level shown here and used for the glow is
    // the one in the hero's table row, while the click tests the level from the reply.
    const std::string levelTag = level >= row->evoLevel ? "[16a117]" : "[ec3f3f]";
    ui::setText(mLabelLevel, levelTag + core::LanguageUtil::Get("Ranks_Property_Level", {num(row->evoLevel)}));
    const int souls = soulsOwned();
    // A need of 0 counts as enough.
    const std::string soulTag = souls >= mSoulNeed ? "[00d400]" : "[ec3f3f]";
    // With 3 souls held and 10 needed the text is red and reads 3 of 10; from 10 on it is green.
    ui::setText(mLabelSoul, isMax_ ? "" : soulTag + of(souls, mSoulNeed));
    // This must follow the text above, because the background takes its size from the label's new
    // width.
    if (mSpriteBg && mLabelSoul) mSpriteBg->setWidth(soulBackgroundWidth(mLabelSoul->width()));
    ui::setText(mLabelSilver, isMax_ ? "0" : num(mSilver));
    if (mButtonEvo) mButtonEvo->setIsEnabled(!isMax_);
    // The glow needs four things together: not at the cap, enough souls, enough silver and the
    // level. It only invites a click, and onClickEvo runs its own tests again.
    const bool ready = !isMax_ && souls >= mSoulNeed && player().silver >= mSilver && level >= row->evoLevel;
    if (mEffectBtn) mEffectBtn->setActive(ready);
}

void HeroEvolutionPopup::onClickEvo() {
    // A click is dropped while a request is pending, while the effect plays, and at the cap.
    // Without the first two, a second click would overwrite the comparison pair before it has been
    // shown.
    if (m_evoGuard.pending() || m_finishing || isMax_) return;
    const module_hero::PBHero* h = hero();
    if (!h) return;
    // Only the first shortage is answered, and each answer returns, so nothing below runs unless
    // the result is Ready.
    switch (evolveCheck(h->base_info().hero_level(), mNeedLevel, soulsOwned(), mSoulNeed, player().silver, mSilver)) {
        case EvolveCheck::LevelShort: toast("Hero_EvolutionOverflow", 1.0f); return;
        case EvolveCheck::SoulsShort: openItemSource(mSoulId); return;
        case EvolveCheck::SilverShort: {
            // Short of silver: the alert offers the silver purchase, whose information opens
            // the purchase screen when it arrives.
            auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Hero_EvolutionSilver"), true);
            alert->labelOK = core::LanguageUtil::Get("Hero_EvolutiontoZC");
            alert->setOKHandler<int>(
                [](int) { net::NetGameRequest(net::NetManager::Instance()).RequestBuyMoneyInfo(1); }, 0);
            ui::PanelManager::Instance().ShowAlert(alert);
            return;
        }
        case EvolveCheck::Ready: break;
    }
    // The comparison is taken now: the hero notice may change the record before the reply.
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(h->base_info().hero_id());
    // This refers into the live record, which is why the numbers are copied one by one into
    // HeroDatas before the request is sent.
    const auto& f = h->fight_info();
    mInfoData1 = std::make_shared<HeroDatas>();
    mInfoData1->mRole = mPackPos == kMainHeroPos;
    mInfoData1->mHeroId = h->base_info().hero_id();
    mInfoData1->mHeroEvo = row ? row->evolution : 0;
    mInfoData1->mHeroAtc = f.atk();
    mInfoData1->mHeroAtcType = core::LanguageUtil::Get(row && row->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC");
    mInfoData1->mHeroHp = f.hp();
    mInfoData1->mHerowDef = f.wuli_def();
    mInfoData1->mHerofDef = f.fashu_def();
    mInfoData1->mHeroPower = f.power();
    // The second side starts as a copy, so whatever is not changed below, such as the attack's
    // name, is the same on both sides. The gains are added on top: attack 500 with a gain of 40
    // becomes 540. Without gains the numbers stay equal.
    mInfoData2 = std::make_shared<HeroDatas>(*mInfoData1);
    app::hero_data::HeroConfig::DataPtr next =
        row && row->nextHeroId > 0 ? app::hero_data::heroRecord(row->nextHeroId) : nullptr;
    mInfoData2->mHeroId = next ? next->heroId : mInfoData1->mHeroId;
    // Without a next record the hero id stays and the evolution is simply one higher, so 2 is
    // shown becoming 3.
    mInfoData2->mHeroEvo = next ? next->evolution : mInfoData1->mHeroEvo + 1;
    if (mGains) {
        mInfoData2->mHeroAtc += mGains->atk();
        mInfoData2->mHeroHp += mGains->hp();
        mInfoData2->mHerowDef += mGains->wuli_def();
        mInfoData2->mHerofDef += mGains->fashu_def();
        mInfoData2->mHeroPower += mGains->power();
    }
    // Sent last, so the pair is complete whenever the reply comes.
    GrowthRequests::HeroEvolution(mPackPos, m_evoGuard);
}

void HeroEvolutionPopup::onEvolved() {
    // An effect left from an earlier evolution is removed at once, so two never play on top of
    // each other.
    if (mEffectHeroEvo) engine::destroyNow(mEffectHeroEvo.get());
    mEffectHeroEvo = playTimedUiEffect(kEvolveEffect, m_portraits.background() ? m_portraits.background()->gameObject()
                                                                                : nullptr,
                                       kEvolveSeconds);
    // The comparison keeps the pair taken at the click; the next step's reply fills a new one.
    std::shared_ptr<HeroDatas> before = std::move(mInfoData1), after = std::move(mInfoData2);
    // Set before the delay starts and cleared at the end of openResult. In between, clicks on the
    // evolve button and changes of hero are ignored.
    m_finishing = true;
    engine::Ref<HeroEvolutionPopup> self(this);
    invoke(kEvolveSeconds, [self, before, after] {
        if (self) self->openResult(before, after);
    });
}

void HeroEvolutionPopup::openResult(std::shared_ptr<HeroDatas> before, std::shared_ptr<HeroDatas> after) {
    // The pair is empty when the message came without a click in this popup. The result is then
    // skipped, but the costs are still asked for again, because the hero has changed either way.
    if (before && after) {
        core::BundlePtr bundle = core::Bundle::create();
        // Stored as a pointer to const, the type that HeroEvoFinishPopup::initialize asks for; the
        // two must be changed together.
        bundle->setValue("data1", std::shared_ptr<const HeroDatas>(std::move(before)));
        bundle->setValue("data2", std::shared_ptr<const HeroDatas>(std::move(after)));
        ui::PanelManager::Instance().ShowPopup(HeroEvoFinishPopup::kPath, bundle);
    }
    if (mPackPos >= 0) GrowthRequests::HeroEvolutionInfo(mPackPos);
    m_finishing = false;
}

bool HeroEvolutionPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// ---- HeroEvoFinishPopup ----------------------------------------------------------------------

void playResultOpening(const ResultOpening& parts, std::function<void()> backAllowed) {
    if (parts.background) gui::TweenWidth::Begin(*parts.background->gameObject(), HeroEvoFinishPopup::kOpenSeconds,
                                                 HeroEvoFinishPopup::kOpenWidth);
    if (parts.picture) {
        gui::TweenScale::Begin(*parts.picture->gameObject(), HeroEvoFinishPopup::kPictureSeconds, {1, 1, 1});
        showResultBackLight(parts.picture->gameObject());
    }
    script::TweenPanelClip* title =
        parts.title ? script::TweenPanelClip::Begin(*parts.title->gameObject(), HeroEvoFinishPopup::kTitleSeconds,
                                                   HeroEvoFinishPopup::kTitleClip)
                    : nullptr;
    if (!title) {
        // Without a title nothing would start the infos' own tween, so their panel is opened to
        // its full region directly.
        if (parts.infos) parts.infos->setBaseClipRegion(parts.infoClip);
        backAllowed();
        return;
    }
    engine::Ref<gui::UIPanel> infos(parts.infos);
    const engine::Vec4 infoClip = parts.infoClip;
    // Handlers already on the tween are dropped, so its end runs this one alone. The panel is
    // captured as a reference, because the popup may be gone by then.
    title->onFinished.clear();
    title->onFinished.addOneShot([infos, infoClip, backAllowed = std::move(backAllowed)] {
        backAllowed();
        if (infos) script::TweenPanelClip::Begin(*infos->gameObject(), HeroEvoFinishPopup::kInfoSeconds, infoClip);
    });
}

void HeroEvoFinishPopup::bindWidgets() {
    mWidgetBg = bind<gui::UIWidget>("Center/Bg");
    mTexHero = bind<gui::UITexture>("Center/Hero");
    mPanelTitle = bind<gui::UIPanel>("Center/TitlePanel");
    mPanelInfos = bind<gui::UIPanel>("Center/Infos");
    mLabelTalent = bind<gui::UILabel>("Center/Infos/Talent");
    mBtnBack = bind<gui::UIButton>("Back");
}

void HeroEvoFinishPopup::bindEvents() { onClick(mBtnBack.get(), [this] { onClickBack(); }); }

void HeroEvoFinishPopup::onDestroy() {
    // The popup gives back the picture it loaded. This happens before the base class takes the
    // panel down, while m_picture is still valid.
    if (m_picture) assets::TextureLoader::Unload(m_picture);
    m_picture.reset();
    ui::PanelBase::onDestroy();
}

// Fills one column of the comparison. The side number is appended to the label names, so side 1
// writes to Name1 and Atc1, side 2 to Name2 and Atc2. Labels missing from the layout are skipped.
void HeroEvoFinishPopup::fill(const HeroDatas& data, int side) {
    const std::string s = std::to_string(side);
    auto label = [&](const std::string& name) {
        engine::GameObject* go = gameObject()->findPath("Center/Infos/" + name + s);
        return go ? go->getComponent<gui::UILabel>() : nullptr;
    };
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(data.mHeroId);
    // The main heroine carries the player's name, which is escaped because the label reads markup.
    // Without a table row the name is shown uncoloured.
    std::string name = data.mRole ? gui::escapeMarkup(player().roleName) : (row ? row->heroName : "");
    if (auto* l = label("Name")) l->setText(row ? core::ConstDefine::GetColoredString(name, row->color) : name);
    if (auto* l = label("Evo")) l->setText(data.mHeroEvo >= 1 ? "+" + num(data.mHeroEvo) : "");
    if (auto* l = label("Atc")) l->setText(data.mHeroAtcType + " " + num(data.mHeroAtc));
    if (auto* l = label("Hp")) l->setText(num(data.mHeroHp));
    if (auto* l = label("wDef")) l->setText(num(data.mHerowDef));
    if (auto* l = label("fDef")) l->setText(num(data.mHerofDef));
    if (auto* l = label("Power")) {
        l->setText(num(data.mHeroPower));
        // A pet has no power line. mIsPet must therefore be set before fill is called.
        l->gameObject()->setActive(!mIsPet);
    }
}

// Checks its data step by step and opens the comparison only when everything was found. An early
// return leaves the columns unfilled and skips the opening, whose callback would otherwise allow
// back; that is why each such branch sets mCanBack itself.
void HeroEvoFinishPopup::initialize(const core::BundlePtr& bundle) {
    auto d1 = bundle ? bundle->getValue<std::shared_ptr<const HeroDatas>>("data1") : nullptr;
    auto d2 = bundle ? bundle->getValue<std::shared_ptr<const HeroDatas>>("data2") : nullptr;
    mIsPet = bundle && bundle->getValue<bool>("isPet");
    // Every error allows back, so the player is never held.
    if (!d1 || !d2) {
        engine::Log::error(" the Data is Null ");
        mCanBack = true;
        return;
    }
    app::hero_data::HeroConfig::DataPtr cfg = app::hero_data::heroRecord(d2->mHeroId);
    if (!cfg) {
        engine::Log::error("the Hero Id is Errow : " + num(d2->mHeroId));
        mCanBack = true;
        return;
    }
    // No talent at all is a normal case with its own text. A talent id that the table does not
    // know is treated as an error and ends the setup.
    if (cfg->talentId < 1) {
        ui::setText(mLabelTalent, core::LanguageUtil::Get("HeroDetail_Talent_None"));
    } else {
        auto talents =
            config::ProtoManager::Instance().getProto<app::hero_data::HeroTalentConfig>();
        auto talent = talents ? talents->getHeroTalentData(cfg->talentId) : nullptr;
        if (!talent) {
            engine::Log::error("can not find HeroTalent by talentId : " + num(cfg->talentId));
            mCanBack = true;
            return;
        }
        ui::setText(mLabelTalent, core::LanguageUtil::Get("HeroDetail_Talent_Des2", {talent->talentName, talent->desc}));
    }
    const int resId = heroPictureResId(d2->mHeroId);
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(resId);
    if (!picture) {
        engine::Log::error(" the Hero resId is Errow : " + num(resId));
        mCanBack = true;
        return;
    }
    features::items::loadPicture(
        *this, picture->imageName,
        [](engine::Behaviour& owner, std::shared_ptr<engine::Texture2D> texture) {
            auto& popup = static_cast<HeroEvoFinishPopup&>(owner);
            // The picture is handed to m_picture so that onDestroy can release it. As an example
            // of the sizing below, a widget 400 wide with a picture of 800 by 1000 becomes 500
            // high. The test for a width above 0 protects the division.
            items::showLoaded(popup.mTexHero.get(), popup.m_picture, std::move(texture));
            // The picture keeps its width and takes its height from its proportions.
            if (popup.mTexHero && popup.m_picture && popup.m_picture->width() > 0)
                popup.mTexHero->setHeight(popup.mTexHero->width() * popup.m_picture->height() /
                                          popup.m_picture->width());
        });
    // Both columns are written before the opening starts, so the infos are complete when their
    // panel unrolls.
    fill(*d1, 1);
    fill(*d2, 2);
    engine::Ref<HeroEvoFinishPopup> self(this);
    playResultOpening({mWidgetBg.get(), mTexHero.get(), mPanelTitle.get(), mPanelInfos.get(), kInfoClip}, [self] {
        if (self) self->mCanBack = true;
    });
}

bool HeroEvoFinishPopup::onBackKey() {
    // The key follows the same rule as the button. It returns true even while back is not allowed
    // yet, so the key press is used up here.
    onClickBack();
    return true;
}

void HeroEvoFinishPopup::onClickBack() {
    if (!mCanBack) return;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// ---- HeroTrainItem ---------------------------------------------------------------------------

void HeroTrainItem::describe(engine::Fields& f) {
    f.ref("_labelPropety", &HeroTrainItem::_labelPropety)
        .ref("_labelPropeChange", &HeroTrainItem::_labelPropeChange)
        .ref("_labelExBar", &HeroTrainItem::_labelExBar)
        .ref("_exBarProperty", &HeroTrainItem::_exBarProperty)
        .ref("_goUpArrow", &HeroTrainItem::_goUpArrow)
        .ref("_goDownArrow", &HeroTrainItem::_goDownArrow);
}

// First fill of a row. The current value is remembered without playing an effect, since nothing
// has changed yet. The cap is stored here and stays for later refreshes, which pass no cap.
void HeroTrainItem::InitInfo(const std::string& property, int max, int cur, int change) {
    ui::setText(_labelPropety, property);
    mPropertyMax = max;
    mLastProperty = cur;
    showValue(cur, change);
}

void HeroTrainItem::onRefreshData(int cur, int change) {
    // The effect marks a change of the value itself, not of the pending roll. A new roll of +5 on
    // 120 leaves 120 and plays nothing; accepting it makes 125 and plays the effect.
    if (cur != mLastProperty) {
        engine::GameObject* effect = playTimedUiEffect(kChangeEffect, gameObject(), kChangeEffectSeconds);
        if (effect)
            effect->transform().setLocalPosition({130, 0, 0});
        else
            engine::Log::error("can not find effect 8100004 ");
        mLastProperty = cur;
    }
    showValue(cur, change);
}

void HeroTrainItem::showValue(int cur, int change) {
    // A cap of 0 shows the bar full.
    if (_exBarProperty) {
        if (mPropertyMax > 0)
            _exBarProperty->setValue(cur, mPropertyMax);
        else
            _exBarProperty->setValue(1, 1);
    }
    ui::setText(_labelExBar, of(cur, mPropertyMax));
    // Only a gain needs its sign added: 5 becomes "+5" in green, while -3 already carries its
    // minus and is shown in red. Zero is a plain white 0.
    ui::setText(_labelPropeChange, change > 0 ? "[00ff00]+" + num(change) : change < 0 ? "[ff0000]" + num(change) : "[ffffff]0");
    if (_goUpArrow) _goUpArrow->setActive(change > 0);
    if (_goDownArrow) _goDownArrow->setActive(change < 0);
}

// Turns the training counts into rows for the selection popup. For an option with VIP level 3, a
// player at 2 gets a locked row with a tip, and a player at 3 gets an open one. An option with a
// VIP level below 1 is open to everyone and has its own text.
ui::CommonSelectPopup::Rows trainTimesRows(const std::vector<module_hero::PBHeroTrainTimes>& options, int vipLevel) {
    ui::CommonSelectPopup::Rows rows;
    for (const module_hero::PBHeroTrainTimes& o : options) {
        const std::string times = num(o.times());
        if (o.vip_lvl() < 1) {
            rows.emplace_back(core::LanguageUtil::Get("HeroSelectTimesPopup_TrainTimes", {times}), true);
        } else if (vipLevel < o.vip_lvl()) {
            const std::string vip = num(o.vip_lvl());
            rows.emplace_back(core::LanguageUtil::Get("HeroSelectTimesPopup_TrainTimesVip", {times, vip}), false);
            rows.back().setTipDes(core::LanguageUtil::Get("HeroTrainPopup_TrainVipLevel", {vip, times}));
        } else {
            rows.emplace_back(core::LanguageUtil::Get("HeroSelectTimesPopup_TrainTimesOpen", {times}), true);
        }
        // The row carries the number of trainings itself, which comes back as `parm` in the
        // selection callback, so the receiver need not look the row up again.
        rows.back().setCallParm(o.times());
    }
    return rows;
}

// ---- HeroTrainPopup --------------------------------------------------------------------------

HeroTrainPopup::HeroTrainPopup()
    : m_trainGuard({core::MsgID::HEROTRAIN_NOTIFY, core::MsgID::UPDATE_ROLE_BASE_INFO}, growthGuardTimeout(),
                   "HeroTrainPopup.HeroTraining") {}

void HeroTrainPopup::bindWidgets() {
    mLabelName = bind<gui::UILabel>("Center/Title");
    mLabelStuffCount = bind<gui::UILabel>("Center/StuffCount");
    mLabelTrainTimes = bind<gui::UILabel>("Center/TrainTimes");
    _protoItem = bindObject("Center/RowProto");
    _transRoot = bindObject("Center/Rows");
    // The prototype is only a pattern for the four rows. It stays hidden, and InitPropety switches
    // its copies on.
    if (_protoItem) _protoItem->setActive(false);
    for (int i = 0; i < 3; ++i) {
        // The names count from 1 and the arrays from 0: BtnType1 is method 0.
        const std::string type = "Center/BtnType" + std::to_string(i + 1);
        mBtnTypes[i] = bind<gui::UIButton>(type);
        mRadios[i] = bindObject(type + "/Radio");
        mLabelCon1[i] = bind<gui::UILabel>(type + "/Con1");
        // Method 0 has the training item only.
        if (i > 0) mLabelCon2[i] = bind<gui::UILabel>(type + "/Con2");
    }
    mBtnTrain = bind<gui::UIButton>("Center/BtnTrain");
    mBtnRepalace = bind<gui::UIButton>("Center/BtnRepalace");
    mBtnChange = bind<gui::UIButton>("Center/BtnChange");
    m_portraits.bind(bind<gui::UITexture>("Center/RoleCard"), bind<gui::UITexture>("Center/Bg"));
}

void HeroTrainPopup::bindEvents() {
    for (int i = 0; i < 3; ++i) onClick(mBtnTypes[i].get(), [this, i] { onCheckTrainType(i); });
    onClick(mBtnTrain.get(), [this] { onClickTrain(); });
    onClick(mBtnRepalace.get(), [this] { onClickRepalace(); });
    onClick(mBtnChange.get(), [this] { onClickChangeTimes(); });
    attachScrollFrame(*gameObject(), "HeroTrainPopup_Title", [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    subscribe(core::MsgID::HEROTRAIN_NOTIFY, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // A change in the pack touches the count label only. The other parts do not depend on the
    // pack, and before the costs are known there is nothing to count.
    subscribe(core::MsgID::PACK_TRAINITEM, [this](int32_t, const core::BundlePtr&) {
        if (mCosts.stuffId >= 1) ui::setText(mLabelStuffCount, core::LanguageUtil::Get("Common_Num", {num(stuffCount())}));
    });
}

void HeroTrainPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle || !player().heroTeam) return;
    const int teamIndex = bundle->getValue<int>("teamIndex");
    mHeroPos = packPosAtSlot(teamIndex);
    engine::Ref<HeroTrainPopup> self(this);
    bindTeamStrip(*this, teamIndex, [self](int teamPos) {
        if (self) self->onRefreshTeamIndex(teamPos);
    });
    // The lists are copied, so the popup does not depend on the bundle after this call. A missing
    // list leaves the popup's own one as it is.
    if (auto m = bundle->getValue<std::shared_ptr<const std::vector<module_hero::PBHeroTrainMethod>>>("method"))
        mTrainMethods = *m;
    if (auto t = bundle->getValue<std::shared_ptr<const std::vector<module_hero::PBHeroTrainTimes>>>("times"))
        mHeroTrainTimes = *t;
    // The costs come first, because refresh reads the training item from them and onCheckTrainType
    // the count per method. The number of trainings starts at 1, in row 0 of the selection.
    InitStuff();
    onSelectCallBack(0, 1);
    refresh();
    onCheckTrainType(0);
}

// Another hero of the strip: the method, the count and the costs stay.
void HeroTrainPopup::onRefreshTeamIndex(int teamPos) {
    const int pos = packPosAtSlot(teamPos);
    if (pos < 0) return;
    mHeroPos = pos;
    refresh();
}

// Writes the costs under the method buttons. The popup has three of them, so the loop stops there.
// The costs depend on the methods and not on the hero, so this runs once for the popup.
void HeroTrainPopup::InitStuff() {
    if (mTrainMethods.empty()) return;
    mCosts = trainCosts(mTrainMethods);
    for (size_t m = 0; m < mCosts.perMethod.size() && m < 3; ++m) {
        ui::setText(mLabelCon1[m], core::LanguageUtil::Get("Common_Num", {num(mCosts.perMethod[m])}));
        if (m > 0) ui::setText(mLabelCon2[m], core::LanguageUtil::Get("Common_Num", {num(mCosts.secondCost[m])}));
    }
}

// Counted anew from the pack at each call, so the label and the test before a training use the
// same current number. An unknown training item or a missing pack counts as 0.
int HeroTrainPopup::stuffCount() const {
    if (mCosts.stuffId < 1 || !items::PackData::isInstance()) return 0;
    return items::PackData::Instance().GetPropNumById(mCosts.stuffId, true);
}

// Chooses a method and keeps three things in step: the item count per training, the type that is
// sent, and the radio marks, of which one is shown. An index without a method or a button changes
// nothing.
void HeroTrainPopup::onCheckTrainType(int index) {
    if (index < 0 || index >= static_cast<int>(mTrainMethods.size()) || index > 2) return;
    if (mMethodIndex == index) return;
    mMethodIndex = index;
    // The costs may cover fewer methods than the list, so the index is tested again here and a
    // method without a cost entry counts as 0.
    mUseStuffCount = index < static_cast<int>(mCosts.perMethod.size()) ? mCosts.perMethod[index] : 0;
    mTrainType = mTrainMethods[static_cast<size_t>(index)].train_type();
    for (int i = 0; i < 3; ++i)
        if (mRadios[i]) mRadios[i]->setActive(i == index);
}

void HeroTrainPopup::onClickChangeTimes() {
    if (mHeroTrainTimes.empty()) return;
    core::BundlePtr bundle = core::Bundle::create();
    // The rows are built at each opening, so a VIP level gained in the meantime unlocks its rows
    // the next time.
    bundle->setValue("radio", std::make_shared<ui::CommonSelectPopup::Rows>(trainTimesRows(mHeroTrainTimes, player().vipLevel)));
    engine::Ref<HeroTrainPopup> self(this);
    // The callback can come after the training popup has gone, so it holds a reference and tests
    // it.
    bundle->setValue("callback", std::make_shared<ui::CommonSelectPopup::onSelectCallBack>([self](int index, int parm) {
                         if (self) self->onSelectCallBack(index, parm);
                     }));
    bundle->setValue("index", mCurTimesIndex);
    bundle->setValue("Content", core::LanguageUtil::Get("HeroSelectTimesPopup_TrainTips"));
    ui::PanelManager::Instance().ShowPopup("panels/CommonSelectPopup", bundle);
}

void HeroTrainPopup::onSelectCallBack(int index, int times) {
    // A count below 1 is refused and the earlier choice stays, so the need computed in
    // onClickTrain is never multiplied by zero or less.
    if (times < 1) return;
    mTrainTimes = times;
    mCurTimesIndex = index;
    ui::setText(mLabelTrainTimes, core::LanguageUtil::Get("HeroTrainpopup_TrainTimes", {num(times)}));
}

void HeroTrainPopup::onClickTrain() {
    if (m_trainGuard.pending() || mHeroPos < 0 || mTrainType < 0) return;
    // The need covers the whole series: 5 items per training and 10 trainings make 50. With 30 in
    // the pack no request goes out, and the item source opens for 50.
    const int need = mUseStuffCount * mTrainTimes;
    if (stuffCount() < need) {
        // The need of all the trainings chosen, the count the test compared.
        openItemSource(mCosts.stuffId, need);
        return;
    }
    GrowthRequests::HeroTraining(mHeroPos, mTrainType, mTrainTimes, m_trainGuard);
}

void HeroTrainPopup::onClickRepalace() {
    // Replacing shares the guard with training, so a roll cannot be accepted while a new one is on
    // its way, nor the other way round.
    if (m_trainGuard.pending() || mHeroPos < 0) return;
    GrowthRequests::HeroTrainRepalace(mHeroPos, m_trainGuard);
}

// Runs on opening, on a change of hero and on the training message. A missing hero leaves the
// previous display as it is.
void HeroTrainPopup::refresh() {
    const module_hero::PBHero* h = mHeroPos < 0 ? nullptr : player().getHeroPkgInfoAt(mHeroPos);
    if (!h) {
        engine::Log::error("the hero is null! ");
        return;
    }
    ui::setText(mLabelName, heroTitle(mHeroPos, h->base_info().hero_id(), h->base_info().hero_level()));
    m_portraits.refresh(*this, h->base_info().hero_id());
    if (mCosts.stuffId < 1)
        engine::Log::error("StuffID is not Init ");
    else
        ui::setText(mLabelStuffCount, core::LanguageUtil::Get("Common_Num", {num(stuffCount())}));
    // The first pass creates the rows and fills them with their captions and caps. Once four rows
    // exist, later passes update the values only, and that is the path which can play the change
    // effect.
    if (mTrainItems.size() < 4) {
        InitPropety(h->hero_train());
    } else {
        RefreshPropety(h->hero_train());
    }
    if (!h->has_hero_train()) engine::Log::error(" property is null ");
}

namespace {

// Index 0 to 3 means the same property in the three arrays and in the captions of InitPropety. A
// change of the order has to be made in both places.
struct TrainRowValues {
    int cur[4], max[4], change[4];
};

// Rows in the order HP, physical defence, attack, magic defence.
TrainRowValues trainRowValues(const module_hero::PBClientHeroTrain& t) {
    return {{t.attr().life_max(), t.attr().wuli_def(), t.attr().atk(), t.attr().fashu_def()},
            {t.attr_max_limit().life_max(), t.attr_max_limit().wuli_def(), t.attr_max_limit().atk(),
             t.attr_max_limit().fashu_def()},
            {t.tmp_attr().life_max(), t.tmp_attr().wuli_def(), t.tmp_attr().atk(), t.tmp_attr().fashu_def()}};
}

}  // namespace

void HeroTrainPopup::InitPropety(const module_hero::PBClientHeroTrain& train) {
    if (mTrainItems.empty() && _protoItem && _transRoot) {
        // Rows are made only while the list is empty, so a second call does not add more. A copy
        // without a HeroTrainItem ends the loop, and the size test below then prevents the fill
        // from reaching past the list.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* copy = engine::instantiate(*_protoItem, _transRoot.get());
            auto* row = copy ? copy->getComponent<HeroTrainItem>() : nullptr;
            if (!row) break;
            copy->setName("Row" + std::to_string(i));
            copy->setActive(true);
            // Two columns and two rows: index 0 lies at -130, 0, index 1 at 130, 0, and index 3 at
            // 130, -50.
            copy->transform().setLocalPosition({260.0f * (static_cast<float>(i % 2) - 0.5f), -50.0f * static_cast<float>(i / 2), 0});
            copy->transform().setLocalScale({1, 1, 1});
            mTrainItems.emplace_back(row);
        }
    }
    const module_hero::PBHero* h = player().getHeroPkgInfoAt(mHeroPos);
    if (!h || !h->has_hero_train() || mTrainItems.size() < 4) return;
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(h->base_info().hero_id());
    const char* const captions[] = {"PPT_MAX_HP", "PPT_WULI_DEF",
                                    row && row->atkType == 1 ? "PPT_WULI_ATC" : "PPT_FASHU_ATC", "PPT_FASHU_DEF"};
    const TrainRowValues v = trainRowValues(train);
    for (int i = 0; i < 4; ++i)
        if (mTrainItems[i]) mTrainItems[i]->InitInfo(core::LanguageUtil::Get(captions[i]), v.max[i], v.cur[i], v.change[i]);
    onCheckPropety(train);
}

// Updates the four rows through onRefreshData, which compares with the value shown before. The
// captions stay as they were written at the first fill.
void HeroTrainPopup::RefreshPropety(const module_hero::PBClientHeroTrain& train) {
    const module_hero::PBHero* h = player().getHeroPkgInfoAt(mHeroPos);
    if (!h || !h->has_hero_train()) return;
    // The caps are read only when the rows are first filled.
    const TrainRowValues v = trainRowValues(train);
    for (int i = 0; i < 4; ++i)
        if (mTrainItems[i]) mTrainItems[i]->onRefreshData(v.cur[i], v.change[i]);
    onCheckPropety(train);
}

// Sets the buttons from the pending roll, after both the first fill and an update, so they always
// match the changes shown in the rows. A roll of zeros leaves the train button alone; the
// positions are written for hidden buttons too, which has no visible effect.
void HeroTrainPopup::onCheckPropety(const module_hero::PBClientHeroTrain& train) {
    const auto& c = train.tmp_attr();
    const TrainButtons b = trainButtons(c.life_max(), c.atk(), c.wuli_def(), c.fashu_def());
    show(mBtnTrain, b.train);
    show(mBtnRepalace, b.replace);
    if (mBtnTrain) mBtnTrain->gameObject()->transform().setLocalPosition({TrainButtons::kX, b.trainY, 0});
    if (mBtnRepalace) mBtnRepalace->gameObject()->transform().setLocalPosition({TrainButtons::kX, b.replaceY, 0});
}

bool HeroTrainPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Gives the pet screens a way to open the evolution result without knowing this popup. The two pet
// sides are converted into the hero data that the popup reads, and "isPet" makes fill hide the
// power lines.
void installPetEvolutionResult() {
    wardrobe::petHooks().showEvolutionResult = [](const wardrobe::PetEvoSide& before,
                                                  const wardrobe::PetEvoSide& after) {
        auto side = [](const wardrobe::PetEvoSide& pet) {
            auto data = std::make_shared<HeroDatas>();
            data->mHeroId = pet.heroId;
            data->mHeroEvo = pet.evolution;
            data->mHeroAtc = pet.atk;
            data->mHeroAtcType = pet.atkName;
            data->mHeroHp = pet.hp;
            data->mHerowDef = pet.wuliDef;
            data->mHerofDef = pet.fashuDef;
            data->mHeroPower = pet.power;
            return std::shared_ptr<const HeroDatas>(std::move(data));
        };
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("data1", side(before));
        bundle->setValue("data2", side(after));
        bundle->setValue("isPet", true);
        ui::PanelManager::Instance().ShowPopup(HeroEvoFinishPopup::kPath, bundle);
    };
}

// Makes the components of these screens known to the engine under their names, calls the
// registration of the neighbouring growth screens, and installs the bag's entry into training. The
// names are the link to the layouts, so renaming a class does not require a new string, but
// changing the string does affect lookups by name.
void registerGrowthScreens() {
    registerXinjiScreens();
    registerGovernmentScreens();
    registerQinpuScreens();
    engine::ComponentTypes::add<ItemExpBook>("ItemExpBook");
    engine::ComponentTypes::add<HeroUpPopup>("HeroUpPopup");
    engine::ComponentTypes::add<HeroEvolutionPopup>("HeroEvolutionPopup");
    engine::ComponentTypes::add<HeroEvoFinishPopup>("HeroEvoFinishPopup");
    engine::ComponentTypes::add<HeroTrainPopup>("HeroTrainPopup");
    engine::ComponentTypes::add<HeroTrainItem>("HeroTrainItem");
    engine::ComponentTypes::add<LevelUpResultPopup>("LevelUpResultPopup");
    engine::ComponentTypes::add<Effect_LevelUp_Popup>("Effect_LevelUp_Popup");
    engine::ComponentTypes::add<UnlockLeveAlertPopup>("UnlockLeveAlertPopup");
    gui::addDumpDescriber(describeLevelUpResult);
    registerAwakeScreens();
    // The bag's training item opens the training of the first team slot.
    items::ItemEntries::set(items::entry::HeroTraining,
                            [](core::BundlePtr) { GrowthRequests::EnterHeroTrain(0); });
}

}  // namespace features::growth

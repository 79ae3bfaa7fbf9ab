/*
 * Lets the player choose which owned hero is the customer, and turns an attending picture into an
 * image to share. For the choice, buildCustomerList reduces the hero package to one sorted entry
 * per series, ShiqinPartnerPopup clones a row for each, and only its submit sends a request. For
 * sharing, the picture view hands its image path to a share button, whose entries open the
 * composition popup with that path and a share id in a bundle. That popup must finish capturing
 * its canvas to a file before its share button has anything to pass to the platform.
 */
#include "features/palace/palace_shiqin_share.h"

#include <algorithm>
#include <cmath>

#include "config/db_configs.pb.h"

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_requests.h"
#include "features/social/share_config.h"
#include "features/social/share_fan.h"
#include "features/social/share_item.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::palace {

namespace {

using app::hero_data::HeroConfig;

bool isPlayerRole(int series) {
    return app::hero_data::CheckRole::checkRoleBySeriesId(series);
}

}  // namespace

// ---------------------------------------------------------------- customer list

std::vector<CustomerHero> buildCustomerList(const std::map<int, module_hero::PBHero>& package,
                                            int defaultSeries) {
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    std::vector<CustomerHero> list;
    // Without the hero table no entry can be resolved, so the caller gets an empty list, without
    // even the default customer.
    if (!heroes) return list;
    std::map<int, bool> seen;
    bool ownsDefault = false;
    for (const auto& [pos, hero] : package) {
        HeroConfig::DataPtr record = heroes->getHeroConfigData(hero.base_info().hero_id());
        if (!record) continue;
        // Noted before the filters below, so owning the default series counts even when the hero
        // is then skipped as a player role or a repeat, and the fallback entry is not added on top
        // of it.
        if (record->seriesId == defaultSeries) ownsDefault = true;
        // Player role series are left out, and of several heroes of one series only the first in
        // package key order is kept, whatever the levels. With series 7 at position 2 (level 10)
        // and position 5 (level 60), the level 10 hero is listed. The role test comes first, so a
        // role series never enters the seen map.
        if (isPlayerRole(record->seriesId) || !seen.emplace(record->seriesId, true).second)
            continue;
        list.push_back({record->heroId, record->seriesId, hero.base_info().hero_level(),
                        hero.base_info().get_time()});
    }
    // The default customer stays available to a player who does not own it: the first hero of its
    // series is listed at level 1 with time 0. It is sorted with the rest, so it is not
    // necessarily last. Since no owned hero had this series, the list still holds each series
    // once.
    if (!ownsDefault) {
        auto series = heroes->getHerosDataBySeriesId(defaultSeries);
        if (series && !series->empty())
            list.push_back({series->front()->heroId, defaultSeries, 1, 0});
    }
    // Every kept hero has a record, so the keys form a strict weak order; ties keep package order.
    auto key = [&heroes](const CustomerHero& h) {
        HeroConfig::DataPtr r = heroes->getHeroConfigData(h.heroId);
        // Negated fields sort descending and the plain time ascending. Aptitude 15 at level 80
        // gives (-15, -80, ...), which comes before aptitude 15 at level 70 with (-15, -70, ...).
        // Evolution is compared only when both of those match, and then the earlier time wins.
        return std::make_tuple(-(r ? r->aptitude : 0), -h.level, -(r ? r->evolution : 0),
                               h.getTime);
    };
    std::stable_sort(
        list.begin(), list.end(),
        [&key](const CustomerHero& a, const CustomerHero& b) { return key(a) < key(b); });
    return list;
}

void ShiQinPartnerItem::describe(engine::Fields& f) {
    using I = ShiQinPartnerItem;
    f.ref("_equipName", &I::_equipName)
        .ref("_Num", &I::_Num)
        .ref("_aptitude", &I::_aptitude)
        .ref("_selectgo", &I::_selectgo)
        .ref("_selectIcon", &I::_selectIcon)
        .ref("_dragObject", &I::_dragObject)
        .ref("_cardRoot", &I::_cardRoot);
}

void ShiQinPartnerItem::awake() {
    if (engine::GameObject* tap = _selectgo.get()) {
        if (auto* button = tap->getComponent<gui::UIButton>())
            m_subs += button->onClicked.subscribe(
                [this] {
                    if (callback) callback(*this);
                },
                gameObject());
    }
    Selected(false);
}

// Fills one row from the card and the hero table. Either may be missing: the name is taken from
// the card first and from the record only if that is empty, and without a record the aptitude
// label is left untouched and color index 0 is used.
void ShiQinPartnerItem::SetHeroData(const CustomerHero& hero) {
    ui::setText(_Num, std::to_string(hero.level));
    std::string name;
    int color = 0;
    if (ui::CardBase* card = ui::CardCreater::CreateHeroCard(hero.heroId, false)) {
        engine::Transform& t = card->transform();
        if (engine::Transform* root = _cardRoot.get()) t.setParent(root, false);
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({1, 1, 1});
        name = card->CardName();
    }
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    if (HeroConfig::DataPtr record = heroes ? heroes->getHeroConfigData(hero.heroId) : nullptr) {
        if (name.empty()) name = record->heroName;
        color = record->color;
        ui::setText(_aptitude, core::LanguageUtil::Get("PartnerPopup_SmithZiZhi",
                                                   {std::to_string(record->aptitude)}));
    }
    // The name is escaped so that characters in it which look like label markup are shown as text.
    ui::setText(_equipName, gui::escapeMarkup(name));
    if (gui::UILabel* label = _equipName.get())
        label->setColor(ui::GetCardColor::GetCardColorByIndex(color));
    // Despite its name, mHeroId holds the series id. The popup's selection, its dictionary and the
    // submitted request all use series ids, so storing hero.heroId here would break the lookup in
    // CurrentHero.
    mHeroId = hero.seriesId;
}

void ShiQinPartnerItem::Selected(bool selected) {
    mSelected = selected;
    if (engine::GameObject* icon = _selectIcon.get()) icon->setActive(selected);
}

// Presses and drags on an entry scroll the list behind it.
void ShiQinPartnerItem::onPress(bool pressed) {
    if (engine::GameObject* go = _dragObject.get())
        engine::deliver(*go, engine::Message::press(pressed));
}

void ShiQinPartnerItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* go = _dragObject.get())
        engine::deliver(*go, engine::Message::drag(delta));
}

void ShiqinPartnerPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = ShiqinPartnerPopup;
    f.ref("m_btnSubmit", &P::m_btnSubmit)
        .ref("m_itemParent", &P::m_itemParent)
        .ref("m_itemProto", &P::m_itemProto)
        .ref("m_rectRoot", &P::m_rectRoot)
        .value("m_distance", &P::m_distance);
}

void ShiqinPartnerPopup::bindWidgets() {
    if (engine::GameObject* proto = m_itemProto.get()) proto->setActive(false);
    m_frame = ui::RectFrame::Create(m_rectRoot ? m_rectRoot.get() : &transform());
    if (m_frame) m_frame->SetTitleKey("Palace_ShiQin_Partner_Change_Title");
}

void ShiqinPartnerPopup::bindEvents() {
    onClick(m_btnSubmit.get(), [this] { OnSubmit(); });
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { onBackKey(); });
}

void ShiqinPartnerPopup::initialize(const core::BundlePtr& bundle) {
    // Both keys are needed: "current" marks the row selected at opening and "default" is the
    // series that is listed even when not owned. If either is missing, the popup stays open with
    // no rows.
    if (!bundle || !bundle->contains("default") || !bundle->contains("current")) {
        engine::Log::error("lost some element!");
        return;
    }
    // mCurrentHero keeps the customer as it was at opening, while mCurrentSelect follows the taps;
    // OnSubmit compares the two.
    mCurrentHero = mCurrentSelect = bundle->getValue<int>("current");
    CreateItems(buildCustomerList(app::PlayerData::Instance().heroPackage,
                                  bundle->getValue<int>("default")));
}

void ShiqinPartnerPopup::CreateItems(const std::vector<CustomerHero>& heroes) {
    if (!config::ProtoManager::Instance().getProto<HeroConfig>()) {
        engine::Log::error("the config is null!");
        return;
    }
    engine::GameObject* proto = m_itemProto.get();
    if (!proto) return;
    // bindWidgets hid the prototype. It is active only while the rows are cloned from it, and is
    // hidden again after the loop so it does not show as an extra row.
    proto->setActive(true);
    for (size_t i = 0; i < heroes.size(); ++i) {
        engine::GameObject* go =
            engine::instantiate(*proto, m_itemParent ? m_itemParent->gameObject() : nullptr);
        // Rows are placed by index, and the sign of m_distance sets the direction. With a distance
        // of -120, the third row (i = 2) sits at y = -240.
        go->transform().setLocalPosition({0, static_cast<float>(i) * m_distance, 0});
        go->transform().setLocalScale({1, 1, 1});
        go->setName("Customer" + std::to_string(heroes[i].seriesId));
        auto* item = go->getComponent<ShiQinPartnerItem>();
        if (!item) continue;
        item->SetHeroData(heroes[i]);
        item->callback = [this](ShiQinPartnerItem& entry) { CurrentHero(entry.mHeroId); };
        item->Selected(heroes[i].seriesId == mCurrentSelect);
        mCustomerDict[heroes[i].seriesId] = item;
    }
    proto->setActive(false);
}

// Keeps at most one row selected. With 7 selected, a tap on 9 deselects 7 and selects 9; a second
// tap on 9 clears it and leaves -1; a third takes the first branch again, since 9 differs from -1.
// A selection that has no row, such as a current customer not in the list, is simply replaced.
void ShiqinPartnerPopup::CurrentHero(int series) {
    auto entry = [this](int id) -> ShiQinPartnerItem* {
        auto it = mCustomerDict.find(id);
        return it == mCustomerDict.end() ? nullptr : it->second.get();
    };
    if (series != mCurrentSelect) {
        if (ShiQinPartnerItem* old = entry(mCurrentSelect)) old->Selected(false);
        mCurrentSelect = series;
        if (ShiQinPartnerItem* now = entry(series)) now->Selected(true);
        return;
    }
    // The selected entry tapped again clears the choice.
    ShiQinPartnerItem* now = entry(series);
    const bool selected = now ? !now->Selected() : false;
    if (now) now->Selected(selected);
    if (!selected) mCurrentSelect = -1;
}

void ShiqinPartnerPopup::OnSubmit() {
    // A cleared choice (-1) or an unchanged customer sends nothing. The popup closes in every
    // case, without waiting for a reply.
    if (mCurrentSelect != -1 && mCurrentSelect != mCurrentHero)
        PalaceGameRequest::SelectCustomerReq(mCurrentSelect);
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool ShiqinPartnerPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

// ---------------------------------------------------------------- share button

void ShiqinShareButton::describe(engine::Fields& f) {
    features::social::describeShareParts<ShiqinShareButton>(f);
}

ShiqinShareButton* ShiqinShareButton::Create(engine::Transform& panelRoot, engine::Transform& buttonRoot) {
    return features::social::createShareButton<ShiqinShareButton>(kResource, panelRoot, buttonRoot);
}

void ShiqinShareButton::SetData(const std::vector<int>& kinds, engine::Vec3 buttonPos) {
    if (engine::Transform* root = _buttonRoot.get()) root->setLocalPosition(buttonPos);
    // The fan is given the negated local y of the item root as its hidden position: a root at y =
    // 80 gives -80. Without a root it is 0.
    const float hideY = _itemRoot ? -_itemRoot->localPosition().y : 0.0f;
    // Each call adds another subscription, so SetData is meant to run once per button; with two, a
    // single tap would toggle the fan twice.
    if (gui::UIButton* toggle = _shareButton.get())
        m_subs += toggle->onClicked.subscribe([this] { Toggle(); }, gameObject());
    // When the fan cannot be built, the button destroys its own object. This has to stay the last
    // statement, as no member may be touched afterwards.
    if (!m_fan.build(kinds, _shareItem.get(), _itemRoot.get(), hideY,
                     [this](features::social::ShareItem& entry) { OnItemClick(entry); }))
        engine::destroyNow(gameObject());
}

void ShiqinShareButton::Toggle() { m_fan.setOpen(!m_fan.open(), _background.get()); }

void ShiqinShareButton::OnItemClick(features::social::ShareItem& item) {
    mShareId = item.ShareItemId;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ShareId", mShareId);
    bundle->setValue("bg_path", contentPath);
    ui::PanelManager::Instance().ShowPopup(ShiqinResultShowPopup::kPath, bundle);
}

void ShiqinShareButton::onDestroy() {
    if (gui::UITexture* logo = _logo.get()) logo->setMainTexture(nullptr);
    MonoBase::onDestroy();
}

// ---------------------------------------------------------------- picture view

void ShiqinShareShowPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_btnReture", &ShiqinShareShowPopup::m_btnReture)
        .ref("m_shareRoot", &ShiqinShareShowPopup::m_shareRoot)
        .ref("m_Bg", &ShiqinShareShowPopup::m_Bg);
}

void ShiqinShareShowPopup::bindEvents() {
    onClick(m_btnReture.get(), [this] { onBackKey(); });
}

void ShiqinShareShowPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("bg_path")) return;
    const std::string path = bundle->getValue<std::string>("bg_path");
    showTexture(m_Bg.get(), path);
    if (engine::Transform* anchor = m_shareRoot.get()) {
        if (ShiqinShareButton* button = ShiqinShareButton::Create(transform(), *anchor)) {
            button->SetContentImagePath(path);
            mShareButton = button;
        }
    }
}

bool ShiqinShareShowPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

// ---------------------------------------------------------------- composition

void ShiqinResultShowPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using R = ShiqinResultShowPopup;
    f.ref("_frameTexture", &R::_frameTexture)
        .ref("_contentTexture", &R::_contentTexture)
        .ref("_btnShare", &R::_btnShare)
        .ref("_btnCancel", &R::_btnCancel)
        .ref("_camera", &R::_camera);
}

void ShiqinResultShowPopup::bindEvents() {
    onClick(_btnShare.get(), [this] { Share(); });
    onClick(_btnCancel.get(), [this] { close(); });
}

void ShiqinResultShowPopup::initialize(const core::BundlePtr& bundle) {
    // Kept out of the picture until it is taken.
    for (gui::UIButton* b : {_btnShare.get(), _btnCancel.get()})
        if (b) b->transform().setLocalScale({0, 0, 0});
    // Missing keys are logged but do not stop the setup: the path falls back to an empty string
    // and the id to 0.
    if (!bundle || !bundle->contains("bg_path") || !bundle->contains("ShareId"))
        engine::Log::error("there is no image!");
    content_path = bundle && bundle->contains("bg_path") ? bundle->getValue<std::string>("bg_path")
                                                         : std::string();
    mShareId = bundle && bundle->contains("ShareId") ? bundle->getValue<int>("ShareId") : 0;
    // Both results are kept as flags for update, which starts the capture only when the frame and
    // the content are both in place.
    fram_loaded = showTexture(_frameTexture.get(), frame_path);
    conten_loaded = showTexture(_contentTexture.get(), content_path);
}

void ShiqinResultShowPopup::update() {
    if (m_captured) return;
    // Arms the countdown once; clearing the flags keeps later frames from setting it back to 3.
    // The arming frame already counts down to 2, the next to 1, and the one after reaches 0 and
    // captures, so the canvas has had frames to draw the new textures.
    if (fram_loaded && conten_loaded) {
        coutDown = 3;
        fram_loaded = conten_loaded = false;
    }
    if (coutDown >= 0) {
        --coutDown;
        if (coutDown == 0) Capture();
        return;
    }
    // A picture that never loads: let the player leave by the cancel button too.
    m_waited += engine::World::current().time().unscaledDeltaTime();
    // Unscaled time is summed, so the wait also runs while game time is slowed or paused. Only the
    // cancel button comes back here, since there is no captured picture to share.
    if (m_waited >= kLoadTimeout)
        if (gui::UIButton* cancel = _btnCancel.get()) cancel->transform().setLocalScale({1, 1, 1});
}

void ShiqinResultShowPopup::Capture() {
    // Set before the work, so that update does nothing more whether or not the write succeeds. The
    // buttons return in both cases, and after a failure Share shows a message instead of sharing.
    m_captured = true;
    mPath = engine::FileSystem::dataFolder() / kFileName;
    m_written = features::social::captureCanvasPng(_camera.get(), mRenderTextureFinal, mPath);
    if (!m_written) engine::Log::error("the attending share picture could not be written");
    for (gui::UIButton* b : {_btnShare.get(), _btnCancel.get()})
        if (b) b->transform().setLocalScale({1, 1, 1});
}

void ShiqinResultShowPopup::Share() {
    // Only a picture written now is shared; an older file would show another composition.
    if (!m_written) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData::ToastShort(core::LanguageUtil::Get("Palace_ShiQin_Share_Failed")));
        return;
    }
    // The result callback is empty, so the outcome of the share is ignored and the popup closes as
    // soon as the file path has been handed over.
    platform::PlatFormInterface::Instance().shareImage(
        mShareId, [](const std::string&) {}, mPath.string());
    close();
}

void ShiqinResultShowPopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool ShiqinResultShowPopup::onBackKey() {
    close();
    return true;
}

void ShiqinResultShowPopup::onDestroy() {
    // The popup can close before a capture has run, so the render texture may not exist. When it
    // does, it is released before the handle is dropped.
    if (mRenderTextureFinal) mRenderTextureFinal->release();
    mRenderTextureFinal.reset();
    PanelBase::onDestroy();
}

}  // namespace features::palace

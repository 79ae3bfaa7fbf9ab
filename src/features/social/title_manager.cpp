/*
 * Shows player titles as sprites, opens a tip box while a title is pressed, and follows a title's
 * link to another screen. Title data is looked up by id in the TitleConfig table at each use. A
 * TitleSpt widget sets its picture through TitleManager and registers its press with
 * TitleTipManager, which builds one TitleTips box on first need and reuses it. The box takes its
 * text at once, but update() places and fades it in a little later. installTitleServices offers
 * the same functions to the team screens and the activity board through function slots.
 */
#include "features/social/title_manager.h"

#include <algorithm>
#include <memory>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "core/call_if_set.h"
#include "features/activities/active_battle_request.h"
#include "features/items/item_navigation.h"
#include "features/items/item_tips.h"
#include "features/items/items_services.h"
#include "net/net_services.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_display.h"
#include "features/social/title_config.h"
#include "features/team/team_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "engine/render/camera.h"
#include "protocol/module_title.pb.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/rounding.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::social {

// Gives an empty string for id 0, for a table that is not there and for an id without a row;
// callers take empty to mean that there is no picture to show.
std::string TitleManager::GetTitle(int titleId) {
    if (titleId == 0) return {};
    auto table = config::ProtoManager::Instance().getProto<TitleConfig>();
    auto row = table ? table->getRecord(titleId) : nullptr;
    return row ? row->titleicon() : std::string();
}

void TitleManager::setTitleSprite(gui::UISprite* img, int titleId, int depth) {
    if (!img) return;
    const std::string name = GetTitle(titleId);
    // The active state is settled before the returns below, so an id without an icon still hides
    // the sprite.
    img->gameObject()->setActive(titleId >= 1 && !name.empty());
    if (name.empty() || !img->atlas()) return;
    const gui::UISpriteData* data = img->atlas()->getSprite(name);
    if (!data) return;
    img->setSpriteName(name);
    // The size comes from the atlas entry, so a title picture is not stretched to the size of the
    // one before it. With the scale below, a 200x50 picture shows as 160x40.
    img->setDimensions(data->width, data->height);
    img->transform().setLocalScale({0.8f, 0.8f, 0.8f});
    // kKeepDepth marks a caller that wants the sprite to stay at its present depth.
    if (depth != kKeepDepth) img->setDepth(depth);
}

void TitleManager::setTitleSprite(gui::UISprite* img, const module_define::PBTitleDisplay& title,
                                  int depth) {
    setTitleSprite(img, title.title_id(), depth);
}

void TitleManager::TitleLink(int titleId) {
    auto table = config::ProtoManager::Instance().getProto<TitleConfig>();
    auto row = table ? table->getRecord(titleId) : nullptr;
    // A title without a row follows no link, and the result of Link is not passed on.
    if (row) Link(row->linktype(), row->param());
}

namespace {

// Packs name and number pairs into the arguments of a panel or entry. The names must be the keys
// that the receiver reads.
core::BundlePtr intBundle(std::initializer_list<std::pair<const char*, int>> values) {
    auto bundle = core::Bundle::create();
    for (const auto& [key, value] : values) bundle->setValue(key, value);
    return bundle;
}

void toastShort(const std::string& text) { ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(text)); }

// The guild: below its unlock level a toast of the server's refusal; otherwise the guild's
// entry (a member's guild, or the guild search).
void linkGuild() {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const app::PlayerData& player = app::PlayerData::Instance();
    // Without the unlock table there is no level to compare with, so the guild entry opens.
    // Otherwise a player at level 9 with an unlock level of 10 gets the toast, and one at level 10
    // goes in.
    if (unlocks && player.level < unlocks->GetModuleUnlockLevel("GUILD_OPEN")) {
        if (auto record = core::callIfSet(net::netServices().errorRecord, -11043)) toastShort(record->content);
        return;
    }
    items::ItemEntries::run(items::entry::Guild, nullptr);
}

// Row `param` of the module table of links of type 2; rows without a feature do nothing.
// Features above the titles are reached through their registered entries.
bool linkModule(int param) {
    // True means that the row number is known, not that a screen opened: row 7 returns true even
    // when the shop slot is unset. Numbers missing from the switch, such as 10 or 11, reach the
    // default and return false.
    ui::PanelManager& panels = ui::PanelManager::Instance();
    switch (param) {
        case 1: panels.ChangePanel("panels/HeDengPanel", intBundle({{"battleType", 0}})); return true;
        case 2: panels.ChangePanel("panels/HeDengPanel", intBundle({{"battleType", 1}})); return true;
        case 3:
            items::ItemEntries::run(items::entry::Arena, nullptr);
            return true;
        case 4: panels.ChangePanel("panels/SmithyPanel"); return true;
        case 5: panels.ShowPopup("panels/HeroTeamPopup", intBundle({{"teamPos", 0}, {"type", 1}})); return true;
        case 6:
            items::ItemEntries::run(items::entry::LuckyCatBuy, intBundle({{"value", 1}}));
            return true;
        case 7:
            // The common shop on its draw-card page.
            if (auto& shop = items::itemsServices().shopGetInfo)
                shop(module_shop::SHOP_TYPE_COMMON, 7);
            return true;
        case 8:
            items::ItemEntries::run(items::entry::Plunder, intBundle({{"item", 0}}));
            return true;
        case 9:
            items::ItemEntries::run(items::entry::Kungfu, nullptr);
            return true;
        case 12:
            items::ItemEntries::run(items::entry::FaceChange, nullptr);
            return true;
        case 13:
            items::ItemEntries::run(items::entry::Charge, nullptr);
            return true;
        case 14: panels.ShowPopup("panels/HeroTeamPopup", intBundle({{"teamPos", 0}, {"type", 4}})); return true;
        case 15: panels.ShowPopup("panels/HeroTeamPopup", intBundle({{"type", 3}})); return true;
        case 20:
            items::ItemEntries::run(items::entry::Palace, nullptr);
            return true;
        case 30: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 3}})); return true;
        case 31: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 4}})); return true;
        case 32: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 24}})); return true;
        case 35: linkGuild(); return true;
        case 36:
            items::ItemEntries::run(items::entry::Quiz, nullptr);
            return true;
        case 37:
            items::ItemEntries::run(items::entry::SnowMan, nullptr);
            return true;
        case 38: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 59}})); return true;
        case 39: panels.ShowPopup("panels/ActiveBattlePopup", intBundle({{"ActiveId", 64}})); return true;
        case 40:
            items::ItemEntries::run(items::entry::SingleArena, nullptr);
            return true;
        case 41:
            items::ItemEntries::run(items::entry::Dumpling, nullptr);
            return true;
        default:
            engine::Log::debug("title link: module " + std::to_string(param) + " opens nothing");
            return false;
    }
}

}  // namespace

// The meaning of param depends on linkType: a battle id for 1, a module row for 2, a stage for 3,
// an award id for 6, while 4 ignores it. False comes back for an unknown type, or for type 2 with
// a row that linkModule does not know.
bool TitleManager::Link(int linkType, int param) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    bool linked = true;
    switch (linkType) {
        case 1:
            items::ItemEntries::run(items::entry::CampaignBattleInfo,
                                    intBundle({{"battleId", param}, {"clientParam", 1}}));
            break;
        case 2: linked = linkModule(param); break;
        case 3:
            // A stage the campaign knows opens at that stage; any other opens the stage picker.
            if (auto& status = items::itemsServices().battleStatus; status && status(param)) {
                panels.ChangePanel("panels/HeDengPanel", intBundle({{"stage_id", param}}));
            } else {
                // An unset battleStatus slot ends here too, since the stage cannot be checked.
                panels.ChangePanel("panels/HeDengPanel");
            }
            break;
        case 4: panels.ChangePanel("panels/HeDengPanel"); break;
        case 5:
            activities::active_request::ActiveEnterPanel(param);
            break;
        case 6: panels.ShowPopup("panels/AwardPopup", intBundle({{"AwardId", param}})); break;
        default: linked = false; break;
    }
    // This runs after whichever case was taken, so a link started from the task popup does not
    // leave that popup open.
    if (panels.CheckPanelBase("panels/TaskPopup")) panels.ClosePopup("panels/TaskPopup");
    return linked;
}

// ---- the title tip ----

void TitleTipManager::InitTrans(engine::Transform* trans) {
    // When no tips parent is found, the one stored earlier is kept.
    if (engine::Transform* parent = items::TipManager::tipsParentOf(trans)) mTipsParent = parent;
}

TitleTips* TitleTipManager::Tips() {
    // The box is built once and then reused. An empty reference means that none is held, and the
    // steps below build one.
    if (mTi) return mTi.get();
    // A UI root that woke before the titles were installed: take its alert layer now.
    if (!mTipsParent) InitTrans(ui::PanelManager::Instance().alertRoot());
    engine::GameObject* parent = mTipsParent ? mTipsParent->gameObject() : nullptr;
    engine::GameObject* made =
        engine::Templates::exists(kTipsPath) ? engine::Templates::instantiate(kTipsPath, parent) : nullptr;
    if (made == nullptr) {
        engine::Log::error(std::string("Can not find the ") + kTipsPath);
        return nullptr;
    }
    if (auto* panel = made->getComponent<gui::UIPanel>()) panel->setDepth(kTipsDepth);
    made->transform().setLocalScale(engine::Vec3::one());
    mTi = made->getComponent<TitleTips>();
    if (!mTi) {
        engine::Log::error(std::string(kTipsPath) + " has no TitleTips");
        // A box without the component is removed, because mTi stays empty and each further press
        // would otherwise add another useless copy to the layer.
        engine::destroy(made);
        return nullptr;
    }
    // Nothing shows before the first press places the box.
    if (auto* panel = made->getComponent<gui::UIPanel>()) panel->setAlpha(0);
    return mTi.get();
}

void TitleTipManager::OnTips(bool isPressed, const module_define::PBTitleDisplay* title) {
    if (!isPressed) {
        // Release looks at mTi and not at Tips(), so letting go never builds a box just to hide
        // it.
        if (mTi) mTi->hideNow();
        return;
    }
    if (title == nullptr) return;
    // The box is given the touch position now; by the time it is placed, the finger may have
    // moved.
    if (TitleTips* tips = Tips()) tips->setData(*title, gui::UICamera::lastTouchPosition());
}

void TitleTipManager::RegisterTipEvent(engine::GameObject& go, const module_define::PBTitleDisplay& title,
                                       bool isSelf) {
    // The caller's title may be gone by the time of a press, so the listener owns a copy that
    // lives as long as the listener does.
    auto kept = std::make_shared<module_define::PBTitleDisplay>(title);
    gui::UIEventListener::Get(go)->setOnPress([kept, isSelf](engine::GameObject&, bool pressed) {
        // The player's own title as worn at the moment of the press.
        const module_define::PBTitleDisplay* shown = kept.get();
        // A player who wears no title (none, or id 0) gets no tip.
        if (isSelf) {
            const app::PlayerData& player = app::PlayerData::Instance();
            shown = player.titleDisplay && player.titleDisplay->title_id() >= 1 ? &*player.titleDisplay : nullptr;
        }
        // A null title stops only the press. The release still goes through and hides a box that
        // is showing.
        TitleTipManager::Instance().OnTips(pressed, shown);
    });
}

// Null stands for both a missing table and an unknown id, so callers need one test.
std::shared_ptr<const db_configs::title_config> titleRecord(int titleId) {
    auto table = config::ProtoManager::Instance().getProto<TitleConfig>();
    return table ? table->getRecord(titleId) : nullptr;
}

void tipsProterityDes::setdataToLable(gui::UILabel* label, const module_define::PBProperty& property) {
    if (label == nullptr) return;
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto record = properties ? properties->getProperity(property.key()) : nullptr;
    // An unknown or unnamed property leaves the label's text as it was.
    if (!record || record->properityName.empty()) return;
    // Percentage properties are held in hundredths of a percent, and the whole-number division
    // drops the rest: 1250 shows as 12%.
    const std::string value = record->properityPercentage != 0 ? std::to_string(property.value() / 100) + "%"
                                                              : std::to_string(property.value());
    label->setText("[fff270]" + core::LanguageUtil::Get("Xinji_Type_Property", {record->properityName, value}) +
                   "[-]");
}

// Stands in for the property text when a title has no properties; creatlable calls it on the
// single row it makes then.
void tipsProterityDes::setdataNull() {
    if (_left) _left->setText("[fff270]" + core::LanguageUtil::Get("Guild_Title_0") + "[-]");
}

void tipsProterityDes::setdata(const module_define::PBProperty& left, const module_define::PBProperty& right) {
    setdataToLable(_left.get(), left);
    setdataToLable(_right.get(), right);
}

void tipsProterityDes::setdataLeft(const module_define::PBProperty& left) { setdataToLable(_left.get(), left); }

void tipsProterityDes::describe(engine::Fields& f) {
    f.ref("_left", &tipsProterityDes::_left).ref("_right", &tipsProterityDes::_right);
}

// Fills the box for the title popup, where progress on a condition can be shown as well. The
// remaining time passed in is not used; the time line comes from the table's own text.
void TitleTips::setData(int titleId, int /*remainTime*/, const module_define::PBPropertyAttrList& attr,
                        const google::protobuf::RepeatedPtrField<module_title::PBTitleProcess>& conditions,
                        engine::Vec2 touchPos) {
    mTouchPos = touchPos;
    isFromTitlePopup = true;
    // Zero arms the countdown in update(). Another setData before the box is placed starts the
    // count again, with the newer touch position.
    mIsShow = 0;
    creatlable(attr);
    auto row = titleRecord(titleId);
    if (row && !row->titledescript().empty() && !row->timedes().empty()) {
        using core::LanguageUtil;
        if (_remainTime) _remainTime->setText(LanguageUtil::Get("Title_Tip_Time_Other", {row->timedes()}));
        if (_conditions) {
            std::string text = "[fff270]" + row->titledescript();
            // The emptiness test has to come before Get(0). Just the first condition is shown, as
            // its current and its maximum count.
            if (!conditions.empty() && row->isshowcondition() != 0) {
                text += LanguageUtil::Get("Title_Conditions", {std::to_string(conditions.Get(0).condition_cur()),
                                                                std::to_string(conditions.Get(0).condition_max())}) +
                        "[-]";
            }
            _conditions->setText(text);
        }
    }
    fitWidth();
}

void TitleTips::setData(const module_define::PBTitleDisplay& title, engine::Vec2 touchPos) {
    // place() reads this flag to choose between the two horizontal offsets.
    isFromTitlePopup = false;
    mTouchPos = touchPos;
    mIsShow = 0;
    creatlable(title.property());
    auto row = titleRecord(title.title_id());
    // Only the description is required here, whereas the popup's version also needs a time text
    // before it sets either label.
    if (row && !row->titledescript().empty()) {
        if (_remainTime) _remainTime->setText(core::LanguageUtil::Get("Title_Tip_Time_Other", {row->timedes()}));
        if (_conditions) _conditions->setText("[fff270]" + row->titledescript() + "[-]");
    }
    fitWidth();
}

// Runs after the texts are set, because it measures the printed width of the conditions label.
void TitleTips::fitWidth() {
    if (!m_Background || !_conditions) return;
    const float measured = _conditions->printedSize().x;
    // A text up to 300 wide gets the fixed width 345. A wider one gets its own width plus the
    // width field as margin, so 420.6 gives width + 420.
    m_Background->setWidth(measured <= 300 ? 345 : width + static_cast<int>(measured));
}

// Builds one row per property by cloning the _properity template, and records the rows in
// properitys so that clearData can remove them.
void TitleTips::creatlable(const module_define::PBPropertyAttrList& attr) {
    // Rows of an earlier tip that was never released go first.
    clearData();
    // Without a row root, the rows hang directly under the tip box.
    engine::GameObject* root = _proterityRoot ? _proterityRoot->gameObject() : gameObject();
    auto makeRow = [&](int i) -> tipsProterityDes* {
        if (!_properity) return nullptr;
        engine::GameObject* go = engine::instantiate(*_properity->gameObject(), root);
        go->setActive(true);
        // Rows are 38 apart and stack upwards from 0, so the third one sits at y = 76.
        go->transform().setLocalPosition({-127, 38.0f * i, 0});
        go->transform().setLocalScale(engine::Vec3::one());
        tipsProterityDes* row = go->getComponent<tipsProterityDes>();
        if (row) properitys.emplace_back(row);
        return row;
    };
    const int n = attr.property_size();
    if (n == 0) {
        if (tipsProterityDes* row = makeRow(0)) row->setdataNull();
        return;
    }
    // The background grows by the same 38 for each row: three properties give bgheight + 114.
    if (m_Background) m_Background->setHeight(bgheight + 38 * n);
    for (int i = 0; i < n; ++i) {
        // A row carries one property in its left label; the right label is not touched here.
        if (tipsProterityDes* row = makeRow(i)) tipsProterityDes::setdataToLable(row->_left.get(), attr.property(i));
    }
}

void TitleTips::clearData() {
    for (auto& row : properitys) {
        // The rows are destroyed at once, not later, since creatlable adds new ones under the same
        // root directly afterwards. The test skips rows that are already gone.
        if (row) engine::destroyNow(row->gameObject());
    }
    properitys.clear();
}

void TitleTips::hideNow() {
    gui::TweenAlpha::Begin(*gameObject(), 0, 0.0f);
    if (auto* panel = getComponent<gui::UIPanel>()) panel->setAlpha(0);
    // Cancels a placement that is still pending. Without this, a quick tap could make the box
    // appear after the finger has lifted.
    mIsShow = -1;
    clearData();
}

// Only fades the box. Its rows stay until hideNow or the next creatlable clears them.
void TitleTips::HideTips(double duration) { gui::TweenAlpha::Begin(*gameObject(), duration, 0.0f); }

void TitleTips::update() {
    // A negative count means that no placement is pending.
    if (mIsShow < 0) return;
    // setData leaves 0, the first update makes it 1 and returns, and the second makes it 2 and
    // places the box.
    if (++mIsShow < 2) return;
    mIsShow = -1;
    place();
}

void TitleTips::place() {
    engine::World& w = world();
    // The config above the box in the hierarchy is preferred, then one found anywhere in the
    // world. With neither, the screen height is taken as 960.
    ui::UIConfig* config = gameObject()->getComponentInParent<ui::UIConfig>();
    if (!config) config = w.findObjectOfType<ui::UIConfig>();
    const int H = config ? ui::roundHalfEven(config->FixedScreenHeight()) : 960;
    engine::Vec3 p{mTouchPos.x, mTouchPos.y, 0};
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        if (gui::UICamera* uiCamera = gui::UICamera::mainCamera()) camera = uiCamera->cachedCamera();
    }
    if (camera) {
        p = camera->screenToWorldPoint(p);
        // The position set below is local to the parent, so the world point has to be brought into
        // the parent's space.
        if (engine::GameObject* parent = gameObject()->parent()) p = parent->transform().inverseTransformPoint(p);
    }
    const int h = m_Background ? m_Background->height() : 0;
    // Converts the touch height from screen pixels to the units of H, so that it can be added to
    // the box height: a touch at 960 on a screen 1920 high, with H = 1280, gives 640. The lower
    // bound of 1 prevents a division by zero.
    const int t = ui::roundHalfEven(static_cast<double>(H) * mTouchPos.y / std::max(1, w.screenHeight()));
    // The box has a fixed horizontal place for each kind of caller; only its height follows the
    // touch.
    const float x = isFromTitlePopup ? mWidthOffset : mWidthOffFormTitle;
    // Below the finger when the box would reach past the top of the screen, above otherwise.
    const float y = mWidthOverOffset + h + t > H - mOffset ? p.y - h - mOffset : p.y + mOffset + 40;
    gameObject()->transform().setLocalPosition({x, y, p.z});
    // Fades in from the zero alpha that Tips() or hideNow() left, and only once the position is
    // set, so the box is not seen at its old place.
    gui::TweenAlpha::Begin(*gameObject(), 0.1, 1.0f);
    gameObject()->setActive(true);
}

// The strings are the names under which the fields are bound, so renaming a member does not call
// for a change of its string. The numbers bound here steer fitWidth, creatlable and place.
void TitleTips::describe(engine::Fields& f) {
    f.ref("_remainTime", &TitleTips::_remainTime)
        .ref("_conditions", &TitleTips::_conditions)
        .ref("m_Background", &TitleTips::m_Background)
        .ref("_properity", &TitleTips::_properity)
        .ref("_proterityRoot", &TitleTips::_proterityRoot)
        .value("mOffset", &TitleTips::mOffset)
        .value("mWidthOverOffset", &TitleTips::mWidthOverOffset)
        .value("mWidthOffset", &TitleTips::mWidthOffset)
        .value("mWidthOffFormTitle", &TitleTips::mWidthOffFormTitle)
        .value("bgheight", &TitleTips::bgheight)
        .value("width", &TitleTips::width);
}

// Creates a title widget under parent and returns it, or null when there is no parent or no usable
// template. A returned widget can be inactive, because Refresh hides it when there is no title to
// show.
TitleSpt* TitleManager::Creattitle(engine::Transform* parent, int boxColliderDepth, int spriteDepth,
                                   const module_define::PBTitleDisplay* title, bool isMyself) {
    if (parent == nullptr) return nullptr;
    engine::GameObject* go = engine::Templates::instantiate(TitleSpt::kPath, parent->gameObject());
    TitleSpt* spt = go ? go->getComponent<TitleSpt>() : nullptr;
    if (spt == nullptr) {
        engine::Log::error(std::string("title widget: no TitleSpt in ") + TitleSpt::kPath);
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({1, 1, 1});
    go->transform().setLocalScale({1, 1, 1});
    if (gui::UIWidget* area = spt->widget()) area->setDepth(boxColliderDepth);
    // Refresh passes the depth on only for a title that is shown. Setting it here gives a widget
    // that starts hidden the right depth for a later Refresh that keeps depths.
    if (gui::UISprite* sprite = spt->m_titleSprite.get()) sprite->setDepth(spriteDepth);
    spt->Refresh(spriteDepth, boxColliderDepth, title, isMyself);
    return spt;
}

void TitleSpt::describe(engine::Fields& f) { f.ref("m_titleSprite", &TitleSpt::m_titleSprite); }

gui::UIWidget* TitleSpt::widget() const { return gameObject()->getComponent<gui::UIWidget>(); }

// Leaves the sprite's depth and the press area alone. The title passed in is the one drawn, even
// for the player's own widget; isMyself matters here just for the tip.
void TitleSpt::Refresh(const module_define::PBTitleDisplay* title, bool isMyself) {
    show(title, isMyself, TitleManager::kKeepDepth);
}

void TitleSpt::Refresh(int sptDepth, int boxDepth, const module_define::PBTitleDisplay* title, bool isMyself) {
    if (isMyself) {
        const app::PlayerData& player = app::PlayerData::Instance();
        // For the player's own widget the argument is replaced by the title now worn; wearing none
        // gives null, which hides the widget.
        title = player.titleDisplay ? &*player.titleDisplay : nullptr;
    }
    // The press area: a fixed step from the template's place, so it never drifts deeper.
    if (auto* box = gameObject()->getComponent<engine::BoxCollider>()) {
        // The template's z is remembered on the first call. With z = 2 and a box depth of 5 the
        // centre goes to 7, and a second call gives 7 again, not 12.
        if (!m_boxKnown) {
            m_boxZ = box->center().z;
            m_boxKnown = true;
        }
        const engine::Vec3 c = box->center();
        box->setCenter({c.x, c.y, m_boxZ + static_cast<float>(boxDepth)});
    }
    show(title, isMyself, sptDepth);
}

void TitleSpt::show(const module_define::PBTitleDisplay* title, bool isMyself, int sptDepth) {
    gui::UISprite* sprite = m_titleSprite.get();
    // The id and the icon are checked before anything is drawn, so a widget never turns active
    // with an empty picture name.
    const bool shown = title != nullptr && title->title_id() >= 1 &&
                       !TitleManager::GetTitle(title->title_id()).empty() && sprite != nullptr;
    gameObject()->setActive(shown);
    if (!shown) return;
    TitleManager::setTitleSprite(sprite, *title, sptDepth);
    // Registered anew each time a title is shown, since the listener holds a copy and would
    // otherwise go on describing the earlier title.
    TitleTipManager::RegisterTipEvent(*gameObject(), *title, isMyself);
}

void TitleSpt::UpdateAnchors() {
    if (gui::UIWidget* w = widget()) w->updateAnchors();
}

// Writes into service objects shared with other features, so it has to run before they use these
// slots.
void installTitleServices() {
    team::TeamServices& team = team::teamServices();
    team.titleSprite = [](int titleId) { return TitleManager::GetTitle(titleId); };
    team.registerTitleTip = [](engine::GameObject& go, const module_define::PBTitleDisplay& title,
                               bool self) { TitleTipManager::RegisterTipEvent(go, title, self); };
    // The activity board's go buttons jump through the feature links.
    activities::ActiveDisplayLinks& board = activities::activeDisplayLinks();
    board.isLinkType = [](int linkType) { return TitleManager::IsLinkType(linkType); };
    board.link = [](int linkType, int param) { return TitleManager::Link(linkType, param); };
    // The hook passes on the alert layer for InitTrans to find the tips parent; Tips() covers the
    // case where no parent was stored that way.
    ui::UIConfig::setTipRootHook("title tips",
                                 [](engine::Transform* alert) { TitleTipManager::Instance().InitTrans(alert); });
}

}  // namespace features::social

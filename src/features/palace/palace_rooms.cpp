/*
 * Draws one palace room, either the player's own or a visited one, and the visited player's
 * portrait. setData stores only a palace id and draws; each draw looks the palace up in the model
 * again, hides all the state-dependent parts and then shows those its state calls for. While a
 * palace is producing, update advances its production time every frame and redraws about once a
 * second. The two room classes share the bean, mark and face drawing of RoomInfoBase and differ in
 * whose palace they look up and in the extra lines a visitor sees. The portrait stands apart and
 * keeps its own card and click subscription.
 */
#include "features/palace/palace_rooms.h"

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_requests.h"
#include "features/items/item_config.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_new_config.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::palace {

namespace {

// Also switches the label on, because draw hides the labels before it fills any. A label that is
// not bound is skipped.
void text(const engine::Ref<gui::UILabel>& label, const std::string& value) {
    if (gui::UILabel* l = label.get()) {
        l->setText(value);
        l->gameObject()->setActive(true);
    }
}

}  // namespace

void RoomInfoBase::describe(engine::Fields& f) {
    f.ref("_name", &RoomInfoBase::_name)
        .ref("_time", &RoomInfoBase::_time)
        .ref("_state", &RoomInfoBase::_state)
        .ref("_lock", &RoomInfoBase::_lock)
        .ref("_flag", &RoomInfoBase::_flag)
        .ref("_produce", &RoomInfoBase::_produce)
        .ref("_bean1", &RoomInfoBase::_bean1)
        .ref("_bean2", &RoomInfoBase::_bean2)
        .ref("_bean3", &RoomInfoBase::_bean3)
        .ref("_bean4", &RoomInfoBase::_bean4)
        .ref("_bean5", &RoomInfoBase::_bean5)
        .ref("_markTemplate", &RoomInfoBase::_markTemplate)
        .ref("_faceRoot", &RoomInfoBase::_faceRoot)
        .ref("_faceIcon", &RoomInfoBase::_faceIcon);
}

// Registers the inherited fields through the base first; without that call only the visitor's
// additions would be described.
void TargetRoomInfo::describe(engine::Fields& f) {
    RoomInfoBase::describe(f);
    f.ref("_robLine", &TargetRoomInfo::_robLine)
        .ref("_interactionRoot", &TargetRoomInfo::_interactionRoot)
        .ref("_blessedIcon", &TargetRoomInfo::_blessedIcon)
        .ref("_robbedIcon", &TargetRoomInfo::_robbedIcon)
        .ref("_cursedIcon", &TargetRoomInfo::_cursedIcon)
        .ref("_naughtyRoot", &TargetRoomInfo::_naughtyRoot)
        .ref("_naughtyDescription", &TargetRoomInfo::_naughtyDescription);
}

// Runs only for a palace in production with the clock not paused. The production time moves every
// frame, but the widgets are redrawn only when a second has gathered, as a redraw destroys and
// recreates the marks.
void RoomInfoBase::update() {
    CPalace* p = palace();
    if (p == nullptr || clockPaused()) return;
    if (p->IdentityAndProduceInfo().m_ePalaceState != e_InProduce) return;
    p->UpdateProduceTime(ownerRoleId());
    m_timer += gameObject()->world().time().deltaTime();
    if (m_timer >= 1) {
        // Drops the remainder instead of carrying it over: with frames of 0.4 s the timer reaches
        // 0.4, 0.8 and 1.2, so a redraw comes every 1.2 s. Only the drawing drifts, since
        // UpdateProduceTime runs on each frame.
        m_timer = 0;
        draw();
    }
}

void RoomInfoBase::clearMarks() {
    // An entry may be empty when its object has already gone, so each is tested before it is
    // destroyed. The list is emptied afterwards, so a second call does nothing.
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        if (engine::GameObject* mark = it->get()) engine::destroyNow(mark);
    m_marks.clear();
}

// Gives the local x of each mark that still exists, in the order they were made. Empty entries are
// left out, so the result can be shorter than m_marks.
std::vector<float> RoomInfoBase::markPositions() const {
    std::vector<float> xs;
    for (const auto& mark : m_marks)
        if (engine::GameObject* m = mark.get()) xs.push_back(m->transform().localPosition().x);
    return xs;
}

void RoomInfoBase::drawProduction(const CPalace& palace, bool withTime) {
    const C_IdentityAndProduceInfoOfPalace& info = palace.IdentityAndProduceInfo();
    ui::setShown(_produce, true);
    // The four values are the time produced so far, the configured full time, the current period
    // number and the number of thefts. They yield the fill of each of the five beans and the list
    // of marks to place.
    const ProduceBeans beans =
        produceBeans(info.m_iCurrProduceTimeLength, palace.GetProduceTimeLengthFromConfigure(),
                     info.m_iCurrProducePeriodNum, info.m_iCurrBenStolenTimes);
    const engine::Ref<gui::UISprite>* sprites[5] = {&_bean1, &_bean2, &_bean3, &_bean4, &_bean5};
    for (int k = 0; k < 5; ++k)
        if (gui::UISprite* s = sprites[k]->get()) s->setFillAmount(beans.fill[k]);
    clearMarks();
    if (engine::GameObject* tpl = _markTemplate.get()) {
        for (int index : beans.marks) {
            engine::GameObject* mark = engine::instantiate(*tpl, nullptr);
            engine::Vec3 at = tpl->transform().localPosition();
            // Only x comes from the table; y and z stay those of the template. A mark index of 2,
            // for example, lands at kMarkX[2], so each index must lie within that table.
            at.x = ProduceBeans::kMarkX[index];
            mark->transform().setLocalPosition(at);
            mark->setActive(true);
            m_marks.emplace_back(mark);
        }
    }
    // With withTime false the time label is not touched and stays hidden, as draw left it.
    if (withTime) text(_time, info.m_sProduceTimeLengthFormat);
}

void RoomInfoBase::drawFace(const CPalace& palace) {
    ui::setShown(_faceRoot, true);
    auto table = config::ProtoManager::Instance().getProto<features::palace::PalaceNewConfig>();
    // The face belongs to the assigned m_iHaremID. Without a table, a record or an icon name the
    // face root is still shown and the sprite keeps the name it had.
    auto record = table ? table->GetPalaceItem(palace.IdentityAndProduceInfo().m_iHaremID) : nullptr;
    if (gui::UISprite* icon = _faceIcon.get(); icon && record && !record->ifaceiconname().empty())
        icon->setSpriteName(record->ifaceiconname());
}

// ---- own palace ----

void RoomInfo::setData(const CPalace& palace) {
    m_palaceId = palace.IdentityAndProduceInfo().m_iPalaceID;
    m_timer = 1;  // the next frame draws
    draw();
}

CPalace* RoomInfo::palace() const {
    // Tests for the manager first, so the model is not used when it does not exist. Since only the
    // id is kept, a palace that has gone gives null here instead of a stale pointer, and both draw
    // and update stop on null.
    if (!CPalaceStruggleManager::isInstance()) return nullptr;
    return palaceModel().HostPlayer().GetPalaceAccordingPalaceID(m_palaceId);
}

int RoomInfo::ownerRoleId() const { return app::PlayerData::Instance().roleId; }

// Everything is hidden first, so a change of state leaves nothing of the old one on screen. Marks
// are cleared here as well, because states without production never reach drawProduction. A state
// the switch does not list stays blank.
void RoomInfo::draw() {
    for (auto* go : {&_lock, &_flag, &_produce, &_faceRoot}) ui::setShown(*go, false);
    for (auto* label : {&_name, &_time, &_state})
        if (gui::UILabel* l = label->get()) l->gameObject()->setActive(false);
    clearMarks();
    CPalace* p = palace();
    if (p == nullptr) return;
    const C_IdentityAndProduceInfoOfPalace& info = p->IdentityAndProduceInfo();
    switch (info.m_ePalaceState) {
        case e_Locked:
            ui::setShown(_lock, true);
            // The key is put together from the palace id, so palace 3 reads
            // "Palace3_nest_unlock_conditin". That spelling is part of the key and has to match
            // the language table.
            text(_state, core::LanguageUtil::Get("Palace" + std::to_string(m_palaceId) +
                                                 "_nest_unlock_conditin"));
            break;
        case e_CouldBeOpen:
            ui::setShown(_flag, true);
            break;
        case e_Opened:
            text(_name, info.m_sPalaceName);
            drawFace(*p);
            break;
        case e_InProduce:
            text(_name, info.m_sPalaceName);
            drawFace(*p);
            drawProduction(*p, true);
            break;
        case e_ProduceCmp:
            text(_name, info.m_sPalaceName);
            drawFace(*p);
            // A finished palace shows its beans and marks but no running time.
            drawProduction(*p, false);
            break;
        default: break;
    }
}

// ---- visited palace ----

std::optional<std::string> targetRobLine(const C_PSTarget& target, const CPalace& palace,
                                         EPalaceTargetType origin) {
    using core::LanguageUtil;
    // A friend's line depends on the target alone, so all rooms of one friend read the same,
    // whatever their state.
    if (origin == module_palace::E_PALACE_TARGET_TYPE_FRIEND)
        return LanguageUtil::Get(target.OnePalaceHasBeenBlessed() ? "Palace_TargetBlessByMe" : "Palace_TargetBless");
    const C_IdentityAndProduceInfoOfPalace& info = palace.IdentityAndProduceInfo();
    const bool robbedByMe = palace.PalaceIfTnteractedByme().m_bIfRobedByMe;
    const auto& gold = info.m_goldPalaceDrop;
    // A special NPC's gold drop is handled before the xinji cases and names only the first listed
    // prop. With 50 of an item there, both the robbed and the unrobbed text receive that item's
    // icon and "50". An empty list gives no line at all.
    if (target.PlayerInfo().m_TargetType == module_palace::E_TARGET_TYPE_SPECIAL_NPC && gold) {
        if (gold->props_list_size() == 0) return std::nullopt;
        const module_props::PBPropsInfo& first = gold->props_list(0);
        return LanguageUtil::Get(robbedByMe ? "Palace_HasBeenRobed" : "Palace_CouldRobGold",
                                 {inlineItemIcon(first.props_info_id()),
                                  std::to_string(first.props_num())});
    }
    // Comes before the shield and empty checks, so a palace the player has already robbed reports
    // the gain even if it is now shielded or has nothing left.
    if (robbedByMe)
        return LanguageUtil::Get("Palace_HasBeenRobed",
                                 {inlineItemIcon(module_props::NUMERICAL_XINJI_EXP),
                                  std::to_string(target.PlayerInfo().m_iPlunderedGain)});
    if (palace.m_bUseShield) return LanguageUtil::Get("Palace_TargetAvoid");
    // The second test asks about the target, not this palace: a room with 120 left still reads as
    // not robbable once it holds. Otherwise a value of 0 is refused and 1 is the smallest amount
    // offered.
    if (info.m_iCurrCouldBeenRobXinjiValue < 1 || target.OnePalaceHasBeenRobed())
        return LanguageUtil::Get("Palace_CanNotRob");
    return LanguageUtil::Get("Palace_CouldRob", {std::to_string(info.m_iCurrCouldBeenRobXinjiValue)});
}

void TargetRoomInfo::setData(const CPalace& palace, EPalaceTargetType origin) {
    m_palaceId = palace.IdentityAndProduceInfo().m_iPalaceID;
    m_origin = origin;
    // Starts at the threshold, so the first update of a producing palace redraws right after
    // UpdateProduceTime has run instead of a second later.
    m_timer = 1;
    draw();
}

CPalace* TargetRoomInfo::palace() const {
    if (!CPalaceStruggleManager::isInstance()) return nullptr;
    return palaceModel().TargetPlayer().GetPalaceAccordingPalaceID(m_palaceId);
}

// The role that update passes to UpdateProduceTime: here the visited player, in RoomInfo the
// player. It is 0 when there is no manager.
int TargetRoomInfo::ownerRoleId() const {
    return CPalaceStruggleManager::isInstance() ? palaceModel().TargetPlayer().roleId() : 0;
}

void TargetRoomInfo::draw() {
    for (auto* go : {&_lock, &_flag, &_produce, &_faceRoot, &_interactionRoot, &_naughtyRoot})
        ui::setShown(*go, false);
    for (auto* label : {&_name, &_time, &_state})
        if (gui::UILabel* l = label->get()) l->gameObject()->setActive(false);
    ui::setShown(_robLine, false);
    clearMarks();
    CPalace* p = palace();
    if (p == nullptr) return;
    const C_IdentityAndProduceInfoOfPalace& info = p->IdentityAndProduceInfo();
    // A visitor sees the same lock for a locked palace and for one that could be opened, and no
    // name, face or rob line.
    if (info.m_ePalaceState == e_Locked || info.m_ePalaceState == e_CouldBeOpen) {
        ui::setShown(_lock, true);
        return;
    }
    text(_name, info.m_sPalaceName);
    drawFace(*p);
    drawInteraction(*p);
    if (info.m_ePalaceState == e_InProduce || info.m_ePalaceState == e_ProduceCmp)
        drawProduction(*p, info.m_ePalaceState == e_InProduce);
    if (std::optional<std::string> line = targetRobLine(palaceModel().TargetPlayer(), *p, m_origin))
        setRichText(_robLine, *line);
    ui::setShown(_robLine, true);
}

void TargetRoomInfo::drawInteraction(const CPalace& palace) {
    const C_PSPalaceInteractionWithMe& mine = palace.PalaceIfTnteractedByme();
    // Despite its name m_bCursedId holds a curse id, and only a value above 0 means that the
    // player has cursed this palace.
    const int curse = mine.m_bCursedId;
    if (mine.m_bIfBlessedByMe || mine.m_bIfRobedByMe || curse > 0)
        ui::setShown(_interactionRoot, true);
    // The icons are set on every draw, since hiding their root does not reset them. With curse id
    // 4 and no blessing or robbery, the root and the cursed icon are on and the other two are off.
    ui::setShown(_blessedIcon, mine.m_bIfBlessedByMe);
    ui::setShown(_robbedIcon, mine.m_bIfRobedByMe);
    gui::UISprite* cursed = _cursedIcon.get();
    if (cursed) cursed->gameObject()->setActive(curse > 0);
    if (curse <= 0) return;
    auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
    auto record = curses ? curses->getNaughtyConfig(curse) : nullptr;
    // Without a config record the cursed icon stays visible with the sprite it had, and the
    // description stays hidden.
    if (record == nullptr) return;
    if (cursed) {
        const std::string icon = features::items::itemSmallIcon(record->naughtyitem());
        if (!icon.empty()) cursed->setSpriteName(icon);
    }
    ui::setShown(_naughtyRoot, true);
    if (gui::UILabel* label = _naughtyDescription.get()) label->setText(record->naughtydes());
}

// ---------------------------------------------------------------- portrait

void TargetPlayerHead::describe(engine::Fields& f) { f.ref("_roleIconRoot", &TargetPlayerHead::_roleIconRoot); }

// The click is taken on the icon root, not on the card, so it survives setData replacing the card.
// The handler holds a Ref and tests it, in case the head has gone by the time of a click.
void TargetPlayerHead::start() {
    engine::GameObject* root = _roleIconRoot.get();
    if (root == nullptr) return;
    m_subs += gui::UIEventListener::Get(*root)->subscribeClick(
        [self = engine::Ref<TargetPlayerHead>(this)](engine::GameObject&) {
            if (self) self->onPress();
        },
        this);
}

void TargetPlayerHead::setData(const C_PSPlayerInfo& info, float scale) {
    // Without role data the earlier card, id and NPC flag all stay as they were.
    if (!info.m_RoleDisplay) return;
    const module_define::PBRoleDisplay& role = *info.m_RoleDisplay;
    m_RoleId = role.role_id();
    m_IsNpc = info.m_TargetType == module_palace::E_TARGET_TYPE_NPC ||
              info.m_TargetType == module_palace::E_TARGET_TYPE_SPECIAL_NPC;
    if (ui::CardBase* old = m_Card.get()) engine::destroyNow(old->gameObject());
    // Cleared at once, because the returns below would otherwise leave m_Card naming a card that
    // has been destroyed.
    m_Card = nullptr;
    ui::CardBase* card = m_IsNpc ? ui::CardCreater::CreateNpcCard(m_RoleId, false)
                                 : ui::CardCreater::CreateHeroFace(role, false);
    if (card == nullptr) return;
    engine::GameObject* root = _roleIconRoot.get();
    if (root == nullptr) {
        // The card has already been created at this point, so it must be destroyed here or it
        // would remain without a parent or an owner.
        engine::destroyNow(card->gameObject());
        return;
    }
    engine::Transform& t = card->gameObject()->transform();
    t.setParent(&root->transform(), false);
    // Position and scale are set after the parenting, so they count relative to the icon root.
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({scale, scale, scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kBaseDepth);
    m_Card = card;
}

// An NPC gets only a toast, as its id is not a player's role to ask about. A player's id must be
// above 0, so a tap before setData has supplied one sends nothing.
void TargetPlayerHead::onPress() {
    if (m_IsNpc) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Ranks_Npc_Tip"), 0.8f));
        return;
    }
    // Its reply opens the role's information screen.
    if (m_RoleId > 0) features::heroes::HeroRequests::RoleInfo(m_RoleId);
}

}  // namespace features::palace

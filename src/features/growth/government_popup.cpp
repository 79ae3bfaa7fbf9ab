/*
 * Shows the player's official rank beside the next one, and runs a list of names that is dragged
 * and snaps to an entry. The popup's refresh reads the player data, fills both rank blocks and
 * takes a failed lookup of the next rank as the sign of the last one. In the list, each entry
 * passes its clicks, drags and presses back through callbacks set in setData. The list then moves
 * its root, and on release it settles on the nearest entry and reports it through onSelectItem.
 */
#include "features/growth/government_popup.h"

#include <algorithm>
#include <cmath>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "features/growth/government_class_config.h"
#include "features/growth/government_up_popup.h"
#include "features/growth/official_rank.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/rounding.h"

namespace features::growth {

// --- the rank block ---

void GovernmentClassAttr::describe(engine::Fields& f) {
    using G = GovernmentClassAttr;
    f.ref("_attrHp", &G::_attrHp).ref("_attrAtt", &G::_attrAtt).ref("_attrDef", &G::_attrDef).ref("_attrName", &G::_attrName);
}

// False means no table or no such rank; labels and exp then keep their earlier values, so the
// caller must hide the block itself, as refresh does for the next rank.
bool GovernmentClassAttr::setClass(int classValue, int gender) {
    auto ranks = config::ProtoManager::Instance().getProto<GovernmentClassConfig>();
    auto data = ranks ? ranks->getGovernmentConfigData(classValue) : nullptr;
    if (!data) return false;
    ui::setText(_attrHp, std::to_string(data->Hp));
    ui::setText(_attrAtt, std::to_string(data->Att));
    ui::setText(_attrDef, std::to_string(data->Def));
    ui::setText(_attrName, OfficialRank::getGovernmentClassName(classValue, gender));
    // Written only on success, which is why refresh asks for Exp() only after a true result.
    exp = data->Glamourm;
    return true;
}

void GovernmentValue::describe(engine::Fields& f) {
    f.ref("_hp", &GovernmentValue::_hp).ref("_Att", &GovernmentValue::_Att).ref("_Def", &GovernmentValue::_Def);
}

void GovernmentValue::setValue(int hp, int att, int def) {
    ui::setText(_hp, std::to_string(hp));
    ui::setText(_Att, std::to_string(att));
    ui::setText(_Def, std::to_string(def));
}

// --- the name list ---

void GovernmentPopupList::describe(engine::Fields& f) {
    using L = GovernmentPopupList;
    f.ref("_item", &L::_item).ref("_root", &L::_root).ref("_boxCollider", &L::_boxCollider);
}

// The background collider gets the same handlers as the entries, so a drag that starts between
// them moves the list too. Each handler tests its Ref before using the list.
void GovernmentPopupList::start() {
    if (!_boxCollider) return;
    engine::Ref<GovernmentPopupList> self(this);
    gui::UIEventListener* events = gui::UIEventListener::Get(*_boxCollider);
    m_subs += events->subscribeDrag([self](engine::GameObject&, engine::Vec2 d) { if (self) self->onDrag(d); }, this);
    m_subs += events->subscribePress([self](engine::GameObject&, bool p) { if (self) self->handlePress(p); }, this);
}

// Clones the template once per name and stacks the clones downwards: with a height of 40, entries
// 0, 1 and 2 sit at y 0, -40 and -80. Moving the root up by 40 * i therefore brings entry i to the
// resting place, which the drag limits and the snapping rely on.
void GovernmentPopupList::setData(const std::vector<std::string>& names, OnSelectItem onSelect) {
    onSelectItem = std::move(onSelect);
    mNum = static_cast<int>(names.size());
    const auto* box = _item ? _item->getComponent<engine::BoxCollider>() : nullptr;
    mBoxY = box ? box->size().y : 0;
    if (!_item || !_root) return;
    // The template itself stays hidden; each clone is switched on after it is placed.
    _item->setActive(false);
    engine::Ref<GovernmentPopupList> self(this);
    for (int i = 0; i < mNum; ++i) {
        engine::GameObject* go = engine::instantiate(*_item, _root.get());
        go->setName("Item" + std::to_string(i));
        go->transform().setLocalPosition({0, -mBoxY * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        auto* item = go->getComponent<GovernmentPopupListItem>();
        if (!item) continue;
        item->className = names[static_cast<std::size_t>(i)];
        ui::setText(item->_className, item->className);
        item->index = i;
        item->mOnClick = [self](int k) { if (self) self->onItemClick(k); };
        item->mOnDrag = [self](engine::Vec2 d) { if (self) self->onDrag(d); };
        item->mOnPress = [self](bool p) { if (self) self->handlePress(p); };
        items.emplace_back(item);
    }
    // The first entry is reported at once, so the receiver has a selection before any drag.
    if (!items.empty() && items.front() && onSelectItem) onSelectItem(*items.front());
}

float GovernmentPopupList::contentY() const { return _root ? _root->transform().localPosition().y : 0; }

// The limits are tested before the step, so one drag may pass them. With height 40 and 5 names the
// upper limit is 160: from 150 a drag of 20 reaches 170, further upward drags are ignored, and the
// release snaps back to 160.
void GovernmentPopupList::onDrag(engine::Vec2 delta) {
    if (!_root) return;
    const float y = contentY();
    if (delta.y < 0 && y <= 0) return;
    if (delta.y > 0 && y >= mBoxY * static_cast<float>(mNum - 1)) return;
    engine::Vec3 p = _root->transform().localPosition();
    p.y += delta.y;
    _root->transform().setLocalPosition(p);
}

// Nearest entry to the root's height, held within the list. With height 40 and 5 names, y 50 gives
// 1.25 and so entry 1, y 70 gives 1.75 and so entry 2, and y 500 is cut to entry 4.
int GovernmentPopupList::snapIndex(float y, float boxY, int num) {
    // An item height of 0 (a template without the item's collider) rests on the first entry.
    if (boxY == 0 || num <= 0) return 0;
    const int n = static_cast<int>(ui::roundHalfEvenF(y / boxY));
    // num is at least 1 here; std::clamp requires an upper bound no lower than its lower one.
    return std::clamp(n, 0, num - 1);
}

// Acts on release only. The selection is reported immediately, while the tween is still moving the
// root, and also when the same entry is chosen again.
void GovernmentPopupList::handlePress(bool pressed) {
    if (pressed || !_root || mNum <= 0) return;
    const int n = snapIndex(contentY(), mBoxY, mNum);
    engine::Vec3 p = _root->transform().localPosition();
    p.y = mBoxY * static_cast<float>(n);
    gui::TweenPosition::Begin(*_root, kSnapSeconds, p);
    if (onSelectItem && n < static_cast<int>(items.size()) && items[static_cast<std::size_t>(n)])
        onSelectItem(*items[static_cast<std::size_t>(n)]);
}

// Only a click on the entry at the resting place closes the list; a click on another entry does
// nothing. The list is hidden, not destroyed, so its entries and position remain.
void GovernmentPopupList::onItemClick(int index) {
    if (index == snapIndex(contentY(), mBoxY, mNum)) gameObject()->setActive(false);
}

void GovernmentPopupListItem::describe(engine::Fields& f) { f.ref("_className", &GovernmentPopupListItem::_className); }
// Does nothing until setData has set the callback; the same holds for drags and presses.
void GovernmentPopupListItem::onClick() {
    if (mOnClick) mOnClick(index);
}
void GovernmentPopupListItem::onDrag(engine::Vec2 delta) {
    if (mOnDrag) mOnDrag(delta);
}
void GovernmentPopupListItem::onPress(bool pressed) {
    if (mOnPress) mOnPress(pressed);
}

// --- the overview ---

void GovernmentPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GovernmentPopup::bindWidgets() {
    _expBar = bind<ui::ExperienceBar>("Offset/ExpBar");
    _expLabel = bind<gui::UILabel>("Offset/ExpLabel");
    _curAttr = bind<GovernmentClassAttr>("Offset/Current");
    _NextAttr = bind<GovernmentClassAttr>("Offset/Next");
    _btnClose = bind<gui::UIButton>("Offset/BtnClose");
    _lastClass = bindObject("Offset/LastClass");
    _mask = bindObject("Mask");
}

void GovernmentPopup::bindEvents() {
    onClick(_btnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(_mask.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

void GovernmentPopup::refresh() {
    const app::PlayerData& player = app::PlayerData::Instance();
    const int gender = OfficialRank::leadGender();
    // The result is ignored: a current level without a record leaves the block's texts as they
    // were.
    if (_curAttr) _curAttr->setClass(player.governmentLevel, gender);
    // The next rank is simply level + 1, and exactly one of its block and the last-rank object is
    // meant to show. With glamour 1200 and a next rank needing 2000, the label gets both numbers
    // and the bar's total is 2000; at the last rank the label shows 1200 alone.
    const bool next = _NextAttr && _NextAttr->setClass(player.governmentLevel + 1, gender);
    ui::setShown(_NextAttr, next);
    ui::setShown(_lastClass, !next);
    const int total = next ? _NextAttr->Exp() : 0;
    ui::setText(_expLabel, next ? core::LanguageUtil::Get("Common_Num1OfNum2",
                                                      {std::to_string(player.glamour), std::to_string(total)})
                            : std::to_string(player.glamour));
    // At the last rank the total is 0, which the bar shows full.
    if (_expBar) _expBar->setValue(player.glamour, total);
}

bool GovernmentPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Also registers GovernmentUpPopup, which has its own header, so one call covers both screens and
// their parts.
void registerGovernmentScreens() {
    engine::ComponentTypes::add<GovernmentUpPopup>("GovernmentUpPopup");
    engine::ComponentTypes::add<GovernmentPopup>("GovernmentPopup");
    engine::ComponentTypes::add<GovernmentClassAttr>("GovernmentClassAttr");
    engine::ComponentTypes::add<GovernmentValue>("GovernmentValue");
    engine::ComponentTypes::add<GovernmentPopupList>("GovernmentPopupList");
    engine::ComponentTypes::add<GovernmentPopupListItem>("GovernmentPopupListItem");
}

}  // namespace features::growth

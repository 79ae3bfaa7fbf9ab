/*
 * Fills a reusable column of task rows from activity records and drives the talk box and the home
 * icon's notice dot. The list keeps a copy of the records and hands them to rows through
 * fillOne(), either one per update() or all in one refreshData() call, and both paths end in
 * finish(), which hides surplus rows. A row treats its award slots the same way: it reuses those
 * it has, makes those it lacks and hides the rest. Clicks go back out through callbacks that the
 * list copies into a row at each fill.
 */
#include "features/activities/matrix_list.h"

#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_controls.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::activities {

// ---- one row ----

void MatrixItemListItem::describe(engine::Fields& f) {
    f.ref("_dragRoot", &MatrixItemListItem::_dragRoot)
        .ref("_buttonTake", &MatrixItemListItem::_buttonTake)
        .ref("_buttonGoto", &MatrixItemListItem::_buttonGoto)
        .ref("_spriteFinished", &MatrixItemListItem::_spriteFinished)
        .ref("_itemTemplate", &MatrixItemListItem::_itemTemplate)
        .ref("_labelTitle", &MatrixItemListItem::_labelTitle)
        .ref("_labelNotify", &MatrixItemListItem::_labelNotify)
        .ref("_labelTake", &MatrixItemListItem::_labelTake)
        .ref("_labelGo", &MatrixItemListItem::_labelGo);
}

// Runs from show() as well as from the engine, so it must bear repeated calls: a non-empty
// m_clicks means the buttons are bound, and a second binding would report one click twice.
void MatrixItemListItem::start() {
    if (_itemTemplate) _itemTemplate->gameObject()->setActive(false);
    if (!m_clicks.empty()) return;
    // The handlers hold a Ref and test it when the click comes, so a click that outlives the row
    // does nothing.
    engine::Ref<MatrixItemListItem> self(this);
    for (gui::UIButton* button : {_buttonTake.get(), _buttonGoto.get()})
        if (button) m_clicks += button->onClicked.subscribe([self] {
            if (self) self->clicked();
        });
}

// Take and go buttons both end here; the receiver tells them apart by the record's status. The
// record is read at click time, so a reused row reports what it shows now.
void MatrixItemListItem::clicked() {
    if (_callback) _callback(_data);
}

// The pointer form of any_cast gives null for another type instead of throwing, so a wrong payload
// leaves the row as it was.
void MatrixItemListItem::initData(const std::any& data) {
    if (const auto* record = std::any_cast<UIMatrixListItemData>(&data)) show(*record);
}

void MatrixItemListItem::show(const UIMatrixListItemData& data) {
    start();  // the buttons bound and the slot template hidden even before the first frame
    // Stored before the rest because the click handlers and bindCardClicks() read the record from
    // here, not from the argument.
    _data = data;
    setStatus(data.status);
    if (_labelTitle) _labelTitle->setText(data.titleName);
    if (_labelNotify) _labelNotify->setText(data.itemNotify);
    // An empty name keeps the captions the labels already have.
    if (!data.buttonName.empty()) {
        if (_labelTake) _labelTake->setText(data.buttonName);
        if (_labelGo) _labelGo->setText(data.buttonName);
    }
    // Slots are reused by position. A first fill with 3 awards makes slots 0 to 2; a later one
    // with 1 award refills slot 0, and the loop below hides 1 and 2.
    for (std::size_t i = 0; i < data.itemList.size(); ++i) {
        items::ItemCtrlBase* slot = createItem(static_cast<int>(i));
        if (!slot) break;
        const module_props::PBPropsInfo& prop = data.itemList[i];
        // Needed for new and old slots alike: a new one is cloned from the hidden template, an old
        // one may have been hidden by a shorter fill.
        slot->gameObject()->setActive(true);
        slot->setType(prop.props_type());
        slot->setItemId(prop.props_info_id());
        slot->setItemNum(prop.props_num());
        slot->setDragRoot(_dragRoot.get());
    }
    for (std::size_t i = data.itemList.size(); i < _itemComList.size(); ++i)
        if (_itemComList[i]) _itemComList[i]->gameObject()->setActive(false);
    bindCardClicks();
}

// A slot's card, made anew whenever its item changes, binds the slot's click listener to the
// item tips, which replaces every click callback there: the row's own tap callback is added
// after each fill so that it outlives that.
void MatrixItemListItem::bindCardClicks() {
    // Drops the previous fill's subscriptions first, or a reused slot would report one tap several
    // times.
    m_cardClicks.reset();
    engine::Ref<MatrixItemListItem> self(this);
    // Both sizes bound the loop: there may be fewer slots than awards when createItem() failed,
    // and more when an earlier record was longer.
    for (std::size_t i = 0; i < _data.itemList.size() && i < _itemComList.size(); ++i) {
        items::ItemCtrlBase* slot = _itemComList[i].get();
        if (!slot) continue;
        m_cardClicks += gui::UIEventListener::Get(*slot->gameObject())
                            ->subscribeClick(
                                [self](engine::GameObject&) {
                                    if (self && self->_cardCallback) self->_cardCallback(self->_data);
                                },
                                this);
    }
}

// Sets the visibility of all three parts in each case, so a reused row keeps nothing from its
// former status. The go button's enabled state is written only where the button is shown, which is
// enough because no other case reveals it.
void MatrixItemListItem::setStatus(UIMatrixListItemData::Status status) {
    using S = UIMatrixListItemData::Status;
    auto shown = [](auto* part, bool on) {
        if (part) part->gameObject()->setActive(on);
    };
    switch (status) {
        case S::CanTake:
            shown(_buttonTake.get(), true);
            shown(_buttonGoto.get(), false);
            if (_spriteFinished) _spriteFinished->setActive(false);
            break;
        case S::Goto:
        case S::NotTake:
            shown(_buttonTake.get(), false);
            shown(_buttonGoto.get(), true);
            // A closed task's go button stays in sight but takes no clicks.
            if (_buttonGoto) _buttonGoto->setIsEnabled(status == S::Goto);
            if (_spriteFinished) _spriteFinished->setActive(false);
            break;
        case S::BeTaked:
            shown(_buttonTake.get(), false);
            shown(_buttonGoto.get(), false);
            if (_spriteFinished) _spriteFinished->setActive(true);
            break;
    }
}

// Returns the slot at this index, or makes one and appends it. Since a new slot goes to the end
// whatever the index, callers must ask in rising order from 0 without gaps.
items::ItemCtrlBase* MatrixItemListItem::createItem(int index) {
    if (index < 0) return nullptr;
    if (index < static_cast<int>(_itemComList.size())) return _itemComList[static_cast<std::size_t>(index)].get();
    if (!_itemTemplate) return nullptr;
    engine::GameObject& proto = *_itemTemplate->gameObject();
    // The clone becomes a sibling of the template, so the template's local position can serve as
    // the origin for the slots.
    engine::Transform* parent = proto.transform().parent();
    engine::GameObject* go = engine::instantiate(proto, parent ? parent->gameObject() : gameObject());
    auto* slot = go ? go->getComponent<items::ItemCtrlBase>() : nullptr;
    if (!slot) return nullptr;
    const engine::Vec3 p = proto.transform().localPosition();
    // Slots run to the right of the template: with a step of 110, slot 2 sits 220 further along x.
    go->transform().setLocalPosition({p.x + static_cast<float>(index) * kItemStep, p.y, p.z});
    go->transform().setLocalScale(proto.transform().localScale());
    slot->_isShowBundle = true;
    _itemComList.emplace_back(slot);
    return slot;
}

// ---- the list ----

void MatrixItemTemplate::describe(engine::Fields& f) {
    f.ref("_itemTemplate", &MatrixItemTemplate::_itemTemplate)
        .ref("_drag", &MatrixItemTemplate::_drag)
        .value("ItemHight", &MatrixItemTemplate::_itemHight);
}

// The template row is only a source for clones; fillOne() switches each clone on.
void MatrixItemTemplate::awake() {
    if (_itemTemplate) _itemTemplate->gameObject()->setActive(false);
}

// Works like the row's own createItem(): a new row is appended, so indices must come in rising
// order from 0.
MatrixItemListItem* MatrixItemTemplate::createItem(int index) {
    if (index < 0) return nullptr;
    if (index < static_cast<int>(_comItemArray.size())) return _comItemArray[static_cast<std::size_t>(index)].get();
    if (!_itemTemplate) return nullptr;
    engine::GameObject& proto = *_itemTemplate->gameObject();
    engine::Transform* parent = proto.transform().parent();
    engine::GameObject* go = engine::instantiate(proto, parent ? parent->gameObject() : gameObject());
    auto* row = go ? go->getComponent<MatrixItemListItem>() : nullptr;
    if (!row) return nullptr;
    // Named by position, so that a guide step or a script finds the row it means.
    go->setName("Row" + std::to_string(index));
    const engine::Vec3 p = proto.transform().localPosition();
    // Rows run downwards: at the default height of 178, row 2 sits 356 below the template.
    go->transform().setLocalPosition({p.x, p.y - static_cast<float>(index) * static_cast<float>(_itemHight), p.z});
    go->transform().setLocalScale({1, 1, 1});
    go->transform().setLocalEulerAngles({0, 0, 0});
    // Set here as well as in fillOne(), so a row obtained by calling this public method directly
    // can report clicks too.
    row->_callback = _callback;
    row->_cardCallback = _cardCallback;
    _comItemArray.emplace_back(row);
    return row;
}

// Copies the callbacks again because the list's may have changed since the row was made. The index
// must lie within m_rows.
void MatrixItemTemplate::fillOne(std::size_t i) {
    MatrixItemListItem* row = createItem(static_cast<int>(i));
    if (!row) return;
    row->_callback = _callback;
    row->_cardCallback = _cardCallback;
    row->gameObject()->setActive(true);
    row->initData(std::any(m_rows[i]));
}

void MatrixItemTemplate::finish() {
    // With 5 rows made and 2 records, rows 2 to 4 are hidden here, while dragging stays on because
    // 5 is more than 3.
    for (std::size_t i = m_rows.size(); i < _comItemArray.size(); ++i)
        if (_comItemArray[i]) _comItemArray[i]->gameObject()->setActive(false);
    // Every row ever made counts, shown or hidden.
    if (_drag) _drag->setEnabled(_comItemArray.size() > 3);
}

// Only stores the records; update() makes the rows. Until it reaches them, rows from the former
// fill stay visible with their old content.
void MatrixItemTemplate::initData(const std::any& data) {
    const auto* rows = std::any_cast<std::vector<UIMatrixListItemData>>(&data);
    if (!rows) return;
    // A fill still running stops here: the new one takes its place.
    m_rows = *rows;
    m_next = 0;
    // update() returns at once for an empty list and would never reach finish(), so the old rows
    // are hidden here.
    if (m_rows.empty()) finish();
}

// With 3 records, three calls fill rows 0, 1 and 2; the third brings m_next to 3 and runs finish()
// once, and later calls return at the first line.
void MatrixItemTemplate::update() {
    if (m_next >= m_rows.size()) return;
    fillOne(m_next++);
    if (m_next == m_rows.size()) finish();
}

void MatrixItemTemplate::refreshData(const std::any& data) {
    const auto* rows = std::any_cast<std::vector<UIMatrixListItemData>>(&data);
    if (!rows) return;
    m_rows = *rows;
    for (std::size_t i = 0; i < m_rows.size(); ++i) fillOne(i);
    // Marks the fill as complete, so update() does not go on with a staged fill that this call
    // overtook.
    m_next = m_rows.size();
    finish();
}

void MatrixItemTemplate::resetDragRoot() {
    if (!_drag) return;
    // Cancelled before the position is reset, so that a running spring does not move the target
    // away again.
    _drag->CancelSpring();
    if (engine::Transform* target = _drag->target.get()) target->setLocalPosition({0, 0, 0});
}

void MatrixItemTemplate::destoryItem() {
    for (auto& row : _comItemArray)
        if (row) engine::destroyNow(row->gameObject());
    // The records go together with the rows; if they stayed with m_next at 0, update() would build
    // the rows anew.
    _comItemArray.clear();
    m_rows.clear();
    m_next = 0;
}

// ---- the talk box ----

void ExplainTalk::describe(engine::Fields& f) {
    f.ref("_texNpc", &ExplainTalk::_texNpc)
        .ref("_texBack", &ExplainTalk::_texBack)
        .ref("_labelTalk", &ExplainTalk::_labelTalk)
        .ref("_labelTime", &ExplainTalk::_labelTime)
        .ref("_buttonExplain", &ExplainTalk::_buttonExplain);
}

// Binds once, however often it runs. The callback is looked up at click time, so it may be set or
// replaced after this.
void ExplainTalk::start() {
    if (!_buttonExplain || !m_clicks.empty()) return;
    engine::Ref<ExplainTalk> self(this);
    m_clicks += _buttonExplain->onClicked.subscribe([self] {
        if (self && self->_explainCallback) self->_explainCallback();
    });
}

// Like the three setters below, this keeps no copy: a value passed while the widget reference is
// empty is lost.
void ExplainTalk::setNpcImageName(const std::string& name) {
    if (_texNpc) _texNpc->loadImage(name);
}

void ExplainTalk::setBackImageName(const std::string& name) {
    if (_texBack) _texBack->loadImage(name);
}

void ExplainTalk::setTimeText(const std::string& text) {
    if (_labelTime) _labelTime->setText(text);
}

void ExplainTalk::setSpeakText(const std::string& text) {
    if (_labelTalk) _labelTalk->setText(text);
}

void SevenDayMainIcon::describe(engine::Fields& f) { f.ref("_notify", &SevenDayMainIcon::_notify); }

void SevenDayMainIcon::showTakeNofify(bool show) {
    if (_notify) _notify->setActive(show);
}

void registerMatrixListComponents() {
    engine::ComponentTypes::add<MatrixItemListItem>("MatrixItemListItem");
    engine::ComponentTypes::add<MatrixItemTemplate>("MatrixItemTemplate");
    engine::ComponentTypes::add<ExplainTalk>("ExplainTalk");
}

}  // namespace features::activities

#include "features/items/check_detail_popup.h"

#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_controls.h"
#include "gui/button.h"
#include "ui/framework/panel_manager.h"

namespace features::items {

void CheckDetailPopup::bindEvents() {
    onClick(_buttonOK.get(), [this] { close(); });
    onClick(_buttonCancel.get(), [this] { close(); });
}

void CheckDetailPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    m_type = bundle->contains("type") ? bundle->getValue<int>("type") : 0;
    m_itemId = bundle->contains("itemId") ? bundle->getValue<int>("itemId") : 0;
    m_number = bundle->contains("number") ? bundle->getValue<int>("number") : 1;
    // The template's control is the prototype of the one shown, made once.
    ItemCtrlBase* proto = _item.get();
    if (proto == nullptr) return;
    engine::GameObject* protoObject = proto->gameObject();
    engine::GameObject* copy = engine::instantiate(*protoObject, protoObject->parent());
    copy->transform().setLocalPosition(protoObject->transform().localPosition());
    copy->setActive(true);
    protoObject->setActive(false);
    mControl = copy->getComponent<ItemCtrlBase>();
}

void CheckDetailPopup::refresh() {
    ItemCtrlBase* control = mControl.get();
    if (control == nullptr) return;
    control->setType(m_type);
    control->setItemId(m_itemId);
    control->setItemNum(m_number);
    // The colour is the item's: set once the control holds the item, not before (the control's
    // own id is none until then, which the item table does not know).
    control->setIsUseItemColor(true);
    if (gui::UILabel* label = _labelDetail.get()) label->setText(control->getItemDescription());
}

bool CheckDetailPopup::onBackKey() {
    // Closed by the key, the key is taken: the screen below must not answer it as well.
    close();
    return true;
}

void CheckDetailPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void CheckDetailPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_item", &CheckDetailPopup::_item)
        .ref("_labelDetail", &CheckDetailPopup::_labelDetail)
        .ref("_buttonOK", &CheckDetailPopup::_buttonOK)
        .ref("_buttonCancel", &CheckDetailPopup::_buttonCancel);
}

}  // namespace features::items

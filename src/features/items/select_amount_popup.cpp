/*
 * Lets the player pick a count and hands it to the callback that came with the opening data. The
 * bundle's data fills a counter, the plus and minus buttons change that counter and redraw, and
 * the use button passes the count on before the popup closes. The two item entries build their
 * cards on the first redraw and keep them, so a change of count touches little more than one
 * label.
 */
#include "features/items/select_amount_popup.h"

#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/button.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"

namespace features::items {

std::string UseItem::setData(int id, int infoId, int type, int num) {
    // The old card goes at once, so two cards never share the root, and the reference is cleared
    // so that a failed creation below leaves no stale card.
    if (ui::CardBase* old = m_card.get()) engine::destroyNow(old->gameObject());
    m_card = nullptr;
    ui::CardBase* card = ui::CardCreater::CreateCard(id, infoId, type);
    std::string name;
    if (card != nullptr) {
        m_card = card;
        engine::GameObject* parent = _cardRoot ? _cardRoot.get() : gameObject();
        card->gameObject()->setParent(parent, false);
        card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
        name = card->CardName();
    }
    // Without a card the name is empty, which also wipes the text of an earlier item; the count is
    // shown either way.
    if (gui::UILabel* label = _name.get()) label->setText(name);
    if (gui::UILabel* label = _num.get()) label->setText(std::to_string(num));
    return name;
}

void UseItem::describe(engine::Fields& f) {
    f.ref("_cardRoot", &UseItem::_cardRoot).ref("_name", &UseItem::_name).ref("_num", &UseItem::_num);
}

void SelectAmountPopup::bindEvents() {
    onClick(_btnBack.get(), [this] { close(); });
    onClick(_btnCancel.get(), [this] { close(); });
    onClick(_btnUse.get(), [this] { onBtnClick(); });
    onClick(_btnSub.get(), [this] { onCountSub(); });
    onClick(_btnSubTen.get(), [this] { onCountSubTen(); });
    onClick(_btnPlus.get(), [this] { onCountPlus(); });
    onClick(_btnPlusTen.get(), [this] { onCountPlusTen(); });
}

void SelectAmountPopup::initialize(const core::BundlePtr& bundle) {
    // A null bundle gives default data, so the callback may be empty; onBtnClick checks for that.
    m_data = bundle ? bundle->getValue<AmountData>("UseData") : AmountData{};
    mSelected = m_data.selected;
    // Replaces the 1 to 1 placeholder range. With a realNum of 30 and a maxMax of 20 the count can
    // go from 1 to 20.
    m_counter = AmountCounter(m_data.realNum, m_data.maxMax);
}

void SelectAmountPopup::refresh() {
    if (gui::UILabel* title = _btnTitle.get()) title->setText(m_data.btnTitle);
    if (gui::UILabel* tip = _tip.get()) tip->setText(m_data.tip);
    // If the card could not be made, card() stays null and the next redraw tries again.
    UseItem* first = _item1.get();
    // The entries' cards are made once; later redraws change only the count.
    if (first && !first->card()) first->setData(0, m_data.propId, m_data.propType, m_data.propNum);
    // A relatedNum of 0 means that no second item is needed: its entry is hidden and the first
    // moves to x 0, keeping its y and z. Repeating this on later redraws changes nothing.
    if (m_data.relatedNum != 0) {
        if (UseItem* second = _item2.get(); second && !second->card())
            second->setData(0, m_data.relatedId, m_data.relatedType, m_data.relatedNum);
    } else {
        if (UseItem* second = _item2.get()) second->gameObject()->setActive(false);
        if (first) {
            engine::Vec3 at = first->gameObject()->transform().localPosition();
            at.x = 0;
            first->gameObject()->transform().setLocalPosition(at);
        }
    }
    if (gui::UILabel* label = _selectNum.get()) label->setText(std::to_string(m_counter.count()));
}

void SelectAmountPopup::onCountPlus() {
    m_counter.onCountPlus();
    refresh();
}
void SelectAmountPopup::onCountPlusTen() {
    m_counter.onCountPlusTen();
    refresh();
}
void SelectAmountPopup::onCountSub() {
    m_counter.onCountSub();
    refresh();
}
void SelectAmountPopup::onCountSubTen() {
    m_counter.onCountSubTen();
    refresh();
}

void SelectAmountPopup::onBtnClick() {
    // The callback runs while the popup is still open; the back and cancel buttons close it
    // without calling it.
    if (mSelected) mSelected(m_counter.count());
    close();
}

bool SelectAmountPopup::onBackKey() {
    close();
    return true;
}

void SelectAmountPopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

void SelectAmountPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_selectNum", &SelectAmountPopup::_selectNum)
        .ref("_item1", &SelectAmountPopup::_item1)
        .ref("_item2", &SelectAmountPopup::_item2)
        .ref("_tip", &SelectAmountPopup::_tip)
        .ref("_btnTitle", &SelectAmountPopup::_btnTitle)
        .ref("_btnBack", &SelectAmountPopup::_btnBack)
        .ref("_btnUse", &SelectAmountPopup::_btnUse)
        .ref("_btnCancel", &SelectAmountPopup::_btnCancel)
        .ref("_btnSub", &SelectAmountPopup::_btnSub)
        .ref("_btnSubTen", &SelectAmountPopup::_btnSubTen)
        .ref("_btnPlus", &SelectAmountPopup::_btnPlus)
        .ref("_btnPlusTen", &SelectAmountPopup::_btnPlusTen);
}

}  // namespace features::items

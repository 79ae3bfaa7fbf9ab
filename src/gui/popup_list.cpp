/*
 * Keeps one chosen text and mirrors it on an optional label. Clicks only flip the open flag; a
 * choice arrives through select or setValue, which checks it against the items, closes the list,
 * refreshes the label and then runs the callbacks. The localiser is shared between lists, and
 * installing one refreshes no label: each keeps its text until its list next shows its value.
 */
#include "gui/popup_list.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gui/label.h"
#include "gui/layer_services.h"

namespace gui {

namespace {
UIPopupList* g_currentList = nullptr;

UIPopupList::Localize& localizer() {
    static UIPopupList::Localize& fn =
        gui::services().own<UIPopupList::Localize>("gui::UIPopupList localizer");
    return fn;
}
}  // namespace

void UIPopupList::setLocalize(Localize fn) {
    localizer() = std::move(fn);
}
std::string UIPopupList::localize(const std::string& key) {
    return localizer() ? localizer()(key) : key;
}
UIPopupList* UIPopupList::current() {
    return g_currentList;
}

void UIPopupList::addItem(std::string item) {
    m_items.push_back(std::move(item));
}

void UIPopupList::clearItems() {
    m_items.clear();
    // The empty value skips the item check, so it is accepted with no items left; onChange still
    // runs if something was selected.
    setValue("");
}

void UIPopupList::setTextLabel(UILabel* label) {
    m_textLabel = label;
    showValue();
}

void UIPopupList::setLocalized(bool localized) {
    m_isLocalized = localized;
    showValue();
}

int UIPopupList::selectedIndex() const {
    // Among equal items the first wins: after select(2) on a, b, a this gives 0.
    auto it = std::find(m_items.begin(), m_items.end(), m_value);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void UIPopupList::setValue(const std::string& value) {
    if (!value.empty() && std::find(m_items.begin(), m_items.end(), value) == m_items.end()) {
        engine::Log::warningf("UIPopupList on '{}': '{}' is not one of its items",
                              gameObject()->path(), value);
        return;
    }
    // Done before the equality test, so picking the present value again still closes the list,
    // without running onChange.
    m_open = false;
    if (value == m_value) return;
    m_value = value;
    showValue();
    // Saved and put back afterwards, so that a callback which sets another list's value still
    // finds its own list in current() when that call returns.
    UIPopupList* previous = g_currentList;
    g_currentList = this;
    onChange.invoke();
    g_currentList = previous;
}

void UIPopupList::select(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        engine::Log::warningf("UIPopupList on '{}': no item {} (it has {})", gameObject()->path(),
                              index, m_items.size());
        return;
    }
    setValue(m_items[static_cast<size_t>(index)]);
}

void UIPopupList::open() {
    if (isActiveAndEnabled()) m_open = true;
}

void UIPopupList::close() {
    m_open = false;
}

void UIPopupList::onClick() {
    if (!isActiveAndEnabled()) return;
    if (m_open) {
        close();
    } else {
        open();
    }
}

void UIPopupList::onDisable() {
    m_open = false;
}

void UIPopupList::awake() {
    showValue();
}

void UIPopupList::showValue() {
    UILabel* l = m_textLabel.get();
    if (!l) return;
    const Localize& fn = localizer();
    l->setText(m_isLocalized && fn && !m_value.empty() ? fn(m_value) : m_value);
}

void UIPopupList::describe(engine::Fields& f) {
    f.value("items", &UIPopupList::m_items)
        .value("value", &UIPopupList::m_value)
        .ref("textLabel", &UIPopupList::m_textLabel)
        .value("isLocalized", &UIPopupList::m_isLocalized);
}

}  // namespace gui

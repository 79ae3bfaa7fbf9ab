// The pop-up list: a choice of one text among items, shown on a label (through the process's
// localisation when asked), opened and closed by clicks, with change callbacks. The stand-in
// draws no list of its own while open; code and tests pick items by value or index.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "gui/event_listener.h"

namespace engine {
class Fields;
}

namespace gui {

class UILabel;

class UIPopupList : public engine::Behaviour {
public:
    using Localize = std::function<std::string(const std::string& key)>;
    // The game installs its text table here; without one, keys are shown as they are.
    static void setLocalize(Localize fn);
    // The key through the installed localisation; the key itself without one.
    static std::string localize(const std::string& key);

    const std::vector<std::string>& items() const { return m_items; }
    void addItem(std::string item);
    // Also clears the value.
    void clearItems();

    UILabel* textLabel() const { return m_textLabel.get(); }
    void setTextLabel(UILabel* label);
    // Whether the label shows the value through the localisation.
    bool isLocalized() const { return m_isLocalized; }
    void setLocalized(bool localized);

    const std::string& value() const { return m_value; }
    // One of the items, or "" for none; anything else is refused with a log line. onChange
    // runs when the value changed, with current() reading the list, and the list closes.
    void setValue(const std::string& value);
    // -1 when nothing is selected.
    int selectedIndex() const;
    // Out-of-range indexes are refused with a log line.
    void select(int index);

    bool isOpen() const { return m_open; }
    void open();
    void close();

    CallbackList<> onChange;
    static UIPopupList* current();

    // A click opens a closed list and closes an open one.
    void onClick() override;
    void onDisable() override;
    void awake() override;

    static void describe(engine::Fields& f);

private:
    void showValue();

    std::vector<std::string> m_items;
    std::string m_value;
    engine::Ref<UILabel> m_textLabel;
    bool m_isLocalized = false;
    bool m_open = false;
};

}  // namespace gui

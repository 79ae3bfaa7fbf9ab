// Radio buttons grouped by name across the whole process: a click checks the clicked one and
// unchecks the rest of its group. No callback: screens listen to the same click and read
// `isChecked`.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace ui {

class UIRadioButton : public engine::Behaviour {
public:
    std::string group;
    engine::Ref<engine::GameObject> backgroundOn;
    engine::Ref<engine::GameObject> backgroundOff;

    bool isChecked() const { return _isChecked; }
    void setIsChecked(bool checked);

    // The live members of a group (tests and screens that list them).
    static size_t groupSize(const std::string& group);
    // Forgets every group (tests).
    static void resetGroups();

    void start() override;
    void onClick() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    bool _isChecked = false;
    bool mJoined = false;
};

}  // namespace ui

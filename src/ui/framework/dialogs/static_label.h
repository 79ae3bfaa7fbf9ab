// Texts that never change at run time: the templates name a text key and these components put
// the localized text in place when the screen starts. `StaticLabelsScript` fills a list of
// labels one per frame so that a screen with many captions spreads the text layout.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "gui/label.h"

#include <string>
#include <vector>

namespace ui {

class StaticLabel : public engine::Behaviour {
public:
    std::string m_textKey;
    void start() override;
    static void describe(engine::Fields& f);
};

class StaticLabelsScript : public engine::Behaviour {
public:
    std::vector<engine::Ref<gui::UILabel>> mLabels;
    std::vector<std::string> mKeys;
    int mIndex = 0;

    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Routine fill();
};

void registerStaticLabelComponents();

}  // namespace ui

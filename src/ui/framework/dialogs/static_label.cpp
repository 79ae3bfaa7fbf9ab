/*
 * Looks up text keys and writes the localized text into labels, either one label on the same
 * object or a list filled by a routine. The list version keeps its progress in mIndex.
 */
#include "ui/framework/dialogs/static_label.h"

#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace ui {

void StaticLabel::start() {
    auto* label = gameObject()->getComponent<gui::UILabel>();
    if (!label) {
        engine::Log::warning("StaticLabel can not find the UILabel.");
        return;
    }
    label->setText(core::LanguageUtil::Get(m_textKey));
}

void StaticLabel::describe(engine::Fields& f) {
    f.value("m_textKey", &StaticLabel::m_textKey);
}

void StaticLabelsScript::start() {
    // Labels and keys are paired by position, so with unequal lengths no label is filled at all.
    if (mLabels.size() != mKeys.size()) {
        engine::Log::error("Error" + gameObject()->name());
        return;
    }
    startRoutine(fill(), "static labels");
}

// mIndex is not reset here, so another run after a finished one would find nothing left to fill.
engine::Routine StaticLabelsScript::fill() {
    // One label a frame: the first in the start frame, each next one a frame later.
    while (mIndex < static_cast<int>(mLabels.size())) {
        const auto i = static_cast<size_t>(mIndex);
        gui::UILabel* label = mLabels[i].get();
        // A bad entry is logged and passed over, yet it still uses up its frame; the entries after
        // it are filled as usual.
        if (!label || mKeys[i].empty()) {
            engine::Log::error("StaticLabelsScript error : [" + gameObject()->path() + "].");
        } else {
            label->setText(core::LanguageUtil::Get(mKeys[i]));
        }
        co_await engine::nextFrame();
        ++mIndex;
    }
    co_await engine::nextFrame();
}

void StaticLabelsScript::describe(engine::Fields& f) {
    f.refs("mLabels", &StaticLabelsScript::mLabels);
    f.value("mKeys", &StaticLabelsScript::mKeys);
}

void registerStaticLabelComponents() {
    engine::ComponentTypes::add<StaticLabel>("StaticLabel");
    engine::ComponentTypes::add<StaticLabelsScript>("StaticLabelsScript");
}

}  // namespace ui

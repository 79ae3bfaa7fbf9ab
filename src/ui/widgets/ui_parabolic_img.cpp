/*
 * Plays a scripted flight for an object and cleans up at its end. The numbers of the flight go
 * into a variable map that both the script and the alpha callback evaluate against. The script
 * calls back midway to fade the widgets to full alpha, and its completion destroys the object and
 * reports the counts.
 */
#include "ui/widgets/ui_parabolic_img.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "script/action_player.h"
#include "script/reverse_polish.h"

namespace ui {

void UIParabolicImg::TweenImg(engine::GameObject& go, float xm, float ym, float x1, float y1,
                              float dr, float delay, float a, float sfrom, float smiddle, float sto,
                              int32_t items, int32_t silvers) {
    // 1.
    script::ActionPlayer& player = script::ActionPlayer::Get(go);
    gobj = engine::Ref<engine::GameObject>(&go);
    // 2. Added, not replaced: a second flight on this component keeps the first values.
    for (auto [name, value] :
         {std::pair{"xm", xm}, std::pair{"ym", ym}, std::pair{"x1", x1}, std::pair{"y1", y1},
          std::pair{"delay", delay}, std::pair{"d", dr}, std::pair{"a", a},
          std::pair{"sfrom", sfrom}, std::pair{"smiddle", smiddle}, std::pair{"sto", sto}}) {
        d1.emplace(name, value);
    }
    // In the script `dr` goes by the name `d`; the map must be filled before it is handed over.
    player.setVariables(script::FloatVariableMaps{d1});
    // 3.
    engine::Ref<UIParabolicImg> self(this);
    // Registered before the action plays, since the script calls TweenA by name.
    player.registerFunction(
        "TweenA", script::CallFuncDelegate2([self](const std::string& d, const std::string& al) {
            if (self) self->PlayTweenAlpha(d, al);
        }));
    // 4. and 5.
    player.playAction(kFlightScript, [self, items, silvers](script::ActionPlayer&) {
        if (!self) return;
        if (self->gobj) engine::destroy(self->gobj.get());
        if (self->addItems) self->addItems(items, silvers);
    });
}

void UIParabolicImg::PlayTweenAlpha(const std::string& duration, const std::string& alpha) {
    if (!gobj) return;
    const script::FloatVariableMaps maps{d1};
    // With d = 2 the script's `0.3*d` gives 0.6 s, the length of the move it runs beside.
    const double d = script::ReversePolish(duration).calculate(maps);
    const auto from = static_cast<float>(script::ReversePolish(alpha).calculate(maps));
    for (gui::UIWidget* w : gobj->getComponentsInChildren<gui::UIWidget>(false)) {
        if (auto* t = gui::TweenAlpha::Begin(*w->gameObject(), d, 1)) {
            t->setFrom(from);
            t->onFinished.clear();
        }
    }
}

}  // namespace ui

// The shape every value tween shares, for the toolkit's kinds and for the kinds built on them:
// the tween reads and writes one value of its target (`value()`, `setValue()`), runs between two
// ends and, when begun, starts from the value the target has now.
//
// A kind derives from ValueTweenOf<Kind, Value, Base> and names its ends by two public member
// pointers `kFrom` and `kTo` (the toolkit's kinds inherit them from ValueTween). Values are
// interpolated by `Kind::interpolate`: the template's one is a + (b - a) * t with the factor as
// the curve gives it; a kind that clamps or rounds declares its own.
#pragma once

#include "engine/fields.h"
#include "engine/game_object.h"
#include "gui/tween.h"

namespace gui {

template <typename Kind, typename V, typename Base = UITweener>
class ValueTweenOf : public Base {
public:
    using Value = V;

    static V interpolate(const V& a, const V& b, float t) { return a + (b - a) * t; }

protected:
    // Writes the value between the ends at `factor`.
    void setBetweenEnds(float factor) {
        Kind& k = kind();
        k.setValue(Kind::interpolate(k.*Kind::kFrom, k.*Kind::kTo, factor));
    }
    // The ends of a run from the target's present value to `to`.
    void runToFromPresent(const V& to) {
        Kind& k = kind();
        k.*Kind::kFrom = k.value();
        k.*Kind::kTo = to;
    }
    // The ends of a run from `from` back to the target's present value.
    void runBackToPresent(const V& from) {
        Kind& k = kind();
        k.*Kind::kTo = k.value();
        k.*Kind::kFrom = from;
    }
    // The object's tween of this kind, restarted and running from the present value to `to`;
    // null when the object refused the component.
    static Kind* beginToFromPresent(engine::GameObject& go, double duration, const V& to,
                                    double delay = 0) {
        Kind* t = UITweener::Begin<Kind>(go, duration, delay);
        if (t) t->runToFromPresent(to);
        return t;
    }
    // The tweener's fields, then "from" and "to".
    static void describeEnds(engine::Fields& f) {
        UITweener::describe(f);
        f.value("from", Kind::kFrom).value("to", Kind::kTo);
    }

private:
    Kind& kind() { return static_cast<Kind&>(*this); }
};

}  // namespace gui

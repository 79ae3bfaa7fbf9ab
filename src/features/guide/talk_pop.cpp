/*
 * Rewrites the local position with the current z, so the bubble keeps its depth.
 */
#include "features/guide/talk_pop.h"

#include "engine/transform.h"

namespace features::guide {

void TalkPop::changePosition(float x, float y) {
    engine::Transform& t = *cachedTransform();
    t.setLocalPosition({x, y, t.localPosition().z});
}

}  // namespace features::guide

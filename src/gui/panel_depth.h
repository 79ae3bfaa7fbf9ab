// Moving a screen's panels together. A screen (a popup, a banner, a page) is usually several
// panels nested in one object: its background, a list, a cover. Placing it above or below other
// screens must move all of them by the same amount, so that they keep their order and their
// distances, whether or not they are active yet.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace gui {

// Adds `shift` to the depth of every panel on `go` and on its children, inactive ones included.
void shiftPanelDepths(engine::GameObject& go, int shift);

// Moves every panel of `go` and its children by one amount, so that the panel on `go` itself
// ends at `depth` (with no panel on `go`, its panels move as if it had one at depth 0).
void setPanelTreeDepth(engine::GameObject& go, int depth);

}  // namespace gui

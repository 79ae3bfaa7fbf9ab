// A readable dump of a UI subtree: one line per object with its active and shown state, then
// one line per component with its key values (widgets: depth, size, colour and alpha, and the
// sprite name, label text or texture). The client prints it on request and tests read it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace gui {

// Format, two spaces of indent a level:
//   Panel [active, shown]
//     UIPanel depth=1 alpha=1 clipping=None drawCalls=1
//     Title [active, shown]
//       UILabel depth=2 size=48x24 color=ffffff alpha=1 text="Hello"
// "inactive" marks an object whose own flag is off; "shown" needs the object active in the
// hierarchy, no zero x or y scale on it or above it, and a final alpha above zero. Components
// that are not enabled end in " (disabled)"; components the toolkit does not describe show
// their type name (or what a describer added with addDumpDescriber says).
std::string dumpTree(const engine::GameObject& root);

// A text as the dump writes it: in double quotes, with line feeds, quotes and backslashes
// escaped.
std::string quotedText(std::string_view s);

// Whether the object is shown by the rule above.
bool isShown(const engine::GameObject& object);

// Describers for other modules' components: the first that answers describes the component
// (without its type name, which the dump writes itself); for a widget its answer follows the
// widget's own values.
using DumpDescriber = std::function<std::optional<std::string>(const engine::Component&)>;
void addDumpDescriber(DumpDescriber describer);
void clearDumpDescribers();

}  // namespace gui

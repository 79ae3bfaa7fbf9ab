// Registration of this module's component classes under the names templates give them.
#pragma once

namespace script {

// Safe to call more than once.
void registerScriptComponents();

}  // namespace script

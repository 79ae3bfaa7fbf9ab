// Texts packaged with the client (the consent text, the login screen's text notice), read in
// full from a file address and put into a label.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace gui {
class UILabel;
}

namespace app {

// Reads the file at the address; a failed read logs "read file is error filePath = " with the
// address and empties the label. A label destroyed meanwhile is left alone.
engine::Routine readPackagedText(std::string path, engine::Ref<gui::UILabel> label);

}  // namespace app

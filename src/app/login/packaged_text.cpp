/*
 * Reads a packaged text through a web request and puts it into a label, or empties the label when
 * the read fails.
 */
#include "app/login/packaged_text.h"

#include "engine/log.h"
#include "engine/web_request.h"
#include "gui/label.h"

namespace app {

// The path and label are taken by value because the routine outlives the call and needs its own
// copies after the wait.
engine::Routine readPackagedText(std::string path, engine::Ref<gui::UILabel> label) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(path);
    co_await request;
    if (request->hasError()) {
        engine::Log::error("read file is error filePath = " + path);
        if (label) label->setText("");
        co_return;
    }
    if (label) label->setText(request->text());
}

}  // namespace app

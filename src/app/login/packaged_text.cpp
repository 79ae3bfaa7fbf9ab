#include "app/login/packaged_text.h"

#include "config/address_config.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "gui/label.h"

namespace app {

engine::Routine readPackagedText(std::string file, engine::Ref<gui::UILabel> label) {
    const std::string path = config::AddressConfig::GetResPath(file, true);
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

#include "features/activities/active_proto_parse.h"

#include <pugixml.hpp>

#include <string>

#include "engine/log.h"

namespace features {

std::shared_ptr<const pugi::xml_document> ActiveProtoParse::ParseXml(std::string_view text) {
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result) {
        engine::Log::error(std::string("config has some error!") + result.description() +
                           " at offset " + std::to_string(result.offset));
        return nullptr;
    }
    return doc;
}

}  // namespace features

// Reads the activity feature's XML definitions (and those of other features shipped beside them)
// into typed objects: one parse, one diagnostic line for a text that does not parse.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace features {

class ActiveProtoParse {
public:
    // The parsed document, or null after logging "config has some error!" and the parser's
    // description of the fault.
    static std::shared_ptr<const pugi::xml_document> ParseXml(std::string_view text);

    // The object of type T read from the text: T provides
    // `static std::optional<T> FromXml(const pugi::xml_document&)`. None when the text does not
    // parse (logged as above) or T refuses the document.
    template <typename T>
    static std::optional<T> XmlToObject(std::string_view text) {
        std::shared_ptr<const pugi::xml_document> doc = ParseXml(text);
        if (!doc) return std::nullopt;
        return T::FromXml(*doc);
    }
};

}  // namespace features

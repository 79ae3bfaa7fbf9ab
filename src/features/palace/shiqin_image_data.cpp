/*
 * Loads picture definitions from a packaged XML text and answers lookups by string key.
 * Construction does all the reading: the text is parsed into a list, then the list is indexed by
 * id, and afterwards the lookups only read that map. Two free functions build keys for a gender
 * pair and for a customer and servant pair.
 */
#include "features/palace/shiqin_image_data.h"

#include <pugixml.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "features/activities/active_proto_parse.h"

namespace features::palace::shiqin::Image {

// A document without the root element gives an empty list, not nullopt; a missing attribute
// becomes an empty string.
std::optional<ShiQinImages> ShiQinImages::FromXml(const pugi::xml_document& doc) {
    ShiQinImages images;
    const pugi::xml_node root = doc.child("ShiQinImages");
    if (!root) return images;
    for (const pugi::xml_node item : root.children("imageItem")) {
        images.imageList.push_back(
            {item.attribute("Id").as_string(), item.attribute("SImage").as_string(),
             item.attribute("BImage").as_string(), item.attribute("content").as_string()});
    }
    return images;
}

ShiQinImageData::ShiQinImageData() {
    std::optional<std::string> text = engine::Resources::loadText(kResource);
    if (!text) {
        engine::Log::error("Load xmldefines/shiqin_config error.");
        text = std::string();
    }
    // Stops before the parser for a missing and for an empty text alike; only the missing one has
    // been logged.
    if (text->empty()) return;
    mImages = features::activities::ActiveProtoParse::XmlToObject<ShiQinImages>(*text);
    InitData();
}

void ShiQinImageData::InitData() {
    if (!mImages || mImages->imageList.empty()) {
        engine::Log::error("the config shiqin_config.xml has some erro or has no data!");
        return;
    }
    for (const imageItem& item : mImages->imageList) {
        // The first entry of an id holds.
        if (!ImageDataDict.emplace(item.Id, item).second)
            engine::Log::error("the key is repeated which id is:" + item.Id);
    }
}

// Returns a copy, so the caller's entry does not depend on the map.
std::optional<imageItem> ShiQinImageData::GetImgaePath(const std::string& id,
                                                       const std::string& type) const {
    if (auto it = ImageDataDict.find(id); it != ImageDataDict.end()) return it->second;
    if (auto it = ImageDataDict.find(type); it != ImageDataDict.end()) return it->second;
    return std::nullopt;
}

std::string ShiQinImageData::GetCombContentByType(const std::string& type) const {
    auto it = ImageDataDict.find(type);
    return it == ImageDataDict.end() ? std::string() : it->second.content;
}

// The sum makes the order irrelevant: (1, 2) and (2, 1) both give "nannv".
std::string genderKey(int first, int second) {
    if (first == 1 && second == 1) return "nannan";
    if (first + second == 3) return "nannv";
    if (first == 2 && second == 2) return "nvnv";
    return {};
}

// The separator keeps 1 and 23 ("1_23") apart from 12 and 3 ("12_3").
std::string pairKey(int customer, int servant) {
    return std::to_string(customer) + "_" + std::to_string(servant);
}

}  // namespace features::palace::shiqin::Image

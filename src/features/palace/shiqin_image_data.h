// The attending pictures: for a customer and servant pair, or for a gender pair ("nannan",
// "nannv", "nvnv"), the small and large picture and the caption text, read once from the XML
// definitions that ship with the package.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"

namespace pugi {
class xml_document;
}

namespace features::palace::shiqin::Image {

// One picture definition; the names are the XML file's attributes.
struct imageItem {
    std::string Id;
    std::string SImage;
    std::string BImage;
    std::string content;
};

// The file's root: its entries in file order.
struct ShiQinImages {
    std::vector<imageItem> imageList;
    static std::optional<ShiQinImages> FromXml(const pugi::xml_document& doc);
};

class ShiQinImageData : public core::Singleton<ShiQinImageData> {
public:
    static constexpr const char* kResource = "xmldefines/shiqin_config";

    // Reads the definitions; a missing or broken file leaves the dictionary empty.
    ShiQinImageData();

    // The entry of `id`, else that of `type`, else none. The name keeps the screens' spelling.
    std::optional<imageItem> GetImgaePath(const std::string& id, const std::string& type) const;
    // The caption text of the gender pair, or the empty text.
    std::string GetCombContentByType(const std::string& type) const;
    size_t size() const { return ImageDataDict.size(); }

private:
    void InitData();

    std::optional<ShiQinImages> mImages;
    std::map<std::string, imageItem, std::less<>> ImageDataDict;
};

// The key of two genders (1 male, 2 female): "nannan", "nannv", "nvnv", else empty.
std::string genderKey(int first, int second);
// The key of a customer and servant pair: both series ids joined by "_".
std::string pairKey(int customer, int servant);

}  // namespace features::palace::shiqin::Image

// Reads the activity feature's XML definitions (and those of other features shipped beside them)
// into typed objects, and holds the holiday events' page definitions read once from the packaged
// "xmldefines/ActiveProtoData". A record class describes its own element with a `Bind` over an
// `XmlBinder`: one line a field, the same list for every file that uses the class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/singleton.h"
#include "features/activities/active_proto.h"
#include "features/base/layer_services.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace features::activities {

// One element of a document being read. A value that does not convert (an int that is not a
// decimal 32-bit number, a bool other than true, false, 1 or 0) marks the whole read failed with
// a text naming the element and attribute; a missing attribute or element leaves the default.
class XmlBinder {
public:
    XmlBinder(pugi::xml_node_struct* node, std::shared_ptr<std::string> error);

    void attr(const char* name, std::string& out) const;
    void attr(const char* name, int32_t& out) const;
    void attr(const char* name, bool& out) const;
    // The text of the first child element of that name.
    void childText(const char* name, std::string& out) const;

    // The first child element of that name, read into a record.
    template <typename R>
    void child(const char* name, std::optional<R>& out) const {
        eachChild(name, true, [&](const XmlBinder& b) {
            R record;
            record.Bind(b);
            out = std::move(record);
        });
    }
    // Every direct child element of that name, in document order (lists have no wrapper).
    template <typename R>
    void list(const char* name, std::vector<R>& out) const {
        eachChild(name, false, [&](const XmlBinder& b) {
            R record;
            record.Bind(b);
            out.push_back(std::move(record));
        });
    }

    bool failed() const { return !m_error->empty(); }
    const std::string& error() const { return *m_error; }
    std::string elementName() const;

private:
    void eachChild(const char* name, bool firstOnly, const std::function<void(const XmlBinder&)>& read) const;
    void fail(const char* name, const char* value, const char* expected) const;

    pugi::xml_node_struct* m_node;
    std::shared_ptr<std::string> m_error;
};

template <typename T>
concept XmlBound = requires(T t, const XmlBinder& b) {
    { T::kXmlElement } -> std::convertible_to<const char*>;
    t.Bind(b);
};

class ActiveProtoParse : public core::Singleton<ActiveProtoParse> {
public:
    static constexpr const char* kResource = "xmldefines/ActiveProtoData";

    // The holiday events' definitions; empty when the file is missing or does not read. Set once
    // when the instance is made and never reloaded.
    active::proto::ActiveConfigs mActiveConfigs;

    // The parsed document, or null after logging "config has some error!" and the parser's
    // description of the fault.
    static std::shared_ptr<const pugi::xml_document> ParseXml(std::string_view text);

    // The object of type T read from the text. A record class with `kXmlElement` and `Bind` is
    // read through the binder: a wrong document element or a value that does not convert logs
    // "config has some error!" with the fault and gives none. Other types provide
    // `static std::optional<T> FromXml(const pugi::xml_document&)`.
    template <typename T>
    static std::optional<T> XmlToObject(std::string_view text) {
        std::shared_ptr<const pugi::xml_document> doc = ParseXml(text);
        if (!doc) return std::nullopt;
        if constexpr (XmlBound<T>) {
            T result;
            if (!bindDocument(*doc, T::kXmlElement, [&](const XmlBinder& b) { result.Bind(b); }))
                return std::nullopt;
            return result;
        } else {
            return T::FromXml(*doc);
        }
    }

private:
    friend class core::Singleton<ActiveProtoParse>;
    // Loads the packaged file (see kResource).
    ActiveProtoParse();

    static bool bindDocument(const pugi::xml_document& doc, const char* element,
                             const std::function<void(const XmlBinder&)>& read);
};

}  // namespace features::activities

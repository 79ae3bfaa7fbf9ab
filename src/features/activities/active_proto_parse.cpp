/*
 * Turns XML text into typed records and answers which holiday event is open. Text goes through
 * ParseXml to a document, then bindDocument checks the root element and hands a binder to the
 * record's Bind, which recurses into child records. The binders of one read share a single error
 * string, so a bad value at any depth rejects the whole result. The singleton's constructor does
 * this once for the packaged definitions. The look-ups at the end combine those fixed definitions
 * with the live activity registry and the bag.
 */
#include "features/activities/active_proto_parse.h"

#include <pugixml.hpp>

#include <charconv>
#include <exception>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "features/activities/active_data.h"
#include "features/items/pack_data.h"

namespace features::activities {

namespace {
// Blank input gives an empty view. For " 12 " the first kept index is 1 and the last is 2, so two
// characters remain; the view still points into the caller's text.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A decimal 32-bit integer with an optional sign, surrounding white space allowed.
std::optional<int32_t> toInt32(std::string_view text) {
    std::string_view s = trimmed(text);
    // std::from_chars does not accept a leading plus, so it is removed by hand. What follows must
    // not start with a minus, or "+-5" would be read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-') return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both tests are needed: "12a" converts without an error but stops at the "a", while
    // "99999999999" is reported as out of range. Empty text fails the first test.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}
}  // namespace

// The binder holds a bare node handle and does not own the document, which must therefore outlive
// it.
XmlBinder::XmlBinder(pugi::xml_node_struct* node, std::shared_ptr<std::string> error)
    : m_node(node), m_error(std::move(error)) {}

std::string XmlBinder::elementName() const { return pugi::xml_node(m_node).name(); }

// For an attribute Id="x" the text reads "the value 'x' of PropItem.Id is not an int". Reading
// goes on after a fault; the caller discards the result at the end.
void XmlBinder::fail(const char* name, const char* value, const char* expected) const {
    if (failed()) return;  // the first fault names the file's problem
    *m_error = std::string("the value '") + value + "' of " + elementName() + "." + name + " is not " +
               expected;
}

// A missing attribute keeps the default, whereas one that is present but empty overwrites it with
// an empty string.
void XmlBinder::attr(const char* name, std::string& out) const {
    if (const pugi::xml_attribute a = pugi::xml_node(m_node).attribute(name)) out = a.value();
}

// Missing and empty differ here too: no attribute keeps the default, but Id="" does not convert
// and fails the read.
void XmlBinder::attr(const char* name, int32_t& out) const {
    const pugi::xml_attribute a = pugi::xml_node(m_node).attribute(name);
    if (!a) return;
    if (const std::optional<int32_t> v = toInt32(a.value()))
        out = *v;
    else
        fail(name, a.value(), "an int");
}

void XmlBinder::attr(const char* name, bool& out) const {
    const pugi::xml_attribute a = pugi::xml_node(m_node).attribute(name);
    if (!a) return;
    const std::string_view v = trimmed(a.value());
    // The comparison is case-sensitive, so "True" counts as a fault.
    if (v == "true" || v == "1")
        out = true;
    else if (v == "false" || v == "0")
        out = false;
    else
        fail(name, a.value(), "a boolean");
}

void XmlBinder::childText(const char* name, std::string& out) const {
    if (const pugi::xml_node c = pugi::xml_node(m_node).child(name)) out = c.text().get();
}

// Looks at direct children and not at deeper descendants. Handing on the same error pointer is
// what lets a fault in a nested record reach bindDocument.
void XmlBinder::eachChild(const char* name, bool firstOnly,
                          const std::function<void(const XmlBinder&)>& read) const {
    for (pugi::xml_node c : pugi::xml_node(m_node).children(name)) {
        read(XmlBinder(c.internal_object(), m_error));
        if (firstOnly) return;
    }
}

// pugixml's load_buffer copies the text, so the caller's buffer may go away afterwards. The nodes
// belong to the returned document, which must be kept while they are in use.
std::shared_ptr<const pugi::xml_document> ActiveProtoParse::ParseXml(std::string_view text) {
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size(), pugi::parse_default,
                                                           pugi::encoding_utf8);
    if (!result) {
        engine::Log::error(std::string("config has some error!") + result.description() + " at offset " +
                           std::to_string(result.offset));
        return nullptr;
    }
    return doc;
}

bool ActiveProtoParse::bindDocument(const pugi::xml_document& doc, const char* element,
                                    const std::function<void(const XmlBinder&)>& read) {
    const pugi::xml_node root = doc.document_element();
    // A document without a root element has an empty name here and is refused by the same test.
    if (std::string_view(root.name()) != element) {
        engine::Log::error(std::string("config has some error!") + "the document element is '" + root.name() +
                           "', not '" + element + "'");
        return false;
    }
    auto error = std::make_shared<std::string>();
    read(XmlBinder(root.internal_object(), error));
    // The record has been filled by now even if a value failed, so the caller must drop it when
    // this returns false, as XmlToObject does.
    if (!error->empty()) {
        engine::Log::error("config has some error!" + *error);
        return false;
    }
    return true;
}

ActiveProtoParse::ActiveProtoParse() {
    std::string text;
    try {
        if (std::optional<std::string> loaded = engine::Resources::loadText(kResource))
            text = std::move(*loaded);
        else
            engine::Log::error("Load xmldefines/ActiveProtoData error.");
    } catch (const std::exception& e) {
        // A resource that cannot be read counts as no definitions.
        engine::Log::error(e.what());
    }
    // A missing, unreadable or empty resource ends here with its list empty, and the look-ups then
    // report no open event.
    if (text.empty()) return;
    // The definitions are taken over whole or not at all: one bad number in either event leaves
    // both without a page.
    if (std::optional<active::proto::ActiveConfigs> configs = XmlToObject<active::proto::ActiveConfigs>(text))
        mActiveConfigs = std::move(*configs);
    else
        engine::Log::error("the config ActiveProtoData.xml has some erro!");
}

}  // namespace features::activities

namespace features::activities::active::proto {

// "12,34" gives 12 and 34, and " 5 , -3" gives 5 and -3 because each half is trimmed. "12",
// "1,2,3" and "1," give none.
std::optional<std::array<int, 2>> parsePos(std::string_view pos) {
    const size_t comma = pos.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view x = pos.substr(0, comma);
    const std::string_view y = pos.substr(comma + 1);
    if (y.find(',') != std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> px = features::activities::toInt32(x);
    const std::optional<int32_t> py = features::activities::toInt32(y);
    if (!px || !py) return std::nullopt;
    return std::array<int, 2>{*px, *py};
}

void Explan::Bind(const features::activities::XmlBinder& b) {
    b.attr("Title", Title);
    // The content is the text of a child element here, while RankList reads its Content from an
    // attribute.
    b.childText("Content", Content);
}

void FaceItem::Bind(const features::activities::XmlBinder& b) {
    b.attr("Type", Type);
    b.attr("Path", Path);
    b.attr("Pos", Pos);
}

void SelectItem::Bind(const features::activities::XmlBinder& b) {
    b.attr("Name", Name);
    b.attr("Image", Image);
    b.attr("Pos", Pos);
    b.attr("ID", ID);
    b.list("FaceItem", FaceItemList);
}

// The loop runs on after a match, which is what makes a later duplicate win. The pointer leads
// into SelectItemList and lasts until that list changes; an unknown id gives null.
const SelectItem* CampSelect::GetSelectItemById(int32_t id) const {
    const SelectItem* found = nullptr;
    for (const SelectItem& item : SelectItemList)
        if (item.ID == id) found = &item;
    return found;
}

void CampSelect::Bind(const features::activities::XmlBinder& b) {
    b.list("SelectItem", SelectItemList);
}

void Gain::Bind(const features::activities::XmlBinder& b) {
    b.attr("Name", Name);
    b.attr("IconName", IconName);
}

void PrimaryPanel::Bind(const features::activities::XmlBinder& b) {
    b.attr("Title", Title);
    b.attr("BackGroundImage", BackGroundImage);
    b.attr("Describe", Describe);
    // An absent child element leaves its optional empty, so users of a panel must test it before
    // reading.
    b.child("CampSelect", CampSelectList);
    b.child("Gain", GainData);
}

void Text::Bind(const features::activities::XmlBinder& b) {
    b.attr("Session", Session);
    b.attr("CountDown", CountDown);
    b.attr("ContriRank", ContriRank);
    b.attr("DestRank", DestRank);
    b.attr("Contribute", Contribute);
    b.attr("Destroy", Destroy);
}

void Object::Bind(const features::activities::XmlBinder& b) {
    b.attr("Path", Path);
}

void RankList::Bind(const features::activities::XmlBinder& b) {
    b.attr("Title", Title);
    b.attr("Content", Content);
}

void Campitem::Bind(const features::activities::XmlBinder& b) {
    b.attr("Id", Id);
    b.attr("FlagImage", FlagImage);
    b.attr("IconBg", IconBg);
    b.attr("ProcessBar", ProcessBar);
}

void CampList::Bind(const features::activities::XmlBinder& b) {
    // Document order is kept and carries meaning, because the camp styles are chosen by position
    // and not by Id.
    b.list("Campitem", CampitemList);
}

void PropItem::Bind(const features::activities::XmlBinder& b) {
    b.attr("Id", Id);
    b.attr("Type", Type);
}

void PropList::Bind(const features::activities::XmlBinder& b) {
    b.list("PropItem", PropItemList);
}

void SecondPanel::Bind(const features::activities::XmlBinder& b) {
    b.attr("Title", Title);
    b.attr("BackGroundImage", BackGroundImage);
    b.child("Text", TextData);
    b.child("Object", ObjectData);
    b.child("RankList", RankListData);
    b.child("CampList", CampDataList);
    // The element names differ from the field names: PropList fills PropDataList, which the red
    // dot check reads.
    b.child("PropList", PropDataList);
}

void Buff::Bind(const features::activities::XmlBinder& b) {
    b.attr("Id", Id);
    b.attr("Name", Name);
    b.attr("Icon", Icon);
}

void BuffList::Bind(const features::activities::XmlBinder& b) {
    // The binder stands on the outer BuffList, and since direct children are searched, this finds
    // the inner elements of the same name.
    b.list("BuffList", BuffDataList);
}

void ActiveConfig::Bind(const features::activities::XmlBinder& b) {
    b.attr("ActiveId", ActiveId);
    b.attr("ActiveName", ActiveName);
    // IsOpen plays no part in OpenActive, yet a value that is not a boolean still fails the whole
    // read.
    b.attr("IsOpen", IsOpen);
    b.child("Explan", ActiveExplan);
    b.child("PrimaryPanel", PrimaryPanelData);
    b.child("SecondPanel", SecondPanelData);
    b.child("BuffList", BuffDataList);
}

void ActiveConfigs::Bind(const features::activities::XmlBinder& b) {
    b.list("ActiveConfig", ActiveConfigList);
}

const ActiveConfig* ActiveConfigs::OpenActive() const {
    if (ActiveConfigList.empty()) return nullptr;
    const features::activities::ActiveData& registry = features::activities::ActiveData::Instance();
    // An activity the registry does not hold counts as closed.
    auto isOpen = [&](int32_t id) {
        const features::activities::ActiveData::ActiveCell* cell = registry.getActive(id);
        return cell && cell->ActiveOpenData.open() >= 1;
    };
    const bool snowman = isOpen(ACTIVE_SNOWMAN);
    const bool dumpling = isOpen(ACTIVE_MAKE_DUMPLING);
    // Both states are known before the walk, so with both events open the file decides: if 71 is
    // listed before 60, the dumpling definition is returned.
    for (const ActiveConfig& config : ActiveConfigList) {
        if ((snowman && config.ActiveId == ACTIVE_SNOWMAN) || (dumpling && config.ActiveId == ACTIVE_MAKE_DUMPLING))
            return &config;
    }
    return nullptr;
}

const ActiveConfig* ActiveConfigs::GetOpenActiveConfig() {
    return features::activities::ActiveProtoParse::Instance().mActiveConfigs.OpenActive();
}

// Tests the chosen definition and not the registry, so with both events open at most one of this
// and isDumplingActive is true.
bool ActiveConfigs::IsSnowActive() {
    const ActiveConfig* open = GetOpenActiveConfig();
    return open && open->ActiveId == ACTIVE_SNOWMAN;
}

bool ActiveConfigs::isDumplingActive() {
    const ActiveConfig* open = GetOpenActiveConfig();
    return open && open->ActiveId == ACTIVE_MAKE_DUMPLING;
}

// Without an open event, a second panel or a prop list there is no dot. The prop's Type is not
// looked at, so a prop for either camp is enough.
bool ActiveConfigs::CalActiveRedDot() {
    const ActiveConfig* open = GetOpenActiveConfig();
    if (!open || !open->SecondPanelData || !open->SecondPanelData->PropDataList) return false;
    const features::items::PackData& bag = features::items::PackData::Instance();
    for (const PropItem& prop : open->SecondPanelData->PropDataList->PropItemList)
        if (bag.GetPropNumById(prop.Id, true) > 0) return true;
    return false;
}

}  // namespace features::activities::active::proto

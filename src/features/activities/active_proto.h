// The page definitions of the two-camp holiday events (the snowman and the dumpling event): texts,
// pictures, object templates, camp choices and props, as the packaged definitions file gives
// them. The texts are final display texts, not text keys. Class, field and element names are the
// file's own; each class binds its element in `Bind` (see features::activities::XmlBinder).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace features::activities {
class XmlBinder;
}

namespace features::activities::active::proto {

// An "x,y" position of two decimal integers; none for anything else (then the origin is used).
std::optional<std::array<int, 2>> parsePos(std::string_view pos);

struct Explan {
    std::string Title;
    std::string Content;
    void Bind(const features::activities::XmlBinder& b);
};

struct FaceItem {
    // "normal", "unhappy" or "happy"; anything else means normal.
    std::string Type;
    std::string Path;
    std::string Pos;
    void Bind(const features::activities::XmlBinder& b);
};

struct SelectItem {
    std::string Name;
    std::string Image;
    std::string Pos;
    // The camp id as the server numbers the camps (1 or 2).
    int32_t ID = 0;
    std::vector<FaceItem> FaceItemList;
    void Bind(const features::activities::XmlBinder& b);
};

struct CampSelect {
    std::vector<SelectItem> SelectItemList;
    // The choice with that camp id; the last one when several carry it.
    const SelectItem* GetSelectItemById(int32_t id) const;
    void Bind(const features::activities::XmlBinder& b);
};

struct Gain {
    std::string Name;
    std::string IconName;
    void Bind(const features::activities::XmlBinder& b);
};

struct PrimaryPanel {
    std::string Title;
    std::string BackGroundImage;
    std::string Describe;
    std::optional<CampSelect> CampSelectList;
    std::optional<Gain> GainData;
    void Bind(const features::activities::XmlBinder& b);
};

// Label formats of the event page; all but CountDown take the number at "{0}".
struct Text {
    std::string Session;
    std::string CountDown;
    std::string ContriRank;
    std::string DestRank;
    std::string Contribute;
    std::string Destroy;
    void Bind(const features::activities::XmlBinder& b);
};

struct Object {
    std::string Path;
    void Bind(const features::activities::XmlBinder& b);
};

struct RankList {
    std::string Title;
    std::string Content;
    void Bind(const features::activities::XmlBinder& b);
};

struct Campitem {
    int32_t Id = 0;
    std::string FlagImage;
    std::string IconBg;
    std::string ProcessBar;
    void Bind(const features::activities::XmlBinder& b);
};

struct CampList {
    // By position: the first styles the player's own camp, the second the other camp.
    std::vector<Campitem> CampitemList;
    void Bind(const features::activities::XmlBinder& b);
};

struct PropItem {
    int32_t Id = 0;
    // 1 is used on the player's own camp, 2 on the other camp.
    int32_t Type = 0;
    void Bind(const features::activities::XmlBinder& b);
};

struct PropList {
    std::vector<PropItem> PropItemList;
    void Bind(const features::activities::XmlBinder& b);
};

struct SecondPanel {
    std::string Title;
    std::string BackGroundImage;
    std::optional<Text> TextData;
    std::optional<Object> ObjectData;
    std::optional<RankList> RankListData;
    std::optional<CampList> CampDataList;
    std::optional<PropList> PropDataList;
    void Bind(const features::activities::XmlBinder& b);
};

struct Buff {
    int32_t Id = 0;
    std::string Name;
    bool Icon = false;
    void Bind(const features::activities::XmlBinder& b);
};

// The buff entries are inner elements named BuffList, as the file writes them.
struct BuffList {
    std::vector<Buff> BuffDataList;
    void Bind(const features::activities::XmlBinder& b);
};

struct ActiveConfig {
    int32_t ActiveId = 0;
    std::string ActiveName;
    // Carried only: whether an event is open comes from the activity registry.
    bool IsOpen = false;
    std::optional<Explan> ActiveExplan;
    std::optional<PrimaryPanel> PrimaryPanelData;
    std::optional<SecondPanel> SecondPanelData;
    std::optional<BuffList> BuffDataList;
    void Bind(const features::activities::XmlBinder& b);
};

class ActiveConfigs {
public:
    static constexpr const char* kXmlElement = "ActiveConfigs";
    // The activity ids of the two holiday events, as the activity list numbers them.
    static constexpr int32_t ACTIVE_SNOWMAN = 60;
    static constexpr int32_t ACTIVE_MAKE_DUMPLING = 71;

    // In file order.
    std::vector<ActiveConfig> ActiveConfigList;

    // The first definition in file order of the snowman or the dumpling event while the activity
    // registry holds that activity with its open value at 1 or more; none otherwise. Asks the
    // registry afresh on every call.
    const ActiveConfig* OpenActive() const;
    void Bind(const features::activities::XmlBinder& b);

    // The same look-ups on the packaged definitions (features::activities::ActiveProtoParse).
    static const ActiveConfig* GetOpenActiveConfig();
    static bool HasOpenActiveConfig() { return GetOpenActiveConfig() != nullptr; }
    static bool IsSnowActive();
    static bool isDumplingActive();
    // Whether the bag holds (worn or not) at least one prop of the open event's prop list.
    static bool CalActiveRedDot();
};

}  // namespace features::activities::active::proto

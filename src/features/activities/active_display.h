// The activity display board ("panels/award/ActiveDisplayPopup"): the current activities as a
// vertical list of cards (title, picture, start and end texts, a description that unfolds on a
// tap, and a go button that jumps to the activity's feature). Its cards come from the board
// section of the login-notice document on the update-information address and from the packaged
// `xmldefines/active_display`, whose cards show only for activities the registry holds.
//
// The downloaded document is outside input: it is fetched over HTTPS (plain HTTP only to the
// loopback address), read only up to kMaxDocumentBytes, its texts are shown with markup off and
// a go button is offered only for the link kinds the feature links know.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class WebRequest;
}
namespace gui {
class UIButton;
class UILabel;
class UIWidget;
}  // namespace gui
namespace pugi {
class xml_node;
}
namespace ui {
class ScrollFrame;
class UIDragableObject;
class UITextureSpecify;
}  // namespace ui

namespace features::activities {

struct ActiveDisplayDataItem {
    int32_t activeId = 0;
    int32_t LinkType = 0;  // 0 or less: no go button
    int32_t Param = 0;
    int32_t Sort = 0;
    std::string title;
    std::string startTime;
    std::string endTime;
    std::string content;
    std::string imagepath;  // loaded as "active/" + the name
    bool isFormLocal = false;
};

struct ActiveDisplayData {
    std::map<int32_t, ActiveDisplayDataItem> itemsFromLocal;  // by activity id
    std::vector<ActiveDisplayDataItem> itemsFromNet;          // in document order
};
using ActiveDisplayDataPtr = std::shared_ptr<ActiveDisplayData>;

// What the board needs of the feature links, filled by the module that owns them (the board's
// module cannot link it): whether a link kind is known, and the jump itself.
struct ActiveDisplayLinks {
    std::function<bool(int linkType)> isLinkType;
    std::function<bool(int linkType, int param)> link;
};
ActiveDisplayLinks& activeDisplayLinks();

class ActiveDisplayLoader : public engine::Component {
public:
    using OnLoaded = std::function<void(ActiveDisplayDataPtr)>;
    static constexpr const char* kLocalPath = "xmldefines/active_display";
    static constexpr const char* kObjectName = "activeLoader";
    static constexpr double kTimeOutSeconds = 5.0;
    // A larger document is dropped whole: the board shows only the packaged cards then.
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

    // Loads the server's cards (when there is a usable address), then the packaged ones, and
    // calls back with both; the packaged file decides whether anything is called at all.
    static void Load(OnLoaded onLoaded);
    // The same from a given address (an empty or unusable one loads only the packaged cards).
    static void LoadFrom(const std::string& url, OnLoaded onLoaded);
    // Whether the board may fetch from the address: https://, or http:// to 127.0.0.1.
    static bool addressUsable(std::string_view url);

    // Reads the packaged file into `local` (or a new object) and calls back, unless the text is
    // missing, empty or holds no card.
    static void loadFormLocal(const std::string& path, const OnLoaded& onLoaded, ActiveDisplayDataPtr local);
    // Cards of the packaged text: the last activedisplay's activeitem children.
    static std::vector<ActiveDisplayDataItem> TryParseActiveDisplayList(std::string_view xmlStr);
    // Cards of the server document: the last RootNotice holding an activedisplay, its last
    // activedisplay. Empty for an oversized document.
    static std::vector<ActiveDisplayDataItem> TryParseNetDocument(const std::vector<std::uint8_t>& bytes);
    static ActiveDisplayDataItem itemdata(const pugi::xml_node& node, bool fromLocal);
    static int32_t TryIntNodeItem(const pugi::xml_node& node, const char* tag);
    static std::string TryParseNodeItem(const pugi::xml_node& node, const char* tag);

    void LoadFormNet(const std::string& path, OnLoaded onLoaded);
    void update() override;

    double mOutTime = 0;

private:
    void finish();
    OnLoaded m_onLoaded;
    std::shared_ptr<engine::WebRequest> m_request;
    std::string m_url;
};

class ActiveDisplayItem : public core::MonoBase {
public:
    std::function<void(ActiveDisplayItem&)> _OnClickItem;
    std::function<void(ActiveDisplayItem&)> _OnClickReturn;
    std::function<void(int linkType, int param)> _OnClickGo;
    engine::Ref<engine::GameObject> _descRoot;
    engine::Ref<gui::UIButton> _buttonReturn, _buttonGo;
    engine::Ref<ui::UITextureSpecify> _texture;
    engine::Ref<gui::UILabel> _titleLb, _startTimeLb, _endTimeLb, _desLb;
    engine::Ref<engine::GameObject> _buttonsRoot;
    bool hasLink = false;
    float buttonOffset = 160;
    int32_t sort = 0;
    int32_t sortByOrder = 0;
    int32_t index = 0;

    void SetData(const ActiveDisplayDataItem& data);
    void SetPos();
    void showDesc(bool isShow);
    void Onclick();
    void OnClickReturn();
    // The card's own touch box on or off.
    void setTouchEnabled(bool enabled);
    const ActiveDisplayDataItem& data() const { return m_data; }
    static void describe(engine::Fields& f);

private:
    ActiveDisplayDataItem m_data;
    engine::Subscriptions m_clicks;
};

class ActiveDisplayPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/award/ActiveDisplayPopup";
    static constexpr double kTweenSeconds = 0.3;

    engine::Ref<engine::GameObject> _itemRoot;
    engine::Ref<ActiveDisplayItem> _item;
    engine::Ref<engine::GameObject> _itemsPanel;
    engine::Ref<gui::UIButton> _topClose, _bottomClose;
    engine::Vec3 mIconSize{0, 0, 0};
    engine::Ref<ui::UIDragableObject> _iconDrag;
    int32_t currentIndex = -1;
    bool hasShow = false;
    float showDescOffset = 500;
    std::vector<engine::Ref<ActiveDisplayItem>> items;
    ActiveDisplayDataPtr datas;
    float tempPositonY = 0;

    // Loads the cards and opens the board with them; the home's button, its once-per-login
    // showing and the testers' console all come here.
    static void showActiveDisplayPopup();

    // A card in the order the board shows it.
    struct OrderedCard {
        ActiveDisplayDataItem data;
        int32_t sort = 0;
        int32_t sortByOrder = 0;
    };
    // The server's cards (sort = the card's sort, order = its place), then the packaged cards
    // of the held activities in `heldIds`' order (sort = a running number after the server's,
    // order = the card's sort), sorted by order then sort. An empty registry shows nothing.
    static std::vector<OrderedCard> orderCards(const ActiveDisplayData& data, const std::vector<int>& heldIds);

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void Close();
    void OnClickItem(ActiveDisplayItem& card);
    void OnClickReturn();
    void OnClickGo(int linkType, int param);
    void iconMove(int sort);
    void otherIconMove(int movePos);
    void stopDrag();
    static void describe(engine::Fields& f);

private:
    void moveListTo(float y);
    ui::ScrollFrame* m_frame = nullptr;
    // Bumped by each list move, so only the latest move's end turns the touch boxes back on.
    int m_moveSerial = 0;
};

void registerActiveDisplayComponents();

}  // namespace features::activities

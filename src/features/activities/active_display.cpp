/*
 * Collects activity cards from a downloaded notice document and a packaged one, and shows them as
 * a scrolling board on which one card at a time can open. Loading runs from Load to LoadFrom, then
 * to a temporary object whose update polls the request; finish parses the download and hands the
 * result to loadFormLocal, which adds the packaged cards and calls back. The popup takes packaged
 * cards only for activities ActiveData holds, clones one template per card and routes the clones'
 * callbacks to itself. While a card is open, currentIndex holds its place in the list, and the
 * steps that open and close it depend on when that value changes.
 */
#include "features/activities/active_display.h"

#include <pugixml.hpp>

#include <algorithm>

#include "core/bundle.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/decimal.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "config/db_configs.pb.h"
#include "features/activities/active_data.h"
#include "features/activities/active_display_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::activities {

// One shared, writable set of link hooks, created on first use. Either hook may be unset, so
// callers test it before calling.
ActiveDisplayLinks& activeDisplayLinks() {
    static ActiveDisplayLinks links;
    return links;
}

namespace {

// When a tag is repeated, the last one wins: two sort elements holding 1 and 5 read as 5. Without
// a match the returned node is empty and tests false.
pugi::xml_node lastChild(const pugi::xml_node& parent, const char* name) {
    pugi::xml_node last;
    for (pugi::xml_node node : parent.children(name)) last = node;
    return last;
}

std::vector<ActiveDisplayDataItem> cardsOf(const pugi::xml_node& board, bool fromLocal) {
    std::vector<ActiveDisplayDataItem> out;
    for (pugi::xml_node card : board.children("activeitem")) out.push_back(ActiveDisplayLoader::itemdata(card, fromLocal));
    return out;
}

// Returns a view into the caller's text, so that text must outlive the result. For two spaces, a 7
// and a newline, first and last are both 2 and the result is "7"; text of nothing but whitespace
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void setText(gui::UILabel* label, const std::string& text) {
    if (!label) return;
    // Card texts come from a downloaded document: never read as markup.
    label->setSupportEncoding(false);
    label->setText(text);
}

}  // namespace

// ---- loading ----

bool ActiveDisplayLoader::addressUsable(std::string_view url) {
    // The comparison is case-sensitive, so a scheme in capitals is refused. Plain http passes only
    // when the loopback address is followed by a colon, a slash or the end of the string.
    return url.starts_with("https://") || url.starts_with("http://127.0.0.1:") || url == "http://127.0.0.1" ||
           url.starts_with("http://127.0.0.1/");
}

// A missing tag and text that parseDecimal rejects both give 0, so callers can't tell either from
// a real 0. For LinkType that means no go button.
int32_t ActiveDisplayLoader::TryIntNodeItem(const pugi::xml_node& node, const char* tag) {
    pugi::xml_node child = lastChild(node, tag);
    if (!child) return 0;
    return engine::parseDecimal<int32_t>(trimmed(child.text().get())).value_or(0);
}

std::string ActiveDisplayLoader::TryParseNodeItem(const pugi::xml_node& node, const char* tag) {
    pugi::xml_node child = lastChild(node, tag);
    return child ? std::string(child.text().get()) : std::string();
}

// Numbers are trimmed before parsing, but texts keep their whitespace as written. The fromLocal
// mark decides later where SetData takes the card's times from and how the popup names the card.
ActiveDisplayDataItem ActiveDisplayLoader::itemdata(const pugi::xml_node& node, bool fromLocal) {
    ActiveDisplayDataItem item;
    item.activeId = TryIntNodeItem(node, "activeId");
    item.title = TryParseNodeItem(node, "title");
    item.startTime = TryParseNodeItem(node, "startTime");
    item.endTime = TryParseNodeItem(node, "endTime");
    item.content = TryParseNodeItem(node, "content");
    item.imagepath = TryParseNodeItem(node, "image");
    item.LinkType = TryIntNodeItem(node, "LinkType");
    item.Param = TryIntNodeItem(node, "Param");
    item.Sort = TryIntNodeItem(node, "sort");
    item.isFormLocal = fromLocal;
    return item;
}

std::vector<ActiveDisplayDataItem> ActiveDisplayLoader::TryParseActiveDisplayList(std::string_view xmlStr) {
    pugi::xml_document doc;
    // pugixml never loads external entities.
    const bool parsed = doc.load_buffer(xmlStr.data(), xmlStr.size(), pugi::parse_default, pugi::encoding_utf8);
    // A failed parse becomes an empty node here, so broken XML and a missing board share the one
    // error path below.
    pugi::xml_node board = parsed ? lastChild(doc, "activedisplay") : pugi::xml_node();
    if (!board) {
        engine::Log::error("active_display.xml : \"activedisplay\" node list is error.");
        return {};
    }
    return cardsOf(board, true);
}

// The document may hold several RootNotice elements. They are searched from last to first, and the
// first one found with an activedisplay supplies all the cards, even if that board has none;
// boards are never merged.
std::vector<ActiveDisplayDataItem> ActiveDisplayLoader::TryParseNetDocument(const std::vector<std::uint8_t>& bytes) {
    // An empty body is not logged here, since it is what a failed or timed-out download may leave.
    if (bytes.empty()) return {};
    // This limit applies to the bytes that really arrived; finish separately checks the size the
    // server declared, which may be absent.
    if (bytes.size() > kMaxDocumentBytes) {
        engine::Log::error("active display: the notice document has " + std::to_string(bytes.size()) +
                           " bytes, more than " + std::to_string(kMaxDocumentBytes) + "; its cards are ignored");
        return {};
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8) ||
        !doc.child("RootNotice")) {
        engine::Log::error("login_notice.xml : \"RootNotice\" node list is error.");
        return {};
    }
    std::vector<pugi::xml_node> roots;
    for (pugi::xml_node root : doc.children("RootNotice")) roots.push_back(root);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (pugi::xml_node board = lastChild(*it, "activedisplay")) {
            std::vector<ActiveDisplayDataItem> cards = cardsOf(board, false);
            // A go button only for the link kinds the feature links know.
            const auto& known = activeDisplayLinks().isLinkType;
            for (ActiveDisplayDataItem& card : cards) {
                // With no isLinkType hook installed, each positive link type counts as unknown.
                // Clearing LinkType is what removes the button, because SetData derives hasLink
                // from LinkType > 0. Zero and negative types pass unchanged, as they show no
                // button anyway.
                if (card.LinkType > 0 && !(known && known(card.LinkType))) {
                    engine::Log::warning("active display: card of activity " + std::to_string(card.activeId) +
                                         " has the unknown link type " + std::to_string(card.LinkType) +
                                         "; it shows no go button");
                    card.LinkType = 0;
                    card.Param = 0;
                }
            }
            return cards;
        }
        engine::Log::error(std::string("xmlRoot11:") + it->name() + " without activedisplay");
    }
    engine::Log::error("active_display.xml : \"activedisplay\" node list is error.");
    return {};
}

// The last step of both loading paths. `local` may already carry net cards, or be null when
// nothing was downloaded. The callback runs only if the packaged document gives at least one card;
// otherwise this returns without calling it, and net cards already in `local` are not delivered.
void ActiveDisplayLoader::loadFormLocal(const std::string& path, const OnLoaded& onLoaded, ActiveDisplayDataPtr local) {
    std::string text;
    if (std::optional<std::string> loaded = engine::Resources::loadText(path)) {
        text = std::move(*loaded);
    } else {
        engine::Log::error("Load xmldefines/avtive_display error.");
    }
    if (text.empty()) return;
    std::vector<ActiveDisplayDataItem> cards = TryParseActiveDisplayList(text);
    if (cards.empty()) return;
    if (!local) local = std::make_shared<ActiveDisplayData>();
    // Cards are keyed by activity id, so when two packaged cards share an id, the later one
    // replaces the earlier.
    for (ActiveDisplayDataItem& card : cards) local->itemsFromLocal[card.activeId] = std::move(card);
    if (onLoaded) onLoaded(local);
}

void ActiveDisplayLoader::Load(OnLoaded onLoaded) {
    LoadFrom(platform::PlatFormInterface::Instance().getUpdateInforUrl(), std::move(onLoaded));
}

// An empty address goes to the packaged cards silently, an unusable one with a warning. In both
// cases the callback runs before this returns; with a usable address it runs later, from finish.
void ActiveDisplayLoader::LoadFrom(const std::string& url, OnLoaded onLoaded) {
    if (url.empty() || !addressUsable(url)) {
        if (!url.empty())
            engine::Log::warning("active display: the update address is not https; only the packaged cards are shown");
        if (onLoaded) loadFormLocal(kLocalPath, onLoaded, nullptr);
        return;
    }
    // The request needs an object that lives across frames so that update can poll it. finish
    // destroys this holder, so each load has its own.
    engine::GameObject* holder = engine::GameObject::create(kObjectName);
    holder->addComponent<ActiveDisplayLoader>()->LoadFormNet(url, std::move(onLoaded));
}

void ActiveDisplayLoader::LoadFormNet(const std::string& path, OnLoaded onLoaded) {
    m_onLoaded = std::move(onLoaded);
    m_url = path;
    // mOutTime counts the seconds waited in update, as a second limit beside the time-out given to
    // the request itself.
    mOutTime = 0;
    engine::Log::debug("load NetNotice from url " + engine::redactUrl(path));
    m_request = engine::WebRequest::get(path, kTimeOutSeconds);
}

void ActiveDisplayLoader::update() {
    // finish resets m_request, so a later update stops here and the result can't be delivered
    // twice.
    if (!m_request) return;
    if (!m_request->isDone()) {
        mOutTime += world().time().deltaTime();
        if (mOutTime < kTimeOutSeconds) return;
    }
    finish();
}

// Runs once the request is done or the waiting time is used up. Errors and time-outs are only
// logged: loading still goes on to the packaged cards, with whatever net cards could be parsed.
void ActiveDisplayLoader::finish() {
    auto data = std::make_shared<ActiveDisplayData>();
    if (!m_request->isDone() || m_request->hasError()) {
        engine::Log::warning(m_request->hasError() ? m_request->error()
                                                   : "load notice " + engine::redactUrl(m_url) + " timeout");
    }
    const std::optional<std::int64_t> declared = m_request->declaredSize();
    // Checked before the body is parsed, so a document that announces too many bytes is dropped
    // whatever part of it has arrived. Without a declared size, the check in TryParseNetDocument
    // applies.
    if (declared && *declared > static_cast<std::int64_t>(kMaxDocumentBytes)) {
        engine::Log::error("active display: the notice document announces " + std::to_string(*declared) +
                           " bytes; its cards are ignored");
    } else {
        // Whatever arrived, also after a time-out or an error status.
        for (ActiveDisplayDataItem& card : TryParseNetDocument(m_request->bytes()))
            data->itemsFromNet.push_back(std::move(card));
    }
    // The callback moves to a local because the holder is given up before loadFormLocal calls it;
    // from here on nothing may depend on the loader's members surviving.
    OnLoaded onLoaded = std::move(m_onLoaded);
    // Only a request that timed out is still running here, and it has to be cancelled before its
    // handle is dropped.
    if (!m_request->isDone()) m_request->cancel();
    m_request.reset();
    mOutTime = 0;
    engine::destroy(gameObject());
    loadFormLocal(kLocalPath, onLoaded, data);
}

// ---- one card ----

void ActiveDisplayItem::describe(engine::Fields& f) {
    // The quoted names are keys of their own: renaming a C++ member does not rename its key, and
    // changing a key breaks the match with data that uses it.
    f.ref("_descRoot", &ActiveDisplayItem::_descRoot)
        .ref("_buttonReturn", &ActiveDisplayItem::_buttonReturn)
        .ref("_buttonGo", &ActiveDisplayItem::_buttonGo)
        .ref("_texture", &ActiveDisplayItem::_texture)
        .ref("_titleLb", &ActiveDisplayItem::_titleLb)
        .ref("_startTimeLb", &ActiveDisplayItem::_startTimeLb)
        .ref("_endTimeLb", &ActiveDisplayItem::_endTimeLb)
        .ref("_desLb", &ActiveDisplayItem::_desLb)
        .ref("_buttonsRoot", &ActiveDisplayItem::_buttonsRoot)
        .value("buttonOffset", &ActiveDisplayItem::buttonOffset);
}

// Empty fields leave the labels and picture as the template has them. SetPos must come last,
// because it reads the label texts and heights and hasLink, all of which are set here.
void ActiveDisplayItem::SetData(const ActiveDisplayDataItem& data) {
    m_data = data;
    if (!data.title.empty()) setText(_titleLb.get(), data.title);
    if (!data.imagepath.empty() && _texture) _texture->loadImage("active/" + data.imagepath);
    if (!data.content.empty()) setText(_desLb.get(), data.content);
    // Starts from an empty set of subscriptions, so filling the same card again does not add a
    // second handler to each button.
    m_clicks = {};
    engine::Ref<ActiveDisplayItem> self(this);
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self) self->Onclick();
    });
    if (_buttonReturn) m_clicks += _buttonReturn->onClicked.subscribe([self] {
        if (self) self->OnClickReturn();
    });
    hasLink = data.LinkType > 0;
    // Link type and parameter are read from m_data at the moment of the click, so the button
    // follows the card's current data.
    if (hasLink && _buttonGo) m_clicks += _buttonGo->onClicked.subscribe([self] {
        if (self && self->_OnClickGo) self->_OnClickGo(self->m_data.LinkType, self->m_data.Param);
    });
    if (data.isFormLocal) {
        const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(data.activeId);
        // A packaged card takes its times from the server's record, and only when both are set; a
        // cell made without a record reads 0 and leaves the labels alone.
        if (cell && cell->ActiveOpenData.start_time() > 0 && cell->ActiveOpenData.end_time() > 0) {
            const std::string pattern = core::LanguageUtil::Get("Consume_Active_Format");
            auto moment = [&](int64_t seconds) {
                // The record holds seconds and the conversion takes milliseconds: 1700000000
                // becomes 1700000000000, which needs the 64-bit type.
                return core::LanguageUtil::FormatTime(
                    core::TimeUtil::convertToLocal(core::TimeUtil::getUTCDateTime(seconds * 1000)), pattern);
            };
            setText(_startTimeLb.get(), core::LanguageUtil::Get("Consume_Active_StartTime",
                                                                {moment(cell->ActiveOpenData.start_time())}));
            setText(_endTimeLb.get(), core::LanguageUtil::Get("Consume_Active_EndTime",
                                                              {moment(cell->ActiveOpenData.end_time())}));
        }
    } else if (!data.startTime.empty() && !data.endTime.empty()) {
        setText(_startTimeLb.get(), data.startTime);
        setText(_endTimeLb.get(), data.endTime);
    }
    SetPos();
}

// Stacks the parts downwards, with y falling. With the end time at -80 and 24 high, the
// description goes to -104; if that is 60 high, its bottom is at -164. Buttons at -120 are then
// pushed down to -164, while buttons at -200 stay.
void ActiveDisplayItem::SetPos() {
    if (_desLb && _startTimeLb && _endTimeLb) {
        engine::Vec3 at = _endTimeLb->transform().localPosition();
        // With no end time shown, the description moves up into the start time's place instead of
        // leaving a gap.
        if (_endTimeLb->text().empty()) {
            at = _startTimeLb->transform().localPosition();
        } else {
            at.y -= static_cast<float>(_endTimeLb->height());
        }
        _desLb->transform().setLocalPosition(at);
    }
    if (_buttonsRoot && _desLb) {
        const float bottom = _desLb->transform().localPosition().y - static_cast<float>(_desLb->height());
        engine::Vec3 p = _buttonsRoot->transform().localPosition();
        if (p.y > bottom) _buttonsRoot->transform().setLocalPosition({0, bottom, p.z});
    }
    auto placeX = [](gui::UIButton* button, float x) {
        if (!button) return;
        engine::Vec3 p = button->transform().localPosition();
        button->transform().setLocalPosition({x, p.y, p.z});
    };
    // Without a link the return button stands alone in the middle. With a link the two buttons sit
    // either side of it: an offset of 90 gives -90 and 90.
    if (!hasLink) {
        placeX(_buttonReturn.get(), 0);
        if (_buttonGo) _buttonGo->gameObject()->setActive(false);
    } else {
        placeX(_buttonReturn.get(), -buttonOffset);
        placeX(_buttonGo.get(), buttonOffset);
        if (_buttonGo) _buttonGo->gameObject()->setActive(true);
    }
}

// Folds the description by scaling only its height between 0 and 1; x and z keep their values. If
// no tween can be started, the final scale is set at once.
void ActiveDisplayItem::showDesc(bool isShow) {
    if (!_descRoot) return;
    engine::Vec3 s = _descRoot->transform().localScale();
    if (!gui::TweenScale::Begin(*_descRoot, ActiveDisplayPopup::kTweenSeconds, {s.x, isShow ? 1.f : 0.f, s.z}))
        _descRoot->transform().setLocalScale({s.x, isShow ? 1.f : 0.f, s.z});
}

void ActiveDisplayItem::Onclick() {
    if (_OnClickItem) _OnClickItem(*this);
}

void ActiveDisplayItem::OnClickReturn() {
    if (_OnClickReturn) _OnClickReturn(*this);
}

void ActiveDisplayItem::setTouchEnabled(bool enabled) {
    if (auto* box = gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(enabled);
}

// ---- the board ----

void ActiveDisplayPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_itemRoot", &ActiveDisplayPopup::_itemRoot)
        .ref("_item", &ActiveDisplayPopup::_item)
        .ref("_itemsPanel", &ActiveDisplayPopup::_itemsPanel)
        .ref("_topClose", &ActiveDisplayPopup::_topClose)
        .ref("_bottomClose", &ActiveDisplayPopup::_bottomClose)
        .value("showDescOffset", &ActiveDisplayPopup::showDescOffset);
}

// The popup opens only from the load callback, so it appears after the download has finished or
// timed out, and not at all when the packaged document yields no card.
void ActiveDisplayPopup::showActiveDisplayPopup() {
    ActiveDisplayLoader::Load([](ActiveDisplayDataPtr data) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("activeDisplayData", data);
        ui::PanelManager::Instance().ShowPopup(kPath, bundle);
    });
}

// With no activities held the result is empty, net cards included. Otherwise net cards are always
// taken, while a packaged card needs its id among heldIds; an id without a card is skipped. The
// counter k runs on across both groups, and cards equal in both sort values keep the order in
// which they were added.
std::vector<ActiveDisplayPopup::OrderedCard> ActiveDisplayPopup::orderCards(const ActiveDisplayData& data,
                                                                           const std::vector<int>& heldIds) {
    std::vector<OrderedCard> out;
    if (heldIds.empty()) return out;
    int32_t k = 0;
    for (const ActiveDisplayDataItem& card : data.itemsFromNet) out.push_back({card, card.Sort, k++});
    for (int id : heldIds) {
        auto it = data.itemsFromLocal.find(id);
        if (it == data.itemsFromLocal.end()) continue;
        out.push_back({it->second, k++, it->second.Sort});
    }
    std::stable_sort(out.begin(), out.end(), [](const OrderedCard& a, const OrderedCard& b) {
        if (a.sortByOrder != b.sortByOrder) return a.sortByOrder < b.sortByOrder;
        return a.sort < b.sort;
    });
    return out;
}

void ActiveDisplayPopup::start() {
    engine::Transform* center = transform().find("Center");
    m_frame = ui::ScrollFrame::Create(center ? center : &transform());
    if (m_frame) {
        m_frame->SetTitleKey("Active_Display");
        m_frame->OnButtonCloseClick([this](engine::GameObject&) { Close(); });
    }
    onClick(_topClose.get(), [this] { Close(); });
    onClick(_bottomClose.get(), [this] { Close(); });
    // The template's collider gives the row height, used both to place the cards and to scroll to
    // one.
    if (_item) {
        if (auto* box = _item->gameObject()->getComponent<engine::BoxCollider>()) mIconSize = box->size();
    }
    if (_itemsPanel) _iconDrag = engine::Ref<ui::UIDragableObject>(_itemsPanel->getComponent<ui::UIDragableObject>());
    PanelBase::start();
}

void ActiveDisplayPopup::initialize(const core::BundlePtr& bundle) {
    // A bundle without the data leaves an earlier `datas` in place; with neither, no cards are
    // built.
    if (bundle && bundle->contains("activeDisplayData"))
        datas = bundle->getValue<ActiveDisplayDataPtr>("activeDisplayData");
    if (!datas) return;
    std::vector<int> held;
    for (const ActiveData::ActiveCell& cell : ActiveData::Instance().GetAllActive()) held.push_back(cell.ActiveId);
    if (!_item || !_itemRoot) return;
    // Covers the case where start has not yet measured the template. The value is stored too,
    // because iconMove needs the same height.
    float height = mIconSize.y;
    if (height <= 0)
        if (auto* box = _item->gameObject()->getComponent<engine::BoxCollider>()) height = mIconSize.y = box->size().y;
    // The template itself stays hidden; each clone is switched on separately below.
    _item->gameObject()->setActive(false);
    engine::Ref<ActiveDisplayPopup> self(this);
    int n = 0;
    for (const OrderedCard& card : orderCards(*datas, held)) {
        engine::GameObject* go = engine::instantiate(*_item->gameObject(), _itemRoot.get());
        auto* item = go ? go->getComponent<ActiveDisplayItem>() : nullptr;
        if (!item) continue;
        go->setActive(true);
        // Named by what it shows, so that scripts and tests can find a card.
        go->setName(card.data.isFormLocal ? "Card" + std::to_string(card.data.activeId)
                                          : "NetCard" + std::to_string(card.sortByOrder));
        item->sort = card.sort;
        item->sortByOrder = card.sortByOrder;
        // The index must equal the card's position in `items`, since otherIconMove compares that
        // position with currentIndex. This is why n grows only after a card has been added and a
        // clone without the component is passed over.
        item->index = n;
        go->transform().setLocalScale({1, 1, 1});
        // With a height of 120, the third card (n = 2) sits at -240; iconMove(2) later raises the
        // list to 240, which brings that card to the top.
        go->transform().setLocalPosition({0, -static_cast<float>(n) * height, 0});
        item->_OnClickItem = [self](ActiveDisplayItem& c) {
            if (self) self->OnClickItem(c);
        };
        item->_OnClickReturn = [self](ActiveDisplayItem&) {
            if (self) self->OnClickReturn();
        };
        item->_OnClickGo = [self](int linkType, int param) {
            if (self) self->OnClickGo(linkType, param);
        };
        // Presses and drags on a card move the list.
        if (_iconDrag) {
            engine::Ref<ui::UIDragableObject> drag = _iconDrag;
            gui::UIEventListener* listener = gui::UIEventListener::Get(*go);
            listener->setOnPress([drag](engine::GameObject&, bool pressed) {
                if (drag && drag->enabled()) drag->onPress(pressed);
            });
            listener->setOnDrag([drag](engine::GameObject&, engine::Vec2 delta) {
                if (drag && drag->enabled()) drag->onDrag(delta);
            });
        }
        item->SetData(card.data);
        item->showDesc(false);
        items.emplace_back(item);
        ++n;
    }
}

void ActiveDisplayPopup::Close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool ActiveDisplayPopup::onBackKey() {
    Close();
    return true;
}

void ActiveDisplayPopup::OnClickItem(ActiveDisplayItem& card) {
    // While a card is open, a tap on any card closes it and opens nothing.
    if (currentIndex != -1) {
        OnClickReturn();
        return;
    }
    card.showDesc(true);
    // Must be set before stopDrag and otherIconMove, which both read it: one to lock dragging, the
    // other to tell the open card from the rest.
    currentIndex = card.index;
    iconMove(card.index);
    hasShow = true;
    stopDrag();
    otherIconMove(-1);
}

// Slides the whole list to height y. When the tween ends, the cards that otherIconMove made deaf
// to touch respond again, and the drag object's spring is cancelled so that it doesn't pull the
// list away.
void ActiveDisplayPopup::moveListTo(float y) {
    if (!_itemRoot) return;
    // Each move takes a new number. If a second move starts before the first has reported its end,
    // the older callback sees a different number and does not re-enable touch in the middle of the
    // newer move.
    const int serial = ++m_moveSerial;
    engine::Ref<ActiveDisplayPopup> self(this);
    auto done = [self, serial] {
        if (!self || serial != self->m_moveSerial) return;
        for (auto& item : self->items)
            if (item) item->setTouchEnabled(true);
        if (self->_iconDrag) self->_iconDrag->CancelSpring();
    };
    engine::Vec3 p = _itemRoot->transform().localPosition();
    gui::TweenPosition* tween = gui::TweenPosition::Begin(*_itemRoot, kTweenSeconds, {p.x, y, p.z});
    if (!tween) {
        _itemRoot->transform().setLocalPosition({p.x, y, p.z});
        done();
        return;
    }
    tween->onFinished.set(done);
}

void ActiveDisplayPopup::iconMove(int sort) {
    if (!_itemRoot) return;
    // Remembers where the player had scrolled to, so that OnClickReturn can bring the list back;
    // it must be read before the move starts.
    tempPositonY = _itemRoot->transform().localPosition().y;
    moveListTo(static_cast<float>(sort) * mIconSize.y);
}

// Called with -1 on opening and 1 on closing. Cards below the open one shift by showDescOffset:
// with 300, a card at -360 goes to -660 and later returns to -360. Cards above stay in place, and
// all but the open one fade out or back in.
void ActiveDisplayPopup::otherIconMove(int movePos) {
    for (std::size_t n = 0; n < items.size(); ++n) {
        ActiveDisplayItem* item = items[n].get();
        if (!item) continue;
        const int i = static_cast<int>(n);
        if (i > currentIndex) {
            engine::Vec3 p = item->transform().localPosition();
            gui::TweenPosition::Begin(*item->gameObject(), kTweenSeconds,
                                      {p.x, p.y + static_cast<float>(movePos) * showDescOffset, p.z});
        }
        item->setTouchEnabled(false);
        if (i != currentIndex) gui::TweenAlpha::Begin(*item->gameObject(), kTweenSeconds, movePos == -1 ? 0.f : 1.f);
    }
}

// Undoes OnClickItem. otherIconMove has to run while currentIndex still names the open card; after
// the reset to -1 each card would count as lying below it and be shifted. stopDrag comes after the
// reset, since it allows dragging only at -1.
void ActiveDisplayPopup::OnClickReturn() {
    if (currentIndex != -1) {
        for (auto& item : items)
            if (item && item->index == currentIndex) item->showDesc(false);
        moveListTo(tempPositonY);
        tempPositonY = 0;
        otherIconMove(1);
    }
    hasShow = false;
    currentIndex = -1;
    stopDrag();
}

void ActiveDisplayPopup::stopDrag() {
    if (_iconDrag) _iconDrag->setEnabled(currentIndex == -1);
}

// The type is checked again because packaged cards don't pass the check in TryParseNetDocument. If
// no isLinkType hook is set, the link is tried unchecked. The popup closes whether or not a link
// was followed.
void ActiveDisplayPopup::OnClickGo(int linkType, int param) {
    const ActiveDisplayLinks& links = activeDisplayLinks();
    if (links.link && (!links.isLinkType || links.isLinkType(linkType))) links.link(linkType, param);
    Close();
}

// Returns a display copy of the row, prepared on first request and then served from m_display. An
// unknown id gives null and is not remembered, so the next call looks it up again.
std::shared_ptr<const db_configs::active_display_config> ActiveDisplayConfig::getActiveDisplayConfigData(int activeId) {
    if (auto it = m_display.find(activeId); it != m_display.end()) return it->second;
    std::shared_ptr<const db_configs::active_display_config> row = getRecord(activeId);
    if (!row) return nullptr;
    // The row is shared and const, so the changes go into a copy; the table's own texts stay as
    // they were loaded.
    auto shown = std::make_shared<db_configs::active_display_config>(*row);
    // A texture "spring" becomes "active/spring", while an empty name stays empty, so a caller can
    // still see that there is no picture.
    shown->set_activetex(shown->activetex().empty() ? std::string() : "active/" + shown->activetex());
    if (!shown->activedesc().empty()) shown->set_activedesc(core::LanguageUtil::FormatNewLine(shown->activedesc()));
    m_display[activeId] = shown;
    return shown;
}

// ActiveDisplayLoader is not listed, as LoadFrom adds it in code by its type and not by name.
void registerActiveDisplayComponents() {
    engine::ComponentTypes::add<ActiveDisplayItem>("ActiveDisplayItem");
    engine::ComponentTypes::add<ActiveDisplayPopup>("ActiveDisplayPopup");
}

}  // namespace features::activities

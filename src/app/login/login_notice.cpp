/*
 * Downloads the login notice file and parses it into a list of notices, handing the result to a
 * callback. Load creates a temporary game object whose update polls the request until it is done
 * or times out; finish then removes the object and calls back. A null result stands for no
 * address, a failed download or an unusable file alike. The status is shared by all loads and says
 * whether an attempt has ended, not whether it succeeded.
 */
#include "app/login/login_notice.h"
#include "app/hero_data/layer_services.h"

#include <pugixml.hpp>


#include "app/login/law_state_popup.h"
#include "core/md5.h"
#include "engine/ascii.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "platform/plat_form_interface.h"

namespace app {

namespace {

// The last child element of the name, or an empty node.
pugi::xml_node lastChild(const pugi::xml_node& parent, const char* name) {
    // Later elements win: of two "title" elements in a notice, the second is used. An empty parent
    // has no children, so lookups can be chained without a check in between.
    pugi::xml_node last;
    for (pugi::xml_node node : parent.children(name)) last = node;
    return last;
}

// A missing tag is logged and read as empty text, so the notice is kept with that field blank.
std::string childText(const pugi::xml_node& notice, const char* tag) {
    pugi::xml_node child = lastChild(notice, tag);
    if (!child) {
        engine::Log::error(std::string("login_notice.xml : can not find node \"") + tag +
                           "\" in node \"notice\"");
        return {};
    }
    return child.text().get();
}

// A decimal integer, 0 for empty or other text.
int decimalOrZero(std::string_view text) {
    return engine::parseDecimal<int>(text).value_or(0);
}

}  // namespace

LoginNoticeLoader::EM_LOAD_STATUS LoginNoticeLoader::status = LoginNoticeLoader::em_unload;

bool isWebAddress(const std::string& url) {
    // Something must follow the scheme.
    auto starts = [&](std::string_view scheme) {
        return url.size() > scheme.size() && engine::startsWithNoCase(url, scheme);
    };
    return starts("http://") || starts("https://");
}

LoginNoticeDataPtr LoginNoticeLoader::ParseNotices(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    pugi::xml_document doc;
    // pugixml never loads external entities; the doctype is skipped.
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) {
        engine::Log::error("login_notice.xml : \"RootNotice\" node list is error.");
        return nullptr;
    }
    pugi::xml_node root = lastChild(doc, "RootNotice");
    if (!root) {
        engine::Log::error("login_notice.xml : \"RootNotice\" node list is error.");
        return nullptr;
    }
    // Done before the board is checked, so a file without usable notices still sets the consent
    // text id. A lawState element with no readable number sets it to 0, not -1.
    if (pugi::xml_node law = lastChild(root, "lawState"))
        LawStatePopup::lawid = decimalOrZero(lastChild(law, "lawid").text().get());
    pugi::xml_node board = lastChild(root, "loginnotice");
    if (!board) {
        engine::Log::error("login_notice.xml : \"loginnotice\" node list is error.");
        return nullptr;
    }
    if (!board.child("notice")) {
        engine::Log::error("login_notice.xml : \"notice\" node list is error.");
        return nullptr;
    }
    auto data = std::make_shared<LoginNoticeData>();
    // The digest covers the raw bytes, so a change in spacing alone also gives a new signcode.
    data->signcode = core::md5UpperHex(bytes);
    for (pugi::xml_node notice : board.children("notice")) {
        // The values are matched to the item's fields by position, so their order here must follow
        // the order of declaration.
        data->items.push_back({childText(notice, "title"), childText(notice, "content"),
                               childText(notice, "image"), childText(notice, "url")});
    }
    return data;
}

// With no address the callback runs before Load returns and no object is created; otherwise it
// runs later, from update. Callers must cope with both.
void LoginNoticeLoader::Load(NoticeLoadedDelegate onLoaded) {
    const std::string& url = platform::PlatFormInterface::Instance().getUpdateInforUrl();
    if (url.empty()) {
        status = em_loaded;
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    engine::GameObject* holder = engine::GameObject::create("notice loader");
    status = em_loading;
    holder->addComponent<LoginNoticeLoader>()->startLoad(url, std::move(onLoaded));
}

void LoginNoticeLoader::startLoad(const std::string& url, NoticeLoadedDelegate onLoaded) {
    m_onLoaded = std::move(onLoaded);
    m_url = url;
    engine::Log::debug("load notice from url " + engine::redactUrl(url));
    mOutTime = 0;
    m_request = engine::WebRequest::get(url);
}

// A finished request is taken even when the time is already up. The second test, after the frame's
// time is added, lets the frame that crosses the limit end the wait at once instead of one frame
// later.
void LoginNoticeLoader::update() {
    if (!m_request) return;
    if (!m_request->isDone() && mOutTime < kTimeOutSeconds) {
        mOutTime += world().time().deltaTime();
        if (!m_request->isDone() && mOutTime < kTimeOutSeconds) return;
    }
    // Set before finish, so the callback already sees the attempt as ended, also after an error or
    // a timeout.
    status = em_loaded;
    LoginNoticeDataPtr data;
    if (!m_request->isDone() || m_request->hasError()) {
        engine::Log::warning(m_request->hasError()
                                 ? m_request->error()
                                 : "load notice " + engine::redactUrl(m_url) + " timeout");
    } else {
        data = ParseNotices(m_request->text());
    }
    finish(std::move(data));
}

// The callback is moved out and called last, when the request is dropped and the object is marked
// for destruction. With m_request empty, a further update returns at once, so the result is
// delivered a single time. A request still running, as after a timeout, is cancelled first.
void LoginNoticeLoader::finish(LoginNoticeDataPtr data) {
    NoticeLoadedDelegate onLoaded = std::move(m_onLoaded);
    mOutTime = 0;
    if (m_request && !m_request->isDone()) m_request->cancel();
    m_request.reset();
    engine::destroy(gameObject());
    if (onLoaded) onLoaded(std::move(data));
}

}  // namespace app

// Back to its default with the rest of the layer (app::services().reset()).
namespace {
// Resets the shared status alone; a load already under way is not stopped by it.
[[maybe_unused]] const bool kFiledLoginNotice0 = app::services().onReset(
    "app::LoginNoticeLoader", [] { app::LoginNoticeLoader::status = app::LoginNoticeLoader::em_unload; });
}  // namespace

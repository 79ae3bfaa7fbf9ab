// The login notices: the operator's notice board ("login_notice.xml"), downloaded from the
// update-information address before the platform login, and the consent text id it carries.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class WebRequest;
}

namespace app {

struct LoginNoticeDataItem {
    std::string title;
    std::string content;
    std::string imagepath;
    std::string url;
};

struct LoginNoticeData {
    std::string signcode;  // MD5 of the downloaded bytes, upper-case hexadecimal; kept only
    std::vector<LoginNoticeDataItem> items;
};
using LoginNoticeDataPtr = std::shared_ptr<LoginNoticeData>;

enum class LoginNoticeType : int { BanQuan = 0, Notice = 1 };

class LoginNoticeLoader : public engine::Component {
public:
    enum EM_LOAD_STATUS { em_unload = 0, em_loading = 1, em_loaded = 2, em_closed = 3 };
    using NoticeLoadedDelegate = std::function<void(LoginNoticeDataPtr)>;

    static constexpr double kTimeOutSeconds = 5.0;
    // em_closed: the notices are done with (dismissed, absent or skipped).
    static EM_LOAD_STATUS status;

    // Downloads the notices from the update-information address on a scene object "notice
    // loader" of its own and calls back once with them (null when there are none or the
    // download failed). Without an address: em_loaded and the callback with null at once.
    static void Load(NoticeLoadedDelegate onLoaded);

    // Reads the document: the notices of the last RootNotice's last loginnotice, and the
    // consent text id of its lawState (into LawStatePopup::lawid). Null when a part is
    // missing. Entities are never expanded.
    static LoginNoticeDataPtr ParseNotices(const std::string& bytes);

    void startLoad(const std::string& url, NoticeLoadedDelegate onLoaded);
    void update() override;

    double mOutTime = 0;
    const std::shared_ptr<engine::WebRequest>& request() const { return m_request; }

private:
    void finish(LoginNoticeDataPtr data);

    NoticeLoadedDelegate m_onLoaded;
    std::shared_ptr<engine::WebRequest> m_request;
    std::string m_url;
};

// True for an http or https address: the only links a notice may open or fetch.
bool isWebAddress(const std::string& url);

}  // namespace app

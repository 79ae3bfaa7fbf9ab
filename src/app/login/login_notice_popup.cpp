/*
 * Turns a loaded notice list into a column of rows and runs the two-page popup around them.
 * refresh builds the rows from the template when the list is new, stacks them through onResize and
 * lets showPage bring up the page held in mNoticeType. Pictures arrive later through a row's
 * loadPicture routine, which moves that row's label and button and then has the popup stack the
 * rows again. Closing the popup sets the shared LoginNoticeLoader::status before NOTICE_BE_CLOSED
 * goes out, and the login screen depends on that order.
 */
#include "app/login/login_notice_popup.h"
#include "app/hero_data/layer_services.h"

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/render/texture.h"
#include "engine/web_assets.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"

namespace app {

namespace {
// The default opener: the address goes to the log only, its query redacted.
void logAddress(const std::string& url) {
    engine::Log::info("open address " + engine::redactUrl(url));
}
}  // namespace

// Hands out a reference to a function-local static, so assigning to the result replaces the opener
// for all items. An empty function may be assigned too: onGo tests it before the call.
std::function<void(const std::string&)>& LoginNoticeItem::openAddress() {
    static std::function<void(const std::string&)> open = logAddress;
    return open;
}

void LoginNoticeItem::describe(engine::Fields& f) {
    f.ref("textContent", &LoginNoticeItem::textContent);
    f.ref("image", &LoginNoticeItem::image);
    f.ref("buttonGo", &LoginNoticeItem::buttonGo);
    f.value("ItemHeightOffice", &LoginNoticeItem::ItemHeightOffice);
}

void LoginNoticeItem::start() {
    if (!buttonGo) return;
    engine::Ref<LoginNoticeItem> self(this);
    gui::UIEventListener::Get(*buttonGo)->setOnClick([self](engine::GameObject&) {
        if (self) self->onGo();
    });
}

void LoginNoticeItem::onGo() {
    // The link comes from a downloaded document: only web addresses are opened.
    if (!isWebAddress(mUrl)) {
        engine::Log::warning("notice link refused: not an http or https address");
        return;
    }
    if (auto& open = openAddress()) open(mUrl);
}

void LoginNoticeItem::setContent(const std::string& content, const std::string& imgpath,
                                 const std::string& url, bool) {
    flag = url.empty();
    if (image) image->gameObject()->setActive(false);
    // The label's resting height is noted before a picture can move it. SetPosition subtracts the
    // picture from this value and not from the current position, so running it again does not push
    // the text further down.
    if (textContent) m_labelY = textContent->transform().localPosition().y;
    if (!imgpath.empty()) startRoutine(loadPicture(imgpath), "loadPicture");
    if (buttonGo) buttonGo->setActive(!url.empty());
    mUrl = url;
    if (!content.empty() && textContent) textContent->setText(content);
    SetPosition();
}

// The address is taken by value because the routine outlives the call that started it; a reference
// would dangle after the first co_await.
engine::Routine LoginNoticeItem::loadPicture(std::string url) {
    // The address comes from a downloaded document: only web addresses are fetched.
    if (!isWebAddress(url)) {
        engine::Log::warning("notice picture refused: not an http or https address");
        co_return;
    }
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::get(url);
    co_await request;
    engine::WebAsset<engine::Texture2D> picture = engine::textureFromRequest(*request, false);
    if (!picture) {
        engine::Log::warning("notice picture not loaded: " + picture.error);
        co_return;
    }
    mTex = picture.asset;
    if (image) {
        image->setMainTexture(mTex);
        image->setDimensions(mTex->width(), mTex->height());
        image->gameObject()->setActive(true);
    }
    // Both calls need the picture's size set above: SetPosition reads the image widget's height,
    // and the popup's onHeightChanged handler asks height(), which counts mTex.
    SetPosition();
    if (onHeightChanged) onHeightChanged(*this);
}

// Places picture, text and button under each other. With m_labelY at -10, a picture 200 high and
// text 60 high, the label goes to -210 and the button to -270; without a picture the button sits
// at -70.
void LoginNoticeItem::SetPosition() {
    if (!textContent) return;
    engine::Vec3 label = textContent->transform().localPosition();
    if (mTex && image) {
        label.y = m_labelY - static_cast<float>(image->height());
        textContent->transform().setLocalPosition(label);
    }
    if (buttonGo) buttonGo->transform().setLocalPosition({0, label.y - textContent->printedSize().y, 0});
}

float LoginNoticeItem::height() {
    // For example 40 of ItemHeightOffice, 60 of text, 200 of picture and a 50 high collider give
    // 350.
    float h = ItemHeightOffice;
    if (textContent) h += textContent->printedSize().y;
    if (mTex) h += static_cast<float>(mTex->height());
    if (buttonGo)
        if (auto* box = buttonGo->getComponent<engine::BoxCollider>()) h += box->size().y;
    return h;
}

void LoginNoticePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("banQuanTrans", &LoginNoticePopup::banQuanTrans);
    f.ref("NoticeTrans", &LoginNoticePopup::NoticeTrans);
    f.ref("buttonOK", &LoginNoticePopup::buttonOK);
    f.ref("noticePrefab", &LoginNoticePopup::noticePrefab);
}

void LoginNoticePopup::bindWidgets() {
    if (noticePrefab) noticePrefab->gameObject()->setActive(false);
    engine::GameObject* offset = bindObject("Offset");
    mScrollFrame = ui::ScrollFrame::Create(offset ? &offset->transform() : &transform());
    // In front of the frame's own touch box, which would take the tap otherwise.
    if (mScrollFrame) mScrollFrame->AdjustButtonCloseZAxis(-1);
}

void LoginNoticePopup::bindEvents() {
    onClick(buttonOK.get(), [this] { onBack(); });
    if (mScrollFrame) mScrollFrame->OnButtonCloseClick([this](engine::GameObject&) { onBack(); });
}

void LoginNoticePopup::initialize(const core::BundlePtr& bundle) {
    m_notice = bundle ? bundle->getValue<LoginNoticeDataPtr>("notice") : nullptr;
    // Reading the type only with a notice list also covers the null bundle, since m_notice is null
    // then.
    if (m_notice) mNoticeType = static_cast<LoginNoticeType>(bundle->getValue<int>("noticeType"));
}

void LoginNoticePopup::refresh() {
    if (!m_notice) return;
    // Compares the pointer, not the content: turning the page calls refresh again with the same
    // list, and the rows with their fetched pictures stay.
    if (m_rowsOf != m_notice) buildRows();
    onResize();
    showPage(mNoticeType);
}

void LoginNoticePopup::buildRows() {
    m_rowsOf = m_notice;
    for (auto& item : mNotices)
        if (item) engine::destroy(item->gameObject());
    mNotices.clear();
    if (!noticePrefab) return;
    engine::GameObject& proto = *noticePrefab->gameObject();
    engine::GameObject* parent = proto.transform().parent() ? proto.transform().parent()->gameObject() : nullptr;
    for (const LoginNoticeDataItem& data : m_notice->items) {
        engine::GameObject* go = engine::instantiate(proto, parent);
        go->transform().setLocalRotation(proto.transform().localRotation());
        go->transform().setLocalScale(proto.transform().localScale());
        // The template itself was switched off in bindWidgets, so the copy is switched on
        // explicitly.
        go->setActive(true);
        auto* item = go->getComponent<LoginNoticeItem>();
        if (!item) continue;
        item->setContent(data.content, data.imagepath, data.url, false);
        engine::Ref<LoginNoticePopup> self(this);
        // A picture that arrives late makes its row taller, so the rows below have to move down.
        item->onHeightChanged = [self](LoginNoticeItem&) {
            if (self) self->onResize();
        };
        mNotices.emplace_back(item);
    }
}

void LoginNoticePopup::showPage(LoginNoticeType type) {
    const bool notices = type == LoginNoticeType::Notice;
    if (mScrollFrame) {
        mScrollFrame->SetTitleKey(notices ? "LoginNotice" : "LoginNoticeBanQuanTitle");
        mScrollFrame->ResizeHeight(notices ? NOTICE_HEIGHT : BANQUAN_HEIGHT);
    }
    // The page not shown is scaled to zero and its object stays active.
    const engine::Vec3 shown{1, 1, 1}, hidden{0, 0, 0};
    if (banQuanTrans) banQuanTrans->setLocalScale(notices ? hidden : shown);
    if (NoticeTrans) NoticeTrans->setLocalScale(notices ? shown : hidden);
}

// Stacks the rows downwards from 0: rows 350 and 150 high put the second at -350 and a third at
// -500. A destroyed row is skipped and leaves no gap.
void LoginNoticePopup::onResize() {
    float y = 0;
    for (auto& item : mNotices) {
        if (!item) continue;
        item->transform().setLocalPosition({0, y, 0});
        y -= item->height();
    }
}

void LoginNoticePopup::onBack() {
    if (mNoticeType == LoginNoticeType::BanQuan) {
        mNoticeType = LoginNoticeType::Notice;
        refresh();
        return;
    }
    // One close however often the button is pressed in the 0.1 s before the popup goes.
    if (m_closing) return;
    m_closing = true;
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this);
    // Must precede the message: the login screen answers NOTICE_BE_CLOSED with TryLoginPlatform,
    // which returns at once unless the status is em_closed.
    LoginNoticeLoader::status = LoginNoticeLoader::em_closed;
    core::MsgManager::Instance().SendMsg(core::MsgID::NOTICE_BE_CLOSED);
}

bool LoginNoticePopup::onBackKey() {
    onBack();
    return true;
}

}  // namespace app

// Back to its default with the rest of the layer (app::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset at program start.
[[maybe_unused]] const bool kFiledLoginNoticePopup0 = app::services().onReset(
    "app::LoginNoticeItem::openAddress", [] { app::LoginNoticeItem::openAddress() = app::logAddress; });
}  // namespace

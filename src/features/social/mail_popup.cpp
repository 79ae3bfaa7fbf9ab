/*
 * Draws the mailbox as a column of rows copied from a template, and one mail's content with its
 * attachments. Opening the box only sends the request; rows appear when MAIL_RESET arrives, and a
 * click asks for the content, whose reply opens the second popup. Rebuilding and deleting both
 * take m_lock and end in setLock(false), which applies what was put off meanwhile. The rows,
 * mMails and the list in PlayerData are separate copies, so a change to one does not reach the
 * others by itself.
 */
#include "features/social/mail_popup.h"

#include <algorithm>

#include "config/db_configs.pb.h"

#include "assets/audio_manager.h"
#include "assets/background_tex_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_controls.h"
#include "features/social/mail_handlers.h"
#include "features/social/mail_texts.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::social {

namespace {

// A mail is identified by id and type together, so equal ids of different types are different
// mails. The sub-type plays no part.
bool sameMail(const module_mail::PBMailInfo& mail, const app::PlayerData::DeletedMail& d) {
    return mail.mailid() == d.MailID && mail.mailtype() == d.MailType;
}

// Does nothing when there is no audio manager.
void playAudio(int id) {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(id);
}

}  // namespace

// ---- MailListItem ----

void MailListItem::SetData(const module_mail::PBMailInfo& mail) {
    // The row keeps its own copy, which later serves as the key for deletion and as the source of
    // the content request. The row is filled here both when it is built and again on a click, so
    // each widget is set for either state.
    mailInfo = mail;
    const bool read = mail.mailstatus() == 2;
    if (gui::UILabel* time = mTimeLabel.get()) {
        time->setText(MailTextBuilder::age(mail.sendtime(), core::TimeUtil::getUTCTimeNow()));
    }
    if (gui::UISprite* icon = mMailIcon.get()) {
        icon->setSpriteName(read ? "frame_youjianyidu" : "frame_youjianweidu");
    }
    if (mEnclosureIcon) ui::setShown(mEnclosureIcon->gameObject(), mail.be_attached());
    const MailTexts texts = MailTextBuilder::texts(mail);
    if (gui::UILabel* name = mNameLabel.get()) name->setText(texts.listSender);
    if (gui::UILabel* title = mTittleLabel.get()) {
        // An unread title gets a colour tag in front; a read one keeps the label's own colour.
        title->setText(read ? texts.listTitle : "[fde700]" + texts.listTitle);
    }
}

void MailListItem::onClick() {
    if (onClicked) onClicked(*this);
}

void MailListItem::describe(engine::Fields& f) {
    // The strings are the template's field keys and are independent of the member names. mHeight
    // goes in as a plain value; both the layout and the closing of gaps take the row step from it.
    f.ref("mTittleLabel", &MailListItem::mTittleLabel)
        .ref("mNameLabel", &MailListItem::mNameLabel)
        .ref("mTimeLabel", &MailListItem::mTimeLabel)
        .ref("mEnclosureIcon", &MailListItem::mEnclosureIcon)
        .ref("mMailIcon", &MailListItem::mMailIcon)
        .value("mHeight", &MailListItem::mHeight);
}

// ---- MailPopup ----

void MailPopup::bindWidgets() {}

void MailPopup::bindEvents() {
    onClick(mCloseBtn.get(), [this] { close(); });
    // MailReceive posts both messages after it has changed PlayerData, so the callbacks ignore the
    // bundle and read the state there.
    subscribe(core::MsgID::MAIL_DELETE, [this](int32_t, const core::BundlePtr&) { onMailDelete(); });
    subscribe(core::MsgID::MAIL_RESET, [this](int32_t, const core::BundlePtr&) { onMailReset(); });
}

void MailPopup::initialize(const core::BundlePtr&) {
    if (noticeLabel) noticeLabel->setText(core::LanguageUtil::Get("MailNotice"));
    // The template stays hidden; showMailList sets the active state of each copy itself.
    if (mMailItem) mMailItem->gameObject()->setActive(false);
    // The list asked for now replaces every earlier deletion.
    app::PlayerData::Instance().delMail.clear();
    playAudio(3013);
    MailRequests::GetMailList();
}

void MailPopup::refresh() {
    if (notice) ui::setShown(notice, mMailItems.empty());
}

// The swap empties the shared records, so each deletion is handled once. Under the lock they move
// to m_pendingDeletes and wait for setLock(false).
void MailPopup::onMailDelete() {
    std::vector<app::PlayerData::DeletedMail> records;
    records.swap(app::PlayerData::Instance().delMail);
    if (m_lock) {
        m_pendingDeletes.insert(m_pendingDeletes.end(), records.begin(), records.end());
        return;
    }
    DeleteMail(records);
}

void MailPopup::onMailReset() {
    if (m_lock) {
        m_is2Reset = true;
        return;
    }
    showMailList();
}

// A waiting rebuild wins over waiting deletions, because MailReceive has already taken the deleted
// mails out of the list it reads. The flag and the pending records are cleared before the calls
// below: showMailList and DeleteMail both end in setLock(false) and would otherwise find the same
// work again and recurse.
void MailPopup::setLock(bool lock) {
    m_lock = lock;
    if (lock) return;
    if (m_is2Reset) {
        m_is2Reset = false;
        m_pendingDeletes.clear();  // the rebuild draws the list as it stands
        showMailList();
        return;
    }
    if (m_pendingDeletes.empty()) return;
    std::vector<app::PlayerData::DeletedMail> pending;
    pending.swap(m_pendingDeletes);
    DeleteMail(pending);
}

// Discards all rows and builds them anew from PlayerData. The lock is held until the last line,
// which may start another rebuild if one was asked for meanwhile.
void MailPopup::showMailList() {
    if (m_lock) return;
    m_lock = true;
    for (engine::Ref<MailListItem>& row : mMailItems) {
        if (row) engine::destroyNow(row->gameObject());
    }
    mMailItems.clear();
    mMails = app::PlayerData::Instance().MailList();
    // Unread mails come first, then the newest; type and id settle ties so the order is the same
    // on every rebuild. An unread mail sent at 100 thus stands above a read one sent at 900.
    // Sorting precedes the cut to kMaxItemNum, so the mails left without a row are the last in
    // this order.
    std::stable_sort(mMails.begin(), mMails.end(),
                     [](const module_mail::PBMailInfo& a, const module_mail::PBMailInfo& b) {
                         const bool aRead = a.mailstatus() == 2, bRead = b.mailstatus() == 2;
                         if (aRead != bRead) return !aRead;
                         if (a.sendtime() != b.sendtime()) return a.sendtime() > b.sendtime();
                         if (a.mailtype() != b.mailtype()) return a.mailtype() < b.mailtype();
                         return a.mailid() < b.mailid();
                     });
    if (engine::Transform* root = mMailListDragRoot.get()) {
        engine::Vec3 p = root->localPosition();
        root->setLocalPosition({p.x, kDragRootY, p.z});
    }
    MailListItem* proto = mMailItem.get();
    if (proto && mMailListDragRoot) {
        // With 40 mails, 30 rows are built, 26 of them active and 4 hidden until deletions move
        // them up. mMails still holds all 40.
        const int n = std::min<int>(static_cast<int>(mMails.size()), kMaxItemNum);
        for (int i = 0; i < n; ++i) {
            engine::GameObject* copy =
                engine::instantiate(*proto->gameObject(), mMailListDragRoot->gameObject());
            copy->setName("MailItem" + std::to_string(i));
            copy->setActive(i < kShownItemNum);
            copy->transform().setLocalScale({1, 1, 1});
            // Rows hang downwards with a gap of 10: at the default height of 120, row 0 is at 0,
            // row 1 at -130 and row 3 at -390.
            copy->transform().setLocalPosition(
                {0, static_cast<float>(-i * (proto->mHeight + 10)), 0});
            auto* row = copy->getComponent<MailListItem>();
            engine::Ref<MailPopup> self(this);
            // The callback holds a reference to the popup and tests it before use, since it is
            // stored in the row and not in the popup.
            row->onClicked = [self](MailListItem& item) {
                if (self) self->MailItemClick(item);
            };
            row->SetData(mMails[static_cast<std::size_t>(i)]);
            mMailItems.emplace_back(row);
        }
    }
    refresh();
    setLock(false);
}

// Works in passes: find the matching rows, move the others up, then destroy and erase. Positions
// are changed while the indices still match the old layout. Records that match no row leave the
// rows alone.
void MailPopup::DeleteMail(const std::vector<app::PlayerData::DeletedMail>& list) {
    if (list.empty()) return;
    m_lock = true;
    std::vector<std::size_t> matched;
    for (std::size_t i = 0; i < mMailItems.size(); ++i) {
        MailListItem* row = mMailItems[i].get();
        if (!row) continue;
        if (std::any_of(list.begin(), list.end(),
                        [&](const auto& d) { return sameMail(row->mailInfo, d); })) {
            matched.push_back(i);
        }
    }
    if (!matched.empty()) {
        // sum grows by one row step for each deleted row passed, so a surviving row rises by the
        // height removed above it. With steps of 130 and rows 1 and 3 of five deleted, row 2 goes
        // from -260 to -130 and row 4 from -520 to -260. Rows above the first deletion do not
        // move.
        float sum = 0;
        for (std::size_t i = 0; i < mMailItems.size(); ++i) {
            MailListItem* row = mMailItems[i].get();
            if (!row) continue;
            if (std::find(matched.begin(), matched.end(), i) != matched.end()) {
                sum += static_cast<float>(row->mHeight + 10);
            } else if (sum != 0) {
                engine::Vec3 p = row->transform().localPosition();
                row->transform().setLocalPosition({p.x, p.y + sum, p.z});
            }
        }
        // When the top row goes, the list returns to its starting height so that the new first row
        // is in place.
        if (matched.front() == 0 && mMailListDragRoot) {
            engine::Vec3 p = mMailListDragRoot->localPosition();
            mMailListDragRoot->setLocalPosition({p.x, kDragRootY, p.z});
        }
        // Erasing from the back keeps the smaller indices in matched valid.
        for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
            if (MailListItem* row = mMailItems[*it].get()) engine::destroyNow(row->gameObject());
            mMailItems.erase(mMailItems.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        mMails.erase(std::remove_if(mMails.begin(), mMails.end(),
                                    [&](const module_mail::PBMailInfo& m) {
                                        return std::any_of(list.begin(), list.end(),
                                                           [&](const auto& d) { return sameMail(m, d); });
                                    }),
                     mMails.end());
        // Rows beyond the shown ones come into view as the gap closes.
        for (std::size_t i = 0; i < mMailItems.size(); ++i) {
            if (mMailItems[i]) mMailItems[i]->gameObject()->setActive(i < kShownItemNum);
        }
    }
    refresh();
    setLock(false);
    // Refills the box when few rows remain but the player has more mails than that. From 40 mails
    // with 30 rows, deleting 15 shown ones leaves 15 rows and 25 mails, so a rebuild shows 25.
    // This follows the unlock because showMailList returns at once while the lock is held.
    if (static_cast<int>(mMailItems.size()) <= kResetPreNum &&
        app::PlayerData::Instance().MailList().size() > static_cast<std::size_t>(kResetPreNum) &&
        !m_lock) {
        showMailList();
    }
}

void MailPopup::MailItemClick(MailListItem& item) {
    // Works on a copy, marks it read and hands it back through SetData, so the row changes at once
    // without waiting for the content reply. The matching entry in mMails is marked too.
    module_mail::PBMailInfo mail = item.mailInfo;
    mail.set_mailstatus(2);
    for (module_mail::PBMailInfo& m : mMails) {
        if (m.mailid() == mail.mailid() && m.mailtype() == mail.mailtype()) m.set_mailstatus(2);
    }
    item.SetData(mail);
    MailRequests::GetMailContent(mail);
}

void MailPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool MailPopup::onBackKey() {
    close();
    return true;
}

void MailPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mCloseBtn", &MailPopup::mCloseBtn)
        .ref("mMailItem", &MailPopup::mMailItem)
        .ref("mMailListDragRoot", &MailPopup::mMailListDragRoot)
        .ref("notice", &MailPopup::notice)
        .ref("noticeLabel", &MailPopup::noticeLabel);
}

// ---- MailContentPopup ----

const module_mail::PBMailInfo* MailContentPopup::mail() const {
    // Null when there is no reply or it carries no mail; callers must test for that. The pointer
    // looks into m_data and lives only as long as that reply does.
    return m_data && m_data->has_maildetail() ? &m_data->maildetail() : nullptr;
}

void MailContentPopup::bindEvents() {
    onClick(mGetBtn.get(), [this] { onGet(); });
    onClick(mBack.get(), [this] { close(); });
    onClick(mLeft.get(), [this] { moveItems(-1); });
    onClick(mRight.get(), [this] { moveItems(1); });
}

void MailContentPopup::initialize(const core::BundlePtr&) {
    // Shares ownership of the reply, so the popup keeps showing this mail even if curMail is later
    // replaced.
    m_data = app::PlayerData::Instance().curMail;
    const module_mail::PBMailInfo* shown = mail();
    if (!shown) return;
    if (ui::UITextureSpecify* bg = BG_Girl.get()) {
        auto table = config::ProtoManager::Instance().getProto<assets::BackgroundTexConfig>();
        // The background is looked up by mail type plus 1000, so type 3 asks for 1003. An empty
        // path falls back to entry 1001, and without a table the image is left as it is.
        std::string path = table ? table->GetTexPath(static_cast<int32_t>(shown->mailtype()) + 1000)
                                 : std::string();
        if (path.empty() && table) path = table->GetTexPath(1001);
        if (!path.empty()) bg->loadImage(path);
    }
    // The attachments, laid out once.
    if (_proto) _proto->gameObject()->setActive(false);
    if (ItemRoot) ItemRoot->setLocalPosition({0, 0, 0});
    const auto& items = shown->props_list().props_list();
    for (int i = 0; i < items.size(); ++i) {
        if (!_proto || !ItemRoot) break;
        engine::GameObject* copy = engine::instantiate(*_proto->gameObject(), ItemRoot->gameObject());
        copy->setActive(true);
        copy->transform().setLocalScale({0.8f, 0.8f, 0.8f});
        // With ItemRoot at 0 the first four items sit at -150, -50, 50 and 150, centred in the
        // view; a fifth starts at 250.
        copy->transform().setLocalPosition({i * spaceX - 150, 0, 0});
        auto* control = copy->getComponent<items::ItemCtrlBase>();
        control->setType(items[i].props_type());
        control->setItemId(items[i].props_info_id());
        control->setItemNum(items[i].props_num());
        control->setDragRoot(DropItemPanel.get());
        _comItemArray.emplace_back(control);
    }
}

void MailContentPopup::refresh() {
    const module_mail::PBMailInfo* shown = mail();
    const int n = shown ? shown->props_list().props_list_size() : 0;
    if (shown) {
        const MailTexts texts = MailTextBuilder::texts(*shown);
        if (mTittleLabel) mTittleLabel->setText(texts.popupTitle);
        if (mContentLabel) mContentLabel->setText(texts.popupBody);
    }
    // The claim button and the background need at least one attachment; the arrows need more than
    // the four that fit.
    ui::setShown(mGetBtn, n > 0);
    ui::setShown(background, n > 0);
    ui::setShown(mLeft, n > count);
    ui::setShown(mRight, n > count);
}

bool MailContentPopup::moveItems(int direction) {
    const module_mail::PBMailInfo* shown = mail();
    if (!shown || !ItemRoot) return false;
    const int n = shown->props_list().props_list_size();
    engine::Vec3 p = ItemRoot->localPosition();
    const float x = p.x + static_cast<float>(direction) * spaceX;
    // The row may move from 0 down to the point where the last item reaches the fourth place. With
    // 6 items the limit is 100 * (4 - 6) = -200, so x can be 0, -100 or -200. With 4 or fewer the
    // limit is not below 0 and neither direction moves.
    if (x > 0 || x < spaceX * static_cast<float>(count - n)) return false;
    ItemRoot->setLocalPosition({x, p.y, p.z});
    return true;
}

void MailContentPopup::onGet() {
    const module_mail::PBMailInfo* shown = mail();
    if (!shown) return;
    // Closes without waiting for the server's reply, but only if the guard returned true;
    // otherwise the popup stays open.
    if (MailRequests::GetMailAwards(*shown, m_claim)) close();
}

void MailContentPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool MailContentPopup::onBackKey() {
    close();
    return true;
}

void MailContentPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mTittleLabel", &MailContentPopup::mTittleLabel)
        .ref("mContentLabel", &MailContentPopup::mContentLabel)
        .ref("BG_Girl", &MailContentPopup::BG_Girl)
        .ref("mGetBtn", &MailContentPopup::mGetBtn)
        .ref("mBack", &MailContentPopup::mBack)
        .ref("mLeft", &MailContentPopup::mLeft)
        .ref("mRight", &MailContentPopup::mRight)
        .ref("_proto", &MailContentPopup::_proto)
        .ref("ItemRoot", &MailContentPopup::ItemRoot)
        .ref("DropItemPanel", &MailContentPopup::DropItemPanel)
        .ref("background", &MailContentPopup::background);
}

}  // namespace features::social

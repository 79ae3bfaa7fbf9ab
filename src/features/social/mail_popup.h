// The mailbox ("panels/MailPopup"), its rows and one mail's content ("panels/MailContentPopup").
// The box asks for the list each time it opens and draws it when the list arrives; a claimed or
// deleted mail's row goes, the rows below it closing the gap. Rebuilds and deletions hold a
// lock, so a list or delete message that arrives meanwhile is applied once the lock goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/player_data.h"
#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_mail.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class UITextureSpecify;
}

namespace features::items {
class ItemCtrlBase;
}  // namespace features::items
namespace features::social {

// One row of the mailbox; the template's drag forwarder passes drags to the list.
class MailListItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> mTittleLabel, mNameLabel, mTimeLabel;  // the template's field keys
    engine::Ref<gui::UISprite> mEnclosureIcon, mMailIcon;
    int mHeight = 120;
    module_mail::PBMailInfo mailInfo;
    std::function<void(MailListItem&)> onClicked;

    void SetData(const module_mail::PBMailInfo& mail);
    void onClick() override;
    static void describe(engine::Fields& f);
};

class MailPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/MailPopup";
    static constexpr float kDragRootY = -195;  // mMailListDragRooty
    static constexpr int kMaxItemNum = 30;     // maxItemNum
    static constexpr int kShownItemNum = 26;
    static constexpr int kResetPreNum = 15;    // resetPreNum

    engine::Ref<engine::GameObject> mCloseBtn, notice;
    engine::Ref<MailListItem> mMailItem;
    engine::Ref<engine::Transform> mMailListDragRoot;
    engine::Ref<gui::UILabel> noticeLabel;

    std::vector<engine::Ref<MailListItem>> mMailItems;
    std::vector<module_mail::PBMailInfo> mMails;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void showMailList();
    // Removes the rows of the deleted mails, closing the gaps.
    void DeleteMail(const std::vector<app::PlayerData::DeletedMail>& list);
    void MailItemClick(MailListItem& item);
    bool isLock() const { return m_lock; }
    // Taking the lock; releasing it applies what came meanwhile (a rebuild, else the deletions).
    void setLock(bool lock);

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void onMailDelete();
    void onMailReset();
    void close();

    bool m_lock = false;
    bool m_is2Reset = false;
    std::vector<app::PlayerData::DeletedMail> m_pendingDeletes;
};

class MailContentPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/MailContentPopup";
    static constexpr int count = 4;         // attachments visible at once
    static constexpr float spaceX = 100;    // the attachments' spacing

    engine::Ref<gui::UILabel> mTittleLabel, mContentLabel;
    engine::Ref<ui::UITextureSpecify> BG_Girl;
    engine::Ref<engine::GameObject> mGetBtn, mBack, mLeft, mRight, background, DropItemPanel;
    engine::Ref<items::ItemCtrlBase> _proto;
    engine::Ref<engine::Transform> ItemRoot;
    std::vector<engine::Ref<items::ItemCtrlBase>> _comItemArray;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Moves the attachment row by one spacing (-1 left, +1 right) when it stays in range.
    bool moveItems(int direction);
    const module_mail::PBMailInfo* mail() const;

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void onGet();
    void close();

    std::shared_ptr<const module_mail::PBMsgS2CQueryMailContentRes> m_data;
    net::PendingRequest m_claim{{core::MsgID::MAIL_DELETE}, 10, "mail claim"};
};

}  // namespace features::social

/*
 * Runs the invite page, the redeem dialog and the award list. The page shows the code stored for
 * the current role at once and asks the service how many players were invited; the answer goes
 * into the static activeNum, which the award rows read whenever they draw their progress. The
 * award list is built by its own start, so the page has it redrawn when the answer arrives.
 * Requests go through a FriendInviteHelper on the same game object, and since answers come later,
 * the callbacks hold a Ref and test it before they touch the page or dialog.
 */
#include "features/social/friend_invite_page.h"

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/transform.h"
#include "features/items/item_controls.h"
#include "features/social/friend_invite.h"
#include "features/social/friend_invite_award_config.h"
#include "features/social/friend_share.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::social {
namespace {

using engine::Log;
using Award = db_configs::friend_invite_config;

void onClickOf(engine::GameObject* go, std::function<void()> fn) {
    // A widget that was not assigned is passed over, so a layout may leave out a button.
    if (!go) return;
    gui::UIEventListener::Get(*go)->setOnClick([fn = std::move(fn)](engine::GameObject&) { fn(); });
}

std::int64_t currentRoleId() { return app::PlayerData::Instance().roleId; }

}  // namespace

std::string FriendGeneralize::mInviteKey;
int FriendGeneralize::activeNum = 0;

void FriendGeneralize::resetShared() {
    // This clears the shared values in memory only. The preferences keep their entries, and the
    // next start reads the code back from them.
    mInviteKey.clear();
    activeNum = 0;
}

// ---- FriendGeneralize ----

void FriendGeneralize::start() {
    const std::int64_t roleId = currentRoleId();
    // The entries are kept by role, so two roles on one device do not see each other's code: role
    // 42 uses "InviteKey_42" and "InviteKeyEndTime_42".
    mInviteKey = engine::Preferences::getString(storedKeyName(roleId));
    // The count starts again from 0 so that a number from an earlier opening is not shown while
    // the new answer is under way.
    activeNum = 0;
    if (m_endTimeLabel) m_endTimeLabel->setText(engine::Preferences::getString(storedEndTimeName(roleId)));
    if (m_codeLabel) m_codeLabel->setText(mInviteKey);
    onClickOf(m_tabInvite.get(), [this] { onChangeTab(0); });
    onClickOf(m_tabAward.get(), [this] { onChangeTab(1); });
    onChangeTab(0);
    onClickOf(m_btnExplain.get(), [this] { onExplain(); });
    onClickOf(m_btnGenerate.get(), [this] { onGenerate(); });
    onClickOf(m_btnUse.get(), [this] { onUse(); });
    if (m_shareRoot) FriendShareButton::Create(m_shareRoot->transform(), m_shareRoot->transform());
    engine::Ref<FriendGeneralize> self(this);
    helper()->tryGetAmount([self](int amount) {
        // The count is static, so it can be stored even when the page is already gone; only the
        // redraw needs the page.
        activeNum = amount;
        // The award rows drawn before the answer showed 0 invited players.
        if (self && self->m_awardPage) self->m_awardPage->refreshProgress();
    });
}

FriendInviteHelper* FriendGeneralize::helper() {
    // The component is looked up first, so one helper serves all requests of the page and the
    // platform values are copied once.
    auto* helper = gameObject()->getComponent<FriendInviteHelper>();
    if (!helper) {
        helper = gameObject()->addComponent<FriendInviteHelper>();
        helper->Init();
    }
    return helper;
}

void FriendGeneralize::onChangeTab(int index) {
    // Exactly one part shows for index 0 or 1, and any other index hides both.
    ui::setShown(m_invitePart, index == 0);
    ui::setShown(m_awardPart, index == 1);
}

void FriendGeneralize::onExplain() {
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("Friend_Invite_NoticeContent"));
    bundle->setValue("title", core::LanguageUtil::Get("Friend_Invite_NoticeTitle"));
    ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
}

void FriendGeneralize::onGenerate() {
    engine::Ref<FriendGeneralize> self(this);
    helper()->getInviteKey([self](const InviteGernerateResult& r) {
        if (!self || !self->m_codeLabel || !self->m_endTimeLabel) return;
        self->m_codeLabel->setText(r.inviteCode);
        // The shared copy is updated along with the label, so that readers of the static see the
        // new code without the page being opened again.
        mInviteKey = r.inviteCode;
        self->m_endTimeLabel->setText(
            core::LanguageUtil::Get("Friend_Invite_Generate_EndTime", {r.expireTime}));
        const std::int64_t roleId = currentRoleId();
        engine::Preferences::setString(storedKeyName(roleId), r.inviteCode);
        engine::Preferences::setString(storedEndTimeName(roleId), r.expireTime);
        // Code and expiry are written before the one save, so that the next start finds the pair
        // that belongs together.
        engine::Preferences::save();
    });
}

void FriendGeneralize::onUse() { ui::PanelManager::Instance().ShowPopup(FriendInviteAcceptPopup::kPath); }

void FriendGeneralize::describe(engine::Fields& f) {
    f.ref("m_codeLabel", &FriendGeneralize::m_codeLabel)
        .ref("m_endTimeLabel", &FriendGeneralize::m_endTimeLabel)
        .ref("m_invitePart", &FriendGeneralize::m_invitePart)
        .ref("m_awardPart", &FriendGeneralize::m_awardPart)
        .ref("m_tabInvite", &FriendGeneralize::m_tabInvite)
        .ref("m_tabAward", &FriendGeneralize::m_tabAward)
        .ref("m_btnExplain", &FriendGeneralize::m_btnExplain)
        .ref("m_btnGenerate", &FriendGeneralize::m_btnGenerate)
        .ref("m_btnUse", &FriendGeneralize::m_btnUse)
        .ref("m_shareRoot", &FriendGeneralize::m_shareRoot)
        .ref("m_awardPage", &FriendGeneralize::m_awardPage);
}

// ---- FriendInviteAcceptPopup ----

void FriendInviteAcceptPopup::bindEvents() {
    if (m_title) m_title->setText(core::LanguageUtil::Get("Friend_Invite_Click"));
    if (m_input) {
        // The validator sees one typed character at a time together with the text before it, and a
        // result of 0 refuses the character. The position is not needed, since the limit depends
        // on the whole text.
        m_input->setValidator([](const std::string& text, int, char32_t ch) {
            return inviteCodeValidate(text, ch);
        });
        m_subs += m_input->onChange.subscribe([this] { onUpdate(); }, this);
    }
    // Called once by hand because no change has been reported yet; without it the accept button
    // would not match the field until the first key press.
    onUpdate();
    if (m_btnAccept) onClick(m_btnAccept.get(), [this] { onUse(); });
    onClick(m_btnClose.get(), [this] { OnClickClose(); });
    // onUse only looks the helper up, so it has to exist by then. Init is not called here, as the
    // helper does that itself on its first request.
    if (!gameObject()->getComponent<FriendInviteHelper>())
        gameObject()->addComponent<FriendInviteHelper>();
}

void FriendInviteAcceptPopup::onUpdate() {
    // A missing input field counts as empty text, which keeps the button disabled.
    if (m_btnAccept) m_btnAccept->setIsEnabled(m_input && !m_input->value().empty());
}

bool FriendInviteAcceptPopup::onUse() {
    auto* helper = gameObject()->getComponent<FriendInviteHelper>();
    const std::string code = m_input ? m_input->value() : std::string();
    // The code is tested again although the button is disabled for empty text, because onUse is
    // public and can be called without the button.
    if (code.empty() || !helper) {
        Log::info("the invite key is null");
        return false;
    }
    // True means that the code was handed to the helper, not that the service accepted it; the
    // verdict comes later through the callback.
    engine::Ref<FriendInviteAcceptPopup> self(this);
    helper->tryUseKey(code, [self](bool used) {
        // A refused code leaves the dialog open for another try, with the helper's toast giving
        // the result. The Ref is empty if the player closed the dialog in the meantime.
        if (used && self) self->OnClickClose();
    });
    return true;
}

void FriendInviteAcceptPopup::OnClickClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool FriendInviteAcceptPopup::onBackKey() {
    OnClickClose();
    return true;
}

void FriendInviteAcceptPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_input", &FriendInviteAcceptPopup::m_input)
        .ref("m_btnAccept", &FriendInviteAcceptPopup::m_btnAccept)
        .ref("m_btnClose", &FriendInviteAcceptPopup::m_btnClose)
        .ref("m_title", &FriendInviteAcceptPopup::m_title);
}

// ---- the award page ----

void FriendInviteAwardItem::setCard(const Award* data) {
    if (!data) {
        Log::error("the data is null");
        return;
    }
    ItemId = data->itemid();
    // Stored before anything is drawn, since showProgress compares the invited count with it, now
    // and on each later refresh.
    TaskNum = data->tasknum();
    std::string itemName;
    if (m_card) {
        m_card->setType(data->itemtype());
        m_card->setItemId(data->itemid());
        // Hero souls and pet souls carry the soul mark.
        if (m_card->_soul) m_card->_soul->setActive(data->itemtype() == 5 || data->itemtype() == 105);
        // The name comes from the card, so it can be read only after the type and id are set.
        // Without a card the title is built with an empty name.
        itemName = m_card->getItemName();
    }
    if (!m_itemName) return;
    m_itemName->setText(core::LanguageUtil::Get("Friend_Invite_Title_Lebel",
                                                {itemName, std::to_string(data->awardnum())}));
    if (m_content) m_content->setText(data->content());
    showProgress();
}

void FriendInviteAwardItem::showProgress() {
    // The count is read afresh on each call, which is why a redraw needs no argument. With TaskNum
    // 5, 3 invited players show the count and hide the mark, and 5 players hide the count and show
    // the mark.
    const int invited = FriendGeneralize::activeNum;
    if (m_count) {
        m_count->setText(core::LanguageUtil::Get(
            "Friend_Invite_Num", {std::to_string(invited), std::to_string(TaskNum)}));
        m_count->gameObject()->setActive(invited < TaskNum);
    }
    ui::setShown(m_reached, invited >= TaskNum);
}

void FriendInviteAwardItem::describe(engine::Fields& f) {
    f.ref("m_card", &FriendInviteAwardItem::m_card)
        .ref("m_itemName", &FriendInviteAwardItem::m_itemName)
        .ref("m_content", &FriendInviteAwardItem::m_content)
        .ref("m_count", &FriendInviteAwardItem::m_count)
        .ref("m_reached", &FriendInviteAwardItem::m_reached);
}

void FriendInviteAwardPage::start() {
    auto table = config::ProtoManager::Instance().getProto<FriendInviteAwardConfig>();
    if (!table) {
        Log::error("the FriendInviteAwardConfig has some error");
        return;
    }
    std::vector<const Award*> list;
    // The list only borrows the records from the table. setCard takes out what a row needs and
    // keeps no pointer, so the list may go when start ends.
    for (const auto& record : table->getAllRecords()) list.push_back(record.get());
    CreateItemList(list);
}

void FriendInviteAwardPage::CreateItemList(const std::vector<const Award*>& list) {
    // Rows of an earlier call are destroyed first, so calling again replaces the list instead of
    // adding to it.
    for (auto& row : mItems)
        if (row) engine::destroy(row->gameObject());
    mItems.clear();
    if (!m_itemTemplate || !m_itemRoot) return;
    engine::GameObject* tpl = m_itemTemplate->gameObject();
    // The template is switched on while it is copied so that the copies are active, and it is
    // hidden again after the loop.
    tpl->setActive(true);
    for (std::size_t k = 0; k < list.size(); ++k) {
        engine::GameObject* copy = engine::instantiate(*tpl, m_itemRoot->gameObject());
        // Rows are placed by index, 158 units apart: row 0 at 0, row 1 at -158, row 2 at -316.
        copy->transform().setLocalPosition({0, static_cast<float>(k) * -158.0f, 0});
        copy->transform().setLocalScale({1, 1, 1});
        auto* row = copy->getComponent<FriendInviteAwardItem>();
        // Leaving the loop instead of the method makes sure that the template is still hidden
        // below.
        if (!row) break;
        row->setCard(list[k]);
        mItems.emplace_back(row);
    }
    tpl->setActive(false);
}

void FriendInviteAwardPage::refreshProgress() {
    for (auto& row : mItems)
        if (row) row->showProgress();
}

void FriendInviteAwardPage::describe(engine::Fields& f) {
    f.ref("m_itemTemplate", &FriendInviteAwardPage::m_itemTemplate)
        .ref("m_itemRoot", &FriendInviteAwardPage::m_itemRoot);
}

}  // namespace features::social

/*
 * Shows another player's card and runs its buttons. initialize takes the record from the bundle
 * and closes the popup if it is unusable; refresh then fills the buttons, the labels and the row
 * of name marks from it. The handlers work from the same record and do nothing without it. Adding,
 * deleting and fighting go out as friend requests, while hiding chat only changes the local list.
 */
#include "features/social/role_card_popup.h"

#include "app/session_handlers.h"
#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/social/friend_requests.h"
#include "features/social/role_card.h"
#include "features/social/role_card_entry.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_chat.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::social {

namespace {

constexpr const char* kChatPopup = "panels/ChatPopup";
// The channel number handed to the chat popup along with the record.
constexpr int kPrivateChannel = 3;

// Uses the last three decimal digits of the id as the server number: 12034 % 1000 gives "34",
// without leading zeros.
std::string serverName(int64_t eratingId) {
    return core::LanguageUtil::Get("Server_Name", {std::to_string(eratingId % 1000)});
}

}  // namespace

// The unscaled width of the VIP mark: 54 for the badge and 18 per digit, so level 12 takes 54 + 36
// = 90. A negative level takes the badge's 54 alone, and 0 takes no room.
float RoleCardInfoPopup::vipWidth(int vipLevel) {
    if (vipLevel == 0) return 0;
    if (vipLevel < 0) return 54;
    return 54.0f + 18.0f * static_cast<float>(std::to_string(vipLevel).size());
}

// Sprite names in drawing order, the badge first: level 12 gives txt_vip_label, txt_vip_1,
// txt_vip_2. The cases match those of vipWidth and must change together with it.
std::vector<std::string> RoleCardInfoPopup::vipSprites(int vipLevel) {
    std::vector<std::string> names;
    if (vipLevel == 0) return names;
    names.push_back("txt_vip_label");
    if (vipLevel < 0) return names;
    for (char digit : std::to_string(vipLevel)) names.push_back(std::string("txt_vip_") + digit);
    return names;
}

void RoleCardInfoPopup::bindEvents() {
    onClick(m_btnAddOrDel.get(), [this] { AddOrDeleteHandler(); });
    onClick(m_btnFight.get(), [this] { Fight2HeHandler(); });
    onClick(m_btnChat.get(), [this] { PrivateChatHandler(); });
    onClick(m_btnBlack.get(), [this] { BlackOrNotHandler(); });
    onClick(m_btnTeam.get(), [this] { ShowHeroInfoHandler(); });
    onClick(m_btnClose.get(), [this] { close(); });
    // Deleting a friend does not close the card by itself; this message does.
    subscribe(core::MsgID::FRIEND_DEL, [this](int32_t, const core::BundlePtr&) { close(); });
    subscribe(core::MsgID::FIGHT_START, [this](int32_t, const core::BundlePtr&) { close(); });
}

void RoleCardInfoPopup::initialize(const core::BundlePtr& bundle) {
    using Record = std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes>;
    // The stored type is compared before the value is read, so a bundle with another type under
    // this key is treated like one without a record.
    if (bundle && bundle->contains("RoleCardData") && bundle->getTypeOf("RoleCardData") &&
        *bundle->getTypeOf("RoleCardData") == typeid(Record)) {
        m_data = bundle->getValue<Record>("RoleCardData");
    }
    if (!m_data || !m_data->has_role_display()) {
        engine::Log::error("RoleCardData Error!!!");
        // Dropping the record makes refresh and the button handlers return early, even if they are
        // called after this close.
        m_data.reset();
        close();
        return;
    }
    if (m_title_sprite) {
        TitleTipManager::RegisterTipEvent(*m_title_sprite->gameObject(),
                                          m_data->role_display().title_display(), false);
    }
}

// The null test here covers the three steps below, which use the record directly. SetLabels must
// run before SetNameInfo, which measures the name label after its text is set.
void RoleCardInfoPopup::refresh() {
    if (!m_data) return;
    SetBtns();
    SetLabels();
    SetNameInfo();
}

void RoleCardInfoPopup::setButtonText(engine::GameObject* button, const std::string& key) {
    if (!button) return;
    engine::GameObject* label = button->findPath("Label");
    if (auto* l = label ? label->getComponent<gui::UILabel>() : nullptr) {
        l->setText(core::LanguageUtil::Get(key));
    }
}

// Friends get the delete caption and the fight button; other players get the add caption and the
// button that hides their chat. The team and chat buttons are shown for both.
void RoleCardInfoPopup::SetBtns() {
    const bool isFriend = m_data->is_friend();
    ui::setShown(m_btnTeam, true);
    setButtonText(m_btnTeam.get(), "Friend_Server");
    ui::setShown(m_btnChat, true);
    setButtonText(m_btnChat.get(), "Private_Chat");
    ui::setShown(m_btnAddOrDel, true);
    setButtonText(m_btnAddOrDel.get(), isFriend ? "Friend_DelFriend" : "Friend_Add");
    ui::setShown(m_btnBlack, !isFriend);
    RefreshBlackBtn();
    ui::setShown(m_btnFight, isFriend);
    setButtonText(m_btnFight.get(), "Friend_Friend_Fight");
}

void RoleCardInfoPopup::SetLabels() {
    const auto& role = m_data->role_display();
    if (m_title) m_title->setText(core::LanguageUtil::Get("Friend_ID", {std::to_string(role.role_id())}));
    if (m_level) m_level->setText(std::to_string(role.role_lvl()));
    if (m_guild) {
        // A player without a guild gets a fixed text; otherwise the server's name goes in front of
        // the guild's. The guild name is escaped because players type it, and markup in it would
        // be drawn as formatting.
        const std::string guild = m_data->guild_name().empty()
                                      ? core::LanguageUtil::Get("Friend_No_Guild")
                                      : serverName(role.erating_id()) + gui::escapeMarkup(m_data->guild_name());
        m_guild->setText(core::LanguageUtil::Get("Friend_Guild", {guild}));
    }
    if (m_power) m_power->setText(core::LanguageUtil::Get("Friend_Power", {std::to_string(role.power())}));
    if (m_name) m_name->setText(gui::escapeMarkup(role.role_name()));
}

// Places the marks from left to right after the name. `x` is the next free position, and a mark
// moves it on only by the room it takes, so hidden marks leave no gap.
void RoleCardInfoPopup::SetNameInfo() {
    const auto& role = m_data->role_display();
    float x = 0;
    if (m_name) x = m_name->transform().localPosition().x + static_cast<float>(m_name->width());
    if (m_monthCard) {
        const bool shown = role.is_month_active() > 0;
        ui::setShown(m_monthCard->gameObject(), shown);
        engine::Vec3 p = m_monthCard->transform().localPosition();
        // The position is set even when the mark is hidden, but its width is added only when it is
        // shown.
        m_monthCard->transform().setLocalPosition({x, p.y, p.z});
        if (shown) x += static_cast<float>(m_monthCard->width());
    }
    if (m_vipRoot) {
        const int vip = role.vip_lvl();
        ui::setShown(m_vipRoot, vip != 0);
        engine::Transform& t = m_vipRoot->transform();
        t.setLocalPosition({x, t.localPosition().y, t.localPosition().z});
        t.setLocalScale({mVipSpritesScale, mVipSpritesScale, mVipSpritesScale});
        const std::vector<std::string> names = vipSprites(vip);
        if (m_vipLabel && !names.empty()) m_vipLabel->setSpriteName(names[0]);
        // The root is scaled above, so the unscaled width has to be scaled as well for the title
        // to start where the VIP mark ends. Level 0 adds nothing.
        x += vipWidth(vip) * mVipSpritesScale;
    }
    if (m_title_sprite) {
        // A role without a title record is looked up as title 0; an empty sprite name hides the
        // title.
        const int titleId = role.has_title_display() ? role.title_display().title_id() : 0;
        const std::string name = TitleManager::GetTitle(titleId);
        ui::setShown(m_title_sprite->gameObject(), !name.empty());
        if (!name.empty()) m_title_sprite->setSpriteName(name);
        engine::Vec3 p = m_title_sprite->transform().localPosition();
        // Only z is kept from the panel; the height in the row is fixed at 3.
        m_title_sprite->transform().setLocalPosition({x, 3, p.z});
    }
}

// Draws the button from the hidden-chat list, not from the record, so it can be called again after
// each toggle. Both the caption and the sprite change with the state.
void RoleCardInfoPopup::RefreshBlackBtn() {
    if (!m_btnBlack || !m_data) return;
    const bool hidden = ChatShieldList::Instance().contains(m_data->role_display().role_id());
    setButtonText(m_btnBlack.get(), hidden ? "Friend_Show_Chat" : "Friend_Hide_Chat");
    if (auto* sprite = m_btnBlack->getComponent<gui::UISprite>()) {
        sprite->setSpriteName(hidden ? "button_lanse" : "button_chuangguan");
    }
}

void RoleCardInfoPopup::AddOrDeleteHandler() {
    if (!m_data) return;
    const int32_t roleId = m_data->role_display().role_id();
    // Deleting asks first and leaves the card open behind the question, whereas adding sends its
    // request and closes the card at once.
    if (m_data->is_friend()) {
        auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Friend_Del_Alert"), true);
        alert->labelOK = core::LanguageUtil::Get("Common_OK");
        alert->alertMode = ui::AlertData::AlertMode::none;
        // The role id is handed over by value and the handler captures nothing, so confirming does
        // not depend on this popup still being there.
        alert->setOKHandler<int32_t>([](int32_t id) { FriendRequests::DelFriendReq(id); }, roleId);
        ui::PanelManager::Instance().ShowAlert(alert);
        return;
    }
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(8086);
    FriendRequests::AddFriendReq(roleId);
    close();
}

void RoleCardInfoPopup::Fight2HeHandler() {
    if (!m_data) return;
    FriendRequests::FriendFightReq(m_data->role_display().role_id(), m_fight);
}

void RoleCardInfoPopup::PrivateChatHandler() {
    if (!m_data) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("Channel", kPrivateChannel);
    // The bundle shares ownership of the record and is filled before the card closes, so the chat
    // popup has its data whatever happens to this one.
    bundle->setValue("PrivateData", m_data);
    close();
    ui::PanelManager::Instance().ShowPopup(kChatPopup, bundle);
}

void RoleCardInfoPopup::BlackOrNotHandler() {
    if (!m_data) return;
    // Takes effect at once and sends no request; the button is then redrawn from the changed list.
    ChatShieldList::Instance().toggle(m_data->role_display().role_id());
    RefreshBlackBtn();
}

void RoleCardInfoPopup::ShowHeroInfoHandler() {
    if (!m_data) return;
    app::onRoleInfo(0, m_data->role_display().role_id());
}

void RoleCardInfoPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// Closes the card and reports the key as handled.
bool RoleCardInfoPopup::onBackKey() {
    close();
    return true;
}

void RoleCardInfoPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_btnAddOrDel", &RoleCardInfoPopup::m_btnAddOrDel)
        .ref("m_btnFight", &RoleCardInfoPopup::m_btnFight)
        .ref("m_btnChat", &RoleCardInfoPopup::m_btnChat)
        .ref("m_btnBlack", &RoleCardInfoPopup::m_btnBlack)
        .ref("m_btnTeam", &RoleCardInfoPopup::m_btnTeam)
        .ref("m_btnClose", &RoleCardInfoPopup::m_btnClose)
        .ref("m_title", &RoleCardInfoPopup::m_title)
        .ref("m_level", &RoleCardInfoPopup::m_level)
        .ref("m_power", &RoleCardInfoPopup::m_power)
        .ref("m_guild", &RoleCardInfoPopup::m_guild)
        .ref("m_name", &RoleCardInfoPopup::m_name)
        .ref("m_monthCard", &RoleCardInfoPopup::m_monthCard)
        .ref("m_vipLabel", &RoleCardInfoPopup::m_vipLabel)
        .ref("m_vipRoot", &RoleCardInfoPopup::m_vipRoot)
        .ref("m_title_sprite", &RoleCardInfoPopup::m_title_sprite);
}

}  // namespace features::social

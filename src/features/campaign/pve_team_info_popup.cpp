/*
 * Shows a list of co-op rooms and lets the player join one. The popup clones its rows once,
 * requests the room list for the current filter, and fills the rows when the room-list message
 * arrives; the button handlers change no row data themselves. Requests made from the buttons share
 * a throttle flag, while the first request on opening goes out without it. Each row keeps its own
 * copy of its room, which its captain card and join button use later.
 */
#include "features/campaign/pve_screens.h"

#include "app/player_data.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_player_data.h"
#include "features/social/role_card.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_define.pb.h"
#include "script/ftimer.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::campaign {

namespace {
// Takes a null object or one without a label and does nothing, so callers can pass the result of
// part() unchecked.
void setLabel(engine::GameObject* go, const std::string& text) {
    if (!go) return;
    if (auto* label = go->getComponent<gui::UILabel>()) label->setText(text);
}
}  // namespace

// ---- one row ----

engine::GameObject* PveTeamItem::part(const char* name) {
    // Looks the child up by name on every call and gives null when the prefab has no such child.
    engine::Transform* t = transform().find(name);
    return t ? t->gameObject() : nullptr;
}

// Both subscriptions go into m_subs and call back through this, so they read the row's current
// room at click time and need no renewal when SetItemData gives the row another room.
void PveTeamItem::start() {
    if (auto* go = part("BtnJoin"))
        if (auto* button = go->getComponent<gui::UIButton>())
            m_subs += button->onClicked.subscribe([this] { OnClickJoin(); }, this);
    if (auto* card = part("Card"))
        m_subs += gui::UIEventListener::Get(*card)->subscribeClick(
            [this](engine::GameObject&) {
                // SetItemData clears roomInfo for a row without a captain, and such a row has no
                // card to open.
                if (!roomInfo) return;
                // The role card takes a chat role record, so one is built from the room: the guild
                // name and display data come from it, and the fields it is not asked for get fixed
                // values.
                auto record = std::make_shared<module_chat::PBMsgChatRoleInfoRes>();
                record->set_guild_id(0);
                record->set_guild_level(0);
                record->set_guild_name(roomInfo->captain_guild_name());
                record->set_is_friend(false);
                *record->mutable_role_display() = roomInfo->role_display();
                social::openRoleCard(record);
            },
            this);
}

// Hides all four marks. SetItemData runs this first because rows are reused and it only ever turns
// marks on afterwards.
void PveTeamItem::SetUIStatusDefault() {
    for (const char* name : {"Fighting", "BtnJoin", "Full", "SameGuild"}) ui::setShown(part(name), false);
}

void PveTeamItem::SetItemData(const module_define::PBRoomBriefInfo* room) {
    SetUIStatusDefault();
    if (!room || !room->has_role_display()) {
        // A row without its captain hides its texts rather than keep another room's.
        for (const char* name : {"Name", "Level", "Count"}) setLabel(part(name), "");
        roomInfo.reset();
        roomId = 0;
        return;
    }
    // A deep copy, because the pointer passed in belongs to the list message, while the card click
    // needs the room long after the handler has returned.
    roomInfo = std::make_shared<module_define::PBRoomBriefInfo>(*room);
    roomId = room->room_id();
    const auto& captain = room->role_display();
    // The captain's name is text chosen by a player, so its markup is escaped before it goes into
    // the formatted label.
    setLabel(part("Name"), pveText("Pve_Team_Name", {gui::escapeMarkup(captain.role_name())}));
    setLabel(part("Level"), std::to_string(captain.role_lvl()));
    // The capacity is the fixed text "3": a room with two members passes "2" and "3" to the
    // format.
    setLabel(part("Count"), pveText("Pve_Player_Count", {std::to_string(room->member_num()), "3"}));
    pveFaceCard(part("Card"), captain, {0.8f, 5, false});
    // The guild mark only for a player who has a guild.
    if (InGuild())
        for (int32_t guild : room->member_guild())
            if (guild == playerGuildId()) ui::setShown(part("SameGuild"), true);
    // At most one of these three marks is shown; with any other status all three stay hidden. The
    // guild mark is independent and can appear beside them.
    switch (room->room_status()) {
        case module_define::E_ROOM_STATUS_CAN_JOIN: ui::setShown(part("BtnJoin"), true); break;
        case module_define::E_ROOM_STATUS_IS_FULL: ui::setShown(part("Full"), true); break;
        case module_define::E_ROOM_STATUS_IN_BATTE: ui::setShown(part("Fighting"), true); break;
        default: break;
    }
}

void PveTeamItem::OnClickJoin() {
    pve_request::JoinRoomReq(roomId);
}

// ---- the list ----

void PveTeamInfoPopup::bindWidgets() {
    rowTemplate = bindObject("Center/RowTemplate");
    roomRoot = bindObject("Center/Rooms");
    preBtn = bind<gui::UIButton>("Center/BtnPre");
    nextBtn = bind<gui::UIButton>("Center/BtnNext");
    refreshBtn = bind<gui::UIButton>("Center/BtnRefresh");
    canJoin = bind<gui::UIButton>("Center/RadioCanJoin");
    all = bind<gui::UIButton>("Center/RadioAll");
    closeBtn = bind<gui::UIButton>("Center/BtnClose");
}

void PveTeamInfoPopup::bindEvents() {
    // These three buttons do the same thing: they request the list again with the current filter.
    for (gui::UIButton* b : {preBtn.get(), nextBtn.get(), refreshBtn.get()})
        onClick(b, [this] { UpdateRoomInfo(); });
    onClick(canJoin.get(), [this] { OnClickRadio(E_REQUEST_TYPE_CAN_JOIN); });
    onClick(all.get(), [this] { OnClickRadio(E_REQUEST_TYPE_COMMON); });
    onClick(closeBtn.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    // The request functions return nothing to this class; their result comes in here, for the
    // first request as well as for refreshes.
    subscribe(core::MsgID::MULTI_PVE_UPDATE_ALLROOM_INFO,
              [this](int32_t, const core::BundlePtr& bundle) {
                  if (!bundle) return;
                  auto list = bundle->getValue<
                      std::shared_ptr<const module_bitch::PBMsgBitchRoomRequestListRes>>("Allroom");
                  if (!list) return;
                  // Hiding every row first keeps rows past the end of a shorter list from showing
                  // old rooms: with two rooms, only rows 0 and 1 can come back.
                  for (auto& row : itemList) ui::setShown(row, false);
                  for (int i = 0; i < kRows && i < list->room_info_size(); ++i) {
                      if (!itemList[i]) continue;
                      // A room without its captain's record hides its row.
                      itemList[i]->SetItemData(&list->room_info(i));
                      ui::setShown(itemList[i], list->room_info(i).has_role_display());
                  }
              });
}

// The rows are built before the request, so that they exist when the reply is handled.
void PveTeamInfoPopup::initialize(const core::BundlePtr&) {
    CreateRootItem();
    pve_request::AllRoomsInfoReq(static_cast<ERequestType>(type));
}

void PveTeamInfoPopup::CreateRootItem() {
    if (!rowTemplate || !roomRoot) return;
    // The row pitch is the template's collider height, cut to a whole number, or 80 without a
    // collider. With 80, the rows sit at y 0, -80, -160 and so on downwards.
    int perItemH = 80;
    if (auto* box = rowTemplate->getComponent<engine::BoxCollider>())
        perItemH = static_cast<int>(box->size().y);
    for (int n = 0; n < kRows; ++n) {
        engine::GameObject* go = engine::instantiate(*rowTemplate, roomRoot.get());
        go->setName("Room" + std::to_string(n));
        go->transform().setLocalPosition({0, static_cast<float>(-n * perItemH), 0});
        go->transform().setLocalScale({1, 1, 1});
        // A clone stays hidden until a reply has a room for it.
        go->setActive(false);
        itemList.push_back(engine::Ref<PveTeamItem>(go->getComponent<PveTeamItem>()));
    }
    rowTemplate->setActive(false);
}

// Drops the click, without queueing it, when the last accepted one was less than half a second
// ago.
void PveTeamInfoPopup::UpdateRoomInfo() {
    if (!isCanClick) return;
    isCanClick = false;
    m_throttle = script::FTimer::subscribeTimer(0.5f, [this] { isCanClick = true; }, this);
    pve_request::AllRoomsInfoReq(static_cast<ERequestType>(type));
}

void PveTeamInfoPopup::OnClickRadio(int32_t newType) {
    // A click inside the throttle keeps the old type, and the radios show it.
    if (isCanClick) {
        campaignServices().playAudio(8027);
        // The type must change before UpdateRoomInfo, which reads it to build the request.
        type = newType;
        UpdateRoomInfo();
    }
    if (canJoin) ui::setShown(canJoin->gameObject()->transform().find("Checked")
                                  ? canJoin->gameObject()->transform().find("Checked")->gameObject()
                                  : nullptr,
                              type == E_REQUEST_TYPE_CAN_JOIN);
    if (all) ui::setShown(all->gameObject()->transform().find("Checked")
                              ? all->gameObject()->transform().find("Checked")->gameObject()
                              : nullptr,
                          type == E_REQUEST_TYPE_COMMON);
}

bool PveTeamInfoPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

}  // namespace features::campaign

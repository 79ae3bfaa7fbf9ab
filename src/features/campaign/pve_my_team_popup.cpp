/*
 * Runs the team room popup: three member places, the current mission with its wave cards, and the
 * invite, order, fight and leave buttons. User actions mostly send requests, and the room state
 * kept in PvePlayerData is drawn again when a message reports a change. refresh redraws the whole
 * room, while smaller messages update just the ready marks, the wave cards or the order numbers. A
 * place remembers its member by roleId, which the later partial updates use to match it. The text
 * and guild helpers at the top serve this popup's labels and checks.
 */
#include "features/campaign/pve_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_buzhen_popup.h"
#include "features/campaign/pve_cards.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "features/chat/chat_popup.h"
#include "features/social/role_card.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::campaign {

// 0 stands for no guild, which is what InGuild tests.
int32_t playerGuildId() {
    const auto& player = app::PlayerData::Instance();
    return player.guildBase ? static_cast<int32_t>(player.guildBase->guild_id()) : 0;
}

bool InGuild() {
    return playerGuildId() != 0;
}

// Fills the numbered marks of a text: "{0}/{1}" with "3" and "10" gives "3/10". A mark may occur
// more than once, and one without a value stays as it is. The search goes on behind the inserted
// value, so a value that contains its own mark can't make the loop endless.
std::string pveText(const std::string& key, const std::vector<std::string>& values) {
    std::string text = campaignServices().text(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

namespace {

void setLabel(engine::GameObject* go, const std::string& text) {
    if (!go) return;
    if (auto* label = go->getComponent<gui::UILabel>()) label->setText(text);
}

}  // namespace

// The text "Gift_Day" is a comma-separated list of words, and num picks one counting from 1: with
// "A,B,C", 2 gives "B". The last word has no comma after it, so the loop stores it before it
// breaks. A number outside the list gives an empty prefix; otherwise a closing space lets the
// mission name follow directly.
std::string pveOrdinalPrefix(int32_t num) {
    const std::string days = campaignServices().text("Gift_Day");
    std::vector<std::string> words;
    size_t from = 0;
    for (size_t at = days.find(','); ; at = days.find(',', from)) {
        words.push_back(days.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    if (num < 1 || num > static_cast<int32_t>(words.size())) return {};
    return pveText("Pve_Mession", {words[num - 1]}) + " ";
}

// ---- one place ----

engine::GameObject* PveMyTeamItem::part(const char* name) {
    engine::Transform* t = transform().find(name);
    return t ? t->gameObject() : nullptr;
}

// Compares with the id that SetData stored, so it has a meaning only after a member was set.
bool PveMyTeamItem::isMe() const {
    return roleId == app::PlayerData::Instance().roleId;
}

// The handlers read roleId at click time, so one subscription serves whichever member the place
// shows later.
void PveMyTeamItem::start() {
    auto clickOf = [this](const char* name, std::function<void()> fn) {
        if (auto* go = part(name))
            if (auto* button = go->getComponent<gui::UIButton>())
                m_subs += button->onClicked.subscribe(std::move(fn), this);
    };
    clickOf("Root/BtnReady", [this] {
        // The buttons and the ready mark change at once, without waiting for the server's answer;
        // a later status message or room refresh sets them from the room state.
        ui::setShown(part("Root/BtnReady"), false);
        ui::setShown(part("Root/BtnCancel"), true);
        ui::setShown(part("Root/Ready"), true);
        pve_request::PlayerStatusChangeReq(E_PREPARE_STATUS_YES);
    });
    clickOf("Root/BtnCancel", [this] {
        ui::setShown(part("Root/BtnReady"), true);
        ui::setShown(part("Root/BtnCancel"), false);
        ui::setShown(part("Root/Ready"), false);
        pve_request::PlayerStatusChangeReq(E_PREPARE_STATUS_NOT);
    });
    clickOf("Root/BtnKick", [this] { pve_request::KickPlayerReq(roleId); });
    if (auto* card = part("Root/Card"))
        m_subs += gui::UIEventListener::Get(*card)->subscribeClick(
            [this](engine::GameObject&) {
                // The member is looked up again on each tap, so someone who has left the room
                // opens no card. The record is filled from the room's own data, with the guild id
                // and level set to 0 and the friend flag to false.
                const PveMember* m = PvePlayerData::Instance().getPlayerById(roleId);
                if (roleId == -1 || !m) return;
                auto record = std::make_shared<module_chat::PBMsgChatRoleInfoRes>();
                record->set_guild_id(0);
                record->set_guild_level(0);
                record->set_guild_name(m->member_info().guild_name());
                record->set_is_friend(false);
                *record->mutable_role_display() = m->member_info().display_info();
                social::openRoleCard(record);
            },
            this);
}

// SetData only ever turns "Root/Me" and "Root/SameGuild" on, so they must be hidden here first, or
// a mark of the previous member would remain.
void PveMyTeamItem::SetUIDefualt() {
    for (const char* name :
         {"Root", "Empty", "Root/Me", "Root/SameGuild", "Root/BtnKick", "Root/Ready"})
        ui::setShown(part(name), false);
}

// Null or an invalid member gives the empty look and leaves early, so the code below can use role
// without further checks.
void PveMyTeamItem::SetData(const PveMember* role) {
    SetUIDefualt();
    if (!PvePlayerData::IsPlayerValid(role)) {
        ui::setShown(part("Root"), false);
        ui::setShown(part("Empty"), true);
        return;
    }
    const auto& display = role->member_info().display_info();
    roleId = display.role_id();
    ui::setShown(part("Root"), true);
    ui::setShown(part("Empty"), false);
    // Other players' names are plain text.
    setLabel(part("Root/Name"), gui::escapeMarkup(display.role_name()));
    pveFaceCard(part("Root/Card"), display, {1, 5, true});
    // upper_battle_index is the next mission to beat, so one less is shown as passed: with 10
    // missions, 4 reads as 3 of 10, and 11 gives the finished text.
    const int32_t count = PveMissionConfigData::Instance().getMaxMissionCount();
    setLabel(part("Root/Progress"),
             role->upper_battle_index() > count
                 ? pveText("ActiveBattleList_Finish")
                 : pveText("Pve_Progress", {std::to_string(role->upper_battle_index() - 1),
                                            std::to_string(count)}));
    // The InGuild test comes first because guild id 0 means no guild; without it two players
    // without a guild would be marked as guild mates.
    if (isMe()) ui::setShown(part("Root/Me"), true);
    else if (InGuild() && role->member_info().guild_id() == playerGuildId())
        ui::setShown(part("Root/SameGuild"), true);
    const auto& data = PvePlayerData::Instance();
    ui::setShown(part("Root/Captain"), roleId == data.getCaptainId());
    const bool ready = role->prepare_status() == module_bitch::E_PREPARE_STATUS_YES;
    // Only the player's own place has a ready or cancel button, and just one of the two at a time,
    // while the ready mark shows for every member.
    ui::setShown(part("Root/BtnCancel"), isMe() && ready);
    ui::setShown(part("Root/BtnReady"), isMe() && !ready);
    ui::setShown(part("Root/Ready"), ready);
    // Kicking is offered to the captain alone, and not on the captain's own place.
    ui::setShown(part("Root/BtnKick"),
                 data.getCaptainId() == app::PlayerData::Instance().roleId && !isMe());
}

// The number is part of the sprite's name: 2 selects "num2".
void PveMyTeamItem::SetSequence(int32_t sort) {
    if (auto* go = part("Root/Sort"))
        if (auto* sprite = go->getComponent<gui::UISprite>()) sprite->setSpriteName("num" + std::to_string(sort));
}

// The short form of SetData for a status message: it changes the ready mark, and on the player's
// own place the two buttons, but leaves the name, card and progress alone.
void PveMyTeamItem::SetStatus(int32_t status) {
    const bool ready = status == E_PREPARE_STATUS_YES;
    ui::setShown(part("Root/Ready"), ready);
    if (isMe()) {
        ui::setShown(part("Root/BtnReady"), !ready);
        ui::setShown(part("Root/BtnCancel"), ready);
    }
}

// ---- the room ----

void PveMyTeamPopup::bindWidgets() {
    titleLabel = bind<gui::UILabel>("Center/Title");
    missionLabel = bind<gui::UILabel>("Center/Mission");
    tex = bind<gui::UITexture>("Center/Picture");
    rightLevel = bind<gui::UILabel>("Center/Level");
    // The children of this object are the wave cards, in wave order; UpdateMissionCard pairs child
    // i with entry i of the mission's npcList.
    missionRoot = bindObject("Center/Waves");
    itemPref = bindObject("Center/PlaceTemplate");
    root = bindObject("Center/Places");
    fightBtn = bind<gui::UIButton>("Center/BtnFight");
    teamSort = bind<gui::UIButton>("Center/BtnSort");
    worldInvite = bind<gui::UIButton>("Center/BtnWorldInvite");
    guildInvite = bind<gui::UIButton>("Center/BtnGuildInvite");
    closeBtn = bind<gui::UIButton>("Center/BtnClose");
}

void PveMyTeamPopup::bindEvents() {
    onClick(closeBtn.get(), [this] { OnClickCloseBtn(); });
    onClick(worldInvite.get(), [this] { OnClickInvite(1); });
    onClick(guildInvite.get(), [this] { OnClickInvite(2); });
    onClick(teamSort.get(), [] { ui::PanelManager::Instance().ShowPopup("panels/PveBuZhenPopup"); });
    onClick(fightBtn.get(), [this] { OnClickFight(); });
    subscribe(core::MsgID::MULTI_PVE_UPDATE_ROOM_INFO,
              [this](int32_t, const core::BundlePtr&) { refresh(); });
    // A refused ready, kick or start leaves the at-once changes; the room state redraws them.
    subscribe(core::MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // A status message carries no new members, so only the ready marks are updated instead of the
    // whole room.
    subscribe(core::MsgID::MULTI_PVE_UPDATE_PLAYER_STATUS,
              [this](int32_t, const core::BundlePtr&) { SynchronizePlayerStatus(); });
    subscribe(core::MsgID::MULTI_PVE_KICK_ME, [this](int32_t, const core::BundlePtr&) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
    });
    subscribe(core::MsgID::MULTI_PVE_TEAM_AUTOFIGHT, [this](int32_t, const core::BundlePtr&) {
        // The wave cards take the new progress before the pass popup opens over them.
        SetCardStatus();
        ui::PanelManager::Instance().ShowPopup(kPvePassMissionPopup);
    });
    subscribe(core::MsgID::MULTI_PVE_SEQUENCE_CHANGE,
              [this](int32_t, const core::BundlePtr&) { UpdatePlayerFightSequence(); });
}

void PveMyTeamPopup::initialize(const core::BundlePtr&) {
    CreateRoom();
}

// Makes the three places once, from the template, at x 0, 166 and 332. They start out empty, and
// refresh fills them when the room state is there.
void PveMyTeamPopup::CreateRoom() {
    if (!itemPref || !root) return;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::instantiate(*itemPref, root.get());
        go->setName("Place" + std::to_string(i));
        go->transform().setLocalPosition({166.0f * static_cast<float>(i), 0, 0});
        go->transform().setLocalScale({0.9f, 0.9f, 0.9f});
        go->setActive(true);
        auto* item = go->getComponent<PveMyTeamItem>();
        // A copy without the component still gets its entry in itemList, so that place i and
        // member i keep matching; this is why the loops over the list test each entry.
        if (item) item->SetData(nullptr);
        itemList.push_back(engine::Ref<PveMyTeamItem>(item));
    }
    // Hidden only after the copying; the copies were activated one by one and stay visible.
    itemPref->setActive(false);
}

void PveMyTeamPopup::refresh() {
    const auto& data = PvePlayerData::Instance();
    // Player names are escaped before they go into the label, so markup typed into a name is shown
    // as text.
    if (const PveMember* captain = data.getCaptainInfo(); captain && titleLabel)
        titleLabel->setText(pveText(
            "Pve_Room_Name", {gui::escapeMarkup(captain->member_info().display_info().role_name())}));
    const auto& missions = PveMissionConfigData::Instance();
    // Past the last mission the room shows the last one.
    const int32_t shown = std::min(data.getRoomProgress(), missions.getMaxMissionCount());
    // With 10 missions, progress 11 shows mission 10 and progress 4 shows mission 4. If no mission
    // has the number, the whole block is skipped, including the places and the captain's buttons.
    if (const PveMissionItem* mission = missions.getMissionItemById(shown)) {
        SetMissionName(*mission);
        SetMissionPicture(*mission);
        UpdateMissionCard(mission->npcList);
        if (rightLevel)
            rightLevel->setText(pveText("Pve_Rigth_Level2", {std::to_string(mission->Level)}));
        for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
            if (itemList[i] && i < data.memberCount()) itemList[i]->SetData(data.member(i));
        // Starting the fight and changing the order belong to the captain, so the others don't see
        // these buttons.
        const bool captain = data.getCaptainId() == app::PlayerData::Instance().roleId;
        if (fightBtn) ui::setShown(fightBtn->gameObject(), captain);
        if (teamSort) ui::setShown(teamSort->gameObject(), captain);
    }
    // Must come after the places are filled, because it looks the order number up by the roleId
    // that SetData has just stored.
    UpdatePlayerFightSequence();
    // Only a room notice that came while the order popup is open closes it: the refresh of the
    // notice the popup was opened on (it comes a little later) leaves it be.
    auto& panels = ui::PanelManager::Instance();
    auto* order = dynamic_cast<PveBuZhenPopup*>(panels.CheckPanelBase("panels/PveBuZhenPopup"));
    if (order && order->roomChangedSinceOpened()) {
        campaignServices().showToast(pveText("Pve_Team_Info_Change"));
        panels.ClosePopup("panels/PveBuZhenPopup");
    }
}

void PveMyTeamPopup::SetMissionPicture(const PveMissionItem& item) {
    if (!tex) return;
    const PveMissionPicture picture = pveMissionPicture(item.NpcId);
    // A mission without a picture hides the widget, so the previous mission's picture doesn't stay
    // on screen.
    tex->gameObject()->setActive(!picture.path.empty());
    if (picture.path.empty()) return;
    tex->setSaturation(1);
    // A downloaded picture: read through the texture loader, not the packaged resources.
    m_picture.load(picture.path, tex.get());
}

// Gives back the picture loaded by SetMissionPicture before the base class does its own cleanup.
void PveMyTeamPopup::PreDestroy() {
    m_picture.release();
    PanelBase::PreDestroy();
}

// When the ordinal words run out, the prefix is empty and the mission's name stands alone.
void PveMyTeamPopup::SetMissionName(const PveMissionItem& item) {
    if (missionLabel) missionLabel->setText(pveOrdinalPrefix(item.Num) + item.Name);
}

// The number of cards is fixed by the layout: with 4 cards and 3 NPCs the fourth is hidden, and
// NPCs beyond the last card are not shown.
void PveMyTeamPopup::UpdateMissionCard(const std::vector<int32_t>& npcList) {
    if (!missionRoot) return;
    for (int i = 0; i < missionRoot->transform().childCount(); ++i) {
        engine::GameObject* wave = missionRoot->transform().child(i)->gameObject();
        wave->setActive(i < static_cast<int>(npcList.size()));
        if (i >= static_cast<int>(npcList.size())) continue;
        auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>();
        auto team = npcs ? npcs->getNPCConfigData(npcList[i]) : nullptr;
        if (engine::Transform* name = wave->transform().find("Name"))
            setLabel(name->gameObject(), team ? team->npcName() : std::string());
        // A team without a record gives a card without a hero.
        pveNpcHeroCard(wave, team ? team->leader : 0, {0.5f, 5, true});
    }
    // The cards have just been set anew, so the grey of passed waves is applied after them.
    SetCardStatus();
}

void PveMyTeamPopup::SetCardStatus() {
    if (!missionRoot) return;
    // The progress inside the current mission counts passed waves: with 2, cards 0 and 1 turn grey
    // and show their mark, and the rest keep their colours.
    const int32_t passed = PvePlayerData::Instance().getRoomLowerProgress();
    for (int i = 0; i < missionRoot->transform().childCount(); ++i) {
        engine::GameObject* wave = missionRoot->transform().child(i)->gameObject();
        if (auto* w = wave->getComponent<gui::UIWidget>()) w->setSaturation(i < passed ? 0 : 1);
        pveCardSaturation(wave, i < passed ? 0 : 1);
        if (engine::Transform* mark = wave->transform().find("Mark"))
            mark->gameObject()->setActive(i < passed);
    }
}

void PveMyTeamPopup::SynchronizePlayerStatus() {
    const auto& data = PvePlayerData::Instance();
    for (int i = 0; i < data.memberCount(); ++i) {
        // Empty entries are skipped: the later members still take their status.
        const PveMember* m = data.member(i);
        if (!PvePlayerData::IsPlayerValid(m)) continue;
        // Members are matched to places by role id, not by position, so the status lands on the
        // right place even if the order of the members differs.
        for (auto& place : itemList)
            if (place && place->roleId == m->member_info().display_info().role_id())
                place->SetStatus(m->prepare_status());
    }
}

// A roleId of -1 marks a place without a member, which has no number to show.
void PveMyTeamPopup::UpdatePlayerFightSequence() {
    for (auto& place : itemList)
        if (place && place->roleId != -1)
            place->SetSequence(PvePlayerData::Instance().getPlayerSquenceNumById(place->roleId));
}

// channel is 1 for the world button and 2 for the guild button. The room state is requested first
// in both cases, even when the guild invite is then refused because the player has no guild.
void PveMyTeamPopup::OnClickInvite(int32_t channel) {
    pve_request::UpdateMyRoomInfoReq(0);
    if (channel == 2 && !InGuild()) {
        campaignServices().showToast(pveText("Pve_NoGuild"));
        return;
    }
    const auto& data = PvePlayerData::Instance();
    module_chat::PBChatContent content;
    content.set_channel_type(channel);
    content.set_content(pveText("Pve_World_Invite_ToChat"));
    content.set_content_type(4);
    auto* link = content.mutable_hyperlink();
    link->set_tpl_id(1033);
    // The link carries the room id, so the message refers to this room.
    link->add_jump_param(std::to_string(data.getRoomId()));
    auto* param = link->add_link_param();
    param->set_key(110);
    // The name goes as it is: the receiver splits at the last ";".
    if (const PveMember* captain = data.getCaptainInfo()) {
        const auto& display = captain->member_info().display_info();
        // The hero id goes last, after its own separator: the name "A;B" with hero 12 gives
        // "A;B;12", which still splits correctly at the last ";".
        param->set_value(display.role_name() + ";" + std::to_string(display.main_hero_id()));
    }
    chat::ChatPopup::SendMessage(content);
}

// A fight needs at least two players in the room. It starts only if the room's progress names an
// existing mission; with 10 missions, progress 11 shows the all-passed toast instead. Any other
// number without a mission does nothing.
void PveMyTeamPopup::OnClickFight() {
    auto& data = PvePlayerData::Instance();
    if (data.getNowRoomPlayerCount() < 2) {
        campaignServices().showToast(pveText("Pve_Fight_Limit_Tip"));
        return;
    }
    const auto& missions = PveMissionConfigData::Instance();
    if (missions.getMissionItemById(data.getRoomProgress())) {
        data.PveStartFightReq(data.RealUpperBattleIndex, 1, data.getMyRoomVersion());
    } else if (data.getRoomProgress() > missions.getMaxMissionCount()) {
        campaignServices().showToast(pveText("Pve_AllPass"));
    }
}

// Leaving has to be confirmed: only OK sends the request, and cancel changes nothing. The popup
// isn't closed here.
void PveMyTeamPopup::OnClickCloseBtn() {
    CampaignAlert alert;
    alert.content = pveText("Pve_Leave_Team_Tips");
    alert.onOk = [] { pve_request::LeaveRoomReq(); };
    alert.onCancel = [] {};
    campaignServices().showAlert(alert);
}

// The back key asks the same question as the close button, so it can't leave the room without a
// confirmation.
bool PveMyTeamPopup::onBackKey() {
    OnClickCloseBtn();
    return true;
}

}  // namespace features::campaign

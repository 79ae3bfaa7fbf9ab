/*
 * Fills and drives the player's profile popup, plus the number rules behind its experience and
 * stamina lines. The screen keeps almost no data of its own: refresh reads PlayerData again and
 * rewrites the widgets, and the notifications subscribed in bindEvents run it, or a narrower
 * update, when that data changes. Widgets are bound by path and tested for null before use, so a
 * template that lacks one loses just that part. The buttons mostly send a request or open another
 * popup, while update only drives the clock.
 */
#include "features/social/player_info_popup.h"
#include "features/social/share_item.h"
#include "features/social/player_setting_popup.h"
#include "features/social/title_popup.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/login/login_notice.h"
#include "app/login/login_notice_popup.h"
#include "app/login/role_rename_popup.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "features/charge/register_charge.h"
#include "features/heroes/hero_card.h"
#include "features/wardrobe/pet_requests.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/plugin_tool.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/widgets/card_base.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/slider.h"
#include "gui/sprite.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::social {

using core::LanguageUtil;

// Turns total experience into progress within the current level by taking away levelExp, the total
// at which the level starts. With exp 1500, levelExp 1000 and upgradeExp 2000 the text gets 500
// and 1000. Experience below the level's start is shown as 0, not as a negative number.
std::string ProfileLines::experienceText(std::int64_t exp, std::int64_t upgradeExp, std::int64_t levelExp) {
    return LanguageUtil::Get("Common_Num1OfNum2",
                             {std::to_string(std::max<std::int64_t>(0, exp - levelExp)),
                              std::to_string(upgradeExp - levelExp)});
}

// Uses the same subtraction as experienceText so that bar and text agree: exp 1500 between 1000
// and 2000 gives 500 / 1000 = 0.5.
float ProfileLines::experienceFill(std::int64_t exp, std::int64_t upgradeExp, std::int64_t levelExp) {
    const std::int64_t total = upgradeExp - levelExp;
    // This test also keeps the division below from a zero or negative divisor.
    if (total <= 0) return 1.0f;  // the last level: nothing more to earn
    const double value = static_cast<double>(std::max<std::int64_t>(0, exp - levelExp)) / static_cast<double>(total);
    // Experience may already exceed upgradeExp, for instance 2300 of 2000, which would give 1.3;
    // the clamp holds the bar at full.
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

// Works on two timestamps in milliseconds and gives whole seconds, dropping the remainder: 65900
// seen at 5000 leaves 60900 ms, so 60. A refresh time already past gives 0, which is a countdown
// at its end and differs from the empty result for full stamina.
std::optional<std::int64_t> ProfileLines::staminaCountdown(int energy, int energyMax, std::int64_t refreshMs,
                                                           std::int64_t nowMs) {
    // Stamina above the maximum counts as full too, so the comparison is not a plain equality.
    if (energy >= energyMax) return std::nullopt;
    return std::max<std::int64_t>(0, (refreshMs - nowMs) / 1000);
}

// Adds no fields of its own, because the widgets are looked up by path in bindWidgets and not
// through described references.
void PlayerInfoPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

// The paths are a contract with the panel's template: renaming or moving a node there needs the
// same change here.
void PlayerInfoPopup::bindWidgets() {
    m_labName = bind<gui::UILabel>("offset/RoleName");
    m_btnRename = bindObject("offset/BtnRename");
    m_btnClose = bindObject("offset/BtnClose");
    m_btnTitle = bindObject("offset/BtnTitle");
    m_btnSetting = bindObject("offset/BtnSetting");
    m_id = bind<gui::UILabel>("offset/Id");
    m_time = bind<gui::UILabel>("offset/Time");
    m_textPower = bind<gui::UILabel>("offset/Power");
    m_textLevel = bind<gui::UILabel>("offset/Level");
    m_textExperience = bind<gui::UILabel>("offset/Experience");
    m_experienceBar = bind<gui::UIProgressBar>("offset/ExperienceBar");
    m_labelGuildName = bind<gui::UILabel>("offset/Guild");
    m_friend = bind<gui::UILabel>("offset/Friends");
    m_Tili = bind<gui::UILabel>("offset/Tili");
    m_textMaxTili = bind<gui::UILabel>("offset/TiliRefresh");
    m_titleSprite = bind<gui::UISprite>("offset/Title");
    m_buttonVip = bind<gui::UISprite>("offset/Vip");
    mSpritesVipLevel = bind<gui::UILabel>("offset/Vip/Level");
    m_mouthCard = bind<gui::UISprite>("offset/MonthCard");
    m_vipPoint = bindObject("offset/Vip/Dot");
    m_btnLogout = bindObject("offset/BtnLogout");
    m_btnNotice = bindObject("offset/BtnNotice");
    m_changePhoto = bindObject("offset/BtnPhoto");
    m_face = bindObject("offset/Face");
    // Cell i later shows the currency kMoneyTypes[i], so Cell0 carries type 3 and Cell3 type 34.
    // Reordering the cells or the table alone would put amounts under the wrong currency.
    for (std::size_t i = 0; i < m_moneyArray.size(); ++i)
        m_moneyArray[i] = bind<gui::UILabel>("offset/Money/Cell" + std::to_string(i) + "/Label");
}

// Connects taps and notifications to the methods below. The photo button and the avatar holder
// share one handler, and updateRoleAvatar adds the same one to the card it places over the holder.
void PlayerInfoPopup::bindEvents() {
    onClick(m_btnRename.get(), [this] { onRename(); });
    onClick(m_btnClose.get(), [this] { onClose(); });
    onClick(m_btnTitle.get(), [this] { onTitle(); });
    onClick(m_btnSetting.get(), [this] { onSetting(); });
    onClick(m_btnLogout.get(), [this] { onLogout(); });
    onClick(m_btnNotice.get(), [this] { onNotice(); });
    onClick(m_changePhoto.get(), [this] { onChangePhoto(); });
    onClick(m_face.get(), [this] { onChangePhoto(); });
    if (m_buttonVip) onClick(m_buttonVip->gameObject(), [this] { onVip(); });
    // Only the award dot depends on this message, so the rest of the card is left alone.
    subscribe(core::MsgID::VIP_NOTIFY, [this](int32_t, const core::BundlePtr&) {
        ui::setShown(m_vipPoint, app::PlayerData::Instance().VipAwardNum > 0);
    });
    subscribe(core::MsgID::GUILD_BASE_NOTIFY, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(core::MsgID::PHOTOCHANGE_NOTIFY, [this](int32_t, const core::BundlePtr&) { updateRoleAvatar(); });
    subscribe(core::MsgID::LOCALPHOTO_CHANGE, [this](int32_t, const core::BundlePtr&) { updateRoleAvatar(); });
    // Decided once while binding; refresh does not look at this flag for the button again.
    ui::setShown(m_changePhoto, app::PlayerData::Instance().isPhotoDataOpen);
    // A rename or a new title shows here at once.
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(core::MsgID::TITLE_REFRESH, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // The badge starts hidden, and ShowVIP turns it on once it has found a VIP level.
    if (m_buttonVip) m_buttonVip->gameObject()->setActive(false);
}

void PlayerInfoPopup::start() {
    PanelBase::start();
    // The shared frame on "Center": its close button closes the card, its title names the role.
    engine::Transform* center = transform().find("Center");
    // Without a "Center" node the frame is attached to the popup's own root.
    m_frame = ui::ScrollFrame::Create(center ? center : &transform());
    if (m_frame) {
        m_frame->OnButtonCloseClick([this](engine::GameObject&) { onClose(); });
        // The finished text, shown as it is (no text key of that name exists to look up).
        m_frame->SetTitleText(
            LanguageUtil::Get("Friend_ID", {std::to_string(app::PlayerData::Instance().roleId)}));
    }
    sd = 0;  // the clock shows on the first frame
}

namespace {

// The leading hero's record (team position 0), when the player has one.
app::hero_data::HeroConfig::DataPtr leaderRecord(int* heroId) {
    const app::PlayerData& p = app::PlayerData::Instance();
    // The team may not be there yet; a null result then means that no leader is known, and callers
    // keep their defaults.
    if (!p.heroTeam) return nullptr;
    const module_hero::PBHero* hero = p.getHeroPkgInfoAt(p.heroTeam->getHeroPosAtTeamIndex(0));
    if (!hero) return nullptr;
    // Written before the table lookup, so a caller still learns the hero's id when the config has
    // no record for it. When no hero is found the caller's value stays untouched.
    if (heroId) *heroId = hero->base_info().hero_id();
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    return heroes ? heroes->getHeroConfigData(hero->base_info().hero_id()) : nullptr;
}

}  // namespace

// Called from refresh and from both photo notifications, so it has to bear being repeated: the
// card is made once and then only given a new picture.
void PlayerInfoPopup::updateRoleAvatar() {
    if (!m_face) return;
    const app::PlayerData& p = app::PlayerData::Instance();
    // Stays 0 when there is no leading hero, and that 0 is what the card receives.
    int heroId = 0;
    leaderRecord(&heroId);
    // The guard keeps later calls from stacking a second card, and a second click handler, on the
    // holder.
    if (!m_heroImage) {
        m_heroImage = heroes::HeroCard::attachSmallCard(m_face->transform(), m_HeroCardBaseDepth);
        // The card covers the holder: a tap on it is a tap on the avatar.
        if (m_heroImage) onClick(m_heroImage->gameObject(), [this] { onChangePhoto(); });
    }
    if (!m_heroImage) return;
    // An odd Face_Version selects the uploaded portrait, but only while the photo feature is open.
    // Version 3 with the feature open shows the photo; version 4, or version 3 with it closed,
    // shows the hero card.
    if (p.Face_Version % 2 != 0 && p.isPhotoDataOpen) {
        m_heroImage->setResPhotoName(heroId);
    } else {
        m_heroImage->setHeroCard(heroId, p.cur_face_id, p.fashionId);
    }
}

// Rewrites the whole card from PlayerData and may run any number of times while the popup is open.
// Anything added here must therefore replace earlier state and not add to it, as the title's touch
// area below does.
void PlayerInfoPopup::refresh() {
    app::PlayerData& p = app::PlayerData::Instance();
    updateRoleAvatar();
    if (m_labName) {
        // The name is chosen by the player, so it is escaped; otherwise markup characters in it
        // would be read as formatting by the label.
        m_labName->setText(gui::escapeMarkup(p.roleName));
        // Coloured by the leading hero's quality; a hero without a record keeps the label's own.
        if (auto record = leaderRecord(nullptr))
            m_labName->setColor(ui::GetCardColor::GetCardColorByType(
                static_cast<ui::GetCardColor::ColorType>(record->color)));
    }
    if (m_id) m_id->setText(LanguageUtil::Get("Text_RoleID_Content", {std::to_string(p.roleId)}));
    if (m_friend) m_friend->setText(LanguageUtil::Get("Common_Friend", {std::to_string(p.FriendNum)}));
    if (m_textPower) m_textPower->setText(LanguageUtil::Get("Text_Power", {std::to_string(p.power)}));
    if (m_textLevel) m_textLevel->setText(LanguageUtil::Get("Text_Level", {std::to_string(p.level)}));
    ui::setShown(m_vipPoint, p.VipAwardNum > 0);

    if (m_titleSprite) {
        if (p.titleDisplay) {
            // A worn title sets both the picture and the tip; without one the picture is set from
            // 0 and no tip is registered.
            TitleManager::setTitleSprite(m_titleSprite.get(), *p.titleDisplay);
            // Pressing the picture shows the tip of the title worn at the press.
            TitleTipManager::RegisterTipEvent(*m_titleSprite->gameObject(), *p.titleDisplay, true);
        } else {
            TitleManager::setTitleSprite(m_titleSprite.get(), 0);
        }
        // The touch area sits a fixed step deeper than where the template put it, however
        // often the card is refilled.
        if (auto* box = m_titleSprite->gameObject()->getComponent<engine::BoxCollider>()) {
            // The template's depth is remembered on the first pass and the offset is always
            // applied to that value. With a template depth of 2 the box sits at -3 after every
            // refresh; adding to the current depth instead would give -3, then -8, then -13.
            if (!m_titleBoxKnown) {
                m_titleBoxZ = box->center().z;
                m_titleBoxKnown = true;
            }
            engine::Vec3 c = box->center();
            box->setCenter({c.x, c.y, m_titleBoxZ + kTitleBoxDepth});
        }
    }
    // Has to come after the name's text is set, because ShowVIP places the marks by the printed
    // width of that text.
    ShowVIP();

    auto exps = config::ProtoManager::Instance().getProto<app::hero_data::HeroExpConfig>();
    // The row's roleExp is the total at which the current level begins, and p.upgradeExp the total
    // at which it ends. If the level has no row, the text and the bar keep what they showed
    // before.
    if (auto row = exps ? exps->getExpConfigData(p.level) : nullptr) {
        if (m_textExperience) m_textExperience->setText(ProfileLines::experienceText(p.exp, p.upgradeExp, row->roleExp));
        if (m_experienceBar) m_experienceBar->setValue(ProfileLines::experienceFill(p.exp, p.upgradeExp, row->roleExp));
    }

    for (std::size_t i = 0; i < m_moneyArray.size(); ++i) {
        if (m_moneyArray[i])
            m_moneyArray[i]->setText(std::to_string(p.GetCountByNumericalType(kMoneyTypes[i])));
    }

    if (m_Tili)
        m_Tili->setText(LanguageUtil::Get("Common_Tili", {std::to_string(p.energy), std::to_string(p.energyMax)}));
    if (m_textMaxTili) {
        // Both times go in as milliseconds, since staminaCountdown divides their difference by
        // 1000.
        auto left = ProfileLines::staminaCountdown(p.energy, p.energyMax, p.energyRefreshTime,
                                                   core::TimeUtil::getUTCTimeNow());
        if (left) {
            // The time pattern is passed in as the text's parameter, so the localized sentence
            // reaches the countdown with its hour, minute and second marks still to be filled.
            ui::UILabelCountDown::Set(*m_textMaxTili->gameObject(), *left,
                                      LanguageUtil::Get("Text_Tili_Refresh", {"{hh}:{mm}:{ss}"}));
        } else {
            // An earlier refresh may have left a countdown on this label, so it is stopped before
            // the fixed text is written.
            ui::UILabelCountDown::Stop(*m_textMaxTili->gameObject());
            m_textMaxTili->setText(LanguageUtil::Get("Common_TiLiFull"));
        }
    }

    if (m_labelGuildName) {
        // A guild record with id 0 counts as having no guild, so the presence of guildBase alone
        // is not enough.
        const bool inGuild = p.guildBase && p.guildBase->guild_id() != 0;
        // The server number shown is the last three digits of erating_id: 12034 gives 34. The
        // guild's name is escaped like the role name, while the localized server name is joined in
        // front of it as it is.
        m_labelGuildName->setText(
            inGuild ? LanguageUtil::Get("Guild_Name_Info",
                                        {LanguageUtil::Get("Server_Name", {std::to_string(p.guildBase->erating_id() % 1000)}) +
                                         gui::escapeMarkup(p.guildBase->guild_name())})
                    : LanguageUtil::Get("Guild_None"));
    }
}

// Lays out the row to the right of the name: month card first, then the VIP badge. With the name
// at x 10 and printed 80 wide, the card goes to x 90; if the card is 30 wide the badge goes to
// 120, and without a card the badge takes 90 itself.
void PlayerInfoPopup::ShowVIP() {
    // All four widgets are needed for the layout, so if one is missing nothing is moved or
    // switched.
    if (!m_mouthCard || !m_buttonVip || !mSpritesVipLevel || !m_labName) return;
    app::PlayerData& p = app::PlayerData::Instance();
    const engine::Vec3 nameEnd =
        m_labName->transform().localPosition() + engine::Vec3{m_labName->printedSize().x, 2, 0};
    const bool monthCard = charge::monthCardUsed();
    m_mouthCard->gameObject()->setActive(monthCard);
    // Must precede the badge's placement below, which reads the card's position back.
    if (monthCard) m_mouthCard->transform().setLocalPosition(nameEnd);
    // The profile always shows the real level; a player without VIP shows no badge.
    if (p.vipLevel == 0) {
        m_buttonVip->gameObject()->setActive(false);
        return;
    }
    m_buttonVip->gameObject()->setActive(true);
    mSpritesVipLevel->gameObject()->setActive(p.vipLevel > 0);
    if (p.vipLevel > 0) mSpritesVipLevel->setText(std::to_string(p.vipLevel));
    m_buttonVip->transform().setLocalPosition(
        monthCard ? m_mouthCard->transform().localPosition() + engine::Vec3{static_cast<float>(m_mouthCard->width()), 0, 0}
                  : nameEnd);
}

// Runs each frame but rewrites the clock about once a second, with sd holding the seconds left
// until the next write.
void PlayerInfoPopup::update() {
    sd -= engine::World::current().time().deltaTime();
    if (sd > 0) return;
    // Set to a full second and not increased by one, so a long pause leads to a single update and
    // no burst of catching up.
    sd = 1;
    if (!m_time) return;
    // The device's own clock, in its time zone.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the local struct given to it, unlike localtime, whose result lives in shared storage.
    localtime_r(&now, &local);
    char text[16];
    // The text takes eight characters and a terminator, which fits the 16-byte buffer.
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    m_time->setText(text);
}
void PlayerInfoPopup::onRename() {
    ui::PanelManager::Instance().ShowPopup(app::RoleRenamePopup::kPath, nullptr);
}

void PlayerInfoPopup::onTitle() { TitleRequests::TitleListReq(); }

void PlayerInfoPopup::onSetting() { ui::PanelManager::Instance().ShowPopup(PlayerSettingPopup::kPath); }

void PlayerInfoPopup::onVip() {
    module_core::PBMsgGetRoleVipReq request;
    request.set_vip_selected(-9999);
    net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_ROLE_VIP_REQ, request);
}

void PlayerInfoPopup::onChangeFace() {
    wardrobe::FaceRequests::GetFaceData();
}

void PlayerInfoPopup::onCharge() { net::NetManager::Instance().GameRequest().EnterChargePage(); }

// Sends the request at once and asks no question of its own.
void PlayerInfoPopup::ConfirmQuitGuild(int /*type*/) {
    // Built here: the guild's own request builder sits above the social screens.
    module_guild::PBMsgGuildMemberManageReq request;
    request.set_manage_type(kQuitGuildOperation);
    request.set_role_id(app::PlayerData::Instance().roleId);
    net::NetManager::Instance().SendPbNetMessage(module_guild::ID_GUILD_MEMBER_MANAGE_REQ, request);
}

void PlayerInfoPopup::showHtmlNotice(const std::string& url) {
    if (url.empty()) return;
    platform::PluginTool::getInstance().showWebView(url);
}

void PlayerInfoPopup::onServerListLoaded(const std::vector<std::string>& /*list*/) {}

void PlayerInfoPopup::onNotice() {
    // The callback captures nothing from the popup, so it does not depend on the popup still being
    // open when the notices arrive. Without data no popup is shown.
    app::LoginNoticeLoader::Load([](app::LoginNoticeDataPtr data) {
        if (!data) return;
        auto bundle = core::Bundle::create();
        // The notice popup receives its input under these keys, with the kind stored as a plain
        // int.
        bundle->setValue("notice", data);
        bundle->setValue("noticeType", static_cast<int>(app::LoginNoticeType::Notice));
        ui::PanelManager::Instance().ShowPopup(app::LoginNoticePopup::kPath, bundle);
    });
}

void PlayerInfoPopup::onLogout() {
    // The banner lanes first, with their queues and holds; then the player's data.
    net::NetServices& services = net::netServices();
    core::callIfSet(services.clearBroadcasts, 15);
    core::callIfSet(services.clearDataByLogout);
    // Comes last, so the login screen is asked for only after the clearing calls have been made.
    core::callIfSet(services.changeLoginPanel, net::LoginFrom::Return);
}

void PlayerInfoPopup::onChangePhoto() {
    // Checked here as well as on the button, because the avatar and its card stay tappable when
    // the photo button is hidden.
    if (!app::PlayerData::Instance().isPhotoDataOpen) return;
    wardrobe::FaceRequests::onEnterFacePanel();
}

void PlayerInfoPopup::onClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// The back key takes the same path as the close buttons, and true reports it as handled.
bool PlayerInfoPopup::onBackKey() {
    onClose();
    return true;
}

// Covers the share item and the settings popup as well as this one. The strings are the names the
// types are registered under, so they have to match those the templates use.
void registerProfileComponents() {
    engine::ComponentTypes::add<PlayerInfoPopup>("PlayerInfoPopup");
    engine::ComponentTypes::add<ShareItem>("ShareItem");
    engine::ComponentTypes::add<PlayerSettingPopup>("PlayerSettingPopup");
}

}  // namespace features::social

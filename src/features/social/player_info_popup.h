// The player's profile popup ("panels/PlayerInfoPopup"), opened from the home screen's player
// area: the role name and id, level and experience, power, friends, guild, the worn title, VIP
// and month card, stamina with its refresh countdown and a clock, refilled when the player state
// announces a change. Its buttons rename (the paid rename popup), open the settings, ask the
// server for the title list (its answer opens the title screen), the VIP page and the custom
// portrait, show the login notices, log out and close.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UIProgressBar;
class UISprite;
}

namespace ui {
class ScrollFrame;
}

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::social {

// The lines of the profile that follow from numbers alone.
struct ProfileLines {
    // "Common_Num1OfNum2" with max(0, exp - r) and upgradeExp - r, and the bar's fill; at the
    // last level (no experience left to earn) the bar is full.
    static std::string experienceText(std::int64_t exp, std::int64_t upgradeExp, std::int64_t levelExp);
    static float experienceFill(std::int64_t exp, std::int64_t upgradeExp, std::int64_t levelExp);
    // Seconds of the stamina countdown, or nothing when stamina is full.
    static std::optional<std::int64_t> staminaCountdown(int energy, int energyMax, std::int64_t refreshMs,
                                                        std::int64_t nowMs);
};

class PlayerInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PlayerInfoPopup";

    bool onBackKey() override;
    void onRename();
    void onClose();
    // Asks for the title list; its answer opens the title screen.
    void onTitle();
    // Opens the player's settings.
    void onSetting();
    // Asks for the VIP page, opened on the first level with awards.
    void onVip();
    // Loads the login notices and shows them when they arrive.
    void onNotice();
    // Empties the banner lanes, clears the player's data and returns to the login screen.
    void onLogout();
    // Asks for the custom portrait's entry when the feature is open.
    void onChangePhoto();
    // The player's own avatar: the uploaded portrait or the leading hero's card.
    void updateRoleAvatar();

    // Offered to the card's template for buttons of its own; the shipped card binds none.
    // Asks for the face list (13313), or opens the face screen at once when the list is held.
    void onChangeFace();
    // Asks for the charge page (12033).
    void onCharge();
    // Asks the guild to manage the player's own membership: `type` is not sent, the
    // operation is always 5 (leaving) with the player's own role id.
    void ConfirmQuitGuild(int type);
    // Opens the platform's web view on the address; an empty address does nothing.
    void showHtmlNotice(const std::string& url);
    // Nothing to do with a server list here.
    void onServerListLoaded(const std::vector<std::string>& list);

    // The currencies of the six bars, in their order.
    static constexpr std::array<int, 6> kMoneyTypes = {3, 17, 2, 34, 33, 12};
    static constexpr int m_HeroCardBaseDepth = 15;

    static constexpr float kTitleBoxDepth = -5;
    // The guild's member operation that takes the player out of the guild.
    static constexpr int kQuitGuildOperation = 5;

    engine::Ref<gui::UILabel> m_labName, m_id, m_time, m_textPower, m_textLevel, m_textExperience,
        m_labelGuildName, m_friend, m_Tili, m_textMaxTili;
    engine::Ref<engine::GameObject> m_btnRename, m_btnClose, m_btnTitle, m_btnSetting, m_vipPoint, m_btnLogout,
        m_btnNotice, m_changePhoto, m_face;
    std::array<engine::Ref<gui::UILabel>, 6> m_moneyArray;
    engine::Ref<heroes::HeroCard> m_heroImage;
    engine::Ref<ui::ScrollFrame> m_frame;
    engine::Ref<gui::UISprite> m_titleSprite, m_buttonVip, m_mouthCard;
    engine::Ref<gui::UILabel> mSpritesVipLevel;
    engine::Ref<gui::UIProgressBar> m_experienceBar;
    double sd = 1;

    void update() override;
    void ShowVIP();

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void start() override;
    // The role name as the player state holds it.
    void refresh() override;

private:
    bool m_titleBoxKnown = false;
    float m_titleBoxZ = 0;
};

// Registers the profile's component types with the engine's templates.
void registerProfileComponents();

}  // namespace features::social

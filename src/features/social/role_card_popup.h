// Another player's role card ("panels/friends/RoleCardInfoPopup", bundle "RoleCardData" = a
// module_chat::PBMsgChatRoleInfoRes): name with month-card mark, VIP digits and title, level,
// power, guild and id, and the buttons: delete and fight for a friend, add and hide-chat for
// anyone else, private chat and view team always.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_chat {
class PBMsgChatRoleInfoRes;
}

namespace features::social {

class RoleCardInfoPopup : public ui::PanelBase {
public:
    static constexpr float mVipSpritesScale = 0.8f;

    engine::Ref<engine::GameObject> m_btnAddOrDel, m_btnFight, m_btnChat, m_btnBlack, m_btnTeam,
        m_btnClose;
    engine::Ref<gui::UILabel> m_title, m_level, m_power, m_guild, m_name;
    engine::Ref<gui::UISprite> m_monthCard, m_vipLabel, m_title_sprite;
    engine::Ref<engine::GameObject> m_vipRoot;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // The VIP group's width before scaling: 54 for the label, 18 per digit; 0 hides it.
    static float vipWidth(int vipLevel);
    // The VIP sprite names: "txt_vip_label", then one digit sprite per decimal digit.
    static std::vector<std::string> vipSprites(int vipLevel);

    void AddOrDeleteHandler();
    void Fight2HeHandler();
    void PrivateChatHandler();
    void BlackOrNotHandler();
    void ShowHeroInfoHandler();
    const module_chat::PBMsgChatRoleInfoRes* data() const { return m_data.get(); }

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void SetBtns();
    void SetLabels();
    void SetNameInfo();
    void RefreshBlackBtn();
    void close();
    static void setButtonText(engine::GameObject* button, const std::string& key);

    std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes> m_data;
    net::PendingRequest m_fight{{core::MsgID::FIGHT_START}, 10, "friend fight"};
};

}  // namespace features::social

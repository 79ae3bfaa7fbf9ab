// Small displays of other players and their heroes: one hero card with its level, a row of up
// to six of them from a server list, and a player entry (avatar, server and role name) whose
// avatar asks the server for that player's information when touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_define {
class PBRoleDisplay;
}
namespace module_hero {
class PBHeroSimpleInfo;
class PBHeroSimpleInfoList;
}  // namespace module_hero

namespace features::heroes {

class HeroCard;

// The localized "Server_Name" of a server id ({0} = the id mod 1000).
std::string serverNameByEratingId(uint32_t eratingId);

class HeroSimpleInfoCard : public core::MonoBase {  // the component's template name
public:
    static constexpr const char* kTemplate = "card/HeroSimpleInfoCard";

    int m_IconBaseDepth = 5;

    // A new inactive copy of the template for cloning (the caller owns it), or null with an
    // error naming its path.
    static engine::GameObject* GetProto();
    static HeroSimpleInfoCard* Create();

    void SetInfo(const module_hero::PBHeroSimpleInfo* info);
    void SetLevel(int lv);
    void SetIconBaseDepth(int depth);
    void SetLabelBkgDepth(int depth);
    void SetLabelDepth(int depth);
    HeroCard* card() const { return m_Card ? m_Card.get() : nullptr; }

    static void describe(engine::Fields& f);

private:
    gui::UILabel* levelLabel();
    gui::UISprite* levelBackground();

    engine::Ref<gui::UILabel> m_LabelLevel;
    engine::Ref<HeroCard> m_Card;
    engine::Ref<gui::UISprite> m_SpriteBkg;
};

class HeroSimpleInfoListCreater : public core::MonoBase {  // the component's template name
public:
    static constexpr int kMaxCards = 6;

    float m_Offset = 0;
    float m_Space = 120;
    int m_IconBaseDepth = 5;
    int m_LabelBkgDepth = 10;
    int m_LabelDepth = 20;

    // Null hides every card (with an error line).
    void SetHeroSimpleInfoList(const module_hero::PBHeroSimpleInfoList* list);
    const std::vector<engine::Ref<HeroSimpleInfoCard>>& cards() const { return m_List; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<HeroSimpleInfoCard>> m_List;
    // The template copy new cards are cloned from.
    engine::Ref<engine::GameObject> m_proto;
};

class HeroItembase : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<gui::UILabel> _playerNameLb;
    int id = 0;

    void setCard(const module_define::PBRoleDisplay& roleDisplay, const std::string& separators);
    HeroCard* card() const { return mHeroCard ? mHeroCard.get() : nullptr; }

    static void describe(engine::Fields& f);

private:
    engine::Ref<HeroCard> mHeroCard;
};

}  // namespace features::heroes

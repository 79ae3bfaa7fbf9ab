// The room widgets on the palace buttons: the own palace's (`RoomInfo`) and a visited palace's
// (`TargetRoomInfo`). Both show the palace's state and, while it produces, the five beans and
// the time; both advance the palace's production clock every frame. `TargetPlayerHead` is the
// visited player's portrait card on the main screen and the target popup.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "features/palace/palace_model.h"
#include "ui/widgets/card_base.h"

namespace engine {
class Fields;
class GameObject;
}
namespace ui {
class UIRichLabel;
}
namespace gui {
class UILabel;
class UISprite;
}

namespace features::palace {

class RoomInfoBase : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _time;
    engine::Ref<gui::UILabel> _state;
    engine::Ref<engine::GameObject> _lock;
    engine::Ref<engine::GameObject> _flag;
    engine::Ref<engine::GameObject> _produce;
    engine::Ref<gui::UISprite> _bean1, _bean2, _bean3, _bean4, _bean5;
    engine::Ref<engine::GameObject> _markTemplate;
    // The assigned hero's face (the palace record's face icon).
    engine::Ref<engine::GameObject> _faceRoot;
    engine::Ref<gui::UISprite> _faceIcon;

    void update() override;
    static void describe(engine::Fields& f);
    // The robbed marks drawn now (their local x), for inspection.
    std::vector<float> markPositions() const;

protected:
    // The palace shown (null once the player it belongs to is gone), and whose clock it is.
    virtual CPalace* palace() const = 0;
    virtual int ownerRoleId() const = 0;
    virtual bool clockPaused() const { return false; }
    virtual void draw() = 0;
    void drawProduction(const CPalace& palace, bool withTime);
    // Shows the face root and, when the palace record of its hero names one, its face icon.
    void drawFace(const CPalace& palace);
    void clearMarks();

    int m_palaceId = 0;
    double m_timer = 0;

private:
    std::vector<engine::Ref<engine::GameObject>> m_marks;
};

// The own palace on its button.
class RoomInfo : public RoomInfoBase {
public:
    void setData(const CPalace& palace);

protected:
    CPalace* palace() const override;
    int ownerRoleId() const override;
    void draw() override;
};

// The line under a visited palace on what it offers: to a friend whether the player blessed one
// of the target's palaces; on a gold-storage palace its first gold item (robbed or to take); on
// another palace what the player robbed from it, its shield, that nothing (more) can be taken,
// or how much can. Nullopt leaves the line as it is (a gold drop without items).
std::optional<std::string> targetRobLine(const C_PSTarget& target, const CPalace& palace,
                                         EPalaceTargetType origin);

// A visited palace on its button, with the line on what it offers to a robber.
class TargetRoomInfo : public RoomInfoBase {
public:
    engine::Ref<ui::UIRichLabel> _robLine;
    // What the player did to this palace: the root, the blessed, cursed (the curse's item icon)
    // and robbed marks; and the curse's description when the player laid one.
    engine::Ref<engine::GameObject> _interactionRoot, _blessedIcon, _robbedIcon;
    engine::Ref<gui::UISprite> _cursedIcon;
    engine::Ref<engine::GameObject> _naughtyRoot;
    engine::Ref<gui::UILabel> _naughtyDescription;

    void setData(const CPalace& palace, EPalaceTargetType origin);
    static void describe(engine::Fields& f);

protected:
    CPalace* palace() const override;
    int ownerRoleId() const override;
    // The target's clock waits while a rob's refreshes are held.
    bool clockPaused() const override { return palaceModel().C_DelayRefresh; }
    void draw() override;

private:
    void drawInteraction(const CPalace& palace);
    EPalaceTargetType m_origin = module_palace::E_PALACE_TARGET_TYPE_EXPLORE;
};

// The visited player's portrait: a non-player's leader card or the player's face card under
// `_roleIconRoot`. Pressing it tells a non-player apart, or asks for the player's information.
class TargetPlayerHead : public engine::Behaviour {
public:
    static constexpr int kBaseDepth = 15;

    engine::Ref<engine::GameObject> _roleIconRoot;

    void start() override;
    // Nothing without a role display; otherwise the card replaces the one shown before.
    void setData(const C_PSPlayerInfo& info, float scale);
    // Called by the portrait's press listener; the component's press message stays as it is.
    void onPress();
    using engine::Component::onPress;
    ui::CardBase* card() const { return m_Card.get(); }
    int roleId() const { return m_RoleId; }
    bool isNpc() const { return m_IsNpc; }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_Card;
    int m_RoleId = 0;
    bool m_IsNpc = false;
    engine::Subscriptions m_subs;
};

}  // namespace features::palace

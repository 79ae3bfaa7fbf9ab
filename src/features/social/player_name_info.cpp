/*
 * Builds and lays out a name plate: the role's name, followed by a month card mark, a VIP badge
 * and a title. setData copies the source, which is the player's own state, another role's display
 * data or an NPC team, into a few fields, and ShowVIP draws from those fields alone. Because
 * positions depend on measured text, update repeats the layout on the next two frames.
 * TitleManager::CreatNameInfo creates a plate from its template and fills it in one step.
 */
#include "features/social/player_name_info.h"

#include <string>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/switch_mnager.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "config/db_configs.pb.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/charge/register_charge.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "protocol/module_define.pb.h"
#include "ui/widgets/sprites_name_tool.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::social {

// The title data is created with the plate, so setData can copy into it and pass its pointer on
// without a null check.
PlayerNameInfo::PlayerNameInfo() : _titleDisplay(std::make_unique<module_define::PBTitleDisplay>()) {}
// Defined here, where PBTitleDisplay is a complete type, as unique_ptr needs in order to delete
// it.
PlayerNameInfo::~PlayerNameInfo() = default;

// Lists the references that come from the template; the digit copies and the title widget are made
// at run time and so are not described.
void PlayerNameInfo::describe(engine::Fields& f) {
    f.ref("m_name", &PlayerNameInfo::m_name);
    f.ref("m_mouthCard", &PlayerNameInfo::m_mouthCard);
    f.ref("m_buttonVip", &PlayerNameInfo::m_buttonVip);
    f.ref("mSpritesVipLevel", &PlayerNameInfo::mSpritesVipLevel);
    f.ref("m_titleRoot", &PlayerNameInfo::m_titleRoot);
}

namespace {

// The name's colour from the quality of the hero's record; a hero without one keeps the colour.
void colourByHero(gui::UILabel* name, int heroId) {
    if (name == nullptr) return;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    if (app::hero_data::HeroConfig::DataPtr hero =
            heroes ? heroes->getHeroConfigData(heroId) : nullptr)
        name->setColor(core::ConstDefine::GetColor(hero->color));
}

void setShown(const engine::Ref<gui::UISprite>& sprite, bool shown) {
    if (sprite) sprite->gameObject()->setActive(shown);
}

}  // namespace

// Picks the source in a fixed order: an NPC display wins even when isMyself is set, then the
// player's own state, then the given display. It may be called again on the same plate, which
// reuses the title widget.
void PlayerNameInfo::setData(const module_define::PBRoleDisplay* display, int boxColliderDepth,
                             int spriteDepth, int vipDepth, bool isMyself) {
    // An opponent's plate has no title badge.
    if (display && display->is_npc()) {
        // For an NPC the role id serves as the key of its row in the NPC table.
        setDataNpc(display->role_id());
        return;
    }
    // Stays false when there is neither a display nor the player's own data; the plate then keeps
    // its earlier values and is only laid out again.
    bool filled = false;
    int colourHero = 0;
    if (isMyself) {
        // The badge always shows the title the player wears (the title widget reads it).
        const app::PlayerData& player = app::PlayerData::Instance();
        _playerName = player.roleName;
        _isMonthCard = charge::monthCardUsed();
        // With the show-VIP setting off others see a badge without digits; a player without VIP
        // has no badge to show.
        _vipLevel = player.vipLevel == 0 ? 0 : assets::SwitchMnager::Instance().IsShowVIP() ? player.vipLevel : -1;
        // The own plate is coloured by the hero in cur_face_id, another role's by its
        // main_hero_id.
        colourHero = player.cur_face_id;
        filled = true;
    } else if (display) {
        *_titleDisplay = display->title_display();
        _playerName = display->role_name();
        _isMonthCard = display->is_month_active() == 1;
        _vipLevel = display->vip_lvl();
        colourHero = display->main_hero_id();
        filled = true;
    }
    if (filled) colourByHero(m_name.get(), colourHero);
    ShowVIP();
    // Asks update for two more layout passes.
    countIndex = 2;
    if (m_mouthCard) m_mouthCard->setDepth(vipDepth);
    if (m_buttonVip) ui::UIWidgetDepthFixer::setBaseDepth(*m_buttonVip->gameObject(), vipDepth);
    // The title widget is created on the first call that finds a title root, and refreshed in
    // place afterwards, so titles do not pile up.
    if (_titleSpt) {
        _titleSpt->Refresh(spriteDepth, boxColliderDepth, _titleDisplay.get(), isMyself);
    } else if (m_titleRoot) {
        _titleSpt = TitleManager::Creattitle(&m_titleRoot->transform(), boxColliderDepth, spriteDepth,
                                             _titleDisplay.get(), isMyself);
    }
}

// Clears the badges before any table lookup, so that the early returns below cannot leave the
// previous role's marks on the plate.
void PlayerNameInfo::setDataNpc(int npcId) {
    // An opponent shows no VIP, month card or title, whatever the plate showed before.
    setShown(m_buttonVip, false);
    setShown(m_mouthCard, false);
    _vipLevel = 0;
    _isMonthCard = false;
    if (_titleSpt) _titleSpt->Refresh(nullptr, false);
    config::ProtoManager& protos = config::ProtoManager::Instance();
    auto teams = protos.getProto<config::NPCConfig>();
    auto team = teams ? teams->getNPCConfigData(npcId) : nullptr;
    if (!team) return;  // the table has logged the missing id
    auto heroes = protos.getProto<config::NPCHeroConfig>();
    // The team row gives the name, while the colour comes from its leader's row.
    auto leader = heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr;
    if (!leader) return;
    if (m_name) m_name->setColor(core::ConstDefine::GetColor(leader->color));
    _playerName = team->npcName();
    // With the level at 0 and no month card, this writes the name and puts the title root directly
    // at its end.
    ShowVIP();
}

// Places everything from left to right. For a name at x 0 printed 100 wide and a month card 30
// wide, the badge goes to 130 and the title to 130 plus kTitleAfterVip; without VIP the title
// takes 130, and without a month card too it takes 100.
void PlayerNameInfo::ShowVIP() {
    gui::UILabel* name = m_name.get();
    // Comes before the widget check, so a plate without badges still shows its name, and before
    // printedSize, which has to measure the new text.
    if (name) name->setText(gui::escapeMarkup(_playerName));
    if (!name || !m_mouthCard || !m_buttonVip || !mSpritesVipLevel) return;
    const engine::Vec3 nameEnd = name->transform().localPosition() + engine::Vec3{name->printedSize().x, 2, 0};
    m_mouthCard->gameObject()->setActive(_isMonthCard);
    if (_isMonthCard) m_mouthCard->transform().setLocalPosition(nameEnd);
    // What follows the mark (or the name, without a month card).
    const engine::Vec3 afterMark =
        _isMonthCard ? m_mouthCard->transform().localPosition() + engine::Vec3{static_cast<float>(m_mouthCard->width()), 0, 0}
                     : nameEnd;
    engine::Vec3 titleAt = afterMark;
    // The level has three cases: 0 hides the badge, a negative value shows it without digits, and
    // a positive one shows it with digits.
    if (_vipLevel != 0) {
        m_buttonVip->gameObject()->setActive(true);
        mSpritesVipLevel->setActive(_vipLevel > 0);
        if (_vipLevel > 0) showDigits(_vipLevel);
        m_buttonVip->transform().setLocalPosition(afterMark);
        titleAt = afterMark + engine::Vec3{kTitleAfterVip, 0, 0};
    } else {
        m_buttonVip->gameObject()->setActive(false);
    }
    if (m_titleRoot) {
        m_titleRoot->transform().setLocalPosition(titleAt);
        m_titleRoot->transform().setLocalScale({0.8f, 0.8f, 1});
    }
}

// Keeps a pool of digit sprites that grows when needed and never shrinks. Going from two names to
// three adds one copy; going back to one hides the other two.
void PlayerNameInfo::showDigits(int level) {
    engine::Transform& root = mSpritesVipLevel->transform();
    if (root.childCount() == 0) {
        engine::Log::error(std::string(kPath) + ": the VIP digits have no digit to copy");
        return;
    }
    // The root's first child is the digit every shown digit is copied from; it stays hidden.
    engine::GameObject* model = root.child(0)->gameObject();
    model->setActive(false);
    const std::vector<std::string> names = ui::SpritesNameTool::GetNumStrings(level);
    while (m_digits.size() < names.size()) {
        engine::GameObject* copy = engine::instantiate(*model, mSpritesVipLevel.get());
        copy->setName("Digit" + std::to_string(m_digits.size()));
        // A copy without a sprite is stored as an empty reference and still counts towards the
        // size, so the loop ends; the passes over the pool skip such entries.
        m_digits.emplace_back(copy->getComponent<gui::UISprite>());
    }
    const gui::UISprite* modelSprite = model->getComponent<gui::UISprite>();
    const float step = modelSprite ? static_cast<float>(modelSprite->width()) : 0;
    const engine::Vec3 origin = model->transform().localPosition();
    for (std::size_t i = 0; i < m_digits.size(); ++i) {
        gui::UISprite* digit = m_digits[i].get();
        if (!digit) continue;
        const bool used = i < names.size();
        digit->gameObject()->setActive(used);
        if (!used) continue;
        digit->setSpriteName(names[i]);
        // Digits are spaced by the model's width: with an origin at x 5 and a width of 20 they
        // stand at 5, 25 and 45.
        digit->transform().setLocalPosition(origin + engine::Vec3{step * static_cast<float>(i), 0, 0});
    }
}

// Reads back the sprite names now on show. The badge and the digits' root are tested first,
// because a digit's own active flag stays set when only its parent is hidden.
std::vector<std::string> PlayerNameInfo::vipDigits() const {
    std::vector<std::string> out;
    if (!m_buttonVip || !m_buttonVip->gameObject()->activeSelf() || !mSpritesVipLevel ||
        !mSpritesVipLevel->activeSelf())
        return out;
    for (const auto& digit : m_digits)
        if (digit && digit->gameObject()->activeSelf()) out.push_back(digit->spriteName());
    return out;
}

// Works for two frames after setData and then does nothing, as countIndex goes from 2 to 1 to 0.
void PlayerNameInfo::update() {
    if (countIndex < 1) return;
    // The labels have measured their text by now: lay out again, with a small lift and back
    // so the plate is drawn anew.
    ShowVIP();
    engine::Transform& t = transform();
    engine::Vec3 p = t.localPosition();
    // The lift is added on the first pass and taken away on the second, with m_lifted keeping the
    // two paired. If setData runs again between them, countIndex is back at 2 with the plate
    // already lifted: the next pass adds nothing, the one after lowers it, and no offset builds
    // up.
    if (countIndex == 2 && !m_lifted) {
        p.z += kSettleLift;
        m_lifted = true;
    } else if (countIndex == 1 && m_lifted) {
        p.z -= kSettleLift;
        m_lifted = false;
    }
    t.setLocalPosition(p);
    --countIndex;
}

// Returns null when there is no parent, no template or no PlayerNameInfo on the created object, so
// callers have to check the result.
PlayerNameInfo* TitleManager::CreatNameInfo(engine::Transform* parent,
                                            const module_define::PBRoleDisplay* display,
                                            int boxColliderDepth, int spriteDepth, int vipDepth,
                                            bool isMyself) {
    if (parent == nullptr) return nullptr;
    if (!engine::Templates::exists(PlayerNameInfo::kPath)) {
        engine::Log::error(std::string("Can not find the ") + PlayerNameInfo::kPath);
        return nullptr;
    }
    engine::GameObject* go = engine::Templates::instantiate(PlayerNameInfo::kPath, parent->gameObject());
    PlayerNameInfo* info = go ? go->getComponent<PlayerNameInfo>() : nullptr;
    if (info == nullptr) {
        engine::Log::error(std::string("name plate: no PlayerNameInfo in ") + PlayerNameInfo::kPath);
        // The object is already attached to the parent at this point, so it is removed to leave no
        // empty plate behind.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    info->setData(display, boxColliderDepth, spriteDepth, vipDepth, isMyself);
    return info;
}

}  // namespace features::social

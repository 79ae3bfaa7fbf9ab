/*
 * Fills one row of a target list and reports its taps. The setters look widgets up by path under
 * the row and write to them at once, so their order matters. The target type goes first, because
 * the role id and the card code branch on it. An NPC row then takes name, colour and team from the
 * config tables by its id, while another row gets them through the separate setters. A tap plays a
 * sound and passes the stored id and type to the row's callback.
 */
#include "features/pvp/plunder/plunder_target_item.h"

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/text.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/charge_rules.h"
#include "features/heroes/hero_card.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/social/title_manager.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_plunder.pb.h"
#include "ui/widgets/button_common.h"

namespace features::pvp {

namespace {

namespace mp = module_plunder;
using gsa_ui::childAt;
using gsa_ui::setLabel;
using gsa_ui::setShown;

}  // namespace

void PlunderTargetItem::awake() {
    engine::Ref<PlunderTargetItem> self(this);
    // Both single buttons share one handler, since TargetType shows either the plain button or the
    // "Bot" group, not both.
    gsa_ui::onTap(m_subs, childAt(gameObject(), "BtnOk"), [self] { if (self) self->click(false); }, this);
    gsa_ui::onTap(m_subs, childAt(gameObject(), "Bot/BtnOk"), [self] { if (self) self->click(false); }, this);
    gsa_ui::onTap(m_subs, childAt(gameObject(), "Bot/BtnMulti"), [self] { if (self) self->click(true); }, this);
    // The row plays its own sound for these two.
    for (const char* path : {"Bot/BtnOk", "Bot/BtnMulti"})
        if (engine::GameObject* button = childAt(gameObject(), path))
            if (auto* common = button->getComponent<ui::ButtonCommon>()) common->AudioEffect = false;
}

// The sound comes before the callback, so it plays even if no callback is set.
void PlunderTargetItem::click(bool multi) {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kChallengeAudio);
    if (onBtnClick) onBtnClick(mRoleId, mTargetType, multi);
}

// Reads mMultiPlunder, so that flag must hold its value before this call; a later change moves no
// button by itself.
void PlunderTargetItem::TargetType(int type) {
    mTargetType = type;
    const bool npc = type == mp::EM_NPC;
    setShown(childAt(gameObject(), "Bot"), npc);
    setShown(childAt(gameObject(), "BtnOk"), !npc);
    if (!npc) return;
    setShown(childAt(gameObject(), "Bot/BtnMulti"), mMultiPlunder);
    // Alone, the single button sits at y 0; with the multi button shown it moves down to -45 to
    // make room.
    if (engine::GameObject* single = childAt(gameObject(), "Bot/BtnOk"))
        single->transform().setLocalPosition({0, mMultiPlunder ? -45.0f : 0.0f, 0});
}

// For any type but NPC this only stores the id that a tap will report. An NPC id with no config
// record leaves the name and cards as they were.
void PlunderTargetItem::RoleId(int roleId) {
    mRoleId = roleId;
    if (mTargetType != mp::EM_NPC) return;
    auto& protos = config::ProtoManager::Instance();
    auto npcs = protos.getProto<config::NPCConfig>();
    auto npc = npcs ? npcs->getNPCConfigData(roleId) : nullptr;
    if (!npc) return;
    auto npcHeroes = protos.getProto<config::NPCHeroConfig>();
    auto leader = npcHeroes ? npcHeroes->getNPCHeroConfigData(npc->leader) : nullptr;
    // Set before RoleName, which draws the label with the current colour. Without a leader record
    // the earlier colour stays.
    if (leader) mRoleColor = leader->color;
    RoleName(npc->npcName());
    std::vector<int> heroes;
    for (int id : npc->npcHeroIds) {
        auto hero = npcHeroes ? npcHeroes->getNPCHeroConfigData(id) : nullptr;
        if (!hero) return;  // a team with a missing hero shows no cards
        heroes.push_back(hero->npcHeroId);
    }
    Heros(std::move(heroes));
}

void PlunderTargetItem::RoleColor(int color) {
    mRoleColor = color;
    showName();
}

void PlunderTargetItem::RoleName(const std::string& name) {
    mRoleName = std::string(core::text::trim(name));
    showName();
}

// Called by both the name and the colour setter, so they may come in either order. The name is
// stored raw and escaped here, before the colouring: markup typed into a name shows as text, while
// the colour markup added around it still works.
void PlunderTargetItem::showName() {
    setLabel(gameObject(), "TargetName",
             core::ConstDefine::GetColoredString(gui::escapeMarkup(mRoleName), mRoleColor));
}

void PlunderTargetItem::Title(const module_define::PBTitleDisplay& title) {
    engine::GameObject* root = childAt(gameObject(), "TitleRoot");
    if (!root) return;
    // Runs from the last child down, so that removing one doesn't shift the indices still to be
    // visited.
    for (int i = root->transform().childCount() - 1; i >= 0; --i)
        engine::destroyNow(root->transform().child(i)->gameObject());
    social::TitleManager::Creattitle(&root->transform(), 6, 7, &title, false);
}

void PlunderTargetItem::RoleLevel(int level) {
    setLabel(gameObject(), "TargetLevel", core::LanguageUtil::Get("Plunder_RoleLevel", {std::to_string(level)}));
}

std::string PlunderTargetItem::probabilityKey(int probability) {
    switch (probability) {
        case mp::EM_LOW: return "Plunder_Probability_Low";
        case mp::EM_COMMON: return "Plunder_Probability_Common";
        case mp::EM_RELATIVELY_HIGH: return "Plunder_Probability_RELATIVELY_HIGH";
        case mp::EM_HIGH: return "Plunder_Probability_High";
        default: return {};
    }
}

void PlunderTargetItem::Probability(int probability) {
    const std::string key = probabilityKey(probability);
    // An unknown probability has an empty key and blanks the label, so a reused row doesn't keep
    // its old text.
    setLabel(gameObject(), "TargetProbability", key.empty() ? std::string() : core::LanguageUtil::Get(key));
}

void PlunderTargetItem::IsMonth(bool on) { setShown(childAt(gameObject(), "Month"), on); }

// Level 0 gives no sprites and a negative level the label alone; only positive levels are split
// into digits.
std::vector<std::string> PlunderTargetItem::vipSprites(int level) {
    if (level == 0) return {};
    if (level < 0) return {"txt_vip_label"};
    return charge::ChargeRules::vipDigits(level);
}

void PlunderTargetItem::VipLevel(int level) {
    engine::GameObject* vip = childAt(gameObject(), "Vip");
    engine::GameObject* first = childAt(vip, "Sprite0");
    if (!vip || !first) return;
    const std::vector<std::string> names = vipSprites(level);
    // One sprite a name, side by side; the first one is the pattern of the others.
    auto* pattern = first->getComponent<gui::UISprite>();
    const float step = pattern ? static_cast<float>(pattern->width()) : 20.0f;
    // Covers both the names and the existing children, so leftovers get hidden: going from three
    // names to one, passes 1 and 2 switch off "Sprite1" and "Sprite2".
    for (size_t i = 0; i < names.size() || i < static_cast<size_t>(vip->transform().childCount()); ++i) {
        engine::GameObject* sprite = childAt(vip, "Sprite" + std::to_string(i));
        if (!sprite && i < names.size()) {
            sprite = engine::instantiate(*first, vip);
            // The name lets the next call find this copy by path and reuse it instead of adding
            // another.
            sprite->setName("Sprite" + std::to_string(i));
        }
        if (!sprite) continue;
        const bool used = i < names.size();
        sprite->setActive(used);
        if (!used) continue;
        sprite->transform().setLocalPosition({step * static_cast<float>(i), 0, 0});
        if (auto* s = sprite->getComponent<gui::UISprite>()) s->setSpriteName(names[i]);
    }
}

// Replaces the whole team. The target type, mFaceId and mFashionId are read while the cards are
// built, so they must be set earlier.
void PlunderTargetItem::Heros(std::vector<int> heroIds) {
    mHeros = std::move(heroIds);
    for (auto& card : m_cards)
        if (card) engine::destroyNow(card.get());
    m_cards.clear();
    engine::GameObject* root = childAt(gameObject(), "CardView/Cards");
    if (!root) return;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    for (size_t i = 0; i < mHeros.size(); ++i) {
        heroes::HeroCard* card = heroes::HeroCard::attachSmallCard(root->transform(), 5);
        if (!card) continue;
        // Placed by index in the team, so a card that couldn't be made leaves a gap and the others
        // keep their places.
        card->transform().setLocalPosition({kCardSpacing * static_cast<float>(i), 0, 0});
        card->transform().setLocalScale({kCardScale, kCardScale, 1});
        const int id = mHeros[i];
        if (mTargetType == mp::EM_NPC) {
            card->npcId(id);
        } else if (auto hero = heroes ? heroes->getHeroConfigData(id) : nullptr;
                   hero && app::PlayerData::checkRole(hero->seriesId)) {
            // The player's heroine shows as herself, in the fashion the player wears.
            card->setHeroCard(id, id, mFashionId);
        } else {
            card->heroId(app::PlayerData::getFaceId(id, mFaceId, true));
        }
        m_cards.emplace_back(card->gameObject());
    }
    // Dragging depends on the number of ids: four heroes stay fixed, five can be scrolled.
    if (engine::GameObject* view = childAt(gameObject(), "CardView"))
        if (auto* drag = view->getComponent<gui::UIScrollView>()) drag->setEnabled(mHeros.size() > 4);
}

bool PlunderTargetItem::cardsDrag() const {
    engine::GameObject* view = childAt(const_cast<PlunderTargetItem*>(this)->gameObject(), "CardView");
    auto* drag = view ? view->getComponent<gui::UIScrollView>() : nullptr;
    return drag && drag->enabled();
}

void PlunderTargetItem::describe(engine::Fields&) {}

void registerPlunderTargetItem() { engine::ComponentTypes::add<PlunderTargetItem>("PlunderTargetItem"); }

}  // namespace features::pvp

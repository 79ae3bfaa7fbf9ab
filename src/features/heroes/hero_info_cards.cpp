/*
 * Shows heroes as small cards in three forms: one card with a level, a row of such cards, and a
 * player entry with a card, a name and a click action. The row keeps a hidden prototype, grows its
 * cards from it and fills each through SetInfo. Cards and child widgets are created or looked up
 * on first use and then reused, so the setters can be called again with new data.
 */
#include "features/heroes/hero_info_cards.h"

#include <algorithm>

#include "core/const_define.h"
#include "core/game_common.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_requests.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::heroes {

namespace {

// The parent is set first because position and scale are local to it; the child then sits at the
// parent's origin at its natural size.
void hangUnder(engine::Transform& child, engine::Transform& parent) {
    child.setParent(&parent, false);
    child.setLocalPosition({0, 0, 0});
    child.setLocalScale({1, 1, 1});
}

}  // namespace

// Only the last three digits name the server, without leading zeros: 12042 gives "42" and 12007
// gives "7".
std::string serverNameByEratingId(uint32_t eratingId) {
    return core::LanguageUtil::Get("Server_Name", {std::to_string(eratingId % 1000)});
}

// ---- HeroSimpleInfoCard ----

engine::GameObject* HeroSimpleInfoCard::GetProto() {
    if (!engine::Templates::exists(kTemplate)) {
        engine::Log::error(std::string("Can not load the resource at : ") + kTemplate);
        return nullptr;
    }
    engine::GameObject* go = engine::Templates::instantiate(kTemplate);
    // The prototype stays hidden, so cards made from it have to be switched on by whoever shows
    // them, as SetHeroSimpleInfoList does.
    if (go) go->setActive(false);
    return go;
}

HeroSimpleInfoCard* HeroSimpleInfoCard::Create() {
    if (!engine::Templates::exists(kTemplate)) {
        engine::Log::error(std::string("Can not load the resource at : ") + kTemplate);
        return nullptr;
    }
    engine::GameObject* go = engine::Templates::instantiate(kTemplate);
    // Unlike GetProto, this leaves the new object's active state as the template has it. The
    // result is null when the template lacks the component.
    return go ? go->getComponent<HeroSimpleInfoCard>() : nullptr;
}

gui::UILabel* HeroSimpleInfoCard::levelLabel() {
    // Looked up on first use and kept. A failed lookup is not remembered, so the next call
    // searches again, and the setters do nothing while it fails.
    if (!m_LabelLevel) m_LabelLevel = engine::Ref<gui::UILabel>(FindChildComp<gui::UILabel>("Label"));
    return m_LabelLevel ? m_LabelLevel.get() : nullptr;
}

gui::UISprite* HeroSimpleInfoCard::levelBackground() {
    if (!m_SpriteBkg) m_SpriteBkg = engine::Ref<gui::UISprite>(FindChildComp<gui::UISprite>("Sprite"));
    return m_SpriteBkg ? m_SpriteBkg.get() : nullptr;
}

void HeroSimpleInfoCard::SetInfo(const module_hero::PBHeroSimpleInfo* info) {
    if (!info) {
        engine::Log::error("HeroSimpleInfoCard.SetInfo()->param:PBHeroSimpleInfo is null.");
        return;
    }
    if (!m_Card) {
        // The first call makes the card and later ones only switch its hero. If no HeroCard comes
        // back, m_Card stays empty and the next call tries again; the level is set either way.
        auto* card = dynamic_cast<HeroCard*>(ui::CardCreater::CreateHeroCard(info->hero_id(), false));
        if (card) {
            hangUnder(card->transform(), *cachedTransform());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), m_IconBaseDepth);
            m_Card = engine::Ref<HeroCard>(card);
        }
    } else {
        m_Card->heroId(info->hero_id());
    }
    SetLevel(info->hero_level());
}

void HeroSimpleInfoCard::SetLevel(int lv) {
    if (gui::UILabel* label = levelLabel()) label->setText(std::to_string(lv));
}

void HeroSimpleInfoCard::SetIconBaseDepth(int depth) {
    // Remembered as well as applied, so a depth set before the first SetInfo reaches the card when
    // it is made.
    m_IconBaseDepth = depth;
    if (m_Card) ui::UIWidgetDepthFixer::setBaseDepth(*m_Card->gameObject(), depth);
}

void HeroSimpleInfoCard::SetLabelBkgDepth(int depth) {
    if (gui::UISprite* sprite = levelBackground()) sprite->setDepth(depth);
}

void HeroSimpleInfoCard::SetLabelDepth(int depth) {
    if (gui::UILabel* label = levelLabel()) label->setDepth(depth);
}

void HeroSimpleInfoCard::describe(engine::Fields& f) {
    f.value("m_IconBaseDepth", &HeroSimpleInfoCard::m_IconBaseDepth);
}

// ---- HeroSimpleInfoListCreater ----

void HeroSimpleInfoListCreater::SetHeroSimpleInfoList(const module_hero::PBHeroSimpleInfoList* list) {
    if (!list) {
        engine::Log::error(
            "HeroSimpleInfoListCreater.SetHeroSimpleInfoList()->param:PBHeroSimpleInfoList is null.");
        // A null list hides the cards but keeps them, ready for the next list.
        for (auto& card : m_List)
            if (card) card->gameObject()->setActive(false);
        return;
    }
    // Made once and reused for later lists. This component owns it and destroys it in onDestroy.
    if (!m_proto) m_proto = engine::Ref<engine::GameObject>(HeroSimpleInfoCard::GetProto());
    engine::GameObject* proto = m_proto ? m_proto.get() : nullptr;
    if (!proto) return;
    const int heroes = list->hero_list_size();
    // Heroes beyond kMaxCards are not shown.
    core::GameCommon::MakeSureCount(m_List, proto, std::clamp(heroes, 0, kMaxCards));
    // Bounded by both sizes, since m_List may hold fewer cards than there are heroes, or more.
    const int n = std::min(heroes, static_cast<int>(m_List.size()));
    for (int i = 0; i < n; ++i) {
        HeroSimpleInfoCard* card = m_List[static_cast<size_t>(i)].get();
        if (!card) continue;
        hangUnder(card->transform(), *cachedTransform());
        // Has to follow hangUnder, which resets the position to the origin. With an offset of 10
        // and a spacing of 90 the cards stand at x 10, 100 and 190.
        card->transform().setLocalPosition({m_Offset + static_cast<float>(i) * m_Space, 0, 0});
        card->SetInfo(&list->hero_list(i));
        card->gameObject()->setActive(true);
        // Comes after SetInfo, so the hero card created there is already inside the object.
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), m_IconBaseDepth);
    }
}

void HeroSimpleInfoListCreater::onDestroy() {
    if (m_proto) engine::destroy(m_proto.get());
}

void HeroSimpleInfoListCreater::describe(engine::Fields& f) {
    f.value("m_Offset", &HeroSimpleInfoListCreater::m_Offset)
        .value("m_Space", &HeroSimpleInfoListCreater::m_Space)
        .value("m_IconBaseDepth", &HeroSimpleInfoListCreater::m_IconBaseDepth)
        .value("m_LabelBkgDepth", &HeroSimpleInfoListCreater::m_LabelBkgDepth)
        .value("m_LabelDepth", &HeroSimpleInfoListCreater::m_LabelDepth);
}

// ---- HeroItembase ----

void HeroItembase::setCard(const module_define::PBRoleDisplay& roleDisplay,
                           const std::string& separators) {
    // The small card is made once, and only if there is an icon root to hang it on. Later calls
    // put the new role's face on the same card.
    if (!mHeroCard && _iconRoot) {
        HeroCard* card = HeroCard::createHeroCard(HeroCard::CardSize::Small);
        if (card) {
            hangUnder(card->transform(), *_iconRoot);
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 10);
            mHeroCard = engine::Ref<HeroCard>(card);
        }
    }
    if (mHeroCard) mHeroCard->SetHeroCardFace(&roleDisplay);
    if (_playerNameLb) {
        // Depends on the face set just above, since the name takes its colour from the card.
        // Without a card the colour for -1 is used.
        _playerNameLb->setColor(core::ConstDefine::GetColor(mHeroCard ? mHeroCard->CardColor() : -1));
        // The role name is another player's text: shown as written, never read as markup.
        _playerNameLb->setText(serverNameByEratingId(static_cast<uint32_t>(roleDisplay.erating_id())) +
                               separators + gui::escapeMarkup(roleDisplay.role_name()));
    }
    // The click handler reads this member when clicked, not a copy, so an entry reused for another
    // role opens that role.
    id = roleDisplay.role_id();
    // Without an icon root there is nothing to click, but the name and id have been updated.
    if (!_iconRoot) return;
    // The handler sits on the icon's object and holds a Ref instead of a bare this, so a click
    // after this entry is gone does nothing.
    engine::Ref<HeroItembase> self(this);
    gui::UIEventListener::Get(*_iconRoot->gameObject())->setOnClick([self](engine::GameObject&) {
        if (self) HeroRequests::RoleInfo(self->id);
    });
}

void HeroItembase::describe(engine::Fields& f) {
    f.ref("_iconRoot", &HeroItembase::_iconRoot).ref("_playerNameLb", &HeroItembase::_playerNameLb);
}

}  // namespace features::heroes

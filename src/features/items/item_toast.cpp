/*
 * Fills and runs two kinds of item display: a toast row that lives for a set time, and bubbles
 * that describe one item or one non-player hero. A row is filled first, which also sets its
 * lifetime, and counts down only after StartTimer() has handed it the end callback. A bubble
 * creates its card on first use, reuses it afterwards, and resizes its background to fit the
 * description. The sizes it starts from are measured once, before the first text is set, so
 * cacheLayout() must run ahead of show().
 */
#include "features/items/item_toast.h"

#include <cmath>

#include "assets/audio_manager.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "features/items/guide_triggers.h"
#include "features/items/item_amount_text.h"
#include "features/items/item_card.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_config.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

namespace {

constexpr int kHeroType = 4;
constexpr int kCardDepth = 5;

void place(engine::GameObject& object, engine::GameObject* parent) {
    object.setParent(parent, false);
    object.transform().setLocalPosition(engine::Vec3::zero());
    object.transform().setLocalScale(engine::Vec3::one());
}

}  // namespace

// ---- the toast row ----

void ItemToast::SetItemToastData(const ItemToastData& data) {
    // A title makes the row text only, with the item info and the leading text hidden. Without one
    // the row describes the prop.
    if (data.title.empty()) {
        SetPropsInfo(data.propsInfo);
        if (gui::UILabel* pre = m_textFirst.get()) {
            if (data.textPre.empty()) {
                pre->gameObject()->setActive(false);
            } else {
                SetPreText(data.textPre);
            }
        }
    } else {
        SetTitleText(data.title);
        if (gui::UILabel* pre = m_textFirst.get()) pre->gameObject()->setActive(false);
        if (engine::GameObject* info = m_itemInfo.get()) info->setActive(false);
    }
    mLifeTime = data.lifeTime;
}

void ItemToast::SetPropsInfo(const module_props::PBPropsInfo& prop) {
    int64_t amount = prop.props_num();
    if (engine::GameObject* info = m_itemInfo.get()) info->setActive(true);
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto record = items ? items->getItemConfigData(prop.props_info_id()) : nullptr;
    std::string name;
    int color = 0;
    // Id 1 is drawn as the small sprite and takes its name and colour from the item table; other
    // ids get a card, which supplies both itself. When the record or card is missing, the name
    // starts out empty and the colour 0.
    if (prop.props_id() == 1) {
        if (gui::UISprite* icon = m_iconSmall.get()) {
            icon->gameObject()->setActive(true);
            if (record) icon->setSpriteName(record->ItemRes);
        }
        if (record) {
            name = record->ItemName;
            color = record->ItemColor;
        }
    } else {
        ui::CardBase* card =
            ui::CardCreater::CreateCard(prop.props_id(), prop.props_info_id(), prop.props_type());
        if (card != nullptr) {
            m_card = card;
            place(*card->gameObject(), m_iconCardParent.get());
            name = card->CardName();
            color = card->CardColor();
        }
        if (gui::UISprite* icon = m_iconSmall.get()) icon->gameObject()->setActive(false);
        // Only card rows get here, and colour 5 is the lowest that plays the sound. Without an
        // existing audio manager the row stays silent.
        if (color > 4) {
            if (assets::AudioManager* audio = assets::AudioManager::existing()) {
                audio->PlayAudio(kPreciousSound);
            }
        }
        // For fashion the number is a count of days, with 0 meaning for good, so it moves into the
        // name and the amount becomes 1. A number of 7 gives the name followed by the seven-day
        // text in brackets.
        if (record && record->ItemType == kFashionType) {
            name = prop.props_num() == 0
                       ? core::LanguageUtil::formatComposite(
                             "{0} {1}", {name, core::LanguageUtil::Get("Fashion_Forever")})
                       : core::LanguageUtil::formatComposite(
                             "{0} ({1})",
                             {name, core::LanguageUtil::Get("Fashion_Days", {std::to_string(prop.props_num())})});
            amount = 1;
        }
        if (prop.props_type() == kHeroType) {
            sendGuideTrigger(GuideTrigger::hero_to_team_index, prop.props_info_id());
            sendGuideTrigger(GuideTrigger::hero_support_avilabe);
        }
    }
    if (gui::UILabel* content = m_content.get()) {
        content->setText(core::LanguageUtil::Get(
            "Gain_Prop_Item",
            {core::ConstDefine::GetColoredString(name, color), tenThousandAmount(amount)}));
    }
}

void ItemToast::SetPreText(const std::string& str) {
    if (gui::UILabel* pre = m_textFirst.get()) {
        pre->gameObject()->setActive(true);
        pre->setText(str);
    }
}

void ItemToast::SetTitleText(const std::string& str) {
    if (gui::UILabel* title = m_textTitle.get()) {
        title->gameObject()->setActive(true);
        title->setText(str);
    }
}

void ItemToast::StartTimer(std::function<void(ItemToast&)> onlifeTimeEnd) {
    mLifeTimeEnd = std::move(onlifeTimeEnd);
    mStartTimer = true;
}

void ItemToast::update() {
    if (!mStartTimer) return;
    mLifeTime -= world().time().deltaTime();
    // The row ends once the time falls below 0. With 0.5 left and frames of 0.2 it goes to 0.3,
    // 0.1 and -0.1, ending on the third.
    if (mLifeTime >= 0) return;
    // Told once: the owner removes the row, and a second call would remove it twice.
    mStartTimer = false;
    if (!mLifeTimeEnd) {
        engine::Log::error("OnTimeLifeEnd callback is null.");
        return;
    }
    // Moved to a local first, because the callback may remove this row and with it the member it
    // would be running from. Nothing of the row is used after the call.
    auto callback = std::move(mLifeTimeEnd);
    callback(*this);
}

void ItemToast::describe(engine::Fields& f) {
    f.ref("m_iconSmall", &ItemToast::m_iconSmall)
        .ref("m_iconCardParent", &ItemToast::m_iconCardParent)
        .ref("m_itemInfo", &ItemToast::m_itemInfo)
        .ref("m_content", &ItemToast::m_content)
        .ref("m_textFirst", &ItemToast::m_textFirst)
        .ref("m_textTitle", &ItemToast::m_textTitle);
}

// ---- the item bubble ----

void ChooseBattleInfoBase::cacheLayout() {
    // Measures the template's own sizes once. Measuring again later would take an already resized
    // background as the base, and each show would add to the last.
    if (mCached) return;
    mCached = true;
    if (gui::UIWidget* bg = _background.get()) mCachedBackgroundHeight = bg->height();
    if (gui::UIWidget* line = _line.get())
        mCachedLinePosition = line->gameObject()->transform().localPosition();
    if (gui::UILabel* desc = _textDesc.get()) mCachedDescHeight = desc->printedSize().y;
}

void ChooseBattleInfoBase::show(const ui::CardBase& card, const std::string& des) {
    if (gui::UILabel* name = _textName.get()) {
        name->setText(core::LanguageUtil::Get(
            "Common_Color",
            {std::string(core::ConstDefine::GetColorString(card.CardColor())), card.CardName()}));
    }
    gui::UILabel* desc = _textDesc.get();
    if (desc) desc->setText(des.empty() ? card.CardDetail() : des);
    // Growth counts from the cached sizes, so a text shorter than the template's shrinks the
    // bubble. With background 200 and template text 40, a text 85.5 high grows by 45.5, which
    // rounds to 46 and gives 246. The line moves by the unrounded 45.5 and the tops go to y 246.
    const float grown = desc ? desc->printedSize().y - mCachedDescHeight : 0.0f;
    const int height = mCachedBackgroundHeight + static_cast<int>(std::lround(grown));
    if (gui::UIWidget* bg = _background.get()) bg->setHeight(height);
    if (gui::UIWidget* line = _line.get()) {
        line->gameObject()->transform().setLocalPosition(mCachedLinePosition +
                                                          engine::Vec3{0, grown, 0});
    }
    if (engine::GameObject* tops = _tops.get()) {
        tops->transform().setLocalPosition(engine::Vec3{0, static_cast<float>(height), 0});
    }
}

void ChooseBattleInfoBase::describe(engine::Fields& f) {
    f.ref("_background", &ChooseBattleInfoBase::_background)
        .ref("_line", &ChooseBattleInfoBase::_line)
        .ref("_tops", &ChooseBattleInfoBase::_tops)
        .ref("_cardRoot", &ChooseBattleInfoBase::_cardRoot)
        .ref("_textName", &ChooseBattleInfoBase::_textName)
        .ref("_textDesc", &ChooseBattleInfoBase::_textDesc);
}

ItemCard* ChooseBattleItemInfo::card() const {
    // Null when there is no card yet or the stored one is not an ItemCard; setItem() tests for
    // that.
    return dynamic_cast<ItemCard*>(mCard.get());
}

bool ChooseBattleItemInfo::setItem(int itemId, bool isFrag, const std::string& des) {
    // If no card can be made, mCard stays empty and the next call tries again, while the cached
    // layout is kept.
    if (!mCard) {
        cacheLayout();
        if (ItemCard* made = ItemCard::createItemCard(ItemCard::CardSize::Small)) {
            made->checkFragment = true;
            place(*made->gameObject(), _cardRoot.get());
            ui::UIWidgetDepthFixer::setBaseDepth(*made->gameObject(), kCardDepth);
            mCard = made;
        }
    }
    ItemCard* shown = card();
    if (shown == nullptr) return false;
    if (isFrag) {
        shown->setFragmentId(itemId);
    } else {
        shown->setItemId(itemId);
    }
    // Returns before show(), so an id that leaves the card invalid does not change the bubble's
    // texts or sizes.
    if (!shown->valid()) return false;
    show(*shown, des);
    return true;
}

bool ChooseBattleNpcInfo::setNpc(int npcId, const std::string& des) {
    auto npcs = config::ProtoManager::Instance().getProto<config::NPCHeroConfig>();
    // Checked before anything is created or changed, so an unknown id leaves an existing card and
    // its texts alone.
    if (!npcs || !npcs->getNPCHeroConfigData(npcId)) return false;
    cacheLayout();
    if (!mCard) {
        ui::CardBase* made = ui::CardCreater::CreateHeroCard(npcId, true);
        if (made == nullptr) return false;
        place(*made->gameObject(), _cardRoot.get());
        ui::UIWidgetDepthFixer::setBaseDepth(*made->gameObject(), kCardDepth);
        mCard = made;
    }
    ui::CardBase* made = mCard.get();
    // Needed for a reused card, which still carries the previous id; a card just made is given the
    // same id again.
    setHeroCardId(*made, npcId, true);
    if (!made->valid()) return false;
    show(*made, des);
    return true;
}

}  // namespace features::items

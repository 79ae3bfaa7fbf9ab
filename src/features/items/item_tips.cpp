/*
 * Shows and hides the press tips. A press handler asks the manager for an item, hero or pet tip,
 * and the manager either opens a popup or fills its single cached view with a card and texts.
 * Filling records the touch point and starts a frame count; the view's update later computes the
 * position and fades it in. A release or click fades the view out and cancels a placement still
 * pending. The tips parent has to be set from the alert root before the first tip, since the view
 * is created under the parent known at that moment.
 */
#include "features/items/item_tips.h"

#include <string>

#include "app/app_services.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/rounding.h"

namespace features::items {

namespace {

constexpr int kSoulType = 5;
constexpr int kPetSoulType = 105;
constexpr const char* kHeroDetailPopup = "panels/HeroDetailInfoPopup";
constexpr const char* kPetDetailPopup = "panels/PetDetailPopup";
constexpr float kDesignWidth = 640;

// Item kinds whose tip shows how many the player owns.
bool showsOwnedCount(int type) {
    return type == 2 || type == 14 || type == 101 || type == 102;
}

void openHeroDetail(int heroId) {
    auto bundle = core::Bundle::create();
    bundle->setValue("heroId", heroId);
    ui::PanelManager::Instance().ShowPopup(kHeroDetailPopup, bundle);
}

app::hero_data::SoulConfig::DataPtr soulOf(int soulItemId) {
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    return souls ? souls->getSoulConfigDataBySoulId(soulItemId) : nullptr;
}

app::hero_data::HeroConfig::DataPtr heroOf(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    return heroes ? heroes->getHeroConfigData(heroId) : nullptr;
}

// The camera the touch point is converted through: the main camera, else the UI camera that
// handles events.
engine::Camera* touchCamera() {
    if (engine::Camera* main = engine::Camera::main()) return main;
    gui::UICamera* ui = gui::UICamera::mainCamera();
    return ui ? ui->cachedCamera() : nullptr;
}

// Vertical distance from the touch point for the background's pivot: `above` when the view goes
// above the finger.
float verticalShift(gui::Pivot pivot, int height, float offset, bool above) {
    using gui::Pivot;
    // The pivot is the point being positioned, so the shift depends on the edge it lies on. With
    // height 200 and offset 20, a top pivot moves 220 up or 20 down, a bottom pivot 20 up or 220
    // down, and the middle row 120 either way.
    const bool top = pivot == Pivot::TopLeft || pivot == Pivot::Top || pivot == Pivot::TopRight;
    const bool bottom =
        pivot == Pivot::BottomLeft || pivot == Pivot::Bottom || pivot == Pivot::BottomRight;
    if (top) return above ? height + offset : offset;
    if (bottom) return above ? offset : height + offset;
    return height / 2 + offset;
}

}  // namespace

// ---- the view ----

void TipBase::ClearCardBase() {
    if (ui::CardBase* card = mCardBase.get()) engine::destroy(card->gameObject());
    mCardBase = nullptr;
}

void TipBase::SetCardBase() {
    ui::CardBase* card = mCardBase.get();
    if (card == nullptr) return;
    card->gameObject()->setParent(m_ItemParent.get(), false);
    card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    card->gameObject()->transform().setLocalScale(engine::Vec3::one());
}

// The old card goes first, so the view holds one card at most. A null card is accepted and leaves
// the view without one.
void TipBase::setCard(ui::CardBase* card) {
    ClearCardBase();
    mCardBase = card;
    SetCardBase();
}

void TipBase::fillNameAndDetail() {
    ui::CardBase* card = mCardBase.get();
    // Without a card the texts are blanked and the colour falls back to 0, so nothing of the
    // previous tip remains in them.
    if (gui::UILabel* name = m_TextName.get()) {
        name->setText(card ? card->CardName() : std::string());
        name->setColor(core::ConstDefine::GetColor(card ? card->CardColor() : 0));
    }
    if (gui::UILabel* desc = m_TextDesc.get()) {
        desc->setText(card ? card->CardDetail() : std::string());
    }
}

// Starts the count that update() finishes. It is the last step of a fill, so a fill that returns
// early is not placed.
void TipBase::arm(engine::Vec2 touch) {
    mIsShow = 0;
    mTouchPos = touch;
}

void TipBase::SetItemData(const ItemConfig::ItemConfigData& record, engine::Vec2 touch) {
    if (record.ItemType == kSoulType) {
        if (auto soul = soulOf(record.ItemId)) openHeroDetail(soul->HeroId);
        return;
    }
    setCard(ui::CardCreater::CreateCard(record.ItemId, record.ItemId, record.ItemType));
    fillNameAndDetail();
    if (gui::UILabel* num = m_TextNum.get()) {
        if (showsOwnedCount(record.ItemType)) {
            num->setText(core::LanguageUtil::Get(
                "ItemTipNode_ItemNum",
                {std::to_string(PackData::Instance().GetPropNumById(record.ItemId, true))}));
        } else {
            num->setText("");
        }
    }
    gui::UILabel* aptitude = m_TextSoulAptitude.get();
    // Set for each item shown here, because the reused view may have held a pet soul before.
    if (aptitude) aptitude->gameObject()->setActive(record.ItemType == kPetSoulType);
    if (record.ItemType == kPetSoulType) {
        auto soul = soulOf(record.ItemId);
        auto hero = soul ? heroOf(soul->HeroId) : nullptr;
        if (!hero) return;
        if (aptitude) {
            aptitude->setText(
                core::LanguageUtil::Get("Tip_Aptitude", {std::to_string(hero->aptitude)}));
        }
    }
    arm(touch);
}

void TipBase::SetHeroId(int heroId, bool isNpc, engine::Vec2 touch) {
    setCard(ui::CardCreater::CreateHeroCard(heroId, isNpc));
    fillNameAndDetail();
    if (gui::UILabel* aptitude = m_TextSoulAptitude.get()) aptitude->gameObject()->setActive(false);
    arm(touch);
}

void TipBase::update() {
    // arm() sets 0, the first update makes it 1 and waits, the second makes it 2 and places the
    // view. Going back to -1 limits this to one placement per fill.
    if (mIsShow < 0) return;
    if (++mIsShow < 2) return;
    mIsShow = -1;
    place();
}

void TipBase::place() {
    using ui::roundHalfEven;
    engine::World& w = world();
    ui::UIConfig* config = gameObject()->getComponentInParent<ui::UIConfig>();
    const int H = config ? roundHalfEven(config->FixedScreenHeight()) : 960;
    gui::UIWidget* background = m_Background.get();
    const int W = background ? background->width() : 0;
    const int Hb = background ? background->height() : 0;
    const gui::Pivot pivot = background ? background->pivot() : gui::Pivot::Center;
    // At least 1, because both sizes are divisors below.
    const int screenW = std::max(1, w.screenWidth());
    const int screenH = std::max(1, w.screenHeight());
    // Pixels become design units so that the touch can be compared with the background's size: on
    // a screen 1280 pixels wide, x 1100 gives 1100 / 1280 * 640 = 550.
    const int ty = roundHalfEven(static_cast<double>(H) * mTouchPos.y / screenH);
    const int tx = roundHalfEven(mTouchPos.x / screenW * kDesignWidth);

    engine::Vec3 P{mTouchPos.x, mTouchPos.y, 0};
    if (engine::Camera* camera = touchCamera()) {
        P = camera->screenToWorldPoint(P);
        if (engine::GameObject* parent = gameObject()->parent())
            P = parent->transform().inverseTransformPoint(P);
    }

    // The view goes above the finger while touch height plus background height is at most H -
    // mOffset, which leaves room for the gap between them. With H 960, height 200 and offset 20, a
    // touch at 700 gives 900 against 940 and stays above; one at 760 gives 960 and goes below.
    const bool above = !(ty + Hb > H - mOffset);
    const float shift = verticalShift(pivot, Hb, mOffset, above);
    const float y = above ? P.y + shift : P.y - shift;

    const float r = W / 2.0f;
    float x = P.x;
    // Pulls in a view that would cross a side edge. With width 300 and margin 10, a touch at 550
    // would reach 700, so x becomes 640 - 150 - 10 = 480; a touch at 100 would start at -50, so x
    // becomes 160. Both are values in the parent's space and rely on its origin being at the left
    // edge of the design screen.
    if (r + tx + mWidthOverOffset > mWidthOverOffset + kDesignWidth) {
        x = kDesignWidth - r - mWidthOverOffset;
    } else if (tx - r - mWidthOverOffset < 0) {
        x = r + mWidthOverOffset;
    }
    // The view stays in its layer's plane: the touch point's depth is the camera's own plane.
    gameObject()->transform().setLocalPosition({x, y, 0});
    // Undoes the fade to 0 from HideTips(); activating the object alone would leave a hidden view
    // transparent.
    gui::TweenAlpha::Begin(*gameObject(), 0.1, 1.0f);
    gameObject()->setActive(true);
}

void TipBase::describe(engine::Fields& f) {
    // Lists the template's references and margins. The card, the frame count and the touch point
    // are left out because they are set while running.
    f.ref("m_ItemParent", &TipBase::m_ItemParent)
        .ref("m_TextName", &TipBase::m_TextName)
        .ref("m_TextNum", &TipBase::m_TextNum)
        .ref("m_TextDesc", &TipBase::m_TextDesc)
        .ref("m_TextSoulAptitude", &TipBase::m_TextSoulAptitude)
        .ref("m_Background", &TipBase::m_Background)
        .value("mOffset", &TipBase::mOffset)
        .value("mWidthOverOffset", &TipBase::mWidthOverOffset);
}

// ---- the manager ----

void TipManager::InitTrans(engine::Transform* alertRoot) {
    if (engine::Transform* parent = tipsParentOf(alertRoot)) m_tipsParent = parent;
}

engine::Transform* TipManager::tipsParentOf(engine::Transform* alertRoot) {
    if (alertRoot == nullptr) return nullptr;
    engine::Transform* parent = alertRoot->find("TipsParent");
    if (parent == nullptr) {
        parent = &engine::GameObject::create("TipsParent", alertRoot->gameObject())->transform();
        parent->gameObject()->setLayer(alertRoot->gameObject()->layer());
    }
    // Done for a found child as well, so one that was moved or scaled is brought back. The offset
    // is half of 640 by 960, from the root's centre to the corner.
    parent->gameObject()->setParent(alertRoot->gameObject(), false);
    parent->setLocalPosition({-320, -480, 0});
    parent->setLocalScale(engine::Vec3::one());
    return parent;
}

void TipManager::RegisterTipEvent(engine::GameObject* object, GetItemId getId, TipType type,
                                  PressFn onPress, ClickFn onClick) {
    if (object == nullptr) return;
    gui::UIEventListener* listener = gui::UIEventListener::Get(*object);
    // The callbacks are copied into the handlers, which outlive this call. The id is asked for at
    // press time, so an object whose content changes needs no new registration. Without a getter
    // the id is 0, and a Gem press shows no tip.
    listener->setOnPress([getId, type, onPress](engine::GameObject& go, bool pressed) {
        TipManager& tips = TipManager::Instance();
        if (pressed) {
            const int id = getId ? getId() : 0;
            switch (type) {
                case TipType::Pet: tips.ShowPetTips(id); break;
                case TipType::Hero: tips.ShowHeroTips(id); break;
                case TipType::Item: tips.ShowItemTips(id); break;
                case TipType::Gem: break;
            }
        } else {
            tips.HideTips(kHideDuration);
        }
        if (onPress) onPress(go, pressed);
    });
    listener->setOnClick([onClick](engine::GameObject& go) {
        TipManager::Instance().HideTips(kHideDuration);
        if (onClick) onClick(go);
    });
}

void TipManager::ShowItemTips(int itemId) {
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto record = items ? items->getItemConfigData(itemId) : nullptr;
    // The table hands out its common item for unknown ids; a tip of it would be wrong.
    if (!record || record->ItemId != itemId) {
        engine::Log::error("Can not find the item : " + std::to_string(itemId));
        return;
    }
    TipBase* view = Tips();
    if (view == nullptr) return;
    view->SetItemData(*record, gui::UICamera::lastTouchPosition());
    // Stops a fade-out still running from the last release, which would otherwise go on making the
    // newly filled view transparent.
    ShowTips();
}

void TipManager::ShowHeroTips(int heroId) {
    if (heroOf(heroId)) {
        openHeroDetail(heroId);
    } else if (TipBase* view = Tips()) {
        view->SetHeroId(heroId, true, gui::UICamera::lastTouchPosition());
    }
    ShowTips();
}

void TipManager::ShowPetTips(int petPos) {
    auto bundle = core::Bundle::create();
    // The pet popup reads the slot under "teamPos"; "petPos" is kept for older readers.
    bundle->setValue("teamPos", petPos);
    bundle->setValue("petPos", petPos);
    ui::PanelManager::Instance().ShowPopup(kPetDetailPopup, bundle);
    ShowTips();
}

void TipManager::ShowTips() {
    if (gui::TweenAlpha* tween = Tweener()) {
        tween->onFinished.clear();
        tween->setEnabled(false);
    }
}

void TipManager::HideTips(double duration) {
    // Reads mTi instead of calling Tips(), so hiding before the first tip does not create a view.
    // Resetting the count matters on a quick release: a placement still due would fade the view in
    // after the finger has left. Popups are not closed here.
    TipBase* view = mTi.get();
    if (view == nullptr) return;
    mTweenAlpha = gui::TweenAlpha::Begin(*view->gameObject(), duration, 0.0f);
    view->mIsShow = -1;
}

gui::UIPanel* TipManager::TipsPanel() {
    if (!mTipsPanel) {
        if (TipBase* view = Tips()) mTipsPanel = view->getComponent<gui::UIPanel>();
    }
    return mTipsPanel.get();
}

gui::TweenAlpha* TipManager::Tweener() {
    // After a hide this is the tween that HideTips() began, which is the one ShowTips() has to
    // stop. Before that it is looked up on the view, and Tips() may create the view for it, even
    // when the tip itself is a popup.
    if (!mTweenAlpha) {
        if (TipBase* view = Tips()) mTweenAlpha = view->getComponent<gui::TweenAlpha>();
    }
    return mTweenAlpha.get();
}

TipBase* TipManager::Tips() {
    if (mTi) return mTi.get();
    engine::GameObject* parent = m_tipsParent ? m_tipsParent->gameObject() : nullptr;
    engine::GameObject* made = engine::Templates::exists(kTipsTemplate)
                                   ? engine::Templates::instantiate(kTipsTemplate, parent)
                                   : nullptr;
    if (made == nullptr) {
        engine::Log::error(std::string("Can not find the ") + kTipsTemplate);
        return nullptr;
    }
    if (auto* panel = made->getComponent<gui::UIPanel>()) panel->setDepth(kTipsDepth);
    mTi = made->getComponent<TipBase>();
    made->transform().setLocalScale(engine::Vec3::one());
    if (!mTi) {
        engine::Log::error(std::string(kTipsTemplate) + " has no TipBase");
        // A template without the component is destroyed again; mTi stays empty, so the next
        // request tries anew.
        engine::destroy(made);
    }
    return mTi.get();
}

void registerItemTipsComponents() {
    engine::ComponentTypes::add<TipBase>("TipBase");
}

void installItemTips() {
    // The slot passes the type as a plain int, which has to match the TipType values: 0 item, 1
    // hero, 2 gem, 3 pet.
    itemsServices().registerTipEvent = [](engine::GameObject* object, std::function<int()> getId,
                                          int tipType) {
        TipManager::Instance().RegisterTipEvent(object, std::move(getId),
                                                static_cast<TipManager::TipType>(tipType));
    };
    app::appServices().hideTips = [] { TipManager::Instance().HideTips(); };
    ui::UIConfig::setTipRootHook(
        [](engine::Transform* alertRoot) { TipManager::Instance().InitTrans(alertRoot); });
}

}  // namespace features::items

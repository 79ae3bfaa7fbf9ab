/*
 * Shows rewards just gained in one popup and offers a choice between rewards in another. Both read
 * their input from the bundle given to initialize, copy a prototype object once per entry and
 * place the copies with the two layout functions below. The gain popup fills itself at once, while
 * the selection popup first asks for its card background and builds the cards from the answer to
 * that load. A tap on a card reaches choose through onChosen, and confirm passes on the stored
 * drop index. Loaded textures are held in members and go back to TextureLoader in onDestroy.
 */
#include "features/activities/award_gain_popups.h"

#include "assets/audio_manager.h"
#include "assets/textures/texture_loader.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_controls.h"
#include "features/items/items_services.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_dragable_object.h"

namespace features::activities {

// For count 5 the first four cells lie at x -195, -65, 65 and 195 with y 0, and the fifth starts a
// new row at (-195, -150). That makes 2 rows and a frame height of 300. A count of 0 gives no
// cells, no rows and height 0.
GainGrid gainGrid(int count) {
    GainGrid g;
    for (int i = 0; i < count; ++i)
        g.cells.push_back({130.f * (static_cast<float>(i % 4) - 1.5f), -150.f * static_cast<float>(i / 4), 0});
    g.rows = count / 4 + (count % 4 != 0 ? 1 : 0);
    g.frameHeight = 150.f * static_cast<float>(g.rows);
    // The third row begins with the ninth entry, so 8 entries stay in place and 9 are raised by
    // 100.
    g.lift = g.rows >= 3 ? 100.f : 0.f;
    // Short rows start at the left column, so the parent is moved to balance them. A single icon
    // sits at cell x -195 and the parent at 195, which add up to 0; three icons at -195, -65 and
    // 65 get a parent x of 65, which puts the middle one at 0. For other counts the value stays
    // unset and the parent keeps its x.
    if (count >= 1 && count <= 3) g.parentX = 195.f / static_cast<float>(count);
    return g;
}

float selectCardX(int count, int index) {
    switch (count) {
        case 1: return 180;
        case 2: return index == 0 ? 60 : 300;
        case 3: return 180.f * static_cast<float>(index);
        default: return 0;
    }
}

// ---- the gain popup ----

void AwardGainPropPopup::bindWidgets() {
    _itemParent = bindObject("Root/ItemParent");
    _proto = bindObject("Root/ItemParent/Proto");
    _maskBtn = bindObject("Mask");
    _root = bindObject("Root");
    _bg = bind<gui::UISprite>("Root/Bg");
    _CloseButton = bindObject("Root/CloseButton");
    _CloseText = bindObject("Root/CloseText");
    _btnPrev = bindObject("Root/BtnPrev");
    _btnNext = bindObject("Root/BtnNext");
    _dragObj = bindObject("Root/Drag");
    _zhuli = bind<gui::UITexture>("Root/Zhuli");
    // The prototype is only a pattern for the copies made in initialize, so it must not show as an
    // extra item.
    if (_proto) _proto->setActive(false);
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kSound);
    if (_zhuli) {
        // The load can answer after the popup is gone, so the callback holds a Ref that it can
        // test instead of a bare this.
        engine::Ref<AwardGainPropPopup> self(this);
        assets::TextureLoader::Load<int>(
            kDecoration,
            [self](std::shared_ptr<engine::Texture2D> texture, int) {
                if (!texture) return;
                if (!self || !self->_zhuli) {
                    // Nobody would own the texture past this point, so it is returned here and not
                    // left loaded.
                    assets::TextureLoader::Unload(texture);
                    return;
                }
                // Kept besides being shown, because onDestroy needs the pointer to unload it.
                self->mZhuliTexture = texture;
                self->_zhuli->setMainTexture(texture);
            },
            0);
    }
}

void AwardGainPropPopup::bindEvents() {
    onClick(_CloseButton.get(), [this] { close(); });
    onClick(_dragObj.get(), [this] { close(); });
    // The flag is read at the time of the click, so initialize can still decide it after this
    // handler has been attached.
    onClick(_maskBtn.get(), [this] {
        if (mMaskCloses) close();
    });
}

void AwardGainPropPopup::initialize(const core::BundlePtr& bundle) {
    // The hook is an optional function and is called only when one has been set.
    if (const auto& check = items::itemsServices().checkLevelUp) check(0, 0);
    std::vector<module_props::PBPropsInfo> props;
    if (bundle && bundle->contains("props")) props = bundle->getValue<std::vector<module_props::PBPropsInfo>>("props");
    if (bundle && bundle->contains("callback")) mCallback = bundle->getValue<FCallBack>("callback");
    // With two or more entries the close button stays and the hint text goes. With one or none it
    // is the other way round, and a tap on the mask closes the popup.
    const int n = static_cast<int>(props.size());
    if (n >= 2) {
        if (_CloseText) _CloseText->setActive(false);
    } else {
        mMaskCloses = true;
        if (_CloseButton) _CloseButton->setActive(false);
    }
    // The grid is laid out for every entry, including those skipped in the loop. With three
    // entries and hero experience in the middle, the icons stand at x -195 and 65, and the cell at
    // -65 stays free.
    const GainGrid grid = gainGrid(n);
    if (_proto && _itemParent) {
        // The copies are not switched on one by one, so the prototype is active while it is being
        // copied and is hidden again after the loop.
        _proto->setActive(true);
        for (int i = 0; i < n; ++i) {
            if (props[static_cast<size_t>(i)].props_id() == kHeroExpId) continue;
            engine::GameObject* go = engine::instantiate(*_proto, _itemParent.get());
            if (!go) continue;
            go->setName("Item" + std::to_string(i));
            go->transform().setLocalPosition(grid.cells[static_cast<size_t>(i)]);
            go->transform().setLocalScale({1, 1, 1});
            if (auto* icon = go->getComponent<items::ItemIcon>()) {
                icon->SetPropsInfo(props[static_cast<size_t>(i)]);
                // Skipped entries and copies without an ItemIcon add nothing here, so a position
                // in mIcons need not match the position in props.
                mIcons.emplace_back(icon);
            }
        }
        _proto->setActive(false);
    }
    if (_bg) _bg->setDimensions(_bg->width(), static_cast<int>(grid.frameHeight));
    if (_root && grid.lift > 0) {
        engine::Vec3 p = _root->transform().localPosition();
        _root->transform().setLocalPosition({p.x, p.y + grid.lift, p.z});
    }
    // Only the dragging is switched off. The click handler that bindEvents put on the same object
    // still closes the popup.
    if (_dragObj)
        if (auto* drag = _dragObj->getComponent<ui::UIDragableObject>()) drag->setEnabled(false);
    if (_btnPrev) _btnPrev->setActive(false);
    if (_btnNext) _btnNext->setActive(false);
    if (grid.parentX && _itemParent) {
        engine::Vec3 p = _itemParent->transform().localPosition();
        _itemParent->transform().setLocalPosition({*grid.parentX, p.y, p.z});
    }
}

// The flag is set before anything is sent, so a message handler or callback that calls close again
// returns at once, and the messages and the callback happen a single time. The caller's callback
// runs before the panel manager is asked to close the popup.
void AwardGainPropPopup::close() {
    if (mClosed) return;
    mClosed = true;
    auto& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::GUIDE_NEXT);
    bus.SendMsg(core::MsgID::EXIT_GAIN_POPUP);
    if (mCallback) mCallback();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// The back key closes the popup whatever the entry count, without looking at mMaskCloses.
bool AwardGainPropPopup::onBackKey() {
    close();
    return true;
}

void AwardGainPropPopup::onDestroy() {
    ui::PanelBase::onDestroy();
    // The decoration goes back to the loader with the widget.
    if (mZhuliTexture) {
        // The widget lets go of the texture before it is unloaded, so it does not keep pointing at
        // a picture that has been given back.
        if (_zhuli) _zhuli->setMainTexture(nullptr);
        assets::TextureLoader::Unload(mZhuliTexture);
        mZhuliTexture.reset();
    }
    if (_zhuli) engine::destroyNow(_zhuli->gameObject());
}

void AwardGainPropPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

// ---- the selection popup ----

bool AwardSelectCard::setData(const module_drop::PBMultiDrop& choice) {
    dropIndex = choice.drop_index();
    if (choice.drop_list().props_list_size() == 0) return false;
    const module_props::PBPropsInfo& first = choice.drop_list().props_list(0);
    constexpr int kHero = 4;
    constexpr int kHeroSoul = 5;
    if (first.props_type() != kHero && first.props_type() != kHeroSoul) return false;
    engine::Transform* iconAt = transform().find("Icon");
    auto* icon = iconAt ? iconAt->gameObject()->getComponent<items::ItemIcon>() : nullptr;
    if (icon) icon->SetPropsInfo(first);
    return true;
}

void AwardSelectCard::setChosen(bool on) {
    if (engine::Transform* mark = transform().find("Selected")) mark->gameObject()->setActive(on);
    if (engine::Transform* glow = transform().find("Effect")) glow->gameObject()->setActive(on);
}

// The active state of the "Selected" mark is the only record of the choice, so a card without that
// child reports false even after setChosen(true).
bool AwardSelectCard::chosen() const {
    engine::Transform* mark = const_cast<AwardSelectCard*>(this)->transform().find("Selected");
    return mark && mark->gameObject()->activeSelf();
}

void AwardSelectPopup::bindWidgets() {
    HaremShowRoot = bindObject("Center/Cards");
    HaremShowInfo = bindObject("Center/Cards/Card");
    _btnOK = bind<gui::UIButton>("Center/BtnOK");
    _labelTip = bind<gui::UILabel>("Center/Tip");
    if (HaremShowInfo) HaremShowInfo->setActive(false);
    if (_labelTip) _labelTip->setText(core::LanguageUtil::Get("AwardSelectPopup_Tip"));
    if (engine::GameObject* center = bindObject("Center")) {
        if (ui::ScrollFrame* frame = ui::ScrollFrame::Create(&center->transform())) {
            engine::Ref<AwardSelectPopup> self(this);
            frame->OnButtonCloseClick([self](engine::GameObject&) {
                if (self) self->close();
            });
            frame->SetTitleKey("AwardSelectPopup_Title");
            frame->IsUseMaskClosePopup(false);
        }
    }
}

void AwardSelectPopup::bindEvents() {
    onClick(_btnOK.get(), [this] { confirm(); });
}

// Without "HeroList" the drop list stays empty and no cards are made. The data must be in place
// before the load starts, since the answer goes on to build the cards from it.
void AwardSelectPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("callback")) callBackInt = bundle->getValue<FCallBackInt>("callback");
    if (bundle && bundle->contains("HeroList")) mDropList = bundle->getValue<module_drop::PBMultiDropList>("HeroList");
    engine::Ref<AwardSelectPopup> self(this);
    assets::TextureLoader::Load<int>(
        kCardBackground,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!self) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            self->onBackground(std::move(texture));
        },
        0);
}

void AwardSelectPopup::onBackground(std::shared_ptr<engine::Texture2D> texture) {
    // The object can still be reachable through the Ref after onDestroy has run. A texture stored
    // then would have no later chance to be returned.
    if (mDestroy) {
        if (texture) assets::TextureLoader::Unload(texture);
        return;
    }
    // A missing picture only leaves the cards plain: the choice must still be offered.
    if (texture) {
        if (mItemBackgroundTex) assets::TextureLoader::Unload(mItemBackgroundTex);
        mItemBackgroundTex = std::move(texture);
    }
    buildCards();
}

void AwardSelectPopup::buildCards() {
    // A filled list means the cards exist already, so a second background answer does not add a
    // second set.
    if (!HaremShowInfo || !HaremShowRoot || !HaremShowList.empty()) return;
    const int n = mDropList.drop_list_size();
    HaremShowInfo->setActive(true);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::instantiate(*HaremShowInfo, HaremShowRoot.get());
        if (!go) continue;
        go->setName("Card" + std::to_string(i));
        go->transform().setLocalScale({1, 1, 1});
        // Spacing follows the number offered, not the number copied, so a failed copy leaves its
        // place free and the others do not shift.
        go->transform().setLocalPosition({selectCardX(n, i), 0, 0});
        auto* card = go->getComponent<AwardSelectCard>();
        if (!card) continue;
        HaremShowList.emplace_back(card);
        card->setChosen(false);
        // A refused card is still shown but gets neither background nor onChosen, so tapping it
        // does nothing.
        if (card->setData(mDropList.drop_list(i))) {
            if (engine::Transform* bg = go->transform().find("Background"))
                if (auto* tex = bg->gameObject()->getComponent<gui::UITexture>()) tex->setMainTexture(mItemBackgroundTex);
            engine::Ref<AwardSelectPopup> self(this);
            card->onChosen = [self](AwardSelectCard& chosen) {
                if (self) self->choose(chosen);
            };
        }
        go->setActive(true);
    }
    HaremShowInfo->setActive(false);
}

// Stores the drop index carried by the card, which need not be its position in the row. Each
// listed card is then updated, so marking one clears the one marked before.
void AwardSelectPopup::choose(AwardSelectCard& card) {
    mSelectIndex = card.dropIndex;
    for (auto& other : HaremShowList)
        if (other) other->setChosen(other.get() == &card);
}

// Index 0 is a valid choice; only the initial -1 means that nothing is picked. A missing callback
// also ends in the toast, and the popup stays open.
void AwardSelectPopup::confirm() {
    if (mSelectIndex >= 0 && callBackInt) {
        // Closing may destroy the popup together with its members, so the index and the callback
        // are copied first and the call uses the copies.
        const int chosen = mSelectIndex;
        FCallBackInt callback = callBackInt;
        close();
        callback(chosen);
        return;
    }
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData::ToastMedium(core::LanguageUtil::Get("Palace_AssignHaremShowString")));
}

void AwardSelectPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool AwardSelectPopup::onBackKey() {
    close();
    return true;
}

void AwardSelectPopup::onDestroy() {
    ui::PanelBase::onDestroy();
    if (mItemBackgroundTex) {
        assets::TextureLoader::Unload(mItemBackgroundTex);
        mItemBackgroundTex.reset();
    }
    // The cards are destroyed last to first, and the list is emptied before unused assets are
    // dropped.
    for (auto it = HaremShowList.rbegin(); it != HaremShowList.rend(); ++it)
        if (*it) engine::destroyNow((*it)->gameObject());
    HaremShowList.clear();
    engine::Resources::unloadUnusedAssets();
    mDestroy = true;
}

void AwardSelectPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void registerAwardGainPopups() {
    engine::ComponentTypes::add<AwardGainPropPopup>("AwardGainPropPopup");
    engine::ComponentTypes::add<AwardSelectPopup>("AwardSelectPopup");
    engine::ComponentTypes::add<AwardSelectCard>("AwardSelectCard");
}

}  // namespace features::activities

/*
 * Runs the award hub page of daily meal windows: it fetches the windows, draws a row for each and
 * lets the player eat while that is allowed. setData hooks up both eat targets, subscribes to the
 * messages and starts the picture loads. KITCHEN_CHANGE leads to setPage, which rebuilds the rows
 * and switches the eat controls; KITCHEN_RESULT leads to creatEffect. A tap ends in OnEat, which
 * changes nothing on the page itself. Pictures arrive later in onLoaded and are held in m_pictures
 * until onDestroy unloads them.
 */
#include "features/events/kitchen_page.h"

#include "assets/audio_manager.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/events/event_requests.h"
#include "features/events/event_rules.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "protocol/module_active.pb.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::events {

// ---- a window's row ----

void AwardTemplateKitchenDetail::setData(const module_active::PBEmperorKitchenTimeSpace& span, bool inSpace,
                                         const std::string& title) {
    gameObject()->setActive(true);
    // Kept as plain seconds because setPage sorts the rows by it; the label holds only formatted
    // text.
    BeginTime = span.begin_time();
    // The text takes three arguments in this order: colour, begin, end. The current window is
    // drawn in green, the others in white.
    if (_detail)
        _detail->setText(core::LanguageUtil::Get(
            title, {inSpace ? "00FF0C" : "FFFFFF", calcTime(span.begin_time()), calcTime(span.end_time())}));
    ui::setShown(_toggle, inSpace);
}

std::string AwardTemplateKitchenDetail::calcTime(int seconds) { return event_rules::kitchenTime(seconds); }

void AwardTemplateKitchenDetail::describe(engine::Fields& f) {
    f.ref("_detail", &AwardTemplateKitchenDetail::_detail).ref("_toggle", &AwardTemplateKitchenDetail::_toggle);
}

// ---- the page ----

void AwardTemplateKitchen::start() {
    // The page plays its own sound on eating, so the targets' click sound stays off.
    for (const engine::Ref<engine::GameObject>& target : {_btnOk, _btnChicken})
        if (auto* common = target ? target->getComponent<ui::ButtonCommon>() : nullptr) common->AudioEffect = false;
}

void AwardTemplateKitchen::onClick(engine::GameObject* target) {
    if (!target) return;
    // The Ref tests false once the page is gone, so a late callback does nothing.
    engine::Ref<AwardTemplateKitchen> self(this);
    // A target with a UIButton is served by that button alone. The early return keeps it from also
    // getting an event listener, which would call OnEat twice for one tap.
    if (auto* button = target->getComponent<gui::UIButton>()) {
        m_subs += button->onClicked.subscribe([self] { if (self) self->OnEat(); }, this);
        return;
    }
    m_subs += gui::UIEventListener::Get(*target)->subscribeClick(
        [self](engine::GameObject&) { if (self) self->OnEat(); }, this);
}

// Expects one call per page: each call subscribes anew and resets the picture slots.
void AwardTemplateKitchen::setData(const activities::AwardPopup::AwardClass&) {
    // 1. The eat effect, when the effect table names one whose template exists.
    if (config::ProtoManager::isInstance())
        if (auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>())
            if (auto record = effects->getEffect(kEatEffect); record && engine::Templates::exists(record->effecturl()))
                mEffectObj = record->effecturl();
    // 2. Both eat targets.
    onClick(_btnOk.get());
    onClick(_btnChicken.get());
    // 3. The windows.
    event_request::GetKitchenInfo();
    // 4. The kitchen's messages.
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardTemplateKitchen> self(this);
    m_subs += bus.subscribe(
        core::MsgID::KITCHEN_CHANGE,
        [self](int32_t, const core::BundlePtr& b) {
            // A missing bundle or a missing "Res" gives null, and the page then keeps what it
            // shows.
            auto info = b ? b->getValue<std::shared_ptr<const module_active::PBEmperorKitchenInfo>>("Res") : nullptr;
            if (self && info) self->setPage(*info);
        },
        this, "AwardTemplateKitchen");
    // Only plays the effect. Rows, energy and buttons change when a KITCHEN_CHANGE arrives.
    m_subs += bus.subscribe(
        core::MsgID::KITCHEN_RESULT,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->creatEffect();
        },
        this, "AwardTemplateKitchen");
    // Asks for the windows again only when the refreshed activity ids include the kitchen. It
    // captures nothing, as it needs no page member.
    m_subs += bus.subscribe(
        core::MsgID::ACTIVE_DATA_REFRESH,
        [](int32_t, const core::BundlePtr& b) {
            if (activities::ActiveData::RefreshIdsContains(b, activities::ACTIVE_EMPEROR_KITCHEN))
                event_request::GetKitchenInfo();
        },
        this, "AwardTemplateKitchen");
    // 5. The meal pictures.
    m_pictures.assign(_kitchenTexs.size(), nullptr);
    // Stops at the shorter of the two lists: with three widgets and two pictures, slots 0 and 1
    // are loaded and slot 2 stays null. The slots are sized before the first load because onLoaded
    // writes to them by index.
    for (size_t i = 0; i < _kitchenTexs.size() && i < std::size(kMealPictures); ++i) {
        assets::TextureLoader::Load<size_t>(
            kMealPictures[i],
            [self](std::shared_ptr<engine::Texture2D> texture, size_t index) {
                if (self) {
                    self->onLoaded(std::move(texture), index);
                } else if (texture) {
                    assets::TextureLoader::Unload(texture);  // the page went while it loaded
                }
            },
            i);
    }
}

// Takes over the loaded texture: it is either stored in m_pictures, to be unloaded later, or
// unloaded at once.
void AwardTemplateKitchen::onLoaded(std::shared_ptr<engine::Texture2D> texture, size_t index) {
    if (!texture) return;
    // The destroyed() test matters because onDestroy empties m_pictures, and a picture stored
    // after that would not be unloaded.
    if (destroyed() || index >= _kitchenTexs.size() || !_kitchenTexs[index]) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    gui::UITexture& widget = *_kitchenTexs[index];
    // If the slot already holds a picture, that one is released before its pointer is overwritten.
    if (m_pictures[index]) assets::TextureLoader::Unload(m_pictures[index]);
    m_pictures[index] = texture;
    widget.setMainTexture(texture);
    // The widget takes the texture's own pixel size, whatever size the layout gave it.
    widget.setDimensions(texture->width(), texture->height());
}

// Sound and request sit together in the callable handed to mEat, so a tap that mEat does not let
// through makes no sound either.
void AwardTemplateKitchen::OnEat() {
    mEat.send([] {
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kEatSound);
        event_request::Kitchen();
    });
}

void AwardTemplateKitchen::creatEffect() {
    // mEffectObj stays empty when setData found no usable template; the sound below plays all the
    // same.
    if (!mEffectObj.empty() && _effectRoot) {
        if (engine::GameObject* effect = engine::Templates::instantiate(mEffectObj, _effectRoot.get())) {
            effect->transform().setLocalPosition({0, 0, 0});
            effect->transform().setLocalScale({1, 1, 1});
            effect->setActive(true);
        }
    }
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kEffectSound);
}

void AwardTemplateKitchen::setPage(const module_active::PBEmperorKitchenInfo& info) {
    // The energy shown is the amount of the first prop in the drop list, or 0 when the list is
    // empty.
    const int energy = info.drop_list().props_list_size() > 0 ? info.drop_list().props_list(0).props_num() : 0;
    if (_energy) _energy->setText(core::LanguageUtil::Get("Kitchen_energy", {std::to_string(energy)}));
    // The rows of the previous message are removed first, since the number of windows may differ
    // this time.
    for (const engine::Ref<AwardTemplateKitchenDetail>& row : mDetails)
        if (row) engine::destroyNow(row->gameObject());
    mDetails.clear();
    if (_timeDetail && _detailRoot) {
        // The template row is shown only while it is being copied; the end of this method hides it
        // again.
        _timeDetail->gameObject()->setActive(true);
        for (int i = 0; i < info.time_space_list_size(); ++i) {
            engine::GameObject* go = engine::instantiate(*_timeDetail->gameObject(), _detailRoot.get());
            go->transform().setLocalScale({1, 1, 1});
            auto* row = go->getComponent<AwardTemplateKitchenDetail>();
            // Both the highlight and the title key use the server's position, so this has to
            // happen before sorting. If window 0 begins at 64800 and window 1 at 43200, with index
            // 0, the row titled Kitchen_0 stays highlighted but ends up second.
            row->setData(info.time_space_list(i), i == info.index(), "Kitchen_" + std::to_string(i));
            mDetails.emplace_back(row);
        }
        // Earliest first; windows beginning together keep the server's order.
        std::stable_sort(mDetails.begin(), mDetails.end(),
                         [](const auto& a, const auto& b) { return a->BeginTime < b->BeginTime; });
        // Names and positions follow the sorted order: the earliest row sits at 0 and each later
        // one kRowStep lower.
        for (size_t k = 0; k < mDetails.size(); ++k) {
            engine::GameObject* go = mDetails[k]->gameObject();
            go->setName("Window" + std::to_string(k));
            go->transform().setLocalPosition({0, -kRowStep * static_cast<float>(k), 0});
        }
    }
    if (_talkText) _talkText->setText(core::LanguageUtil::Get(event_rules::kitchenStatusKey(info.index(), info.can_obtained())));
    setBtnActive(info.can_obtained());
    if (_timeDetail) _timeDetail->gameObject()->setActive(false);
}

void AwardTemplateKitchen::setBtnActive(bool active) {
    // The button stays in place, greyed and deaf to taps while no meal can be eaten.
    if (_btnOk) {
        // ButtonCommon is preferred where present; the plain UIButton is switched only without it.
        if (auto* common = _btnOk->getComponent<ui::ButtonCommon>())
            common->setIsEnabled(active);
        else if (auto* button = _btnOk->getComponent<gui::UIButton>())
            button->setIsEnabled(active);
    }
    // This target is switched through its collider, so it keeps its look but stops receiving taps.
    if (auto* collider = _btnChicken ? _btnChicken->getComponent<engine::BoxCollider>() : nullptr)
        collider->setEnabled(active);
    for (const engine::Ref<gui::UITexture>& picture : _kitchenTexs) ui::setShown(picture, active);
    // Hides the label's parent rather than the label, so whatever else sits under that parent goes
    // with it.
    if (_energy)
        if (engine::Transform* parent = _energy->transform().parent()) parent->gameObject()->setActive(active);
}

void AwardTemplateKitchen::onDestroy() {
    // Each widget lets go of its texture before the unload, so that none is left pointing at a
    // released picture. Slots whose load never finished are null and are skipped.
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        if (!m_pictures[i]) continue;
        if (i < _kitchenTexs.size() && _kitchenTexs[i]) _kitchenTexs[i]->setMainTexture(nullptr);
        assets::TextureLoader::Unload(m_pictures[i]);
    }
    m_pictures.clear();
    activities::AwardTemplateBase::onDestroy();
}

// The base page's fields are described first; _kitchenTexs is a list and therefore uses refs
// instead of ref.
void AwardTemplateKitchen::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_btnOk", &AwardTemplateKitchen::_btnOk)
        .ref("_btnChicken", &AwardTemplateKitchen::_btnChicken)
        .ref("_effectRoot", &AwardTemplateKitchen::_effectRoot)
        .refs("_kitchenTexs", &AwardTemplateKitchen::_kitchenTexs)
        .ref("_talkText", &AwardTemplateKitchen::_talkText)
        .ref("_energy", &AwardTemplateKitchen::_energy)
        .ref("_timeDetail", &AwardTemplateKitchen::_timeDetail)
        .ref("_detailRoot", &AwardTemplateKitchen::_detailRoot);
}

void registerKitchenPage() {
    engine::ComponentTypes::add<AwardTemplateKitchen>("AwardTemplateKitchen");
    engine::ComponentTypes::add<AwardTemplateKitchenDetail>("AwardTemplateKitchenDetail");
}

}  // namespace features::events

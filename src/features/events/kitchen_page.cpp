#include "features/events/kitchen_page.h"

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/events/event_requests.h"
#include "features/events/event_rules.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "protocol/module_active.pb.h"

namespace features {

void AwardTemplateKitchen::start() {
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardTemplateKitchen> self(this);
    m_subs += bus.subscribe(
        core::MsgID::KITCHEN_CHANGE,
        [self](int32_t, const core::BundlePtr& b) {
            auto info = b ? b->getValue<std::shared_ptr<const module_active::PBEmperorKitchenInfo>>("Res") : nullptr;
            if (self && info) self->setPage(*info);
        },
        this, "AwardTemplateKitchen");
    m_subs += bus.subscribe(
        core::MsgID::ACTIVE_DATA_REFRESH,
        [](int32_t, const core::BundlePtr& b) {
            if (ActiveData::RefreshIdsContains(b, ACTIVE_EMPEROR_KITCHEN)) event_request::GetKitchenInfo();
        },
        this, "AwardTemplateKitchen");
    if (_btnOk)
        m_subs += gui::UIEventListener::Get(*_btnOk)->subscribeClick(
            [self](engine::GameObject&) { if (self) self->OnEat(); }, this);
    if (_timeDetail) _timeDetail->setActive(false);
    event_request::GetKitchenInfo();
}

void AwardTemplateKitchen::OnEat() {
    mEat.send([] {
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kEatSound);
        event_request::Kitchen();
    });
}

void AwardTemplateKitchen::setPage(const module_active::PBEmperorKitchenInfo& info) {
    const int energy = info.drop_list().props_list_size() > 0 ? info.drop_list().props_list(0).props_num() : 0;
    if (_energy) _energy->setText(core::LanguageUtil::Get("Kitchen_energy", {std::to_string(energy)}));
    for (const engine::Ref<engine::GameObject>& row : mDetails)
        if (row) engine::destroy(row.get());
    mDetails.clear();
    std::vector<event_rules::KitchenWindow> windows;
    for (const auto& span : info.time_space_list()) windows.push_back({span.begin_time(), span.end_time()});
    const std::vector<event_rules::KitchenRow> rows = event_rules::kitchenRows(windows, info.index());
    if (_timeDetail && _detailRoot) {
        _timeDetail->setActive(true);
        for (size_t k = 0; k < rows.size(); ++k) {
            const event_rules::KitchenRow& r = rows[k];
            engine::GameObject* row = engine::instantiate(*_timeDetail, _detailRoot.get());
            row->transform().setLocalPosition({0, -kRowStep * static_cast<float>(k), 0});
            if (engine::Transform* t = row->transform().find("Detail"))
                if (auto* label = t->gameObject()->getComponent<gui::UILabel>())
                    label->setText(core::LanguageUtil::Get(
                        "Kitchen_" + std::to_string(r.serverPosition),
                        {r.colour, event_rules::kitchenTime(r.begin), event_rules::kitchenTime(r.end)}));
            if (engine::Transform* t = row->transform().find("Toggle")) t->gameObject()->setActive(r.inSpace);
            mDetails.emplace_back(row);
        }
        _timeDetail->setActive(false);
    }
    if (_talkText) _talkText->setText(core::LanguageUtil::Get(event_rules::kitchenStatusKey(info.index(), info.can_obtained())));
    setBtnActive(info.can_obtained());
}

void AwardTemplateKitchen::setBtnActive(bool active) {
    if (_btnOk) _btnOk->setActive(active);
    if (_energyRoot) _energyRoot->setActive(active);
}

void AwardTemplateKitchen::describe(engine::Fields& f) {
    HubPage::describe(f);
    f.ref("_btnOk", &AwardTemplateKitchen::_btnOk)
        .ref("_timeDetail", &AwardTemplateKitchen::_timeDetail)
        .ref("_detailRoot", &AwardTemplateKitchen::_detailRoot)
        .ref("_energyRoot", &AwardTemplateKitchen::_energyRoot)
        .ref("_talkText", &AwardTemplateKitchen::_talkText)
        .ref("_energy", &AwardTemplateKitchen::_energy);
}

void registerKitchenPage() { engine::ComponentTypes::add<AwardTemplateKitchen>("AwardTemplateKitchen"); }

}  // namespace features

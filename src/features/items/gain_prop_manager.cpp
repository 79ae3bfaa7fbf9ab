/*
 * Shows gained items as toasts that rise and fade, one batch at a time. ShowDrops turns records
 * into a GainPropsList and either starts it or, while toasts are up, queues it in mPropsQueue.
 * Each toast's finished fade-in calls showNext, so toasts of one batch overlap. endToast removes a
 * toast and, once none is left, starts the next waiting batch.
 */
#include "features/items/gain_prop_manager.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/items/items_services.h"
#include "gui/tweens.h"

namespace features::items {

// Builds the toasts in display order. With title T, subtitle S and records a, b, c the queue is T
// alone, S with a, b, c; without a subtitle it is T, a, b, c.
GainPropsList::GainPropsList(const std::vector<module_props::PBPropsInfo>* propsList,
                             std::string title_, std::string subTitle_, engine::Vec3 pos)
    : title(std::move(title_)), subTitle(std::move(subTitle_)), startPos(pos),
      endPos(pos + engine::Vec3{0, kRise, 0}) {
    if (propsList == nullptr) return;
    std::vector<module_props::PBPropsInfo> records;
    for (const auto& prop : *propsList) {
        if (prop.props_id() != kHeroExpId) records.push_back(prop);
    }
    // Tested after the filtering and before the title is added, so a batch with no record left
    // shows nothing, not even its title. It also makes records[0] below valid.
    if (records.empty()) return;
    if (!title.empty()) {
        ItemToastData data;
        data.title = title;
        itemToastDatas.push_back(data);
    }
    size_t first = 0;
    if (!subTitle.empty()) {
        ItemToastData data;
        data.textPre = subTitle;
        data.propsInfo = records[0];
        itemToastDatas.push_back(data);
        first = 1;
    }
    for (size_t i = first; i < records.size(); ++i) {
        ItemToastData data;
        data.propsInfo = records[i];
        itemToastDatas.push_back(data);
    }
}

// Goes through the services' reference to the queue object, so it gives null before awake has
// registered one.
GainPropManager* GainPropManager::Instance() {
    engine::GameObject* object = itemsServices().toastQueue.get();
    return object ? object->getComponent<GainPropManager>() : nullptr;
}

void GainPropManager::awake() {
    ItemsServices& services = itemsServices();
    // One queue: an older one's component goes.
    if (GainPropManager* older = Instance(); older != nullptr && older != this) {
        engine::destroy(older);
    }
    // Set only after the check above, because Instance() reads this same reference and would no
    // longer find the older queue.
    services.toastQueue = gameObject();
}

void GainPropManager::ShowDrops(GainPropsList gains) {
    // A toast on show means a batch is running. Later batches wait in order of arrival.
    if (!mCurrentShow.empty()) {
        mPropsQueue.push_back(std::move(gains));
        return;
    }
    mCurGain = std::move(gains);
    showNext();
}

void GainPropManager::ShowDrops(const std::vector<module_props::PBPropsInfo>& propsList) {
    ShowDrops(propsList, engine::Vec3::zero());
}

void GainPropManager::ShowDrops(const std::vector<module_props::PBPropsInfo>& propsList,
                                engine::Vec3 stdPos) {
    ShowDrops(GainPropsList(&propsList, {}, {}, stdPos));
}

void GainPropManager::ShowDrops(const std::vector<module_props::PBPropsInfo>& propsList,
                                const std::string& title, const std::string& subTitle,
                                engine::Vec3 startPos) {
    ShowDrops(GainPropsList(&propsList, title, subTitle, startPos));
}

void GainPropManager::showNext() {
    // The fade-in of a batch's last toast also leads here, and the run of toasts stops.
    if (mCurGain.itemToastDatas.empty()) return;
    ItemToastData data = std::move(mCurGain.itemToastDatas.front());
    mCurGain.itemToastDatas.pop_front();
    showToast(data);
}

void GainPropManager::showToast(const ItemToastData& data) {
    engine::GameObject* row = engine::Templates::instantiate(kToastTemplate, gameObject());
    if (row == nullptr) return;
    auto* toast = row->getComponent<ItemToast>();
    if (toast == nullptr) {
        engine::destroyNow(row);
        return;
    }
    // Registered before the timer and the tweens start, since endToast ignores a toast that is not
    // in this list.
    mCurrentShow.emplace_back(toast);
    toast->SetItemToastData(data);
    // The timer and tween callbacks may outlive the manager or the toast, so they hold Refs and
    // test them first.
    engine::Ref<GainPropManager> self(this);
    toast->StartTimer([self](ItemToast& ended) {
        if (self) self->endToast(ended);
    });
    row->transform().setLocalScale(engine::Vec3::one());
    row->transform().setLocalPosition(mCurGain.startPos);
    gui::TweenPosition::Begin(*row, m_MoveDutation, mCurGain.endPos);
    gui::TweenAlpha* fadeIn = gui::TweenAlpha::Begin(*row, m_FadeInDuration, 1.0f);
    if (fadeIn == nullptr) return;
    fadeIn->setValue(0.0f);
    engine::Ref<ItemToast> shown(toast);
    m_subs += fadeIn->onFinished.subscribe(
        [self, shown] {
            if (!self || !shown) return;
            self->showNext();
            // Times the fade-out to end with the rise. With a move of 2.0, a fade-in of 0.3 and a
            // fade-out of 0.5 the wait is 1.2, and 0.3 + 1.2 + 0.5 = 2.0. If the fades outlast the
            // move, the wait is held at 0.
            const double wait =
                self->m_MoveDutation - self->m_FadeOutDuration - self->m_FadeInDuration;
            gui::TweenAlpha* fadeOut = gui::TweenAlpha::Begin(
                *shown->gameObject(), self->m_FadeOutDuration, 0.0f, std::max(0.0, wait));
            if (fadeOut == nullptr) return;
            self->m_subs += fadeOut->onFinished.subscribe(
                [self, shown] {
                    if (self && shown) self->endToast(*shown.get());
                },
                self.get());
        },
        this);
}

void GainPropManager::endToast(ItemToast& toast) {
    auto it = std::find_if(mCurrentShow.begin(), mCurrentShow.end(),
                           [&toast](const engine::Ref<ItemToast>& r) { return r.get() == &toast; });
    // The fade-out and the life timer may both end a toast; only the first counts.
    if (it == mCurrentShow.end()) return;
    mCurrentShow.erase(it);
    engine::destroy(toast.gameObject());
    // The next batch waits until the last visible toast has ended.
    if (!mCurrentShow.empty()) return;
    if (!mCurGain.ValidToShow() && !mPropsQueue.empty()) {
        mCurGain = std::move(mPropsQueue.front());
        mPropsQueue.pop_front();
        showNext();
    }
}

// The timings can be set under these keys; the spelling m_MoveDutation is part of its key.
void GainPropManager::describe(engine::Fields& f) {
    f.value("m_FadeInDuration", &GainPropManager::m_FadeInDuration)
        .value("m_FadeOutDuration", &GainPropManager::m_FadeOutDuration)
        .value("m_MoveDutation", &GainPropManager::m_MoveDutation);
}

}  // namespace features::items

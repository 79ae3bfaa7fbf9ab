// The rising-toast queue: lists of gained things shown as toast rows that rise from a start
// position, one every 0.6 s, each fading in and out over 1.8 s; a list posted while toasts are
// on screen waits until every one of them has gone.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/items/item_toast.h"
#include "protocol/module_props.pb.h"

namespace features::items {

class GainPropsList {
public:
    static constexpr int kHeroExpId = module_props::NUMERICAL_HERO_EXP;
    static constexpr float kRise = 180;

    GainPropsList() = default;
    // Hero-experience records are left out (the caller's list is not changed); a title adds a
    // title row, a subtitle a row with the first record under it as prefix.
    GainPropsList(const std::vector<module_props::PBPropsInfo>* propsList, std::string title,
                  std::string subTitle, engine::Vec3 pos);

    bool ValidToShow() const { return !itemToastDatas.empty(); }

    std::string title;
    std::string subTitle;
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    std::deque<ItemToastData> itemToastDatas;
};

class GainPropManager : public engine::Behaviour {
public:
    static constexpr const char* kToastTemplate = "tips/ItemToast";

    double m_FadeInDuration = 0.6;
    double m_FadeOutDuration = 0.3;
    double m_MoveDutation = 1.8;  // the template's field key

    // The live queue, or null when none was created.
    static GainPropManager* Instance();

    void ShowDrops(GainPropsList gains);
    void ShowDrops(const std::vector<module_props::PBPropsInfo>& propsList);
    void ShowDrops(const std::vector<module_props::PBPropsInfo>& propsList, engine::Vec3 stdPos);
    void ShowDrops(const std::vector<module_props::PBPropsInfo>& propsList,
                   const std::string& title, const std::string& subTitle, engine::Vec3 startPos);

    size_t showing() const { return mCurrentShow.size(); }
    size_t queued() const { return mPropsQueue.size(); }
    const std::vector<engine::Ref<ItemToast>>& currentShow() const { return mCurrentShow; }

    void awake() override;
    static void describe(engine::Fields& f);

private:
    void showNext();
    void showToast(const ItemToastData& data);
    void endToast(ItemToast& toast);

    std::vector<engine::Ref<ItemToast>> mCurrentShow;
    std::deque<GainPropsList> mPropsQueue;
    GainPropsList mCurGain;
    engine::Subscriptions m_subs;
};

}  // namespace features::items

/*
 * Shows the attending popup as one of two pages, chosen by the server's PBShiqinInfo. That message
 * comes in the opening bundle or with SHIQIN_DATA_REFRESH, and RefreshData passes it to the
 * matching page's InitPageData. The pre-start page shows prices and servant plates and sends the
 * start for the chosen plate; the started page counts down to the claim and shows the awards.
 * Neither page switches the view after sending a request: the next refresh message does that, so
 * the display follows the server's data.
 */
#include "features/palace/palace_shiqin_popup.h"

#include <algorithm>
#include <cmath>

#include "config/db_configs.pb.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "assets/audio_manager.h"
#include "config/error_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_requests.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::palace {

namespace {

namespace ms = module_shiqin;
using app::hero_data::HeroConfig;
using core::MsgID;

constexpr const char* kPartnerPopup = "panels/palace/ShiqinPartnerPopup";
constexpr const char* kItemCollectPopup = "panels/ItemCollectPopup";
constexpr const char* kShareShowPopup = "panels/palace/ShiqinShareShowPopup";
constexpr int kSelectEffect = 20011;
constexpr int kPlateSound = 8027;
// The ErrorConfig record whose text is shown when new servants are asked for again too soon.
constexpr int kBusyError = -10550;

void setActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.get()) g->setActive(active);
}

// The first hero record of a series, or none.
HeroConfig::DataPtr firstHeroOf(int seriesId) {
    // A missing config table, an unknown series and an empty list all come back as null, so
    // callers have a single check to make.
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    auto list = heroes ? heroes->getHerosDataBySeriesId(seriesId) : std::nullopt;
    return list && !list->empty() ? list->front() : nullptr;
}

// Places a new card under the root at the origin.
engine::GameObject* placeCard(ui::CardBase* card, engine::Transform* root, float scale, int depth) {
    // Null is passed on, so a caller that stores the result stays without a card and tries again
    // on its next SetData.
    if (!card) return nullptr;
    engine::Transform& t = card->transform();
    if (root) t.setParent(root, false);
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({scale, scale, scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), depth);
    return card->gameObject();
}

void toast(const std::string& text, float seconds) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds));
}

std::string hms(int seconds) {
    // A negative time shows as zero.
    return core::LanguageUtil::FormatTime(std::max(0, seconds),
                                          core::LanguageUtil::Get("Common_Time_HMS"));
}

}  // namespace

// ---------------------------------------------------------------- servant plate

void PaiziItem::describe(engine::Fields& f) {
    f.ref("mName", &PaiziItem::mName)
        .ref("mfaceroot", &PaiziItem::mfaceroot)
        .ref("mgoBg", &PaiziItem::mgoBg)
        .ref("mSelect", &PaiziItem::mSelect);
}

void PaiziItem::onRefersh(const ms::PBServant& servant) {
    // The plate has no servant while it flips. A click then hands -1 to the page, which equals its
    // SelectedItem while nothing is chosen, so the click is dropped there.
    mseriseId = -1;
    transform().setLocalEulerAngles({0, 0, 0});
    flipStep(0, servant);
}

// The flip's three turns: to 90 degrees, over the back to 270, then home to 360.
void PaiziItem::flipStep(int step, ms::PBServant servant) {
    // Each finished turn starts the next, 0.8 seconds in all. The back is shown at 90 degrees and
    // hidden at 270, when the plate stands edge-on, so the swap is not seen. The servant is taken
    // by value because the steps run long after the caller's message may be gone.
    static constexpr double kSeconds[3] = {0.2, 0.4, 0.2};
    static constexpr float kAngles[3] = {90, 270, 360};
    if (step == 1) setActive(mgoBg, true);
    if (step == 2) setActive(mgoBg, false);
    // Step 3 has no turn of its own: it fills the plate, and must return before the step is used
    // as an index into the three-entry tables.
    if (step == 3) {
        SetData(servant);
        return;
    }
    gui::TweenRotation* tween =
        gui::TweenRotation::Begin(*gameObject(), kSeconds[step], {0, kAngles[step], 0});
    if (!tween) return;
    // A refresh can destroy the plate in mid-flip, so the callback goes through a checked
    // reference instead of a bare this.
    engine::Ref<PaiziItem> self(this);
    m_flip = tween->onFinished.subscribe([self, step, servant] {
        if (PaiziItem* plate = self.get()) plate->flipStep(step + 1, servant);
    });
}

void PaiziItem::SetData(const ms::PBServant& servant) {
    setSelected(false);
    HeroConfig::DataPtr hero = firstHeroOf(servant.servant_id());
    // For an unknown servant the plate keeps the id -1 set by onRefersh and stays without name or
    // card.
    if (!hero) {
        engine::Log::error("can not fine the hero!!");
        return;
    }
    // Made once per plate. This is enough because CreatePaiZiList builds new plates for each list
    // instead of refilling old ones.
    if (!itemcard)
        itemcard = placeCard(ui::CardCreater::CreateHeroCard(hero->heroId, false), mfaceroot.get(),
                             0.8f, 12);
    ui::setText(mName, hero->heroName);
    mseriseId = servant.servant_id();
    mType = servant.service_type();
}

void PaiziItem::setSelected(bool selected) {
    isSelected = selected;
    setActive(mSelect, selected);
}

void PaiziItem::onClick() {
    // Without a listener the click does nothing, not even the sound. The plate passes itself along
    // so that the page can read its id and service type and mark it.
    if (!callback) return;
    assets::AudioManager::Instance()->PlayAudio(kPlateSound);
    callback(mseriseId, *this);
}

// ---------------------------------------------------------------- award

void AwardItem::describe(engine::Fields& f) {
    f.ref("mCardRoot", &AwardItem::mCardRoot).ref("mNum", &AwardItem::mNum);
}

void AwardItem::SetData(int id, int num) {
    // The card is made on the first call and kept; the number is written on each call.
    if (!mItemCard)
        mItemCard = placeCard(ui::CardCreater::CreateCard(id, id, module_props::DROP_TYPE_PROPS),
                              mCardRoot.get(), 0.9f, 6);
    ui::setText(mNum, core::LanguageUtil::Get("Common_Num", {std::to_string(num)}));
}

// ---------------------------------------------------------------- pre-start page

PreStartPage::PreStartPage()
    : m_start({MsgID::SHIQIN_DATA_REFRESH}, net::NetManager::waitTimeOut(), "attending start") {}

void PreStartPage::describe(engine::Fields& f) {
    using P = PreStartPage;
    f.ref("mKingTex", &P::mKingTex)
        .ref("mbtnChangeKing", &P::mbtnChangeKing)
        .ref("mbtnChangeFei", &P::mbtnChangeFei)
        .ref("mbthStart", &P::mbthStart)
        .ref("mItemRoot", &P::mItemRoot)
        .ref("mItemProto", &P::mItemProto)
        .ref("mbtnEffect", &P::mbtnEffect)
        .ref("mKingChangecost", &P::mKingChangecost)
        .ref("mFeiChangecost", &P::mFeiChangecost)
        .ref("mStartChangecost", &P::mStartChangecost)
        .ref("mTimeType", &P::mTimeType);
}

void PreStartPage::awake() {
    auto bindClick = [this](const engine::Ref<gui::UIButton>& button, void (PreStartPage::*fn)()) {
        // A button missing from the template is skipped. The subscriptions are held in m_subs and
        // also tied to this page's object.
        if (gui::UIButton* b = button.get())
            m_subs += b->onClicked.subscribe([this, fn] { (this->*fn)(); }, gameObject());
    };
    bindClick(mbtnChangeKing, &PreStartPage::OnClickSelectKing);
    bindClick(mbtnChangeFei, &PreStartPage::OnClickChangeFei);
    bindClick(mbthStart, &PreStartPage::OnClickStart);
    // The prototype serves only as a source for clones, and the effect stays hidden until a plate
    // is chosen.
    setActive(mItemProto, false);
    setActive(mbtnEffect, false);
}

void PreStartPage::update() {
    // A negative _lock means that no wait is running. OnClickChangeFei sets it to 1, and the
    // button works again once it falls below 0.2, so after about 0.8 seconds, as long as the
    // plates take to flip. With frames of 0.25 seconds it goes 0.75, 0.5, 0.25, 0 and reopens on
    // the fourth.
    if (_lock < 0) return;
    _lock -= engine::World::current().time().deltaTime();
    if (_lock < 0.2) {
        isavaliable = true;
        _lock = -1;
    }
}

void PreStartPage::InitPageData(const ms::PBShiqinInfo& info) {
    // All three prices must be present; otherwise the page stays as it was.
    if (!info.has_consume_select_customer() || !info.has_consume_rand_servant() ||
        !info.has_consume_shiqin()) {
        engine::Log::error("the info data is null!");
        return;
    }
    // Remembered so that the picture below is loaded again only when the customer has changed.
    const int previous = mCurrentHero;
    mCurrentHero = info.customer_id();
    mDefaultHero = info.default_customer_id();
    auto priceLabel = [](const module_drop::PBConsume& price,
                         const engine::Ref<ui::UIRichLabel>& label, const char* key) {
        // A price without items leaves the label's text alone.
        if (price.props_list_size() == 0) return;
        const module_props::PBPropsInfo& item = price.props_list(0);
        setRichText(label, core::LanguageUtil::Get(
                               key, {inlineItemIcon(item.props_info_id()),
                                     std::to_string(item.props_num())}));
    };
    priceLabel(info.consume_select_customer(), mKingChangecost, "Palace_ShiQin_Cost1");
    priceLabel(info.consume_rand_servant(), mFeiChangecost, "Palace_ShiQin_Cost2");
    if (info.consume_shiqin().props_list_size() > 0) {
        const module_props::PBPropsInfo& price = info.consume_shiqin().props_list(0);
        auto item = features::items::itemRecordOf(price.props_info_id());
        if (!item) {
            engine::Log::error("can not fine the propo which id is :" +
                               std::to_string(price.props_info_id()));
            return;
        }
        // The item and the amount needed are kept for OnClickStart, which reads the bag again
        // instead of relying on the count shown here.
        start_consume_id = price.props_info_id();
        start_need_num = price.props_num();
        start_consume_num =
            features::items::PackData::Instance().GetPropNumById(start_consume_id, true);
        setRichText(mStartChangecost,
                    core::LanguageUtil::Get(
                        "Palace_ShiQin_Cost3",
                        {item->ItemName, inlineItemIcon(start_consume_id),
                         std::to_string(start_consume_num), std::to_string(start_need_num),
                         item->ItemName}));
    }
    if (mCurrentHero != previous) {
        if (HeroConfig::DataPtr hero = firstHeroOf(mCurrentHero)) {
            auto res = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
            if (auto look = res ? res->getHeroResConfigData(hero->resId) : nullptr)
                showTexture(mKingTex.get(), look->battleImage);
        }
    }
    ui::setText(mTimeType, core::LanguageUtil::Get("Palace_ShiQin_Time0"));
    // The choice must be cleared along with the plates: they are about to be replaced, and a kept
    // id could start a servant who is no longer offered. The time text above goes back to its
    // unchosen form for the same reason.
    SelectedItem = -1;
    setActive(mbtnEffect, false);
    CreatePaiZiList(info.servants());
}

void PreStartPage::CreatePaiZiList(
    const google::protobuf::RepeatedPtrField<ms::PBServant>& servants) {
    // One to four servants are accepted; with any other number the existing plates stay.
    if (servants.empty() || servants.size() > 4) {
        engine::Log::error("the serverlist is not illegal!");
        return;
    }
    // The effect sits under a plate; keep it out of the plates about to go.
    if (engine::GameObject* effect = mbtnEffect.get()) {
        effect->transform().setParent(&transform(), false);
        effect->setActive(false);
    }
    for (auto& plate : m_plates)
        if (engine::GameObject* go = plate.get()) engine::destroyNow(go);
    // Both containers refer to the plates just destroyed, so they are emptied together before the
    // new ones go in.
    m_plates.clear();
    mPaiziDict.clear();
    engine::GameObject* proto = mItemProto.get();
    if (!proto) return;
    // Switched on while it is copied so that the clones come out active, then hidden again after
    // the loop.
    proto->setActive(true);
    const int n = servants.size();
    const std::vector<engine::Vec3> positions = ui::PositionCalc::calcMutiLinePos(n, n, {118, 110});
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go =
            engine::instantiate(*proto, mItemRoot ? mItemRoot->gameObject() : nullptr);
        // A plate without a computed position goes to the root's origin.
        go->transform().setLocalPosition(
            i < static_cast<int>(positions.size()) ? positions[i] : engine::Vec3{0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        go->setName("Plate" + std::to_string(i));
        m_plates.emplace_back(go);
        auto* plate = go->getComponent<PaiziItem>();
        if (!plate) continue;
        // The flip starts at once, and the plate gets its servant when it ends.
        plate->onRefersh(servants.Get(i));
        plate->callback = [this](int id, PaiziItem& item) { SetPaiziItemSelected(id, item); };
        // Keyed by the message's id because the plate's own mseriseId is still -1 during the flip.
        // For a repeated id the first plate stays in the map and the error is logged.
        if (!mPaiziDict.emplace(servants.Get(i).servant_id(), plate).second)
            engine::Log::error("the data hase some error!");
    }
    proto->setActive(false);
}

void PreStartPage::SetPaiziItemSelected(int id, PaiziItem& item) {
    // Clicking the chosen plate again changes nothing; there is no way to unselect by clicking.
    if (id == SelectedItem) return;
    // On the first choice SelectedItem is -1, which normally matches no plate, so there is none to
    // unmark.
    if (auto it = mPaiziDict.find(SelectedItem); it != mPaiziDict.end())
        if (PaiziItem* old = it->second.get()) old->setSelected(false);
    SelectedItem = item.mseriseId;
    item.setSelected(true);
    // The service type picks the text: type 2 reads Palace_ShiQin_Time2. Time0 is the text for no
    // choice.
    ui::setText(mTimeType, core::LanguageUtil::Get("Palace_ShiQin_Time" + std::to_string(item.mType)));
    // Created on the first choice when the page has no effect object yet; after that the same
    // object moves from plate to plate.
    if (!mbtnEffect) {
        auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
        const std::string url = effects ? effects->GetEffecetUrl(kSelectEffect) : std::string();
        if (!url.empty()) mbtnEffect = engine::Templates::instantiate(url, gameObject());
    }
    if (engine::GameObject* effect = mbtnEffect.get()) {
        // The effect becomes a child of the chosen plate and would be destroyed with it, which is
        // why CreatePaiZiList moves it back to the page first. The local values are set again
        // after each move so that it sits alike on each plate.
        effect->transform().setParent(&item.transform(), false);
        effect->transform().setLocalPosition({0, 33.28125f, 0});
        effect->transform().setLocalScale({1, 1, 1});
        effect->transform().setLocalEulerAngles({0, 0, 0});
        effect->setActive(true);
    }
}

void PreStartPage::OnClickSelectKing() {
    // The partner popup is told both the default customer and the current one.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("default", mDefaultHero);
    bundle->setValue("current", mCurrentHero);
    ui::PanelManager::Instance().ShowPopup(kPartnerPopup, bundle);
}

void PreStartPage::OnClickChangeFei() {
    // One request goes out per wait. The flag closes the button at once and _lock times its
    // reopening in update, whether or not an answer has come.
    if (isavaliable) {
        PalaceGameRequest::RandomServantReq();
        isavaliable = false;
        _lock = 1;
        return;
    }
    // A click during the wait sends nothing and shows the configured text; without such a record
    // it passes silently.
    auto errors = config::ProtoManager::Instance().getProto<config::ErrorConfig>();
    if (auto record = errors ? errors->getErrorConfigData(kBusyError) : nullptr)
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(record->content));
}

void PreStartPage::OnClickStart() {
    if (SelectedItem == -1) {
        toast(core::LanguageUtil::Get("Palace_ShiQin_No_Servant"), 0.8f);
        return;
    }
    // The bag as it is now: too few items leads to where they are found, and nothing is sent
    // that the server would refuse.
    start_consume_num =
        features::items::PackData::Instance().GetPropNumById(start_consume_id, true);
    // Holding exactly the needed number is enough. With 3 needed and 2 held, the collect popup
    // opens for that item and no request is sent.
    if (start_consume_num < start_need_num) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", start_consume_id);
        ui::PanelManager::Instance().ShowPopup(kItemCollectPopup, bundle);
        return;
    }
    // Copied so that the request keeps the servant chosen at the click; a refresh sets
    // SelectedItem back to -1.
    const int servant = SelectedItem;
    m_start.send([servant] { PalaceGameRequest::StartShiqinReq(servant); });
}

// ---------------------------------------------------------------- started page

StartedPage::StartedPage()
    : m_claim({MsgID::SHIQIN_DATA_REFRESH}, net::NetManager::waitTimeOut(), "attending claim") {}

void StartedPage::describe(engine::Fields& f) {
    using S = StartedPage;
    f.ref("mProcessBar", &S::mProcessBar)
        .ref("mBtnChakan", &S::mBtnChakan)
        .ref("mBtnLingqu", &S::mBtnLingqu)
        .ref("mItemRoot", &S::mItemRoot)
        .ref("mItemProto", &S::mItemProto)
        .ref("mCountDown", &S::mCountDown)
        .ref("mtag", &S::mtag)
        .ref("mTopTex", &S::mTopTex);
}

void StartedPage::awake() {
    if (gui::UIButton* b = mBtnChakan.get())
        m_subs += b->onClicked.subscribe([this] { OnClickChaKan(); }, gameObject());
    if (gui::UIButton* b = mBtnLingqu.get())
        m_subs += b->onClicked.subscribe([this] { OnClickLingQu(); }, gameObject());
    setActive(mItemProto, false);
}

void StartedPage::InitPageData(const ms::PBShiqinInfo& info) {
    // A running service has exactly one servant; any other number leaves the page unchanged.
    if (info.servants_size() != 1) {
        engine::Log::error("the shiqin info data is error!");
        return;
    }
    left_time = std::max(0, info.left_time());
    total_time = info.service_time();
    // The bar shows the time gone by: with 3600 seconds in total and 900 left it stands at 2700 of
    // 3600.
    if (ui::ExperienceBar* bar = mProcessBar.get())
        bar->setValue(total_time - left_time, total_time);
    customer = info.customer_id();
    servant = info.servants(0).servant_id();
    type = info.servants(0).service_type();
    // Must come before setFinished, because the finished tag text uses the content found here.
    GetImgaeData();
    RefreshCDTime();
    // Without awards in the message the list shown before stays.
    if (info.award().props_list_size() > 0) CreateAwardList(info.award());
    if (ImageData) showTexture(mTopTex.get(), ImageData->SImage);
    // A service that is already over opens the claim at once; otherwise update does it when the
    // countdown ends.
    setFinished(info.left_time() < 1);
}

void StartedPage::GetImgaeData() {
    HeroConfig::DataPtr first = firstHeroOf(customer);
    HeroConfig::DataPtr second = firstHeroOf(servant);
    // Both heroes are needed to build the keys; if either is missing, the earlier picture and text
    // are kept.
    if (!first || !second) {
        engine::Log::error("can not find the heroconfig!");
        return;
    }
    // Customer first, servant second, in both keys. The picture is looked up by the pair and the
    // gender key together, the text by the gender key alone.
    const std::string gender = shiqin::Image::genderKey(first->gender, second->gender);
    const shiqin::Image::ShiQinImageData& images = shiqin::Image::ShiQinImageData::Instance();
    ImageData = images.GetImgaePath(shiqin::Image::pairKey(customer, servant), gender);
    content = images.GetCombContentByType(gender);
}

void StartedPage::RefreshCDTime() {
    if (left_time < 1) {
        // Zero means that no countdown runs, and update returns early on it.
        m_endMs = 0;
        ui::setText(mCountDown, hms(0));
        return;
    }
    // The countdown runs on the server's time base, so the claim opens when the server agrees.
    m_endMs = core::TimeUtil::getUTCTimeNow() + static_cast<int64_t>(left_time) * 1000;
    ui::setText(mCountDown, hms(left_time));
}

void StartedPage::update() {
    if (m_endMs == 0) return;
    // Worked out from the end time on each frame instead of summing frame times, so a long pause
    // or slow frames cause no drift.
    const int64_t leftMs = m_endMs - core::TimeUtil::getUTCTimeNow();
    // Rounded up, so zero appears only when the end is reached: 1 ms left still shows 1 second,
    // 1000 ms shows 1 and 1001 ms shows 2.
    const int remaining = leftMs <= 0 ? 0 : static_cast<int>((leftMs + 999) / 1000);
    // The label and the bar are redrawn when the whole second changes, not on each frame.
    if (remaining == left_time) return;
    left_time = remaining;
    ui::setText(mCountDown, hms(remaining));
    if (ui::ExperienceBar* bar = mProcessBar.get())
        bar->setValue(total_time - remaining, total_time);
    if (remaining == 0) {
        // Stops the countdown, so the finish below runs once.
        m_endMs = 0;
        setFinished(true);
    }
}

void StartedPage::CreateAwardList(const module_drop::PBDropList& items) {
    // The awards shown before are removed first, so repeated refreshes do not pile up items.
    for (auto& award : mAwardList)
        if (engine::GameObject* go = award.get()) engine::destroyNow(go);
    mAwardList.clear();
    engine::GameObject* proto = mItemProto.get();
    if (!proto) return;
    const int n = items.props_list_size();
    const std::vector<engine::Vec3> positions = ui::PositionCalc::calcMutiLinePos(n, n, {120, 110});
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go =
            engine::instantiate(*proto, mItemRoot ? mItemRoot->gameObject() : nullptr);
        // The prototype stays hidden here, so each clone has to be switched on by itself.
        go->setActive(true);
        go->transform().setLocalPosition(
            i < static_cast<int>(positions.size()) ? positions[i] : engine::Vec3{0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        mAwardList.emplace_back(go);
        if (auto* award = go->getComponent<AwardItem>())
            award->SetData(items.props_list(i).props_info_id(), items.props_list(i).props_num());
    }
}

void StartedPage::setFinished(bool finished) {
    // Set before the tag text, which chooses its wording by it.
    _status = finished;
    if (gui::UIButton* b = mBtnLingqu.get()) b->setIsEnabled(finished);
    SetTopTagText();
}

void StartedPage::SetTopTagText() {
    HeroConfig::DataPtr first = firstHeroOf(customer);
    HeroConfig::DataPtr second = firstHeroOf(servant);
    if (!first || !second) {
        engine::Log::error("can not fine the hero!! which id is :" + std::to_string(customer) +
                           "  " + std::to_string(servant));
        return;
    }
    // The finished wording takes the pair's text as a third argument; the running one takes just
    // the two names.
    ui::setText(mtag, _status ? core::LanguageUtil::Get("Palace_ShiQin_Top_Tag2",
                                                    {first->heroName, second->heroName, content})
                          : core::LanguageUtil::Get("Palace_ShiQin_Top_Tag1",
                                                    {first->heroName, second->heroName}));
}

void StartedPage::OnClickChaKan() {
    // Without picture data there is nothing to open. The page itself shows SImage, while the popup
    // gets BImage.
    if (!ImageData) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("bg_path", ImageData->BImage);
    ui::PanelManager::Instance().ShowPopup(kShareShowPopup, bundle);
}

void StartedPage::OnClickLingQu() {
    // Checked here as well as through the button's enabled state, so no claim is sent before the
    // countdown has ended.
    if (!_status) return;
    m_claim.send([] { PalaceGameRequest::GetShiqinAwardReq(); });
}

// ---------------------------------------------------------------- the popup

void PalaceShiQinPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mprePage", &PalaceShiQinPopup::mprePage)
        .ref("mstartedPage", &PalaceShiQinPopup::mstartedPage);
}

void PalaceShiQinPopup::bindWidgets() {
    engine::GameObject* center = bindObject("Center");
    // A layout without a Center object gets the frame directly under the panel.
    m_frame = ui::ScrollFrame::Create(center ? &center->transform() : &transform());
    if (m_frame) m_frame->SetTitleKey("Palace_ShiQin_Title");
}

void PalaceShiQinPopup::bindEvents() {
    if (m_frame)
        m_frame->OnButtonCloseClick(
            [](engine::GameObject&) { ui::PanelManager::Instance().ClosePopup(kPath); });
    subscribe(MsgID::SHIQIN_DATA_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        // A refresh message without the data is ignored and the page shown stays.
        auto info = bundle && bundle->contains("res")
                        ? bundle->getValue<std::shared_ptr<const ms::PBShiqinInfo>>("res")
                        : nullptr;
        if (info) RefreshData(*info);
    });
}

void PalaceShiQinPopup::initialize(const core::BundlePtr& bundle) {
    auto info = bundle && bundle->contains("res")
                    ? bundle->getValue<std::shared_ptr<const ms::PBShiqinInfo>>("res")
                    : nullptr;
    // Without data or servants both pages are hidden, so the template's placeholder content is not
    // seen. The popup itself stays open.
    if (!info || info->servants_size() == 0) {
        engine::Log::error("the res is null!");
        if (PreStartPage* page = mprePage.get()) page->gameObject()->setActive(false);
        if (StartedPage* page = mstartedPage.get()) page->gameObject()->setActive(false);
        return;
    }
    RefreshData(*info);
}

void PalaceShiQinPopup::RefreshData(const ms::PBShiqinInfo& info) {
    // The total service time decides, not the time left: a finished but unclaimed service, with no
    // time left, still belongs on the started page.
    if (info.service_time() > 0) {
        SetShiQinState(ShiQinState::Started);
        if (StartedPage* page = mstartedPage.get()) page->InitPageData(info);
    } else {
        SetShiQinState(ShiQinState::PreStart);
        if (PreStartPage* page = mprePage.get()) page->InitPageData(info);
    }
}

void PalaceShiQinPopup::SetShiQinState(ShiQinState state) {
    // Any other state is ignored, so mstate keeps its value and the pages stay as they are.
    if (state != ShiQinState::PreStart && state != ShiQinState::Started) return;
    mstate = state;
    if (PreStartPage* page = mprePage.get())
        page->gameObject()->setActive(state == ShiQinState::PreStart);
    if (StartedPage* page = mstartedPage.get())
        page->gameObject()->setActive(state == ShiQinState::Started);
}

bool PalaceShiQinPopup::onBackKey() {
    // Closes the popup just as the frame's close button does, and returns true to report the key
    // as handled.
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

}  // namespace features::palace

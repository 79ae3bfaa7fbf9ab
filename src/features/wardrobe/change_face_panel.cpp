/*
 * Lets the player choose a preset face or use a picture of their own as portrait. Posting a
 * picture runs through m_step: picking, signing, uploading, then the version change, which ends
 * when a photo message or a server error arrives. Platform and hero code is reached through the
 * PortraitHooks table, so those hooks must be filled before the screen can use them. The faces on
 * offer are built in initialize, and refresh then marks the one in use from PlayerData. A separate
 * countdown controls mCanPost, which decides whether a click on post opens the picker or offers to
 * clear the wait.
 */
#include "features/wardrobe/change_face_panel.h"

#include <cmath>

#include "app/game_status.h"
#include "app/hero_data/hero_face_config.h"
#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/wardrobe/pet_requests.h"
#include "platform/pic_cloud_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::wardrobe {

namespace {

// Depth given to the faceCard hook, for the preset faces and the own portrait alike.
constexpr int kCardDepth = 5;

void toast(const std::string& text, float seconds) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds), 0);
}

// An alert with an empty title, the text and a cancel button; OK runs the action.
void confirm(const std::string& text, std::function<void()> onOk) {
    auto alert = std::make_shared<ui::AlertData>("", text, true);
    // The handler has to take an int argument; the 0 bound to it carries no meaning and is
    // ignored.
    alert->setOKHandler<int>([onOk = std::move(onOk)](int) { onOk(); }, 0);
    ui::PanelManager::Instance().ShowAlert(alert, 0);
}

// Picking, signing and uploading each ask for the id here, built from server id and role id, so
// that all three steps speak of the same picture.
std::string ownFileId() {
    const app::PlayerData& player = app::PlayerData::Instance();
    return platform::PicCloudManager::portraitFileId(platform::PlatFormInterface::Instance().getServerId(),
                                                     player.roleId);
}

// The lead heroine: the hero at pack position 1.
int leadHeroId() {
    // Without a lead heroine the id is -1.
    const module_hero::PBHero* lead = app::PlayerData::Instance().GetMainHero();
    return lead ? static_cast<int>(lead->base_info().hero_id()) : -1;
}

}  // namespace

// The table is built on first use, so code that runs while static objects are initialised can
// reach it in any order.
PortraitHooks& portraitHooks() {
    static PortraitHooks hooks;
    return hooks;
}

// Fills the three hooks that lead to the platform. changeVersion, faceCard and ownPortrait are
// left as they are, being declared for features/heroes at the end.
void installPortraitHooks() {
    PortraitHooks& hooks = portraitHooks();
    hooks.pickPhoto = [](const std::string& fileId, std::function<void(const std::string&)> done) {
        // The path of the present portrait goes along with the request, or an empty string if
        // there is none.
        const std::optional<std::string> current = app::PlayerData::Instance().getPathById();
        platform::PlatFormInterface::Instance().selectHeroPhoto(fileId, std::move(done), current.value_or(""));
    };
    hooks.sign = [](const std::string& fileId, std::function<void(std::optional<std::string>)> done) {
        // The login ticket proves the file id is the caller's own.
        platform::PicCloudManager::requestSign(
            fileId, platform::PlatFormInterface::Instance().getUser().token, std::move(done));
    };
    hooks.upload = [](const std::string& path, const std::string& fileId, const std::string& sign) {
        return platform::PicCloudManager::Instance().onPostPhoto(path, fileId, sign);
    };
}

// ---- one preset face ----

void FacePhotoItem::setPhotoItem(int heroId, int faceId) {
    mFaceId = faceId;
    // An id of 0 or less means the heroine's base face, and only then is the hero id remembered.
    if (faceId <= 0) mHeroId = heroId;
    // The old card is destroyed before a new one is made, so that calling this again does not
    // stack two cards. Without a faceCard hook the item stays without a card.
    if (m_card) engine::destroy(m_card->gameObject());
    m_card = {};
    if (const auto& make = portraitHooks().faceCard)
        m_card = engine::Ref<ui::CardBase>(make(transform(), kCardDepth, heroId, faceId));
}

// ---- the screen ----

engine::Vec3 ChangeFacePanel::photoItemPosition(int k) {
    // Centres each row around x 0. If kPerRow were 3, half would be 1 and items 0, 1 and 2 would
    // lie at -kCell, 0 and kCell, while item 3 would start the next row, one kCell lower.
    const float half = static_cast<float>(kPerRow - 1) / 2.0f;
    return {kCell * (static_cast<float>(k % kPerRow) - half), -kCell * static_cast<float>(k / kPerRow), 0};
}

ChangeFacePanel::ChangeFacePanel() {
    // A full-screen screen: it hides the home's bars, so closing a popup over it (an alert, the
    // face popup) does not bring them back over its buttons.
    mStyle = ui::PopupStyle::FullScreen;
}

void ChangeFacePanel::bindWidgets() {
    mBtnPost = bindObject("offset/Make/BtnPost");
    mBtnChange = bindObject("offset/Make/BtnChange");
    mBtnDelete = bindObject("offset/Make/BtnDelete");
    mIconAdd = bindObject("offset/Make/CardRoot/IconAdd");
    mTransCardRoot = bindObject("offset/Make/CardRoot");
    mIconSelf = bindObject("offset/Make/CardRoot/IconSelf");
    mLabelTip = bind<gui::UILabel>("offset/Make/Tip");
    mTransPhotoRoot = bindObject("offset/Select/PhotoRoot");
    mProtoPhotoItem = bindObject("offset/Select/PhotoItem");
    mIconCommon = bindObject("offset/Select/PhotoRoot/IconCommon");
    mTransScrollRoot = bindObject("offset/ScrollRoot");
    // The prototype serves only for copying and stays hidden; setSelectPartShow switches on each
    // copy by itself.
    if (mProtoPhotoItem) mProtoPhotoItem->setActive(false);
    if (mTransScrollRoot) {
        // The frame brings the title and the close button, and has to exist before bindEvents
        // attaches to it.
        m_frame = engine::Ref<ui::ScrollFrame>(ui::ScrollFrame::Create(&mTransScrollRoot->transform()));
        if (m_frame) m_frame->SetTitleKey("ChangeFacePopup_Title");
    }
}

void ChangeFacePanel::bindEvents() {
    // Posting for the first time and changing a picture are the same action; setMakePartShow shows
    // just one of the two buttons.
    onClick(mBtnPost.get(), [this] { onClickPost(); });
    onClick(mBtnChange.get(), [this] { onClickPost(); });
    onClick(mBtnDelete.get(), [this] { onClickDelete(); });
    // The card area also starts a post, but onClickRoot ignores the click while an own portrait is
    // in use.
    onClick(mTransCardRoot.get(), [this] { onClickRoot(); });
    // The frame's close button leaves in the same way as the back key.
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { onBackKey(); });
    auto redraw = [this](int32_t, const core::BundlePtr&) {
        // Only the last step ends with these messages. A photo message that arrives while a
        // picture is being picked, signed or uploaded must not break off that post.
        if (m_step == PostStep::Versioning) m_step = PostStep::Idle;
        refresh();
    };
    subscribe(core::MsgID::LOCALPHOTO_CHANGE, redraw);
    subscribe(core::MsgID::PHOTOCHANGE_NOTIFY, redraw);
    // A refused version change frees the post again.
    subscribe(core::MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) {
        // Just the step is reset; the error may concern some other request, so the widgets are not
        // redrawn.
        if (m_step == PostStep::Versioning) m_step = PostStep::Idle;
    });
    subscribe(core::MsgID::LOCALPHOTO_TIMECLEAR, [this](int32_t, const core::BundlePtr& b) {
        // The message carries the new end of the wait; without a time in it the running countdown
        // is kept.
        if (b && b->contains("time")) checkRefreshTime(b->getValue<int>("time"));
    });
}

void ChangeFacePanel::onEnable() {
    PanelBase::onEnable();
    // Enabling the panel again must not load the scene a second time.
    if (m_sceneReady) return;
    // The screen fills once its plain background scene is in place.
    increaseInitCount();
    // The scene may arrive after the panel is gone, so the callback holds a reference and tests it
    // instead of using the bare pointer.
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_CLEAR,
                                      [self = engine::Ref<ChangeFacePanel>(this)] {
                                          if (self) self->onSceneLoaded();
                                      });
}

void ChangeFacePanel::onSceneLoaded() {
    // The bars are hidden and the init count is lowered once only, even if the callback comes
    // again.
    if (m_sceneReady) return;
    m_sceneReady = true;
    // The screen covers the home screen: the HUD's bars go.
    for (int id : {core::MsgID::HIDE_BASE_UI_BOTTOM, core::MsgID::HIDE_BASE_UI_TOP})
        core::MsgManager::Instance().SendMsg(id);
    // Balances the increase in onEnable and lets the screen finish opening.
    decreaseInitCount();
}

void ChangeFacePanel::initialize(const core::BundlePtr& bundle) {
    // The items come first, because this also sets mHeroId and mDicIdPhoto, which checkSelect
    // needs.
    setSelectPartShow();
    mCleraCdCost = bundle && bundle->contains("cost") ? bundle->getValue<int>("cost") : 0;
    // A missing time counts as 0, which lies in the past, so posting is allowed at once.
    checkRefreshTime(bundle && bundle->contains("time") ? bundle->getValue<int>("time") : 0);
}

void ChangeFacePanel::refresh() {
    // The order matters: checkSelect sets mUseSelfPhoto, and setMakePartShow reads it.
    checkSelect();
    setMakePartShow();
}

void ChangeFacePanel::setSelectPartShow() {
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroFaceConfig>();
    // Without the table the list is empty, and the base face is still offered.
    const std::vector<int> faceIds = table ? table->getFaceIds() : std::vector<int>{};
    mHeroId = leadHeroId();
    if (!mProtoPhotoItem || !mTransPhotoRoot) return;
    // The loop runs one past the number of ids because item 0 is the base face. Ids 11 and 12 give
    // three items with the face ids -1, 11 and 12.
    for (int k = 0; k <= static_cast<int>(faceIds.size()); ++k) {
        engine::GameObject* go = engine::instantiate(*mProtoPhotoItem, mTransPhotoRoot.get());
        if (!go) continue;
        const int faceId = k == 0 ? -1 : faceIds[static_cast<std::size_t>(k - 1)];
        // Named by the face (the heroine's own for the base face), so scripts can tell them apart.
        go->setName("Photo" + std::to_string(k == 0 ? mHeroId : faceId));
        go->setActive(true);
        go->transform().setLocalPosition(photoItemPosition(k));
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getOrAddComponent<FacePhotoItem>();
        item->setPhotoItem(mHeroId, faceId);
        // The base face is filed under the hero id, since -1 is no id that PlayerData is searched
        // with; checkSelect relies on this key.
        mDicIdPhoto[k == 0 ? mHeroId : faceId] = engine::Ref<FacePhotoItem>(item);
        engine::Ref<FacePhotoItem> ref(item);
        onClick(go, [this, ref] {
            if (ref) onClickPhotoItem(*ref);
        });
    }
}

void ChangeFacePanel::checkSelect() {
    const app::PlayerData& player = app::PlayerData::Instance();
    // Kept in a member so that the buttons and the card area follow the same answer until the next
    // refresh.
    mUseSelfPhoto = player.checkSelfPhoto();
    if (mUseSelfPhoto) {
        // The portrait card is made when first needed and then kept; switching the portrait off
        // only hides it.
        if (!mHeroCard && mTransCardRoot && portraitHooks().faceCard)
            mHeroCard = engine::Ref<ui::CardBase>(
                portraitHooks().faceCard(mTransCardRoot->transform(), kCardDepth, mHeroId, -1));
        if (mHeroCard) {
            mHeroCard->gameObject()->setActive(true);
            // The picture is applied on each refresh, because a new upload can replace it while
            // the card stays the same.
            core::callIfSet(portraitHooks().ownPortrait, *mHeroCard, mHeroId);
        }
        ui::setShown(mIconCommon, false);
        ui::setShown(mIconSelf, true);
        return;
    }
    if (mHeroCard) mHeroCard->gameObject()->setActive(false);
    ui::setShown(mIconSelf, false);
    auto it = mDicIdPhoto.find(player.cur_face_id);
    // A current face of 0 stands for the base face, which is stored under the hero id.
    if (it == mDicIdPhoto.end() && player.cur_face_id == 0) it = mDicIdPhoto.find(mHeroId);
    if (it != mDicIdPhoto.end() && it->second && mIconCommon) {
        ui::setShown(mIconCommon, true);
        // The marker and the face items are children of the same root, so the local position can
        // be copied directly.
        mIconCommon->transform().setLocalPosition(it->second->transform().localPosition());
    } else {
        ui::setShown(mIconCommon, false);
    }
}

void ChangeFacePanel::setMakePartShow() {
    // Without an own portrait the plus icon and the post button show; with one, change and delete
    // take their place.
    ui::setShown(mIconAdd, !mUseSelfPhoto);
    ui::setShown(mBtnPost, !mUseSelfPhoto);
    ui::setShown(mBtnChange, mUseSelfPhoto);
    ui::setShown(mBtnDelete, mUseSelfPhoto);
}

void ChangeFacePanel::showTip(const std::string& text) {
    if (mLabelTip) mLabelTip->setText(text);
}

// The time is the moment the wait ends, in UTC seconds, while the clock counts milliseconds. With
// an end at 1000 and a clock of 997400, 2600 ms remain, which rounds to 3 seconds.
void ChangeFacePanel::checkRefreshTime(int time) {
    // Widened before the multiplication, because a present-day time in seconds times 1000 does not
    // fit in 32 bits.
    const double remainingMs =
        static_cast<double>(static_cast<int64_t>(time) * 1000 - core::TimeUtil::getUTCTimeNow());
    const auto seconds = static_cast<int32_t>(std::lround(remainingMs / 1000.0));
    // A wait that rounds to no whole second is over: a countdown of 0 would never end.
    if (remainingMs < 0 || seconds < 1) {
        // An earlier countdown may still be running and would go on writing its text over the tip.
        ui::UILabelCountDown::Stop(*gameObject());
        finishCooldown();
        return;
    }
    // Set before the countdown is made, so that posting is blocked even if none can be created.
    mCanPost = false;
    ui::UILabelCountDown* countdown = ui::UILabelCountDown::Set(*gameObject(), seconds);
    if (!countdown) return;
    auto draw = [this](int32_t left) {
        if (busy()) return;  // the post's own text stays while it runs
        showTip(core::LanguageUtil::Get("ChangeFacePopup_CDing",
                                        {core::LanguageUtil::FormatTime(left, "{hh}:{mm}:{ss}")}));
    };
    countdown->onCountDown = [draw](ui::UILabelCountDown& cd) { draw(cd.curSecs()); };
    countdown->onFinish = [this](ui::UILabelCountDown&) { finishCooldown(); };
    // Writes the first text now, without waiting for the countdown's own call.
    draw(seconds);
}

void ChangeFacePanel::finishCooldown() {
    mCanPost = true;
    // The permission changes at once, but the text of a running post is left alone.
    if (!busy()) showTip(core::LanguageUtil::Get("ChangeFacePopup_canChange"));
}

void ChangeFacePanel::onClickPost() {
    const app::PlayerData& player = app::PlayerData::Instance();
    // While a post is running, a further click is dropped, so that m_step and m_job belong to one
    // post at a time.
    if (!player.isPhotoDataOpen || busy()) return;
    const int unlockLevel = app::programConfig().RoleFaceChangeLevel;
    if (player.level < unlockLevel) {
        toast(core::LanguageUtil::Get("ChangeFacePopup_UnlockLevel", {std::to_string(unlockLevel)}), 0.8f);
        return;
    }
    // During the wait the click offers to clear it for the cost. The post does not go on by itself
    // afterwards; the player has to click again.
    if (!mCanPost) {
        const int cost = mCleraCdCost;
        engine::Ref<ChangeFacePanel> self(this);
        confirm(core::LanguageUtil::Get("ChangeFacePopup_CleraCd", {std::to_string(cost)}), [self, cost] {
            if (self) self->onClearTime(cost);
        });
        return;
    }
    // Tested before the step changes, since without a picker nothing would ever lead out of
    // Picking.
    if (!portraitHooks().pickPhoto) return;
    // The step is set before the call because the picker may answer at once; set afterwards, it
    // would overwrite what onPicked had stored.
    m_step = PostStep::Picking;
    engine::Ref<ChangeFacePanel> self(this);
    portraitHooks().pickPhoto(ownFileId(), [self](const std::string& path) {
        if (self) self->onPicked(path);
    });
}

// Only sends the request. mCanPost stays false until a new time reaches checkRefreshTime or the
// countdown ends.
void ChangeFacePanel::onClearTime(int) { FaceRequests::onClearPostCD(); }

void ChangeFacePanel::onClickRoot() {
    if (!mUseSelfPhoto) onClickPost();
}

void ChangeFacePanel::onPicked(const std::string& path) {
    // An empty path means that no picture was obtained, which ends the post before anything is
    // signed.
    if (path.empty()) {
        m_step = PostStep::Idle;
        toast(core::LanguageUtil::Get("PhotoPost_SelectPhoto_Fail"), 1.0f);
        switchPortraitOff();
        return;
    }
    m_step = PostStep::Signing;
    // This tip stays during signing and uploading, since the countdown writes nothing while the
    // panel is busy.
    showTip(core::LanguageUtil::Get("ChangeFacePopup_Loading"));
    engine::Ref<ChangeFacePanel> self(this);
    portraitHooks().sign(ownFileId(), [self, path](std::optional<std::string> sign) {
        if (self) self->onSigned(path, std::move(sign));
    });
}

void ChangeFacePanel::onSigned(const std::string& path, std::optional<std::string> sign) {
    if (!sign) {
        // Nothing is uploaded without a signature (the reason is in the log); the post can be
        // tried again.
        m_step = PostStep::Idle;
        // Replaces the loading tip, which works only because the step is already Idle. If a wait
        // has begun in the meantime, the countdown writes its own text at its next tick.
        if (mCanPost) finishCooldown();
        return;
    }
    m_step = PostStep::Uploading;
    // A missing hook or a refused start gives no job, and that is handled as a failed upload right
    // away, because update would never see a job finish.
    m_job = portraitHooks().upload ? portraitHooks().upload(path, ownFileId(), *sign) : nullptr;
    if (!m_job) finishUpload(false);
}

void ChangeFacePanel::update() {
    // The upload is polled here; in every other step this returns immediately.
    if (m_step != PostStep::Uploading || !m_job || !m_job->isDone()) return;
    const int result = m_job->result();
    // The job is dropped before its result is handled, so that it is dealt with once only. A
    // result of 0 means success.
    m_job.reset();
    finishUpload(result == 0);
}

void ChangeFacePanel::finishUpload(bool uploaded) {
    if (!uploaded) {
        // The picture under the file id may be gone or half written: the portrait goes off.
        m_step = PostStep::Idle;
        showTip(core::LanguageUtil::Get("ChangeFacePopup_canChange"));
        toast(core::LanguageUtil::Get("PhotoPost_Fail"), 1.0f);
        switchPortraitOff();
        return;
    }
    // Without this hook no message would come back to end the Versioning step, so the post ends
    // here.
    if (!portraitHooks().changeVersion) {
        m_step = PostStep::Idle;
        return;
    }
    // Set before the request, because the subscriptions release only this step and the answer
    // could arrive during the call.
    m_step = PostStep::Versioning;
    portraitHooks().changeVersion(true);
}

// Changes nothing on the screen itself; the widgets follow when a photo message triggers the
// redraw.
void ChangeFacePanel::switchPortraitOff() { core::callIfSet(portraitHooks().changeVersion, false); }

void ChangeFacePanel::onClickDelete() {
    if (!app::PlayerData::Instance().isPhotoDataOpen) return;
    // Only the portrait's use is switched off; the picture stays with the service.
    engine::Ref<ChangeFacePanel> self(this);
    confirm(core::LanguageUtil::Get("ChangeFacePopup_DeleteTip2"), [self] {
        if (self) self->switchPortraitOff();
    });
}

// Asks PlayerData directly instead of using mUseSelfPhoto, so the answer is current even if no
// refresh has run since a change.
void ChangeFacePanel::onClickPhotoItem(const FacePhotoItem& item) {
    if (app::PlayerData::Instance().checkSelfPhoto()) {
        // The portrait in use comes off first; the face is not changed by this click.
        engine::Ref<ChangeFacePanel> self(this);
        confirm(core::LanguageUtil::Get("ChangeFacePopup_DeleteTip1"), [self] {
            if (self) self->switchPortraitOff();
        });
        return;
    }
    module_change_info::PBFace face;
    // The message field is unsigned, so the base face's negative id is raised to 0 first; cast
    // directly, -1 would become 4294967295. checkSelect reads 0 back as the base face.
    face.set_face_id(static_cast<std::uint32_t>(std::max(item.requestedFaceId(), 0)));
    face.set_face_type(1);
    FaceRequests::FaceChange(face);
}

// Returns to the main menu and reports the key as handled.
bool ChangeFacePanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    return true;
}

}  // namespace features::wardrobe

namespace {
// The constants exist for their initialisers, which register the table when the program starts. A
// reset empties all hooks, so installPortraitHooks has to run again afterwards.
[[maybe_unused]] const bool kFiledPortraitHooks = features::base::services().onReset(
    "features::portraitHooks",
    [] { features::wardrobe::portraitHooks() = features::wardrobe::PortraitHooks{}; });
// Declares each hook with the folder that is to fill it; a new member of PortraitHooks needs its
// own slot entry to be listed here.
[[maybe_unused]] const bool kDeclaredPortraitHooks = core::declareAtFirstUse([] {
    core::SlotTable<features::wardrobe::PortraitHooks>("features::PortraitHooks",
                                                       &features::wardrobe::portraitHooks)
        .slot("pickPhoto", "features/wardrobe", &features::wardrobe::PortraitHooks::pickPhoto)
        .slot("sign", "features/wardrobe", &features::wardrobe::PortraitHooks::sign)
        .slot("upload", "features/wardrobe", &features::wardrobe::PortraitHooks::upload)
        .slot("changeVersion", "features/heroes", &features::wardrobe::PortraitHooks::changeVersion)
        .slot("faceCard", "features/heroes", &features::wardrobe::PortraitHooks::faceCard)
        .slot("ownPortrait", "features/heroes", &features::wardrobe::PortraitHooks::ownPortrait)
        .declare();
});
}  // namespace

#include "features/wardrobe/change_face_panel.h"

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/slots.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "features/base/layer_services.h"
#include "features/wardrobe/pet_requests.h"
#include "platform/pic_cloud_manager.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace {

void toast(const std::string& text, float seconds = 1.0f) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds), 0);
}

std::string ownFileId() {
    const app::PlayerData& player = app::PlayerData::Instance();
    return platform::PicCloudManager::portraitFileId(platform::PlatFormInterface::Instance().getServerId(),
                                                     player.roleId);
}

}  // namespace

PortraitHooks& portraitHooks() {
    static PortraitHooks hooks;
    return hooks;
}

void installPortraitHooks() {
    PortraitHooks& hooks = portraitHooks();
    hooks.pickPhoto = [](const std::string& fileId, std::function<void(const std::string&)> done) {
        platform::PlatFormInterface::Instance().selectHeroPhoto(fileId, std::move(done), "");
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

void ChangeFacePanel::bindWidgets() {
    m_tip = bind<gui::UILabel>("offset/Tip");
    m_btnPost = bindObject("offset/BtnPost");
    m_btnDelete = bindObject("offset/BtnDelete");
    m_btnBack = bindObject("offset/BtnBack");
}

void ChangeFacePanel::bindEvents() {
    onClick(m_btnPost, [this] { onClickPost(); });
    onClick(m_btnDelete, [this] { onClickDelete(); });
    onClick(m_btnBack, [this] { onBackKey(); });
    subscribe(core::MsgID::LOCALPHOTO_CHANGE, [this](int32_t, const core::BundlePtr&) {
        if (m_step == PostStep::Versioning) m_step = PostStep::Idle;
        refresh();
    });
    subscribe(core::MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) {
        if (m_step == PostStep::Versioning) m_step = PostStep::Idle;
        refresh();
    });
    subscribe(core::MsgID::LOCALPHOTO_TIMECLEAR, [this](int32_t, const core::BundlePtr& b) {
        if (b) m_commitTime = b->getValue<int>("time");
        refresh();
    });
}

void ChangeFacePanel::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        m_commitTime = bundle->getValue<int>("time");
        m_cost = bundle->getValue<int>("cost");
    }
    refresh();
}

long long ChangeFacePanel::cooldownSeconds() const {
    const long long left = static_cast<long long>(m_commitTime) * 1000 - core::TimeUtil::getUTCTimeNow();
    return left <= 0 ? 0 : (left + 999) / 1000;
}

std::string ChangeFacePanel::tipText() const {
    if (busy()) return core::LanguageUtil::Get("ChangeFacePopup_Loading");
    return cooldownSeconds() > 0 ? core::LanguageUtil::Get("ChangeFacePopup_CDing")
                                 : core::LanguageUtil::Get("ChangeFacePopup_canChange");
}

void ChangeFacePanel::refresh() {
    if (m_tip) m_tip->setText(tipText());
}

void ChangeFacePanel::onClickPost() {
    const app::PlayerData& player = app::PlayerData::Instance();
    if (!player.isPhotoDataOpen || busy()) return;
    if (player.level < kUnlockLevel) {
        toast(core::LanguageUtil::Get("ChangeFacePopup_UnlockLevel", {std::to_string(kUnlockLevel)}));
        return;
    }
    if (cooldownSeconds() > 0) {
        auto alert = std::make_shared<ui::AlertData>(
            "", core::LanguageUtil::Get("ChangeFacePopup_CleraCd", {std::to_string(m_cost)}), true);
        alert->setOKHandler<int>([](int) { FaceRequests::onClearPostCD(); }, 0);
        ui::PanelManager::Instance().ShowAlert(alert);
        return;
    }
    if (!portraitHooks().pickPhoto) return;
    m_step = PostStep::Picking;
    refresh();
    engine::Ref<ChangeFacePanel> self(this);
    portraitHooks().pickPhoto(ownFileId(), [self](const std::string& path) {
        if (self) self->onPicked(path);
    });
}

void ChangeFacePanel::onPicked(const std::string& path) {
    if (path.empty()) {
        // A cancelled pick changes nothing, a portrait in use included.
        toast(core::LanguageUtil::Get("PhotoPost_SelectPhoto_Fail"));
        m_step = PostStep::Idle;
        refresh();
        return;
    }
    m_step = PostStep::Signing;
    refresh();
    engine::Ref<ChangeFacePanel> self(this);
    portraitHooks().sign(ownFileId(), [self, path](std::optional<std::string> sign) {
        if (self) self->onSigned(path, std::move(sign));
    });
}

void ChangeFacePanel::onSigned(const std::string& path, std::optional<std::string> sign) {
    if (!sign || !portraitHooks().upload) {
        // Nothing is uploaded without a signature; the ready text comes back.
        m_step = PostStep::Idle;
        refresh();
        return;
    }
    m_step = PostStep::Uploading;
    m_job = portraitHooks().upload(path, ownFileId(), *sign);
    if (!m_job) finish(false);
}

void ChangeFacePanel::update() {
    if (m_step != PostStep::Uploading || !m_job || !m_job->isDone()) return;
    const int result = m_job->result();
    m_job.reset();
    finish(result == 0);
}

void ChangeFacePanel::finish(bool uploaded) {
    if (!uploaded) {
        // The old picture may still be there: the portrait stays as it was.
        toast(core::LanguageUtil::Get("PhotoPost_Fail"));
        m_step = PostStep::Idle;
        refresh();
        return;
    }
    m_step = PostStep::Versioning;
    if (portraitHooks().changeVersion) {
        portraitHooks().changeVersion(true);
    } else {
        m_step = PostStep::Idle;
    }
    refresh();
}

void ChangeFacePanel::onClickDelete() {
    // Only switches the portrait off; the picture stays with the service.
    if (!busy() && portraitHooks().changeVersion) portraitHooks().changeVersion(false);
}

bool ChangeFacePanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    return true;
}

}  // namespace features

namespace {
[[maybe_unused]] const bool kFiledPortraitHooks = features::services().onReset(
    "features::portraitHooks", [] { features::portraitHooks() = features::PortraitHooks{}; });
[[maybe_unused]] const bool kDeclaredPortraitHooks =
    core::SlotTable<features::PortraitHooks>("features::PortraitHooks", &features::portraitHooks)
        .slot("pickPhoto", "features/wardrobe", &features::PortraitHooks::pickPhoto)
        .slot("sign", "features/wardrobe", &features::PortraitHooks::sign)
        .slot("upload", "features/wardrobe", &features::PortraitHooks::upload)
        .slot("changeVersion", "features/heroes", &features::PortraitHooks::changeVersion)
        .declare();
}  // namespace

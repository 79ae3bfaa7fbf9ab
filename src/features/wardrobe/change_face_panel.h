// The portrait screen ("panels/ChangeFacePanel"): the lead heroine's preset faces (her base face
// and every face of the hero face table) with the one in use marked, and the custom portrait
// posted from the device's photo picker under its unlock level and the server's cooldown. A post
// runs picker -> signature -> upload -> version request; the screen stays busy from the picker to
// the version reply, so a second press does nothing meanwhile. A cancelled pick or a failed upload
// switches the portrait off; a refused or missing signature uploads nothing and brings the ready
// text back.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace platform {
class PhotoJob;
}
namespace ui {
class CardBase;
class ScrollFrame;
}  // namespace ui

namespace features::wardrobe {

// What the post and the cards need of the platform and the hero cards, replaceable in tests.
struct PortraitHooks {
    // The photo picker: the chosen file's path, empty when cancelled.
    std::function<void(const std::string& fileId, std::function<void(const std::string&)> done)> pickPhoto;
    // The signature of the caller's own file id, or nothing.
    std::function<void(const std::string& fileId, std::function<void(std::optional<std::string>)> done)> sign;
    // The upload, run off the main thread; the job is polled each frame.
    std::function<std::shared_ptr<platform::PhotoJob>(const std::string& path, const std::string& fileId,
                                                      const std::string& sign)>
        upload;
    // The next portrait version sent to the server (the hero photo's version rule).
    std::function<void(bool useSelf)> changeVersion;
    // A small hero card under the parent (zero position, unit scale, its widgets from `depth`):
    // the heroine drawn with the face when faceId is above 0, else herself; null when none is made.
    std::function<ui::CardBase*(engine::Transform& parent, int depth, int heroId, int faceId)> faceCard;
    // Shows the player's own uploaded portrait on a card faceCard made, with the heroine behind it.
    std::function<void(ui::CardBase& card, int heroId)> ownPortrait;
};
PortraitHooks& portraitHooks();

// One preset face of the portrait screen. Field names are the template's keys.
class FacePhotoItem : public engine::Behaviour {
public:
    int mFaceId = -1;  // the face's hero id; -1 for the heroine's base face
    int mHeroId = -1;  // the heroine, set for the base face

    void setPhotoItem(int heroId, int faceId);
    // The face the change request names: the face, or the heroine for her base face.
    int requestedFaceId() const { return mFaceId >= 1 ? mFaceId : mHeroId; }
    ui::CardBase* card() const { return m_card.get(); }

private:
    engine::Ref<ui::CardBase> m_card;
};

class ChangeFacePanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ChangeFacePanel";
    ChangeFacePanel();
    static constexpr int kPerRow = 4;
    static constexpr float kCell = 120;

    enum class PostStep { Idle, Picking, Signing, Uploading, Versioning };

    // Where preset item k sits: four to a row, 120 apart, the rows centred on x 0.
    static engine::Vec3 photoItemPosition(int k);

    void onEnable() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;
    void onClickPost();
    void onClickDelete();
    void onClickRoot();
    void onClickPhotoItem(const FacePhotoItem& item);
    void onClearTime(int cost);
    void checkRefreshTime(int time);

    PostStep step() const { return m_step; }
    bool busy() const { return m_step != PostStep::Idle; }
    bool canPost() const { return mCanPost; }
    bool usesSelfPhoto() const { return mUseSelfPhoto; }
    int heroId() const { return mHeroId; }
    const std::map<int, engine::Ref<FacePhotoItem>>& photoItems() const { return mDicIdPhoto; }
    std::string tipText() const { return mLabelTip ? mLabelTip->text() : std::string(); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void onSceneLoaded();
    void setSelectPartShow();
    void setMakePartShow();
    void checkSelect();
    void showTip(const std::string& text);
    void finishCooldown();
    void onPicked(const std::string& path);
    void onSigned(const std::string& path, std::optional<std::string> sign);
    void finishUpload(bool uploaded);
    void switchPortraitOff();

    // Field names below are the template's keys.
    int mHeroId = -1;
    std::map<int, engine::Ref<FacePhotoItem>> mDicIdPhoto;
    bool mUseSelfPhoto = false;
    bool mCanPost = false;
    int mCleraCdCost = 0;
    engine::Ref<ui::CardBase> mHeroCard;

    engine::Ref<engine::GameObject> mBtnPost, mBtnChange, mBtnDelete, mIconAdd;
    engine::Ref<engine::GameObject> mProtoPhotoItem, mIconCommon, mIconSelf;
    engine::Ref<engine::GameObject> mTransPhotoRoot, mTransScrollRoot, mTransCardRoot;
    engine::Ref<gui::UILabel> mLabelTip;
    engine::Ref<ui::ScrollFrame> m_frame;

    PostStep m_step = PostStep::Idle;
    std::shared_ptr<platform::PhotoJob> m_job;
    bool m_sceneReady = false;
};

// The platform's picker, the signing service with the login ticket and the cloud upload.
void installPortraitHooks();

}  // namespace features::wardrobe

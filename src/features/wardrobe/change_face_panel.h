// The portrait screen ("panels/ChangeFacePanel"): the custom portrait posted from the device's
// photo picker, under its unlock level and cooldown. A post runs picker -> signature -> upload
// -> version request; the screen stays busy from the picker to the version reply, so a second
// press does nothing meanwhile. A cancelled pick changes nothing; a refused or missing signature
// restores the ready text and uploads nothing; a failed upload keeps the portrait as it was.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace platform {
class PhotoJob;
}

namespace features {

// What the post needs of the platform, replaceable in tests.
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
};
PortraitHooks& portraitHooks();

class ChangeFacePanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ChangeFacePanel";
    static constexpr int kUnlockLevel = 25;  // ProgramConfig.RoleFaceChangeLevel

    enum class PostStep { Idle, Picking, Signing, Uploading, Versioning };

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;
    void onClickPost();
    void onClickDelete();
    PostStep step() const { return m_step; }
    bool busy() const { return m_step != PostStep::Idle; }
    // Seconds until a new portrait may be posted; 0 when ready.
    long long cooldownSeconds() const;
    std::string tipText() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void onPicked(const std::string& path);
    void onSigned(const std::string& path, std::optional<std::string> sign);
    void finish(bool uploaded);

    int m_commitTime = 0;  // Unix seconds from which a portrait may be posted
    int m_cost = 0;
    PostStep m_step = PostStep::Idle;
    std::shared_ptr<platform::PhotoJob> m_job;
    gui::UILabel* m_tip = nullptr;
    engine::GameObject* m_btnPost = nullptr;
    engine::GameObject* m_btnDelete = nullptr;
    engine::GameObject* m_btnBack = nullptr;
};

// The platform's picker, the signing service with the login ticket and the cloud upload.
void installPortraitHooks();

}  // namespace features

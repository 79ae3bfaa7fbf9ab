/*
 * Plays the rank-up scroll as a sequence: start() measures the rollers and puts them in their
 * closed place, refresh() fills the texts and asks for the pictures, the scroll picture's callback
 * calls open(), and close() runs the way back before the panel manager takes the popup away.
 * m_animing is true from construction until the delayed step of open() clears it, and both ways of
 * leaving test it first. Picture loads and timers end later, so their callbacks hold a Ref and
 * check it before they touch the popup.
 */
#include "features/growth/government_up_popup.h"

#include "engine/fields.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "assets/textures/texture_loader.h"
#include "features/growth/official_rank.h"
#include "features/tasks/task_list.h"
#include "app/player_data.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "ui/framework/panel_manager.h"

namespace features::growth {

void GovernmentUpPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.value("openDuration", &GovernmentUpPopup::openDuration).value("closeDuration", &GovernmentUpPopup::closeDuration);
}

void GovernmentUpPopup::bindWidgets() {
    _contentGo = bindObject("Content");
    _left = bindObject("Left");
    _right = bindObject("Right");
}

void GovernmentUpPopup::bindEvents() {
    onClick(_contentGo.get(), [this] { onConfirm(); });
}

// Both positions of a roller must be known before open() runs, since its tweens aim at the
// measured open place; that is why the base class starts last.
void GovernmentUpPopup::start() {
    // The rollers start closed, at half their width from the centre; they open to where the
    // template puts them.
    for (auto [roller, over, start, sign] : {std::tuple{"Left", &mLeftOverPosX, &mLeftStartPosX, -1.0f},
                                              {"Right", &mRightOverPosX, &mRightStartPosX, 1.0f}}) {
        engine::GameObject* go = gameObject()->findPath(roller);
        // A template without this roller keeps both of its positions at 0.
        if (!go) continue;
        *over = go->transform().localPosition().x;
        // A left roller 40 wide starts at x = -20 and a right one at +20, so the two meet at the
        // centre. Without a texture widget the start is x = 0.
        auto* t = go->getComponent<gui::UITexture>();
        *start = sign * (t ? t->width() / 2.0f : 0.0f);
        go->transform().setLocalPosition({*start, 0, 0});
    }
    PanelBase::start();
}

void GovernmentUpPopup::refresh() {
    // The level in the cached salary reply wins over the player record, which serves only while no
    // such reply is held.
    const auto& salary = tasks::CachedTaskData::Instance().governmentClassSalary;
    const int level = salary ? salary->government_class().lvl() : app::PlayerData::Instance().governmentLevel;
    if (engine::GameObject* go = gameObject()->findPath("Content/RoleName"))
        // The role name is the player's own text: drawn as text, never as colour markup.
        if (auto* l = go->getComponent<gui::UILabel>()) l->setText(gui::escapeMarkup(app::PlayerData::Instance().roleName));
    if (engine::GameObject* go = gameObject()->findPath("Content/ClassName"))
        if (auto* l = go->getComponent<gui::UILabel>())
            l->setText(OfficialRank::getGovernmentClassName(level, OfficialRank::leadGender()));
    // The texts above are renewed on each refresh, but the pictures are asked for once: a second
    // load would call open() again and replay the opening.
    if (m_picturesAsked) return;
    m_picturesAsked = true;
    // The pictures come from the downloads through the texture loader; the scroll's arrival
    // starts the opening. Without its picture the scroll still opens, so the popup can be closed.
    loadPicture(kScroll, [](GovernmentUpPopup& popup, std::shared_ptr<engine::Texture2D> texture) {
        if (texture) {
            if (engine::GameObject* bg = popup.gameObject()->findPath("Content/Bg"))
                if (auto* t = bg->getComponent<gui::UITexture>()) t->setMainTexture(texture);
        } else {
            engine::Log::warning("GovernmentUpPopup: no scroll picture " + std::string(kScroll));
        }
        // Called with or without a picture, because the delayed step of open() is what clears
        // m_animing; without it neither the tap nor the back key would close the popup.
        popup.open();
    });
    // The rollers' picture has no part in the timing: it may come before or after the scroll's,
    // and when it is missing the rollers keep what the template shows.
    loadPicture(kRoller, [](GovernmentUpPopup& popup, std::shared_ptr<engine::Texture2D> texture) {
        if (!texture) return;
        for (const auto& r : {popup._left, popup._right})
            if (auto* t = r ? r->getComponent<gui::UITexture>() : nullptr) t->setMainTexture(texture);
    });
}

void GovernmentUpPopup::loadPicture(
    const char* path, std::function<void(GovernmentUpPopup&, std::shared_ptr<engine::Texture2D>)> shown) {
    engine::Ref<GovernmentUpPopup> self(this);
    assets::TextureLoader::Load<int>(
        path,
        [self, shown = std::move(shown)](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!self) {
                // The popup went away while the picture was loading, so PreDestroy() can no longer
                // return this one; it is given back here.
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            // Stored before `texture` is moved into the callback; in the other order a null
            // pointer would be kept and PreDestroy() would have no picture to return.
            if (texture) self->m_pictures.push_back(texture);
            shown(*self, std::move(texture));
        },
        0, true);
}

void GovernmentUpPopup::PreDestroy() {
    // One unload for each picture kept by loadPicture(); clearing the list afterwards keeps a
    // repeated call from unloading them twice.
    for (const auto& texture : m_pictures) assets::TextureLoader::Unload(texture);
    m_pictures.clear();
    PanelBase::PreDestroy();
}

void GovernmentUpPopup::open() {
    m_animing = true;
    if (_left) gui::TweenPosition::Begin(*_left, openDuration, {mLeftOverPosX, 0, 0});
    if (_right) gui::TweenPosition::Begin(*_right, openDuration, {mRightOverPosX, 0, 0});
    engine::Ref<GovernmentUpPopup> self(this);
    // The timer has the same length as the tweens, so the clip region gets its open size of 460 by
    // 300 and input is accepted when the rollers arrive.
    invoke(openDuration, [self] {
        if (!self) return;
        if (auto* panel = self->_contentGo ? self->_contentGo->getComponent<gui::UIPanel>() : nullptr)
            panel->setBaseClipRegion({0, 0, 460, 300});
        self->m_animing = false;
    });
}

void GovernmentUpPopup::onConfirm() {
    if (m_animing) return;
    close();
}

bool GovernmentUpPopup::onBackKey() {
    if (!m_animing) close();
    // True even when the key is refused during the opening, so the popup still claims it.
    return true;
}

void GovernmentUpPopup::close() {
    m_closing = true;
    if (_left) gui::TweenPosition::Begin(*_left, closeDuration, {mLeftStartPosX, 0, 0});
    if (_right) gui::TweenPosition::Begin(*_right, closeDuration, {mRightStartPosX, 0, 0});
    engine::Ref<GovernmentUpPopup> self(this);
    // The popup is handed to the panel manager only after the rollers had closeDuration to travel
    // back; closing at once would cut the animation off.
    invoke(closeDuration, [self] {
        if (!self) return;
        if (auto* panel = self->_contentGo ? self->_contentGo->getComponent<gui::UIPanel>() : nullptr)
            panel->setBaseClipRegion({0, 0, 0, 300});
        ui::PanelManager::Instance().ClosePopup(self->gameObject());
    });
}

}  // namespace features::growth

/*
 * Runs the pause dialog of a battle, from pausing on opening to resuming or quitting. The opener
 * passes callbacks in the bundle: one is called at once, the other is kept until the dialog
 * closes. Control changes are written straight to the player data or the audio manager, except
 * while refresh() is setting the controls itself. Back, OK, the back key and quit all end in
 * close(), which takes effect only once.
 */
#include "features/battle/battle_settings_popup.h"

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_hud.h"
#include "features/battle/battle_view.h"
#include "features/battle/fight_data.h"
#include "gui/button.h"
#include "gui/slider.h"
#include "gui/toggle.h"
#include "ui/framework/panel_manager.h"

namespace features::battle {

void BattleSettingsPopup::bindWidgets() {
    m_nameToggle = bind<gui::UIToggle>("switcherName");
    m_music = bind<gui::UISlider>("mMusicSlider");
    m_sound = bind<gui::UISlider>("mSoundSlider");
    m_back = bind<gui::UIButton>("buttonBack");
    m_ok = bind<gui::UIButton>("buttonOK");
    m_quit = bind<gui::UIButton>("buttonQuit");
}

void BattleSettingsPopup::bindEvents() {
    onClick(m_back.get(), [this] { onBack(); });
    onClick(m_ok.get(), [this] { onOK(); });
    onClick(m_quit.get(), [this] { onQuit(); });
    if (gui::UIToggle* toggle = m_nameToggle.get()) {
        m_subs += toggle->onChange.subscribe(
            [this, toggle] {
                if (!m_drawing) onNameSwitch(toggle->value());
            },
            this);
    }
    // The volumes are the audio manager's; without one the sliders stay as the template has them.
    assets::AudioManager* audio = assets::AudioManager::existing();
    if (!audio) return;
    // The handlers check this reference on each change, so a slider moved after the audio manager
    // is gone does nothing.
    engine::Ref<assets::AudioManager> ref(audio);
    if (gui::UISlider* bar = m_music.get()) {
        m_subs += bar->onChange.subscribe(
            [this, bar, ref] {
                if (!m_drawing && ref) ref->SetMusicVolumn(bar->value());
            },
            this);
    }
    if (gui::UISlider* bar = m_sound.get()) {
        m_subs += bar->onChange.subscribe(
            [this, bar, ref] {
                if (!m_drawing && ref) ref->SetSoundVolumn(bar->value());
            },
            this);
    }
}

// Both callbacks are optional, and an empty one is skipped.
void BattleSettingsPopup::initialize(const core::BundlePtr& bundle) {
    // Opening the dialog pauses the battle; "on_back" resumes it when the dialog goes.
    if (bundle && bundle->contains("set_timescale")) {
        if (auto pause = bundle->getValue<FCallBack>("set_timescale")) pause();
    }
    if (bundle && bundle->contains("on_back")) mOnBack = bundle->getValue<FCallBack>("on_back");
}

void BattleSettingsPopup::refresh() {
    // Setting a control can fire its change handler; the flag keeps these values from being
    // written back as if the player had chosen them.
    m_drawing = true;
    if (gui::UIToggle* toggle = m_nameToggle.get())
        toggle->setValue(app::PlayerData::Instance().BattleIsShowName() == 1);
    if (assets::AudioManager* audio = assets::AudioManager::existing()) {
        if (gui::UISlider* bar = m_music.get()) bar->setValue(audio->MusicVolumn);
        if (gui::UISlider* bar = m_sound.get()) bar->setValue(audio->SoundVolumn);
    }
    m_drawing = false;
}

// Stores the choice as 1 or 0 and also applies it to the cards, so the battle on screen follows at
// once.
void BattleSettingsPopup::onNameSwitch(bool on) {
    app::PlayerData::Instance().setBattleIsShowName(on ? 1 : 0);
    FCardTable::setAllCardName(on);
}

void BattleSettingsPopup::close(const char* sound) {
    // Guards against a second press before the popup is gone, which would call the resume callback
    // again.
    if (m_closed) return;
    m_closed = true;
    if (mOnBack) mOnBack();
    BattleView::Instance().hooks.playSound(sound);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void BattleSettingsPopup::onBack() {
    close("audio/sound/dj_02");
}

void BattleSettingsPopup::onOK() {
    close("audio/sound/dj_anniu");
}

// The back key counts as OK, not as the back button, so it plays the OK sound.
bool BattleSettingsPopup::onBackKey() {
    onOK();
    return true;
}

void BattleSettingsPopup::onQuit() {
    // Without this check a quit after the dialog has closed would still stop the scene and send
    // FIGHT_END.
    if (m_closed) return;
    // Closing comes first, so the resume callback runs before the scene is stopped and the time
    // scale is set to 1. No member is used after this call, as the popup has been handed over for
    // closing.
    onOK();
    BattleView::Instance().hooks.playSound("audio/sound/dj_anniu");
    stopBattleScene();
    setBattleTimeScale(1);
    auto bundle = core::Bundle::create();
    // The result goes out as a defeat; only a Military fight also carries a "jump" value.
    bundle->setValue("win", false);
    if (FightData::Instance().fightType == FightData::Military)
        bundle->setValue("jump", static_cast<int>(6));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle, 0.0);
}

}  // namespace features::battle

/*
 * Keeps one static map from string key to a weak button handle and turns changes to it into
 * notices for the guide. Setting a key or starting the component writes the map and, while a guide
 * runs, announces the key at once. Lookups go through liveButton, which prunes an entry whose
 * button is gone.
 */
#include "ui/widgets/button_base.h"

#include <map>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/framework/layer_services.h"
#include "ui/widgets/guide_key_listener.h"

namespace ui {

namespace {

using Registry = std::map<std::string, engine::Ref<ButtonBase>, std::less<>>;

Registry& evtDict() {
    static Registry dict;
    return dict;
}

// The live button under the key; a dead entry is dropped on the way.
ButtonBase* liveButton(std::string_view key) {
    Registry& dict = evtDict();
    auto it = dict.find(key);
    if (it == dict.end()) return nullptr;
    if (!it->second) {
        dict.erase(it);
        return nullptr;
    }
    return it->second.get();
}

}  // namespace

int32_t& ButtonBase::stageSlot() {
    static int32_t stage = 101;
    return stage;
}

ButtonBase* ButtonBase::Creat(engine::GameObject* go, const std::string& key) {
    if (!go) {
        engine::Log::error("gameobject is null");
        return nullptr;
    }
    ButtonBase* button = go->getOrAddComponent<ButtonBase>();
    if (button) button->SetButtonKey(key);
    return button;
}

engine::GameObject* ButtonBase::GetBtn(std::string_view key) {
    ButtonBase* b = liveButton(key);
    return b ? b->gameObject() : nullptr;
}

// Zero can also be a real position; GetBtn tells a missing button apart.
engine::Vec3 ButtonBase::GetBtnWorldPosition(std::string_view key) {
    ButtonBase* b = liveButton(key);
    return b ? b->transform().position() : engine::Vec3::zero();
}

void ButtonBase::RefreshKey(std::string_view text) {
    GuideKeyListener& guide = GuideKeyListener::current();
    if (!guide.isGuideRunning() || evtDict().empty()) return;
    // A snapshot: the guide may register or drop buttons while it hears about one.
    std::vector<std::string> ready;
    // erase returns the next entry, so the iterator is advanced by hand only past a live one. An
    // empty text is found in every key and selects them all.
    for (auto it = evtDict().begin(); it != evtDict().end();) {
        if (!it->second) {
            it = evtDict().erase(it);
            continue;
        }
        if (it->first.find(text) != std::string::npos) ready.push_back(it->first);
        ++it;
    }
    for (const std::string& key : ready) {
        // Looked up again because the guide's answer to an earlier key may have removed this
        // button.
        if (liveButton(key)) guide.iskeyReady(key);
    }
}

void ButtonBase::RefreshAppointKey(const std::string& key) {
    if (!key.empty()) GuideKeyListener::current().iskeyReady(key);
}

void ButtonBase::resetRegistry() {
    evtDict().clear();
    stageSlot() = 101;
}

// Counts entries, so a destroyed button is included until a lookup or RefreshKey drops it.
size_t ButtonBase::registrySize() {
    return evtDict().size();
}

void ButtonBase::SetButtonKey(const std::string& key) {
    if (key.empty()) return;
    if (!m_btnKey.empty()) evtDict().erase(m_btnKey);
    m_btnKey = key;
    InitKey();
}

// A second button with the same key takes over the entry; the first keeps its m_btnKey but is no
// longer found.
void ButtonBase::InitKey() {
    evtDict().insert_or_assign(m_btnKey, engine::Ref<ButtonBase>(this));
    GuideKeyListener& guide = GuideKeyListener::current();
    if (guide.isGuideRunning()) guide.iskeyReady(m_btnKey);
}

// Covers a key that reached m_btnKey without SetButtonKey; otherwise the same key is entered and
// announced again.
void ButtonBase::start() {
    if (!m_btnKey.empty()) InitKey();
}

void ButtonBase::describe(engine::Fields& f) {
    f.value("m_btnKey", &ButtonBase::m_btnKey);
}

}  // namespace ui

// Back to its defaults with the rest of the layer (ui::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledButtonBase0 =
    ui::services().onReset("ui::ButtonBase registry", [] { ui::ButtonBase::resetRegistry(); });
}  // namespace

#include "ui/widgets/tab_base.h"

#include <map>

#include "engine/game_object.h"
#include "engine/log.h"
#include "ui/framework/layer_services.h"
#include "ui/widgets/guide_key_listener.h"

namespace ui {

namespace {

struct Entry {
    int32_t key = -1;
    engine::Ref<TabBase> owner;
};

std::map<std::string, Entry, std::less<>>& mDict() {
    static std::map<std::string, Entry, std::less<>> dict;
    return dict;
}

}  // namespace

TabBase* TabBase::Creat(engine::GameObject* go, const std::string& path, int32_t tabkey) {
    if (!go) {
        engine::Log::error("gameobject is null");
        return nullptr;
    }
    TabBase* tab = go->getOrAddComponent<TabBase>();
    if (tab) tab->SetTabKey(path, tabkey);
    return tab;
}

int32_t TabBase::GetTabKey(std::string_view path) {
    auto& dict = mDict();
    auto it = dict.find(path);
    if (it == dict.end()) return -1;
    if (!it->second.owner) {
        dict.erase(it);
        return -1;
    }
    return it->second.key;
}

void TabBase::resetRegistry() {
    mDict().clear();
}

void TabBase::SetTabKey(const std::string& path, int32_t tabkey) {
    mpath = path;
    mtabKey = tabkey;
    InitKey();
}

void TabBase::InitKey() {
    mDict().insert_or_assign(mpath, Entry{mtabKey, engine::Ref<TabBase>(this)});
    GuideKeyListener::current().CheckCurrentPanel();
}

void TabBase::start() {
    if (!mpath.empty() && mtabKey != -1) InitKey();
}

void TabBase::describe(engine::Fields& f) {
    f.value("mpath", &TabBase::mpath).value("mtabKey", &TabBase::mtabKey);
}

}  // namespace ui

// Back to its defaults with the rest of the layer (ui::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledTabBase0 =
    ui::services().onReset("ui::TabBase registry", [] { ui::TabBase::resetRegistry(); });
}  // namespace

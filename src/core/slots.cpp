#include "core/slots.h"

#include "core/layer_services.h"

namespace core {

void SlotRegistry::declare(SlotStruct table) {
    for (SlotStruct& known : m_structs) {
        if (known.name == table.name) {
            known = std::move(table);  // a struct declared again keeps its place
            return;
        }
    }
    m_structs.push_back(std::move(table));
}

const SlotStruct* SlotRegistry::find(const std::string& structName) const {
    for (const SlotStruct& table : m_structs)
        if (table.name == structName) return &table;
    return nullptr;
}

std::vector<SlotFinding> SlotRegistry::check() const {
    std::vector<SlotFinding> found;
    for (const SlotStruct& table : m_structs) {
        if (table.declared != table.members) {
            found.push_back({table.name, "",
                             std::to_string(table.members) + " members, " +
                                 std::to_string(table.declared) +
                                 " declared: declare each slot with its owner"});
        }
        for (const SlotDeclaration& slot : table.slots) {
            if (slot.whileOpen) continue;
            if (!slot.installed || !slot.installed())
                found.push_back(
                    {table.name + "::" + slot.name, slot.owner, "at its inert default"});
        }
    }
    return found;
}

void SlotRegistry::sealLoadTime() {
    if (m_sealed) return;
    m_sealed = true;
    m_loadTime = m_structs.size();
}

void SlotRegistry::restoreLoadTime() {
    sealLoadTime();
    if (m_structs.size() > m_loadTime) m_structs.resize(m_loadTime);
}

bool declareInterfaceSlot(std::string name, std::string owner, std::function<bool()> installed) {
    SlotStruct table;
    table.name = std::move(name);
    table.slots.push_back({"installed", std::move(owner), std::move(installed)});
    table.members = table.declared = 1;
    slotRegistry().declare(std::move(table));
    return true;
}

namespace {

// The files' declarations waiting for the registry's first use, in load order. Never freed, so
// that a file's load-time constant may be made before or after this file's.
struct LaterDeclarations {
    std::vector<void (*)()> waiting;
    bool made = false;
};

LaterDeclarations& laterDeclarations() {
    static auto* later = new LaterDeclarations;
    return *later;
}

}  // namespace

bool declareAtFirstUse(void (*declare)()) {
    LaterDeclarations& later = laterDeclarations();
    if (later.made)
        declare();
    else
        later.waiting.push_back(declare);
    return true;
}

SlotRegistry& slotRegistry() {
    // Made on first use; never freed, like the layers' services objects, so that a declaration
    // in any file may run first.
    static auto* registry = new SlotRegistry;
    static const bool filed [[maybe_unused]] =
        services().onReset("core::SlotRegistry", [] { registry->restoreLoadTime(); });
    // The files' declarations come first, in load order, before anything declared or looked up
    // later. Each declares through this function again, which then finds them made.
    LaterDeclarations& later = laterDeclarations();
    if (!later.made) {
        later.made = true;
        const std::vector<void (*)()> waiting = std::move(later.waiting);
        for (void (*declare)() : waiting) declare();
    }
    return *registry;
}

}  // namespace core

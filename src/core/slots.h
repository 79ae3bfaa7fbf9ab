// The declared slots: every installable `std::function` member of a `...Services`, `...Hooks`,
// `...Sources` or `...Actions` struct is declared once, beside its struct, with the module that
// installs it, so that the install test can name each slot the running client leaves at its
// inert default. A struct declares its slots in the .cpp that holds its instance, made when the
// registry is first used:
//
//   [[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
//       core::SlotTable<NetServices>("net::NetServices", &netServices)
//           .slot("showAlert", "ui/framework", &NetServices::showAlert)
//           .notSlot("settings")  // a member that is no slot (plain data, an object installed whole)
//           .declare();
//   });
//
// A slot is installed when it holds a callable other than the default its struct gives it (an
// empty function, or a default lambda, told apart by its type). The table counts the struct's
// members, so a member added without a declaration is reported with its struct's name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

// One declared slot: its name, the module (or subsystem folder) that installs it, and a probe
// that answers whether it is installed now.
struct SlotDeclaration {
    std::string name;
    std::string owner;
    std::function<bool()> installed;
    // Installed by a screen of the owner while it is open (and put back when it closes), so the
    // install at start-up leaves it at its default.
    bool whileOpen = false;
};

// The slots of one struct, and how many members the struct has against how many are declared
// (slots and members that are no slots together).
struct SlotStruct {
    std::string name;
    std::vector<SlotDeclaration> slots;
    std::size_t members = 0;
    std::size_t declared = 0;
};

// What a check finds: a slot at its inert default ("net::NetServices::showAlert", its owner), or
// a struct with members nobody declared (owner empty, the counts in `problem`).
struct SlotFinding {
    std::string slot;
    std::string owner;
    std::string problem;
};

// The declarations of the process (or of a test's own registry).
class SlotRegistry {
public:
    void declare(SlotStruct table);
    const std::vector<SlotStruct>& structs() const { return m_structs; }
    const SlotStruct* find(const std::string& structName) const;
    // Every slot still at its inert default (but those a screen installs while open) and every
    // struct with undeclared members, in declaration order.
    std::vector<SlotFinding> check() const;
    // Back to the declarations made at load time: tables declared after the first use of the
    // process-wide registry (by a test) are dropped.
    void restoreLoadTime();
    void sealLoadTime();

private:
    std::vector<SlotStruct> m_structs;
    std::size_t m_loadTime = 0;
    bool m_sealed = false;
};

// The process-wide registry, filed with core's services object: its reset keeps what the
// program declared at load time and drops what was declared afterwards.
SlotRegistry& slotRegistry();

// Whether a slot holds something other than its default: an empty default is installed by any
// callable, a default lambda only by a callable of another type.
template <typename F>
bool slotInstalled(const std::function<F>& now, const std::function<F>& fallback) {
    if (!now) return false;
    if (!fallback) return true;
    return now.target_type() != fallback.target_type();
}

namespace detail {
// Converts to any member type, so that brace initialisation counts an aggregate's members.
struct AnyMember {
    template <typename T>
    operator T() const;
};

template <typename S, typename... Args>
constexpr std::size_t memberCount(Args... args) {
    if constexpr (requires { S{args..., AnyMember{}}; }) {
        return memberCount<S>(args..., AnyMember{});
    } else {
        return sizeof...(Args);
    }
}
}  // namespace detail

// How many members an aggregate struct has.
template <typename S>
constexpr std::size_t memberCountOf() {
    static_assert(std::is_aggregate_v<S>, "slot structs are plain aggregates");
    return detail::memberCount<S>();
}

// Declares an interface installed whole (an abstract class with an inert default): one slot,
// installed when `installed` answers true. Returns true, for a load-time constant.
bool declareInterfaceSlot(std::string name, std::string owner, std::function<bool()> installed);

// Runs `declare` (a file's declarations) when the process-wide registry is first used, and at
// once when it has been used already. The declarations, their names, owners and probes serve
// only the check of what is installed, so a run that never checks makes none of them at start-up.
// Returns true, for a load-time constant:
//   const bool kDeclared = core::declareAtFirstUse([] { core::SlotTable<S>(...)...declare(); });
bool declareAtFirstUse(void (*declare)());

// Declares one struct's slots; `access` gives the live instance. Use `declare()` last, once, in
// a file's declarations (`declareAtFirstUse`).
template <typename S>
class SlotTable {
public:
    SlotTable(std::string structName, std::function<const S&()> access)
        : m_access(std::move(access)) {
        m_table.name = std::move(structName);
        m_table.members = memberCountOf<S>();
    }

    // `member` is a pointer to the std::function member, or a callable that gives it from an
    // instance (for a slot inside a nested struct).
    template <typename Member>
    SlotTable& slot(std::string name, std::string owner, Member member) {
        std::function<const S&()> access = m_access;
        m_table.slots.push_back({std::move(name), std::move(owner), [access, member] {
                                     const S fresh{};
                                     return slotInstalled(std::invoke(member, access()),
                                                          std::invoke(member, fresh));
                                 }});
        ++m_table.declared;
        return *this;
    }
    // A slot that a screen of its owner installs while it is open.
    template <typename Member>
    SlotTable& whileOpen(std::string name, std::string owner, Member member) {
        slot(std::move(name), std::move(owner), member);
        m_table.slots.back().whileOpen = true;
        return *this;
    }
    // A slot whose default is the working behaviour of its own module (nothing above it installs
    // it; tests may replace it).
    SlotTable& builtIn(const char*) {
        ++m_table.declared;
        return *this;
    }
    // A member that is no slot (plain data, a handle, an object installed whole).
    SlotTable& notSlot(const char*) {
        ++m_table.declared;
        return *this;
    }
    // Members of a nested struct that declares its own slots count as one member here.
    bool declare() {
        slotRegistry().declare(std::move(m_table));
        return true;
    }
    // For a test's own registry.
    void declareInto(SlotRegistry& registry) { registry.declare(std::move(m_table)); }

private:
    std::function<const S&()> m_access;
    SlotStruct m_table;
};

}  // namespace core

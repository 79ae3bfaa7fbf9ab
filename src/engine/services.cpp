#include "engine/services.h"

#include <algorithm>

namespace engine {
namespace {

// Neither list is ever destroyed: a manager freed at exit may still reach its layer's object.
std::vector<Services*>& layers() {
    static auto* list = new std::vector<Services*>();
    return *list;
}

std::vector<WorldService>& worldServiceList() {
    static auto* list = new std::vector<WorldService>();
    return *list;
}

}  // namespace

Services::Services(std::string layer, int rank) : m_layer(std::move(layer)), m_rank(rank) {
    layers().push_back(this);
}

Services::~Services() {
    auto& list = layers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Services::onReset(std::string name, std::function<void()> reset) {
    for (Piece& piece : m_pieces) {
        if (piece.name == name) {
            piece.reset = std::move(reset);
            return true;
        }
    }
    m_pieces.push_back(Piece{std::move(name), std::move(reset)});
    return true;
}

void Services::reset() {
    // By index from the end, on a copy of each step: a step may file a new piece (a destructor
    // that makes a manager again), which lands past the end and is reset after the others.
    size_t done = 0;
    while (done < m_pieces.size()) {
        size_t end = m_pieces.size();
        for (size_t i = end; i-- > done;) {
            std::function<void()> step = m_pieces[i].reset;
            if (step) step();
        }
        done = end;
    }
}

std::vector<std::string> Services::names() const {
    std::vector<std::string> out;
    out.reserve(m_pieces.size());
    for (const Piece& piece : m_pieces) out.push_back(piece.name);
    return out;
}

Services& services() {
    static auto* engineServices = new Services("engine", 0);
    return *engineServices;
}

std::vector<Services*> allServices() {
    std::vector<Services*> out = layers();
    std::stable_sort(out.begin(), out.end(),
                     [](const Services* a, const Services* b) { return a->rank() > b->rank(); });
    return out;
}

void resetAllServices() {
    // A layer made during the walk (a destructor reaching a layer not touched before) is reset in
    // the next round, until no new layer appears.
    std::vector<Services*> done;
    for (;;) {
        std::vector<Services*> pending;
        for (Services* layer : allServices())
            if (std::find(done.begin(), done.end(), layer) == done.end()) pending.push_back(layer);
        if (pending.empty()) break;
        for (Services* layer : pending) {
            layer->reset();
            done.push_back(layer);
        }
    }
}

bool addWorldService(WorldService service) {
    worldServiceList().push_back(std::move(service));
    return true;
}

const std::vector<WorldService>& worldServices() { return worldServiceList(); }

}  // namespace engine

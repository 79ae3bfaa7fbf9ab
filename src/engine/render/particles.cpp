/*
 * Runs particle systems as a small state machine (playing, paused, stopped) that moves, expires
 * and emits particles once per update. The control methods act on one system or on those of its
 * child objects too, and advance() does the work for both update() and simulate(). Stopping ends
 * emission but leaves live particles to run out, while pausing freezes them. Positions are kept in
 * world or local space, and the renderer's bounds convert the local ones.
 */
#include "engine/render/particles.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

bool ParticleSystem::isAlive(bool withChildren) const {
    if (m_state == State::Playing || !m_particles.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* s : gameObject()->getComponentsInChildren<ParticleSystem>(false))
        if (s != this && (s->m_state == State::Playing || !s->m_particles.empty())) return true;
    return false;
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> out = gameObject()->getComponentsInChildren<ParticleSystem>(false);
    // Ensures that the system the call was made on is included even when the search does not
    // return it.
    if (std::find(out.begin(), out.end(), this) == out.end()) out.insert(out.begin(), this);
    return out;
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) {
        // Only a stopped system starts its cycle afresh; a paused one goes on from its current
        // time. Live particles are kept in both cases.
        if (s->m_state == State::Stopped) {
            s->m_time = 0;
            s->m_emitDebt = 0;
        }
        s->m_state = State::Playing;
        s->m_emitting = true;
    }
}

void ParticleSystem::stop(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) {
        s->m_state = State::Stopped;
        s->m_emitting = false;
    }
}

void ParticleSystem::pause(bool withChildren) {
    for (ParticleSystem* s : family(withChildren))
        if (s->m_state == State::Playing) s->m_state = State::Paused;
}

void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) s->m_particles.clear();
}

void ParticleSystem::simulate(double seconds, bool withChildren, bool restart) {
    for (ParticleSystem* s : family(withChildren)) {
        if (restart) {
            s->m_particles.clear();
            s->m_time = 0;
            s->m_emitDebt = 0;
        }
        // advance() emits only while playing, so the state is set for the step and then put to
        // Paused, which keeps update() from moving the result on.
        s->m_state = State::Playing;
        s->m_emitting = true;
        s->advance(seconds);
        s->m_state = State::Paused;
    }
}

void ParticleSystem::emit(int count) {
    const Vec3 origin =
        m_simulationSpace == ParticleSystemSimulationSpace::World ? transform().position() : Vec3{};
    // World particles take the object's place and heading at birth and do not follow it later;
    // local ones start at zero and are placed by the transform when bounds are computed.
    const Vec3 direction = m_simulationSpace == ParticleSystemSimulationSpace::World
                               ? transform().forward()
                               : Vec3::forward();
    // Particles beyond the maximum are dropped, not saved for a later call.
    for (int i = 0; i < count && particleCount() < m_maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = direction * m_startSpeed;
        p.rotation = m_startRotation;
        p.startLifetime = m_startLifetime;
        p.remainingLifetime = m_startLifetime;
        p.startSize = m_startSize;
        p.startColor = m_startColor;
        p.randomSeed = m_randomSeed + static_cast<uint32_t>(m_particles.size());
        m_particles.push_back(p);
    }
}

int ParticleSystem::getParticles(std::span<Particle> out) const {
    // Copies no more than the caller's span holds; the return value tells how many entries were
    // written.
    const size_t n = std::min(out.size(), m_particles.size());
    std::copy_n(m_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> particles) {
    m_particles.assign(particles.begin(), particles.end());
}

ParticleSystemRenderer* ParticleSystem::renderer() {
    return gameObject()->getOrAddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::onEnable() {
    // Starts this system alone, since a child system has its own onEnable and its own playOnAwake.
    if (m_playOnAwake && m_state != State::Playing) play(false);
}

void ParticleSystem::update() {
    // Stopped systems pass through, so particles left after stop() still move and expire.
    if (m_state == State::Paused) return;
    advance(world().time().deltaTime() * m_playbackSpeed);
}

void ParticleSystem::advance(double seconds) {
    if (seconds <= 0) return;
    const float dt = static_cast<float>(seconds);
    // Existing particles are moved before new ones are emitted, so a new particle begins with its
    // full lifetime at its origin.
    for (Particle& p : m_particles) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (m_state != State::Playing) return;

    double emitting = seconds;
    m_time += seconds;
    // With the clock's slack: ten steps of 0.1 s end a cycle of 1 s.
    if (m_duration > 0 && m_time >= m_duration - Time::kEpsilon) {
        if (m_loop) {
            // Keeps the overshoot: with a duration of 1, a time of 1.2 becomes 0.2, and the whole
            // step still emits.
            m_time = std::fmod(m_time, static_cast<double>(m_duration));
        } else {
            if (m_emitting) {
                // With a duration of 1, a step of 0.25 from 0.9 reaches 1.15, so 0.15 is taken off
                // and 0.1 s emits. The max matters when the slack ends the cycle slightly early: a
                // negative overshoot would lengthen the step.
                emitting -= std::max(0.0, m_time - m_duration);  // the part inside the cycle
            } else {
                emitting = 0;
            }
            // Held at the end, so each later step comes back to this branch and, with m_emitting
            // false, emits nothing.
            m_time = m_duration;
            m_emitting = false;
        }
    }
    if (m_emissionRate > 0 && emitting > 0) {
        // The fraction of a particle is carried over: at rate 10, steps of 0.25 s give 2.5, so 2
        // are emitted and 0.5 is kept, and the next step reaches 3.
        m_emitDebt += emitting * m_emissionRate;
        const int n = static_cast<int>(std::floor(m_emitDebt));
        m_emitDebt -= n;
        emit(n);
    }
    // Checked after emission, so a finished cycle counts as playing until its last particle has
    // expired.
    if (!m_emitting && m_particles.empty()) m_state = State::Stopped;
}

namespace {
std::string spaceName(ParticleSystemSimulationSpace s) {
    return s == ParticleSystemSimulationSpace::World ? "World" : "Local";
}
// Accepts exactly the names spaceName writes; any other text throws instead of falling back to a
// default.
ParticleSystemSimulationSpace spaceFromName(const std::string& name) {
    if (name == "Local") return ParticleSystemSimulationSpace::Local;
    if (name == "World") return ParticleSystemSimulationSpace::World;
    throw std::invalid_argument("unknown simulation space '" + name + "'");
}
}  // namespace

void ParticleSystem::describe(Fields& f) {
    f.value("startSize", &ParticleSystem::m_startSize)
        .value("startLifetime", &ParticleSystem::m_startLifetime)
        .value("startSpeed", &ParticleSystem::m_startSpeed)
        .value("startRotation", &ParticleSystem::m_startRotation)
        .value("startColor", &ParticleSystem::m_startColor)
        .value("duration", &ParticleSystem::m_duration)
        .value("loop", &ParticleSystem::m_loop)
        .value("playOnAwake", &ParticleSystem::m_playOnAwake)
        .value("playbackSpeed", &ParticleSystem::m_playbackSpeed)
        .value("emissionRate", &ParticleSystem::m_emissionRate)
        .value("maxParticles", &ParticleSystem::m_maxParticles)
        .value("randomSeed", &ParticleSystem::m_randomSeed)
        .property<ParticleSystem, std::string>(
            "simulationSpace",
            [](const ParticleSystem& p) { return spaceName(p.m_simulationSpace); },
            [](ParticleSystem& p, std::string v) { p.m_simulationSpace = spaceFromName(v); });
}

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* system = gameObject()->getComponent<ParticleSystem>();
    if (!system || system->particles().empty()) return Renderer::bounds();
    const bool local = system->simulationSpace() == ParticleSystemSimulationSpace::Local;
    auto place = [&](Vec3 p) { return local ? transform().transformPoint(p) : p; };
    // Begins as a point at the first particle, so the object's own position is not drawn into the
    // box. Only particle positions count, not their sizes.
    Bounds b{place(system->particles().front().position), Vec3::zero()};
    for (const Particle& p : system->particles()) b.encapsulate(place(p.position));
    return b;
}

}  // namespace engine

// Particle systems of the stand-in: play state, the main settings the game reads and scales, and
// a list of live particles that ages and moves on the engine clock. Particles come from emit(),
// from an emission rate when one is set, or straight from tests through setParticles().
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };

struct Particle {
    // In the system's local space or in world space, by its simulation space.
    Vec3 position;
    Vec3 velocity;
    float rotation = 0;  // degrees about the view axis
    float angularVelocity = 0;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::white();
    uint32_t randomSeed = 0;
};

class ParticleSystemRenderer;

class ParticleSystem : public Component {
public:
    float startSize() const { return m_startSize; }
    void setStartSize(float size) { m_startSize = size; }
    float startLifetime() const { return m_startLifetime; }
    void setStartLifetime(float seconds) { m_startLifetime = seconds; }
    float startSpeed() const { return m_startSpeed; }
    void setStartSpeed(float speed) { m_startSpeed = speed; }
    float startRotation() const { return m_startRotation; }
    void setStartRotation(float degrees) { m_startRotation = degrees; }
    Color startColor() const { return m_startColor; }
    void setStartColor(Color c) { m_startColor = c; }
    // Seconds of one cycle.
    float duration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }
    float playbackSpeed() const { return m_playbackSpeed; }
    void setPlaybackSpeed(float speed) { m_playbackSpeed = speed; }
    // Particles a second while emitting (0: only emit() adds particles).
    float emissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    int maxParticles() const { return m_maxParticles; }
    void setMaxParticles(int count) { m_maxParticles = count; }
    ParticleSystemSimulationSpace simulationSpace() const { return m_simulationSpace; }
    void setSimulationSpace(ParticleSystemSimulationSpace space) { m_simulationSpace = space; }
    uint32_t randomSeed() const { return m_randomSeed; }
    void setRandomSeed(uint32_t seed) { m_randomSeed = seed; }

    // Playing: emitting (for `duration` unless looping) while its particles live. Stopped:
    // nothing new, the particles left die out. Paused: nothing moves.
    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const { return m_state == State::Playing && m_emitting; }
    // Playing, or with live particles (here or, withChildren, in a descendant system).
    bool isAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    double time() const { return m_time; }

    // withChildren: also every particle system below this object (active ones).
    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Advances by `seconds` at once and leaves the system paused; restart clears it first.
    void simulate(double seconds, bool withChildren = true, bool restart = true);
    // New particles at the system's origin moving along its forward axis at the start speed.
    void emit(int count);

    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Copies up to out.size() particles; returns how many.
    int getParticles(std::span<Particle> out) const;
    void setParticles(std::span<const Particle> particles);

    // The renderer on the same object, added when missing.
    ParticleSystemRenderer* renderer();

    void onEnable() override;
    void update() override;

    static void describe(Fields& f);

private:
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> family(bool withChildren);
    void advance(double seconds);

    float m_startSize = 1;
    float m_startLifetime = 5;
    float m_startSpeed = 5;
    float m_startRotation = 0;
    Color m_startColor = Color::white();
    float m_duration = 5;
    bool m_loop = true;
    bool m_playOnAwake = true;
    float m_playbackSpeed = 1;
    float m_emissionRate = 0;
    int m_maxParticles = 1000;
    ParticleSystemSimulationSpace m_simulationSpace = ParticleSystemSimulationSpace::Local;
    uint32_t m_randomSeed = 0;

    State m_state = State::Stopped;
    bool m_emitting = false;
    double m_time = 0;
    double m_emitDebt = 0;
    std::vector<Particle> m_particles;
};

class ParticleSystemRenderer : public Renderer {
public:
    // Around the live particles of the system on the same object.
    Bounds bounds() const override;
};

}  // namespace engine

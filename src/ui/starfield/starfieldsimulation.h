#pragma once

#include <QList>

#include <functional>

// The moving part of the home screen's background: 600 drifting particles pushed away from the pointer and
// three rotating nebulae. Pure state and arithmetic, advanced once per display frame by whoever draws it;
// times are milliseconds of one clock the caller chooses.
class StarfieldSimulation {
public:
    struct Particle {
        double x = 0;
        double y = 0;
        double size = 1; // radius, 1 to 5
        double speedX = 0;
        double speedY = 0;
        double hue = 0; // degrees
        double opacity = 1;
        bool twinkle = false;
        double twinkleSpeed = 0.01; // radians per millisecond
        bool twinkleDirection = false;
    };

    struct Nebula {
        double radius = 50;
        double rotation = 0; // radians
        double speed = 0;    // radians per frame
        double hue = 0;
    };

    // A fresh uniform number in [0, 1) at each call.
    using Random = std::function<double()>;

    static constexpr int ParticleCount = 600;
    static constexpr int NebulaCount = 3;
    static constexpr double StillBeforeTwinkleMs = 5000;
    static constexpr double TwinkleShare = 0.3;
    static constexpr double PushRadius = 100;
    static constexpr double Push = 0.2;
    static constexpr double SpeedDecay = 0.99;
    static constexpr double HueStep = 0.1;

    // createdMs counts as the last interaction until the pointer first moves.
    StarfieldSimulation(Random random, double createdMs);

    // A new size record: new particles and nebulae when both sides are non-zero, even for the same size.
    // The twinkle phase and the pointer stay as they were.
    void resize(double width, double height);
    void movePointer(double x, double y, double nowMs);
    // The nebulae turn, then every particle: twinkle phase, pointer push, move, wrap, slow down, hue.
    void step(double nowMs);

    // The particle's opacity at this time, its twinkle applied while the phase is on.
    double alpha(const Particle& particle, double nowMs) const;

    double width() const { return m_width; }
    double height() const { return m_height; }
    bool twinkling() const { return m_twinkling; }
    const QList<Particle>& particles() const { return m_particles; }
    const QList<Nebula>& nebulae() const { return m_nebulae; }
    // For tests that place particles where the fault shows.
    QList<Particle>& particles() { return m_particles; }

private:
    Particle makeParticle();
    Nebula makeNebula();
    void updateTwinklePhase(double nowMs);
    void moveParticle(Particle& particle) const;

    Random m_random;
    double m_width = 0;
    double m_height = 0;
    double m_pointerX = 0;
    double m_pointerY = 0;
    double m_lastInteractionMs;
    bool m_twinkling = false;
    QList<Particle> m_particles;
    QList<Nebula> m_nebulae;
};

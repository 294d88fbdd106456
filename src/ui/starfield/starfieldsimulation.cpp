/*
 * Moves the particles and nebulae by a fixed amount per step, so their pace follows the number of
 * calls, while the time passed in only governs twinkling. resize fills both lists, step advances
 * them, and alpha reads the twinkle phase that the last step settled. movePointer feeds both the
 * push and the measure of stillness.
 */
#include "ui/starfield/starfieldsimulation.h"

#include <cmath>
#include <numbers>

StarfieldSimulation::StarfieldSimulation(Random random, double createdMs)
    : m_random(std::move(random)), m_lastInteractionMs(createdMs) {}

// The size is stored first because makeParticle scales its positions by it. With a zero side the
// old particles and nebulae stay.
void StarfieldSimulation::resize(double width, double height) {
    m_width = width;
    m_height = height;
    if (width == 0 || height == 0)
        return;
    m_particles.clear();
    m_particles.reserve(ParticleCount);
    for (int i = 0; i < ParticleCount; ++i)
        m_particles.append(makeParticle());
    m_nebulae.clear();
    for (int i = 0; i < NebulaCount; ++i)
        m_nebulae.append(makeNebula());
}

// For random numbers in [0, 1), each speed lies in [-0.4, 0.4) and the opacity in [0.2, 1).
StarfieldSimulation::Particle StarfieldSimulation::makeParticle() {
    Particle p;
    p.x = m_random() * m_width;
    p.y = m_random() * m_height;
    p.size = m_random() * 4 + 1;
    p.speedX = (m_random() - 0.5) * 0.8;
    p.speedY = (m_random() - 0.5) * 0.8;
    p.hue = m_random() * 360;
    p.opacity = m_random() * 0.8 + 0.2;
    p.twinkle = false;
    p.twinkleSpeed = m_random() * 0.03 + 0.01;
    p.twinkleDirection = m_random() > 0.5;
    return p;
}

StarfieldSimulation::Nebula StarfieldSimulation::makeNebula() {
    Nebula n;
    n.radius = m_random() * 100 + 50;
    n.rotation = m_random() * 2 * std::numbers::pi;
    n.speed = (m_random() - 0.5) * 0.001;
    n.hue = m_random() * 360;
    return n;
}

void StarfieldSimulation::movePointer(double x, double y, double nowMs) {
    m_pointerX = x;
    m_pointerY = y;
    m_lastInteractionMs = nowMs;
}

void StarfieldSimulation::step(double nowMs) {
    for (Nebula& nebula : m_nebulae)
        nebula.rotation += nebula.speed;
    updateTwinklePhase(nowMs);
    for (Particle& particle : m_particles)
        moveParticle(particle);
}

void StarfieldSimulation::updateTwinklePhase(double nowMs) {
    if (nowMs - m_lastInteractionMs <= StillBeforeTwinkleMs) {
        // The particles keep their choice; it only counts while the phase is on.
        m_twinkling = false;
        return;
    }
    if (m_twinkling)
        return;
    // The choice is made once as the phase begins, on average 180 of 600 particles; drawing it at
    // each step would make them flicker.
    m_twinkling = true;
    for (Particle& particle : m_particles)
        particle.twinkle = m_random() < TwinkleShare;
}

void StarfieldSimulation::moveParticle(Particle& p) const {
    const double dx = m_pointerX - p.x;
    const double dy = m_pointerY - p.y;
    if (std::sqrt(dx * dx + dy * dy) < PushRadius) {
        const double angle = std::atan2(dy, dx);
        p.speedX += Push * std::cos(angle);
        p.speedY += Push * std::sin(angle);
    }
    p.x += p.speedX;
    p.y += p.speedY;
    // Leaving one edge enters at the opposite one: at width 800, x = -0.1 becomes 800.
    if (p.x < 0)
        p.x = m_width;
    else if (p.x > m_width)
        p.x = 0;
    if (p.y < 0)
        p.y = m_height;
    else if (p.y > m_height)
        p.y = 0;
    // Outside the push radius the speeds only shrink: 0.4 along an axis carries a particle at most
    // 0.4 / (1 - 0.99) = 40 units.
    p.speedX *= SpeedDecay;
    p.speedY *= SpeedDecay;
    p.hue = std::fmod(p.hue + HueStep, 360.0);
}

double StarfieldSimulation::alpha(const Particle& particle, double nowMs) const {
    if (!m_twinkling || !particle.twinkle)
        return particle.opacity;
    const double phase = nowMs * particle.twinkleSpeed;
    const double wave = particle.twinkleDirection ? std::sin(phase) : std::cos(phase);
    // The wave from -1 to 1 becomes a factor from 0 to 1: opacity 0.8 at wave 0 shows as 0.4.
    return particle.opacity * (0.5 + 0.5 * wave);
}

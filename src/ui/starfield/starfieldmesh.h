#pragma once

#include "ui/starfield/starfieldsimulation.h"

class QSGGeometryNode;

// The star field's present frame as coloured triangles for a GPU, filled anew from the simulation at each
// frame; the trail is left to the scene around it. A particle is a fan of triangles from its centre, in its
// colour, to a rim where it has faded out; a nebula is a fan over its three-quarter arc and across the chord
// that closes it. Colours are premultiplied and blend evenly from centre to rim, which is the radial gradient
// from the colour to transparent that the software path paints.
class StarfieldMesh {
public:
    static constexpr int ParticleSegments = 12;
    static constexpr int ArcSegments = 48;
    static constexpr int ChordSegments = 8;

    // The node's geometry filled with the simulation's particles or nebulae as they are; a geometry of the
    // right size is made first where the node has none or one made for another field. In the item's units.
    static void fillParticles(QSGGeometryNode& node, const StarfieldSimulation& simulation, double nowMs);
    static void fillNebulae(QSGGeometryNode& node, const StarfieldSimulation& simulation);
};

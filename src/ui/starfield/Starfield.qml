import QtQuick
import Krv512qx

// The home screen's star field. On the software renderer the StarfieldBackground draws the whole picture,
// trail included. On a GPU it draws only the present stars and nebulae, and the trail is kept here: each
// frame is the last one under a veil of the night colour at a tenth of full opacity, with the present frame
// over it, rendered into a texture that the next frame reads again. The texture is rendered once per star
// field frame, not at every frame the window makes, so that the veil keeps the pace of the stars and
// nothing is drawn while the star field rests.
Item {
    id: root

    readonly property bool keepsTrail: !field.drawsTrail

    ShaderEffectSource {
        id: trail

        anchors.fill: parent
        visible: root.keepsTrail
        sourceItem: root.keepsTrail ? scene : null
        recursive: true
        live: false
        hideSource: true
    }

    Item {
        id: scene

        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            visible: root.keepsTrail
            color: field.night
        }

        // The last frame; a ShaderEffect without shaders of its own shows its source.
        ShaderEffect {
            anchors.fill: parent
            visible: root.keepsTrail
            property variant source: trail
        }

        Rectangle {
            anchors.fill: parent
            visible: root.keepsTrail
            color: field.veil
        }

        StarfieldBackground {
            id: field

            objectName: "starfield"
            anchors.fill: parent
            onFrameAdvanced: {
                if (root.keepsTrail)
                    trail.scheduleUpdate()
            }
        }
    }
}

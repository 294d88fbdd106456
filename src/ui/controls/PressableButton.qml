import QtQuick
import QtQuick.Controls

// A button that Enter and an assistive tool's press also click: Controls buttons take only Space and
// ignore the press action. A disabled one takes no press, as it takes no click, and is drawn faded.
Button {
    id: control

    // Its visible text, set here too: Controls name a button only while an accessibility bridge runs.
    Accessible.name: control.text
    Accessible.onPressAction: if (control.enabled) control.clicked()
    opacity: enabled ? 1 : 0.4
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}

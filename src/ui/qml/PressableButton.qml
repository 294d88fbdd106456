import QtQuick
import QtQuick.Controls

// A button that Enter and an assistive tool's press also click: Controls buttons take only Space and
// ignore the press action.
Button {
    id: control

    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}

import QtQuick
import QtQuick.Templates as T
import Krv512qx

// The text right of a check box's, radio button's or switch's indicator.
Text {
    required property T.AbstractButton button

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    leftPadding: button.indicator.width + button.spacing
    verticalAlignment: Text.AlignVCenter
    text: button.text
    font: button.font
    color: button.enabled ? "white" : Theme.mutedText
    opacity: button.enabled ? 1 : 0.6
}

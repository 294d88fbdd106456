import QtQuick

// Text from outside the program (a stored name, a window's title) on one line whatever it holds: a control
// character or a line break in it cannot break the layout, and markup in it is shown as it is.
Text {
    // The text as it came.
    property string plainText

    text: plainText.replace(/[\u0000-\u001f\u007f\u2028\u2029]/g, " ")
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
}

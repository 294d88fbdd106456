import QtQuick
import Krv512qx

// One tab's content on the detail screen. It lives as long as the frame; each tab takes its own view model
// from the frame's.
Item {
    property DetailViewModel frame
}

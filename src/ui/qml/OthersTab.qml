import QtQuick
import Krv512qx

TabPanel {
}

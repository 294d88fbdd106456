pragma Singleton
import QtQuick
import Krv512qx

// Text lookup for bindings: reading I18n.revision makes every binding that calls t() follow a
// change of language at once.
QtObject {
    function t(key, values) {
        return I18n.revision >= 0 ? I18n.t(key, values || {}) : key
    }
}

#pragma once

#include "protocol/modeldescription.h"
#include "protocol/mouseconfig.h"
#include "session/rules/dpitabstate.h"
#include "session/rules/editrefusal.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The outcome of a DPI tab action: its new display, the record to write to the mouse when there is
// one, and a warning to log.
struct DpiTabChange {
    DpiTabState state;
    std::optional<MouseConfig> commit;
    QString warning;
};

// The marks a range without its own gets from its limits.
DpiRange withSliderMarks(DpiRange range);

// The model's levels and range, as the session holds them.
DpiTabState takeModelLevels(DpiTabState state, const QList<DpiLevel>& groups, const DpiRange& info);

// Takes over a configuration record the session replaced whole (read, loaded, restored, put back). A
// value of 0 in the record leaves the level's value. The level in use is kept among the shown levels.
DpiTabState adoptConfig(DpiTabState state, const MouseConfig& config);

// The level the mouse reports (its DPI button): shown as selected, the record unchanged. A level beyond the
// shown ones selects the last shown level, so that a later commit never names a hidden level.
DpiTabState followMouseLevel(DpiTabState state, int mouseDpi);

// While the slider is dragged; nothing is written.
DpiTabState dragSlider(DpiTabState state, int position);

// A radio button; only shown levels can be chosen.
std::variant<DpiTabChange, EditRefusal> chooseLevel(DpiTabState state, int index,
                                                    const std::optional<MouseConfig>& config);

// What a value box holds as a number to commit: blanks anywhere (a pasted "3 200 ") are dropped and
// full-width digits read as digits; empty text or text that is not a number gives NaN, which a commit takes
// as the range's min.
double dpiFromText(const QString& text);

// The selected level's value from the slider or its box (NaN: text that is not a number). The value is
// clamped, never refused. Only the shown levels are sorted, so that the value stays among them and
// dpi_index below dpi_count.
DpiTabChange commitDpiValue(DpiTabState state, double value, const std::optional<MouseConfig>& config);

// The model's default levels, count and level in use; every other field of the record stays.
DpiTabChange restoreDefaultLevels(DpiTabState state, const QList<DpiLevel>& groups,
                                  const std::optional<DpiRange>& info,
                                  const std::optional<MouseConfig>& config);

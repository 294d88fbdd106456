#include "session/blockmerge.h"

#include <QTest>

#include <functional>

namespace {

using ConfigEdit = std::function<void(MouseConfig&)>;

MouseConfig edited(const MouseConfig& base, const ConfigEdit& edit) {
    MouseConfig config = base;
    edit(config);
    return config;
}

MouseKey button(int index, quint8 type, quint8 code1) {
    MouseKey key;
    key.index = index;
    key.keyName = QStringLiteral("button %1").arg(index);
    key.setFunction({type, code1, 0, 0});
    return key;
}

} // namespace

Q_DECLARE_METATYPE(ConfigEdit)

class BlockMergeTest : public QObject {
    Q_OBJECT

private slots:
    void configurationKeepsWhatEachSideChanged_data();
    void configurationKeepsWhatEachSideChanged();
    void buttonsKeepWhatEachSideChanged();
};

void BlockMergeTest::configurationKeepsWhatEachSideChanged_data() {
    QTest::addColumn<ConfigEdit>("ours");
    QTest::addColumn<ConfigEdit>("theirs");
    QTest::addColumn<ConfigEdit>("expected");

    const ConfigEdit nothing = [](MouseConfig&) {};
    QTest::newRow("their polling rate, our level value")
        << ConfigEdit([](MouseConfig& c) { c.dpi2_value = 2000; })
        << ConfigEdit([](MouseConfig& c) { c.report_rate = 1; }) << ConfigEdit([](MouseConfig& c) {
               c.dpi2_value = 2000;
               c.report_rate = 1;
           });
    QTest::newRow("the same field: ours is the later change")
        << ConfigEdit([](MouseConfig& c) { c.sleep_light = 5; })
        << ConfigEdit([](MouseConfig& c) { c.sleep_light = 30; })
        << ConfigEdit([](MouseConfig& c) { c.sleep_light = 5; });
    QTest::newRow("the mouse's DPI button moved the level; we change the scroll direction")
        << ConfigEdit([](MouseConfig& c) { c.scroll_flag = 1; })
        << ConfigEdit([](MouseConfig& c) { c.dpi_index = 4; }) << ConfigEdit([](MouseConfig& c) {
               c.scroll_flag = 1;
               c.dpi_index = 4;
           });
    QTest::newRow("fewer levels: the count and its mirror go together, the level stays within")
        << ConfigEdit([](MouseConfig& c) {
               c.dpi_count = 3;
               c.dpi_flag = 3;
           })
        << ConfigEdit([](MouseConfig& c) { c.dpi_index = 5; }) << ConfigEdit([](MouseConfig& c) {
               c.dpi_count = 3;
               c.dpi_flag = 3;
               c.dpi_index = 2;
           });
    QTest::newRow("no change of ours: the mouse's block") << nothing << ConfigEdit([](MouseConfig& c) {
        c.lod_value = 2;
        c.key_respond = 4;
    }) << ConfigEdit([](MouseConfig& c) {
        c.lod_value = 2;
        c.key_respond = 4;
    });
}

void BlockMergeTest::configurationKeepsWhatEachSideChanged() {
    QFETCH(ConfigEdit, ours);
    QFETCH(ConfigEdit, theirs);
    QFETCH(ConfigEdit, expected);
    const MouseConfig base;
    QCOMPARE(BlockMerge::merge(base, edited(base, ours), edited(base, theirs)), edited(base, expected));
}

void BlockMergeTest::buttonsKeepWhatEachSideChanged() {
    const QList<MouseKey> base{button(0, 16, 1), button(1, 16, 2), button(2, 16, 3)};
    QList<MouseKey> ours = base;
    ours[0] = button(0, 32, 9);
    QList<MouseKey> current = base;
    current[1] = button(1, 112, 1);
    current[1].keyName = QStringLiteral("named as read");
    // A button whose function the mouse still has keeps our record, name included.
    current[2].keyName = QStringLiteral("renamed by the read");

    const QList<MouseKey> merged = BlockMerge::merge(base, ours, current);
    QCOMPARE(merged, (QList<MouseKey>{ours[0], current[1], base[2]}));

    QList<MouseKey> sameButton = current;
    sameButton[0] = button(0, 112, 2);
    QCOMPARE(BlockMerge::merge(base, ours, sameButton).at(0), ours[0]);

    const QList<MouseKey> shortRead{button(0, 16, 1)};
    QCOMPARE(BlockMerge::merge(base, ours, shortRead), ours);
}

QTEST_GUILESS_MAIN(BlockMergeTest)
#include "blockmergetest.moc"

// The multi-selection dialog's sharing of the grid's width among its columns, on numbers alone.
#include "search/ColumnWidths.h"

#include <QTest>
#include <numeric>

// Checks search::shareByContent, which gets the content width of each column and the room
// available and returns the widths to use. One table of cases covers sharing by proportion,
// cutting down when room is short, and inputs with nothing to share. Where there is content and
// room, the widths also have to fill the room exactly.
class tst_ColumnWidths : public QObject {
    Q_OBJECT
private slots:
    void shareByContent_data()
    {
        QTest::addColumn<QList<int>>("content");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("room to spare, shared by content") << QList<int>{100, 50, 50} << 400 << QList<int>{200, 100, 100};
        // 100 * 200 / 166 is cut to 120 and 33 * 200 / 166 to 39. That makes 198, and the 2 left
        // over bring the first column to 122.
        QTest::newRow("rounding left over goes to the widest") << QList<int>{100, 33, 33} << 200 << QList<int>{122, 39, 39};
        QTest::newRow("exactly enough") << QList<int>{100, 100} << 200 << QList<int>{100, 100};
        QTest::newRow("one column takes the whole room") << QList<int>{30} << 500 << QList<int>{500};
        // Too little room: the widest are cut to one width, a narrow column keeps its whole content.
        QTest::newRow("too little room") << QList<int>{300, 40, 200} << 400 << QList<int>{180, 40, 180};
        QTest::newRow("far too little room") << QList<int>{300, 40, 200} << 90 << QList<int>{30, 30, 30};
        QTest::newRow("no columns") << QList<int>{} << 300 << QList<int>{};
        QTest::newRow("no content") << QList<int>{0, 0} << 300 << QList<int>{0, 0};
        QTest::newRow("no room") << QList<int>{80, 20} << 0 << QList<int>{80, 20};
    }
    void shareByContent()
    {
        QFETCH(QList<int>, content);
        QFETCH(int, room);
        QFETCH(QList<int>, widths);
        const QList<int> shared = search::shareByContent(content, room);
        QCOMPARE(shared, widths);
        const int total = std::accumulate(content.begin(), content.end(), 0);
        // With no content or no room the widths come back as given, so their sum need not equal
        // the room.
        if (total > 0 && room > 0) QCOMPARE(std::accumulate(shared.begin(), shared.end(), 0), room);
    }
};

QTEST_GUILESS_MAIN(tst_ColumnWidths)
#include "tst_column_widths.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The selection column's scroll arithmetic: each case is a column state, a new
// scroll value and the step it must give, here for ten items (bar 0-9) unless
// the row says otherwise.
#include "compose/SelectionScroll.h"

#include <QTest>

using compose::ColumnState;
using compose::ScrollStep;

Q_DECLARE_METATYPE(ColumnState)
Q_DECLARE_METATYPE(ScrollStep)

class SelectionsScrollTest : public QObject {
  Q_OBJECT

 private slots:
  void steps_data() {
    QTest::addColumn<ColumnState>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<ScrollStep>("expected");
    // column: top, bottom, highlight, last value; step: refill, top, bottom, highlight move
    QTest::newRow("down inside") << ColumnState{0, 3, 0, 0} << 1 << 9 << ScrollStep{false, 0, 3, 1};
    QTest::newRow("up inside") << ColumnState{0, 3, 2, 2} << 1 << 9 << ScrollStep{false, 0, 3, -1};
    QTest::newRow("down past the bottom slot") << ColumnState{0, 3, 3, 3} << 4 << 9 << ScrollStep{true, 1, 4, 0};
    QTest::newRow("page down near the end") << ColumnState{0, 3, 0, 0} << 8 << 9 << ScrollStep{true, 6, 9, 2};
    QTest::newRow("down across the end at 7") << ColumnState{0, 3, 3, 3} << 7 << 9 << ScrollStep{true, 6, 9, -2};
    QTest::newRow("down to 6, the end just reached") << ColumnState{0, 3, 3, 3} << 6 << 9 << ScrollStep{true, 3, 6, 0};
    QTest::newRow("up across the top at 3") << ColumnState{4, 7, 0, 4} << 3 << 9 << ScrollStep{true, 3, 6, 0};
    QTest::newRow("up across the top at 3, second slot")
        << ColumnState{4, 7, 1, 5} << 3 << 9 << ScrollStep{true, 2, 5, 0};
    QTest::newRow("up across the top at 2") << ColumnState{4, 7, 0, 4} << 2 << 9 << ScrollStep{true, 0, 3, 2};
    QTest::newRow("page up from the bottom") << ColumnState{6, 9, 3, 9} << 5 << 9 << ScrollStep{true, 2, 5, 0};
    QTest::newRow("to the top from the bottom") << ColumnState{6, 9, 3, 9} << 0 << 9 << ScrollStep{true, 0, 3, -3};
    QTest::newRow("three items: all inside") << ColumnState{0, 2, 0, 0} << 2 << 2 << ScrollStep{false, 0, 2, 2};
  }

  void steps() {
    QFETCH(ColumnState, column);
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(ScrollStep, expected);
    const ScrollStep step = compose::scrollStep(column, value, 0, maximum);
    QCOMPARE(step.refill, expected.refill);
    QCOMPARE(step.topItem, expected.topItem);
    QCOMPARE(step.bottomItem, expected.bottomItem);
    QCOMPARE(step.highlightDelta, expected.highlightDelta);
    // Whatever moved, the value ends up in the highlighted slot of the column shown.
    QCOMPARE(column.highlight + step.highlightDelta, value - step.topItem);
  }
};

QTEST_APPLESS_MAIN(SelectionsScrollTest)
#include "test_compose_selections_scroll.moc"

#pragma once

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWidget>

// The controls a pupil meets going round the active window with Tab, from
// the one that has the focus until it comes back (at most `fois` keys).
inline QSet<QWidget *> parTab(int fois = 80)
{
    QSet<QWidget *> vus;
    for (int n = 0; n < fois; ++n) {
        QWidget *f = QApplication::focusWidget();
        if (!f || vus.contains(f))
            break;
        vus.insert(f);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return vus;
}

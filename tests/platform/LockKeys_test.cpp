#include "platform/LockKeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// On Windows the thread's key state follows the synthesised keys as it
// reads their messages; on X11 it is there at once.
void litApresLesTouches(bool *num, bool *caps, bool wantNum, bool wantCaps)
{
    for (int i = 0; i < 100; ++i) {
        if (LockKeys::lit_verrouillages(num, caps) && *num == wantNum && *caps == wantCaps)
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

// Runs on the display it is given (an X server, Xvfb included; the Windows
// desktop) and on the offscreen platform when there is none.
TEST(LockKeys, ForcesBothTogglesOnARealDisplayAndReportsFalseElsewhere)
{
    bool num = false;
    bool caps = false;
    const QString plateforme = QGuiApplication::platformName();
    if (plateforme != QLatin1String("xcb") && plateforme != QLatin1String("windows")) {
        EXPECT_FALSE(LockKeys::lit_verrouillages(&num, &caps));
        EXPECT_FALSE(num || caps);
        EXPECT_FALSE(LockKeys::fixe_verrouillages(true, true));
        return;
    }
    ASSERT_TRUE(LockKeys::lit_verrouillages(&num, &caps));
    const bool numStart = num;
    const bool capsStart = caps;
    for (const auto &[wantNum, wantCaps] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(std::to_string(wantNum) + "/" + std::to_string(wantCaps));
        EXPECT_TRUE(LockKeys::fixe_verrouillages(wantNum, wantCaps));
        litApresLesTouches(&num, &caps, wantNum, wantCaps);
        EXPECT_EQ(num, wantNum);
        EXPECT_EQ(caps, wantCaps);
        // Asking again for the state it is in changes nothing.
        EXPECT_TRUE(LockKeys::fixe_verrouillages(wantNum, wantCaps));
    }
    EXPECT_TRUE(LockKeys::fixe_verrouillages(numStart, capsStart));
    if (plateforme != QLatin1String("xcb"))
        return;
    // The toggles went through XTest, loaded at the first one (it is not linked in).
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(maps.readAll().contains("libXtst.so"));
}

int main(int argc, char **argv)
{
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

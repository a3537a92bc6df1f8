#include "platform/LockKeys.h"

#include <QGuiApplication>

#include <qt_windows.h>

// The toggle states come from the keyboard state of the system (GetKeyState);
// a toggle is changed by a synthesised press and release of its key, as the
// pupil would type it. Only the Windows platform has that keyboard: on the
// offscreen platform of the tests nothing happens.
namespace LockKeys {
namespace {

bool clavierDuSysteme()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

void litEtat(bool *num, bool *caps)
{
    *num = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
    *caps = (::GetKeyState(VK_CAPITAL) & 1) != 0;
}

bool bascule(WORD touche)
{
    INPUT entrees[2] = {};
    for (INPUT &e : entrees) {
        e.type = INPUT_KEYBOARD;
        e.ki.wVk = touche;
        e.ki.wScan = WORD(::MapVirtualKeyW(touche, MAPVK_VK_TO_VSC));
    }
    // Num Lock is an extended key: without the flag the system may take the
    // press for Pause.
    if (touche == VK_NUMLOCK)
        entrees[0].ki.dwFlags = entrees[1].ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    entrees[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    return ::SendInput(2, entrees, sizeof(INPUT)) == 2;
}

} // namespace

bool lit_verrouillages(bool *num, bool *caps)
{
    *num = false;
    *caps = false;
    if (!clavierDuSysteme())
        return false;
    litEtat(num, caps);
    return true;
}

bool fixe_verrouillages(bool num, bool caps)
{
    if (!clavierDuSysteme())
        return false;
    bool numActuel = false;
    bool capsActuel = false;
    litEtat(&numActuel, &capsActuel);
    // The thread's key state takes the synthesised keys in only as it reads
    // their messages, after this call: a key the system accepted counts as
    // done.
    bool fait = true;
    if (numActuel != num)
        fait = bascule(VK_NUMLOCK) && fait;
    if (capsActuel != caps)
        fait = bascule(VK_CAPITAL) && fait;
    return fait;
}

} // namespace LockKeys

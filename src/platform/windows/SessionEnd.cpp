#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <qt_windows.h>

#include <atomic>

// The system asks every top-level window whether the session may end
// (WM_QUERYENDSESSION) and then says that it does (WM_ENDSESSION); after the
// second the process may go at any moment. A hidden window of our own hears
// both, whatever the platform of the windows (the tests run offscreen), and
// the session is recorded while the first is answered. A console's close,
// log-off or Ctrl+C comes as a console event on a thread of the system: it
// is handed to the main thread through the same window, and the handler
// waits for the recording, since the process ends when it returns.

namespace {

constexpr UINT kEvenementConsole = WM_APP + 1;
constexpr DWORD kAttenteConsoleMs = 10000;
const wchar_t kClasse[] = L"TabulonFinDeSession";

std::atomic<HWND> g_fenetre{nullptr};
HANDLE g_fait = nullptr;

BOOL WINAPI surEvenementConsole(DWORD)
{
    const HWND fenetre = g_fenetre.load();
    if (!fenetre || !g_fait)
        return FALSE;
    // Already told once: the usual handler ends the process.
    if (::WaitForSingleObject(g_fait, 0) == WAIT_OBJECT_0)
        return FALSE;
    if (!::PostMessageW(fenetre, kEvenementConsole, 0, 0))
        return FALSE;
    ::WaitForSingleObject(g_fait, kAttenteConsoleMs);
    return TRUE;
}

} // namespace

struct SessionEndWindows
{
    static LRESULT CALLBACK procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l)
    {
        auto *fin = reinterpret_cast<SessionEnd *>(::GetWindowLongPtrW(fenetre, GWLP_USERDATA));
        switch (message) {
        case WM_QUERYENDSESSION:
            if (fin)
                fin->annonce();
            return TRUE;
        case WM_ENDSESSION:
            if (fin && w)
                fin->annonce();
            return 0;
        case kEvenementConsole:
            if (fin)
                fin->annonce();
            return 0;
        default:
            return ::DefWindowProcW(fenetre, message, w, l);
        }
    }
};

SessionEnd::SessionEnd(QObject *parent)
    : QObject(parent)
{
#ifndef QT_NO_SESSIONMANAGER
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this, &SessionEnd::annonce, Qt::DirectConnection);
#endif
    if (g_fenetre.load())
        return;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW classe = {};
    classe.lpfnWndProc = &SessionEndWindows::procedure;
    classe.hInstance = instance;
    classe.lpszClassName = kClasse;
    ::RegisterClassW(&classe);  // fails harmlessly when already registered
    // A top-level window, never shown: message-only windows are not asked.
    HWND fenetre = ::CreateWindowExW(0, kClasse, L"Tabulon", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!fenetre)
        return;
    ::SetWindowLongPtrW(fenetre, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_fenetre = fenetre;
    // Made once and kept: a console handler may still be waiting on it.
    if (!g_fait)
        g_fait = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    else
        ::ResetEvent(g_fait);
    g_fenetre.store(fenetre);
    ::SetConsoleCtrlHandler(&surEvenementConsole, TRUE);
}

SessionEnd::~SessionEnd()
{
    if (!m_fenetre)
        return;
    ::SetConsoleCtrlHandler(&surEvenementConsole, FALSE);
    g_fenetre.store(nullptr);
    ::DestroyWindow(static_cast<HWND>(m_fenetre));
    m_fenetre = nullptr;
    if (g_fait)
        ::SetEvent(g_fait);  // a console handler still waiting goes on
}

void SessionEnd::annonce()
{
    if (m_annoncee)
        return;
    m_annoncee = true;
    emit ending();
    if (g_fait && m_fenetre)
        ::SetEvent(g_fait);
}

#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

// One object of type T for each thread, made at the thread's first use and
// destroyed with the thread: the caches that a pass over many files keeps on
// each of its threads. Each cache is a type of its own.
//
// On Windows a thread_local object with a destructor cannot be used: the
// compiler's emulated thread storage is given back before such objects are
// destroyed, and the end of every helper thread then destroys freed memory.
// There the object lives on the heap, named from a fiber-local slot whose
// callback destroys it when the thread ends.
template <typename T>
T &parThread()
{
#ifdef Q_OS_WIN
    static const DWORD slot = ::FlsAlloc([](void *objet) { delete static_cast<T *>(objet); });
    if (slot == FLS_OUT_OF_INDEXES) {
        // No slot left in the process: kept for the thread's life, never freed.
        thread_local T *const sansSlot = new T();
        return *sansSlot;
    }
    auto *objet = static_cast<T *>(::FlsGetValue(slot));
    if (!objet) {
        objet = new T();
        ::FlsSetValue(slot, objet);
    }
    return *objet;
#else
    thread_local T objet;
    return objet;
#endif
}

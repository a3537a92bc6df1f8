#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

// Windows has no file-size limit of a process: the tests that need one skip
// themselves (FileSizeLimit::available()).
using rlim_t = unsigned long long;

class FileSizeLimit
{
public:
    static constexpr bool available() { return false; }
    explicit FileSizeLimit(rlim_t) {}
    bool ok() const { return false; }
};

#else

#include <csignal>
#include <sys/resource.h>

// Lowers the file-size limit of this process for the life of the object, as
// a nearly full disk would: writes past the limit fail with EFBIG instead of
// raising SIGXFSZ, which is ignored meanwhile.
class FileSizeLimit
{
public:
    static constexpr bool available() { return true; }
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

#endif

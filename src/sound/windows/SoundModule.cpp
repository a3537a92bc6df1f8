// The program's sound on Windows, through the system's own player (winmm):
// no Qt Multimedia there. The tone is made as a WAVE image in memory and
// played without waiting, as the module of the other systems does.

#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint32_t kFrequenceEchantillons = 22050;

void ajoute(std::vector<unsigned char> &b, std::uint32_t v, int octets)
{
    for (int i = 0; i < octets; ++i)
        b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void ajoute(std::vector<unsigned char> &b, const char *texte)
{
    b.insert(b.end(), texte, texte + std::strlen(texte));
}

std::vector<unsigned char> imageWave(int frequenceHz, int dureeMs)
{
    const std::uint32_t echantillons = kFrequenceEchantillons * std::uint32_t(dureeMs) / 1000;
    const std::uint32_t donnees = echantillons * 2;
    std::vector<unsigned char> b;
    b.reserve(44 + donnees);
    ajoute(b, "RIFF");
    ajoute(b, 36 + donnees, 4);
    ajoute(b, "WAVEfmt ");
    ajoute(b, 16, 4);                          // size of the format block
    ajoute(b, 1, 2);                           // PCM
    ajoute(b, 1, 2);                           // mono
    ajoute(b, kFrequenceEchantillons, 4);
    ajoute(b, kFrequenceEchantillons * 2, 4);  // bytes per second
    ajoute(b, 2, 2);                           // bytes per frame
    ajoute(b, 16, 2);                          // bits per sample
    ajoute(b, "data");
    ajoute(b, donnees, 4);
    const double pi = 3.14159265358979323846;
    for (std::uint32_t i = 0; i < echantillons; ++i) {
        const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * pi * frequenceHz * double(i) / kFrequenceEchantillons));
        ajoute(b, static_cast<std::uint16_t>(v), 2);
    }
    return b;
}

// The player reads the image while it plays: it stays here until the next
// tone has stopped this one.
std::mutex g_verrou;
std::vector<unsigned char> g_image;

} // namespace

extern "C" __declspec(dllexport) void tabulon_joue_son(int frequenceHz, int dureeMs)
{
    if (frequenceHz <= 0 || dureeMs <= 0)
        return;
    std::lock_guard<std::mutex> garde(g_verrou);
    ::PlaySoundW(nullptr, nullptr, 0);
    g_image = imageWave(frequenceHz, dureeMs);
    ::PlaySoundW(reinterpret_cast<LPCWSTR>(g_image.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

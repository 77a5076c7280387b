// The reference for the game's start: the least an SDL2 program does to put a frame on the
// screen. It opens a portrait window the way the game sizes its own, fills the window's surface
// once, presents it, prints the same "first frame presented" line the game prints (timed from
// the kernel's record of the process start) and ends. Its arguments are ignored, so it can be run
// with the game's.

#include <SDL.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

double MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::size_t pos = close + 2;
    unsigned long long start = 0;
    for (int field = 3; field <= 22 && pos < text.size(); ++field) {
        const std::size_t end = text.find(' ', pos);
        if (field == 22) start = std::stoull(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs =
        static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(start) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int, char**) {
    // The window's own surface, without SDL putting a GL texture behind it (as the game does
    // without a GPU): otherwise a software GL driver starts a thread a core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 1280, 1000};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 1000};
    const int h = std::max(320, usable.h * 9 / 10);
    const int w = h * 9 / 16;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 90, 140));
    SDL_UpdateWindowSurface(window);
    std::printf("window: first frame presented %.0f ms after start\n", MillisecondsSinceProcessStart());
    std::fflush(stdout);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

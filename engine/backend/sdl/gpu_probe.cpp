/*
 * Judges whether drawing would reach a GPU from the renderer's name or, before any driver is
 * loaded, from device nodes.
 */
#include "engine/backend/sdl/gpu_probe.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {

bool GpuProbe::IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // tolower needs a value in unsigned char range; a negative char would be undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

bool GpuProbe::MayHaveGpu(const std::string& devDir) {
#ifdef __linux__
    namespace fs = std::filesystem;
    // Errors count as not found: without a dri directory the loop is skipped and the nvidiactl
    // check still decides.
    std::error_code ec;
    // Every hardware GL driver on Linux talks to the kernel through one of these.
    for (fs::directory_iterator it(fs::path(devDir) / "dri", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return fs::exists(fs::path(devDir) / "nvidiactl", ec);
#else
    (void)devDir;
    return true;
#endif
}

}  // namespace engine

#pragma once
/// Whether a window's GL drawing would run on a GPU. A GL driver that is itself a software
/// rasteriser (Mesa's llvmpipe, softpipe, swrast) is no GPU: the game's own compositor draws a
/// frame faster than it, and skipping it saves the driver's start-up time and its memory (a
/// bare GL window on such a driver costs tens of megabytes).

#include <string>
#include <string_view>

namespace engine {

class GpuProbe {
  public:
    /// True when `glRenderer` (the GL_RENDERER string) names a software rasteriser.
    static bool IsSoftwareRasteriser(std::string_view glRenderer);
    /// True when the machine may have a GPU to draw with: on Linux, a DRM device or an NVIDIA
    /// device node under `devDir`; elsewhere always. Cheap: no driver is loaded.
    static bool MayHaveGpu(const std::string& devDir = "/dev");
};

}  // namespace engine

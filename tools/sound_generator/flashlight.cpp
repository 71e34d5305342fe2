// The flashlight switch: a small plastic-and-spring click, pressed and released.
#include "sound_set.h"

#include "sound_shapes.h"

namespace {
const std::vector<Resonance> kSwitchBody{
    {3400.0, 0.004, 1.0}, {5200.0, 0.003, 0.6}, {900.0, 0.008, 0.4}};
constexpr double kReleaseDelaySeconds = 0.045;
}  // namespace

// The release strikes the same resonances at half strength 45 ms after the press and mixes them in
// at 0.45, so it sounds as a softer second click.
Signal RenderFlashlightClick() {
    NoiseSource noise{0xF1A5u};
    Signal click = MetalClick(noise, kSwitchBody, 1.0);
    MixInto(click, SamplesFor(kReleaseDelaySeconds), MetalClick(noise, kSwitchBody, 0.5), 0.45);
    ScaleToPeak(click, kEffectPeak);
    FadeEdges(click, 0.0002, 0.01);
    return click;
}

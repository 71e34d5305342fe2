// Layered one-shot shapes from which the drums, the shots and the mechanical sounds are built.
#pragma once

#include <vector>

#include "synth.h"

// One resonance of a struck part: a sinusoid dying away exponentially.
struct Resonance {
    double frequencyHz;
    double decaySeconds;
    double gain;
};
Signal Ring(const std::vector<Resonance>& resonances, double lengthSeconds);

// Noise through `filter`, shaped by AttackDecay(attack, decay).
Signal NoiseBurst(NoiseSource& noise, Biquad filter, double lengthSeconds, double attackSeconds,
                  double decaySeconds);

// A sine whose pitch falls exponentially from `startHz` towards `endHz`: the body of a kick
// drum or the low punch of a shot.
Signal Thump(double startHz, double endHz, double sweepSeconds, double decaySeconds,
             double lengthSeconds);

// A hard metallic click: a millisecond tick of bright noise over a few resonances.
Signal MetalClick(NoiseSource& noise, const std::vector<Resonance>& resonances, double tickGain);

// Metal sliding on metal: band-passed noise that swells and fades over `lengthSeconds`, with
// a slight grain from a slow random flutter.
Signal Scrape(NoiseSource& noise, double centreHz, double lengthSeconds);

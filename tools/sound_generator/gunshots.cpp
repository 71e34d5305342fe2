// The shots: a crack of broadband noise, a band-passed body, a low punch and a darker room
// tail. The shotgun's layers sit lower and last longer than the pistol's.
#include "sound_set.h"

#include "sound_shapes.h"

namespace {

struct ShotRecipe {
    std::uint32_t seed;
    double lengthSeconds;
    double crackDecay;
    double bodyHz, bodyQ, bodyDecay;
    double punchStartHz, punchEndHz, punchDecay;
    double tailCutoffHz, tailDecay;
    double crackGain, bodyGain, punchGain, tailGain;
};

constexpr ShotRecipe kPistol{0x9157017u, 0.45,   0.004, 1400.0, 0.9, 0.03, 180.0, 70.0,
                             0.05,       2500.0, 0.09,  0.5,    1.0, 0.8,  0.45};
constexpr ShotRecipe kShotgun{0x5407609u, 1.0,    0.008, 650.0, 0.7, 0.07, 110.0, 42.0,
                              0.12,       1300.0, 0.25,  0.45,  1.0, 1.0,  0.6};

Signal Shot(const ShotRecipe& r) {
    NoiseSource noise{r.seed};
    Signal shot = NoiseBurst(noise, HighPass(2000.0, 0.7), r.lengthSeconds, 0.0003, r.crackDecay);
    for (double& sample : shot) {
        sample *= r.crackGain;
    }
    MixInto(shot, 0,
            NoiseBurst(noise, BandPass(r.bodyHz, r.bodyQ), r.lengthSeconds, 0.0008, r.bodyDecay),
            r.bodyGain);
    MixInto(shot, 0, Thump(r.punchStartHz, r.punchEndHz, 0.03, r.punchDecay, r.lengthSeconds),
            r.punchGain);
    MixInto(shot, 0,
            NoiseBurst(noise, LowPass(r.tailCutoffHz, 0.6), r.lengthSeconds, 0.01, r.tailDecay),
            r.tailGain);
    ScaleToPeak(shot, kEffectPeak);
    FadeEdges(shot, 0.0002, 0.05);
    return shot;
}

}  // namespace

Signal RenderPistolShot() {
    return Shot(kPistol);
}

Signal RenderShotgunShot() {
    return Shot(kShotgun);
}

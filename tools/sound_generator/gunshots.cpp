// The shots: a crack of broadband noise, a band-passed body, a low punch and a darker room
// tail. The shotgun's layers sit lower and last longer than the pistol's.
#include "sound_set.h"

#include "sound_shapes.h"

namespace {

// Each group of fields feeds one of the four layers Shot mixes (crack, body, punch and tail), with
// one gain per layer.
struct ShotRecipe {
    std::uint32_t seed;
    double lengthSeconds;
    double crackDecay;
    double bodyHz, bodyQ, bodyDecay;
    double punchStartHz, punchEndHz, punchDecay;
    double tailCutoffHz, tailDecay;
    double crackGain, bodyGain, punchGain, tailGain;
};

constexpr ShotRecipe kPistol{.seed = 0x9157017u,
                             .lengthSeconds = 0.45,
                             .crackDecay = 0.004,
                             .bodyHz = 1400.0,
                             .bodyQ = 0.9,
                             .bodyDecay = 0.03,
                             .punchStartHz = 180.0,
                             .punchEndHz = 70.0,
                             .punchDecay = 0.05,
                             .tailCutoffHz = 2500.0,
                             .tailDecay = 0.09,
                             .crackGain = 0.5,
                             .bodyGain = 1.0,
                             .punchGain = 0.8,
                             .tailGain = 0.45};
constexpr ShotRecipe kShotgun{.seed = 0x5407609u,
                              .lengthSeconds = 1.0,
                              .crackDecay = 0.008,
                              .bodyHz = 650.0,
                              .bodyQ = 0.7,
                              .bodyDecay = 0.07,
                              .punchStartHz = 110.0,
                              .punchEndHz = 42.0,
                              .punchDecay = 0.12,
                              .tailCutoffHz = 1300.0,
                              .tailDecay = 0.25,
                              .crackGain = 0.45,
                              .bodyGain = 1.0,
                              .punchGain = 1.0,
                              .tailGain = 0.6};

// One NoiseSource seeded from the recipe feeds the three noise layers. Every layer is mixed from
// sample 0 and is given the whole shot's length.
Signal Shot(const ShotRecipe& r) {
    NoiseSource noise{r.seed};
    const double length = r.lengthSeconds;
    Signal shot;
    // The crack's high-pass is fixed at 2000 Hz for both guns; only its decay and gain come from
    // the recipe.
    MixInto(shot, 0, NoiseBurst(noise, HighPass(2000.0, 0.7), length, 0.0003, r.crackDecay),
            r.crackGain);
    MixInto(shot, 0, NoiseBurst(noise, BandPass(r.bodyHz, r.bodyQ), length, 0.0008, r.bodyDecay),
            r.bodyGain);
    // The punch is a Thump whose pitch moves from punchStartHz to punchEndHz, decaying over
    // punchDecay.
    MixInto(shot, 0, Thump(r.punchStartHz, r.punchEndHz, 0.03, r.punchDecay, length), r.punchGain);
    MixInto(shot, 0, NoiseBurst(noise, LowPass(r.tailCutoffHz, 0.6), length, 0.01, r.tailDecay),
            r.tailGain);
    // Scaling to the peak comes after all the mixing, so the gains set only the balance between
    // layers. The fade then softens both ends of the shot.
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

// The reloads, as sequences of metal clicks and slides: the pistol drops and seats a magazine
// and snaps its slide; the shotgun loads a shell and racks its pump back and forward.
#include "sound_set.h"

#include "sound_shapes.h"

namespace {

enum class Part { Click, Slide };

struct Event {
    double atSeconds;
    Part part;
    double lengthOrTick;  // slide length, or loudness of the click's tick
    double gain;
};

const std::vector<Resonance> kPistolMetal{
    {2600.0, 0.008, 1.0}, {4150.0, 0.006, 0.7}, {6300.0, 0.004, 0.5}};
const std::vector<Resonance> kShotgunMetal{
    {1250.0, 0.012, 1.0}, {2050.0, 0.009, 0.8}, {3350.0, 0.006, 0.5}, {520.0, 0.02, 0.6}};

Signal Mechanism(const std::vector<Event>& events, const std::vector<Resonance>& metal,
                 double slideHz, std::uint32_t seed) {
    NoiseSource noise{seed};
    Signal out;
    for (const Event& e : events) {
        const Signal part = e.part == Part::Click ? MetalClick(noise, metal, e.lengthOrTick)
                                                  : Scrape(noise, slideHz, e.lengthOrTick);
        MixInto(out, SamplesFor(e.atSeconds), part, e.gain);
    }
    out.resize(out.size() + SamplesFor(0.03), 0.0);  // room for the last ring
    ScaleToPeak(out, kEffectPeak);
    FadeEdges(out, 0.0002, 0.02);
    return out;
}

}  // namespace

Signal RenderPistolReload() {
    return Mechanism(
        {
            {0.00, Part::Click, 0.6, 0.7},    // magazine released
            {0.05, Part::Slide, 0.09, 0.25},  // and drawn out
            {0.28, Part::Slide, 0.08, 0.3},   // a fresh one pushed in
            {0.36, Part::Click, 1.0, 1.0},    // seated
            {0.52, Part::Slide, 0.07, 0.4},   // slide pulled back
            {0.59, Part::Click, 0.8, 0.8},
            {0.64, Part::Click, 1.2, 1.0},  // and let go
        },
        kPistolMetal, 3500.0, 0x9151A0Du);
}

Signal RenderShotgunReload() {
    return Mechanism(
        {
            {0.00, Part::Slide, 0.06, 0.3},  // shell pushed into the tube
            {0.06, Part::Click, 0.5, 0.7},
            {0.30, Part::Slide, 0.14, 0.55},  // pump back
            {0.44, Part::Click, 1.0, 1.0},
            {0.58, Part::Slide, 0.12, 0.5},  // pump forward
            {0.70, Part::Click, 1.2, 1.0},
        },
        kShotgunMetal, 1700.0, 0x56A10ADu);
}

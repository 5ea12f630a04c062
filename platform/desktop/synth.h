#pragma once

#include <map>
#include <string>
#include <vector>

namespace keyhole::desktop {

// Synthesizes the game's sounds from the short recipes of the asset package:
//
//   sound Getitem recipe=chime notes="E6 B6" tempo=70 decay=260
//
// recipe  tone     an oscillator, with optional noise mixed in
//         chime    a bell (struck partials); `notes` strikes several in turn
//         click    a very short tick of noise and a high tone
//         noise    filtered noise whose filter follows `pitch` (slides, water, sprays)
//         knock    a dull thump whose pitch drops (doors, boxes, wood)
//         bubbles  a run of short rising blips (water, pouring)
//         melody   `notes` played in turn at `tempo` ms a beat (the music)
// wave    sine (default), square, triangle, saw
// pitch   Hz; "a,b,c" glides through the values over the length
// length  ms of one strike (melody: taken from the notes)
// decay   ms for the sound to fall to a third; default a third of the length
// volume  0..1, the peak (default 0.7)
// noise   0..1, how much noise is mixed into a tone or knock
// repeat  how many strikes (default 1), `tempo` ms apart
// notes   note names with octave ("C5", "F#4", "Bb3"), "-" a rest, "+" joins a chord,
//         "*N" lasts N beats: "C5+E4 G5*2 - C6"
struct SynthResult {
    std::vector<float> samples;  // mono, -1..1
    std::string problem;         // "" when the recipe was read, else what is wrong
};

SynthResult synthesize(const std::map<std::string, std::string>& recipe, int sampleRate);
// What is wrong with a recipe, or "" when it can be synthesized: cheap, for checking
// recipes before they are made.
std::string recipeProblem(const std::map<std::string, std::string>& recipe);

}  // namespace keyhole::desktop

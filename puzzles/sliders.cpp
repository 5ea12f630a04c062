#include <cmath>

#include "actions/composed_names.h"
#include "puzzles/check.h"
#include "puzzles/modules.h"

// Sliders: a knob that climbs in equal steps from its start to its end and drops back
// to the start after its last level. Its state is its vertical position.
namespace keyhole {

namespace {

struct Track {
    double start = 0;
    int steps = 1;
    double end = 0;

    double step() const { return (end - start) / steps; }
    // Level d, rounded to one decimal place as the check compares it.
    double level(int d) const { return std::round((d * step() + start) * 10) / 10; }
};

// Positions are held in twentieths of a pixel.
double onTwentieths(double y) { return std::round(y * 20) / 20; }

std::optional<Track> trackArgs(const Call& call, std::size_t first) {
    const Track track{call.number(first), call.integer(first + 1), call.number(first + 2)};
    if (track.steps < 1) {
        call.stage().defect("a slider needs at least one step, not " + std::to_string(track.steps));
        return std::nullopt;
    }
    return track;
}

void stepSlider(const Call& call) {
    call.stage().play("Tick");
    const auto track = trackArgs(call, 0);
    ObjectState* knob = tapped(call);
    if (!track || !knob) {
        return;
    }
    const double step = track->step();
    knob->y = onTwentieths(knob->y + step);
    // One step past the end, in the direction the knob travels, means back to the start.
    const double past = track->end + step;
    if (step < 0 ? knob->y <= past : knob->y >= past) {
        knob->y = track->start;
    }
}

void checkSliders(const Call& call) {
    const auto track = trackArgs(call, 1);
    if (!track) {
        return;
    }
    runCheck(call, {Solution(call.text(0)),
                    [&](int k, std::string_view entry) {
                        const ObjectState* knob = piece(call, "ind", k);
                        const int digit = digitOf(entry);
                        return knob && digit >= 0 && knob->y == track->level(digit);
                    },
                    {.kind = "ind",
                     .sound = call.text(4),
                     .spentItem = call.text(5),
                     .frame = call.integer(6)}});
}

void composesKnob(ComposedNames& names) { names.sound("Tick"); }

void composesCheck(ComposedNames& names) {
    names.pieces("ind", names.use().text(0).size());
    names.solvedWith("ind", names.use().text(4), names.use().text(5));
    names.sound("Closed");
}

PuzzleEntry levelEntry(const ActionUse& use) {
    PuzzleEntry entry =
        entryOfPieces(use, {0, "ind", ShownOn::Piece, PuzzleEntry::Reading::Level, 12, "ind"});
    entry.levels = {use.number(1), use.number(2), use.number(3)};
    return entry;
}

}  // namespace

const ContentModule& slidersModule() {
    static const ContentModule module{
        .name = "sliders",
        .actions =
            {
                {"indBtn_fnc1",
                 stepSlider,
                 "start: number, steps: number, end: number",
                 {composesKnob, true}},
                {"checkInd_fnc1",
                 checkSliders,
                 "solution: text, start: number, steps: number, end: number, sound, "
                 "spentItem: text, frame",
                 {composesCheck, false, levelEntry}},
            },
    };
    return module;
}

}  // namespace keyhole

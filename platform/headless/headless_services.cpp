/*
 * Writes each device call and stage event straight to the output stream as one short line of text,
 * a keyword first and its values after it. Nothing is stored or reordered, so the lines follow the
 * order of the calls.
 */
#include "platform/headless/headless_services.h"

#include "actions/overlay.h"
#include "runtime/content.h"
#include "runtime/value.h"

namespace keyhole {

void EventPrinter::play(const SoundDecl& sound) { out_ << "sound " << sound.name << '\n'; }
void EventPrinter::startMusic(const SoundDecl&, int) { out_ << "music start\n"; }
void EventPrinter::stopMusic() { out_ << "music stop\n"; }
void EventPrinter::setVolume(double volume) { out_ << "volume " << formatNumber(volume) << '\n'; }
void EventPrinter::open(std::string_view url) { out_ << "open " << url << '\n'; }

void EventPrinter::stageMoved(int frame, std::string_view label) {
    out_ << "frame " << frame;
    // Without a label the line ends at the number, with no trailing space: "frame 12", not "frame
    // 12 ".
    if (!label.empty()) out_ << ' ' << label;
    out_ << '\n';
}

void EventPrinter::clipMoved(std::string_view clip, int frame) {
    // Moves of other clips print nothing; only the overlay's reach the output.
    if (clip == kOverlay) out_ << "clip " << clip << ' ' << frame << '\n';
}

void EventPrinter::saved(std::string_view key, bool value) {
    out_ << "save " << key << (value ? " true" : " false") << '\n';
}

void EventPrinter::unsaved(std::string_view key, bool value) {
    out_ << "unsaved " << key << (value ? " true" : " false") << '\n';
}

void EventPrinter::defect(std::string_view text) { out_ << "defect " << text << '\n'; }

}  // namespace keyhole

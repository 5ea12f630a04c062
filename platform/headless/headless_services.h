#pragma once

#include <ostream>

#include "runtime/platform.h"

namespace keyhole {

// The headless front end's devices: instead of sound, pages and moves it prints one
// event a line, in the order they happen.
class EventPrinter : public AudioDevice, public Browser, public StageObserver {
public:
    explicit EventPrinter(std::ostream& out) : out_(out) {}

    void play(const SoundDecl& sound) override;
    void startMusic(const SoundDecl& music, int repeats) override;
    void stopMusic() override;
    void setVolume(double volume) override;
    void open(std::string_view url) override;
    void stageMoved(int frame, std::string_view label) override;
    void clipMoved(std::string_view clip, int frame) override;
    void saved(std::string_view key, bool value) override;
    void unsaved(std::string_view key, bool value) override;
    void defect(std::string_view text) override;

private:
    std::ostream& out_;
};

}  // namespace keyhole

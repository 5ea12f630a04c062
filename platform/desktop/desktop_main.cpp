#include "platform/desktop/desktop_main.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <fstream>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iostream>
#include <random>

#include "platform/data_folder_lock.h"
#include "platform/desktop/asset_reload.h"
#include "platform/desktop/author_mode.h"
#include "platform/desktop/author_start.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/feedback.h"
#include "platform/desktop/game_start.h"
#include "platform/desktop/offscreen.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/sound_device.h"
#include "platform/desktop/stage_renderer.h"
#include "platform/desktop/system_browser.h"
#include "platform/desktop/window_renderer.h"
#include "platform/file_store.h"
#include "platform/headless/driver_script.h"
#include "platform/headless/headless_services.h"
#include "platform/lazy_address_parser.h"
#include "platform/lazy_network.h"
#include "shell/game_content.h"
#include "shell/settings.h"

namespace keyhole::desktop {

namespace {

// SDL and its font library for the length of a run; declared before every handle so
// that it ends after them.
struct SdlSession {
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

// The window opens at the stage's own size, or smaller to fit the screen.
SDL_Rect windowPlace(const Content& content) {
    double w = content.stageWidth, h = content.stageHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, usable.w * 0.9 / w, usable.h * 0.9 / h});
        w *= fit;
        h *= fit;
    }
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(w),
            static_cast<int>(h)};
}

int alreadyRunning(const DataFolderLock& lock) {
    std::cerr << lock.conflict() << '\n';
    return 2;
}

int noDisplay(const std::string& why) {
    std::cerr << "keyhole: no display to open a window on (" << why
              << "); to play without a window use --headless\n";
    return 2;
}

#ifdef __linux__
// Only the displays that are there are tried: probing for an absent one makes its
// library complain on the terminal.
void chooseVideoDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    std::string drivers;
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
        drivers += "wayland,";
    if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11) drivers += "x11,";
    drivers += "kmsdrm";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}
#else
void chooseVideoDrivers() {}
#endif

// With no display SDL falls back on drivers that draw into memory; a window there would
// be one nobody sees, unless such a driver was asked for.
bool drawsNowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver) return true;
    const std::string_view name(driver);
    return (name == "offscreen" || name == "dummy") && !(asked && name == asked);
}

// An author's game is taken where --goto and --state say with the devices kept quiet
// (its sounds and moves printed), then told what it left playing.
int startAuthoring(Stage& stage, const DesktopOptions& options, PersistentStore* store) {
    const Services devices = stage.services();
    EventPrinter printer(std::cout);
    stage.setServices({&printer, &printer, store, &printer, nullptr, devices.addresses});
    stage.launch();
    const int status = takeToStart(stage, options.startFrame, options.state, std::cout, std::cerr);
    stage.setServices(devices);
    if (status != 0) return status;
    if (devices.audio && stage.volume() >= 0) devices.audio->setVolume(stage.volume());
    if (stage.musicPlaying()) stage.startMusic();
    return 0;
}

// The sound's libraries are many and slow to load: they are loaded only where a sound
// device may be.
std::unique_ptr<AudioDevice> openAudio(const DesktopOptions& options, const Content& content) {
    if (!soundMayWork()) {
        std::cerr << "keyhole: no sound device (none found); playing silently\n";
        return nullptr;
    }
    std::string problem = "the game has no sound";
    auto audio = options.openSound ? options.openSound(content, options.assets, std::cerr, problem)
                                   : nullptr;
    if (!audio) std::cerr << "keyhole: no sound (" << problem << "); playing silently\n";
    return audio;
}

}  // namespace

int runWindow(const DesktopOptions& options) {
#ifdef __GLIBC__
    // Canvases and sound buffers are large and short-lived: in mappings of their own
    // they go back to the system when freed instead of staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "best");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Keyhole");
    const DataFolderLock lock(options.dataDir);
    if (!lock.conflict().empty()) return alreadyRunning(lock);
    // The content is built while the display, the window's libraries and the fonts start.
    auto building = std::async(std::launch::async, [&options] {
        return loadContent(options.assets, options.readContent);
    });
    SdlSession session;
    chooseVideoDrivers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    if (drawsNowhere()) return noDisplay("none was found");
    auto fonts = startFonts();
    auto content = building.get();
    if (!content || !fonts) return 2;
#ifdef __GLIBC__
    // What reading the asset package left behind, in the heap of the thread that read
    // it, goes back to the system.
    malloc_trim(0);
#endif

    const SDL_Rect place = windowPlace(*content);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowHandle window(SDL_CreateWindow("Keyhole", place.x, place.y, place.w, place.h, flags));
    if (!window) return noDisplay(SDL_GetError());
    SDL_SetWindowMinimumSize(window.get(), 320, 180);
    WindowRenderer opened = openWindowRenderer(window.get());
    RendererHandle renderer = std::move(opened.renderer);
    if (!renderer) {
        std::cerr << "keyhole: cannot draw in the window: " << SDL_GetError() << '\n';
        return 2;
    }
    if (const char* debug = std::getenv("KEYHOLE_DEBUG"); debug && *debug) {
        std::cerr << "keyhole: drawing with the " << opened.description << " renderer\n";
    }

    auto store = openStore(options.dataDir);
    const LazyAddressParser addresses(options.addressParser, std::cerr);
    const Settings settings =
        startingSettings(options.settings, options.dataDir, addresses, std::cerr);
    const auto audio = openAudio(options, *content);
    SystemBrowser browser(addresses, std::cerr);
    DefectLog defects;
    LazyNetwork network(options.openNetwork, std::cerr);
    Feedback feedback(
        audio.get(), [&](std::string_view url) { return browser.tryOpen(url); }, options.dataDir);
    feedback.setStore(store.get());
    Stage stage(content, {&feedback, &feedback, &feedback, &defects, &network, &addresses},
                options.seed.value_or(std::random_device{}()));
    applySettings(stage, settings);
    StageRenderer view(renderer.get(), *fonts, options.assets);
    view.showHintLabels(settingIsOn(settings, "hint_labels"));
    DesktopApp app(window.get(), renderer.get(), stage, view);
    app.setFeedback(&feedback);
    // Replies arrive on the network's thread and pictures are decoded on their own; an
    // event wakes the loop for each.
    network.setWakeUp(app.wakeUp());
    view.setWakeUp(app.pictureWakeUp());
    app.setBetweenEvents(
        [&] { return deliverReplies(network, stage, std::chrono::milliseconds(0)); });
    if (options.author) {
        if (const int status = startAuthoring(stage, options, store.get()); status != 0) {
            return status;
        }
    } else {
        stage.launch();
    }
    AuthorMode author(std::cout);
    std::optional<AssetReload> reload;
    if (options.author) {
        reload.emplace(options.assets, content, view, &feedback, std::cerr);
        author.setLiveReload(&*reload);
        app.setAuthor(&author);
    }
    app.startClock(SDL_GetTicks());
    app.run(options.afterFrame);
    return 0;
}

int runScreenshot(const DesktopOptions& options) {
    // Drawn the same way as in the window, but into memory: no display is needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const DataFolderLock lock(options.dataDir);
    if (!lock.conflict().empty()) return alreadyRunning(lock);
    SdlSession session;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "keyhole: cannot draw off screen: " << SDL_GetError() << '\n';
        return 2;
    }
    auto content = loadContent(options.assets, options.readContent);
    if (!content) return 2;
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::cerr << options.script.string() << ": cannot be opened\n";
            return 2;
        }
    }
    auto fonts = startFonts();
    if (!fonts) return 2;

    auto store = openStore(options.dataDir);
    const LazyAddressParser addresses(options.addressParser, std::cerr);
    const Settings settings =
        startingSettings(options.settings, options.dataDir, addresses, std::cerr);
    EventPrinter printer(std::cout);
    Stage stage(content, {&printer, &printer, store.get(), &printer, nullptr, &addresses},
                options.seed.value_or(0));
    applySettings(stage, settings);
    stage.launch();
    if (options.author) {
        if (const int status = takeToStart(stage, options.startFrame, {}, std::cout, std::cerr);
            status != 0) {
            return status;
        }
    }
    std::cout.flush();
    const int status = DriverScript(stage, std::cout, std::cerr).runAll(script);

    std::optional<AuthorSheet> author;
    if (options.author) author = AuthorMode(std::cout).sheet(stage);
    const std::string problem =
        writeScreenshot(stage, *fonts, options.assets, options.screenshot, author);
    if (!problem.empty()) {
        std::cerr << problem << '\n';
        return 2;
    }
    return status;
}

}  // namespace keyhole::desktop

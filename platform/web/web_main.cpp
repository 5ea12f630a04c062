// The game in a browser page: the desktop front end's window, drawing, sound and input,
// driven from the page's animation frames, with the page's storage, network and address.

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/author_mode.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/game_start.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/stage_renderer.h"
#include "platform/headless/driver_script.h"
#include "platform/headless/headless_services.h"
#include "platform/web/fetch_network.h"
#include "platform/web/page.h"
#include "shell/settings.h"

namespace keyhole::web {

namespace {

// Where the page's data file puts the game's files, and where its storage is mounted.
constexpr const char* kAssets = "/assets";
constexpr const char* kFonts = "/fonts";
constexpr const char* kData = "/data";

// The page's arguments: "--events" and "--author", then each address parameter as
// KEY=VALUE.
struct PageOptions {
    bool events = false;
    bool author = false;
    std::vector<std::pair<std::string, std::string>> settings;
};

PageOptions readOptions(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--events" || arg == "--author") {
            (arg == "--events" ? options.events : options.author) = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        options.settings.emplace_back(arg.substr(0, equals),
                                      equals == std::string::npos ? "" : arg.substr(equals + 1));
    }
    return options;
}

Settings pageSettings(const PageOptions& options) {
    Settings defaults = defaultSettings();
    defaults.values["video_page"] = besidePage("walkthroughs/");
    SettingsLoad load =
        settingsFromPairs(defaults, options.settings, "the page's address", browserAddresses());
    for (const std::string& error : load.errors) std::cerr << error << '\n';
    if (!load.errors.empty()) std::cerr << "keyhole: using the default settings\n";
    return std::move(load.settings);
}

// Drawn by WebGL at the screen's full density. Without WebGL SDL draws in software, which
// fills only part of a high-density canvas: the window is made again at one pixel a point.
bool openWindow(const Content& content, desktop::WindowHandle& window,
                desktop::RendererHandle& renderer) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    window.reset(SDL_CreateWindow("Keyhole", 0, 0, content.stageWidth, content.stageHeight,
                                  flags | SDL_WINDOW_ALLOW_HIGHDPI));
    if (window) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
        if (renderer) return true;
    }
    // The old window goes first: closing a window empties the page's one canvas.
    renderer.reset();
    window.reset();
    window.reset(SDL_CreateWindow("Keyhole", 0, 0, content.stageWidth, content.stageHeight, flags));
    if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) std::cerr << "keyhole: cannot draw in the page: " << SDL_GetError() << '\n';
    return renderer != nullptr;
}

// Everything that lives as long as the page.
struct WebGame {
    PageOptions options;
    std::shared_ptr<const Content> content;
    desktop::FontFiles fonts;
    desktop::WindowHandle window;
    desktop::RendererHandle renderer;
    std::unique_ptr<FileStore> file;
    std::unique_ptr<PageStore> store;
    std::unique_ptr<desktop::MixerAudio> audio;
    FetchNetwork network;
    PageBrowser browser;
    desktop::DefectLog defects;
    EventLines eventLines;
    std::ostream eventOut{&eventLines};
    EventPrinter printer{eventOut};
    std::unique_ptr<ToldAudio> toldAudio;
    std::unique_ptr<ToldBrowser> toldBrowser;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<desktop::StageRenderer> view;
    std::unique_ptr<desktop::DesktopApp> app;
    desktop::AuthorMode author{std::cout};
    std::unique_ptr<DriverScript> script;
    int scriptLine = 0;

    bool inFrame = false;

    // One animation frame: the events since the last, the network's replies, the clock,
    // and the stage drawn if it changed; with nothing to do, a view one tap away is
    // painted ahead.
    void frame() {
        inFrame = true;
        SDL_Event event;
        bool handled = false;
        while (SDL_PollEvent(&event)) {
            app->handle(event);
            handled = true;
        }
        const bool replies = deliverReplies(network, *stage, std::chrono::milliseconds(0));
        app->advanceTo(SDL_GetTicks());
        if (replies || app->needsDraw()) {
            app->draw();
        } else if (!handled && view->viewsAhead()) {
            view->paintAhead(*stage);
        }
        inFrame = false;
    }
};

std::unique_ptr<WebGame> game;

// A hidden page gets no animation frames, so the game would hear that it went to the
// background only on its return: the page's focus and visibility are handled as they
// come, unless the game is in the middle of a frame (opening a page can blur this one).
int handleWindowEventsAtOnce(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT || !game || !game->app || game->inFrame) return 1;
    game->app->handle(*event);
    return 0;
}

bool start(int argc, char** argv) {
    game = std::make_unique<WebGame>();
    WebGame& g = *game;
    g.options = readOptions(argc, argv);
    setenv("KEYHOLE_FONTS", kFonts, 1);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "best");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "emscripten");
    // Keys are read from the page's canvas alone, so the rest of the page keeps them.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "keyhole: cannot start: " << SDL_GetError() << '\n';
        return false;
    }
    g.content = desktop::loadContent(kAssets);
    if (!g.content) return false;
    auto fonts = desktop::startFonts();
    if (!fonts) return false;
    g.fonts = *fonts;
    if (!openWindow(*g.content, g.window, g.renderer)) return false;

    g.file = desktop::openStore(kData);
    g.store = std::make_unique<PageStore>(*g.file);
    const Settings settings = pageSettings(g.options);
    g.audio = desktop::MixerAudio::open(*g.content, kAssets, std::cerr);
    Services services{g.audio.get(), &g.browser, g.store.get(),
                      &g.defects,    &g.network, &browserAddresses()};
    if (g.options.events) {
        g.toldAudio = std::make_unique<ToldAudio>(g.audio.get(), g.printer);
        g.toldBrowser = std::make_unique<ToldBrowser>(g.browser, g.printer);
        services.audio = g.toldAudio.get();
        services.browser = g.toldBrowser.get();
        services.observer = &g.printer;
    }
    g.stage = std::make_unique<Stage>(g.content, services, std::random_device{}());
    applySettings(*g.stage, settings);
    g.view = std::make_unique<desktop::StageRenderer>(g.renderer.get(), g.fonts, kAssets);
    g.app =
        std::make_unique<desktop::DesktopApp>(g.window.get(), g.renderer.get(), *g.stage, *g.view);
    if (g.options.events)
        g.script = std::make_unique<DriverScript>(*g.stage, g.eventOut, std::cerr);
    if (g.options.author) g.app->setAuthor(&g.author);
    g.stage->launch();
    g.app->startClock(SDL_GetTicks());
    g.app->draw();
    SDL_SetEventFilter(handleWindowEventsAtOnce, nullptr);
    return true;
}

}  // namespace

}  // namespace keyhole::web

// For tools that follow a play in the page (with ?events): a headless script's checking
// lines, and where a named object stands on the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE int keyhole_run_line(const char* line) {
    using keyhole::web::game;
    if (!game || !game->script) return keyhole::DriverScript::kMalformed;
    const int status = game->script->runLine(line, ++game->scriptLine);
    game->eventOut.flush();
    return status;
}

// The centre of the topmost shown object of the name, in CSS pixels from the canvas's
// top left corner; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int keyhole_locate(const char* name, double* xy) {
    using keyhole::web::game;
    if (!game || !game->script) return 0;
    const keyhole::Stage& stage = *game->stage;
    const keyhole::ObjectId id = keyhole::resolveScriptName(stage, name, true);
    if (id == keyhole::kNoObject) return 0;
    const keyhole::Rect bounds = stage.boundsOf(id);
    const auto pixel = game->view->letterbox(stage.content())
                           .toPixels({bounds.x + bounds.w / 2, bounds.y + bounds.h / 2});
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(game->window.get(), &windowW, &windowH);
    SDL_GetRendererOutputSize(game->renderer.get(), &outputW, &outputH);
    if (outputW <= 0 || outputH <= 0) return 0;
    xy[0] = pixel.x * windowW / outputW;
    xy[1] = pixel.y * windowH / outputH;
    return 1;
}

}  // extern "C"

int main(int argc, char** argv) {
    if (!keyhole::web::start(argc, argv)) return 2;
    emscripten_set_main_loop([] { keyhole::web::game->frame(); }, 0, 1);
    return 0;
}

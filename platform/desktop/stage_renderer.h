#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/art_styles.h"
#include "platform/desktop/author_sheet.h"
#include "platform/desktop/canvas.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/effects.h"
#include "platform/desktop/joined_picture.h"
#include "platform/desktop/picture_cache.h"
#include "platform/desktop/received_pictures.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/text_cache.h"
#include "platform/desktop/views_ahead.h"
#include "runtime/screen_layout.h"
#include "runtime/stage.h"

namespace keyhole::desktop {

// Draws the stage's current frame: the view's background and caption, then every shown
// object in drawing order with its run-time state, scaled into the output with bars.
//
// Each object's look (its style drawn with its tint, turn, frame, text and size on
// screen) is painted once on a canvas and kept as a texture; a frame is then only the
// copying of textures, with each object's opacity applied to it as a whole. The copies
// that stood unchanged since the frame before are kept together in one layer at the
// output's size, so a frame where little moves is a few copies at any resolution.
class StageRenderer {
public:
    StageRenderer(SDL_Renderer* renderer, const FontFiles& fonts,
                  const std::filesystem::path& assets, const DrawStyle& style = defaultDrawStyle());

    // Draws over the whole output when the picture differs from the one drawn last (or
    // after `invalidate`); false when the output was left as it was. The caller presents.
    bool draw(const Stage& stage);
    // Paints the looks of one of the views one tap away from the one drawn last, so that
    // it shows at once when it is reached (after a new view, first forgets the looks of
    // the others); true while views remain. For idle moments.
    bool paintAhead(const Stage& stage);
    bool viewsAhead() const { return newView_ || !ahead_.empty(); }
    // What was drawn is gone from the output (exposed, resized): the next draw draws.
    void invalidate() { stale_ = true; }
    // How the stage fits the renderer's output as it is now.
    Letterbox letterbox(const Content& content) const;
    // The renderer lost its textures: everything is made again when next needed.
    void dropTextures();
    // The names of the things a player can tap, drawn beside them (on unless switched off).
    void showHintLabels(bool on) { hintLabels_ = on; }
    // What is drawn over the stage from the next frame on.
    void setEffects(Effects effects) { effects_ = std::move(effects); }
    // The author's overlay, drawn over everything from the next frame on; none when empty.
    void setAuthorSheet(std::optional<AuthorSheet> sheet) { author_ = std::move(sheet); }
    // The pictures on disk changed, and the content may have been built anew: every
    // picture and look is made again when next drawn.
    void reloadPictures();
    // What was wrong with each picture that could not be drawn.
    std::vector<std::string> pictureProblems() const { return pictures_.problems(); }

    bool hintLabelsShown() const { return hintLabels_; }
    // Pictures the game received are decoded off this thread; `wakeUp` is called there
    // when one is ready to be drawn.
    void setWakeUp(std::function<void()> wakeUp) { received_.setWakeUp(std::move(wakeUp)); }
    // Waits for the pictures still being decoded; true when there were any.
    bool awaitPictures();

private:
    struct Look {
        TextureHandle texture;
        SDL_Rect at{};  // output pixels
        std::uint64_t lastUsed = 0;
    };
    // One texture copied into the output; a frame is a list of these.
    struct Copy {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};  // empty: the whole texture
        SDL_Rect target{};
        Uint8 alpha = 255;
        bool blend = true;
        bool operator==(const Copy& other) const;
    };

    // Works out the frame's copies, painting the looks not kept yet.
    void compose(const Stage& stage);
    void copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target,
              Uint8 alpha = 255, bool blend = true);
    // Issues the copies, the unchanged beginning of them through the kept layer.
    void render();
    void issue(const Copy& copy);
    // The part of the output that differs from the frame drawn last, when drawing only
    // that one will do.
    std::optional<SDL_Rect> changedPart() const;

    // What is on screen, as far as which pictures come next depends on it.
    struct ViewShown {
        int frame = 0;
        std::vector<int> clipFrames;
        double scale = 0;
        bool operator==(const ViewShown&) const = default;
    };
    ViewShown viewShown(const Stage& stage) const;

    void drawBackdrop(const Content& content, const std::map<std::string, std::string>& art);
    void drawCaption(std::string_view caption, const layout::Caption& at);
    void drawHint(const layout::Hint& hint);
    void drawEffects(const Stage& stage, bool closeUpOpen);
    void drawAuthorSheet(const Content& content, const Rect& caption);
    // A band of lines, kept in its own look: it changes with the pointer, and looks kept
    // by their words would pile up.
    void drawAuthorBand(Look& look, std::string& shown, const std::vector<std::string>& lines,
                        Rect band, bool atBottom, Colour fill, Colour ink);
    double authorBandHeight(const std::vector<std::string>& lines, double width) const;
    Rect authorPanelPlace(const AuthorSheet& sheet, const Rect& caption) const;
    // A band of words over the view, kept as a look; its copy is faded by `opacity`.
    void drawBand(const std::string& key, const Rect& band, std::string_view text, double size,
                  double opacity);
    void drawObject(const Stage& stage, ObjectId id, const DrawContext& base);
    // The look under the key, painted by `paint` over the extent (stage units, turned
    // by `turn`) when it is not kept yet.
    const Look* lookFor(const std::string& key, const Rect& extent, const Affine& turn,
                        const std::function<void(Painter&)>& paint);
    Look paintLook(const Rect& extent, const Affine& turn,
                   const std::function<void(Painter&)>& paint);
    // A texture of one colour, stretched over a rectangle to draw it.
    SDL_Texture* solid(Colour colour);

    SDL_Point pixelSize(const Rect& r) const;
    // Has the worker make the pictures of the views one tap away, once per view shown.
    void prepareAhead(const Stage& stage);

    SDL_Renderer* renderer_;
    bool keepsOutput_;  // what was drawn stays in the output until drawn over
    const DrawStyle& style_;
    TextCache text_;
    PictureCache pictures_;
    ReceivedPictures received_;
    JoinedPicture joined_;
    Painter painter_;
    Canvas scratch_{1, 1};  // every look but the biggest is painted here
    Letterbox box_;
    std::vector<Ink> inks_;  // per object, for the children of clips
    std::unordered_map<std::string, Look> looks_;
    std::string key_;
    // Counts the views shown; each look is stamped with the last that drew or painted it.
    std::uint64_t generation_ = 0;

    std::vector<Copy> copies_;  // the frame being composed
    std::vector<Copy> drawn_;   // the frame drawn last
    SDL_Rect area_{};           // the stage's part of the output
    bool bars_ = false;         // the output shows bars around the stage
    bool painted_ = false;      // a look was painted while composing
    bool stale_ = true;
    // The layer: the output as the first `layerCopies_` copies of the frame leave it.
    TextureHandle layer_;
    std::vector<Copy> layerCopies_;
    std::uint64_t picturesKeptSince_ = 0;
    ViewShown lastPrepared_;
    std::vector<TimelineFrame> ahead_;  // views whose looks are still to be painted
    bool newView_ = false;              // shown since the last paintAhead
    bool hintLabels_ = true;
    Effects effects_;
    std::optional<AuthorSheet> author_;
    Look authorPanel_, authorWarnings_;
    std::string authorPanelShown_, authorWarningsShown_;
    std::map<std::uint32_t, TextureHandle> solids_;
};

}  // namespace keyhole::desktop

/*
 * Polls the asset folder, rebuilds the content when its text changed, and carries the new content
 * into the running stage, the audio device and the renderer. A poll takes the settled changes from
 * the watch, sorts them into text and sounds by their paths, and goes through reload only when an
 * .assets file is among them. reload commits nothing until the package has loaded without
 * problems, so stage, audio and running_ keep the old content together. The problems and
 * disagreements it leaves behind are what warnings later lays out, beside the renderer's picture
 * problems.
 */
#include "platform/desktop/asset_reload.h"

#include "platform/desktop/synth.h"
#include "shell/game_content.h"
#include "tools/check/static_checks.h"

namespace keyhole::desktop {

namespace {

namespace fs = std::filesystem;

// The watch reports a change only at a second identical look, so an edit takes effect one interval
// or more after it is first seen.
constexpr Uint32 kLookEveryMs = 250;
constexpr std::size_t kLinesShown = 6;  // of each kind of warning

// The recipes that cannot be synthesized, said as the build says its mistakes.
void addRecipeProblems(const Content& content, std::vector<std::string>& problems) {
    for (const SoundDecl& sound : content.sounds) {
        if (sound.recipe.empty()) continue;
        if (const std::string problem = recipeProblem(sound.recipe); !problem.empty()) {
            problems.push_back(sound.recipePlace.describe() + ": sound " + sound.name + ": " +
                               problem);
        }
    }
}

// The finished line is also a finding's identity: reload compares these strings between the
// package as built and the edited one, so a finding whose wording changes counts as new.
std::vector<std::string> staticProblems(std::shared_ptr<const Content> content) {
    check::Findings findings;
    check::runStaticChecks(std::move(content), findings);
    std::vector<std::string> out;
    for (const check::Finding& finding : findings.items()) {
        if (finding.severity != check::Finding::Severity::Problem) continue;
        out.push_back((finding.part == "shell" || finding.part == "totals"
                           ? finding.part
                           : "room " + finding.part) +
                      ": " + finding.text);
    }
    return out;
}

// A heading and the first lines of what it heads.
void addSection(std::vector<std::string>& lines, const std::string& heading,
                const std::vector<std::string>& items) {
    if (items.empty()) return;
    lines.push_back(heading);
    for (std::size_t i = 0; i < items.size() && i < kLinesShown; ++i) lines.push_back(items[i]);
    // With nine items the section is the heading, six items and "and 3 more".
    if (items.size() > kLinesShown) {
        lines.push_back("and " + std::to_string(items.size() - kLinesShown) +
                        " more, on the terminal");
    }
}

}  // namespace

AssetReload::AssetReload(fs::path assets, std::shared_ptr<const Content> running,
                         StageRenderer& view, AudioDevice* audio, std::ostream& err)
    : assets_(std::move(assets)),
      running_(std::move(running)),
      view_(view),
      audio_(audio),
      err_(err),
      watch_(assets_) {}

bool AssetReload::poll(Stage& stage) {
    const Uint32 now = SDL_GetTicks();
    // Unsigned subtraction keeps the interval right when the tick counter wraps round to zero.
    if (now - lastLook_ < kLookEveryMs) return false;
    lastLook_ = now;
    const std::vector<fs::path> changed = watch_.changes();
    if (changed.empty()) return false;
    bool text = false, sounds = false;
    for (const fs::path& file : changed) {
        text = text || file.extension() == ".assets";
        // The paths are relative to the assets folder, so the first component of sounds/a.wav is
        // "sounds".
        sounds = sounds || *file.begin() == "sounds";
    }
    err_ << "keyhole: " << (assets_ / changed.front()).string()
         << (changed.size() > 1 ? " and others" : "") << " changed\n";
    if (text && !reload(stage, sounds)) return true;  // the game stays; the warnings change
    // A text edit has already handed its content to the audio inside reload; only sound files
    // changed on their own need the running content handed over again.
    if (sounds && !text && audio_) audio_->useContent(*running_, true);
    view_.reloadPictures();
    return true;
}

bool AssetReload::reload(Stage& stage, bool soundFiles) {
    GameLoad load = loadGame(assets_);
    std::vector<std::string> problems = std::move(load.errors);
    if (load.content) {
        addRecipeProblems(*load.content, problems);
        // An edit that shortens the stage is refused while the game stands past its new end: on
        // frame 120, a package of 100 frames is turned down.
        if (stage.frame() > load.content->stage().frameCount) {
            problems.push_back("the stage no longer has frame " + std::to_string(stage.frame()) +
                               ", where the game stands");
        }
    }
    if (!problems.empty()) {
        err_ << "keyhole: the edited assets cannot be used; the game goes on with them as they "
                "were:\n";
        for (const std::string& problem : problems) err_ << problem << '\n';
        problems_ = std::move(problems);
        return false;
    }
    problems_.clear();
    // The baseline has to be taken while running_ is still the content the game started with.
    // Taken after the swap below, it would hold the edit's own findings and they would never be
    // shown.
    if (!builtChecked_) {
        for (std::string& finding : staticProblems(running_))
            builtFindings_.insert(std::move(finding));
        builtChecked_ = true;
    }
    stage = stage.reloaded(load.content);
    if (audio_) audio_->useContent(*load.content, soundFiles);
    // Moved last, since the stage and the audio above still read load.content.
    running_ = std::move(load.content);
    disagreements_.clear();
    for (std::string& finding : staticProblems(running_)) {
        if (!builtFindings_.count(finding)) disagreements_.push_back(std::move(finding));
    }
    for (const std::string& line : disagreements_) err_ << "keyhole: " << line << '\n';
    return true;
}

std::vector<std::string> AssetReload::warnings() const {
    std::vector<std::string> lines;
    addSection(lines, "The edit cannot be used; the game goes on with the assets as they were:",
               problems_);
    addSection(lines,
               "The rooms' tables no longer agree with the assets: change the table in rooms/ "
               "and build the game again:",
               disagreements_);
    addSection(lines, "Pictures that cannot be drawn:", view_.pictureProblems());
    return lines;
}

}  // namespace keyhole::desktop

#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/content.h"

namespace keyhole {

// The asset package as read from its files: frames, labels, placed objects and the
// front end's drawing and sound data. Text files ending in ".assets", one record a line:
//
//   stage width=1280 height=720 frames=622 frame-ms=18
//   label 5 mm
//   frame 20-53 caption="The garden" palette=#2e4a2e
//   frame 16 in=examine_mc caption="The pencil, turned over"
//   object play_btn button on=5 at=540,300,200,64 caption="Play"
//   object examine_mc clip on=1-622 at=0,0,1280,600 frames=95 visible=false layer=50
//   object close1_btn button in=examine_mc on=2-95 at=1180,20,80,80
//   clip-label examine_mc 2 hint_01
//   item s01_ring caption="Gold ring" picture=shared/ring.svg
//   sound Getitem recipe=chime pitch=880
//
// A `frame` record with `in=CLIP` describes frames of that clip (a close-up that no
// item's label reaches, titled by its caption) instead of the stage's.
// An `item` record gives an item icon its player-facing name (its caption, shown on
// its bag tile and as the title of its close-up) and its look.

// How much a package may ask for: far above what the game uses, so that a mistyped or
// hostile value is refused, with its file and line, before it is used as a count or a
// size.
namespace asset_limits {
inline constexpr std::size_t kLargestFile = std::size_t{4} << 20;
inline constexpr std::size_t kLargestPackage = std::size_t{64} << 20;  // all files together
inline constexpr std::size_t kMostFiles = 1024;
inline constexpr std::size_t kLongestLine = 16384;
inline constexpr int kLargestStageSide = 16384;  // pixels
inline constexpr int kSlowestFrameMs = 10000;
inline constexpr double kFarthest = 100000;  // coordinates and sizes on the stage
inline constexpr int kHighestLayer = 100000;
inline constexpr double kWidestTurn = 3600;                 // degrees
inline constexpr int kMostFrames = 10000;                   // of the stage, or of one clip
inline constexpr std::size_t kMostTimelineFrames = 200000;  // the stage's and all clips' together
inline constexpr std::size_t kMostPlacedFrames = 4000000;   // each object times its frames
inline constexpr std::size_t kMostFrameArtBytes = std::size_t{32} << 20;  // frame looks x frames
inline constexpr int kDeepestClips = 32;                                  // clips within clips
}  // namespace asset_limits

struct AssetObject {
    Placement placement;  // its timeline is resolved by the builder from `parent`
    std::string parent;   // the clip it is a child of, or ""
    int ownFrames = 0;    // clips: number of own frames
};

struct AssetLabel {
    std::string timeline;  // "" for the stage, else the clip's name
    int frame = 0;
    std::string label;
    SourcePlace place;
};

struct AssetFrameArt {
    std::string timeline;  // "" for the stage, else the clip's name
    std::vector<Span> spans;
    std::map<std::string, std::string> art;
    SourcePlace place;
};

struct AssetItem {
    std::string icon;  // "s01_ring"
    std::map<std::string, std::string> art;
    SourcePlace place;
};

struct AssetSound {
    std::string name;
    std::map<std::string, std::string> recipe;
    SourcePlace place;
};

struct AssetPackage {
    std::filesystem::path root;
    int width = 1280;
    int height = 720;
    int frames = 622;
    int frameMs = 18;
    std::vector<AssetLabel> labels;
    std::vector<AssetFrameArt> frameArt;
    std::vector<AssetObject> objects;
    std::vector<AssetItem> items;
    std::vector<AssetSound> sounds;
};

struct AssetLoadResult {
    AssetPackage package;
    std::vector<std::string> errors;  // "file:line: what is wrong"
};

// Reads every ".assets" file under the folder, in the order of their relative paths;
// the order of objects within and across files is their drawing order within a layer.
AssetLoadResult loadAssetPackage(const std::filesystem::path& root);
// Reads one file's text into the package (used by the loader and by tests).
void parseAssetText(std::string_view text, const std::string& fileName, AssetPackage& package,
                    std::vector<std::string>& errors);

std::vector<Span> parseSpans(std::string_view text, std::string* error);

}  // namespace keyhole

// Builds the walkthrough pages from the asset package's level labels and the rooms'
// walkthrough texts: make_walkthrough_pages ASSET_FOLDER OUTPUT_FOLDER.
#include <fstream>
#include <iostream>

#include "tools/walkthrough_pages.h"

// Loads the asset package, builds the walkthrough pages in memory and writes each one to the
// output folder. Exit status 2 means wrong arguments, and 1 means bad content or a failed write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_walkthrough_pages ASSET_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path output = argv[2];
    keyhole::AssetLoadResult loaded = keyhole::loadAssetPackage(assets);
    const keyhole::WalkthroughPages made =
        keyhole::makeWalkthroughPages(loaded.package, assets / "walkthroughs");
    for (const std::string& error : loaded.errors) std::cerr << error << '\n';
    for (const std::string& error : made.errors) std::cerr << error << '\n';
    // Both error lists are printed before this test, so one run shows them all. A single error
    // stops the run before the output folder is touched.
    if (!loaded.errors.empty() || !made.errors.empty()) return 1;
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    for (const keyhole::WalkthroughPage& page : made.pages) {
        std::ofstream out(output / page.fileName, std::ios::binary | std::ios::trunc);
        out << page.html;
        // A stream that failed to open also fails here, so this one test covers opening and
        // writing. Pages written earlier stay on disk.
        if (!out.flush()) {
            std::cerr << (output / page.fileName).string() << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}

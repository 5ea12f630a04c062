#include "fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/file_store.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "runtime/stage.h"
#include "shell/game_content.h"

namespace keyhole::fuzz {

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "broken property: %s\n", what);
    std::abort();
}

}  // namespace

void storeFile(std::string_view text) {
    std::map<std::string, bool, std::less<>> values;
    std::string problem;
    if (!FileStore::parse(text, values, &problem)) {
        if (problem.empty()) broken("a refused store file gives no reason");
        if (!values.empty()) broken("a refused store file leaves values behind");
        return;
    }
    std::map<std::string, bool, std::less<>> again;
    if (!FileStore::parse(FileStore::serialize(values), again, &problem)) {
        broken("a store written from parsed values cannot be read back");
    }
    if (again != values) broken("a store read back differs from what was written");
}

void assetFile(std::string_view text) {
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(text, "fuzz.assets", package, errors);
    for (const std::string& error : errors) {
        if (error.rfind("fuzz.assets:", 0) != 0) broken("an asset error does not name its file");
    }
    if (!errors.empty()) return;
    const auto modules = gameModules();
    const BuildResult built = buildContent(package, modules);
    if (!built.content) {
        if (built.errors.empty()) broken("content that does not build gives no reason");
        return;
    }
    Stage stage(built.content, Services{}, 1);
    stage.launch();
    stage.advanceTime(4000);
    for (int i = 0; i < 8; ++i) stage.tapAt(40.0 + 160 * i, 40.0 + 80 * i);
}

}  // namespace keyhole::fuzz
